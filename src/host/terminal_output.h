// What a terminal receives for the virtual text screen: the VT/ANSI bytes that bring the
// terminal from the screen last shown to the current one, and the plain text of the final
// screen that is printed when the program runs headless.
#pragma once

#include <cstdint>
#include <string>

#include "host/text_screen.h"

namespace echogrid {

struct RenderOptions {
  bool colour = true;  // false: attributes as plain, bold and reverse only
  int rows = 25;       // the terminal's size; cells beyond it are not drawn
  int columns = 80;
};

// The SGR parameters of a PC attribute, beginning with a reset ("0;96;44", "0;1;7").
// In colour the CGA colours map to the ANSI colours of the same name, 8-15 to the bright
// set; blink adds 5. Without colour: bold for a bright foreground, reverse for any
// background but black, blink 5.
std::string AttributeSgr(uint8_t attribute, bool colour);

// Cursor positioning, SGR and UTF-8 text for every cell of current that differs from
// shown; with no screen shown yet (or one of another height) every cell is drawn and
// columns beyond the 80th are cleared. The cursor's visibility is left alone.
std::string RenderDifference(const TextScreen* shown, const TextScreen& current,
                             const RenderOptions& options);

// Every row of the screen in UTF-8 without its trailing blanks, each ended by "\n".
std::string ScreenDump(const TextScreen& screen);

}  // namespace echogrid
