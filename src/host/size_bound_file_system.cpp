/*
 * Holds each file to the size it had when opened, so that growth from elsewhere shows neither in
 * reads nor in seeks from the end. Reads are cut to what is left of that size, and a write through
 * this object can raise it. Each Bound also tracks the descriptor's position, from which Read
 * works out what is left.
 */
#include "host/size_bound_file_system.h"

#include <algorithm>

namespace echogrid {

// The size is taken right after the open; a failure to take it fails the open.
HostError SizeBoundFileSystem::Open(const std::string& path, OpenAccess access, int& fd) {
  int opened = -1;
  if (HostError error = base().Open(path, access, opened); !error.ok()) return error;
  Bound bound;
  int64_t start = 0;
  HostError error = base().Seek(opened, 0, SeekFrom::kEnd, bound.size);
  // Measuring the size moved the base to the end, while a newly opened file has to be read from 0.
  if (error.ok()) error = base().Seek(opened, 0, SeekFrom::kStart, start);
  if (!error.ok()) {
    base().Close(opened);
    return error;
  }
  bounds_.Put(opened, bound);
  fd = opened;
  return kNoError;
}

HostError SizeBoundFileSystem::Read(int fd, char* buffer, size_t size, size_t& got) {
  Bound* bound = bounds_.Find(fd);
  if (!bound) return base().Read(fd, buffer, size, got);
  // A seek may go past the end: with size 100 and position 130 this gives 0, not -30, which would
  // become a huge size_t.
  int64_t left = std::max<int64_t>(0, bound->size - bound->position);
  size_t wanted = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(size)));
  if (wanted == 0) {
    got = 0;
    return kNoError;
  }
  if (HostError error = base().Read(fd, buffer, wanted, got); !error.ok()) return error;
  // Advances by what was read, which may be less than wanted.
  bound->position += static_cast<int64_t>(got);
  return kNoError;
}

HostError SizeBoundFileSystem::ReadAt(int fd, int64_t position, char* buffer, size_t size,
                                      size_t& got) {
  Bound* bound = bounds_.Find(fd);
  if (!bound) return base().ReadAt(fd, position, buffer, size, got);
  int64_t left = std::max<int64_t>(0, bound->size - position);
  size_t wanted = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(size)));
  if (wanted == 0) {
    got = 0;
    return kNoError;
  }
  return base().ReadAt(fd, position, buffer, wanted, got);
}

const char* SizeBoundFileSystem::HeldBytes(int fd, int64_t position, size_t& size) {
  if (Bound* bound = bounds_.Find(fd)) {
    if (position < 0 || position >= bound->size) return nullptr;
    // Compared unsigned, so a request of SIZE_MAX at position 90 of 100 gives 10 instead of
    // turning negative.
    size = static_cast<size_t>(std::min<uint64_t>(size, uint64_t(bound->size - position)));
  }
  return base().HeldBytes(fd, position, size);
}

HostError SizeBoundFileSystem::Write(int fd, const char* buffer, size_t size) {
  if (HostError error = base().Write(fd, buffer, size); !error.ok()) return error;
  if (Bound* bound = bounds_.Find(fd)) {
    bound->position += static_cast<int64_t>(size);
    // Grows only past the old end: of 100 bytes, 5 written at 10 leave 100, and 5 written at 98
    // give 103.
    bound->size = std::max(bound->size, bound->position);
  }
  return kNoError;
}

HostError SizeBoundFileSystem::Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) {
  Bound* bound = bounds_.Find(fd);
  if (!bound) return base().Seek(fd, offset, from, position);
  // The end is the recorded one: offset -10 with size 100 goes to 90, even if the base's file has
  // since grown to 150.
  int64_t target = from == SeekFrom::kEnd ? bound->size + offset : offset;
  HostError error = base().Seek(fd, target, SeekFrom::kStart, position);
  if (!error.ok()) return error;
  bound->position = position;
  return kNoError;
}

HostError SizeBoundFileSystem::Close(int fd) {
  bounds_.Erase(fd);
  return base().Close(fd);
}

}  // namespace echogrid
