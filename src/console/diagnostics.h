// Diagnostics: one line each, "echogrid: " and a sentence, for whoever reads standard
// error (a script, cron's mail). The display writes them there when standard error is not
// the terminal the screen is drawn on; the screen, the report and the log never see them.
#pragma once

#include <string>
#include <string_view>

#include "base/run.h"

namespace echogrid {

// Sends "echogrid: " + what; a control byte in it is shown as "?", so that no line ever
// holds more than one line or moves a terminal's cursor.
void Diagnose(Run& run, std::string_view what);

// A DOS name or a text of the data files as it reads in a diagnostic: quoted, its code
// page 437 characters in UTF-8.
std::string Quoted(std::string_view dos_text);

}  // namespace echogrid
