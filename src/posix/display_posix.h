// The display of the POSIX host: the status screen drawn on the terminal in colour, or, with
// the output going elsewhere, printed once as plain text at the end (headless).
#pragma once

#include <memory>

#include "host/display.h"

namespace echogrid {

std::unique_ptr<Display> MakeTerminalDisplay();

}  // namespace echogrid
