// ECHOGRID on Windows: builds the real host and runs the program once.
#include "host/host_win32.h"
#include "base/run.h"
#include "run/run_sequence.h"

int main() {
  echogrid::Win32Host windows;
  echogrid::Run run(windows.host);
  return echogrid::RunProgram(run);
}
