#include "console/status_screen.h"

#include <cmath>
#include <string>

#include "base/screen_layout.h"

namespace echogrid {

namespace {

constexpr int kFrameRight = 79;        // columns 1 and 79 hold the sides
constexpr int kInsideWidth = 77;       // columns 2 to 78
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

void DrawRule(TextScreen& text, int row, char left, char right) {
  text.SetCursor(row, 1);
  text.Write(left + std::string(kInsideWidth, kHorizontal) + right);
}

void AdaptToMonochrome(StatusScreen& screen) {
  if (screen.Foreground < 8) {
    screen.Foreground = 7;
  } else if (screen.Foreground <= 15) {
    screen.Foreground = 15;
  } else {
    screen.Foreground = 31;
  }
  if (screen.Background < 7) {
    screen.Background = 0;
  } else {
    screen.Background = 7;
    screen.Foreground = 0;
  }
}

void AdaptToColour(StatusScreen& screen) {
  if (screen.Foreground == 31) {
    screen.Foreground = 30;
  } else if (screen.Foreground == 15) {
    screen.Foreground = 14;
  } else if (screen.Foreground == 7) {
    screen.Foreground = 11;
  }
  if (screen.Background == 0) screen.Background = 1;
}

// The time of day in tenths of a second, modulo 1000.
int ClockSample(Run& run) {
  double tenths = std::round(run.host.clock.SecondsSinceMidnight() * 10.0);
  return static_cast<int>(std::fmod(tenths, 1000.0));
}

// Returns once the sample differs from the one taken on entry.
void AwaitNextTenth(Run& run) {
  int first = ClockSample(run);
  do {
    run.host.clock.Pause();
  } while (ClockSample(run) == first);
}

}  // namespace

void QueryDisplay(Run& run) {
  DisplayInfo info = run.host.display.Query();
  StatusScreen& screen = run.screen;
  screen.ScreenRows = static_cast<int16_t>(info.rows < 2 ? 24 : info.rows);
  screen.MonochromeDisplay = info.monochrome ? kTrue : kFalse;
  screen.interactive = info.interactive;
  if (screen.text.rows() != screen.ScreenRows) screen.text.Resize(screen.ScreenRows);
}

void SetColours(Run& run) {
  QueryDisplay(run);
  StatusScreen& screen = run.screen;
  if (screen.MonochromeDisplay != kFalse) {
    AdaptToMonochrome(screen);
  } else {
    AdaptToColour(screen);
  }
  screen.text.SetColours(screen.Foreground, screen.Background);
}

void DrawFrame(Run& run) {
  StatusScreen& screen = run.screen;
  TextScreen& text = screen.text;
  screen.Foreground = kPlainForeground;
  screen.Background = kPlainBackground;
  SetColours(run);
  QueryDisplay(run);
  int rows = screen.ScreenRows;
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
  for (int k = 1; k <= 3; ++k) {
    const std::string& title = screen.TitleLines[static_cast<size_t>(k - 1)];
    if (title.empty()) continue;
    screen.StatusText = title;
    text.SetCursor(k + 1, 1);
    ShowCentred(run);
    screen.SeparatorRow = static_cast<int16_t>(k + 2);
  }
  if (screen.SeparatorRow != 0) DrawRule(text, screen.SeparatorRow, kTeeLeft, kTeeRight);
  run.host.display.Refresh(text);
}

void ShowCentred(Run& run) {
  StatusScreen& screen = run.screen;
  if (screen.StatusText.size() > kLongestCentred) screen.StatusText.resize(kLongestCentred);
  int column = 40 - static_cast<int>(screen.StatusText.size() / 2);
  screen.text.SetColumn(column);
  screen.text.Write(screen.StatusText);
  run.host.display.Refresh(screen.text);
}

void ClearRows(Run& run) {
  StatusScreen& screen = run.screen;
  if (screen.ClearFrom > screen.ClearTo) return;
  for (int row = screen.ClearFrom; row <= screen.ClearTo; ++row) {
    screen.text.SetCursor(row, 2);
    screen.text.Write(std::string(kInsideWidth, ' '));
  }
  run.host.display.Refresh(screen.text);
}

void TimedWait(Run& run) {
  StatusScreen& screen = run.screen;
  if (!screen.interactive) {
    screen.WaitTime = 0;
    return;
  }
  screen.WaitTime = static_cast<int16_t>(screen.WaitTime * 10);
  if (screen.WaitTime < 1) return;
  do {
    AwaitNextTenth(run);
    --screen.WaitTime;
    if (run.host.keyboard.TakeKey()) screen.WaitTime = 0;
  } while (screen.WaitTime > 0);
}

void Beep(Run& run) { run.host.display.Bell(run.screen.BeepFrequency); }

void ShowOnRow(Run& run, int row, int16_t colour, const std::string& text) {
  run.screen.Foreground = colour;
  run.screen.Background = 0;
  SetColours(run);
  run.screen.text.SetCursor(row, 1);
  run.screen.StatusText = text;
  ShowCentred(run);
}

}  // namespace echogrid
