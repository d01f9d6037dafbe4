// The real host on Windows: the console (or headless output), keyboard, clock, file system
// and the process environment. The host's errors are made from the system's own codes
// (HostErrorFromSystemCode), and the system shows no prompt or dialog for a drive that is
// not ready: the operation fails.
#pragma once

#include <memory>

#include "host/host.h"
#include "host/host_error.h"
#include "host/size_bound_file_system.h"

namespace echogrid {

std::unique_ptr<Display> MakeConsoleDisplay();
std::unique_ptr<Keyboard> MakeConsoleKeyboard();
std::unique_ptr<Clock> MakeWin32Clock();
std::unique_ptr<FileSystem> MakeWin32FileSystem();
// The error of a system code (GetLastError); ERROR_SUCCESS is success.
HostError HostErrorFromSystemCode(unsigned long code);
// The environment block in the OEM code page, the one in which the file names are taken.
std::vector<std::string> ProcessEnvironment();

class Win32Host {
 public:
  Win32Host();

 private:
  std::unique_ptr<Display> display_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<FileSystem> file_system_;
  SizeBoundFileSystem bounded_file_system_{*file_system_};

 public:
  Host host;
};

}  // namespace echogrid
