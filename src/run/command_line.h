// The command line: with no arguments the program runs; --help (-h, /?) and --version
// answer without touching a file; "--" ends the options; anything else is refused with
// status 2.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "run/grid_page.h"
#include "table/claims.h"

namespace echogrid {

constexpr int kExitCommandLine = 2;  // a command line the program does not take

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  std::string refused;         // the argument that was not taken, with kRefuse
  bool as_option = false;      // with kRefuse: refused as an unknown option, not as a word
  bool value_missing = false;  // with kRefuse: the option wants a value that is not there
  std::string clash;           // with kRefuse: two outputs with one target, in a sentence
  bool claims = false;         // --claims FILE: the claims table is to be written
  std::string claims_file;     // its FILE, "-" for standard output
  bool quiet = false;          // -q, --quiet: the notes are left out of standard error
  bool html = false;           // --html FILE: the grid page is to be written
  std::string html_file;       // its FILE, "-" for standard output
};

// The arguments after the program's name. The first argument that is not taken refuses
// the whole line; otherwise the first of --help (-h, /?) and --version decides. After
// "--" no argument is an option, and every one is refused as a word. An output option,
// "--claims FILE" or "--html FILE" (or "--claims=FILE", "--html=FILE"), takes the next
// argument as it is; given again, the last FILE counts; an empty FILE is refused. Two
// outputs with one target refuse the line as well, --help or not: "-" twice, or two FILEs,
// the report's and the log's names among them, that name one file in one folder as text,
// case ignored ("./echogrid.rpt" is the report's ECHOGRID.RPT); no file is looked at for it.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// An output of the run and where the command line sends it.
struct CommandOutput {
  std::string_view what;    // in the words of host/output_guard.h: "the report", ...
  std::string_view option;  // the option that gives its target; empty for a fixed name
  std::string target;       // a host path, or "-" for standard output
};

// Every output of the run: the report and the log by their names in the current folder,
// then one for each output option given.
std::vector<CommandOutput> CommandOutputs(const CommandLine& command);

// The sentence that refuses the first two outputs with one target, the later one named
// first; empty when every output has a target of its own.
std::string OutputsClash(const std::vector<CommandOutput>& outputs);

// Sets the console up for the command line: with --quiet the notes are left out. With
// --claims or --html it returns the record that the claims are to go to, for RunProgram
// (null without; its file_name is "" without --claims, as only the page is to be made of
// it), and with "-" standard output is kept for the table or the page.
[[nodiscard]] std::unique_ptr<ClaimsRecord> PrepareRun(Console& console,
                                                       const CommandLine& command);
// With --html, the record that the run hands the grid page, for RunProgram; null without.
[[nodiscard]] std::unique_ptr<GridPageRecord> PreparePage(const CommandLine& command);

// What --help prints: usage, files, environment and exit statuses, one line each.
std::string HelpText();
// What --version prints.
std::string VersionText();

// What a command line that does not run the program answers.
struct CommandAnswer {
  int status = 0;
  std::string_view what;  // what out is, for a line when it cannot be written: "the help"
  std::string out;        // for standard output: the help or the version
  std::string err;        // for standard error: the refusal
};

// REQUIRES: command.action != CommandLine::Action::kRun.
CommandAnswer AnswerCommandLine(const CommandLine& command);

// Prints the answer, out on standard output and err on err, and returns its status; when
// standard output does not take out, 1 and one line on err that says what the system said.
int PrintAnswer(const CommandAnswer& answer, std::ostream& err);

}  // namespace echogrid
