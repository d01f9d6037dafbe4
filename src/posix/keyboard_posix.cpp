#include "posix/keyboard_posix.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "posix/pending_files_posix.h"

namespace echogrid {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr size_t kMostBytesHeld = 4096;
// Colours reset, the cursor shown and put on a line of its own below the frame.
constexpr char kTerminalReset[] = "\x1b[0m\x1b[?25h\x1b[999;1H\r\n";
constexpr char kInterruptedOnScreen[] = "echogrid: interrupted\r\n";
constexpr char kInterrupted[] = "echogrid: interrupted\n";

// The terminal as the signal handlers must know it. This is the program's only static: a
// signal handler is given nothing but the signal number, so what it must put back has to
// be reachable without any object of the run. Handlers only read it, call functions that
// are safe in a handler (tcsetattr, write, sigaction, raise) and set flags.
struct TerminalState {
  termios mode;                            // found at start
  termios key_mode;                        // the run's: non-canonical, no echo
  volatile sig_atomic_t held;              // the key mode is in force
  volatile sig_atomic_t drawn;             // the screen is drawn on standard output
  volatile sig_atomic_t errors_elsewhere;  // standard error is not that terminal
  volatile sig_atomic_t repaint;           // a resize or a return from a stop happened
};
TerminalState terminal_state{};

void WriteFixed(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

// The terminal as it was at start, as at the end of the program; safe in a handler.
void PutTerminalBack() {
  if (terminal_state.held) tcsetattr(STDIN_FILENO, TCSANOW, &terminal_state.mode);
  if (terminal_state.drawn) WriteFixed(STDOUT_FILENO, kTerminalReset, sizeof kTerminalReset - 1);
}

extern "C" void EndOnSignal(int signal_number) {
  RemovePendingFiles();
  PutTerminalBack();
  if (terminal_state.drawn) {
    WriteFixed(STDOUT_FILENO, kInterruptedOnScreen, sizeof kInterruptedOnScreen - 1);
  }
  if (!terminal_state.drawn || terminal_state.errors_elsewhere) {
    WriteFixed(STDERR_FILENO, kInterrupted, sizeof kInterrupted - 1);
  }
  _exit(128 + signal_number);
}

void Handle(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

// Ctrl-Z: the terminal is given back, then the process stops as it would by default; it
// goes on here when it is continued.
extern "C" void StopOnSignal(int) {
  int saved_errno = errno;
  PutTerminalBack();
  Handle(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  Handle(SIGTSTP, StopOnSignal, SA_RESTART);
  errno = saved_errno;
}

// Continued (fg): the key mode is taken again, and the screen will be drawn anew.
extern "C" void ContinueOnSignal(int) {
  int saved_errno = errno;
  if (terminal_state.held) tcsetattr(STDIN_FILENO, TCSANOW, &terminal_state.key_mode);
  terminal_state.repaint = 1;
  errno = saved_errno;
}

extern "C" void RepaintOnSignal(int) { terminal_state.repaint = 1; }

extern "C" void RestoreTerminalAtExit() { RestoreTerminal(); }

void InstallSignalHandlers() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) Handle(signal_number, EndOnSignal, 0);
  Handle(SIGTSTP, StopOnSignal, SA_RESTART);
  Handle(SIGCONT, ContinueOnSignal, SA_RESTART);
  Handle(SIGWINCH, RepaintOnSignal, SA_RESTART);
}

// Non-canonical and without echo; signals from the keyboard (Ctrl-C) still work.
bool EnterKeyMode() {
  termios mode;
  if (tcgetattr(STDIN_FILENO, &mode) != 0) return false;
  terminal_state.mode = mode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  terminal_state.key_mode = mode;
  terminal_state.held = 1;
  return tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0;
}

size_t EscapeLength(std::string_view bytes) {
  if (bytes.size() == 1) return 1;
  if (bytes[1] == 'O') return std::min<size_t>(3, bytes.size());
  if (bytes[1] != '[') return 2;
  size_t end = 2;
  while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20 &&
         static_cast<unsigned char>(bytes[end]) <= 0x3F) {
    ++end;
  }
  bool final_byte = end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x40 &&
                    static_cast<unsigned char>(bytes[end]) <= 0x7E;
  return final_byte ? end + 1 : end;
}

size_t Utf8Length(std::string_view bytes) {
  unsigned char lead = static_cast<unsigned char>(bytes[0]);
  size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  size_t end = 1;
  while (end < wanted && end < bytes.size() &&
         (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
    ++end;
  }
  return end;
}

class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard();
  ~TerminalKeyboard() override { RestoreTerminal(); }
  bool TakeKey() override;

 private:
  void ReadWaitingBytes();

  bool terminal_ = false;
  std::string held_;  // bytes read but not yet taken as keys
};

// Keys are read only while the screen is drawn: a headless run does not wait for them.
TerminalKeyboard::TerminalKeyboard() {
  InstallSignalHandlers();
  if (isatty(STDIN_FILENO) != 1 || !terminal_state.drawn) return;
  std::atexit(RestoreTerminalAtExit);
  terminal_ = EnterKeyMode();
}

void TerminalKeyboard::ReadWaitingBytes() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  char buffer[256];
  while (held_.size() < kMostBytesHeld && poll(&input, 1, 0) > 0 && (input.revents & POLLIN)) {
    ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) return;
    held_.append(buffer, static_cast<size_t>(got));
  }
}

bool TerminalKeyboard::TakeKey() {
  if (!terminal_) return false;
  ReadWaitingBytes();
  if (held_.empty()) return false;
  held_.erase(0, KeyLength(held_));
  return true;
}

}  // namespace

void RestoreTerminal() {
  if (!terminal_state.held) return;
  terminal_state.held = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &terminal_state.mode);
}

bool TerminalCanDraw() {
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) == 1 && term != nullptr && *term != '\0' &&
         std::string_view(term) != "dumb";
}

void NoteScreenDrawn(bool errors_elsewhere) {
  terminal_state.errors_elsewhere = errors_elsewhere ? 1 : 0;
  terminal_state.drawn = 1;
}

bool TakeRepaintRequest() {
  if (!terminal_state.repaint) return false;
  terminal_state.repaint = 0;
  return true;
}

size_t KeyLength(std::string_view bytes) {
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first == kEscape) return EscapeLength(bytes);
  if (first >= 0xC0 && first <= 0xF7) return Utf8Length(bytes);
  return 1;
}

std::unique_ptr<Keyboard> MakeTerminalKeyboard() { return std::make_unique<TerminalKeyboard>(); }

}  // namespace echogrid
