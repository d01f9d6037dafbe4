// Diagnostics: one line each, "echogrid: " and a sentence, for whoever reads standard
// error (a script, cron's mail). The display writes them there when standard error is not
// the terminal the screen is drawn on; the screen, the report and the log never see them.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace echogrid {

// Sends "echogrid: " + what, a line of the kind; a control byte in it is shown as "?", so
// that no line ever holds more than one line or moves a terminal's cursor. A note is left
// out with --quiet; of one kind the lines after the first kMostLinesOfAKind are left out
// and counted for DiagnoseLinesLeftOut. A line on a control entry is also kept, written or
// not, in DiagnosticState::entry_lines.
void Diagnose(Console& console, DiagnosticKind kind, std::string_view what);

// For each kind that had more than kMostLinesOfAKind lines, one line "and N more ...";
// the end of the program says it before the screen is finished.
void DiagnoseLinesLeftOut(Console& console);

// What a write to standard output that failed is told as: what was being written there and
// what the system said ("cannot write the final screen to standard output: No space left on
// device"). Every output that goes there says it so.
// REQUIRES: !error.ok().
std::string StandardOutputFailure(std::string_view what, const HostError& error);

// The text with every control byte shown as "?".
std::string Printable(std::string text);

// A DOS name or a text of the data files as it reads in a diagnostic: quoted, its code
// page 437 characters in UTF-8 and its control bytes (a tab too) as "?", a very long one
// cut short with "...".
std::string Quoted(std::string_view dos_text);

// Where a data file was looked for: the current folder, and PATH as far as the search
// goes along it (an empty element ends it).
std::string WhereDataFilesAreLooked(Console& console);

// The diagnostic of a notice, from the table's row of its kind.
std::string NoticeExplained(Console& console, const Notice& notice,
                            const NoticeTable& table = kNotices);

// What the meaning of a number is, for the messages and the manual's list.
std::string RuntimeErrorMeaning(int number);
std::string ECodeMeaning(int ecode);

enum class Failure {
  kTrap,   // ErrorTrap: a notice, a run-time error or both
  kStore,  // WriteErrorLog entered by the conference table: the store's ECode
};

// One line on the failure that the error path is handling: the file, what the system said,
// the number and what it means, and what to do next.
void DiagnoseFailure(Console& console, Failure failure);
// The same for ECodeExit: a file service's ECode on the file of fixed-length records.
void DiagnoseECode(Console& console, const std::string& record_file);
// The same for a run-time error raised before the status screen was drawn.
void DiagnoseUntrapped(Console& console, int error_number);

}  // namespace echogrid
