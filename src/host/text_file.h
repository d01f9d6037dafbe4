// Line-oriented text files of a run, opened by DOS name. A line ends at LF or at the end of
// the file, a CR right before either is dropped, and a byte 26 ends the file; lines
// written end with CR LF.
// An output file replaces its old file only when it is closed (host/replaced_file.h): until
// then, and when CloseAll ends it unfinished, the old file stays as it was. Its lines are
// written in blocks of 64 KiB, the last one when it is closed, so a failure to write one
// may show only then.
// Every failure throws RuntimeError with the number of RuntimeErrorOf (runtime_error.h). The
// files stay registered until closed, so that the error path can close them all.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/replaced_file.h"
#include "host/runtime_error.h"

namespace echogrid {

class TextFiles {
 public:
  explicit TextFiles(Host& host);
  ~TextFiles();
  TextFiles(const TextFiles&) = delete;
  TextFiles& operator=(const TextFiles&) = delete;

  // Each returns the file's number for the calls below. An output is checked against the
  // guard (host/output_guard.h) as the output what; a refused one gives run-time error 70
  // with the reason in RuntimeError::refusal.
  int OpenInput(std::string_view dos_name);  // an existing file
  // Replaces an old file whole when closed.
  int OpenOutput(std::string_view dos_name, const OutputGuard& guard = {},
                 std::string_view what = "");
  // Each write is appended whole (FileSystem::AppendWhole), the file created when missing.
  int OpenAppend(std::string_view dos_name, const OutputGuard& guard = {},
                 std::string_view what = "");

  // True when no line is left to read.
  bool AtEnd(int file) {
    OpenFile& open = File(file, true);
    return open.taken == open.size && AtEnd(open);
  }
  // The next piece of the line being read, without its line end: at most 64 KiB, so that
  // memory does not grow with the length of a line. piece stays valid until the next call
  // for the file. True when the piece ends its line; the next call then begins the next
  // line. kInputPastEnd when no line is left.
  // A line end among the bytes at hand, as for nearly every line, is found here, inline.
  bool ReadLinePiece(int file, std::string_view& piece) {
    OpenFile& open = File(file, true);
    const char* start = open.buffer.get() + open.taken;
    const void* lf =
        open.taken < open.size ? std::memchr(start, '\n', open.size - open.taken) : nullptr;
    if (!lf) return ReadLinePiece(open, piece);
    const char* end = static_cast<const char*>(lf);
    open.taken = static_cast<size_t>(end - open.buffer.get()) + 1;
    open.in_line = false;
    if (end > start && end[-1] == '\r') --end;
    piece = std::string_view(start, static_cast<size_t>(end - start));
    return true;
  }
  // Writes the text followed by CR LF.
  void WriteLine(int file, std::string_view text);
  // Writes the lines, each followed by CR LF, with one write (to an output file, with its
  // block): appended to a file that other processes append to as well, they stand
  // together.
  void WriteLines(int file, const std::vector<std::string>& lines);

  void Close(int file);
  // Closes every open text file, an output file without replacing its old one; failures
  // are ignored.
  void CloseAll();
  int open_count() const;

 private:
  using Buffer = std::unique_ptr<char[]>;
  struct OpenFile {
    int fd = -1;
    std::string name;  // as the program named it
    bool input = false;
    bool ended = false;  // end of the file or a byte 26 was reached
    // Of an input file, once read: the bytes of one read and what was left of the one before
    // (at most a CR), not cleared before they are read into.
    Buffer buffer;
    size_t size = 0;        // bytes in the buffer
    size_t taken = 0;       // of them
    bool in_line = false;   // a line has been read in part
    Replacement output;     // of an output file
    OutputPlace appended;   // of a file appended to
    std::string unwritten;  // lines of an output file not yet written
  };
  std::string OutputPath(std::string_view dos_name);
  OpenFile& FreeSlot();  // a slot of no open file, emptied
  int Number(const OpenFile& slot) const;
  OpenFile& File(int file) {
    if (file < 1 || static_cast<size_t>(file) > files_.size() || files_[file - 1].fd < 0) {
      Fail(kBadFileNumber);
    }
    return files_[file - 1];
  }
  OpenFile& File(int file, bool input) {  // also of the right direction
    OpenFile& open = File(file);
    if (open.input != input) Fail(kBadFileMode);
    return open;
  }
  [[noreturn]] static void Fail(int number);  // out of line, so that the lookups stay small
  bool Fill(OpenFile& file);
  bool AtEnd(OpenFile& file);
  bool ReadLinePiece(OpenFile& open, std::string_view& piece);
  void Write(OpenFile& file, std::string bytes);
  HostError WriteUnwritten(OpenFile& file);

  Host& host_;
  std::vector<OpenFile> files_;
  // The buffer of the input file closed last, for the next one: a run reads its files one
  // after another, and each would otherwise take and give back the memory again.
  Buffer spare_buffer_;
};

}  // namespace echogrid
