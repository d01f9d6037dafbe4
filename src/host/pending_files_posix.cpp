#include "host/pending_files_posix.h"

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
  char path[PATH_MAX];
  volatile sig_atomic_t held;
};

// Static because a signal handler is given nothing but the signal number.
PendingPlace pending_places[kPlaces];

}  // namespace

int HoldPendingFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return ENAMETOOLONG;
  for (PendingPlace& place : pending_places) {
    if (place.held) continue;
    std::memcpy(place.path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    place.held = 1;
    return 0;
  }
  return EMFILE;
}

void ReleasePendingFile(const std::string& path) {
  for (PendingPlace& place : pending_places) {
    if (place.held && path == place.path) {
      place.held = 0;
      std::atomic_signal_fence(std::memory_order_seq_cst);
      return;
    }
  }
}

void RemovePendingFiles() {
  for (PendingPlace& place : pending_places) {
    if (place.held) ::unlink(place.path);
  }
}

}  // namespace echogrid
