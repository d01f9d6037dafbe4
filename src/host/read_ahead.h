// Read-ahead over any file system: a file opened for reading (kRead or kReadWrite) is read
// through 64 KiB read ahead from it, so that reading it record by record costs one read of
// the file system per 64 KiB instead of a seek and a read per record. Every read, write and
// seek gives what it gives without the read-ahead.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "host/file_system_wrapper.h"

namespace echogrid {

class ReadAhead : public FileSystemWrapper {
 public:
  explicit ReadAhead(FileSystem& base) : FileSystemWrapper(base) {}

  HostError Open(const std::string& path, OpenAccess access, int& fd) override;
  HostError Read(int fd, char* buffer, size_t size, size_t& got) override;
  // Drops the bytes read ahead, and writes where the reads stood.
  HostError Write(int fd, const char* buffer, size_t size) override;
  // A seek from the start of a file opened for reading costs no call of the file system;
  // one to before the start fails as it fails there.
  HostError Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override;
  HostError Close(int fd) override;

 private:
  // A file opened for reading: where its reads stand, and the bytes read ahead from it.
  struct Window {
    int64_t position = 0;
    int64_t start = 0;  // the file position of bytes[0]
    std::string bytes;
    std::optional<int64_t> base_position = 0;  // the base's own position, when known
    bool Holds(int64_t at) const {
      return at >= start && at < start + static_cast<int64_t>(bytes.size());
    }
  };
  HostError MoveBaseTo(int fd, Window& window, int64_t position);
  HostError ReadAt(int fd, Window& window, int64_t position, char* buffer, size_t size,
                   size_t& got);
  HostError ReadThrough(int fd, Window& window, char* buffer, size_t size, size_t& got);

  std::unordered_map<int, Window> windows_;  // the files opened for reading
};

}  // namespace echogrid
