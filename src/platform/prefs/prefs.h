#pragma once
// The settings store: typed integer and text entries kept in memory and mirrored to one JSON
// file. Reads and writes act on memory at once; the file is rewritten atomically on an explicit
// save, on flush, and within a second of any change, never more than once per frame.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace aero {

class Prefs {
public:
  Prefs() = default;
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // The process-wide store that the game uses.
  static Prefs& global();

  // Binds the store to a file and replaces the contents with the file's. A missing file is a
  // first run (empty store). A damaged file is moved aside to a new unique name beside it,
  // logged as one error naming both paths, and the store starts empty. Changes still unsaved
  // for a previously bound file are written to that file first. Never throws.
  // The store takes an advisory lock beside the file for as long as it is bound: a second copy
  // of the game on the same file reads it, says so in the log, and saves nothing.
  // Returns false, with the reason logged and in openError(), when the path is not a regular
  // file or cannot be read: the store then starts empty and saves nothing, and the path is
  // left alone.
  bool open(const std::filesystem::path& file);
  // Why the last open() returned false; empty after a successful one.
  const std::string& openError() const;
  // The bound file; empty when unbound.
  const std::filesystem::path& path() const;

  int getInt(std::string_view key) const;              // 0 when absent or a text
  std::string getString(const std::string& key) const;  // "" when absent or an integer
  // A key holds one type: writing the other type replaces it.
  void setInt(const std::string& key, int value);
  void setString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;  // either type
  void deleteAll();

  // Writes now when there are unsaved changes. A frame writes at most once, so a save in a frame
  // that has already written is carried out by the next endFrame allowed to write.
  void save();

  // Engine hooks, called once per frame around the frame's work.
  void beginFrame();
  // realTimeSeconds is the run's real (unscaled) time. Writes when there are unsaved changes, the
  // frame has not written yet, and either a save is pending or the oldest unsaved change is
  // 0.5 s old or more. A change is dated by the start of its frame (the previous endFrame's time).
  void endFrame(double realTimeSeconds);
  // Writes at once when there are unsaved changes (scene load, quit); inside a frame that has
  // already written it becomes a pending save.
  void flush();

  bool hasUnsavedChanges() const;
  std::size_t writeCount() const;  // files successfully written since construction or reset
  const std::map<std::string, int>& ints() const;
  const std::map<std::string, std::string>& strings() const;

  // Test hook: called at each stage of a file write, so a test can kill the process there.
  enum class WriteStage { TempOpened, HalfWritten, Written, Synced, Renamed };
  void setWriteHook(std::function<void(WriteStage)> hook);

  // For tests: forget everything, counters and hook included, and unbind (no write).
  void reset();

private:
  bool load();
  void lock();
  void unlock();
  void removeStaleTemps();
  bool refuse(const std::string& why);
  void markChanged();
  // Writes unless the frame has already written; otherwise leaves a pending save.
  void requestWrite();
  void write();
  bool writeFile(std::string& error);

  std::filesystem::path path_;
  // False while unbound, or when a damaged file could not be moved aside: writing would destroy it.
  bool writable_ = false;
  std::map<std::string, int> ints_;
  std::map<std::string, std::string> strings_;
  // Settings and progress flags are read by name every frame: a hash index over ints_'s
  // entries (map nodes stay put), rebuilt on the next read after an entry comes or goes.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct IntIndex {
    std::unordered_map<std::string_view, const int*, KeyHash, std::equal_to<>> entries;
    // The last answers, in a slot chosen by the address of the asked name (callers pass the same
    // key constants each frame): a hit compares the name's text, no hashing. value null: absent.
    struct Recent {
      bool filled = false;
      std::string name;
      const int* value = nullptr;
    };
    Recent recent[16];
    bool stale = true;
    IntIndex() = default;
    // A copied store indexes its own entries.
    IntIndex(const IntIndex&) {}
    IntIndex& operator=(const IntIndex&) {
      stale = true;
      return *this;
    }
  };
  mutable IntIndex intIndex_;
  nlohmann::json others_;  // top-level sections this version does not use, kept as read

  bool changed_ = false;
  std::optional<double> changedSince_;  // real time of the oldest unsaved change, once known
  bool savePending_ = false;
  bool inFrame_ = false;
  bool wroteThisFrame_ = false;
  std::optional<double> lastFrameEnd_;
  std::string lastWriteError_;  // repeated identical failures are logged once
  std::string openError_;
  int lockFd_ = -1;  // held while bound and writable
  std::string lockKey_;
  bool lockLater_ = false;  // the folder does not exist yet
  std::size_t writeCount_ = 0;
  std::function<void(WriteStage)> hook_;
};

}  // namespace aero
