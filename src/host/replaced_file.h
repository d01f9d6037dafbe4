// The output files of a run, written safely in a folder shared with other users. An output
// is placed first (host/file_system.h: a trusted link followed, the folder held open) and
// checked against the guard (host/output_guard.h); nothing is written to a refused place.
//
// A replaced output takes the place of the old file only once it is whole: it is written
// to a temporary file in the target's folder, put on the disk and renamed over the target
// in one step. Until then the old file stays byte for byte as it was; a failure,
// AbandonReplacement, or an end of the process by SIGINT, SIGTERM or SIGHUP removes the
// temporary file. A hard link to the old file keeps the old contents under its other name.
// BeginReplacement, FileSystem::Write on fd, then CommitReplacement (or
// AbandonReplacement). Each returns kNoError or the host's error; a refusal is
// kAccessDenied with refusal saying why.
#pragma once

#include <string>
#include <string_view>

#include "host/file_system.h"
#include "host/host.h"
#include "host/output_guard.h"

namespace echogrid {

struct Replacement {
  OutputPlace place;
  int fd = -1;          // the temporary file, open for writing until the commit or the abandon
  std::string refusal;  // why the output was refused; empty when it was not
};

// The output's host path, and what it is: the guard's names of that what are its own.
struct OutputName {
  std::string path;
  std::string what;  // "the report", "the claims table", ...
};

// Places the output and checks it; on failure nothing is held and refusal says why when
// it was refused.
HostError PlaceOutput(FileSystem& files, const OutputName& output, const OutputGuard& guard,
                      OutputPlace& place, std::string& refusal);

// Places the output, checks it and opens its temporary file.
HostError BeginReplacement(FileSystem& files, const OutputName& output, const OutputGuard& guard,
                           Replacement& replacement);

// Flushes the temporary file, renames it over the target and closes it. On failure the
// temporary file is removed and the target is as it was.
HostError CommitReplacement(FileSystem& files, Replacement& replacement);

// Closes and removes the temporary file; the target is as it was. Nothing when none is
// left.
void AbandonReplacement(FileSystem& files, Replacement& replacement);

// An output written part by part: to standard output when its path is "-", else through a
// replacement. BeginPartsOutput, WritePart for each part, then FinishPartsOutput; after a
// failure of any of them nothing more is to be called, and a replacement is abandoned. A
// refusal, when placing or when replacing the target, says why in refusal.
struct PartsOutput {
  bool to_standard_output = false;
  Replacement replacement;
};
HostError BeginPartsOutput(Host& host, const OutputName& output, const OutputGuard& guard,
                           PartsOutput& out, std::string& refusal);
HostError WritePart(Host& host, PartsOutput& out, std::string_view part);
HostError FinishPartsOutput(Host& host, PartsOutput& out, std::string& refusal);

}  // namespace echogrid
