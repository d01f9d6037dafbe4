#include "host/replaced_file.h"

namespace echogrid {

int BeginReplacement(FileSystem& files, const std::string& path, Replacement& replacement) {
  replacement = Replacement{};
  if (int error = files.FinalTarget(path, replacement.target); error != 0) return error;
  return files.CreateTemporary(replacement.target, replacement.temporary, replacement.fd);
}

int CommitReplacement(FileSystem& files, Replacement& replacement) {
  int error = files.Flush(replacement.fd);
  int closed = files.Close(replacement.fd);
  replacement.fd = -1;
  if (error == 0) error = closed;
  if (error == 0) error = files.Replace(replacement.temporary, replacement.target);
  if (error != 0) files.Remove(replacement.temporary);
  replacement.temporary.clear();
  return error;
}

void AbandonReplacement(FileSystem& files, Replacement& replacement) {
  if (replacement.fd >= 0) files.Close(replacement.fd);
  replacement.fd = -1;
  if (!replacement.temporary.empty()) files.Remove(replacement.temporary);
  replacement.temporary.clear();
}

}  // namespace echogrid
