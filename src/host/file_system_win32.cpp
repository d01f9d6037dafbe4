// The host file system over the Win32 API. Every error is made from the system's own
// code (HostErrorFromSystemCode); files are opened deny-none, so that the BBS and other
// programs may keep them open meanwhile.
#include <windows.h>

#include <climits>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_win32.h"

namespace echogrid {

namespace {

// Handles count from 3 up, as DOS handles of files do after the standard devices.
constexpr int kFirstHandle = 3;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kLargestTransfer = 1 << 30;

HostError LastError() { return HostErrorFromSystemCode(GetLastError()); }

EntryKind KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::kDirectory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::kOther;
  return EntryKind::kRegular;
}

bool IsDotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

struct OpenWay {
  DWORD access;
  DWORD creation;
};

OpenWay WayOf(OpenAccess access) {
  switch (access) {
    case OpenAccess::kRead:
      return {GENERIC_READ, OPEN_EXISTING};
    case OpenAccess::kReadWrite:
      return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING};
    case OpenAccess::kAppend:
      return {FILE_APPEND_DATA, OPEN_ALWAYS};
  }
  return {GENERIC_READ, OPEN_EXISTING};
}

// The temporary files not yet renamed or removed. A console control event (Ctrl-C, the
// console closed) ends the process on a thread of its own, which deletes them first: the
// files are open with delete sharing, so they go when the process ends.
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

// The system's replace operation keeps the old file's attributes and security; a target
// that does not exist yet is simply renamed to.
DWORD ReplaceWhole(const std::string& from, const std::string& to) {
  DWORD attributes = GetFileAttributesA(to.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return error;
    if (!MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return GetLastError();
    }
    return ERROR_SUCCESS;
  }
  if (KindOf(attributes) != EntryKind::kRegular || (attributes & FILE_ATTRIBUTE_READONLY)) {
    return ERROR_ACCESS_DENIED;
  }
  if (!ReplaceFileA(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                    nullptr)) {
    return GetLastError();
  }
  return ERROR_SUCCESS;
}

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
  HostError CreateTemporary(const std::string& beside, std::string& path, int& fd) override;
  HostError Flush(int fd) override;
  HostError Replace(const std::string& from, const std::string& to) override;
  HostError Remove(const std::string& path) override;
  HostError FinalTarget(const std::string& path, std::string& target) override;

 private:
  // Gives the open file a handle.
  void Keep(HANDLE file, int& fd);
  // The open file of the handle, or nullptr.
  HANDLE* Find(int fd);

  std::vector<HANDLE> handles_;  // handle kFirstHandle + n in slot n; null when free
  unsigned temporaries_made_ = 0;
};

Win32FileSystem::~Win32FileSystem() {
  for (HANDLE file : handles_) {
    if (file != nullptr) CloseHandle(file);
  }
}

HANDLE* Win32FileSystem::Find(int fd) {
  if (fd < kFirstHandle || static_cast<size_t>(fd - kFirstHandle) >= handles_.size()) {
    return nullptr;
  }
  HANDLE* slot = &handles_[static_cast<size_t>(fd - kFirstHandle)];
  return *slot != nullptr ? slot : nullptr;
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
// denied. A directory is refused by the system itself.
HostError Win32FileSystem::Open(const std::string& path, OpenAccess access, int& fd) {
  OpenWay way = WayOf(access);
  HANDLE file = CreateFileA(path.c_str(), way.access, kShareAll, nullptr, way.creation,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return HostErrorFromSystemCode(ERROR_ACCESS_DENIED);
  }
  Keep(file, fd);
  return kNoError;
}

void Win32FileSystem::Keep(HANDLE file, int& fd) {
  size_t slot = 0;
  while (slot < handles_.size() && handles_[slot] != nullptr) ++slot;
  if (slot == handles_.size()) handles_.push_back(nullptr);
  handles_[slot] = file;
  fd = kFirstHandle + static_cast<int>(slot);
}

// A pipe whose writer has gone reads as the end of the file.
HostError Win32FileSystem::Read(int fd, char* buffer, size_t size, size_t& got) {
  HANDLE* file = Find(fd);
  if (file == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  DWORD done = 0;
  DWORD wanted = size < kLargestTransfer ? static_cast<DWORD>(size) : kLargestTransfer;
  if (!ReadFile(*file, buffer, wanted, &done, nullptr)) {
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
  HANDLE* file = Find(fd);
  if (file == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  while (size > 0) {
    DWORD done = 0;
    DWORD wanted = size < kLargestTransfer ? static_cast<DWORD>(size) : kLargestTransfer;
    if (!WriteFile(*file, buffer, wanted, &done, nullptr)) return LastError();
    if (done == 0) return HostErrorFromSystemCode(ERROR_HANDLE_DISK_FULL);
    buffer += done;
    size -= done;
  }
  return kNoError;
}

HostError Win32FileSystem::Seek(int fd, int64_t offset, SeekFrom from, int64_t& position) {
  HANDLE* file = Find(fd);
  if (file == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER reached;
  DWORD method = from == SeekFrom::kEnd ? FILE_END : FILE_BEGIN;
  if (!SetFilePointerEx(*file, distance, &reached, method)) return LastError();
  position = reached.QuadPart;
  return kNoError;
}

HostError Win32FileSystem::Close(int fd) {
  HANDLE* file = Find(fd);
  if (file == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  BOOL closed = CloseHandle(*file);
  *file = nullptr;
  return closed ? kNoError : LastError();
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

// The process number keeps runs apart, the count the files of one run.
HostError Win32FileSystem::CreateTemporary(const std::string& beside, std::string& path, int& fd) {
  static const bool handler_installed = SetConsoleCtrlHandler(RemovePendingOnControl, TRUE) != 0;
  (void)handler_installed;
  size_t separator = beside.find_last_of("\\/:");
  std::string folder = separator == std::string::npos ? "" : beside.substr(0, separator + 1);
  std::string stem = beside.substr(separator == std::string::npos ? 0 : separator + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder + "." + stem + "." + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(++temporaries_made_);
    HoldPending(name);
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      path = name;
      Keep(file, fd);
      return kNoError;
    }
    DWORD error = GetLastError();
    ReleasePending(name);
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      return HostErrorFromSystemCode(error);
    }
  }
  return HostErrorFromSystemCode(ERROR_FILE_EXISTS);
}

HostError Win32FileSystem::Flush(int fd) {
  HANDLE* file = Find(fd);
  if (file == nullptr) return HostErrorFromSystemCode(ERROR_INVALID_HANDLE);
  return FlushFileBuffers(*file) ? kNoError : LastError();
}

HostError Win32FileSystem::Replace(const std::string& from, const std::string& to) {
  DWORD error = ReplaceWhole(from, to);
  if (error == ERROR_SUCCESS) ReleasePending(from);
  return HostErrorFromSystemCode(error);
}

HostError Win32FileSystem::Remove(const std::string& path) {
  if (!DeleteFileA(path.c_str())) return LastError();
  ReleasePending(path);
  return kNoError;
}

// The path that the system reaches through a link, without its "\\?\" prefix; the path
// itself when it is no link or names nothing yet.
HostError Win32FileSystem::FinalTarget(const std::string& path, std::string& target) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    target = path;
    return kNoError;
  }
  HANDLE file = CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return HostErrorFromSystemCode(error);
    target = path;
    return kNoError;
  }
  std::string final_path(MAX_PATH, '\0');
  DWORD length =
      GetFinalPathNameByHandleA(file, final_path.data(), static_cast<DWORD>(final_path.size()), 0);
  if (length >= final_path.size()) {
    final_path.resize(length);
    length = GetFinalPathNameByHandleA(file, final_path.data(),
                                       static_cast<DWORD>(final_path.size()), 0);
  }
  CloseHandle(file);
  if (length == 0 || length >= final_path.size()) {
    target = path;
    return kNoError;
  }
  final_path.resize(length);
  constexpr std::string_view kLongPrefix = "\\\\?\\";
  if (final_path.compare(0, kLongPrefix.size(), kLongPrefix) == 0) {
    final_path.erase(0, kLongPrefix.size());
  }
  target = final_path;
  return kNoError;
}

}  // namespace

std::unique_ptr<FileSystem> MakeWin32FileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace echogrid
