// The real host on POSIX: the terminal (or headless output), keyboard, clock, file system
// and the process environment. The file system is the POSIX one with read-ahead, one listing
// of each folder for the run and the size bound laid over it. The terminal is restored by
// Restore, by the destructor, and on SIGINT, SIGTERM and SIGHUP, which end the process with
// status 128 + the signal.
#pragma once

#include <memory>

#include "host/host.h"
#include "host/listing_snapshot.h"
#include "host/read_ahead.h"
#include "host/size_bound_file_system.h"

namespace echogrid {

std::vector<std::string> ProcessEnvironment();

class PosixHost {
 public:
  PosixHost();
  ~PosixHost();
  void Restore();

 private:
  std::unique_ptr<Display> display_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<FileSystem> posix_files_;
  ReadAhead read_ahead_{*posix_files_};
  ListingSnapshot listing_snapshot_{read_ahead_};
  SizeBoundFileSystem bounded_file_system_{listing_snapshot_};  // the run's file system

 public:
  Host host;
};

}  // namespace echogrid
