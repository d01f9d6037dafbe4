/*
 * Draws the framed text screen and runs the timed waits. Drawing changes the character grid in
 * console.screen.text first and then hands it to the display with Refresh. SetColours asks the
 * display for its size and kind each time, so later output follows a change, and ShowOnRow builds
 * on it before ShowCentred places the text. TimedWait relies on the interactive flag that
 * QueryDisplay stored last.
 */
#include "console/status_screen.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/screen_layout.h"

namespace echogrid {

namespace {

constexpr int kFrameRight = 79;   // columns 1 and 79 hold the sides
constexpr int kInsideWidth = 77;  // columns 2 to 78
// 76 characters start in column 2 and end in column 77, clear of both sides.
constexpr size_t kLongestCentred = 76;

// Code page 437 box characters of the frame.
constexpr char kTopLeft = static_cast<char>(201);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kVertical = static_cast<char>(186);
constexpr char kTeeLeft = static_cast<char>(204);
constexpr char kTeeRight = static_cast<char>(185);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);

// Writes 1 + 77 + 1 characters, columns 1 to 79; column 80 is left as it was.
void DrawRule(TextScreen& text, int row, char left, char right) {
  text.SetCursor(row, 1);
  text.Write(left + std::string(kInsideWidth, kHorizontal) + right);
}

// Normal, bright and reverse are what a monochrome display shows. Bright white on black,
// the colour of a step under way, becomes reverse video (black on white), so that a running
// step, a finished step (bright) and the frame (normal) all look different.
void AdaptToMonochrome(Colours& colours) {
  // Must be taken before the foreground is changed: 8 to 15 all become 15 below, and a finished
  // step (11 on 0) would then be reversed too.
  bool running_step = colours.foreground == 15 && colours.background == 0;
  if (colours.foreground < 8) {
    colours.foreground = 7;
  } else if (colours.foreground <= 15) {
    colours.foreground = 15;
  } else {
    colours.foreground = 31;
  }
  // Reverse video is for backgrounds from 7 up and for the running step: 15 on 0 gives 0 on 7, but
  // 15 on 5 gives 15 on 0.
  if (colours.background < 7 && !running_step) {
    colours.background = 0;
  } else {
    colours.background = 7;
    colours.foreground = 0;
  }
}

// Replaces only 7, 15 and 31 and a black background: 7 on 0 becomes 11 on 1, while 4 on 0 keeps
// its 4 and 30 on 3 is unchanged.
void AdaptToColour(Colours& colours) {
  if (colours.foreground == 31) {
    colours.foreground = 30;
  } else if (colours.foreground == 15) {
    colours.foreground = 14;
  } else if (colours.foreground == 7) {
    colours.foreground = 11;
  }
  if (colours.background == 0) colours.background = 1;
}

// The time of day in tenths of a second, modulo 1000.
int ClockSample(Console& console) {
  double tenths = std::round(console.host.clock.SecondsSinceMidnight() * 10.0);
  return static_cast<int>(std::fmod(tenths, 1000.0));
}

// Returns once the sample differs from the one taken on entry.
void AwaitNextTenth(Console& console) {
  int first = ClockSample(console);
  // Pauses at least once. A pause longer than a tenth still counts as one change, so a wait can
  // then last longer than asked.
  do {
    console.host.clock.Pause();
    console.host.display.Attend();
  } while (ClockSample(console) == first);
}

}  // namespace

void QueryDisplay(Console& console) {
  DisplayInfo info = console.host.display.Query();
  StatusScreen& screen = console.screen;
  screen.ScreenRows = static_cast<int16_t>(info.rows < 2 ? 24 : info.rows);
  screen.MonochromeDisplay = info.monochrome ? kTrue : kFalse;
  screen.interactive = info.interactive;
  // SetColours comes here for each coloured text, so the grid is resized only when the row count
  // differs.
  if (screen.text.rows() != screen.ScreenRows) screen.text.Resize(screen.ScreenRows);
}

Colours SetColours(Console& console, int16_t foreground, int16_t background) {
  QueryDisplay(console);
  Colours colours{foreground, background};
  if (console.screen.MonochromeDisplay != kFalse) {
    AdaptToMonochrome(colours);
  } else {
    AdaptToColour(colours);
  }
  console.screen.text.SetColours(colours.foreground, colours.background);
  return colours;
}

int16_t DrawFrame(Console& console, const std::array<std::string, 3>& title_lines) {
  StatusScreen& screen = console.screen;
  TextScreen& text = screen.text;
  // The colours come before the clearing, which fills the area with them, column 80 included.
  SetColours(console, kPlainForeground, kPlainBackground);
  QueryDisplay(console);
  int rows = screen.ScreenRows;
  // A viewport left narrower by earlier output would keep rows outside it from being cleared.
  text.SetViewport(1, rows);
  text.ClearViewport();
  DrawRule(text, 1, kTopLeft, kTopRight);
  DrawRule(text, rows, kBottomLeft, kBottomRight);
  for (int row = 2; row < rows; ++row) {
    text.SetCursor(row, 1);
    text.Write(std::string(1, kVertical));
    text.SetCursor(row, kFrameRight);
    text.Write(std::string(1, kVertical));
  }
  int16_t separator_row = 0;
  for (int k = 1; k <= 3; ++k) {
    const std::string& title = title_lines[static_cast<size_t>(k - 1)];
    if (title.empty()) continue;
    text.SetCursor(k + 1, 1);
    ShowCentred(console, title);
    separator_row = static_cast<int16_t>(k + 2);
  }
  // Has to follow the sides, because its tees replace the side characters on that row.
  if (separator_row != 0) DrawRule(text, separator_row, kTeeLeft, kTeeRight);
  console.host.display.Refresh(text);
  return separator_row;
}

void ShowCentred(Console& console, std::string text) {
  StatusScreen& screen = console.screen;
  // Cut before it is stored, so StatusText holds exactly what is shown.
  if (text.size() > kLongestCentred) text.resize(kLongestCentred);
  screen.StatusText = std::move(text);
  // 43 characters give 40 - 21 = 19, an empty text gives 40. Nothing is padded, so the ends of a
  // longer text on the row stay visible.
  int column = 40 - static_cast<int>(screen.StatusText.size() / 2);
  screen.text.SetColumn(column);
  screen.text.Write(screen.StatusText);
  console.host.display.Refresh(screen.text);
}

void ClearRows(Console& console, int16_t from, int16_t to) {
  if (from > to) return;
  for (int row = from; row <= to; ++row) {
    console.screen.text.SetCursor(row, 2);
    console.screen.text.Write(std::string(kInsideWidth, ' '));
  }
  console.host.display.Refresh(console.screen.text);
}

void TimedWait(Console& console, int16_t seconds) {
  if (!console.screen.interactive) return;
  // The tenths must fit 16 bits, so seconds may go up to 3276.
  int16_t tenths = static_cast<int16_t>(seconds * 10);
  if (tenths < 1) return;
  do {
    AwaitNextTenth(console);
    --tenths;
    // Looked at only after a tenth has passed, so a key that is already waiting ends the wait at
    // the first change of the sample.
    if (console.host.keyboard.TakeKey()) tenths = 0;
  } while (tenths > 0);
}

void Beep(Console& console, int16_t frequency) { console.host.display.Bell(frequency); }

void ShowOnRow(Console& console, int row, int16_t colour, const std::string& text) {
  SetColours(console, colour, kPlainBackground);
  console.screen.text.SetCursor(row, 1);
  ShowCentred(console, text);
}

}  // namespace echogrid
