#include "run/control_entry.h"

namespace echogrid {

namespace {

// The text after the last separator that is not the last character; one backward search,
// so that a name of many folders costs no more than its length.
std::string LastComponent(const std::string& name) {
  if (name.size() < 2) return name;
  size_t separator = name.find_last_of("\\/", name.size() - 2);
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

}  // namespace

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
  parts.display = LastComponent(value);
  parts.file = value;
  return parts;
}

bool SwitchStandsAfterName(std::string_view entry) {
  std::optional<EntryParts> parts = SplitEntry(entry);
  if (!parts || !parts->d_switch) return false;
  std::string_view value = entry.substr(entry.find('=') + 1);
  size_t switch_at = value.find("/D");
  std::string_view between = value.substr(parts->file.size(), switch_at - parts->file.size());
  bool apart = between.find_first_not_of(' ') != std::string_view::npos;
  size_t after = switch_at + 2;
  return !apart && (after == value.size() || value[after] == ' ');
}

}  // namespace echogrid
