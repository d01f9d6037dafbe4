#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/standard_output.h"
#include "posix/descriptors_posix.h"
#include "posix/host_error_posix.h"

namespace echogrid {

namespace {

// The end that SIGPIPE gives where it is not ignored: no word, the signal's status.
void EndAsByBrokenPipe() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t broken_pipe;
  sigemptyset(&broken_pipe);
  sigaddset(&broken_pipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &broken_pipe, nullptr);
  raise(SIGPIPE);
}

}  // namespace

HostError WriteStandardOutput(std::string_view bytes) {
  int error = WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
  if (error == EPIPE) EndAsByBrokenPipe();
  return HostErrorFromErrno(error);
}

}  // namespace echogrid
