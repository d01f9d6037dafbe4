// A listing cache over any file system: the many lookups of a run in one folder list it
// once. Every listing still shows the directory as it is now.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "host/file_system_wrapper.h"

namespace echogrid {

class ListingCache : public FileSystemWrapper {
 public:
  explicit ListingCache(FileSystem& base) : FileSystemWrapper(base) {}

  // The listing of a directory whose stamp is as it was when the listing was kept is given
  // again, with the kinds of its looked-up entries looked up afresh (an entry that leads
  // nowhere is then kOther). A listing is kept only of a directory whose last change lay
  // 3 seconds back when it was made, and only on a file system that stamps directories.
  int List(const std::string& directory, std::vector<DirEntry>& entries) override;

 private:
  struct Kept {
    DirectoryStamp stamp;
    std::vector<DirEntry> entries;
  };
  std::unordered_map<std::string, Kept> kept_;  // by the directory as named
};

}  // namespace echogrid
