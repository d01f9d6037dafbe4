#include "host/output_guard.h"

#include "host/dos_text.h"

namespace echogrid {

namespace {

// The place is the guarded name's (the same folder, and the same name but for case, as
// the file system places the name itself), or the file that the name stands for now.
bool PlaceIs(FileSystem& files, const OutputPlace& place, const std::string& path) {
  OutputPlace guarded;
  bool same = files.PlaceOutput(path, guarded).ok() && guarded.folder_id == place.folder_id &&
              UpperCase(guarded.name) == UpperCase(place.name);
  files.ReleasePlace(guarded);
  FileId file;
  return same || (place.exists && files.Identify(path, file).ok() && file == place.file_id);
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
