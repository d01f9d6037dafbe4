/*
 * Keeps a whole file system in one map from absolute path to node, with a second map of open
 * handles that refer to their file by path. Every path is first made absolute, and the injected
 * faults are stored under the same form, so both sides meet on equal keys. Output runs from
 * PlaceOutput through CreateTemporary, Write and ReplaceTarget to ReleasePlace, or through
 * AppendWhole without a temporary file. Display and keyboard are simpler: one collects output, the
 * other compares queued key times with the shared fake clock.
 */
#include "host/fake_host.h"

#include <algorithm>
#include <cstring>

namespace echogrid {

// An injected error comes before the append, so output holds the bytes of successful calls only.
HostError FakeDisplay::WriteOutput(std::string_view bytes) {
  if (!output_error.ok()) return output_error;
  output += bytes;
  return kNoError;
}

// Counts the due keys anywhere in the queue, whereas TakeKey looks at the front one alone.
int FakeKeyboard::waiting() const {
  return static_cast<int>(std::count_if(key_times_.begin(), key_times_.end(),
                                        [&](double t) { return t <= clock_.seconds; }));
}

bool FakeKeyboard::TakeKey() {
  // Keys leave in the order they were queued; one at the front that is not yet due holds back
  // those behind it.
  if (key_times_.empty() || key_times_.front() > clock_.seconds) return false;
  key_times_.pop_front();
  return true;
}

namespace {

// Expects a path as Absolute makes it: "/bbs/A" gives "/bbs", "/bbs" gives "/", and "/" is its own
// parent.
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FakeFileSystem::FakeFileSystem() {
  // The root is put in directly, as AddDirectory takes it for granted and ends its recursion
  // there.
  Put("/", EntryKind::kDirectory);
  AddDirectory(cwd_);
}

FakeFileSystem::FakeFileSystem::Node& FakeFileSystem::Put(const std::string& full, EntryKind kind) {
  Node node;
  node.kind = kind;
  // A fresh id even where the path had a node before, so a file put in anew no longer counts as
  // the one that was read.
  node.id = ++ids_made_;
  return nodes_[full] = node;
}

// Takes one step only. A link that leads to another link ends at that second link, whose kind is
// kOther, so Open denies access to it. Links in the middle of a path are not followed.
std::string FakeFileSystem::Followed(const std::string& path) const {
  std::string full = Absolute(path);
  auto it = nodes_.find(full);
  return it != nodes_.end() && !it->second.link.empty() ? Absolute(it->second.link) : full;
}

// Splits at the slashes and rebuilds the path from its parts: from "/bbs", "../x/./y" becomes
// "/x/y". Empty parts vanish, so double and trailing slashes do not matter, ".." at the root stays
// at the root, and an empty path is the current directory.
std::string FakeFileSystem::Absolute(const std::string& path) const {
  std::string full = !path.empty() && path[0] == '/' ? path : cwd_ + "/" + path;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= full.size()) {
    size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    std::string part = full.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

// A directory that is there already stays as it is.
void FakeFileSystem::AddDirectory(const std::string& path) {
  std::string full = Absolute(path);
  if (full == "/") return;
  // Parents come first; the recursion climbs until it reaches the root.
  AddDirectory(ParentOf(full));
  auto it = nodes_.find(full);
  // A file or link in the way is replaced by a directory. An existing directory must not go
  // through Put, which would change its identity.
  if (it == nodes_.end() || it->second.kind != EntryKind::kDirectory || !it->second.link.empty()) {
    Put(full, EntryKind::kDirectory);
  }
}

void FakeFileSystem::AddFile(const std::string& path, const std::string& bytes) {
  std::string full = Absolute(path);
  AddDirectory(ParentOf(full));
  Put(full, EntryKind::kRegular).bytes = bytes;
}

void FakeFileSystem::AddOther(const std::string& path) {
  std::string full = Absolute(path);
  AddDirectory(ParentOf(full));
  Put(full, EntryKind::kOther);
}

void FakeFileSystem::AddLink(const std::string& path, const std::string& target, bool trusted) {
  std::string full = Absolute(path);
  AddDirectory(ParentOf(full));
  // A non-empty link text is what marks a node as a link; kOther is the kind seen where the link
  // is not followed.
  Node& link = Put(full, EntryKind::kOther);
  link.link = target;
  link.trusted = trusted;
}

std::optional<std::string> FakeFileSystem::Contents(const std::string& path) const {
  // Looks at the path itself, so a link gives nullopt even when its target is a file.
  auto it = nodes_.find(Absolute(path));
  if (it == nodes_.end() || it->second.kind != EntryKind::kRegular) return std::nullopt;
  return it->second.bytes;
}

void FakeFileSystem::FailReadAfter(const std::string& path, size_t bytes, ErrorKind kind) {
  // The limit is compared with the bytes read through one handle, so each newly opened handle
  // starts its count at zero.
  read_errors_[Absolute(path)] = ReadFailure{bytes, MakeHostError(kind)};
}

// Tells a parent that is missing from one that is there but is no directory.
HostError FakeFileSystem::ParentCheck(const std::string& full) const {
  auto parent = nodes_.find(ParentOf(full));
  if (parent == nodes_.end()) return MakeHostError(ErrorKind::kFileNotFound);
  if (parent->second.kind != EntryKind::kDirectory) return MakeHostError(ErrorKind::kPathNotFound);
  return kNoError;
}

// A link's kind is that of its target, kOther when the target is missing.
HostError FakeFileSystem::List(const std::string& directory, std::vector<DirEntry>& entries) {
  ++calls.list;
  std::string full = Followed(directory);
  auto it = nodes_.find(full);
  if (it == nodes_.end()) return MakeHostError(ErrorKind::kFileNotFound);
  if (it->second.kind != EntryKind::kDirectory) return MakeHostError(ErrorKind::kPathNotFound);
  // Cleared only once the directory is known to be good; a failed call leaves the caller's entries
  // alone.
  entries.clear();
  for (const auto& [path, node] : nodes_) {
    // The root has to be left out by name: being its own parent, it would otherwise be listed
    // inside itself. Only direct children match, in the map's byte order.
    if (path != "/" && path != full && ParentOf(path) == full) {
      DirEntry entry{path.substr(path.find_last_of('/') + 1), node.kind};
      if (!node.link.empty() && !Kind(path, entry.kind).ok()) entry.kind = EntryKind::kOther;
      entries.push_back(entry);
    }
  }
  return kNoError;
}

HostError FakeFileSystem::Kind(const std::string& path, EntryKind& kind) {
  std::string full = Followed(path);
  if (HostError error = ParentCheck(full); !error.ok() && full != "/") return error;
  auto it = nodes_.find(full);
  if (it == nodes_.end()) return MakeHostError(ErrorKind::kFileNotFound);
  kind = it->second.kind;
  return kNoError;
}

HostError FakeFileSystem::Open(const std::string& path, OpenAccess access, int& fd) {
  std::string full = Followed(path);
  // Looked up under the followed path, so a fault on the target also strikes an open through a
  // link, and it wins over all checks below.
  if (auto it = open_errors_.find(full); it != open_errors_.end()) return it->second;
  if (HostError error = ParentCheck(full); !error.ok()) return error;
  auto it = nodes_.find(full);
  bool writes = access != OpenAccess::kRead;
  if (it == nodes_.end()) return MakeHostError(ErrorKind::kFileNotFound);
  if (it->second.kind != EntryKind::kRegular) return MakeHostError(ErrorKind::kAccessDenied);
  if (writes && read_only_.count(full)) return MakeHostError(ErrorKind::kAccessDenied);
  // The identity is noted, not the path, so PlaceOutput recognises the file when an output reaches
  // it by another name.
  read_ids_.insert(it->second.id);
  // File handles and the folder handles of PlaceOutput draw on one rising counter, so a number is
  // not given out twice.
  fd = next_fd_++;
  open_[fd] = OpenNode{full, 0, writes, 0, full};
  return kNoError;
}

HostError FakeFileSystem::Read(int fd, char* buffer, size_t size, size_t& got) {
  ++calls.read;
  auto it = open_.find(fd);
  if (it == open_.end()) return MakeHostError(ErrorKind::kInvalidHandle);
  OpenNode& open = it->second;
  auto node = nodes_.find(open.path);
  // Handles find their file by path at each call, so a file removed while open fails here.
  if (node == nodes_.end()) return MakeHostError(ErrorKind::kMediaError);
  // The growth comes before the size is taken, so this same read can return the new bytes: at the
  // end of a 10-byte file, a growth of 3 bytes gives 3 instead of the end of the file.
  if (auto growth = growth_.find(open.path); growth != growth_.end() && growth->second.times > 0) {
    node->second.bytes += growth->second.bytes;
    --growth->second.times;
  }
  const std::string& bytes = node->second.bytes;
  size_t position = static_cast<size_t>(open.position);
  // Seek may have gone past the end; the read then gets 0 bytes and no error.
  size_t available = position < bytes.size() ? bytes.size() - position : 0;
  size_t n = std::min(size, available);
  // The bytes up to the limit are still delivered, and the error follows on the next read. With a
  // limit of 10 and 8 bytes read, a read of 4 gets 2 and the one after it fails. A read with
  // nothing left in the file gets its 0 bytes even at the limit.
  if (auto failure = read_errors_.find(open.path); failure != read_errors_.end()) {
    if (open.read_so_far + n > failure->second.after) {
      if (open.read_so_far >= failure->second.after) return failure->second.error;
      n = failure->second.after - open.read_so_far;
    }
  }
  if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
  open.position += static_cast<int64_t>(n);
  open.read_so_far += n;
  got = n;
  return kNoError;
}

// As pread: the file's position stays where it was.
HostError FakeFileSystem::ReadAt(int fd, int64_t position, char* buffer, size_t size, size_t& got) {
  auto it = open_.find(fd);
  if (it == open_.end()) return MakeHostError(ErrorKind::kInvalidHandle);
  // Refused here because Read turns the position into an unsigned size.
  if (position < 0) return MakeHostError(ErrorKind::kOther);
  // Borrows the handle's position for one ordinary Read, so growth, read faults and the read count
  // apply as usual; the old position returns on failure too.
  int64_t kept = it->second.position;
  it->second.position = position;
  HostError error = Read(fd, buffer, size, got);
  it->second.position = kept;
  return error;
}

HostError FakeFileSystem::Write(int fd, const char* buffer, size_t size) {
  auto it = open_.find(fd);
  if (it == open_.end() || !it->second.writable) return MakeHostError(ErrorKind::kInvalidHandle);
  OpenNode& open = it->second;
  // stands_for is the final target when the handle is on a temporary file, so a fault set on the
  // output's name strikes before the replacement.
  if (auto failure = write_errors_.find(open.stands_for); failure != write_errors_.end()) {
    return failure->second;
  }
  if (space_left_) {
    // All or nothing: with 5 bytes left, a write of 6 changes neither the file nor the space.
    // Overwriting old bytes uses up space as well.
    if (size > *space_left_) return MakeHostError(ErrorKind::kDiskFull);
    *space_left_ -= size;
  }
  std::string& bytes = nodes_[open.path].bytes;
  size_t position = static_cast<size_t>(open.position);
  // A gap left by seeking past the end fills with zero bytes: 2 bytes written at 10 into a file of
  // 4 make it 12 long.
  if (bytes.size() < position + size) bytes.resize(position + size);
  std::memcpy(bytes.data() + position, buffer, size);
  open.position += static_cast<int64_t>(size);
  return kNoError;
}

HostError FakeFileSystem::Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) {
  ++calls.seek;
  auto it = open_.find(fd);
  if (it == open_.end()) return MakeHostError(ErrorKind::kInvalidHandle);
  int64_t base = 0;
  if (from == SeekFrom::kEnd) {
    base = static_cast<int64_t>(nodes_[it->second.path].bytes.size());
  }
  // Positions before the start are refused and the handle stays where it was; positions past the
  // end are allowed.
  if (base + offset < 0) return MakeHostError(ErrorKind::kOther);
  it->second.position = base + offset;
  position = it->second.position;
  return kNoError;
}

HostError FakeFileSystem::Close(int fd) {
  auto it = open_.find(fd);
  if (it == open_.end()) return MakeHostError(ErrorKind::kInvalidHandle);
  // Looked up before the erase, which ends the life of it. The result points into another map and
  // stays valid.
  auto failure = close_errors_.find(it->second.stands_for);
  open_.erase(it);
  return failure != close_errors_.end() ? failure->second : kNoError;
}

std::vector<std::string> FakeFileSystem::FilePaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, node] : nodes_) {
    // Links are kOther and stay out, but temporary files are regular, so one left behind shows up
    // here.
    if (node.kind == EntryKind::kRegular) paths.push_back(path);
  }
  return paths;
}

// Links are followed at most this many deep, as on the real hosts.
constexpr int kMostOutputLinks = 8;

HostError FakeFileSystem::OutputTarget(const std::string& path, std::string& target,
                                       std::string& refusal) const {
  target = Absolute(path);
  // A missing target is a success, since the output may be a new file. Trust is tested at every
  // link, before the count.
  for (int links = 0;; ++links) {
    auto it = nodes_.find(target);
    if (it == nodes_.end() || it->second.link.empty()) return kNoError;
    if (!it->second.trusted) {
      refusal = "is a symbolic link owned by another user";
      return MakeHostError(ErrorKind::kAccessDenied);
    }
    // The ninth link in a row is refused, which also ends a loop of links.
    if (links == kMostOutputLinks) {
      refusal = "leads through too many symbolic links";
      return MakeHostError(ErrorKind::kAccessDenied);
    }
    const std::string& text = it->second.link;
    // A relative target starts at the folder of the link: "lists/A" in the link "/bbs/OUT" leads
    // to "/bbs/lists/A". The double slash that arises in the root is removed by Absolute.
    target = Absolute(!text.empty() && text[0] == '/' ? text : ParentOf(target) + "/" + text);
  }
}

HostError FakeFileSystem::PlaceOutput(const std::string& path, OutputPlace& place) {
  place = OutputPlace{};
  std::string target;
  if (HostError error = OutputTarget(path, target, place.refusal); !error.ok()) return error;
  // Must pass before the parent's id is fetched below, as at() throws for a missing node.
  if (HostError error = ParentCheck(target); !error.ok()) return error;
  auto old = nodes_.find(target);
  if (old != nodes_.end() && old->second.kind != EntryKind::kRegular) {
    place.refusal = "is no regular file";
    return MakeHostError(ErrorKind::kAccessDenied);
  }
  place.path = target;
  place.name = target.substr(target.find_last_of('/') + 1);
  // The first number is the same for all nodes, so identities differ by node id alone. Identify
  // builds them alike, so the two can be compared.
  place.folder_id = FileId{1, nodes_.at(ParentOf(target)).id};
  if (old != nodes_.end()) {
    place.exists = true;
    place.file_id = FileId{1, old->second.id};
    place.read_by_run = read_ids_.count(old->second.id) > 0;
  }
  // The folder handle is taken last, so a failed call holds nothing; after a success places_held
  // counts it until ReleasePlace.
  place.folder = next_fd_++;
  folders_[place.folder] = ParentOf(target);
  return kNoError;
}

void FakeFileSystem::ReleasePlace(OutputPlace& place) {
  folders_.erase(place.folder);
  // Handles start at 3, so releasing the place a second time finds nothing to erase.
  place.folder = -1;
}

// An empty result means that the place is not held, which callers report as an invalid handle. The
// root is special so that its children get one slash, not two.
std::string FakeFileSystem::InFolder(const OutputPlace& place, const std::string& name) const {
  auto folder = folders_.find(place.folder);
  if (folder == folders_.end()) return "";
  return (folder->second == "/" ? "" : folder->second) + "/" + name;
}

HostError FakeFileSystem::CreateTemporary(OutputPlace& place, int& fd) {
  std::string target = InFolder(place, place.name);
  if (target.empty()) return MakeHostError(ErrorKind::kInvalidHandle);
  if (auto it = open_errors_.find(target); it != open_errors_.end()) return it->second;
  // For the output "A" the names run ".A.1", ".A.2" and so on. The counter moves even if the name
  // is taken, so another attempt tries a new one.
  std::string name = "." + place.name + "." + std::to_string(++temporaries_made_);
  std::string full = InFolder(place, name);
  if (nodes_.count(full)) return MakeHostError(ErrorKind::kFileExists);
  Put(full, EntryKind::kRegular);
  place.temporary = name;
  fd = next_fd_++;
  // Writable from the start, with the target as the path whose write and close faults apply.
  open_[fd] = OpenNode{full, 0, true, 0, target};
  return kNoError;
}

HostError FakeFileSystem::Flush(int fd) {
  if (!open_.count(fd)) return MakeHostError(ErrorKind::kInvalidHandle);
  return flush_error_;
}

// Each failure returns before anything has changed, with the temporary name still in place, so the
// caller can go on to RemoveTemporary.
HostError FakeFileSystem::ReplaceTarget(OutputPlace& place, int fd) {
  std::string target = InFolder(place, place.name);
  std::string source = InFolder(place, place.temporary);
  if (!open_.count(fd) || place.temporary.empty()) return MakeHostError(ErrorKind::kInvalidHandle);
  if (auto it = replace_errors_.find(target); it != replace_errors_.end()) return it->second;
  auto node = nodes_.find(source);
  if (node == nodes_.end()) return MakeHostError(ErrorKind::kFileNotFound);
  if (auto old = nodes_.find(target); old != nodes_.end()) {
    if (old->second.kind != EntryKind::kRegular) return MakeHostError(ErrorKind::kAccessDenied);
    if (read_only_.count(target)) {
      place.refusal = kWriteProtected;
      return MakeHostError(ErrorKind::kAccessDenied);
    }
  }
  // The target takes over the whole node, its id included, so Identify gives a new identity for
  // the path afterwards. Inserting into a std::map leaves the iterator node valid.
  nodes_[target] = node->second;
  nodes_.erase(source);
  // The handle stays open across the rename and has to follow the file to its new path, where
  // later reads and writes look for it.
  open_[fd].path = target;
  place.temporary.clear();
  return kNoError;
}

void FakeFileSystem::RemoveTemporary(OutputPlace& place) {
  // Does nothing after a successful ReplaceTarget, which has cleared the name. Call it before
  // ReleasePlace: the folder is needed to find the file.
  if (place.temporary.empty()) return;
  nodes_.erase(InFolder(place, place.temporary));
  place.temporary.clear();
}

// A write that does not fit the space left writes nothing: the part that a real disk
// would have taken is cut off again.
HostError FakeFileSystem::AppendWhole(OutputPlace& place, std::string_view bytes) {
  std::string target = InFolder(place, place.name);
  if (target.empty()) return MakeHostError(ErrorKind::kInvalidHandle);
  if (auto it = open_errors_.find(target); it != open_errors_.end()) return it->second;
  if (read_only_.count(target)) return MakeHostError(ErrorKind::kAccessDenied);
  auto it = nodes_.find(target);
  bool created = it == nodes_.end();
  if (!created && it->second.kind != EntryKind::kRegular) {
    return MakeHostError(ErrorKind::kAccessDenied);
  }
  HostError error;
  if (auto failure = write_errors_.find(target); failure != write_errors_.end()) {
    error = failure->second;
  } else if (space_left_ && bytes.size() > *space_left_) {
    error = MakeHostError(ErrorKind::kDiskFull);
  }
  // All refusals lie before this point, so a failed append neither creates an empty file nor uses
  // up space.
  if (!error.ok()) return error;
  if (space_left_) *space_left_ -= bytes.size();
  if (created) Put(target, EntryKind::kRegular);
  nodes_[target].bytes += bytes;
  return kNoError;
}

HostError FakeFileSystem::Identify(const std::string& path, FileId& id) {
  // A link and its target give the same identity.
  std::string full = Followed(path);
  auto it = nodes_.find(full);
  if (it == nodes_.end()) return MakeHostError(ErrorKind::kFileNotFound);
  id = FileId{1, it->second.id};
  return kNoError;
}

HostError FakeFileSystem::Remove(const std::string& path) {
  // The path is not followed, so removing a link leaves its target. Handles open on the file stay
  // in the table until closed.
  auto node = nodes_.find(Absolute(path));
  if (node == nodes_.end()) return MakeHostError(ErrorKind::kFileNotFound);
  if (node->second.kind == EntryKind::kDirectory) return MakeHostError(ErrorKind::kAccessDenied);
  nodes_.erase(node);
  return kNoError;
}

}  // namespace echogrid
