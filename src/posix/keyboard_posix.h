// The keyboard of the POSIX host and the terminal's signals. While the screen is drawn and
// standard input is a terminal, it is in non-canonical, no-echo mode; RestoreTerminal puts
// the mode of the start back, and so do the end of the process and the signals SIGINT,
// SIGTERM and SIGHUP, which end the process with status 128 + the signal after showing the
// cursor, resetting the colours and writing "echogrid: interrupted" below the screen.
// SIGTSTP (Ctrl-Z) gives the terminal back the same way and stops; SIGCONT takes it again,
// and SIGCONT and SIGWINCH (a resize) ask the display to draw the screen anew.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "host/keyboard.h"

namespace echogrid {

// Puts the terminal mode of the start back; nothing when it was not changed.
void RestoreTerminal();

// True when the screen can be drawn: standard output is a terminal whose TERM is set and is
// not "dumb" (one that cannot address the cursor). Otherwise the run is headless.
bool TerminalCanDraw();
// Tells the signal handlers that the screen is drawn on standard output, and whether
// standard error goes elsewhere. REQUIRES: called before the keyboard is made.
void NoteScreenDrawn(bool errors_elsewhere);
// True once after each resize or return from a stop: the screen must be drawn anew.
bool TakeRepaintRequest();

// The length of the first key in bytes that arrived from the terminal: an escape sequence
// (an arrow or function key) and a UTF-8 character count as one key each.
// REQUIRES: !bytes.empty().
size_t KeyLength(std::string_view bytes);

std::unique_ptr<Keyboard> MakeTerminalKeyboard();

}  // namespace echogrid
