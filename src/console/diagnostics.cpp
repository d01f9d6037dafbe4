#include "console/diagnostics.h"

#include "host/cp437.h"

namespace echogrid {

void Diagnose(Run& run, std::string_view what) {
  std::string line = "echogrid: ";
  line += what;
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  run.host.display.Diagnose(line);
}

std::string Quoted(std::string_view dos_text) { return "\"" + Cp437ToUtf8(dos_text) + "\""; }

}  // namespace echogrid
