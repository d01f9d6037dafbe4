// Test support on Windows: folders made for a test and removed with everything in them
// afterwards, and a host over the real file system with fake display, keyboard and clock.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "host/fake_host.h"
#include "host/size_bound_file_system.h"
#include "win32/host_win32.h"

namespace echogrid {

// Removes the file or folder, whatever its attributes, with all it holds.
inline void RemoveTree(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileA(path.c_str());
    return;
  }
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = entry.cFileName;
      if (name != "." && name != "..") RemoveTree(path + "\\" + name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryA(path.c_str());
}

// Folders and files made by a test; all of them are removed at its end, and the current
// directory of the start is put back.
class Scratch {
 public:
  Scratch() {
    std::string current(MAX_PATH, '\0');
    current.resize(GetCurrentDirectoryA(MAX_PATH, current.data()));
    start_directory_ = current;
  }
  ~Scratch() {
    SetCurrentDirectoryA(start_directory_.c_str());
    for (auto made = made_.rbegin(); made != made_.rend(); ++made) RemoveTree(*made);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // A new folder under the system's folder for temporary files.
  std::string TemporaryFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    std::string folder = std::string(base) + "echogrid-" + std::to_string(GetCurrentProcessId()) +
                         "-" + std::to_string(made_.size());
    return Folder(folder);
  }
  // The folder, made anew (an old one of the name is removed first).
  std::string Folder(const std::string& path) {
    RemoveTree(path);
    CreateDirectoryA(path.c_str(), nullptr);
    made_.push_back(path);
    return path;
  }
  // A file with the bytes and the attributes (FILE_ATTRIBUTE_HIDDEN ...), in a folder made
  // before. True when it was written.
  static bool File(const std::string& path, const std::string& bytes,
                   DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    ::CloseHandle(file);
    return ok && SetFileAttributesA(path.c_str(), attributes);
  }

 private:
  std::string start_directory_;
  std::vector<std::string> made_;
};

// A host over the Windows file system, with the environment a test gives it.
struct Win32TestHost {
  FakeDisplay display;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  std::unique_ptr<FileSystem> files = MakeWin32FileSystem();
  SizeBoundFileSystem bounded_files{*files};
  Host host{display, keyboard, clock, bounded_files, {}};
};

}  // namespace echogrid
