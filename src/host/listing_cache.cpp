#include "host/listing_cache.h"

#include <utility>

namespace echogrid {

namespace {

// A change in the same tick of the file system's clock as the change before it leaves the
// directory's stamp as it was, and some file systems count in 2 seconds: a directory is
// taken as settled once its last change lies this far back.
constexpr int64_t kSettledNanoseconds = 3'000'000'000;

bool Settled(const DirectoryStamp& stamp) {
  return stamp.modified < stamp.now - kSettledNanoseconds;
}

bool SameDirectoryAsKept(const DirectoryStamp& now, const DirectoryStamp& kept) {
  return now.device == kept.device && now.serial == kept.serial &&
         now.modified == kept.modified && now.changed == kept.changed;
}

}  // namespace

int ListingCache::List(const std::string& directory, std::vector<DirEntry>& entries) {
  std::string path = directory.empty() ? "." : directory;
  DirectoryStamp stamp;
  bool settled = base().Stamp(path, stamp) == 0 && Settled(stamp);
  auto kept = kept_.find(path);
  if (kept != kept_.end() && settled && SameDirectoryAsKept(stamp, kept->second.stamp)) {
    entries = kept->second.entries;
    for (DirEntry& entry : entries) {
      if (entry.looked_up && base().Kind(path + "/" + entry.name, entry.kind) != 0) {
        entry.kind = EntryKind::kOther;
      }
    }
    return 0;
  }
  if (kept != kept_.end()) kept_.erase(kept);
  std::vector<DirEntry> listed;
  if (int error = base().List(path, listed); error != 0) return error;
  entries = listed;
  if (settled) kept_[path] = Kept{stamp, std::move(listed)};
  return 0;
}

}  // namespace echogrid
