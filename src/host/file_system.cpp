// The plain ways of reading at a position, which a file system may do better itself.
#include "host/file_system.h"

namespace echogrid {

HostError FileSystem::ReadAt(int fd, int64_t position, char* buffer, size_t size, size_t& got) {
  int64_t reached = 0;
  if (HostError error = Seek(fd, position, SeekFrom::kStart, reached); !error.ok()) return error;
  return Read(fd, buffer, size, got);
}

const char* FileSystem::HeldBytes(int, int64_t, size_t&) { return nullptr; }

}  // namespace echogrid
