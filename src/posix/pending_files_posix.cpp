#include "posix/pending_files_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace echogrid {

namespace {

// A run writes its report and at most a few other output files at once.
constexpr int kPlaces = 4;

struct PendingPlace {
  int folder;
  char name[NAME_MAX + 1];
  volatile sig_atomic_t held;
};

// Static because a signal handler is given nothing but the signal number.
PendingPlace pending_places[kPlaces];

}  // namespace

int HoldPendingFile(int folder, const std::string& name) {
  if (name.size() > NAME_MAX) return ENAMETOOLONG;
  for (PendingPlace& place : pending_places) {
    if (place.held) continue;
    place.folder = folder;
    std::memcpy(place.name, name.c_str(), name.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    place.held = 1;
    return 0;
  }
  return EMFILE;
}

void ReleasePendingFile(int folder, const std::string& name) {
  for (PendingPlace& place : pending_places) {
    if (place.held && place.folder == folder && name == place.name) {
      place.held = 0;
      std::atomic_signal_fence(std::memory_order_seq_cst);
      return;
    }
  }
}

void RemovePendingFiles() {
  for (PendingPlace& place : pending_places) {
    if (place.held) ::unlinkat(place.folder, place.name, 0);
  }
}

}  // namespace echogrid
