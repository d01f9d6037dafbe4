/*
 * Writes bytes to standard output until none remain, turning a failed write into a HostError.
 */
#include <windows.h>

#include "host/standard_output.h"
#include "win32/host_win32.h"

namespace echogrid {

HostError WriteStandardOutput(std::string_view bytes) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
      return HostErrorFromSystemCode(GetLastError());
    }
    // A successful write of zero bytes could otherwise repeat this loop forever.
    if (written == 0) return HostErrorFromSystemCode(ERROR_WRITE_FAULT);
    bytes.remove_prefix(written);
  }
  return kNoError;
}

}  // namespace echogrid
