// What an entry of the control file names, read off its text alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace echogrid {

// The file of an entry, the text after "=" up to a "/D" or a blank that is not its first
// character; its last component, as the screen shows it; and whether the "/D" switch
// stands there.
struct EntryParts {
  std::string file;
  std::string display;
  bool d_switch = false;
};

// Nothing when the entry names no file (nothing after "=").
std::optional<EntryParts> SplitEntry(std::string_view entry);

}  // namespace echogrid
