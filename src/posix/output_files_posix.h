// The POSIX host's output files, all worked from a descriptor of the output's folder:
// trusted links followed, a temporary file of mode 0600 under a name nobody can guess, its
// final mode and owner set through its own descriptor before it is renamed over the
// target, and entries appended whole under a lock. Each returns 0 or an errno value.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "host/file_system.h"

namespace echogrid {

// What an output's work needs of the process and of the run so far.
struct OutputContext {
  uid_t user = 0;      // the effective user: a link of its own, or of root, is followed
  mode_t umask = 022;  // a new output gets 0666 less it
  // The files opened for reading, by device and inode.
  const std::set<std::pair<uint64_t, uint64_t>>* read_files = nullptr;
  // Called, when set, after a temporary file is written and before its mode and owner
  // are set: tests use it to play another user who swaps the file at that moment.
  void (*before_permissions)(void* context, int folder, const std::string& temporary) = nullptr;
  void* hook_context = nullptr;
};

int PlaceOutputFile(const OutputContext& context, const std::string& path, OutputPlace& place);
void ReleaseOutputPlace(OutputPlace& place);
int CreateTemporaryFile(OutputPlace& place, int& fd);
int ReplaceOutputTarget(const OutputContext& context, OutputPlace& place, int fd);
void RemoveTemporaryFile(OutputPlace& place);
int AppendWholeEntry(OutputPlace& place, std::string_view bytes);

}  // namespace echogrid
