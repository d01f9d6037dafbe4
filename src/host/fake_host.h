// In-memory fakes of the host for tests: a display that records bells and the final
// screen, a driven clock, queued keys, and a file system that can inject failures.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"

namespace echogrid {

class FakeDisplay : public Display {
 public:
  DisplayInfo info;
  std::vector<int> bells;  // the frequency of every bell, in order
  int refreshes = 0;
  int attends = 0;
  std::optional<TextScreen> final_screen;  // set by Finish
  std::vector<std::string> diagnostics;    // every line of diagnostics, in order
  std::string output;                      // every byte of WriteOutput
  HostError output_error;  // when not ok, WriteOutput and a headless Finish fail with it

  DisplayInfo Query() override { return info; }
  void Refresh(const TextScreen&) override { ++refreshes; }
  void Bell(int frequency) override { bells.push_back(frequency); }
  HostError Finish(const TextScreen& screen) override;
  void Diagnose(std::string_view line) override { diagnostics.emplace_back(line); }
  void Attend() override { ++attends; }
  HostError WriteOutput(std::string_view bytes) override;
};

// Time moves only when the program pauses: each Pause adds pause_step seconds.
class FakeClock : public Clock {
 public:
  double seconds = 12 * 3600.0;
  double pause_step = 0.005;
  LocalDateTime now{2026, 12, 22, 9, 5, 7};
  int utc_offset_minutes = 60;
  int pauses = 0;

  double SecondsSinceMidnight() override { return seconds; }
  LocalDateTime Now() override { return now; }
  ZonedDateTime NowWithOffset() override { return ZonedDateTime{now, utc_offset_minutes}; }
  void Pause() override {
    seconds += pause_step;
    ++pauses;
  }
};

// Keys arrive at given clock times; a key waits until it is taken.
class FakeKeyboard : public Keyboard {
 public:
  explicit FakeKeyboard(const FakeClock& clock) : clock_(clock) {}
  void PressAt(double seconds) { key_times_.push_back(seconds); }
  void PressNow() { key_times_.push_back(clock_.seconds); }
  int waiting() const;
  bool TakeKey() override;

 private:
  const FakeClock& clock_;
  std::deque<double> key_times_;
};

// Paths are absolute ("/bbs/MAKEWILD.DAT"); relative ones are taken from the current
// directory, "/bbs" at start. Adding a file adds its directories.
class FakeFileSystem : public FileSystem {
 public:
  FakeFileSystem();

  void AddFile(const std::string& path, const std::string& bytes);
  void AddDirectory(const std::string& path);
  // An entry that is neither file nor directory (a FIFO, a device, a link loop).
  void AddOther(const std::string& path);
  // A symbolic link to the target: its kind is looked up, and opening it opens the target.
  // An output follows it only when it is trusted (owned by the runner or root).
  void AddLink(const std::string& path, const std::string& target, bool trusted = true);
  void SetCurrentDirectory(const std::string& path) { cwd_ = Absolute(path); }
  std::optional<std::string> Contents(const std::string& path) const;

  // Failures to inject: every open of the path, and the making of a temporary file beside
  // it, fails with the error.
  void FailOpen(const std::string& path, ErrorKind kind) {
    open_errors_[Absolute(path)] = MakeHostError(kind);
  }
  // Reads of the path fail once the given number of bytes has been read.
  void FailReadAfter(const std::string& path, size_t bytes, ErrorKind kind);
  // Another program writing to the file: each of the next `times` reads of the path first
  // appends the bytes to it.
  void GrowOnRead(const std::string& path, const std::string& bytes, int times) {
    growth_[Absolute(path)] = Growth{bytes, times};
  }
  // Writes fail with kDiskFull once this many more bytes have been written, on any file.
  void SetSpaceLeft(size_t bytes) { space_left_ = bytes; }
  // Writes to the path, or to a temporary file made beside it, fail with the error.
  void FailWrite(const std::string& path, ErrorKind kind) {
    write_errors_[Absolute(path)] = MakeHostError(kind);
  }
  // Opening the path for writing, or replacing it, gives kAccessDenied.
  void SetReadOnly(const std::string& path) { read_only_.insert(Absolute(path)); }
  // Flushing any file fails with the error.
  void FailFlush(ErrorKind kind) { flush_error_ = MakeHostError(kind); }
  // Closing a handle open on the path, or on a temporary file made beside it, fails with the
  // error; the handle is closed all the same, as a failing close on the real hosts leaves it.
  void FailClose(const std::string& path, ErrorKind kind) {
    close_errors_[Absolute(path)] = MakeHostError(kind);
  }
  // Replacing the path fails with the error.
  void FailReplace(const std::string& path, ErrorKind kind) {
    replace_errors_[Absolute(path)] = MakeHostError(kind);
  }
  // The paths of every regular file, in byte order.
  std::vector<std::string> FilePaths() const;

  int open_count() const { return static_cast<int>(open_.size()); }
  // How often the calls that cost a system call on a real host were made.
  struct Calls {
    int list = 0;
    int read = 0;
    int seek = 0;
  } calls;
  std::string Absolute(const std::string& path) const;

  HostError List(const std::string& directory, std::vector<DirEntry>& entries) override;
  HostError Kind(const std::string& path, EntryKind& kind) override;
  HostError Open(const std::string& path, OpenAccess access, int& fd) override;
  HostError Read(int fd, char* buffer, size_t size, size_t& got) override;
  HostError ReadAt(int fd, int64_t position, char* buffer, size_t size, size_t& got) override;
  HostError Write(int fd, const char* buffer, size_t size) override;
  HostError Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override;
  HostError Close(int fd) override;
  std::string CurrentDirectory() override { return cwd_; }
  HostError PlaceOutput(const std::string& path, OutputPlace& place) override;
  void ReleasePlace(OutputPlace& place) override;
  HostError CreateTemporary(OutputPlace& place, int& fd) override;
  HostError Flush(int fd) override;
  HostError ReplaceTarget(OutputPlace& place, int fd) override;
  void RemoveTemporary(OutputPlace& place) override;
  HostError AppendWhole(OutputPlace& place, std::string_view bytes) override;
  HostError Identify(const std::string& path, FileId& id) override;
  // Removes the file or link; a directory stays.
  HostError Remove(const std::string& path);
  int places_held() const { return static_cast<int>(folders_.size()); }

 private:
  struct Node {
    EntryKind kind = EntryKind::kRegular;
    std::string bytes;
    std::string link;     // the target of a symbolic link
    bool trusted = true;  // of a link: owned by the runner or root
    uint64_t id = 0;      // the node's identity, kept when it is renamed
  };
  struct OpenNode {
    std::string path;
    int64_t position = 0;
    bool writable = false;
    size_t read_so_far = 0;
    std::string stands_for;  // the path whose injected faults apply: of a temporary, its target
  };
  struct Growth {
    std::string bytes;
    int times = 0;
  };
  struct ReadFailure {
    size_t after = 0;
    HostError error;
  };
  HostError ParentCheck(const std::string& path) const;
  // The node, created anew.
  Node& Put(const std::string& full, EntryKind kind);
  // The absolute path, with a symbolic link at its end followed.
  std::string Followed(const std::string& path) const;
  // The final target of an output's path, through trusted links; refusal says why not.
  HostError OutputTarget(const std::string& path, std::string& target, std::string& refusal) const;
  std::string InFolder(const OutputPlace& place, const std::string& name) const;

  std::map<std::string, Node> nodes_;
  std::map<int, OpenNode> open_;
  int next_fd_ = 3;
  std::string cwd_ = "/bbs";
  std::map<std::string, HostError> open_errors_;
  std::map<std::string, ReadFailure> read_errors_;
  std::map<std::string, HostError> write_errors_;
  std::set<std::string> read_only_;
  std::optional<size_t> space_left_;
  HostError flush_error_;
  std::map<std::string, HostError> replace_errors_;
  std::map<std::string, HostError> close_errors_;
  int temporaries_made_ = 0;
  uint64_t ids_made_ = 0;
  std::set<uint64_t> read_ids_;         // of every file opened for reading
  std::map<int, std::string> folders_;  // the folders of the places held, by handle
  std::map<std::string, Growth> growth_;
};

}  // namespace echogrid
