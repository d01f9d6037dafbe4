#include "host/output_guard.h"

#include "host/dos_text.h"

namespace echogrid {

namespace {

// Both hosts' folder separators: a POSIX host path holds no "\\" that separates, as DOS
// names are turned into host paths with "/".
constexpr const char* kSeparators = "/\\";

// A root ("/", "C:\\") keeps its separator.
std::string FolderOf(const std::string& path) {
  size_t separator = path.find_last_of(kSeparators);
  if (separator == std::string::npos) return ".";
  bool root = separator == 0 || path[separator - 1] == ':';
  return path.substr(0, root ? separator + 1 : separator);
}

std::string NameOf(const std::string& path) {
  size_t separator = path.find_last_of(kSeparators);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The place is the guarded name's (the same folder, and the same name but for case), or
// the file that the name stands for now.
bool PlaceIs(FileSystem& files, const OutputPlace& place, const std::string& path) {
  FileId folder;
  if (UpperCase(NameOf(path)) == UpperCase(place.name) &&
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
