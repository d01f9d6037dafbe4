// The console: the program's seat at the host. It holds the status screen, the text files
// and the files that the outputs are kept off, and the error state that the error path
// reads: what the run is doing, what failed and how, and the element that the conference
// table fetched or stored last. Whoever shows something or can fail takes it.
#pragma once

#include <cstdint>
#include <string>

#include "base/booleans.h"
#include "base/diagnostic_kind.h"
#include "base/notice.h"
#include "host/host.h"
#include "host/host_error.h"
#include "host/output_guard.h"
#include "host/text_file.h"
#include "host/text_screen.h"

namespace echogrid {

// The status screen as the operations of console/status_screen.h leave it.
struct StatusScreen {
  TextScreen text;
  // The text that ShowCentred showed last; the error path shows it again where it has no
  // message of its own.
  std::string StatusText;
  int16_t ScreenRows = 0;  // from the display
  int16_t MonochromeDisplay = kFalse;
  bool interactive = true;    // false when headless: waits return at once
  bool output_taken = false;  // standard output carries other output: headless, the final
                              // screen is not printed there
};

struct Console {
  explicit Console(Host& host) : host(host), text_files(host) {}

  Host& host;
  StatusScreen screen;
  TextFiles text_files;
  // The files that the run's outputs may not be written onto.
  OutputGuard output_guard;
  std::string ErrorLogName;

  // The outcome of the last file service or table operation: 0 on success.
  int16_t ECode = 0;

  // Error path.
  int16_t ErrorNumber = 0;
  Notice ErrorNotice;        // what the run is doing that would fail with a notice of its own
  Notice TrapNotice;         // the notice of the failure being handled (base/notice.h)
  bool trapping = false;     // run-time errors enter ErrorTrap
  bool writing_log = false;  // WriteErrorLog is appending its entry
  bool failed = false;       // the run is ending through the error path
  // What the host said about the failure being handled, for the diagnostics: the file as
  // the program named it ("" when none), the host's error (kNoError when none) and, for an
  // output that was refused, why ("" when it was not; host/output_guard.h).
  std::string failed_file;
  HostError host_error;
  std::string refusal;

  // The element that the conference table fetched or stored last, for ECodeExit: the table
  // writes it with each fetch and store (table/conference_table.h).
  int16_t StoreElement = 0;

  // What the lines on standard error leave out and have said (base/diagnostic_kind.h).
  DiagnosticState diagnostics;
};

}  // namespace echogrid
