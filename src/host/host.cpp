/*
 * Looks a variable up by scanning the environment block in order, so the first of two entries with
 * the same name wins.
 */
#include "host/host.h"

namespace echogrid {

std::optional<std::string> GetEnvironment(const Host& host, std::string_view name) {
  for (const std::string& variable : host.environment) {
    // The size test comes first because it makes the index of the '=' valid. The '=' must follow
    // directly: PATH does not match "PATHEXT=x", while "PATH=" gives an empty string, not nullopt.
    if (variable.size() > name.size() && variable.compare(0, name.size(), name) == 0 &&
        variable[name.size()] == '=') {
      return variable.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

}  // namespace echogrid
