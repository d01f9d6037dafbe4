// What an entry of the control file names, read off its text alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace echogrid {

// The file of an entry, the text after "=" up to a "/D" or a blank that is not its first
// character, and whether the "/D" switch stands there.
struct EntryParts {
  std::string file;
  bool d_switch = false;
};

// Nothing when the entry names no file (nothing after "=").
std::optional<EntryParts> SplitEntry(std::string_view entry);

// The key of an entry without its "=": TNET, WILDMAIL, GOMAIL or POSTLINK.
std::string_view KindOfEntry(std::string_view entry);

}  // namespace echogrid
