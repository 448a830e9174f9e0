// The store's values: round trips in memory and through the file, absent values, types, keys.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scratch.h"

namespace fs = std::filesystem;
using aero::Prefs;

namespace {

using aero::test::readBytes;
using aero::test::writeBytes;

class PrefsStore : public aero::test::StoreFileTest<> {};

const std::vector<std::pair<std::string, int>> kIntCases = {
    {"zero", 0}, {"one", 1}, {"minus one", -1}, {"max", INT_MAX}, {"min", INT_MIN}, {"cash", 125000},
};

const std::vector<std::pair<std::string, std::string>> kStringCases = {
    {"empty", ""},
    {"plain", "Runway 27"},
    {"quotes and escapes", "say \"hi\"\\ back/slash\ttab\nline\r"},
    {"control bytes", std::string("a\0b\x01\x1f", 5)},
    {"accents", "\u00e9t\u00e9 \u00fcber"},
    {"cjk", "\u98db\u884c\u6a5f"},
    {"emoji", "\U0001F6E9\U0001F680"},
    {"long", std::string(100000, 'x') + "end"},
};

const std::vector<std::string> kOddKeys = {
    "",
    " ",
    "with space",
    "dots.and/slashes\\",
    "\"quoted\"",
    "tab\tnewline\n",
    "{\"format\":2}",
    "\u00e9",
    "\u98db\u884c\u6a5f",
    "\U0001F6E9",
    std::string("nul\0key", 7),
    std::string("nul\0kez", 7),
    std::string(2000, 'k'),
};

void fillAll(Prefs& store) {
  for (const auto& [key, value] : kIntCases) store.setInt(key, value);
  for (const auto& [key, value] : kStringCases) store.setString(key, value);
}

void expectAll(const Prefs& store) {
  for (const auto& [key, value] : kIntCases) {
    EXPECT_TRUE(store.hasKey(key)) << key;
    EXPECT_EQ(store.getInt(key), value) << key;
  }
  for (const auto& [key, value] : kStringCases) {
    EXPECT_TRUE(store.hasKey(key)) << key;
    EXPECT_EQ(store.getString(key), value) << key;
  }
  EXPECT_EQ(store.ints().size(), kIntCases.size());
  EXPECT_EQ(store.strings().size(), kStringCases.size());
}

TEST_F(PrefsStore, ValuesRoundTripInMemoryAndAcrossReopen) {
  Prefs store;
  store.open(file());
  fillAll(store);
  expectAll(store);
  store.flush();
  ASSERT_FALSE(store.hasUnsavedChanges());

  Prefs reopened;
  reopened.open(file());
  expectAll(reopened);
  EXPECT_EQ(reopened.ints(), store.ints());
  EXPECT_EQ(reopened.strings(), store.strings());
  EXPECT_TRUE(aero::loggedErrors().empty());
}

TEST_F(PrefsStore, OverwritesAreReadBackAtOnce) {
  Prefs store;
  store.open(file());
  for (int v : {5, -7, 5, 0, INT_MAX}) {
    store.setInt("level", v);
    EXPECT_EQ(store.getInt("level"), v);
  }
  for (const char* v : {"a", "", "bb", "a"}) {
    store.setString("name", v);
    EXPECT_EQ(store.getString("name"), v);
  }
  store.flush();
  Prefs reopened;
  reopened.open(file());
  EXPECT_EQ(reopened.getInt("level"), INT_MAX);
  EXPECT_EQ(reopened.getString("name"), "a");
}

TEST_F(PrefsStore, AbsentKeysReadAsZeroAndEmpty) {
  Prefs store;
  store.open(file());
  EXPECT_EQ(store.getInt("missing"), 0);
  EXPECT_EQ(store.getString("missing"), "");
  EXPECT_FALSE(store.hasKey("missing"));

  // A key of the other type reads as absent for this type, but exists.
  store.setInt("count", 3);
  store.setString("title", "Pilot");
  EXPECT_EQ(store.getString("count"), "");
  EXPECT_EQ(store.getInt("title"), 0);
  EXPECT_TRUE(store.hasKey("count"));
  EXPECT_TRUE(store.hasKey("title"));
  EXPECT_FALSE(store.hasKey("Count"));

  // An empty text and a zero are still present.
  store.setString("blank", "");
  store.setInt("nothing", 0);
  EXPECT_TRUE(store.hasKey("blank"));
  EXPECT_TRUE(store.hasKey("nothing"));
}

TEST_F(PrefsStore, WritingTheOtherTypeReplacesTheKey) {
  struct Case {
    const char* name;
    bool intFirst;
  };
  for (const Case c : {Case{"int then text", true}, Case{"text then int", false}}) {
    SCOPED_TRACE(c.name);
    aero::clearLoggedErrors();
    const fs::path path = dir_.path() / (std::string(c.name) + ".json");
    Prefs store;
    store.open(path);
    if (c.intFirst) {
      store.setInt("k", 9);
      store.flush();
      store.setString("k", "nine");
    } else {
      store.setString("k", "nine");
      store.flush();
      store.setInt("k", 9);
    }
    EXPECT_TRUE(store.hasUnsavedChanges());
    store.flush();
    Prefs reopened;
    reopened.open(path);
    for (const Prefs* p : {&store, &reopened}) {
      EXPECT_EQ(p->ints().count("k") + p->strings().count("k"), 1u);
      EXPECT_EQ(p->getInt("k"), c.intFirst ? 0 : 9);
      EXPECT_EQ(p->getString("k"), c.intFirst ? "nine" : "");
    }
    EXPECT_TRUE(aero::loggedErrors().empty());
  }
}

TEST_F(PrefsStore, ZeroOverATextKeyIsAChange) {
  // A zero or empty value over the other type reads the same as absent, yet it changes the key.
  Prefs store;
  store.open(file());
  store.setString("a", "");
  store.setInt("b", 0);
  store.flush();
  store.setInt("a", 0);
  EXPECT_TRUE(store.hasUnsavedChanges());
  store.flush();
  store.setString("b", "");
  EXPECT_TRUE(store.hasUnsavedChanges());
  store.flush();
  Prefs reopened;
  reopened.open(file());
  EXPECT_EQ(reopened.ints().count("a"), 1u);
  EXPECT_EQ(reopened.strings().count("b"), 1u);
  EXPECT_TRUE(reopened.strings().count("a") == 0 && reopened.ints().count("b") == 0);
}

TEST_F(PrefsStore, DeleteAllEmptiesTheStoreAndTheFile) {
  Prefs store;
  store.open(file());
  fillAll(store);
  store.flush();
  store.deleteAll();
  EXPECT_TRUE(store.ints().empty());
  EXPECT_TRUE(store.strings().empty());
  EXPECT_FALSE(store.hasKey("plain"));
  EXPECT_EQ(store.getInt("max"), 0);
  EXPECT_TRUE(store.hasUnsavedChanges());
  store.flush();

  Prefs reopened;
  reopened.open(file());
  EXPECT_TRUE(reopened.ints().empty());
  EXPECT_TRUE(reopened.strings().empty());

  // Deleting an empty store changes nothing, so nothing is written.
  const std::size_t writes = store.writeCount();
  store.deleteAll();
  EXPECT_FALSE(store.hasUnsavedChanges());
  store.flush();
  EXPECT_EQ(store.writeCount(), writes);

  store.setInt("after", 1);
  EXPECT_EQ(store.getInt("after"), 1);
}

TEST_F(PrefsStore, OddKeysAreDistinctAndSurviveReopen) {
  Prefs store;
  store.open(file());
  for (std::size_t i = 0; i < kOddKeys.size(); ++i) {
    store.setInt(kOddKeys[i], static_cast<int>(i) + 1);
    store.setString("text:" + kOddKeys[i], "value " + std::to_string(i));
  }
  store.flush();
  Prefs reopened;
  reopened.open(file());
  EXPECT_TRUE(aero::loggedErrors().empty());
  for (std::size_t i = 0; i < kOddKeys.size(); ++i) {
    SCOPED_TRACE("key #" + std::to_string(i));
    EXPECT_EQ(reopened.getInt(kOddKeys[i]), static_cast<int>(i) + 1);
    EXPECT_EQ(reopened.getString("text:" + kOddKeys[i]), "value " + std::to_string(i));
  }
  EXPECT_EQ(reopened.ints().size(), kOddKeys.size());
  EXPECT_EQ(reopened.strings().size(), kOddKeys.size());
}

TEST_F(PrefsStore, TextThatIsNotUtf8StillSavesAValidFile) {
  const std::string broken = "ok \xff\xfe end";
  Prefs store;
  store.open(file());
  store.setString("bad", broken);
  store.setInt("other", 4);
  EXPECT_EQ(store.getString("bad"), broken);
  EXPECT_NO_THROW(store.flush());
  EXPECT_FALSE(store.hasUnsavedChanges());

  Prefs reopened;
  reopened.open(file());
  EXPECT_TRUE(aero::loggedErrors().empty());
  EXPECT_EQ(reopened.getInt("other"), 4);
  const std::string back = reopened.getString("bad");
  EXPECT_EQ(back.substr(0, 3), "ok ");
  EXPECT_EQ(back.substr(back.size() - 4), " end");
}

TEST_F(PrefsStore, FileIsVersionedJson) {
  Prefs store;
  store.open(file());
  store.setInt("Level", 3);
  store.setString("Name", "Ace");
  store.flush();
  const auto doc = nlohmann::json::parse(readBytes(file()));
  EXPECT_EQ(doc.at("format"), 1);
  EXPECT_EQ(doc.at("ints"), nlohmann::json({{"Level", 3}}));
  EXPECT_EQ(doc.at("strings"), nlohmann::json({{"Name", "Ace"}}));
}

TEST_F(PrefsStore, LoadsHandWrittenFiles) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, std::string>> strings;
  };
  const std::vector<Case> cases = {
      {"full", R"({"format":1,"ints":{"a":-3,"b":2147483647},"strings":{"c":"x"}})",
       {{"a", -3}, {"b", INT_MAX}}, {{"c", "x"}}},
      {"no sections", R"({"format":1})", {}, {}},
      {"only texts, spaced", "\n  { \"strings\" : { \"s\" : \"\\u00e9\" }, \"format\" : 1 }\n",
       {}, {{"s", "\u00e9"}}},
      {"minimum int", R"({"format":1,"ints":{"m":-2147483648}})", {{"m", INT_MIN}}, {}},
      {"unknown extra member", R"({"format":1,"ints":{"a":1},"note":"hi"})", {{"a", 1}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    aero::clearLoggedErrors();
    writeBytes(file(), c.text);
    Prefs store;
    store.open(file());
    EXPECT_TRUE(aero::loggedErrors().empty());
    EXPECT_EQ(store.ints(), (std::map<std::string, int>(c.ints.begin(), c.ints.end())));
    EXPECT_EQ(store.strings(),
              (std::map<std::string, std::string>(c.strings.begin(), c.strings.end())));
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(readBytes(file()), c.text);
  }
}

TEST_F(PrefsStore, FirstRunStartsEmptyAndCreatesFoldersOnlyWhenSaving) {
  const fs::path nested = dir_.path() / "data" / "aerodrome" / "prefs.json";
  Prefs store;
  store.open(nested);
  EXPECT_EQ(store.path(), nested);
  EXPECT_TRUE(store.ints().empty() && store.strings().empty());
  EXPECT_TRUE(aero::loggedErrors().empty());
  store.flush();
  EXPECT_FALSE(fs::exists(dir_.path() / "data"));

  store.setInt("Plan2", 1);
  store.flush();
  EXPECT_TRUE(fs::is_regular_file(nested));
  Prefs reopened;
  reopened.open(nested);
  EXPECT_EQ(reopened.getInt("Plan2"), 1);
}

TEST_F(PrefsStore, UnboundStoreKeepsValuesInMemoryOnly) {
  Prefs store;
  EXPECT_TRUE(store.path().empty());
  store.setInt("a", 1);
  store.setString("b", "two");
  EXPECT_EQ(store.getInt("a"), 1);
  EXPECT_EQ(store.getString("b"), "two");
  store.save();
  store.flush();
  for (int frame = 0; frame < 5; ++frame) {
    store.beginFrame();
    store.save();
    store.endFrame(frame * 1.0);
  }
  EXPECT_EQ(store.writeCount(), 0u);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_TRUE(aero::loggedErrors().empty());
}

TEST_F(PrefsStore, OpeningAnotherFileSavesPendingChangesFirst) {
  const fs::path first = dir_.path() / "first.json";
  const fs::path second = dir_.path() / "second.json";
  {
    Prefs seed;
    seed.open(second);
    seed.setInt("only in second", 2);
    seed.flush();
  }
  Prefs store;
  store.open(first);
  store.setInt("only in first", 1);
  store.open(second);
  EXPECT_EQ(store.path(), second);
  EXPECT_FALSE(store.hasKey("only in first"));
  EXPECT_EQ(store.getInt("only in second"), 2);
  EXPECT_FALSE(store.hasUnsavedChanges());

  Prefs check;
  check.open(first);
  EXPECT_EQ(check.getInt("only in first"), 1);
}

TEST_F(PrefsStore, ResetForgetsAndUnbindsWithoutWriting) {
  Prefs store;
  store.open(file());
  store.setInt("kept", 1);
  store.flush();
  store.setInt("dropped", 2);
  store.setWriteHook([](Prefs::WriteStage) { FAIL() << "reset must not write"; });
  store.reset();
  EXPECT_TRUE(store.path().empty());
  EXPECT_TRUE(store.ints().empty() && store.strings().empty());
  EXPECT_FALSE(store.hasUnsavedChanges());
  EXPECT_EQ(store.writeCount(), 0u);

  store.setInt("x", 1);
  store.flush();  // unbound now: nothing written, and the old hook is gone
  Prefs check;
  check.open(file());
  EXPECT_EQ(check.getInt("kept"), 1);
  EXPECT_FALSE(check.hasKey("dropped"));
  EXPECT_FALSE(check.hasKey("x"));
}

// Integers are read every frame, so reads come between every kind of change: each read sees
// the store as the last change left it.
TEST_F(PrefsStore, EachReadSeesTheLastChangeAtOnce) {
  Prefs store;
  store.open(file());
  store.setInt("kept", 4);
  store.flush();
  struct Step {
    const char* what;
    std::function<void()> change;
    int kept, fresh;  // what getInt then reads for "kept" and "fresh"
  };
  const Step steps[] = {
      {"nothing yet", [] {}, 4, 0},
      {"a new key", [&] { store.setInt("fresh", 7); }, 4, 7},
      {"a new value", [&] { store.setInt("fresh", -2); }, 4, -2},
      {"the key turned text", [&] { store.setString("fresh", "seven"); }, 4, 0},
      {"an integer again", [&] { store.setInt("fresh", 5); }, 4, 5},
      {"another key", [&] { store.setInt("other", 1); }, 4, 5},
      {"everything deleted", [&] { store.deleteAll(); }, 0, 0},
      {"set after the delete", [&] { store.setInt("kept", 9); }, 9, 0},
      {"the file opened again", [&] { store.open(file()); }, 9, 0},  // the change saved first
      {"forgotten", [&] { store.reset(); }, 0, 0},
      {"set while unbound", [&] { store.setInt("fresh", 3); }, 0, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(store.getInt("kept"), step.kept);
    EXPECT_EQ(store.getInt(std::string("fresh")), step.fresh);
  }
}

TEST_F(PrefsStore, GlobalIsOneStore) {
  Prefs& a = Prefs::global();
  Prefs& b = Prefs::global();
  EXPECT_EQ(&a, &b);
  a.reset();
  a.setInt("shared", 7);
  EXPECT_EQ(b.getInt("shared"), 7);
  a.reset();
}

}  // namespace
