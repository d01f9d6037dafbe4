#include "host/replaced_file.h"

namespace echogrid {

HostError PlaceOutput(FileSystem& files, const OutputName& output, const OutputGuard& guard,
                      OutputPlace& place, std::string& refusal) {
  HostError error = files.PlaceOutput(output.path, place);
  refusal = place.refusal;
  if (error.ok()) {
    refusal = GuardRefusal(files, guard, place, output.what);
    if (!refusal.empty()) error = MakeHostError(ErrorKind::kAccessDenied);
  }
  if (!error.ok()) files.ReleasePlace(place);
  return error;
}

HostError BeginReplacement(FileSystem& files, const OutputName& output, const OutputGuard& guard,
                           Replacement& replacement) {
  replacement = Replacement{};
  HostError error = PlaceOutput(files, output, guard, replacement.place, replacement.refusal);
  if (!error.ok()) return error;
  error = files.CreateTemporary(replacement.place, replacement.fd);
  if (!error.ok()) {
    replacement.fd = -1;
    files.ReleasePlace(replacement.place);
  }
  return error;
}

HostError CommitReplacement(FileSystem& files, Replacement& replacement) {
  HostError error = files.Flush(replacement.fd);
  if (error.ok()) error = files.ReplaceTarget(replacement.place, replacement.fd);
  HostError closed = files.Close(replacement.fd);
  replacement.fd = -1;
  if (error.ok()) error = closed;
  files.RemoveTemporary(replacement.place);
  files.ReleasePlace(replacement.place);
  return error;
}

void AbandonReplacement(FileSystem& files, Replacement& replacement) {
  if (replacement.fd >= 0) files.Close(replacement.fd);
  replacement.fd = -1;
  files.RemoveTemporary(replacement.place);
  files.ReleasePlace(replacement.place);
}

}  // namespace echogrid
