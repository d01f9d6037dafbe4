// The status screen: the framed text screen that is the program's whole user interface.
// Each operation takes its inputs from the fields of run.screen set just before the call
// and shows its result on the display at once.
#pragma once

#include <string>

#include "base/run.h"

namespace echogrid {

// ScreenRows and MonochromeDisplay from the display; a row count below 2 becomes 24.
void QueryDisplay(Run& run);
// Adapts Foreground and Background to the display, writes them back, makes them current.
void SetColours(Run& run);
// Clears the screen and draws the frame, the title block and the separator.
void DrawFrame(Run& run);
// StatusText (cut to 76 characters) centred on the cursor's row, in the current colours.
void ShowCentred(Run& run);
// Blanks columns 2 to 78 of rows ClearFrom to ClearTo.
void ClearRows(Run& run);
// Waits about WaitTime seconds; a key ends the wait early and is consumed. Headless it
// returns at once.
void TimedWait(Run& run);
// BeepFrequency hertz for 2 clock ticks.
void Beep(Run& run);

// Showing a text on row R in colour F: SetColours with F on 0, cursor to row R, ShowCentred.
void ShowOnRow(Run& run, int row, int16_t colour, const std::string& text);

}  // namespace echogrid
