/*
 * Answers listing and kind lookups from one map of shared listings. Snapshot fills the map the
 * first time a directory is asked for, List copies the entries out of it, and Kind reads it but
 * never adds to it. The calls that can change a folder's entries empty the map and then go on to
 * the base, so the next lookup starts afresh.
 */
#include "host/listing_snapshot.h"

#include <utility>

namespace echogrid {

namespace {

std::string Named(const std::string& directory) { return directory.empty() ? "." : directory; }

}  // namespace

HostError ListingSnapshot::Snapshot(const std::string& directory,
                                    std::shared_ptr<const DirListing>& listing) {
  std::string named = Named(directory);
  if (auto kept = kept_.find(named); kept != kept_.end()) {
    listing = kept->second;
    return kNoError;
  }
  std::shared_ptr<const DirListing> listed;
  if (HostError error = base().Snapshot(named, listed); !error.ok()) return error;
  // Reached only on success: a failed listing leaves the caller's pointer alone and is not kept,
  // so the next call asks the base again.
  listing = kept_[named] = std::move(listed);
  return kNoError;
}

HostError ListingSnapshot::List(const std::string& directory, std::vector<DirEntry>& entries) {
  std::shared_ptr<const DirListing> listing;
  if (HostError error = Snapshot(directory, listing); !error.ok()) return error;
  entries = listing->entries;
  return kNoError;
}

HostError ListingSnapshot::Kind(const std::string& path, EntryKind& kind) {
  size_t slash = path.find_last_of('/');
  std::string_view name =
      slash == std::string::npos ? "" : std::string_view(path).substr(slash + 1);
  auto kept = kept_.end();
  // "/bbs/a" is looked up as "a" in "/bbs", and "/a" in "/". A bare name, a trailing slash, "."
  // and ".." go to the base.
  if (!name.empty() && name != "." && name != "..") {
    kept = kept_.find(slash == 0 ? "/" : path.substr(0, slash));
  }
  if (kept == kept_.end()) return base().Kind(path, kind);
  for (uint32_t n : EntriesNamed(*kept->second, name)) {
    const DirEntry& entry = kept->second->entries[n];
    if (entry.name == name) {
      kind = entry.kind;
      return kNoError;
    }
  }
  return MakeHostError(ErrorKind::kFileNotFound);
}

HostError ListingSnapshot::CreateTemporary(OutputPlace& place, int& fd) {
  // Every listing goes, since one folder may be kept under several spellings. Listings already
  // handed out live on through their shared pointers.
  kept_.clear();
  return base().CreateTemporary(place, fd);
}

HostError ListingSnapshot::ReplaceTarget(OutputPlace& place, int fd) {
  kept_.clear();
  return base().ReplaceTarget(place, fd);
}

void ListingSnapshot::RemoveTemporary(OutputPlace& place) {
  kept_.clear();
  base().RemoveTemporary(place);
}

// Appending may create the file.
HostError ListingSnapshot::AppendWhole(OutputPlace& place, std::string_view bytes) {
  kept_.clear();
  return base().AppendWhole(place, bytes);
}

}  // namespace echogrid
