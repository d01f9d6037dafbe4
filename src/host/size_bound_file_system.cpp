#include "host/size_bound_file_system.h"

#include <algorithm>

namespace echogrid {

// The size is taken right after the open; a failure to take it fails the open.
int SizeBoundFileSystem::Open(const std::string& path, OpenAccess access, int& fd) {
  int opened = -1;
  if (int error = base().Open(path, access, opened); error != 0) return error;
  if (access == OpenAccess::kRead || access == OpenAccess::kReadWrite) {
    Bound bound;
    int64_t start = 0;
    int error = base().Seek(opened, 0, SeekFrom::kEnd, bound.size);
    if (error == 0) error = base().Seek(opened, 0, SeekFrom::kStart, start);
    if (error != 0) {
      base().Close(opened);
      return error;
    }
    bounds_[opened] = bound;
  }
  fd = opened;
  return 0;
}

int SizeBoundFileSystem::Read(int fd, char* buffer, size_t size, size_t& got) {
  auto bound = bounds_.find(fd);
  if (bound == bounds_.end()) return base().Read(fd, buffer, size, got);
  int64_t left = std::max<int64_t>(0, bound->second.size - bound->second.position);
  size_t wanted = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(size)));
  if (wanted == 0) {
    got = 0;
    return 0;
  }
  if (int error = base().Read(fd, buffer, wanted, got); error != 0) return error;
  bound->second.position += static_cast<int64_t>(got);
  return 0;
}

int SizeBoundFileSystem::Write(int fd, const char* buffer, size_t size) {
  if (int error = base().Write(fd, buffer, size); error != 0) return error;
  if (auto bound = bounds_.find(fd); bound != bounds_.end()) {
    bound->second.position += static_cast<int64_t>(size);
    bound->second.size = std::max(bound->second.size, bound->second.position);
  }
  return 0;
}

int SizeBoundFileSystem::Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) {
  auto bound = bounds_.find(fd);
  if (bound == bounds_.end()) return base().Seek(fd, offset, from, position);
  int64_t target = from == SeekFrom::kEnd ? bound->second.size + offset : offset;
  if (int error = base().Seek(fd, target, SeekFrom::kStart, position); error != 0) return error;
  bound->second.position = position;
  return 0;
}

int SizeBoundFileSystem::Close(int fd) {
  bounds_.erase(fd);
  return base().Close(fd);
}

}  // namespace echogrid
