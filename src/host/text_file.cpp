#include "host/text_file.h"

#include <algorithm>
#include <cstring>

#include "host/dos_names.h"
#include "host/host_error.h"
#include "host/runtime_error.h"

namespace echogrid {

namespace {

// A file is read in pieces of this size, so that memory stays flat for any file length.
constexpr size_t kChunk = 64 * 1024;
constexpr char kEndOfFileMark = 26;
// An output file is written in blocks of this size.
constexpr size_t kOutputBlock = 64 * 1024;

[[noreturn]] void Throw(const HostError& error, std::string_view name, std::string refusal = "") {
  throw RuntimeError{RuntimeErrorOf(error), std::string(name), error, std::move(refusal)};
}

}  // namespace

TextFiles::TextFiles(Host& host) : host_(host) {}

TextFiles::~TextFiles() { CloseAll(); }

// The file number is the slot's index + 1; slots of closed files are used again.
int TextFiles::OpenInput(std::string_view dos_name) {
  std::string path;
  if (HostError error = ResolveDosName(host_, dos_name, ResolveFor::kExisting, path); !error.ok()) {
    Throw(error, dos_name);
  }
  int fd = -1;
  if (HostError error = host_.file_system.Open(path, OpenAccess::kRead, fd); !error.ok()) {
    Throw(error, dos_name);
  }
  OpenFile& slot = FreeSlot();
  slot.fd = fd;
  slot.name = dos_name;
  slot.input = true;
  return Number(slot);
}

std::string TextFiles::OutputPath(std::string_view dos_name) {
  std::string path;
  if (HostError error = ResolveDosName(host_, dos_name, ResolveFor::kCreate, path); !error.ok()) {
    Throw(error, dos_name);
  }
  return path;
}

int TextFiles::OpenOutput(std::string_view dos_name, const OutputGuard& guard,
                          std::string_view what) {
  OutputName output{OutputPath(dos_name), std::string(what)};
  Replacement replacement;
  if (HostError error = BeginReplacement(host_.file_system, output, guard, replacement);
      !error.ok()) {
    Throw(error, dos_name, replacement.refusal);
  }
  OpenFile& slot = FreeSlot();
  slot.fd = replacement.fd;
  slot.name = dos_name;
  slot.output = std::move(replacement);
  return Number(slot);
}

// The file's place is held until it is closed; its fd is the place's folder handle.
int TextFiles::OpenAppend(std::string_view dos_name, const OutputGuard& guard,
                          std::string_view what) {
  OutputName output{OutputPath(dos_name), std::string(what)};
  OutputPlace place;
  std::string refusal;
  if (HostError error = PlaceOutput(host_.file_system, output, guard, place, refusal);
      !error.ok()) {
    Throw(error, dos_name, refusal);
  }
  OpenFile& slot = FreeSlot();
  slot.fd = place.folder;
  slot.name = dos_name;
  slot.appended = std::move(place);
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

void TextFiles::Fail(int number) { throw RuntimeError{number}; }

// Appends the next piece of the file to the buffer, cut at a byte 26; true when bytes
// were added. Marks the file ended at its end or at the byte 26.
bool TextFiles::Fill(OpenFile& file) {
  size_t left = file.size - file.taken;
  if (!file.buffer) {
    file.buffer = spare_buffer_ ? std::move(spare_buffer_) : Buffer(new char[kChunk + 1]);
  }
  std::memmove(file.buffer.get(), file.buffer.get() + file.taken, left);
  file.taken = 0;
  file.size = left;
  size_t got = 0;
  HostError error = host_.file_system.Read(file.fd, file.buffer.get() + left, kChunk, got);
  if (!error.ok()) Throw(error, file.name);
  file.size = left + got;
  if (got == 0) file.ended = true;
  if (const void* mark = std::memchr(file.buffer.get() + left, kEndOfFileMark, got)) {
    file.size = static_cast<size_t>(static_cast<const char*>(mark) - file.buffer.get());
    file.ended = true;
  }
  return file.size > left;
}

bool TextFiles::AtEnd(OpenFile& file) {
  while (file.taken == file.size) {
    if (file.ended) return true;
    Fill(file);
  }
  return false;
}

// A CR at the end of the bytes at hand is held back: it may stand before the LF of the
// next piece. So at most that CR is left when the buffer is filled again.
bool TextFiles::ReadLinePiece(OpenFile& open, std::string_view& piece) {
  if (!open.in_line && AtEnd(open)) throw RuntimeError{kInputPastEnd};
  for (;;) {
    const char* bytes = open.buffer.get();
    const void* found = std::memchr(bytes + open.taken, '\n', open.size - open.taken);
    size_t lf = found ? static_cast<size_t>(static_cast<const char*>(found) - bytes) : open.size;
    bool ends_line = found != nullptr || open.ended;
    size_t end = lf;
    if (end > open.taken && bytes[end - 1] == '\r') --end;
    if (ends_line || end > open.taken) {
      piece = std::string_view(bytes + open.taken, end - open.taken);
      open.taken = found ? lf + 1 : ends_line ? open.size : end;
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

// A file that is appended to takes the bytes whole, so that they are either on disk or
// reported as failed; an output file gathers them into its block.
void TextFiles::Write(OpenFile& file, std::string bytes) {
  if (file.appended.folder >= 0) {
    if (HostError error = host_.file_system.AppendWhole(file.appended, bytes); !error.ok()) {
      Throw(error, file.name);
    }
    return;
  }
  if (file.output.fd >= 0) {
    file.unwritten += bytes;
    if (file.unwritten.size() < kOutputBlock) return;
    bytes = std::move(file.unwritten);
    file.unwritten.clear();
  }
  if (HostError error = host_.file_system.Write(file.fd, bytes.data(), bytes.size()); !error.ok()) {
    Throw(error, file.name);
  }
}

HostError TextFiles::WriteUnwritten(OpenFile& file) {
  if (file.unwritten.empty()) return kNoError;
  HostError error = host_.file_system.Write(file.fd, file.unwritten.data(), file.unwritten.size());
  file.unwritten.clear();
  return error;
}

// The file number is free again even when the close fails.
void TextFiles::Close(int file) {
  OpenFile& open = File(file);
  OpenFile closing = std::move(open);
  open = OpenFile{};
  if (closing.buffer) spare_buffer_ = std::move(closing.buffer);
  HostError error;
  if (closing.appended.folder >= 0) {
    host_.file_system.ReleasePlace(closing.appended);
  } else if (closing.output.fd < 0) {
    error = host_.file_system.Close(closing.fd);
  } else {
    error = WriteUnwritten(closing);
    if (error.ok()) {
      error = CommitReplacement(host_.file_system, closing.output);
    } else {
      AbandonReplacement(host_.file_system, closing.output);
    }
  }
  if (!error.ok()) Throw(error, closing.name, closing.output.place.refusal);
}

void TextFiles::CloseAll() {
  for (OpenFile& open : files_) {
    if (open.appended.folder >= 0) {
      host_.file_system.ReleasePlace(open.appended);
    } else if (open.output.fd >= 0) {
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
