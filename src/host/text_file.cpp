#include "host/text_file.h"

#include <algorithm>

#include "host/dos_names.h"
#include "host/error_codes.h"
#include "host/runtime_error.h"

namespace echogrid {

namespace {

// A file is read in pieces of this size, so that memory stays flat for any file length.
constexpr size_t kChunk = 64 * 1024;
constexpr char kEndOfFileMark = 26;
// An output file is written in blocks of this size.
constexpr size_t kOutputBlock = 64 * 1024;

// Run-time errors of a file number that is not open, or not open in that direction.
constexpr int kBadFileNumber = 52;
constexpr int kBadFileMode = 54;

[[noreturn]] void ThrowErrno(int error, std::string_view name) {
  throw RuntimeError{RuntimeErrorFromErrno(error), std::string(name), error};
}

}  // namespace

TextFiles::TextFiles(Host& host) : host_(host) {}

TextFiles::~TextFiles() { CloseAll(); }

int TextFiles::OpenInput(std::string_view dos_name) { return Open(dos_name, OpenAccess::kRead); }

int TextFiles::OpenOutput(std::string_view dos_name) {
  std::string path;
  if (int error = ResolveDosName(host_, dos_name, ResolveFor::kCreate, path); error != 0) {
    ThrowErrno(error, dos_name);
  }
  Replacement output;
  if (int error = BeginReplacement(host_.file_system, path, output); error != 0) {
    ThrowErrno(error, dos_name);
  }
  OpenFile& slot = FreeSlot();
  slot.fd = output.fd;
  slot.name = dos_name;
  slot.output = std::move(output);
  return Number(slot);
}

int TextFiles::OpenAppend(std::string_view dos_name) {
  return Open(dos_name, OpenAccess::kAppend);
}

// The file number is the slot's index + 1; slots of closed files are used again.
int TextFiles::Open(std::string_view dos_name, OpenAccess access) {
  ResolveFor purpose = access == OpenAccess::kRead ? ResolveFor::kExisting : ResolveFor::kCreate;
  std::string path;
  if (int error = ResolveDosName(host_, dos_name, purpose, path); error != 0) {
    ThrowErrno(error, dos_name);
  }
  int fd = -1;
  if (int error = host_.file_system.Open(path, access, fd); error != 0) {
    ThrowErrno(error, dos_name);
  }
  OpenFile& slot = FreeSlot();
  slot.fd = fd;
  slot.name = dos_name;
  slot.input = access == OpenAccess::kRead;
  return Number(slot);
}

TextFiles::OpenFile& TextFiles::FreeSlot() {
  auto slot =
      std::find_if(files_.begin(), files_.end(), [](const OpenFile& f) { return f.fd < 0; });
  if (slot == files_.end()) slot = files_.insert(files_.end(), OpenFile{});
  *slot = OpenFile{};
  return *slot;
}

int TextFiles::Number(const OpenFile& slot) const {
  return static_cast<int>(&slot - files_.data()) + 1;
}

TextFiles::OpenFile& TextFiles::File(int file) {
  if (file < 1 || static_cast<size_t>(file) > files_.size() || files_[file - 1].fd < 0) {
    throw RuntimeError{kBadFileNumber};
  }
  return files_[file - 1];
}

TextFiles::OpenFile& TextFiles::File(int file, bool input) {
  OpenFile& open = File(file);
  if (open.input != input) throw RuntimeError{kBadFileMode};
  return open;
}

// Appends the next piece of the file to the buffer, cut at a byte 26; true when bytes
// were added. Marks the file ended at its end or at the byte 26.
bool TextFiles::Fill(OpenFile& file) {
  file.buffer.erase(0, file.taken);
  file.taken = 0;
  size_t old_size = file.buffer.size();
  file.buffer.resize(old_size + kChunk);
  size_t got = 0;
  int error = host_.file_system.Read(file.fd, file.buffer.data() + old_size, kChunk, got);
  file.buffer.resize(old_size + (error == 0 ? got : 0));
  if (error != 0) ThrowErrno(error, file.name);
  if (got == 0) file.ended = true;
  if (size_t mark = file.buffer.find(kEndOfFileMark, old_size); mark != std::string::npos) {
    file.buffer.resize(mark);
    file.ended = true;
  }
  return file.buffer.size() > old_size;
}

bool TextFiles::AtEnd(int file) {
  OpenFile& open = File(file, true);
  while (open.taken == open.buffer.size()) {
    if (open.ended) return true;
    Fill(open);
  }
  return false;
}

// A CR at the end of the bytes at hand is held back: it may stand before the LF of the
// next piece.
bool TextFiles::ReadLinePiece(int file, std::string_view& piece) {
  if (!File(file, true).in_line && AtEnd(file)) throw RuntimeError{kInputPastEnd};
  OpenFile& open = File(file);
  for (;;) {
    size_t lf = open.buffer.find('\n', open.taken);
    size_t end = lf != std::string::npos ? lf : open.buffer.size();
    bool ends_line = lf != std::string::npos || open.ended;
    if (end > open.taken && open.buffer[end - 1] == '\r') --end;
    if (ends_line || end > open.taken) {
      piece = std::string_view(open.buffer).substr(open.taken, end - open.taken);
      open.taken = lf != std::string::npos ? lf + 1 : ends_line ? open.buffer.size() : end;
      open.in_line = !ends_line;
      return ends_line;
    }
    Fill(open);
  }
}

void TextFiles::WriteLine(int file, std::string_view text) {
  OpenFile& open = File(file, false);
  std::string bytes;
  bytes.reserve(text.size() + 2);
  bytes += text;
  bytes += "\r\n";
  Write(open, std::move(bytes));
}

void TextFiles::WriteLines(int file, const std::vector<std::string>& lines) {
  OpenFile& open = File(file, false);
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  Write(open, std::move(bytes));
}

// A file that is appended to takes the bytes with one write, so that they are either on
// disk or reported as failed; an output file gathers them into its block.
void TextFiles::Write(OpenFile& file, std::string bytes) {
  if (!file.output.temporary.empty()) {
    file.unwritten += bytes;
    if (file.unwritten.size() < kOutputBlock) return;
    bytes = std::move(file.unwritten);
    file.unwritten.clear();
  }
  if (int error = host_.file_system.Write(file.fd, bytes.data(), bytes.size()); error != 0) {
    ThrowErrno(error, file.name);
  }
}

int TextFiles::WriteUnwritten(OpenFile& file) {
  if (file.unwritten.empty()) return 0;
  int error = host_.file_system.Write(file.fd, file.unwritten.data(), file.unwritten.size());
  file.unwritten.clear();
  return error;
}

// The file number is free again even when the close fails.
void TextFiles::Close(int file) {
  OpenFile& open = File(file);
  OpenFile closing = std::move(open);
  open = OpenFile{};
  int error = 0;
  if (closing.output.temporary.empty()) {
    error = host_.file_system.Close(closing.fd);
  } else {
    error = WriteUnwritten(closing);
    if (error == 0) {
      error = CommitReplacement(host_.file_system, closing.output);
    } else {
      AbandonReplacement(host_.file_system, closing.output);
    }
  }
  if (error != 0) ThrowErrno(error, closing.name);
}

void TextFiles::CloseAll() {
  for (OpenFile& open : files_) {
    if (!open.output.temporary.empty()) {
      AbandonReplacement(host_.file_system, open.output);
    } else if (open.fd >= 0) {
      host_.file_system.Close(open.fd);
    }
  }
  files_.clear();
}

int TextFiles::open_count() const {
  return static_cast<int>(
      std::count_if(files_.begin(), files_.end(), [](const OpenFile& f) { return f.fd >= 0; }));
}

}  // namespace echogrid
