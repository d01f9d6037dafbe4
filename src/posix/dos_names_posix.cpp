#include <algorithm>
#include <memory>
#include <vector>

#include "host/dir_listing.h"
#include "host/dos_names.h"
#include "host/dos_text.h"

namespace echogrid {

namespace {

// Attribute bits of the find services that let an entry beyond a plain file count.
constexpr int kHiddenBit = 0x02;
constexpr int kSystemBit = 0x04;
constexpr int kDirectoryBit = 0x10;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameLetters(char a, char b) { return UpperCaseByte(a) == UpperCaseByte(b); }

std::string Join(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// A DOS name taken apart: the host directory it starts from and its components.
struct DosName {
  std::string base;
  std::vector<std::string_view> components;
};

// kFileNotFound when the name is empty or names a drive without a host directory.
HostError ParseDosName(const Host& host, std::string_view name, DosName& parsed) {
  name = name.substr(0, name.find('\0'));
  if (name.size() >= 2 && name[1] == ':' && UpperCaseByte(name[0]) >= 'A' &&
      UpperCaseByte(name[0]) <= 'Z') {
    std::string variable = "ECHOGRID_DRIVE_";
    variable += UpperCaseByte(name[0]);
    std::optional<std::string> root = GetEnvironment(host, variable);
    if (!root || root->empty()) return MakeHostError(ErrorKind::kFileNotFound);
    parsed.base = *root;
    name.remove_prefix(2);
  } else if (!name.empty() && IsSeparator(name[0])) {
    parsed.base.assign(1, '/');
  } else {
    parsed.base = host.file_system.CurrentDirectory();
  }
  size_t start = 0;
  while (start < name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (end > start) parsed.components.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return parsed.components.empty() ? MakeHostError(ErrorKind::kFileNotFound) : kNoError;
}

// The entry that stands for the component: the one spelled exactly like it, else the
// first match in byte order; nullptr when none matches.
const DirEntry* FindEntry(const DirListing& listing, std::string_view component) {
  std::span<const uint32_t> named = EntriesNamed(listing, component);
  for (uint32_t n : named) {
    if (listing.entries[n].name == component) return &listing.entries[n];
  }
  return named.empty() ? nullptr : &listing.entries[named.front()];
}

bool PassesThrough(std::string_view component) { return component == "." || component == ".."; }

// Looks up the entry spelled exactly like the component, which wins over every other match,
// without listing its directory; false when the path leads nowhere.
bool ExactEntryKind(const Host& host, const std::string& path, EntryKind& kind) {
  return host.file_system.Kind(path, kind).ok();
}

// The listing of a directory on the way to a name: a directory that is missing or no
// directory is a path that is not found.
HostError ListedToWalk(const Host& host, const std::string& directory,
                       std::shared_ptr<const DirListing>& listing) {
  HostError error = host.file_system.Snapshot(directory, listing);
  if (error.kind == ErrorKind::kFileNotFound || error.kind == ErrorKind::kPathNotFound) {
    return MakeHostError(ErrorKind::kPathNotFound);
  }
  return error;
}

// Follows every component but the last down from the base; path becomes the directory
// that holds the last one. kPathNotFound when one of them is missing or not a directory;
// path is then the deepest directory reached, and stopped, when given, the missing one's
// index.
HostError WalkDirectories(const Host& host, const DosName& parsed, std::string& path,
                          size_t* stopped = nullptr) {
  path = parsed.base;
  std::shared_ptr<const DirListing> listing;
  for (size_t n = 0; n + 1 < parsed.components.size(); ++n) {
    std::string_view component = parsed.components[n];
    EntryKind kind;
    if (PassesThrough(component) || ExactEntryKind(host, Join(path, component), kind)) {
      if (!PassesThrough(component) && kind != EntryKind::kDirectory) {
        if (stopped) *stopped = n;
        return MakeHostError(ErrorKind::kPathNotFound);
      }
      path = Join(path, component);
      continue;
    }
    HostError error = ListedToWalk(host, path, listing);
    if (stopped) *stopped = n;
    if (!error.ok()) return error;
    const DirEntry* entry = FindEntry(*listing, component);
    if (!entry || entry->kind != EntryKind::kDirectory) {
      return MakeHostError(ErrorKind::kPathNotFound);
    }
    path = Join(path, entry->name);
  }
  return kNoError;
}

bool CountsUnder(const DirEntry& entry, int attributes) {
  if (!entry.name.empty() && entry.name[0] == '.' && !(attributes & kHiddenBit)) return false;
  switch (entry.kind) {
    case EntryKind::kRegular:
      return true;
    case EntryKind::kDirectory:
      return (attributes & kDirectoryBit) != 0;
    case EntryKind::kOther:
      return (attributes & kSystemBit) != 0;
  }
  return false;
}

bool MatchesGlob(std::string_view name, std::string_view pattern) {
  size_t n = 0;
  size_t p = 0;
  size_t star = std::string_view::npos;  // the last "*" seen, to retry from
  size_t star_name = 0;                  // where the name stood when it was seen
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || SameLetters(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

HostError ResolveDosName(const Host& host, std::string_view name, ResolveFor purpose,
                         std::string& path) {
  DosName parsed;
  if (HostError error = ParseDosName(host, name, parsed); !error.ok()) return error;
  std::string directory;
  if (HostError error = WalkDirectories(host, parsed, directory); !error.ok()) return error;
  std::string_view last = parsed.components.back();
  EntryKind kind;
  if (PassesThrough(last) || ExactEntryKind(host, Join(directory, last), kind)) {
    path = Join(directory, last);
    return kNoError;
  }
  std::shared_ptr<const DirListing> listing;
  if (HostError error = ListedToWalk(host, directory, listing); !error.ok()) return error;
  const DirEntry* entry = FindEntry(*listing, last);
  if (!entry && purpose == ResolveFor::kExisting) return MakeHostError(ErrorKind::kFileNotFound);
  path = Join(directory, entry ? std::string_view(entry->name) : last);
  return kNoError;
}

namespace {

// The listing of the directory that the name's last component is matched in, and that
// component; false when the name cannot be searched.
bool SearchedListing(const Host& host, std::string_view name,
                     std::shared_ptr<const DirListing>& listing, std::string_view& pattern) {
  DosName parsed;
  std::string directory;
  if (!ParseDosName(host, name, parsed).ok() || !WalkDirectories(host, parsed, directory).ok() ||
      !host.file_system.Snapshot(directory, listing).ok()) {
    return false;
  }
  pattern = parsed.components.back();
  return true;
}

bool HasWildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

// The numbers of the entries that match the pattern under the search attribute, in the
// directory's order. A pattern without wildcards matches the names it equals but for case,
// which the listing's index gives.
std::vector<uint32_t> Matches(const DirListing& listing, std::string_view pattern, int attributes) {
  std::vector<uint32_t> found;
  if (!HasWildcards(pattern)) {
    for (uint32_t n : EntriesNamed(listing, pattern)) {
      if (CountsUnder(listing.entries[n], attributes)) found.push_back(n);
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  for (uint32_t n = 0; n < listing.entries.size(); ++n) {
    const DirEntry& entry = listing.entries[n];
    if (CountsUnder(entry, attributes) && MatchesDosPattern(entry.name, pattern)) {
      found.push_back(n);
    }
  }
  return found;
}

}  // namespace

int CountDosMatches(const Host& host, std::string_view name, int attributes) {
  std::shared_ptr<const DirListing> listing;
  std::string_view pattern;
  if (!SearchedListing(host, name, listing, pattern)) return 0;
  return static_cast<int>(Matches(*listing, pattern, attributes).size());
}

DosNameSearch DescribeDosSearch(const Host& host, std::string_view name) {
  DosNameSearch search;
  DosName parsed;
  if (!ParseDosName(host, name, parsed).ok()) {
    if (name.size() >= 2 && name[1] == ':') search.unset_drive = UpperCaseByte(name[0]);
    search.directory = host.file_system.CurrentDirectory();
    return search;
  }
  size_t stopped = 0;
  if (!WalkDirectories(host, parsed, search.directory, &stopped).ok()) {
    search.missing = parsed.components[stopped];
  }
  return search;
}

std::string FirstDosMatch(const Host& host, std::string_view name, int attributes) {
  std::shared_ptr<const DirListing> listing;
  std::string_view pattern;
  if (!SearchedListing(host, name, listing, pattern)) return "";
  std::vector<uint32_t> found = Matches(*listing, pattern, attributes);
  return found.empty() ? "" : listing->entries[found.front()].name;
}

// A pattern that ends in ".*" also matches names without an extension, as on DOS, so
// "*.*" matches every name and "MAKE*.*" matches MAKEWILD.
bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  if (MatchesGlob(name, pattern)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         MatchesGlob(name, pattern.substr(0, pattern.size() - 2));
}

}  // namespace echogrid
