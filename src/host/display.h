// Screen output: shows the virtual text screen to the user. The real one drives a terminal
// (or prints the final screen when headless); tests use FakeDisplay.
#pragma once

#include <string_view>

#include "host/host_error.h"
#include "host/text_screen.h"

namespace echogrid {

struct DisplayInfo {
  int rows = 25;            // text rows the display offers
  bool monochrome = false;  // shows monochrome attributes only
  bool interactive = true;  // someone may watch and type; false when headless
};

class Display {
 public:
  virtual ~Display() = default;
  virtual DisplayInfo Query() = 0;
  // Brings what the user sees up to date with the screen.
  virtual void Refresh(const TextScreen& screen) = 0;
  // A short tone; a terminal cannot choose the frequency, a fake records it.
  virtual void Bell(int frequency) = 0;
  // The end of the program, with the screen as it stands before the final line feed:
  // a terminal gets the line feed, normal colours and a visible cursor; headless, the
  // screen is printed.
  virtual void Finish(const TextScreen& screen) = 0;
  // One line of diagnostics ("echogrid: ..." without its line end) for whoever reads
  // standard error: written there when it is not the terminal the screen is drawn on;
  // when it is, kept until Finish has given the terminal back and written below the screen
  // then, in order.
  virtual void Diagnose(std::string_view line) = 0;
  // Called between the samples of a wait: brings what the user sees up to date after
  // something happened to the terminal (a resize, a return from a stop).
  virtual void Attend() = 0;
  // Writes the bytes to standard output as they are, for output that the user sends there
  // instead of the final screen. Returns kNoError or the host's error.
  virtual HostError WriteOutput(std::string_view bytes) = 0;
};

}  // namespace echogrid
