// A damaged settings file: the game starts empty, the file is moved aside intact with one logged
// error, and later saves write a fresh file without touching the damaged copy.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scratch.h"

namespace fs = std::filesystem;
using aero::Prefs;

namespace {

using aero::test::readBytes;
using aero::test::writeBytes;

// Everything in a folder, by name, with each regular file's bytes ("<dir>" for folders).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  // A map sorts by name, so two snapshots can be compared without regard to the order in which the
  // file system lists entries.
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    if (name == "prefs.json.lock") continue;  // the store's own, held while it is bound
    entries[name] = entry.is_directory() ? "<dir>" : readBytes(entry.path());
  }
  return entries;
}

std::vector<fs::path> damagedCopies(const fs::path& dir) {
  // The whole file name has to match: eight digits, six digits and, when that name was already
  // taken, a further number such as -2.
  static const std::regex pattern(R"(prefs\.json\.damaged-\d{8}-\d{6}(-\d+)?)");
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
  }
  return found;
}

// Since 37 is odd, b * 37 runs through all 256 byte values in each round, and round shifts the
// starting value. The result is 2048 bytes that include zeros and invalid UTF-8.
std::string binaryGarbage() {
  std::string bytes;
  for (int round = 0; round < 8; ++round) {
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>((b * 37 + round) & 0xff));
  }
  return bytes;
}

enum class Damage { Bytes };

// What a damaged file holds, for a byte-for-byte comparison after the move.
std::map<std::string, std::string> contentsOf(const fs::path& at, Damage) { return {{"", readBytes(at)}}; }

struct DamageCase {
  const char* name;
  Damage kind;
  // A std::string and not a C string, because the binary case contains zero bytes that would cut
  // it short.
  std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamageCase. Failure messages then show the case name instead of raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Must stay above kDamageCases, which cuts and extends this text while it is being initialised.
// Objects in one source file are initialised in the order they are defined.
const std::string kValid = R"({"format":1,"ints":{"Level":3},"strings":{"Name":"Ace"}})";

// The cases go from text that is not JSON, through JSON of the wrong shape, to single values of
// the wrong type. The two range cases sit one step past the 32-bit limits of 2147483647 and
// -2147483648. One bad entry condemns the whole file, as no key is kept from it.
const DamageCase kDamageCases[] = {
    {"truncated JSON", Damage::Bytes, kValid.substr(0, kValid.size() / 2)},
    {"only an opening brace", Damage::Bytes, "{"},
    {"trailing garbage", Damage::Bytes, kValid + " x"},
    {"empty file", Damage::Bytes, ""},
    {"only whitespace", Damage::Bytes, " \n\t\n"},
    {"binary garbage", Damage::Bytes, binaryGarbage()},
    {"invalid UTF-8 in a text", Damage::Bytes, "{\"format\":1,\"strings\":{\"a\":\"\xff\xfe\"}}"},
    {"top level array", Damage::Bytes, "[1,2,3]"},
    {"top level number", Damage::Bytes, "42"},
    {"top level text", Damage::Bytes, "\"prefs\""},
    {"top level null", Damage::Bytes, "null"},
    {"format missing", Damage::Bytes, R"({"ints":{"a":1}})"},
    {"format from the future", Damage::Bytes, R"({"format":2,"ints":{"a":1}})"},
    {"format as text", Damage::Bytes, R"({"format":"1","ints":{"a":1}})"},
    {"int stored as text", Damage::Bytes, R"({"format":1,"ints":{"a":"1"}})"},
    {"int as fraction", Damage::Bytes, R"({"format":1,"ints":{"a":1.5}})"},
    {"int above 32 bits", Damage::Bytes, R"({"format":1,"ints":{"a":2147483648}})"},
    {"int below 32 bits", Damage::Bytes, R"({"format":1,"ints":{"a":-2147483649}})"},
    {"int as boolean", Damage::Bytes, R"({"format":1,"ints":{"a":true}})"},
    {"text stored as number", Damage::Bytes, R"({"format":1,"strings":{"a":1}})"},
    {"text as null", Damage::Bytes, R"({"format":1,"strings":{"a":null}})"},
    {"ints as array", Damage::Bytes, R"({"format":1,"ints":[1,2]})"},
    {"strings as text", Damage::Bytes, R"({"format":1,"strings":"abc"})"},
    {"key of both types", Damage::Bytes, R"({"format":1,"ints":{"a":1},"strings":{"a":"x"}})"},
};

class PrefsDamagedFile : public aero::test::StoreFileTest<::testing::TestWithParam<DamageCase>> {};

TEST_P(PrefsDamagedFile, IsMovedAsideIntactAndTheGameStartsEmpty) {
  const DamageCase& c = GetParam();
  writeBytes(file(), c.bytes);
  // The bytes are read before the store opens the file, since open() moves it away.
  const auto before = contentsOf(file(), c.kind);

  Prefs store;
  EXPECT_NO_THROW(store.open(file()));
  EXPECT_TRUE(store.ints().empty());
  EXPECT_TRUE(store.strings().empty());
  // Starting empty is not a change in itself, so nothing is waiting to be written over the
  // player's folder.
  EXPECT_FALSE(store.hasUnsavedChanges());
  EXPECT_EQ(store.path(), file());

  // symlink_status does not follow links, so even a dangling link left at this path would count as
  // existing and fail the check.
  EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
  const auto copies = damagedCopies(dir_.path());
  // Asserted because copies[0] is read next. The same goes for the error count below.
  ASSERT_EQ(copies.size(), 1u);
  const fs::path copy = copies[0];
  ASSERT_EQ(aero::loggedErrors().size(), 1u);
  const std::string& line = aero::loggedErrors()[0];
  // The one error must give both the old path and the path of the copy, on a single line, so that
  // the player's data can be found from the log.
  EXPECT_NE(line.find(file().string()), std::string::npos) << line;
  EXPECT_NE(line.find(copy.string()), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);

  EXPECT_EQ(contentsOf(copy, c.kind), before);

  // The game goes on: saves create a fresh file and leave the damaged copy alone.
  for (int round = 1; round <= 3; ++round) {
    store.setInt("fresh", round);
    // Each round changes the value and flushes it, so three rounds must give exactly three writes.
    store.flush();
  }
  EXPECT_EQ(store.writeCount(), 3u);
  Prefs reopened;
  reopened.open(file());
  EXPECT_EQ(reopened.getInt("fresh"), 3);
  // One key only: nothing from the damaged file has found its way back into the fresh one.
  EXPECT_EQ(reopened.ints().size(), 1u);
  // Still the single error from the first open. Neither the saves nor the reopening may add
  // another.
  EXPECT_EQ(aero::loggedErrors().size(), 1u);
  EXPECT_EQ(damagedCopies(dir_.path()), copies);
  EXPECT_EQ(contentsOf(copy, c.kind), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsDamagedFile, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in test names,
                           // so "int as fraction" becomes int_as_fraction. The cast matters
                           // because isalnum is undefined for negative char values.
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// Formats a local time as the copies are named, for example 20240131-235959. That is 15
// characters, well within the buffer.
std::string stampAt(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

class PrefsDamagedCopies : public aero::test::StoreFileTest<> {};

TEST_F(PrefsDamagedCopies, NeverReplaceOneAnother) {
  // Copies already holding the names of the next few seconds force the store to pick others.
  const std::time_t now = std::time(nullptr);
  // Both the plain name and the one ending in -2 are taken for this second and the next two. A
  // store that stopped looking after its first alternative would overwrite an older copy.
  for (int s = 0; s < 3; ++s) {
    const std::string stamp = stampAt(now + s);
    writeBytes(dir_.path() / ("prefs.json.damaged-" + stamp), "older copy " + stamp);
    writeBytes(dir_.path() / ("prefs.json.damaged-" + stamp + "-2"), "older copy 2 " + stamp);
  }
  // Taken before the first damaged file is written, so it lists the older copies alone.
  const auto older = snapshot(dir_.path());

  std::vector<std::string> damage = {"{broken one", "{broken two", "{broken three"};
  for (std::size_t round = 0; round < damage.size(); ++round) {
    SCOPED_TRACE(round);
    writeBytes(file(), damage[round]);
    // The store lives for one round only and is gone before the next damaged file is written to
    // the same path.
    Prefs store;
    store.open(file());
    EXPECT_TRUE(store.ints().empty());
    // The log is not cleared between rounds, so the count grows by one with each damaged file.
    EXPECT_EQ(aero::loggedErrors().size(), round + 1);
  }

  // Once the older copies are checked and taken out, what is left must be the three damaged texts
  // and nothing else. This also shows that no prefs.json stayed behind.
  auto after = snapshot(dir_.path());
  for (const auto& [name, bytes] : older) {
    ASSERT_TRUE(after.count(name)) << name;
    EXPECT_EQ(after[name], bytes) << name;
    after.erase(name);
  }
  std::vector<std::string> moved;
  for (const auto& [name, bytes] : after) moved.push_back(bytes);
  // Copies are listed by name, which need not follow the order of the rounds, so both lists are
  // sorted before they are compared.
  std::sort(moved.begin(), moved.end());
  std::sort(damage.begin(), damage.end());
  EXPECT_EQ(moved, damage) << "each damaged file has a copy of its own";
}

TEST_F(PrefsDamagedCopies, AFileThatCannotBeMovedIsNeverOverwritten) {
  writeBytes(file(), "{damaged");
  // The file can still be read, but renaming it needs write permission on the folder, so the store
  // sees the damage and cannot move the file aside.
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (access(dir_.path().c_str(), W_OK) == 0) {
    GTEST_SKIP() << "a read-only folder does not stop this user (root) from renaming in it";
  }
  Prefs store;
  EXPECT_NO_THROW(store.open(file()));
  EXPECT_TRUE(store.ints().empty());
  ASSERT_EQ(aero::loggedErrors().size(), 1u);
  EXPECT_NE(aero::loggedErrors()[0].find(file().string()), std::string::npos);

  // Write access is given back before any save, so a save could now succeed. That the file stays
  // untouched must come from the store's own refusal, not from the folder.
  fs::permissions(dir_.path(), fs::perms::owner_all);
  store.setInt("a", 1);
  store.flush();
  // Saving at the end of a frame is a separate path from flush(), so several frames at rising
  // times are run to show that it does not write either.
  for (int frame = 0; frame < 5; ++frame) {
    store.beginFrame();
    store.endFrame(frame * 1.0);
  }
  // The value is still kept in memory for this run, although it never reaches the disk.
  EXPECT_EQ(store.getInt("a"), 1);
  EXPECT_EQ(store.writeCount(), 0u);
  EXPECT_EQ(readBytes(file()), "{damaged");
}

}  // namespace
