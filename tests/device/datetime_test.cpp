// The date and time in the default text form, and reading it back.
#include "platform/device/device.h"
#include "support/harness.h"

namespace aero::test {
namespace {

using device::DateTime;

// Checks the fixed text form of a date and time, month/day/year and a 24-hour clock, in both
// directions. Formatting pads fields to two digits, while parsing also takes single digits and
// outer blanks and returns an empty optional for text that is no real date. The calendar helpers
// are tested on their own, and the current time is sent through the same round trip.
TEST(DateTimeText, RoundTrips) {
  struct Case {
    DateTime t;
    const char* text;
  };
  const Case cases[] = {
      {{2024, 2, 29, 0, 0, 0}, "02/29/2024 00:00:00"},     // leap day at midnight
      {{2023, 12, 31, 23, 59, 59}, "12/31/2023 23:59:59"},  // last second of a year
      {{2024, 1, 1, 0, 0, 0}, "01/01/2024 00:00:00"},
      {{2000, 2, 29, 12, 30, 5}, "02/29/2000 12:30:05"},    // divisible by 400: leap
      {{1999, 7, 4, 9, 8, 7}, "07/04/1999 09:08:07"},
      {{2038, 1, 19, 3, 14, 8}, "01/19/2038 03:14:08"},     // past 32-bit seconds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(device::formatDateTime(c.t), c.text);
    auto back = device::parseDateTime(c.text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.t);
  }
}

TEST(DateTimeText, ReadsShortFieldsAndBlanks) {
  EXPECT_EQ(device::parseDateTime("2/9/2024 7:05:03"), (DateTime{2024, 2, 9, 7, 5, 3}));
  EXPECT_EQ(device::parseDateTime("  12/31/2023 23:59:59\t"), (DateTime{2023, 12, 31, 23, 59, 59}));
}

// The rows cover days a month lacks, fields out of range (second 60 too, so no leap seconds),
// wrong separators, two-digit years, absent parts, extra text and a doubled inner space.
TEST(DateTimeText, RejectsWhatIsNotADateTime) {
  const char* bad[] = {
      "02/29/2023 10:00:00",  // 2023 is a common year
      "02/29/1900 10:00:00",  // divisible by 100, not by 400
      "02/30/2024 10:00:00",  "04/31/2024 10:00:00", "13/01/2024 10:00:00", "00/10/2024 10:00:00",
      "01/00/2024 10:00:00",  "12/31/2024 24:00:00", "12/31/2024 23:60:00", "12/31/2024 23:59:60",
      "2024-02-29 00:00:00",  "02/29/24 00:00:00",   "02/29/2024 00:00",    "02/29/2024",
      "02/29/2024 00:00:00 PM", "02/29/2024  00:00:00", "123/01/2024 00:00:00", "", "   ",
      "0a/01/2024 00:00:00",  "01/01/0000 00:00:00",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(device::parseDateTime(text).has_value());
  }
}

TEST(DateTimeText, CalendarRules) {
  EXPECT_TRUE(device::isLeapYear(2024));
  EXPECT_TRUE(device::isLeapYear(2000));
  EXPECT_FALSE(device::isLeapYear(1900));
  EXPECT_FALSE(device::isLeapYear(2023));
  EXPECT_EQ(device::daysInMonth(2024, 2), 29);
  EXPECT_EQ(device::daysInMonth(2023, 2), 28);
  EXPECT_EQ(device::daysInMonth(2023, 4), 30);
  EXPECT_EQ(device::daysInMonth(2023, 12), 31);
  // A month outside 1 to 12 has 0 days, not an error.
  EXPECT_EQ(device::daysInMonth(2023, 13), 0);
}

TEST(DateTimeText, NowReadsBack) {
  std::string text = device::nowText();
  // Ten characters of date, one space and eight of time.
  EXPECT_EQ(text.size(), 19u);
  auto back = device::parseDateTime(text);
  ASSERT_TRUE(back.has_value());
  // Fails on a machine whose clock is set before 2024.
  EXPECT_GE(back->year, 2024);
  // Compares with the text already taken, not a second reading of the clock, so a second ticking
  // over cannot break it.
  EXPECT_EQ(device::formatDateTime(*back), text);
}

}  // namespace
}  // namespace aero::test
