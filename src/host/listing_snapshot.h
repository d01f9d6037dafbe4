// One listing of each folder for a whole run, over any file system: the first listing of a
// directory is kept and shared by every later call, so that the many lookups of a run in
// one folder list it once and see it as it stood then. A file that another program adds or
// removes during the run need not be seen; what the run itself creates, replaces or removes
// through this file system drops the kept listings, so its own changes show.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/dir_listing.h"
#include "host/file_system_wrapper.h"

namespace echogrid {

class ListingSnapshot : public FileSystemWrapper {
 public:
  explicit ListingSnapshot(FileSystem& base) : FileSystemWrapper(base) {}

  HostError List(const std::string& directory, std::vector<DirEntry>& entries) override;
  HostError Snapshot(const std::string& directory,
                     std::shared_ptr<const DirListing>& listing) override;
  // A path in a directory of which a listing is kept is looked up in it: the entry spelled
  // exactly like its last component, or kFileNotFound. Any other path is looked up in the
  // base.
  HostError Kind(const std::string& path, EntryKind& kind) override;
  HostError CreateTemporary(OutputPlace& place, int& fd) override;
  HostError ReplaceTarget(OutputPlace& place, int fd) override;
  void RemoveTemporary(OutputPlace& place) override;
  HostError AppendWhole(OutputPlace& place, std::string_view bytes) override;

 private:
  // By the directory as named; "" is ".".
  std::unordered_map<std::string, std::shared_ptr<const DirListing>> kept_;
};

}  // namespace echogrid
