// The status screen: the framed text screen that is the program's whole user interface.
// Each operation takes what it shows as its arguments and shows it on the display at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"

namespace echogrid {

// The colours that SetColours made current.
struct Colours {
  int16_t foreground;
  int16_t background;
};

// ScreenRows and MonochromeDisplay from the display; a row count below 2 becomes 24.
void QueryDisplay(Console& console);
// Adapts the colours to the display, makes them current and returns them as adapted.
Colours SetColours(Console& console, int16_t foreground, int16_t background);
// Clears the screen and draws the frame, the title lines that are not empty on rows 2 to 4,
// and the separator below the last of them. Returns the separator's row, 0 when all three
// title lines are empty.
int16_t DrawFrame(Console& console, const std::array<std::string, 3>& title_lines);
// The text (cut to 76 characters) centred on the cursor's row, in the current colours; it
// stays in StatusText.
void ShowCentred(Console& console, std::string text);
// Blanks columns 2 to 78 of rows from to to.
void ClearRows(Console& console, int16_t from, int16_t to);
// Waits about the seconds; a key ends the wait early and is consumed. Headless it returns
// at once.
void TimedWait(Console& console, int16_t seconds);
// The frequency in hertz for 2 clock ticks.
void Beep(Console& console, int16_t frequency);

// Showing a text on row R in colour F: SetColours with F on 0, cursor to row R, ShowCentred.
void ShowOnRow(Console& console, int row, int16_t colour, const std::string& text);

}  // namespace echogrid
