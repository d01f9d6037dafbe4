// The display and keyboard of the Windows host. Interactive when standard output is a
// console: the screen's cells go to the console window as they are, each a code page 437
// character and a PC colour attribute (the console's attributes are the CGA colours), and
// the console's cursor follows the screen's. Headless otherwise: nothing is drawn and the
// final screen is printed as plain UTF-8 text, as on POSIX. Keys come from the console's
// input, when standard input is one.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/cp437.h"
#include "host/terminal_output.h"
#include "win32/host_win32.h"

namespace echogrid {

namespace {

constexpr int kHeadlessRows = 25;
constexpr DWORD kBellMilliseconds = 110;  // 2 clock ticks of 1/18.2 s
// A blinking foreground shows steady: the console would show the bit as a bright background.
constexpr WORD kAttributeBits = 0x7F;

bool MonochromeWanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0';
}

// Returns 0 or the system's error code of the write that failed.
DWORD Send(HANDLE output, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
      return GetLastError();
    }
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(written);
  }
  return 0;
}

class ConsoleDisplay : public Display {
 public:
  ConsoleDisplay();

  DisplayInfo Query() override { return info_; }
  void Refresh(const TextScreen& screen) override;
  void Bell(int frequency) override;
  void Finish(const TextScreen& screen) override;
  void Diagnose(std::string_view line) override;
  // The console keeps the window's cells itself; nothing needs drawing anew.
  void Attend() override {}
  HostError WriteOutput(std::string_view bytes) override {
    return HostErrorFromSystemCode(Send(output_, bytes));
  }

 private:
  void PlaceCursor(const TextScreen& screen);

  HANDLE output_;
  DisplayInfo info_;
  COORD origin_{};         // the console cell of row 1, column 1: the window's top left corner
  bool finished_ = false;  // the screen is finished: the console is the user's again
  // The diagnostics given while the screen was shown in the console that standard error
  // is, for below the screen once it is finished.
  std::vector<std::string> kept_;
  SHORT columns_ = TextScreen::kColumns;
};

// The window's size is taken once: the frame is drawn for the rows there are at start.
ConsoleDisplay::ConsoleDisplay() : output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
  CONSOLE_SCREEN_BUFFER_INFO console;
  info_.interactive = GetConsoleScreenBufferInfo(output_, &console) != 0;
  if (!info_.interactive) {
    info_.rows = kHeadlessRows;
    info_.monochrome = false;
    return;
  }
  int rows = console.srWindow.Bottom - console.srWindow.Top + 1;
  info_.rows = rows >= 2 ? rows : 24;
  info_.monochrome = MonochromeWanted();
  origin_ = {console.srWindow.Left, console.srWindow.Top};
  SHORT room = static_cast<SHORT>(console.dwSize.X - origin_.X);
  if (room < columns_) columns_ = room;
}

void ConsoleDisplay::PlaceCursor(const TextScreen& screen) {
  COORD cursor = {static_cast<SHORT>(origin_.X + screen.cursor_column() - 1),
                  static_cast<SHORT>(origin_.Y + screen.cursor_row() - 1)};
  SetConsoleCursorPosition(output_, cursor);
}

void ConsoleDisplay::Refresh(const TextScreen& screen) {
  if (!info_.interactive || columns_ <= 0) return;
  SHORT rows = static_cast<SHORT>(screen.rows());
  std::vector<CHAR_INFO> cells(static_cast<size_t>(rows) * static_cast<size_t>(columns_));
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const Cell& cell = screen.At(row, column);
      CHAR_INFO& shown = cells[static_cast<size_t>((row - 1) * columns_ + column - 1)];
      shown.Char.UnicodeChar = static_cast<WCHAR>(Cp437CodePoint(cell.character));
      shown.Attributes = cell.attribute & kAttributeBits;
    }
  }
  SMALL_RECT area = {origin_.X, origin_.Y, static_cast<SHORT>(origin_.X + columns_ - 1),
                     static_cast<SHORT>(origin_.Y + rows - 1)};
  WriteConsoleOutputW(output_, cells.data(), COORD{columns_, rows}, COORD{0, 0}, &area);
  PlaceCursor(screen);
}

void ConsoleDisplay::Bell(int frequency) {
  if (info_.interactive) ::Beep(static_cast<DWORD>(frequency), kBellMilliseconds);
}

// The console keeps the colours it had for its own text: only the cells were coloured.
void ConsoleDisplay::Finish(const TextScreen& screen) {
  if (!info_.interactive) {
    Send(output_, ScreenDump(screen));
    return;
  }
  Refresh(screen);
  Send(output_, "\r\n");
  finished_ = true;
  std::string below;
  for (const std::string& line : kept_) below += line + "\r\n";
  kept_.clear();
  if (!below.empty()) Send(GetStdHandle(STD_ERROR_HANDLE), below);
}

// Standard error that is a console shows the same window as the screen.
void ConsoleDisplay::Diagnose(std::string_view line) {
  HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode;
  if (info_.interactive && !finished_ && GetConsoleMode(errors, &mode) != 0) {
    kept_.emplace_back(line);
    return;
  }
  Send(errors, std::string(line) + "\r\n");
}

bool IsModifierKey(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

// A key is a key press other than a shift key alone, as the BIOS keyboard buffer has it;
// releases, mouse and window events are read past.
class ConsoleKeyboard : public Keyboard {
 public:
  ConsoleKeyboard() : input_(GetStdHandle(STD_INPUT_HANDLE)) {
    DWORD mode;
    console_ = GetConsoleMode(input_, &mode) != 0;
  }

  bool TakeKey() override {
    if (!console_) return false;
    DWORD waiting = 0;
    while (GetNumberOfConsoleInputEvents(input_, &waiting) && waiting > 0) {
      INPUT_RECORD event;
      DWORD read = 0;
      if (!ReadConsoleInputW(input_, &event, 1, &read) || read == 0) return false;
      if (event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown &&
          !IsModifierKey(event.Event.KeyEvent.wVirtualKeyCode)) {
        return true;
      }
    }
    return false;
  }

 private:
  HANDLE input_;
  bool console_ = false;
};

}  // namespace

std::unique_ptr<Display> MakeConsoleDisplay() { return std::make_unique<ConsoleDisplay>(); }

std::unique_ptr<Keyboard> MakeConsoleKeyboard() { return std::make_unique<ConsoleKeyboard>(); }

}  // namespace echogrid
