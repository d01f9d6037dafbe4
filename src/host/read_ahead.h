// Read-ahead over any file system: a file opened for reading (kRead or kReadWrite) is read
// through 256 KiB read ahead from it, so that reading it record by record costs one read
// of the file system per 256 KiB instead of a seek and a read per record. The bytes read
// ahead start at a multiple of 4 KiB in the file and sit in memory aligned to 4 KiB, so
// that the speed of a read does not depend on where a record or the buffer happens to lie.
// Every read, write and seek gives what it gives without the read-ahead.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "host/fd_table.h"
#include "host/file_system_wrapper.h"

namespace echogrid {

class ReadAhead : public FileSystemWrapper {
 public:
  explicit ReadAhead(FileSystem& base) : FileSystemWrapper(base) {}

  HostError Open(const std::string& path, OpenAccess access, int& fd) override;
  // A read of at least kDirectRead bytes that the window does not hold goes straight into
  // the caller's buffer: a text file read in large pieces gains nothing from a copy.
  HostError Read(int fd, char* buffer, size_t size, size_t& got) override;
  // The bytes of the window from the position on.
  const char* HeldBytes(int fd, int64_t position, size_t& size) override;
  // Drops the bytes read ahead, and writes where the reads stood.
  HostError Write(int fd, const char* buffer, size_t size) override;
  // A seek from the start of a file opened for reading costs no call of the file system;
  // one to before the start fails as it fails there.
  HostError Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override;
  HostError Close(int fd) override;

  static constexpr size_t kWindow = 256 * 1024;
  static constexpr size_t kDirectRead = 16 * 1024;
  static constexpr size_t kPage = 4096;

 private:
  struct PageAlignedDelete {
    void operator()(char* bytes) const { ::operator delete[](bytes, std::align_val_t{kPage}); }
  };
  using Bytes = std::unique_ptr<char[], PageAlignedDelete>;
  // A file opened for reading: where its reads stand, and the bytes read ahead from it.
  struct Window {
    int64_t position = 0;
    int64_t start = 0;                         // the file position of bytes[0], a multiple of kPage
    Bytes bytes;                               // kWindow of them, once read
    size_t size = 0;                           // of them read
    std::optional<int64_t> base_position = 0;  // the base's own position, when known
    bool Holds(int64_t at) const { return at >= start && at < start + static_cast<int64_t>(size); }
  };
  HostError MoveBaseTo(int fd, Window& window, int64_t position);
  HostError Fill(int fd, Window& window);
  HostError ReadThrough(int fd, Window& window, char* buffer, size_t size, size_t& got);

  FdTable<Window> windows_;  // the files opened for reading
  // The memory of closed files' windows, for the next ones: a window costs no allocation
  // of the system's (256 KiB would each be mapped and unmapped).
  std::vector<Bytes> spare_;
};

}  // namespace echogrid
