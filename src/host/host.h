// The host a run is made with: screen, keyboard, clock, file system and environment.
// Only main builds the real one; tests hand in fakes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/display.h"
#include "host/file_system.h"
#include "host/keyboard.h"

namespace echogrid {

struct Host {
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  FileSystem& file_system;
  // The environment block, one "NAME=value" text per variable, in order.
  std::vector<std::string> environment;
};

// The value of the variable called exactly name, if it is set.
std::optional<std::string> GetEnvironment(const Host& host, std::string_view name);

}  // namespace echogrid
