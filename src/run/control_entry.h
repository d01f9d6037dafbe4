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

// True when the entry's "/D" is the switch after its file name: only blanks stand between
// the name and the "/D", and the "/D" ends the entry or a blank follows it. False for a "/D"
// in a remark ("TNET=HUB2.CFG  SEE /DOCS") or one that begins a longer word, and for an
// entry without the switch.
bool SwitchStandsAfterName(std::string_view entry);

}  // namespace echogrid
