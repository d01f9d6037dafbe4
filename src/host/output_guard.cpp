#include "host/output_guard.h"

#include <algorithm>

namespace echogrid {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return upper(x) == upper(y); });
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The place is the guarded name's (same folder, same name but for case), or the file
// that the name stands for now.
bool PlaceIs(FileSystem& files, const OutputPlace& place, const std::string& path) {
  FileId folder;
  if (SameNameIgnoringCase(NameOf(path), place.name) &&
      files.Identify(FolderOf(path), folder).ok() && folder == place.folder_id) {
    return true;
  }
  FileId file;
  return place.exists && files.Identify(path, file).ok() && file == place.file_id;
}

}  // namespace

void Guard(OutputGuard& guard, std::string path, std::string what) {
  for (const GuardedName& name : guard.names) {
    if (name.path == path && name.what == what) return;
  }
  guard.names.push_back(GuardedName{std::move(path), std::move(what)});
}

std::string GuardRefusal(FileSystem& files, const OutputGuard& guard, const OutputPlace& place,
                         std::string_view own) {
  if (place.read_by_run) return "is a file that this run reads";
  for (const GuardedName& name : guard.names) {
    if (name.what != own && PlaceIs(files, place, name.path)) return "is " + name.what;
  }
  return "";
}

}  // namespace echogrid
