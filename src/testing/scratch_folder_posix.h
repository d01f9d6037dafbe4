// Folders of the host's own file system for the POSIX-only tests: a scratch folder of a
// test's own, removed with all it holds at the end, and the current folder moved into one
// for a while.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace echogrid {

class ScratchFolder {
 public:
  // A new folder under the system's temporary folder; path() is empty when none was made.
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "echogrid-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The current folder is the given one while the object lives, and the old one again after.
class CurrentFolderIn {
 public:
  explicit CurrentFolderIn(const std::filesystem::path& folder)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolderIn() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  CurrentFolderIn(const CurrentFolderIn&) = delete;
  CurrentFolderIn& operator=(const CurrentFolderIn&) = delete;

 private:
  std::filesystem::path old_;
};

}  // namespace echogrid
