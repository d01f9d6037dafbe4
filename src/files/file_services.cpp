#include "files/file_services.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "host/dos_errors.h"
#include "host/dos_names.h"
#include "host/host_error.h"

namespace echogrid {

namespace {

constexpr int16_t kHostDosVersion = 330;
constexpr uint8_t kAccessBits = 0x03;  // the sharing bits above them have no use here
constexpr uint8_t kAccessWriteOnly = 1;
constexpr uint8_t kAccessReadWrite = 2;
constexpr int kLargestHandle = 65535;

// The ECode of the host's error, which is kept for the diagnostics.
int16_t ResultOf(Console& console, const HostError& error) {
  if (error.ok()) return 0;
  console.host_error = error;
  return ECodeOf(error);
}

// Handle 0 means no file, and the standard streams are never a data file's handle.
bool IsFileHandle(uint16_t handle) { return handle > 2; }

int16_t CloseFile(Console& console, uint16_t handle) {
  if (!IsFileHandle(handle)) return kECodeInvalidHandle;
  return ResultOf(console, console.host.file_system.Close(handle));
}

int16_t OpenExisting(Console& console, std::string_view name, uint8_t open_mode, uint16_t& handle) {
  uint8_t access = open_mode & kAccessBits;
  if (access > kAccessReadWrite) return kECodeInvalidAccessCode;
  std::string path;
  if (HostError error = ResolveDosName(console.host, name, ResolveFor::kExisting, path);
      !error.ok()) {
    return ResultOf(console, error);
  }
  int fd = -1;
  OpenAccess mode = access == kAccessReadWrite || access == kAccessWriteOnly
                        ? OpenAccess::kReadWrite
                        : OpenAccess::kRead;
  if (HostError error = console.host.file_system.Open(path, mode, fd); !error.ok()) {
    return ResultOf(console, error);
  }
  if (fd > kLargestHandle) {
    console.host.file_system.Close(fd);
    return kECodeTooManyOpenFiles;
  }
  handle = static_cast<uint16_t>(fd);
  return 0;
}

}  // namespace

int16_t QueryDosVersion() { return kHostDosVersion; }

// The function code and the attribute word do not change how an existing file opens.
// Access code 1 (write only) opens for reading and writing, which gives a read-only file
// the same refusal; access code 3 is refused as an invalid access code.
void OpenFile(Console& console, int16_t, const std::string& name, uint8_t open_mode, uint16_t,
              uint16_t& handle) {
  std::string_view bare = std::string_view(name).substr(0, name.find('\0'));
  if (bare.empty()) {
    console.ECode = CloseFile(console, handle);
    return;
  }
  try {
    console.ECode = OpenExisting(console, bare, open_mode, handle);
  } catch (const std::bad_alloc&) {
    console.ECode = kECodeInsufficientMemory;
  }
}

// A size beyond 32 bits is given as the largest 32-bit value.
void FileSize(Console& console, uint16_t handle, uint32_t& size) {
  if (!IsFileHandle(handle)) {
    console.ECode = kECodeInvalidHandle;
    return;
  }
  FileSystem& files = console.host.file_system;
  int64_t position = 0;
  HostError first = files.Seek(handle, 0, SeekFrom::kEnd, position);
  if (first.ok()) size = static_cast<uint32_t>(std::min<int64_t>(position, UINT32_MAX));
  HostError second = files.Seek(handle, 0, SeekFrom::kStart, position);
  console.ECode = ResultOf(console, !first.ok() ? first : second);
}

// The function code is always 0, read.
void ReadAt(Console& console, uint16_t handle, int16_t, uint32_t position, std::string& buffer,
            uint16_t& count) {
  if (!IsFileHandle(handle)) {
    console.ECode = kECodeInvalidHandle;
    return;
  }
  FileSystem& files = console.host.file_system;
  if (position != 0) {
    int64_t reached = 0;
    if (HostError error = files.Seek(handle, position, SeekFrom::kStart, reached); !error.ok()) {
      console.ECode = ResultOf(console, error);
      return;
    }
  }
  size_t wanted = std::min<size_t>(count, buffer.size());
  size_t done = 0;
  while (done < wanted) {
    size_t got = 0;
    HostError error = files.Read(handle, buffer.data() + done, wanted - done, got);
    if (!error.ok()) {
      console.ECode = ResultOf(console, error);
      return;
    }
    if (got == 0) break;
    done += got;
  }
  count = static_cast<uint16_t>(done);
  console.ECode = 0;
}

std::string_view HeldBytes(Console& console, uint16_t handle, uint32_t position) {
  if (!IsFileHandle(handle)) return {};
  size_t size = SIZE_MAX;
  const char* bytes = console.host.file_system.HeldBytes(handle, position, size);
  if (!bytes || size == 0) return {};
  console.ECode = 0;
  return std::string_view(bytes, size);
}

void CloseHandle(FileSystem& files, uint16_t handle) {
  if (IsFileHandle(handle)) files.Close(handle);
}

}  // namespace echogrid
