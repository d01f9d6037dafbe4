// The program-wide values of one run, passed by reference to every operation. Each test
// makes a fresh Run over a fake host.
#pragma once

#include <cstdint>
#include <string>

#include "base/claim_sink.h"
#include "base/conference_row.h"
#include "base/diagnostic_kind.h"
#include "base/notice.h"
#include "host/host.h"
#include "host/output_guard.h"
#include "host/text_file.h"
#include "host/text_screen.h"

namespace echogrid {

// The program's boolean values: every flag holds exactly one of them.
constexpr int16_t kFalse = 0;
constexpr int16_t kTrue = ~kFalse;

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

struct Run {
  explicit Run(Host& host) : host(host), text_files(host) {}

  Host& host;
  StatusScreen screen;
  TextFiles text_files;

  // Start-up.
  std::string ErrorLogName;

  // System services and BBS data.
  int16_t ECode = 0;
  int16_t DosVersion = 0;
  int16_t ShareFlag = 0;
  std::string BbsName;
  int16_t MaxConference = 0;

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

  // Conference table.
  int32_t MemoryPoolSize = 262144;  // the run time's dynamic memory
  // The element that the conference table fetched or stored last, for ECodeExit: the table
  // writes it with each fetch and store (table/conference_table.h).
  int16_t StoreElement = 0;

  // Where the hub readers' claims go; null unless the run was asked for the claims table.
  ClaimSink* claims = nullptr;

  // The files that the run's outputs may not be written onto.
  OutputGuard output_guard;

  // What the lines on standard error leave out and have said (base/diagnostic_kind.h).
  DiagnosticState diagnostics;
};

}  // namespace echogrid
