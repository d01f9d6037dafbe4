/*
 * Carries one Replacement from placing and checking through writing to the rename. A failure
 * before the temporary file exists releases the place at once; after that, CommitReplacement or
 * AbandonReplacement has to be called to give up the descriptor and the place. The parts functions
 * run the same sequence, or bypass it for standard output.
 */
#include "host/replaced_file.h"

namespace echogrid {

HostError PlaceOutput(FileSystem& files, const OutputName& output, const OutputGuard& guard,
                      OutputPlace& place, std::string& refusal) {
  HostError error = files.PlaceOutput(output.path, place);
  refusal = place.refusal;
  if (error.ok()) {
    // The guard judges the place that was found, so it can only run once placing has succeeded.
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
    // Marks that there is no descriptor to close, should AbandonReplacement follow.
    replacement.fd = -1;
    files.ReleasePlace(replacement.place);
  }
  return error;
}

HostError CommitReplacement(FileSystem& files, Replacement& replacement) {
  // Flushed before the rename, or a crash could leave the target's name on incomplete contents.
  HostError error = files.Flush(replacement.fd);
  if (error.ok()) error = files.ReplaceTarget(replacement.place, replacement.fd);
  // Closed whatever happened before; its error is reported only if no earlier step failed.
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

HostError BeginPartsOutput(Host& host, const OutputName& output, const OutputGuard& guard,
                           PartsOutput& out, std::string& refusal) {
  out = PartsOutput{};
  out.to_standard_output = output.path == "-";
  if (out.to_standard_output) return kNoError;
  HostError error = BeginReplacement(host.file_system, output, guard, out.replacement);
  refusal = out.replacement.refusal;
  return error;
}

HostError WritePart(Host& host, PartsOutput& out, std::string_view part) {
  if (out.to_standard_output) return host.display.WriteOutput(part);
  HostError error = host.file_system.Write(out.replacement.fd, part.data(), part.size());
  if (!error.ok()) AbandonReplacement(host.file_system, out.replacement);
  return error;
}

HostError FinishPartsOutput(Host& host, PartsOutput& out, std::string& refusal) {
  if (out.to_standard_output) return kNoError;
  HostError error = CommitReplacement(host.file_system, out.replacement);
  // replacement.refusal is filled only at the beginning, so a refusal at the rename is read from
  // the place.
  refusal = out.replacement.place.refusal;
  return error;
}

}  // namespace echogrid
