/*
 * Converts between calendar times and their text form, and answers leap-year and month-length
 * questions. Parsing has two stages: small readers move one shared position through the trimmed
 * text to check its shape, then the numbers are checked against the calendar. No state is kept
 * between calls.
 */
#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/device/device.h"

namespace aero::device {
namespace {

// Reads 1 to maxDigits digits at `pos`; false when there are none.
bool readNumber(const std::string& s, std::size_t& pos, int minDigits, int maxDigits, int& out) {
  int digits = 0;
  out = 0;
  // Stopping at maxDigits leaves a surplus digit for the next expect() to refuse: "123/" reads 12,
  // then meets 3 instead of the slash.
  while (pos < s.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    out = out * 10 + (s[pos] - '0');
    ++pos;
    ++digits;
  }
  // The year passes 4 as the minimum, so "24" fails there.
  return digits >= minDigits;
}

bool expect(const std::string& s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

// 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps the table index within 0 to 11.
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 1 become February 2024.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string formatDateTime(const DateTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                t.second);
  return buf;
}

std::string nowText() { return formatDateTime(now()); }

std::optional<DateTime> parseDateTime(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  std::size_t end = text.find_last_not_of(" \t");
  // Blank text leaves no range to cut out, so it must return before substr.
  if (begin == std::string::npos) return std::nullopt;
  std::string s = text.substr(begin, end - begin + 1);

  DateTime t;
  std::size_t pos = 0;
  bool shaped = readNumber(s, pos, 1, 2, t.month) && expect(s, pos, '/') && readNumber(s, pos, 1, 2, t.day) &&
                expect(s, pos, '/') && readNumber(s, pos, 4, 4, t.year) && expect(s, pos, ' ') &&
                readNumber(s, pos, 1, 2, t.hour) && expect(s, pos, ':') && readNumber(s, pos, 1, 2, t.minute) &&
                expect(s, pos, ':') && readNumber(s, pos, 1, 2, t.second) && pos == s.size();
  if (!shaped) return std::nullopt;
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month))
    return std::nullopt;
  // No lower bounds are needed, since readNumber takes no minus sign.
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

}  // namespace aero::device
