// ECHOGRID: builds the real host and runs the program once.
#include "host/host_posix.h"
#include "base/run.h"
#include "run/run_sequence.h"

int main() {
  echogrid::PosixHost posix;
  echogrid::Run run(posix.host);
  int status = echogrid::RunProgram(run);
  posix.Restore();
  return status;
}
