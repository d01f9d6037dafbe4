/*
 * Turns the program's arguments into a CommandLine, and that into either the records a run needs
 * or a finished answer with its exit status. ParseCommandLine walks the arguments once against two
 * tables, plain options and options that send an output to a FILE, then has OutputsClash compare
 * the targets of the outputs. A line whose action stays kRun goes on to PrepareRun and
 * PreparePage; for the others AnswerCommandLine builds the text and PrintAnswer writes it. A
 * refusal travels as fields of the CommandLine and is worded when the answer is built, except for
 * the clash sentence, which is complete from the start.
 */
#include "run/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/diagnostics.h"
#include "console/error_trap.h"
#include "host/dos_text.h"
#include "host/output_guard.h"
#include "host/standard_output.h"
#include "run/version.h"
#include "table/claims.h"
#include "table/report.h"

namespace echogrid {

namespace {

// Several names may share one action. A name is compared with the whole argument, so these options
// take no value: "--help=" matches none of them and is refused.
struct Option {
  std::string_view name;
  CommandLine::Action action;
};

// Every option the program takes.
constexpr std::array kOptions = {
    Option{"--help", CommandLine::Action::kHelp},
    Option{"-h", CommandLine::Action::kHelp},
    Option{"/?", CommandLine::Action::kHelp},  // what a DOS user asks first
    Option{"--version", CommandLine::Action::kVersion},
};

// One line per fact, none wider than 80 columns; a new option or variable is one more
// line. The example rows are rows of the sample BBS's table.
constexpr char kHelp[] =
    R"(Usage: echogrid [--quiet] [--claims FILE] [--html FILE] [--help | --version]
                [--]

Cross-references a Wildcat 3.x BBS's conferences with the hubs of its
mail-network programs. Run it in the BBS's folder; it asks nothing.

Reads MAKEWILD.DAT, CONFDESC.DAT, ECHOGRID.CFG and TOMCAT.CFG (from the current
folder, else from the first folder along PATH that holds them) and every file
that ECHOGRID.CFG names. Writes ECHOGRID.RPT in the current folder; a failed
run appends an entry to ECHOGRID.ERR there. Headless (output not a terminal) it
prints the final screen, and skipped entries and failures are explained on
standard error.

Options:
  --claims FILE      also write the claims table to FILE ("-": standard output,
                     instead of the final screen): one CSV row for the claims
                     that a hub file makes on a conference's hub number or
                     description, as for conference 3 of the sample BBS (the
                     table's first row names its columns; the last, entries,
                     counts the control entries that claim the conference):
  3,Programming: C & C++,CPROG,1,TNET,HUB1.CFG,hub number,12,wrote,1,2
  3,Programming: C & C++,CPROG,2,TNET,HUB2.CFG,hub number,240,cross-echo,1,2
                     Sort it by conference and read its cross-echo rows: they
                     name the other hubs of every conference marked with an
                     asterisk.
  --html FILE        also write the grid page to FILE ("-": standard output,
                     instead of the final screen): one HTML file that needs
                     nothing else, conferences down and control entries across,
                     each cell what that entry claimed for that conference, with
                     filters, a search and a click on an entry's header to show
                     what it feeds; open it in any browser
  -q, --quiet        leave out the notes; warnings and failures stay
  -h, --help, /?     show this text and exit
  --version          show the name and version and exit
  --                 end the options; no argument may follow it

Environment:
  PATH               folders searched for the BBS's files
  ECHOGRID_DRIVE_X   the folder that the DOS drive X: stands for
  NO_COLOR           when not empty, the screen is drawn in monochrome
  TERM               dumb or unset: nothing is drawn, as when headless

Exit status: 0 the report was written, 1 the run failed, refused an output that
would land on a file it reads or names, or could not write to standard output,
2 a command line it does not take (such as two outputs to one file), 128+n
stopped by signal n. See echogrid(1) for the whole story.
)";

// The options that send an output to a FILE, in the order of the run's outputs.
struct OutputOption {
  std::string_view name;
  std::string_view what;  // in the words of host/output_guard.h
  // Pointers to members, so that the parser can set the fields of whichever option matched, and
  // CommandOutputs can read them back, without a branch for each option.
  bool CommandLine::*given;
  std::string CommandLine::*file;
};

// The order here decides which of two clashing outputs counts as the later one, whatever the order
// on the command line: for "--html - --claims=-" the refusal still names --html first.
constexpr std::array kOutputOptions = {
    OutputOption{"--claims", kClaimsTableWhat, &CommandLine::claims, &CommandLine::claims_file},
    OutputOption{"--html", kGridPageWhat, &CommandLine::html, &CommandLine::html_file},
};

// The output option that the argument gives, as "--name" or "--name=FILE"; null for none.
const OutputOption* OutputOptionOf(std::string_view argument) {
  for (const OutputOption& option : kOutputOptions) {
    // The "=" has to follow the name directly. "--html=p.html" matches --html, while "--htmlx"
    // does not and ends up refused as an unknown option under its full text.
    if (argument == option.name || (argument.starts_with(option.name) &&
                                    argument.substr(option.name.size()).starts_with("="))) {
      return &option;
    }
  }
  return nullptr;
}

// The path as text that names the same file: upper case, without empty and "." components.
// A ".." stays, as what it leads back to depends on links.
std::string TextualForm(std::string_view path) {
  // A leading slash is kept, as it separates the root from the current folder: "/ECHOGRID.ERR"
  // must not compare equal to "ECHOGRID.ERR".
  std::string form = path.starts_with("/") ? "/" : "";
  // Each pass takes the text up to the next slash or the end. For ".//./Echogrid.Rpt" the parts
  // are ".", "", "." and "Echogrid.Rpt"; the first three are dropped and "ECHOGRID.RPT" is left.
  // The last pass sets start to one past the size, which ends the loop, also for an empty path.
  for (size_t start = 0; start <= path.size();) {
    size_t end = std::min(path.find('/', start), path.size());
    std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      // A separator goes only between two components: none before the first one of a relative
      // path, and none after the root's own slash.
      if (!form.empty() && form.back() != '/') form += '/';
      for (char c : part) form += UpperCaseByte(c);
    }
    start = end + 1;
  }
  return form;
}

// Both targets are reduced to text and compared; the file system is not asked.
bool SameTarget(const CommandOutput& a, const CommandOutput& b) {
  // "-" has to be settled before the paths are reduced: "./-" reduces to "-" as well, yet it is a
  // path and not standard output.
  if (a.target == "-" || b.target == "-") return a.target == b.target;
  return TextualForm(a.target) == TextualForm(b.target);
}

// Quotes an output the way its option is typed with a space, even if it was given with "=":
// "--claims=-" is shown as '--claims -'. The target is the user's own text, so it passes through
// Printable.
std::string Given(const CommandOutput& output) {
  return "'" + std::string(output.option) + " " + Printable(output.target) + "'";
}

// The sentence that refuses the later of two outputs with one target. Only an option's
// target can be "-" or the same as an earlier one's.
std::string Clash(const CommandOutput& earlier, const CommandOutput& later) {
  // Clash is called only for two outputs that SameTarget found equal, so looking at one of them
  // tells that both are standard output.
  if (later.target == "-") {
    return Given(later) + " and " + Given(earlier) +
           " both name standard output; give one of them a FILE";
  }
  return Given(later) + " names the file of " + std::string(earlier.what) + "; give " +
         std::string(later.what) + " a file of its own";
}

// Starts from a fresh CommandLine, so nothing taken earlier on the line, such as --quiet or a
// FILE, survives in a refusal.
CommandLine Refusal(std::string_view argument, bool value_missing = false) {
  CommandLine refusal;
  refusal.action = CommandLine::Action::kRefuse;
  refusal.refused = argument;
  refusal.value_missing = value_missing;
  // Only a leading "-" makes the refused text an option: "/?x" and the empty argument are reported
  // as unexpected arguments, although "/?" itself is an option.
  refusal.as_option = argument.starts_with("-");
  return refusal;
}

// An argument after "--": no option, whatever it begins with.
CommandLine OperandRefusal(std::string_view argument) {
  CommandLine refusal = Refusal(argument);
  refusal.as_option = false;
  return refusal;
}

constexpr std::string_view kEndOfOptions = "--";

// The FILE of an output option: joined ("--name=FILE") or the next argument, past which at
// then moves; none when it is missing or empty.
std::optional<std::string> OptionFile(const std::vector<std::string>& arguments, size_t& at,
                                      std::string_view name) {
  const std::string& argument = arguments[at];
  // The caller has already matched the name, so anything longer must go on with "=". For
  // "--claims=a.csv" the name takes 8 characters and the file starts at 9, after the "=".
  bool joined = argument.size() > name.size();
  if (!joined && at + 1 == arguments.size()) return std::nullopt;
  // The next argument is taken without a look at what it is, so in "--claims --" the "--" is the
  // FILE and does not end the options. Moving at keeps the caller's loop from reading the FILE
  // again as an argument.
  std::string file = joined ? argument.substr(name.size() + 1) : arguments[++at];
  if (file.empty()) return std::nullopt;
  return file;
}

// The comparison is exact and minds the case: "--HELP" gives null.
const Option* OptionNamed(std::string_view argument) {
  for (const Option& option : kOptions) {
    if (argument == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

// Each argument is tried as the end of the options, an output option, --quiet and a plain option,
// in that order. The first one that fits nowhere returns at once, and the clash check comes after
// the loop.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  bool options_ended = false;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (options_ended) return OperandRefusal(argument);
    if (argument == kEndOfOptions) {
      options_ended = true;
      continue;
    }
    if (const OutputOption* output = OutputOptionOf(argument)) {
      std::optional<std::string> file = OptionFile(arguments, at, output->name);
      // Refuses by the option's name and not by the argument, so "--html=" is reported as '--html'
      // in need of a FILE.
      if (!file) return Refusal(output->name, true);
      command.*output->given = true;
      // Overwrites the FILE of an earlier use of the same option.
      command.*output->file = *file;
      continue;
    }
    if (argument == "-q" || argument == "--quiet") {
      command.quiet = true;
      continue;
    }
    const Option* taken = OptionNamed(argument);
    if (taken == nullptr) return Refusal(argument);
    // Only the first such option sets the action, but the loop goes on, so a bad argument after
    // --help still refuses the line.
    if (command.action == CommandLine::Action::kRun) command.action = taken->action;
  }
  // Has to wait for the end of the loop, when the last FILE of each option is known: "--claims
  // ECHOGRID.RPT --claims t.csv" is taken, as the first target no longer counts.
  if (std::string clash = OutputsClash(CommandOutputs(command)); !clash.empty()) {
    CommandLine refusal = Refusal("");
    refusal.clash = clash;
    return refusal;
  }
  return command;
}

// A new output option is one more line of kOutputOptions.
std::vector<CommandOutput> CommandOutputs(const CommandLine& command) {
  // The two fixed names come first, so an option that clashes with one of them is the later
  // output. Clash relies on this, as these two have no option to quote.
  std::vector<CommandOutput> outputs = {{kReportWhat, "", kReportName}, {kLogWhat, "", kLogName}};
  for (const OutputOption& option : kOutputOptions) {
    if (command.*option.given) outputs.push_back({option.what, option.name, command.*option.file});
  }
  return outputs;
}

// Tries each output against those before it, so the clash reported is the one whose later output
// comes first in the list.
std::string OutputsClash(const std::vector<CommandOutput>& outputs) {
  for (size_t later = 1; later < outputs.size(); ++later) {
    for (size_t earlier = 0; earlier < later; ++earlier) {
      if (SameTarget(outputs[earlier], outputs[later])) {
        return Clash(outputs[earlier], outputs[later]);
      }
    }
  }
  return "";
}

std::unique_ptr<ClaimsRecord> PrepareRun(Console& console, const CommandLine& command) {
  console.diagnostics.quiet = command.quiet;
  // The page is made of the claims, so --html alone needs a record too.
  if (!command.claims && !command.html) return nullptr;
  console.screen.output_taken =
      (command.claims && command.claims_file == "-") || (command.html && command.html_file == "-");
  return std::make_unique<ClaimsRecord>(command.claims ? command.claims_file : "");
}

// Whenever this returns a page record, PrepareRun returns a claims record for the same command
// line, as it checks html as well.
std::unique_ptr<GridPageRecord> PreparePage(const CommandLine& command) {
  if (!command.html) return nullptr;
  return std::make_unique<GridPageRecord>(command.html_file);
}

std::string HelpText() { return kHelp; }

std::string VersionText() { return std::string("echogrid ") + kVersion + "\n"; }

CommandAnswer AnswerCommandLine(const CommandLine& command) {
  switch (command.action) {
    case CommandLine::Action::kHelp:
      return {0, "the help", HelpText(), ""};
    case CommandLine::Action::kVersion:
      return {0, "the version", VersionText(), ""};
    // At most one of the kinds of refusal applies. Clash and value_missing are looked at first,
    // since a clash leaves refused empty and the general message would quote nothing.
    default:
      if (!command.clash.empty()) {
        return {kExitCommandLine, "", "", "echogrid: " + command.clash + "\n"};
      }
      if (command.value_missing) {
        return {kExitCommandLine, "", "",
                "echogrid: option '" + command.refused + "' needs a FILE; try 'echogrid --help'\n"};
      }
      // What is refused here can be any text the user typed, hence Printable; in the message
      // above, refused is a name from kOutputOptions.
      return {kExitCommandLine, "", "",
              std::string("echogrid: ") +
                  (command.as_option ? "unknown option '" : "unexpected argument '") +
                  Printable(command.refused) + "'; try 'echogrid --help'\n"};
  }
}

int PrintAnswer(const CommandAnswer& answer, std::ostream& err) {
  // A refusal has no text for standard output, so standard output is not touched and cannot turn
  // status 2 into a write failure.
  if (!answer.out.empty()) {
    if (HostError error = WriteStandardOutput(answer.out); !error.ok()) {
      err << "echogrid: " << StandardOutputFailure(answer.what, error) << "\n" << std::flush;
      // Replaces the answer's own status, which is 0 for the help and the version, so that a
      // caller can tell that the text did not arrive.
      return kExitFailure;
    }
  }
  err << answer.err << std::flush;
  return answer.status;
}

}  // namespace echogrid
