// Folders of the host's own file system for the POSIX-only tests: a scratch folder of a
// test's own, removed with all it holds at the end, the current folder moved into one for a
// while, and the full BBS in a scratch folder that is the current folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "testing/full_bbs.h"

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

// The full BBS's files written into a new scratch folder, which is the current folder while
// the object lives; folder() is empty when no folder could be made.
class FullBbsInScratchFolder {
 public:
  FullBbsInScratchFolder() {
    if (scratch_.path().empty()) return;
    for (const auto& [name, file] : FullBbsFiles()) {
      std::ofstream(scratch_.path() / name, std::ios::binary) << file.bytes;
    }
    in_folder_.emplace(scratch_.path());
  }

  const std::filesystem::path& folder() const { return scratch_.path(); }

 private:
  ScratchFolder scratch_;
  std::optional<CurrentFolderIn> in_folder_;
};

}  // namespace echogrid
