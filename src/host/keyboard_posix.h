// The keyboard of the POSIX host. While standard input is a terminal it is in
// non-canonical, no-echo mode; RestoreTerminal puts the mode of the start back, and so do
// the end of the process and the signals SIGINT, SIGTERM and SIGHUP, which end the process
// with status 128 + the signal after showing the cursor and resetting the colours.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "host/keyboard.h"

namespace echogrid {

// Puts the terminal mode of the start back; nothing when it was not changed.
void RestoreTerminal();

// The length of the first key in bytes that arrived from the terminal: an escape sequence
// (an arrow or function key) and a UTF-8 character count as one key each.
// REQUIRES: !bytes.empty().
size_t KeyLength(std::string_view bytes);

std::unique_ptr<Keyboard> MakeTerminalKeyboard();

}  // namespace echogrid
