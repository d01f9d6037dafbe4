/*
 * Puts the terminal into a mode where single key presses can be polled, and makes sure the earlier
 * mode comes back. The constructor installs the signal handlers, registers the exit hook and then
 * changes the mode; saved_terminal carries the old mode to the destructor, the exit hook and the
 * handler. TakeKey moves waiting bytes into held_ and cuts one key off its front, with KeyLength
 * deciding where that key ends.
 */
#include "host/keyboard_posix.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

#include "host/pending_files_posix.h"

namespace echogrid {

namespace {

constexpr unsigned char kEscape = 0x1B;
// Tested before each read, so held_ can pass it by up to one buffer: 4095 + 256 = 4351 bytes.
constexpr size_t kMostBytesHeld = 4096;
constexpr char kTerminalReset[] = "\x1b[0m\x1b[?25h\x1b[999;1H\r\n";

// The terminal mode found at start. This is the program's only static: a signal handler
// is given nothing but the signal number, so the mode it must put back has to be reachable
// without any object of the run.
struct SavedTerminal {
  termios mode;
  volatile sig_atomic_t held;
};
SavedTerminal saved_terminal{};

extern "C" void EndOnSignal(int signal_number) {
  RemovePendingFiles();
  if (saved_terminal.held) tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal.mode);
  termios probe;
  // Succeeds only when standard output is a terminal, which keeps the escape sequences out of
  // redirected output.
  if (tcgetattr(STDOUT_FILENO, &probe) == 0) {
    ssize_t ignored = write(STDOUT_FILENO, kTerminalReset, sizeof kTerminalReset - 1);
    (void)ignored;
  }
  // _exit runs neither exit hooks nor destructors, so the mode had to be put back above. SIGINT,
  // number 2, gives status 130.
  _exit(128 + signal_number);
}

extern "C" void RestoreTerminalAtExit() { RestoreTerminal(); }

void InstallSignalHandlers() {
  struct sigaction action{};
  action.sa_handler = EndOnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal_number, &action, nullptr);
  }
}

// Non-canonical and without echo; signals from the keyboard (Ctrl-C) still work.
bool EnterKeyMode() {
  termios mode;
  if (tcgetattr(STDIN_FILENO, &mode) != 0) return false;
  saved_terminal.mode = mode;
  // Set after the copy, so that held stands for a complete saved mode.
  saved_terminal.held = 1;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0;
}

// Counts "ESC [ 1 ; 5 C" as 6: the loop passes the parameter bytes up to index 5, and the final
// byte C adds one. ESC alone is 1, ESC with an ordinary character 2, and "ESC O P" 3.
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

// The lead byte sets the wanted length, but counting stops early at the end of the bytes or at one
// that is no continuation: C3 A9 gives 2, E2 41 gives 1.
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

TerminalKeyboard::TerminalKeyboard() {
  // Done before the terminal check, so a signal also removes pending files when input is
  // redirected.
  InstallSignalHandlers();
  if (isatty(STDIN_FILENO) != 1) return;
  std::atexit(RestoreTerminalAtExit);
  terminal_ = EnterKeyMode();
}

void TerminalKeyboard::ReadWaitingBytes() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  char buffer[256];
  // The zero timeout makes poll return at once, and reading only after POLLIN keeps read from
  // waiting for a key.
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
  // Takes a single key; the rest stay in held_ for later calls.
  held_.erase(0, KeyLength(held_));
  return true;
}

}  // namespace

void RestoreTerminal() {
  if (!saved_terminal.held) return;
  // The mode goes back before held is cleared, so a signal arriving in between still finds a mode
  // to restore.
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal.mode);
  saved_terminal.held = 0;
}

size_t KeyLength(std::string_view bytes) {
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first == kEscape) return EscapeLength(bytes);
  if (first >= 0xC0 && first <= 0xF7) return Utf8Length(bytes);
  return 1;
}

std::unique_ptr<Keyboard> MakeTerminalKeyboard() { return std::make_unique<TerminalKeyboard>(); }

}  // namespace echogrid
