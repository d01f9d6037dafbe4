// The host file system over the Win32 API. Every error is made from the system's own
// code (HostErrorFromSystemCode); files are opened deny-none, so that the BBS and other
// programs may keep them open meanwhile. An output's place is the full path of its folder:
// the system creates, replaces and removes the output's files by their full names.
#define _CRT_RAND_S  // rand_s, the system's random numbers, in <stdlib.h>
#include <stdlib.h>
#include <windows.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win32/host_win32.h"

namespace echogrid {

namespace {

// Handles count from 3 up, as DOS handles of files do after the standard devices.
constexpr int kFirstHandle = 3;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kLargestTransfer = 1 << 30;
// Names of temporary files tried before giving up; each is new with near certainty.
constexpr int kTemporaryAttempts = 100;

HostError LastError() { return HostErrorFromSystemCode(GetLastError()); }

EntryKind KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::kDirectory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::kOther;
  return EntryKind::kRegular;
}

bool IsDotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

DWORD AccessOf(OpenAccess access) {
  return access == OpenAccess::kRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
}

// Opens what the path names, file or folder, for its attributes only: sharing modes of
// other handles do not stand in the way.
HANDLE OpenForAttributes(const std::string& path) {
  return CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The volume's serial number and the file's index on it, and the file's attributes.
DWORD IdentityOf(HANDLE file, FileId& id, DWORD& attributes) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return GetLastError();
  id.device = info.dwVolumeSerialNumber;
  id.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  attributes = info.dwFileAttributes;
  return ERROR_SUCCESS;
}

DWORD FullPath(const std::string& path, std::string& full) {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    DWORD length =
        GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return GetLastError();
    if (length < buffer.size()) {
      buffer.resize(length);
      full = buffer;
      return ERROR_SUCCESS;
    }
    buffer.resize(length);
  }
}

// The full path of the open file, without the "\\?\" prefix ("\\?\UNC\" becomes "\\");
// "" when the system cannot say.
std::string FinalPathOf(HANDLE file) {
  std::string path(MAX_PATH, '\0');
  DWORD length = GetFinalPathNameByHandleA(file, path.data(), static_cast<DWORD>(path.size()), 0);
  if (length >= path.size()) {
    path.resize(length);
    length = GetFinalPathNameByHandleA(file, path.data(), static_cast<DWORD>(path.size()), 0);
  }
  if (length == 0 || length >= path.size()) return "";
  path.resize(length);
  constexpr std::string_view kLongUncPrefix = "\\\\?\\UNC\\";
  constexpr std::string_view kLongPrefix = "\\\\?\\";
  if (path.starts_with(kLongUncPrefix)) return "\\\\" + path.substr(kLongUncPrefix.size());
  if (path.starts_with(kLongPrefix)) return path.substr(kLongPrefix.size());
  return path;
}

// 16 hex digits of the system's random numbers, which no other user can foresee.
bool RandomPart(std::string& part) {
  part.clear();
  for (int half = 0; half < 2; ++half) {
    unsigned int value = 0;
    if (rand_s(&value) != 0) return false;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", value);
    part += digits;
  }
  return true;
}

DWORD WriteAll(HANDLE file, const char* buffer, size_t size) {
  while (size > 0) {
    DWORD done = 0;
    DWORD wanted = size < kLargestTransfer ? static_cast<DWORD>(size) : kLargestTransfer;
    if (!WriteFile(file, buffer, wanted, &done, nullptr)) return GetLastError();
    if (done == 0) return ERROR_HANDLE_DISK_FULL;
    buffer += done;
    size -= done;
  }
  return ERROR_SUCCESS;
}

// The path names the regular file of the identity itself, not through a link.
bool IsTheFile(const std::string& path, const FileId& id) {
  HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FileId found;
  DWORD attributes = 0;
  bool same = IdentityOf(file, found, attributes) == ERROR_SUCCESS && found == id &&
              !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  CloseHandle(file);
  return same;
}

// Deletes the file at the path when it is still the file of the identity, through a
// handle of its own: a file that took the name meanwhile is left alone. A file still open
// elsewhere goes when its last handle is closed.
void RemoveIfSame(const std::string& path, const FileId& id) {
  HANDLE file = CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  FileId found;
  DWORD attributes = 0;
  if (IdentityOf(file, found, attributes) == ERROR_SUCCESS && found == id) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
  }
  CloseHandle(file);
}

// Writes the bytes after the file's end, its length before; on a failure the file is cut
// back to that length.
DWORD AppendAtEnd(HANDLE file, std::string_view bytes, LARGE_INTEGER& size) {
  if (!GetFileSizeEx(file, &size) || !SetFilePointerEx(file, size, nullptr, FILE_BEGIN)) {
    return GetLastError();
  }
  DWORD error = WriteAll(file, bytes.data(), bytes.size());
  if (error != ERROR_SUCCESS && SetFilePointerEx(file, size, nullptr, FILE_BEGIN)) {
    SetEndOfFile(file);
  }
  return error;
}

// Appends under an exclusive lock of the whole file, which other runs wait for. When the
// append failed, a file that it created (created: its identity) is deleted under the lock,
// unless another run has written to it meanwhile.
DWORD AppendLocked(HANDLE file, std::string_view bytes, const std::string& path,
                   const FileId* created) {
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    return GetLastError();
  }
  LARGE_INTEGER size{};
  DWORD error = AppendAtEnd(file, bytes, size);
  if (error != ERROR_SUCCESS && created != nullptr && size.QuadPart == 0) {
    RemoveIfSame(path, *created);
  }
  UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  return error;
}

// The temporary files not yet renamed or removed, by full path. A console control event
// (Ctrl-C, the console closed) ends the process on a thread of its own, which deletes them
// first: the files are open with delete sharing, so they go when the process ends.
struct PendingFiles {
  std::mutex lock;
  std::vector<std::string> paths;
};
PendingFiles pending_files;

void HoldPending(const std::string& path) {
  std::lock_guard<std::mutex> hold(pending_files.lock);
  pending_files.paths.push_back(path);
}

void ReleasePending(const std::string& path) {
  std::lock_guard<std::mutex> hold(pending_files.lock);
  std::erase(pending_files.paths, path);
}

BOOL WINAPI RemovePendingOnControl(DWORD) {
  std::lock_guard<std::mutex> hold(pending_files.lock);
  for (const std::string& path : pending_files.paths) DeleteFileA(path.c_str());
  return FALSE;  // the default handler then ends the process
}

// The system's replace operation keeps the old file's attributes and security, and takes
// the new file only when no handle holds it open: the file is closed first (file becomes
// null). A target that does not exist yet is renamed to, the file still open. Either way
// the temporary name must still be the temporary file's (id) when it is renamed: another
// user may have renamed the file away and put another under its name.
DWORD ReplaceWhole(HANDLE& file, const std::string& from, const FileId& id, const std::string& to) {
  DWORD attributes = GetFileAttributesA(to.c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return GetLastError();
  if (exists &&
      (KindOf(attributes) != EntryKind::kRegular || (attributes & FILE_ATTRIBUTE_READONLY))) {
    return ERROR_ACCESS_DENIED;
  }
  if (exists) {
    BOOL closed = CloseHandle(file);
    file = nullptr;
    if (!closed) return GetLastError();
  }
  if (!IsTheFile(from, id)) return ERROR_ACCESS_DENIED;
  BOOL replaced = exists ? ReplaceFileA(to.c_str(), from.c_str(), nullptr,
                                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                         : MoveFileExA(from.c_str(), to.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  return replaced ? ERROR_SUCCESS : GetLastError();
}

// What a handle number stands for: an open file, the folder of an output's place (held
// open), or a temporary file that ReplaceTarget closed, whose number stays taken until
// Close.
struct Slot {
  bool taken = false;
  HANDLE handle = nullptr;  // null once ReplaceTarget closed the file
  std::string folder;       // of a place: the folder's full path, ending with "\"
};

class Win32FileSystem : public FileSystem {
 public:
  ~Win32FileSystem() override;

  HostError List(const std::string& directory, std::vector<DirEntry>& entries) override;
  HostError Kind(const std::string& path, EntryKind& kind) override;
  HostError Open(const std::string& path, OpenAccess access, int& fd) override;
  HostError Read(int fd, char* buffer, size_t size, size_t& got) override;
  HostError Write(int fd, const char* buffer, size_t size) override;
  HostError Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) override;
  HostError Close(int fd) override;
  std::string CurrentDirectory() override;
  HostError PlaceOutput(const std::string& path, OutputPlace& place) override;
  void ReleasePlace(OutputPlace& place) override;
  HostError CreateTemporary(OutputPlace& place, int& fd) override;
  HostError Flush(int fd) override;
  HostError ReplaceTarget(OutputPlace& place, int fd) override;
  void RemoveTemporary(OutputPlace& place) override;
  HostError AppendWhole(OutputPlace& place, std::string_view bytes) override;
  HostError Identify(const std::string& path, FileId& id) override;

 private:
  // Gives the handle a number; folder is the full path of a place's folder.
  int Keep(HANDLE handle, std::string folder = "");
  // The taken slot of the number, or nullptr.
  Slot* Find(int fd);
  // The open file of the number (no folder), or nullptr.
  HANDLE FileOf(int fd);
  // The full path of the place's folder, ending with "\"; "" when no folder is held.
  std::string FolderOf(const OutputPlace& place);
  // Whether the place's target exists and is a regular file, and which file it is.
  HostError LookAtTarget(OutputPlace& place);

  std::vector<Slot> slots_;                         // handle kFirstHandle + n in slot n
  std::set<std::pair<uint64_t, uint64_t>> opened_;  // the identity of every file Open opened
};

Win32FileSystem::~Win32FileSystem() {
  for (const Slot& slot : slots_) {
    if (slot.handle != nullptr) CloseHandle(slot.handle);
  }
}

Slot* Win32FileSystem::Find(int fd) {
  if (fd < kFirstHandle || static_cast<size_t>(fd - kFirstHandle) >= slots_.size()) {
    return nullptr;
  }
  Slot* slot = &slots_[static_cast<size_t>(fd - kFirstHandle)];
  return slot->taken ? slot : nullptr;
}

HANDLE Win32FileSystem::FileOf(int fd) {
  Slot* slot = Find(fd);
  return slot != nullptr && slot->folder.empty() ? slot->handle : nullptr;
}

std::string Win32FileSystem::FolderOf(const OutputPlace& place) {
  Slot* slot = Find(place.folder);
  return slot != nullptr ? slot->folder : "";
}

int Win32FileSystem::Keep(HANDLE handle, std::string folder) {
  size_t slot = 0;
  while (slot < slots_.size() && slots_[slot].taken) ++slot;
  if (slot == slots_.size()) slots_.emplace_back();
  slots_[slot] = Slot{true, handle, std::move(folder)};
  return kFirstHandle + static_cast<int>(slot);
}

HostError Win32FileSystem::List(const std::string& directory, std::vector<DirEntry>& entries) {
  std::string pattern = directory.empty() ? "." : directory;
  if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
  std::vector<DirEntry> found;
  if (search == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return HostErrorFromSystemCode(error);
    entries.swap(found);
    return kNoError;
  }
  do {
    if (!IsDotEntry(entry.cFileName)) {
      found.push_back(DirEntry{entry.cFileName, KindOf(entry.dwFileAttributes)});
    }
  } while (FindNextFileA(search, &entry));
  DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) return HostErrorFromSystemCode(error);
  entries.swap(found);
  return kNoError;
}

HostError Win32FileSystem::Kind(const std::string& path, EntryKind& kind) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  kind = KindOf(attributes);
  return kNoError;
}

// Only disk files are kept: a device (CON, NUL, COM1) or a pipe is refused as access
// denied. A directory is refused by the system itself. The file's identity is noted, so
// that no output is placed on it.
HostError Win32FileSystem::Open(const std::string& path, OpenAccess access, int& fd) {
  HANDLE file = CreateFileA(path.c_str(), AccessOf(access), kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return HostErrorFromSystemCode(ERROR_ACCESS_DENIED);
  }
  FileId id;
  DWORD attributes = 0;
  if (IdentityOf(file, id, attributes) == ERROR_SUCCESS) opened_.emplace(id.device, id.file);
  fd = Keep(file);
  return kNoError;
}

// A pipe whose writer has gone reads as the end of the file.
HostError Win32FileSystem::Read(int fd, char* buffer, size_t size, size_t& got) {
  HANDLE file = FileOf(fd);
  if (file == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  DWORD done = 0;
  DWORD wanted = size < kLargestTransfer ? static_cast<DWORD>(size) : kLargestTransfer;
  if (!ReadFile(file, buffer, wanted, &done, nullptr)) {
    DWORD error = GetLastError();
    if (error != ERROR_HANDLE_EOF && error != ERROR_BROKEN_PIPE) {
      return HostErrorFromSystemCode(error);
    }
    done = 0;
  }
  got = done;
  return kNoError;
}

HostError Win32FileSystem::Write(int fd, const char* buffer, size_t size) {
  HANDLE file = FileOf(fd);
  if (file == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  return HostErrorFromSystemCode(WriteAll(file, buffer, size));
}

HostError Win32FileSystem::Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) {
  HANDLE file = FileOf(fd);
  if (file == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER reached;
  DWORD method = from == SeekFrom::kEnd ? FILE_END : FILE_BEGIN;
  if (!SetFilePointerEx(file, distance, &reached, method)) return LastError();
  position = reached.QuadPart;
  return kNoError;
}

// The number of a file that ReplaceTarget closed is only let go.
HostError Win32FileSystem::Close(int fd) {
  Slot* slot = Find(fd);
  if (slot == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  DWORD error = ERROR_SUCCESS;
  if (slot->handle != nullptr && !CloseHandle(slot->handle)) error = GetLastError();
  *slot = Slot{};
  return HostErrorFromSystemCode(error);
}

// The current directory with its drive, "C:\BBS"; "." when the system cannot say.
std::string Win32FileSystem::CurrentDirectory() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(path.size()), path.data());
    if (length == 0) return ".";
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
}

// A device opens but is no disk file, and a folder has the directory attribute. The path
// becomes the one that the system reached: through a symbolic link or a junction, as the
// system follows it, to the target's own name.
HostError Win32FileSystem::LookAtTarget(OutputPlace& place) {
  HANDLE file = OpenForAttributes(place.path);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? kNoError : HostErrorFromSystemCode(error);
  }
  DWORD error = ERROR_SUCCESS;
  DWORD attributes = 0;
  bool regular = GetFileType(file) == FILE_TYPE_DISK;
  if (regular) error = IdentityOf(file, place.file_id, attributes);
  std::string reached = regular ? FinalPathOf(file) : "";
  CloseHandle(file);
  if (error != ERROR_SUCCESS) return HostErrorFromSystemCode(error);
  if (!regular || KindOf(attributes) != EntryKind::kRegular) {
    place.refusal = "is no regular file";
    return HostErrorFromSystemCode(ERROR_ACCESS_DENIED);
  }
  if (!reached.empty()) place.path = reached;
  place.exists = true;
  place.read_by_run = opened_.count({place.file_id.device, place.file_id.file}) > 0;
  return kNoError;
}

// The folder is held open, and its number is that of its handle.
HostError Win32FileSystem::PlaceOutput(const std::string& path, OutputPlace& place) {
  place = OutputPlace{};
  if (DWORD error = FullPath(path, place.path); error != ERROR_SUCCESS) {
    return HostErrorFromSystemCode(error);
  }
  if (HostError error = LookAtTarget(place); !error.ok()) return error;
  size_t separator = place.path.find_last_of('\\');
  if (separator == std::string::npos || separator + 1 == place.path.size()) {
    return HostErrorFromSystemCode(ERROR_INVALID_NAME);
  }
  place.name = place.path.substr(separator + 1);
  std::string folder = place.path.substr(0, separator + 1);
  HANDLE handle = OpenForAttributes(folder);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  DWORD attributes = 0;
  if (DWORD error = IdentityOf(handle, place.folder_id, attributes); error != ERROR_SUCCESS) {
    CloseHandle(handle);
    return HostErrorFromSystemCode(error);
  }
  place.folder = Keep(handle, std::move(folder));
  return kNoError;
}

void Win32FileSystem::ReleasePlace(OutputPlace& place) {
  if (!FolderOf(place).empty()) Close(place.folder);
  place.folder = -1;
}

// The name is held as pending before the file is made, so that no moment leaves a made
// file unheld.
HostError Win32FileSystem::CreateTemporary(OutputPlace& place, int& fd) {
  static const bool handler_installed = SetConsoleCtrlHandler(RemovePendingOnControl, TRUE) != 0;
  (void)handler_installed;
  std::string folder = FolderOf(place);
  if (folder.empty()) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::string random;
    if (!RandomPart(random)) return HostErrorFromSystemCode(ERROR_INTERNAL_ERROR);
    std::string name = "." + place.name + "." + random;
    std::string path = folder + name;
    HoldPending(path);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    DWORD attributes = 0;
    if (error == ERROR_SUCCESS) error = IdentityOf(file, place.temporary_id, attributes);
    if (error == ERROR_SUCCESS) {
      place.temporary = name;
      fd = Keep(file);
      return kNoError;
    }
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      DeleteFileA(path.c_str());
    }
    ReleasePending(path);
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      return HostErrorFromSystemCode(error);
    }
  }
  return HostErrorFromSystemCode(ERROR_FILE_EXISTS);
}

HostError Win32FileSystem::Flush(int fd) {
  HANDLE file = FileOf(fd);
  if (file == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  return FlushFileBuffers(file) ? kNoError : LastError();
}

// Over an existing target the file is closed here, since the system replaces no file that
// is open; its number stays taken until Close, which then only lets it go.
HostError Win32FileSystem::ReplaceTarget(OutputPlace& place, int fd) {
  std::string folder = FolderOf(place);
  Slot* file = Find(fd);
  if (folder.empty() || file == nullptr || file->handle == nullptr || !file->folder.empty() ||
      place.temporary.empty()) {
    return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  }
  std::string from = folder + place.temporary;
  DWORD attributes = GetFileAttributesA((folder + place.name).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && KindOf(attributes) == EntryKind::kRegular &&
      (attributes & FILE_ATTRIBUTE_READONLY)) {
    place.refusal = kWriteProtected;
  }
  DWORD error = ReplaceWhole(file->handle, from, place.temporary_id, folder + place.name);
  if (error == ERROR_SUCCESS) {
    ReleasePending(from);
    place.temporary.clear();
  }
  return HostErrorFromSystemCode(error);
}

void Win32FileSystem::RemoveTemporary(OutputPlace& place) {
  if (place.temporary.empty()) return;
  if (std::string folder = FolderOf(place); !folder.empty()) {
    std::string path = folder + place.temporary;
    RemoveIfSame(path, place.temporary_id);
    ReleasePending(path);
  }
  place.temporary.clear();
}

// The file is opened for each append and closed after it, so that the BBS and other runs
// may use it between the appends. A read-only file is refused, also where the system would
// let this user write to it, and so is another file than the one placed.
HostError Win32FileSystem::AppendWhole(OutputPlace& place, std::string_view bytes) {
  std::string folder = FolderOf(place);
  if (folder.empty()) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  std::string path = folder + place.name;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  bool created = GetLastError() != ERROR_ALREADY_EXISTS;
  DWORD error = ERROR_ACCESS_DENIED;
  FileId id;
  DWORD attributes = 0;
  if (GetFileType(file) == FILE_TYPE_DISK) error = IdentityOf(file, id, attributes);
  bool changed = place.exists && id != place.file_id;
  if (error == ERROR_SUCCESS && (changed || (attributes & FILE_ATTRIBUTE_READONLY))) {
    error = ERROR_ACCESS_DENIED;
  }
  if (error == ERROR_SUCCESS) error = AppendLocked(file, bytes, path, created ? &id : nullptr);
  CloseHandle(file);
  return HostErrorFromSystemCode(error);
}

HostError Win32FileSystem::Identify(const std::string& path, FileId& id) {
  HANDLE file = OpenForAttributes(path);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  DWORD attributes = 0;
  DWORD error = IdentityOf(file, id, attributes);
  CloseHandle(file);
  return HostErrorFromSystemCode(error);
}

}  // namespace

std::unique_ptr<FileSystem> MakeWin32FileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace echogrid
