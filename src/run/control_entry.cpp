#include "run/control_entry.h"

namespace echogrid {

std::optional<EntryParts> SplitEntry(std::string_view entry) {
  size_t equals = entry.find('=');
  if (equals == std::string_view::npos || equals + 1 >= entry.size()) return std::nullopt;
  std::string value(entry.substr(equals + 1));
  EntryParts parts;
  size_t switch_at = value.find("/D");
  if (switch_at != std::string::npos && switch_at >= 1) {
    parts.d_switch = true;
    value.erase(switch_at);
  }
  size_t blank = value.find(' ');
  if (blank != std::string::npos && blank >= 1) value.erase(blank);
  parts.file = value;
  return parts;
}

std::string_view KindOfEntry(std::string_view entry) { return entry.substr(0, entry.find('=')); }

}  // namespace echogrid
