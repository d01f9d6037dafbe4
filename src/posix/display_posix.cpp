// The display of the POSIX host. Interactive when standard output is a terminal that can
// address the cursor: what the terminal showed is scrolled up into its scrollback, then the
// screen is drawn with VT/ANSI sequences as it changes, on the normal screen (no alternate
// screen), with the cursor hidden until the end; after a resize or a return from a stop it
// is drawn anew, whole, clipped to the terminal's size. Headless otherwise (also with TERM
// dumb or unset): not one escape sequence, and the final screen is printed as plain UTF-8.
// Diagnostics go to standard error at once, except while the screen is drawn on the
// terminal that standard error is: then they are kept and written below the screen once it
// is finished.
#include "posix/display_posix.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal_output.h"
#include "posix/host_error_posix.h"
#include "posix/keyboard_posix.h"

namespace echogrid {

namespace {

constexpr int kHeadlessRows = 25;
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kResetColours[] = "\x1b[0m";
constexpr long kBellNanoseconds = 110'000'000;  // 2 clock ticks of 1/18.2 s

constexpr char kClearScreen[] = "\x1b[0m\x1b[H\x1b[2J";

bool MonochromeWanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0';
}

// Line feeds at the bottom row, one per row of the terminal: what it showed moves up into
// its scrollback, and the cursor goes home.
std::string ScrollAway(int rows) { return "\x1b[999;1H" + std::string(rows, '\n') + "\x1b[H"; }

// Returns 0 or the errno of the write that failed.
int Send(std::string_view bytes, int fd = STDOUT_FILENO) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

class TerminalDisplay : public Display {
 public:
  TerminalDisplay();
  ~TerminalDisplay() override;

  DisplayInfo Query() override { return info_; }
  void Refresh(const TextScreen& screen) override;
  void Bell(int frequency) override;
  void Finish(const TextScreen& screen) override;
  void Diagnose(std::string_view line) override;
  void Attend() override;
  HostError WriteOutput(std::string_view bytes) override { return HostErrorFromErrno(Send(bytes)); }

 private:
  void MeasureTerminal();
  // Brings the terminal to the screen; anew: after a resize or a stop, clears it and draws
  // every cell again.
  void Draw(const TextScreen& screen, bool anew);

  DisplayInfo info_;
  RenderOptions options_;
  std::optional<TextScreen> shown_;  // what the terminal shows; none before the first draw
  bool cursor_hidden_ = false;
  bool finished_ = false;  // the screen is finished: the terminal is the user's again
  // The diagnostics given while the screen was drawn on the terminal that standard error
  // is, for below the screen once it is finished.
  std::vector<std::string> kept_;
};

// True when standard error is the terminal device that standard output is.
bool ErrorsGoToTheScreen() {
  struct stat out {};
  struct stat err {};
  return isatty(STDERR_FILENO) == 1 && fstat(STDOUT_FILENO, &out) == 0 &&
         fstat(STDERR_FILENO, &err) == 0 && out.st_rdev == err.st_rdev;
}

// The screen's rows are the terminal's at start: the frame is drawn for them, and a later
// resize only changes how much of it the terminal shows.
TerminalDisplay::TerminalDisplay() {
  info_.interactive = TerminalCanDraw();
  if (!info_.interactive) {
    info_.rows = kHeadlessRows;
    info_.monochrome = false;
    return;
  }
  MeasureTerminal();
  info_.rows = options_.rows;
  info_.monochrome = MonochromeWanted();
  options_.colour = !info_.monochrome;
  NoteScreenDrawn(!ErrorsGoToTheScreen());
}

void TerminalDisplay::MeasureTerminal() {
  winsize size{};
  bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0;
  options_.rows = known && size.ws_row >= 2 ? size.ws_row : 24;
  options_.columns = known && size.ws_col > 0 ? size.ws_col : TextScreen::kColumns;
}

// A run that ends without Finish still leaves the terminal with its cursor and colours.
TerminalDisplay::~TerminalDisplay() {
  if (cursor_hidden_) Send(std::string(kResetColours) + kShowCursor);
}

void TerminalDisplay::Refresh(const TextScreen& screen) {
  if (info_.interactive) Draw(screen, TakeRepaintRequest());
}

void TerminalDisplay::Draw(const TextScreen& screen, bool anew) {
  std::string out;
  if (!shown_) out += ScrollAway(options_.rows);
  if (anew && shown_) {
    MeasureTerminal();
    out += kClearScreen;
    shown_.reset();
    cursor_hidden_ = false;
  }
  if (!cursor_hidden_) {
    out += kHideCursor;
    cursor_hidden_ = true;
  }
  out += RenderDifference(shown_ ? &*shown_ : nullptr, screen, options_);
  Send(out);
  shown_ = screen;
}

void TerminalDisplay::Bell(int) {
  if (!info_.interactive) return;
  Send("\a");
  timespec duration{0, kBellNanoseconds};
  while (nanosleep(&duration, &duration) != 0 && errno == EINTR) {
  }
}

void TerminalDisplay::Finish(const TextScreen& screen) {
  if (!info_.interactive) {
    Send(ScreenDump(screen));
    return;
  }
  Refresh(screen);
  Send("\x1b[" + std::to_string(screen.cursor_row()) + ";" +
       std::to_string(screen.cursor_column()) + "H" + kResetColours + "\r\n" + kShowCursor);
  cursor_hidden_ = false;
  finished_ = true;
  std::string below;
  for (const std::string& line : kept_) below += line + "\n";
  kept_.clear();
  if (!below.empty()) Send(below, STDERR_FILENO);
}

void TerminalDisplay::Attend() {
  if (!info_.interactive || !shown_ || !TakeRepaintRequest()) return;
  TextScreen screen = *shown_;
  Draw(screen, true);
}

void TerminalDisplay::Diagnose(std::string_view line) {
  if (info_.interactive && !finished_ && ErrorsGoToTheScreen()) {
    kept_.emplace_back(line);
    return;
  }
  Send(std::string(line) + "\n", STDERR_FILENO);
}

}  // namespace

std::unique_ptr<Display> MakeTerminalDisplay() { return std::make_unique<TerminalDisplay>(); }

}  // namespace echogrid
