// One entry of the control file, ECHOGRID.CFG, as a value: what the walk shows and checks,
// and what the reader of its kind is handed.
#pragma once

#include <cstdint>
#include <string>

namespace echogrid {

// The mail networks whose configuration files an entry can name, one for each key.
enum class HubKind : uint8_t { kTnet, kWildmail, kGomail, kPostlink };

struct HubEntry {
  HubKind kind = HubKind::kTnet;
  // The file that the entry names: the text after "=" up to a "/D" or a blank that is not
  // its first character; empty when the entry names no file. The reader is handed the name
  // of the one file that it matches.
  std::string file_name;
  // The file name's last component, as the screen shows it.
  std::string display_name;
  bool d_switch = false;  // a "/D" stands after the first character of the name
  int line_number = 0;    // the entry's line in ECHOGRID.CFG, 1 for the first line
  // The line as the control file keeps it: upper-cased, without its blanks at both ends
  // (run/control_line.h).
  std::string line;
  // The same line in the case it was written in, for the diagnostics to quote.
  std::string written;
};

}  // namespace echogrid
