#include "host/replaced_file.h"

namespace echogrid {

HostError BeginReplacement(FileSystem& files, const std::string& path, Replacement& replacement) {
  replacement = Replacement{};
  if (HostError error = files.FinalTarget(path, replacement.target); !error.ok()) return error;
  return files.CreateTemporary(replacement.target, replacement.temporary, replacement.fd);
}

HostError CommitReplacement(FileSystem& files, Replacement& replacement) {
  HostError error = files.Flush(replacement.fd);
  HostError closed = files.Close(replacement.fd);
  replacement.fd = -1;
  if (error.ok()) error = closed;
  if (error.ok()) error = files.Replace(replacement.temporary, replacement.target);
  if (!error.ok()) files.Remove(replacement.temporary);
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
