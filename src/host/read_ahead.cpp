#include "host/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace echogrid {

namespace {

// Bytes that one read of the file system reads ahead.
constexpr size_t kReadAhead = 64 * 1024;

}  // namespace

int ReadAhead::Open(const std::string& path, OpenAccess access, int& fd) {
  int error = base().Open(path, access, fd);
  if (error == 0 && (access == OpenAccess::kRead || access == OpenAccess::kReadWrite)) {
    windows_[fd] = Window{};
  }
  return error;
}

// The base is seeked only when its position is not already the one wanted.
int ReadAhead::MoveBaseTo(int fd, Window& window, int64_t position) {
  if (window.base_position == position) return 0;
  window.base_position.reset();
  int64_t reached = 0;
  if (int error = base().Seek(fd, position, SeekFrom::kStart, reached); error != 0) return error;
  window.base_position = reached;
  return 0;
}

int ReadAhead::ReadAt(int fd, Window& window, int64_t position, char* buffer, size_t size,
                      size_t& got) {
  if (int error = MoveBaseTo(fd, window, position); error != 0) return error;
  int error = base().Read(fd, buffer, size, got);
  if (error != 0) {
    window.base_position.reset();
    return error;
  }
  window.base_position = position + static_cast<int64_t>(got);
  return 0;
}

// A read that the window cannot serve fills it from the position on; one of at least its
// size goes straight into the caller's buffer.
int ReadAhead::ReadThrough(int fd, Window& window, char* buffer, size_t size, size_t& got) {
  if (!window.Holds(window.position)) {
    if (size >= kReadAhead) {
      int error = ReadAt(fd, window, window.position, buffer, size, got);
      if (error == 0) window.position += static_cast<int64_t>(got);
      return error;
    }
    window.bytes.resize(kReadAhead);
    size_t filled = 0;
    int error = ReadAt(fd, window, window.position, window.bytes.data(), kReadAhead, filled);
    window.bytes.resize(error == 0 ? filled : 0);
    if (error != 0) return error;
    window.start = window.position;
  }
  size_t offset = static_cast<size_t>(window.position - window.start);
  got = std::min(size, window.bytes.size() - offset);
  std::memcpy(buffer, window.bytes.data() + offset, got);
  window.position += static_cast<int64_t>(got);
  return 0;
}

int ReadAhead::Read(int fd, char* buffer, size_t size, size_t& got) {
  if (auto window = windows_.find(fd); window != windows_.end()) {
    return ReadThrough(fd, window->second, buffer, size, got);
  }
  return base().Read(fd, buffer, size, got);
}

int ReadAhead::Write(int fd, const char* buffer, size_t size) {
  auto found = windows_.find(fd);
  if (found == windows_.end()) return base().Write(fd, buffer, size);
  Window& window = found->second;
  window.bytes.clear();
  if (int error = MoveBaseTo(fd, window, window.position); error != 0) return error;
  int error = base().Write(fd, buffer, size);
  if (error != 0) {
    window.base_position.reset();
    return error;
  }
  window.position += static_cast<int64_t>(size);
  window.base_position = window.position;
  return 0;
}

int ReadAhead::Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) {
  auto window = windows_.find(fd);
  if (window != windows_.end() && from == SeekFrom::kStart && offset >= 0) {
    position = window->second.position = offset;
    return 0;
  }
  int error = base().Seek(fd, offset, from, position);
  if (error != 0 || window == windows_.end()) return error;
  window->second.position = position;
  window->second.base_position = position;
  return 0;
}

int ReadAhead::Close(int fd) {
  windows_.erase(fd);
  return base().Close(fd);
}

}  // namespace echogrid
