// A file system that hands every call to another one: the base of the pieces that add a
// behaviour to any file system (a listing cache, read-ahead) by overriding a few calls.
#pragma once

#include "host/file_system.h"

namespace echogrid {

// Each override passes its arguments on unchanged and returns what base_ answers, so a wrapper
// with no overrides behaves like the file system beneath it, and wrappers can be stacked. The
// forwarding goes one way: a call that base_ makes on itself does not come back here. A derived
// class that changes List therefore does not change Snapshot or Kind by that alone, and must
// override each call its behaviour concerns.
class FileSystemWrapper : public FileSystem {
 public:
  // REQUIRES: base outlives the wrapper.
  explicit FileSystemWrapper(FileSystem& base) : base_(base) {}

  HostError List(const std::string& directory, std::vector<DirEntry>& entries) override {
    return base_.List(directory, entries);
  }
  HostError Kind(const std::string& path, EntryKind& kind) override {
    return base_.Kind(path, kind);
  }
  HostError Snapshot(const std::string& directory,
                     std::shared_ptr<const DirListing>& listing) override {
    return base_.Snapshot(directory, listing);
  }
  // The descriptor is the one base_ gave out. A derived class that hands out its own numbers has
  // to translate them in every call that takes an fd.
  HostError Open(const std::string& path, OpenAccess access, int& fd) override {
    return base_.Open(path, access, fd);
  }
  HostError Read(int fd, char* buffer, size_t size, size_t& got) override {
    return base_.Read(fd, buffer, size, got);
  }
  HostError ReadAt(int fd, int64_t position, char* buffer, size_t size, size_t& got) override {
    return base_.ReadAt(fd, position, buffer, size, got);
  }
  // The pointer comes straight from base_, so how long the bytes stay valid is decided there.
  const char* HeldBytes(int fd, int64_t position, size_t& size) override {
    return base_.HeldBytes(fd, position, size);
  }
  HostError Write(int fd, const char* buffer, size_t size) override {
    return base_.Write(fd, buffer, size);
  }
  HostError Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override {
    return base_.Seek(fd, offset, from, position);
  }
  HostError Close(int fd) override { return base_.Close(fd); }
  std::string CurrentDirectory() override { return base_.CurrentDirectory(); }
  HostError PlaceOutput(const std::string& path, OutputPlace& place) override {
    return base_.PlaceOutput(path, place);
  }
  void ReleasePlace(OutputPlace& place) override { base_.ReleasePlace(place); }
  HostError CreateTemporary(OutputPlace& place, int& fd) override {
    return base_.CreateTemporary(place, fd);
  }
  HostError Flush(int fd) override { return base_.Flush(fd); }
  HostError ReplaceTarget(OutputPlace& place, int fd) override {
    return base_.ReplaceTarget(place, fd);
  }
  void RemoveTemporary(OutputPlace& place) override { base_.RemoveTemporary(place); }
  HostError AppendWhole(OutputPlace& place, std::string_view bytes) override {
    return base_.AppendWhole(place, bytes);
  }
  HostError Identify(const std::string& path, FileId& id) override {
    return base_.Identify(path, id);
  }

 protected:
  // Lets an override reach the wrapped file system, which it needs for the part of the work it
  // does not do itself.
  FileSystem& base() { return base_; }

 private:
  // A reference, not owned: destroying the wrapper leaves the wrapped file system alive.
  FileSystem& base_;
};

}  // namespace echogrid
