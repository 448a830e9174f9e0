#include "platform/prefs/prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/log.h"

namespace aero {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFormat = 1;
// Real seconds an unsaved change may wait. Changes are dated by the start of their frame, so
// each reaches the disk within a second even across a long frame.
constexpr double kMaxUnsavedAge = 0.5;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string errnoText() { return std::strerror(errno); }

bool readAll(const fs::path& file, std::string& text, std::string& problem) {
  FilePtr in(std::fopen(file.c_str(), "rb"));
  if (!in) {
    problem = "cannot open it: " + errnoText();
    return false;
  }
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, n);
  if (std::ferror(in.get())) {
    problem = "cannot read it: " + errnoText();
    return false;
  }
  return true;
}

bool toInt(const json& value, int& out) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (!value.is_number_integer()) return false;
  const auto s = value.get<std::int64_t>();
  if (s < INT_MIN || s > INT_MAX) return false;
  out = static_cast<int>(s);
  return true;
}

// Returns what is wrong with the text, or "" when it parsed into ints and strings.
std::string parse(const std::string& text, std::map<std::string, int>& ints,
                  std::map<std::string, std::string>& strings, json& others) {
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return text.empty() ? "it is empty" : "it is not valid JSON";
  if (!doc.is_object()) return "it is not a JSON object";
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer() || *format != kFormat) {
    return "its \"format\" is not " + std::to_string(kFormat);
  }
  // Sections of another version or tool are kept as they are, for it.
  for (const auto& [key, value] : doc.items())
    if (key != "format" && key != "ints" && key != "strings") others[key] = value;
  if (const auto section = doc.find("ints"); section != doc.end()) {
    if (!section->is_object()) return "its \"ints\" is not an object";
    for (const auto& [key, value] : section->items()) {
      int n = 0;
      if (!toInt(value, n)) return "an entry of \"ints\" is not a 32-bit integer";
      ints[key] = n;
    }
  }
  if (const auto section = doc.find("strings"); section != doc.end()) {
    if (!section->is_object()) return "its \"strings\" is not an object";
    for (const auto& [key, value] : section->items()) {
      if (!value.is_string()) return "an entry of \"strings\" is not a text";
      if (ints.count(key)) return "a key is both an integer and a text";
      strings[key] = value.get<std::string>();
    }
  }
  return "";
}

// Where a write must go: the file a chain of links ends at (existing or not), else the path.
fs::path linkTarget(const fs::path& file) {
  fs::path at = file;
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec)) || ec) return at;
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) return at;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;
}

std::string serialize(const std::map<std::string, int>& ints,
                      const std::map<std::string, std::string>& strings, const json& others) {
  json doc = others.is_object() ? others : json::object();
  doc["format"] = kFormat;
  doc["ints"] = ints;
  doc["strings"] = strings;
  // Texts that are not UTF-8 cannot be JSON; storing U+FFFD beats losing the whole file.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Moves a damaged file to a fresh "<name>.damaged-<stamp>[-N]" beside it, never replacing
// anything already there. Returns the new path, or nullopt with the reason.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int n = 1; n <= 1000; ++n) {
    fs::path dest = file;
    dest += ".damaged-";
    dest += stamp;
    if (n > 1) dest += "-" + std::to_string(n);
    if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, dest.c_str(), RENAME_NOREPLACE) == 0) {
      return dest;
    }
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without no-replace renames: check first, accepting the small race.
      std::error_code ec;
      if (fs::exists(fs::symlink_status(dest, ec))) continue;
      if (std::rename(file.c_str(), dest.c_str()) == 0) return dest;
    }
    error = errnoText();
    return std::nullopt;
  }
  error = "no free name";
  return std::nullopt;
}

}  // namespace

Prefs& Prefs::global() {
  static Prefs store;
  return store;
}

bool Prefs::open(const std::filesystem::path& file) {
  if (writable_ && changed_) write();
  path_ = file;
  writable_ = true;
  ints_.clear();
  intIndex_.stale = true;
  others_ = nullptr;
  strings_.clear();
  changed_ = false;
  changedSince_.reset();
  savePending_ = false;
  lastWriteError_.clear();
  openError_.clear();
  unlock();
  if (!load()) return false;
  if (writable_) lock();
  return true;
}

Prefs::~Prefs() { unlock(); }

namespace {
// The locks this process holds, by lock file: stores of one process (tests, a reopen) share
// one, as they are one copy of the game.
struct HeldLock {
  int fd;
  int users;
  pid_t pid;  // a forked child is another copy: the locks it inherited are not its own
};
std::map<std::string, HeldLock>& heldLocks() {
  // Never destroyed: the global store lets go of its lock from its own static destructor.
  static auto* locks = new std::map<std::string, HeldLock>;
  return *locks;
}
}  // namespace

void Prefs::lock() {
  // The lock lives on its own file: the settings file itself is replaced by every save.
  fs::path lockFile = path_;
  lockFile += ".lock";
  std::error_code ec;
  const fs::path key = fs::weakly_canonical(lockFile, ec);
  lockKey_ = ec ? lockFile.string() : key.string();
  if (auto it = heldLocks().find(lockKey_); it != heldLocks().end()) {
    if (it->second.pid == ::getpid()) {
      ++it->second.users;
      lockFd_ = it->second.fd;
      return;
    }
    heldLocks().erase(it);
  }
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && errno == ENOENT) {
    // No folder yet (a first run): it is made, and the lock taken, by the first save.
    lockLater_ = true;
    return;
  }
  if (fd < 0) {
    // A store that cannot lock still saves, as before locks existed.
    logWarning("prefs: cannot open the lock " + lockFile.string() + ": " + errnoText());
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    heldLocks()[lockKey_] = {fd, 1, ::getpid()};
    lockFd_ = fd;
    removeStaleTemps();
    return;
  }
  ::close(fd);
  writable_ = false;
  logError("prefs: another copy of the game is using " + path_.string() +
           "; this copy reads it but saves nothing this run");
}

void Prefs::removeStaleTemps() {
  // With the lock held no other copy is writing: a temporary file is one a killed run left.
  const std::string prefix = path_.filename().string() + ".tmp-";
  fs::path folder = path_.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
        it->is_regular_file(ec)) {
      fs::remove(it->path(), ec);
    }
  }
}

void Prefs::unlock() {
  lockLater_ = false;
  if (lockFd_ < 0) return;
  lockFd_ = -1;
  auto it = heldLocks().find(lockKey_);
  if (it == heldLocks().end() || --it->second.users > 0) return;
  ::close(it->second.fd);
  heldLocks().erase(it);
}

const std::string& Prefs::openError() const { return openError_; }

bool Prefs::refuse(const std::string& why) {
  // Not the player's data gone bad but a path the store has no business moving or replacing.
  writable_ = false;
  openError_ = "settings file " + path_.string() + " " + why;
  logError("prefs: " + openError_ + "; saving nothing this run");
  return false;
}

bool Prefs::load() {
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  if (status.type() == fs::file_type::not_found) {
    logInfo("prefs: no settings file at " + path_.string() + ", starting as a first run");
    return true;
  }
  if (!ec && !fs::is_regular_file(status)) return refuse("is not a regular file");
  std::string problem;
  std::string text;
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  // A file the player may not read still holds their progress: no reason to start afresh.
  if (ec) return refuse("cannot be inspected (" + ec.message() + ")");
  if (!readAll(path_, text, problem)) return refuse("cannot be read (" + problem + ")");
  json others = json::object();
  problem = parse(text, ints, strings, others);
  if (problem.empty()) {
    ints_ = std::move(ints);
    intIndex_.stale = true;
    strings_ = std::move(strings);
    others_ = std::move(others);
    return true;
  }

  std::string error;
  if (const auto dest = moveAside(path_, error)) {
    logError("prefs: settings file " + path_.string() + " is damaged (" + problem +
             "); moved it to " + dest->string() + " and starting with empty settings");
    return true;
  }
  // Saving now would overwrite the only copy of the player's data.
  writable_ = false;
  logError("prefs: settings file " + path_.string() + " is damaged (" + problem +
           ") and could not be moved aside (" + error +
           "); starting with empty settings and saving nothing this run");
  return true;
}

const std::filesystem::path& Prefs::path() const { return path_; }

int Prefs::getInt(std::string_view key) const {
  auto& index = intIndex_.entries;
  if (intIndex_.stale) {
    index.clear();
    for (const auto& [name, value] : ints_) index.emplace(name, &value);
    for (auto& r : intIndex_.recent) r.filled = false;
    intIndex_.stale = false;
  }
  // The address's bits mixed, so that names laid out a fixed distance apart do not share a slot.
  static_assert(sizeof(intIndex_.recent) / sizeof(intIndex_.recent[0]) == 16);
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.data()));
  const std::uint64_t mixed = address * 0x9E3779B97F4A7C15ull;
  auto& recent = intIndex_.recent[mixed >> 60];
  if (!recent.filled || recent.name != key) {
    const auto it = index.find(key);
    recent.filled = true;
    recent.name = key;
    recent.value = it == index.end() ? nullptr : it->second;
  }
  return recent.value ? *recent.value : 0;
}

std::string Prefs::getString(const std::string& key) const {
  const auto it = strings_.find(key);
  return it == strings_.end() ? std::string() : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
  // A text under this key is dropped, so the integer is then a fresh insert.
  strings_.erase(key);
  const auto [it, inserted] = ints_.try_emplace(key, value);
  if (inserted) intIndex_.stale = true;
  if (!inserted && it->second == value) return;
  it->second = value;
  markChanged();
}

void Prefs::setString(const std::string& key, const std::string& value) {
  if (ints_.erase(key)) intIndex_.stale = true;
  const auto [it, inserted] = strings_.try_emplace(key, value);
  if (!inserted && it->second == value) return;
  it->second = value;
  markChanged();
}

bool Prefs::hasKey(const std::string& key) const {
  return ints_.count(key) > 0 || strings_.count(key) > 0;
}

void Prefs::deleteAll() {
  // Some menus delete every frame; an empty store must stay unchanged so nothing is written.
  if (ints_.empty() && strings_.empty()) return;
  ints_.clear();
  intIndex_.stale = true;
  strings_.clear();
  markChanged();
}

void Prefs::save() { requestWrite(); }

void Prefs::beginFrame() {
  inFrame_ = true;
  wroteThisFrame_ = false;
}

void Prefs::endFrame(double realTimeSeconds) {
  lastFrameEnd_ = realTimeSeconds;
  if (changed_ && (!changedSince_ || *changedSince_ > realTimeSeconds)) {
    changedSince_ = realTimeSeconds;
  }
  if (changed_ && writable_ && !wroteThisFrame_ &&
      (savePending_ || realTimeSeconds - *changedSince_ >= kMaxUnsavedAge)) {
    write();
  }
  inFrame_ = false;
  wroteThisFrame_ = false;
}

void Prefs::flush() { requestWrite(); }

bool Prefs::hasUnsavedChanges() const { return changed_; }

std::size_t Prefs::writeCount() const { return writeCount_; }

const std::map<std::string, int>& Prefs::ints() const { return ints_; }

const std::map<std::string, std::string>& Prefs::strings() const { return strings_; }

void Prefs::setWriteHook(std::function<void(WriteStage)> hook) { hook_ = std::move(hook); }

void Prefs::reset() {
  unlock();
  path_.clear();
  openError_.clear();
  writable_ = false;
  ints_.clear();
  intIndex_.stale = true;
  others_ = nullptr;
  strings_.clear();
  changed_ = false;
  changedSince_.reset();
  savePending_ = false;
  inFrame_ = false;
  wroteThisFrame_ = false;
  lastFrameEnd_.reset();
  lastWriteError_.clear();
  writeCount_ = 0;
  hook_ = nullptr;
}

void Prefs::markChanged() {
  if (changed_) return;
  changed_ = true;
  changedSince_ = lastFrameEnd_;
}

void Prefs::requestWrite() {
  if (!changed_ || !writable_) return;
  if (inFrame_ && wroteThisFrame_) {
    savePending_ = true;
    return;
  }
  write();
}

void Prefs::write() {
  if (inFrame_) wroteThisFrame_ = true;
  savePending_ = false;
  std::string error;
  bool ok = false;
  try {
    ok = writeFile(error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (ok) {
    ++writeCount_;
    changed_ = false;
    changedSince_.reset();
    if (!lastWriteError_.empty()) logInfo("prefs: writing " + path_.string() + " works again");
    lastWriteError_.clear();
    return;
  }
  // A failing disk would otherwise log the same line every half second.
  if (error != lastWriteError_) {
    logError("prefs: could not write " + path_.string() + " (" + error +
             "); the changes stay in memory and will be retried");
  }
  lastWriteError_ = error;
  changedSince_ = lastFrameEnd_;
}

bool Prefs::writeFile(std::string& error) {
  const auto stage = [this](WriteStage s) {
    if (hook_) hook_(s);
  };
  const std::string text = serialize(ints_, strings_, others_);
  // A linked settings file is written where the link points, so the link stays a link.
  const fs::path target = linkTarget(path_);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return false;
  }

  if (lockLater_) {
    lockLater_ = false;
    lock();
    if (!writable_) {
      error = "another copy of the game is using it";
      return false;
    }
  }

  // Same folder as the real file, so the rename is atomic; a name of its own, created
  // exclusively, so no other writer's file is ever truncated or renamed in its place.
  std::string pattern = target.string() + ".tmp-XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  const fs::path temp = pattern;
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + errnoText();
    return false;
  }
  // mkostemp creates 0600: the file keeps its own mode (a read-only one stays read-only), and a
  // new one gets the usual 0666 less the umask.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    fchmod(fd, existing.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  FilePtr out(fdopen(fd, "wb"));
  if (!out) {
    error = "cannot open " + temp.string() + ": " + errnoText();
    ::close(fd);
    std::remove(temp.c_str());
    return false;
  }
  const auto fail = [&](const std::string& what) {
    error = what + " " + temp.string() + ": " + errnoText();
    out.reset();
    std::remove(temp.c_str());
    return false;
  };
  stage(WriteStage::TempOpened);
  const std::size_t half = text.size() / 2;
  // Flushing the first half lets a test kill the process with a truly partial file on disk.
  if (std::fwrite(text.data(), 1, half, out.get()) != half || std::fflush(out.get()) != 0) {
    return fail("cannot write");
  }
  stage(WriteStage::HalfWritten);
  const std::size_t rest = text.size() - half;
  if (std::fwrite(text.data() + half, 1, rest, out.get()) != rest || std::fflush(out.get()) != 0) {
    return fail("cannot write");
  }
  stage(WriteStage::Written);
  if (fsync(fileno(out.get())) != 0) return fail("cannot sync");
  stage(WriteStage::Synced);
  if (std::fclose(out.release()) != 0) return fail("cannot close");
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot rename " + temp.string() + " over it: " + errnoText();
    std::remove(temp.c_str());
    return false;
  }
  stage(WriteStage::Renamed);

  // The rename itself is only durable once the folder is synced.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || fsync(dir) != 0) {
    logWarning("prefs: could not sync the folder " + folder.string() + ": " + errnoText());
  }
  if (dir >= 0) ::close(dir);
  return true;
}

}  // namespace aero
