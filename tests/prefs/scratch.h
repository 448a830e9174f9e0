#pragma once
// A temporary folder per test, whole-file reads and writes, and the fixture the settings-store
// tests share.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace aero::test {

class ScratchDir {
public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "aero-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    // Tests that take rights away from the folder give them back before it goes.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A store test: a quiet log with no errors left from before, and a scratch folder whose
// "prefs.json" is the store's file.
template <class Base = ::testing::Test>
class StoreFileTest : public Base {
 protected:
  void SetUp() override {
    setLogVerbose(false);
    clearLoggedErrors();
  }
  std::filesystem::path file() const { return dir_.path() / "prefs.json"; }
  ScratchDir dir_;
};

}  // namespace aero::test
