#include "host/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace echogrid {

namespace {

// Bytes that one read of the file system reads ahead.
constexpr size_t kReadAhead = 64 * 1024;

}  // namespace

HostError ReadAhead::Open(const std::string& path, OpenAccess access, int& fd) {
  HostError error = base().Open(path, access, fd);
  if (error.ok() && (access == OpenAccess::kRead || access == OpenAccess::kReadWrite)) {
    windows_[fd] = Window{};
  }
  return error;
}

// The base is seeked only when its position is not already the one wanted.
HostError ReadAhead::MoveBaseTo(int fd, Window& window, int64_t position) {
  if (window.base_position == position) return kNoError;
  window.base_position.reset();
  int64_t reached = 0;
  HostError error = base().Seek(fd, position, SeekFrom::kStart, reached);
  if (!error.ok()) return error;
  window.base_position = reached;
  return kNoError;
}

HostError ReadAhead::ReadAt(int fd, Window& window, int64_t position, char* buffer,
                            size_t size, size_t& got) {
  if (HostError error = MoveBaseTo(fd, window, position); !error.ok()) return error;
  HostError error = base().Read(fd, buffer, size, got);
  if (!error.ok()) {
    window.base_position.reset();
    return error;
  }
  window.base_position = position + static_cast<int64_t>(got);
  return kNoError;
}

// A read that the window cannot serve fills it from the position on; one of at least its
// size goes straight into the caller's buffer.
HostError ReadAhead::ReadThrough(int fd, Window& window, char* buffer, size_t size,
                                 size_t& got) {
  if (!window.Holds(window.position)) {
    if (size >= kReadAhead) {
      HostError error = ReadAt(fd, window, window.position, buffer, size, got);
      if (error.ok()) window.position += static_cast<int64_t>(got);
      return error;
    }
    window.bytes.resize(kReadAhead);
    size_t filled = 0;
    HostError error =
        ReadAt(fd, window, window.position, window.bytes.data(), kReadAhead, filled);
    window.bytes.resize(error.ok() ? filled : 0);
    if (!error.ok()) return error;
    window.start = window.position;
  }
  size_t offset = static_cast<size_t>(window.position - window.start);
  got = std::min(size, window.bytes.size() - offset);
  std::memcpy(buffer, window.bytes.data() + offset, got);
  window.position += static_cast<int64_t>(got);
  return kNoError;
}

HostError ReadAhead::Read(int fd, char* buffer, size_t size, size_t& got) {
  if (auto window = windows_.find(fd); window != windows_.end()) {
    return ReadThrough(fd, window->second, buffer, size, got);
  }
  return base().Read(fd, buffer, size, got);
}

HostError ReadAhead::Write(int fd, const char* buffer, size_t size) {
  auto found = windows_.find(fd);
  if (found == windows_.end()) return base().Write(fd, buffer, size);
  Window& window = found->second;
  window.bytes.clear();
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
  auto window = windows_.find(fd);
  if (window != windows_.end() && from == SeekFrom::kStart && offset >= 0) {
    position = window->second.position = offset;
    return kNoError;
  }
  HostError error = base().Seek(fd, offset, from, position);
  if (!error.ok() || window == windows_.end()) return error;
  window->second.position = position;
  window->second.base_position = position;
  return kNoError;
}

HostError ReadAhead::Close(int fd) {
  windows_.erase(fd);
  return base().Close(fd);
}

}  // namespace echogrid
