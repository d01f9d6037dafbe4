// An output file that takes the place of an old one only once it is whole. It is written
// to a temporary file in the target's folder (for a symbolic link, the folder of the file
// it leads to, so that the link stays a link), put on the disk and renamed over the target
// in one step, keeping the old file's permission bits. Until then the old file stays byte
// for byte as it was; a failure, AbandonReplacement, or an end of the process by SIGINT,
// SIGTERM or SIGHUP removes the temporary file. A hard link to the old file keeps the old
// contents under its other name.
// Any output file can be written this way: BeginReplacement, FileSystem::Write on fd, then
// CommitReplacement (or AbandonReplacement). Each returns kNoError or the host's error.
#pragma once

#include <string>

#include "host/file_system.h"

namespace echogrid {

struct Replacement {
  std::string target;     // the file that the commit replaces
  std::string temporary;  // the file being written; empty once it is renamed or removed
  int fd = -1;            // open for writing until the commit or the abandon
};

// Opens the temporary file for the host path.
HostError BeginReplacement(FileSystem& files, const std::string& path, Replacement& replacement);

// Flushes, closes and renames the temporary file over the target. On failure (also a
// target that is no regular file, or may not be written) the temporary file is removed and
// the target is as it was.
HostError CommitReplacement(FileSystem& files, Replacement& replacement);

// Closes and removes the temporary file; the target is as it was. Nothing when none is
// left.
void AbandonReplacement(FileSystem& files, Replacement& replacement);

}  // namespace echogrid
