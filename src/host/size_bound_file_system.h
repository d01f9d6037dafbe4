// A file system over another that ends every file opened for reading at the size it had
// when it was opened: a file that another program keeps writing to cannot keep a reader
// going, for text and record files alike. Seeking from the end counts from that size too;
// what the run itself writes to a file opened for reading and writing extends it. Every
// other operation passes through as it is. Both hosts put it over their file system.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/file_system.h"

namespace echogrid {

class SizeBoundFileSystem : public FileSystem {
 public:
  explicit SizeBoundFileSystem(FileSystem& base) : base_(base) {}

  int List(const std::string& directory, std::vector<DirEntry>& entries) override {
    return base_.List(directory, entries);
  }
  int Kind(const std::string& path, EntryKind& kind) override { return base_.Kind(path, kind); }
  int Open(const std::string& path, OpenAccess access, int& fd) override;
  int Read(int fd, char* buffer, size_t size, size_t& got) override;
  int Write(int fd, const char* buffer, size_t size) override;
  int Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override;
  int Close(int fd) override;
  std::string CurrentDirectory() override { return base_.CurrentDirectory(); }
  int CreateTemporary(const std::string& beside, std::string& path, int& fd) override {
    return base_.CreateTemporary(beside, path, fd);
  }
  int Flush(int fd) override { return base_.Flush(fd); }
  int Replace(const std::string& from, const std::string& to) override {
    return base_.Replace(from, to);
  }
  int Remove(const std::string& path) override { return base_.Remove(path); }
  int FinalTarget(const std::string& path, std::string& target) override {
    return base_.FinalTarget(path, target);
  }

 private:
  // Where a file opened for reading ends, and where it is read next.
  struct Bound {
    int64_t size = 0;
    int64_t position = 0;
  };

  FileSystem& base_;
  std::unordered_map<int, Bound> bounds_;
};

}  // namespace echogrid
