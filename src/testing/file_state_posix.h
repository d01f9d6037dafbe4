// What a file of the host looked like (kind, owner, group, mode, bytes or link text, read
// without following a link), to show that a run left the files outside its folder alone.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

namespace echogrid {

struct FileState {
  bool exists = false;
  mode_t mode = 0;  // the kind and all permission bits
  uid_t owner = 0;
  gid_t group = 0;
  std::string bytes;  // a regular file's; a link's text
  bool operator==(const FileState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FileState& state) {
  if (!state.exists) return out << "(none)";
  return out << "mode 0" << std::oct << state.mode << std::dec << ", owner " << state.owner << ":"
             << state.group << ", " << state.bytes.size() << " bytes \""
             << state.bytes.substr(0, 40) << "\"";
}

inline FileState StateOf(const std::filesystem::path& path) {
  FileState state;
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) return state;
  state = FileState{true, status.st_mode, status.st_uid, status.st_gid, ""};
  if (S_ISLNK(status.st_mode)) {
    state.bytes = std::filesystem::read_symlink(path).string();
  } else if (S_ISREG(status.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    state.bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  return state;
}

// Every entry below the folder, by its path, except the one folder left out and what it
// holds.
inline std::map<std::string, FileState> StatesBelow(const std::filesystem::path& folder,
                                                    const std::filesystem::path& left_out = {}) {
  std::map<std::string, FileState> states;
  for (auto entry = std::filesystem::recursive_directory_iterator(folder);
       entry != std::filesystem::recursive_directory_iterator(); ++entry) {
    if (entry->path() == left_out) {
      entry.disable_recursion_pending();
      continue;
    }
    states[entry->path().string()] = StateOf(entry->path());
  }
  return states;
}

}  // namespace echogrid
