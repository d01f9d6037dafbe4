// A file system over another that ends every file opened for reading at the size it had
// when it was opened: a file that another program keeps writing to cannot keep a reader
// going, for text and record files alike. Seeking from the end counts from that size too;
// what the run itself writes to a file opened for reading and writing extends it. Every
// other operation passes through as it is. Both hosts put it over their file system.
#pragma once

#include <cstdint>
#include <string>

#include "host/fd_table.h"
#include "host/file_system_wrapper.h"

namespace echogrid {

class SizeBoundFileSystem : public FileSystemWrapper {
 public:
  explicit SizeBoundFileSystem(FileSystem& base) : FileSystemWrapper(base) {}

  HostError Open(const std::string& path, OpenAccess access, int& fd) override;
  HostError Read(int fd, char* buffer, size_t size, size_t& got) override;
  HostError ReadAt(int fd, int64_t position, char* buffer, size_t size, size_t& got) override;
  // Bytes beyond the size are never held.
  const char* HeldBytes(int fd, int64_t position, size_t& size) override;
  HostError Write(int fd, const char* buffer, size_t size) override;
  HostError Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override;
  HostError Close(int fd) override;

 private:
  // Where a file opened for reading ends, and where it is read next.
  struct Bound {
    int64_t size = 0;
    int64_t position = 0;
  };

  FdTable<Bound> bounds_;
};

}  // namespace echogrid
