// A file system that hands every call to another one: the base of the pieces that add a
// behaviour to any file system (a listing cache, read-ahead) by overriding a few calls.
#pragma once

#include "host/file_system.h"

namespace echogrid {

class FileSystemWrapper : public FileSystem {
 public:
  // REQUIRES: base outlives the wrapper.
  explicit FileSystemWrapper(FileSystem& base) : base_(base) {}

  int List(const std::string& directory, std::vector<DirEntry>& entries) override {
    return base_.List(directory, entries);
  }
  int Kind(const std::string& path, EntryKind& kind) override { return base_.Kind(path, kind); }
  int Snapshot(const std::string& directory, std::shared_ptr<const DirListing>& listing) override {
    return base_.Snapshot(directory, listing);
  }
  int Open(const std::string& path, OpenAccess access, int& fd) override {
    return base_.Open(path, access, fd);
  }
  int Read(int fd, char* buffer, size_t size, size_t& got) override {
    return base_.Read(fd, buffer, size, got);
  }
  int Write(int fd, const char* buffer, size_t size) override {
    return base_.Write(fd, buffer, size);
  }
  int Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override {
    return base_.Seek(fd, offset, from, position);
  }
  int Close(int fd) override { return base_.Close(fd); }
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

 protected:
  FileSystem& base() { return base_; }

 private:
  FileSystem& base_;
};

}  // namespace echogrid
