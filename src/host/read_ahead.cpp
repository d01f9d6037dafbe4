/*
 * Gives each open file two positions: where the caller's reads stand, and where the base's own
 * descriptor stands, if that is known. Reads are served from the window or by ReadAt at an
 * explicit position, so a seek from the start only has to change the first. The base is brought
 * into line just before a write. Steps that leave its position in doubt clear it, which makes the
 * next write seek.
 */
#include "host/read_ahead.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace echogrid {

HostError ReadAhead::Open(const std::string& path, OpenAccess access, int& fd) {
  HostError error = base().Open(path, access, fd);
  if (error.ok()) windows_.Put(fd, Window{});
  return error;
}

// The base is seeked only when its position is not already the one wanted.
HostError ReadAhead::MoveBaseTo(int fd, Window& window, int64_t position) {
  if (window.base_position == position) return kNoError;
  // Forgotten before the seek, so that after a failure the next call seeks again instead of
  // relying on an old value.
  window.base_position.reset();
  int64_t reached = 0;
  HostError error = base().Seek(fd, position, SeekFrom::kStart, reached);
  if (!error.ok()) return error;
  window.base_position = reached;
  return kNoError;
}

// Reads the window from the page that holds the position on.
HostError ReadAhead::Fill(int fd, Window& window) {
  if (!window.bytes && !spare_.empty()) {
    window.bytes = std::move(spare_.back());
    spare_.pop_back();
  }
  if (!window.bytes) {
    window.bytes.reset(static_cast<char*>(::operator new[](kWindow, std::align_val_t{kPage})));
  }
  // Rounds down to a page: position 5000 gives 4096, and 300000 gives 73 * 4096 = 299008.
  int64_t start = window.position / static_cast<int64_t>(kPage) * static_cast<int64_t>(kPage);
  // Emptied before the buffer is overwritten, so that after a failed read Holds is false for every
  // position.
  window.size = 0;
  window.base_position.reset();
  size_t filled = 0;
  HostError error = base().ReadAt(fd, start, window.bytes.get(), kWindow, filled);
  if (!error.ok()) return error;
  window.start = start;
  window.size = filled;
  return kNoError;
}

HostError ReadAhead::ReadThrough(int fd, Window& window, char* buffer, size_t size, size_t& got) {
  if (!window.Holds(window.position)) {
    if (size >= kDirectRead) {
      window.base_position.reset();
      HostError error = base().ReadAt(fd, window.position, buffer, size, got);
      if (error.ok()) window.position += static_cast<int64_t>(got);
      return error;
    }
    if (HostError error = Fill(fd, window); !error.ok()) return error;
    if (!window.Holds(window.position)) {  // at or beyond the end of the file
      got = 0;
      return kNoError;
    }
  }
  size_t offset = static_cast<size_t>(window.position - window.start);
  // Stops at the window's end even if the file goes on: with 4096 to 266240 held, 843 bytes asked
  // at 266000 give 240, and the caller has to read again.
  got = std::min(size, window.size - offset);
  std::memcpy(buffer, window.bytes.get() + offset, got);
  window.position += static_cast<int64_t>(got);
  return kNoError;
}

HostError ReadAhead::Read(int fd, char* buffer, size_t size, size_t& got) {
  if (Window* window = windows_.Find(fd)) {
    return ReadThrough(fd, *window, buffer, size, got);
  }
  return base().Read(fd, buffer, size, got);
}

const char* ReadAhead::HeldBytes(int fd, int64_t position, size_t& size) {
  Window* window = windows_.Find(fd);
  if (!window || !window->Holds(position)) return nullptr;
  size_t offset = static_cast<size_t>(position - window->start);
  size = std::min(size, window->size - offset);
  // Points into the window itself, so the bytes last only until the next Fill of that buffer.
  return window->bytes.get() + offset;
}

HostError ReadAhead::Write(int fd, const char* buffer, size_t size) {
  Window* found = windows_.Find(fd);
  if (!found) return base().Write(fd, buffer, size);
  Window& window = *found;
  window.size = 0;
  if (HostError error = MoveBaseTo(fd, window, window.position); !error.ok()) return error;
  HostError error = base().Write(fd, buffer, size);
  if (!error.ok()) {
    window.base_position.reset();
    return error;
  }
  window.position += static_cast<int64_t>(size);
  window.base_position = window.position;
  return kNoError;
}

HostError ReadAhead::Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) {
  Window* window = windows_.Find(fd);
  if (window && from == SeekFrom::kStart && offset >= 0) {
    // base_position stays as it was; the mismatch is what makes MoveBaseTo seek before a write.
    position = window->position = offset;
    return kNoError;
  }
  HostError error = base().Seek(fd, offset, from, position);
  if (!error.ok() || !window) return error;
  window->position = position;
  window->base_position = position;
  return kNoError;
}

HostError ReadAhead::Close(int fd) {
  if (Window* window = windows_.Find(fd)) {
    // Saved before Erase, which would free the buffer along with its window.
    if (window->bytes) spare_.push_back(std::move(window->bytes));
    windows_.Erase(fd);
  }
  return base().Close(fd);
}

}  // namespace echogrid
