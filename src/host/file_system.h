// The file system of the host, on host paths. Every operation returns its HostError
// (host_error.h: kNoError on success) and never throws; the DOS meaning of names (case,
// wildcards, drives) is laid on top of it in dos_names.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_error.h"

namespace echogrid {

enum class EntryKind { kRegular, kDirectory, kOther };

struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::kRegular;
};

struct DirListing;  // a listing indexed by name, host/dir_listing.h

// What makes a file the file it is, the same for each of its names (device and inode).
struct FileId {
  uint64_t device = 0;
  uint64_t file = 0;
  bool operator==(const FileId&) const = default;
};

// Where an output goes, as PlaceOutput found it before anything is written.
// The refusal of an old target with no write permission, the same on every host.
constexpr char kWriteProtected[] = "is write-protected: make it writable, or remove it";

struct OutputPlace {
  int folder = -1;           // the handle of the final target's folder; -1 when none is held
  std::string path;          // the final target's host path, for messages
  std::string name;          // its name in its folder
  FileId folder_id;          // of the folder
  bool exists = false;       // the target exists (then a regular file)
  FileId file_id;            // the target's, when it exists
  bool read_by_run = false;  // the target is a file this file system opened for reading
  std::string refusal;       // why the output may not go there; empty when it may
  std::string temporary;     // the temporary file's name in the folder; empty when none
  FileId temporary_id;       // the temporary file's, so that only it is ever removed
};

enum class OpenAccess {
  kRead,       // an existing file, read only
  kReadWrite,  // an existing file, read and write
};

enum class SeekFrom { kStart, kEnd };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The entries of a directory, without "." and "..", in no particular order.
  virtual HostError List(const std::string& directory, std::vector<DirEntry>& entries) = 0;
  // What the path names, following symbolic links.
  virtual HostError Kind(const std::string& path, EntryKind& kind) = 0;
  // The entries of a directory as one listing indexed by name. Here it is listed anew each
  // time; a file system may give one listing of the directory for a whole run instead
  // (host/listing_snapshot.h).
  virtual HostError Snapshot(const std::string& directory,
                             std::shared_ptr<const DirListing>& listing);
  // Only regular files are opened: anything else gives kAccessDenied, and finding that out
  // never blocks.
  virtual HostError Open(const std::string& path, OpenAccess access, int& fd) = 0;
  // Reads up to size bytes; got is 0 at the end of the file.
  virtual HostError Read(int fd, char* buffer, size_t size, size_t& got) = 0;
  // Reads up to size bytes from the position on, as Read would after a seek there; where
  // the next Read starts is not said. Here it seeks and reads; a host may read at a
  // position in one call.
  virtual HostError ReadAt(int fd, int64_t position, char* buffer, size_t size, size_t& got);
  // The bytes from the position on that the file system holds in memory already (bytes
  // read ahead), up to size of them: a pointer to them, valid until the next call for the
  // file, with size set to how many it holds there. nullptr when it holds none from there;
  // bytes not held are to be read. Never reads the file nor moves where its next Read
  // starts. Here it holds none.
  virtual const char* HeldBytes(int fd, int64_t position, size_t& size);
  // Writes all size bytes or fails.
  virtual HostError Write(int fd, const char* buffer, size_t size) = 0;
  virtual HostError Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) = 0;
  virtual HostError Close(int fd) = 0;
  // The absolute path of the current directory.
  virtual std::string CurrentDirectory() = 0;

  // The operations below write the program's output files. An output is first placed:
  // PlaceOutput finds the file that the path stands for and holds its folder open, and
  // every later call works from that folder's handle, never from the name again.
  // host/replaced_file.h puts them together.
  //
  // Finds the output's place. A symbolic link is followed only when it is owned by the
  // user running the program or by root, and only a few links deep; the target must be a
  // regular file or not exist yet. A refusal (an untrusted link, a target that is no
  // regular file) gives kAccessDenied with place.refusal saying why; other failures give
  // the system's error. On success place.folder is held until ReleasePlace.
  virtual HostError PlaceOutput(const std::string& path, OutputPlace& place) = 0;
  // Lets the place's folder go; nothing when none is held.
  virtual void ReleasePlace(OutputPlace& place) = 0;
  // A new, empty file in the place's folder, open for writing, with mode 0600 and a name
  // that no other user can guess, beginning with "." and the target's name;
  // place.temporary is set to that name. Until it is renamed or removed, an end of the
  // process by SIGINT, SIGTERM or SIGHUP (on Windows, a console control event) removes it.
  virtual HostError CreateTemporary(OutputPlace& place, int& fd) = 0;
  // Puts what was written to the file on the disk.
  virtual HostError Flush(int fd) = 0;
  // Gives the temporary file, still open as fd, its final mode and owner through fd (those
  // of the old target, without setuid, setgid and sticky; for a new one, those of a newly
  // made file), then renames it over the target in one step and puts the folder on the
  // disk: the target then names the new file whole, or, on failure, still the old one. A
  // target with no write permission (no write bit; the read-only attribute) is refused
  // with kAccessDenied, also for root, and place.refusal saying that it is write-protected
  // and what to do. fd stays open.
  virtual HostError ReplaceTarget(OutputPlace& place, int fd) = 0;
  // Removes the temporary file when it still is the one that was made.
  virtual void RemoveTemporary(OutputPlace& place) = 0;
  // Appends the bytes to the place's target, created when missing, with one write under an
  // exclusive lock, so that the entries of runs at once never interleave. A short write is
  // undone under the same lock (the file cut back to its length before); a file that this
  // call created and could not write is removed.
  virtual HostError AppendWhole(OutputPlace& place, std::string_view bytes) = 0;
  // The identity of the file or folder that the path names, following symbolic links.
  virtual HostError Identify(const std::string& path, FileId& id) = 0;
};

}  // namespace echogrid
