#include "run/command_line.h"

#include <array>
#include <string_view>

#include "console/diagnostics.h"
#include "table/claims.h"

namespace echogrid {

namespace {

struct Option {
  std::string_view name;
  CommandLine::Action action;
};

// Every option the program takes.
constexpr std::array kOptions = {
    Option{"--help", CommandLine::Action::kHelp},
    Option{"-h", CommandLine::Action::kHelp},
    Option{"--version", CommandLine::Action::kVersion},
};

// One line per fact; a new option or variable is one more line.
constexpr char kHelp[] = R"(Usage: echogrid [--claims FILE | --help | --version]

Cross-references a Wildcat 3.x BBS's conferences with the hubs of its mail-network
programs. Run it in the BBS's folder; it asks nothing.

Reads MAKEWILD.DAT, CONFDESC.DAT, ECHOGRID.CFG and TOMCAT.CFG (from the current
folder, else from the first folder along PATH that holds them) and every file that
ECHOGRID.CFG names. Writes ECHOGRID.RPT in the current folder; a failed run appends
an entry to ECHOGRID.ERR there. Headless (output not a terminal) it prints the final
screen, and skipped entries and failures are explained on standard error.

Options:
  --claims FILE      also write the claims table to FILE ("-": standard output,
                     instead of the final screen): one CSV row for the claims that
                     a hub file makes on a conference's hub number or description:
    conference,description,short_name,entry,kind,file,column,hub,role,claims
    2,General Chat,GENCHAT,1,TNET,HUB1.CFG,hub number,12,wrote,1
    2,General Chat,GENCHAT,2,TNET,HUB2.CFG,hub number,7,cross-echo,1
                     Sort it by conference and read its cross-echo rows: they name
                     the other hubs of every conference marked with an asterisk.
  -h, --help         show this text and exit
  --version          show the name and version and exit

Environment:
  PATH               folders searched for the BBS's files
  ECHOGRID_DRIVE_X   the folder that the DOS drive X: stands for
  NO_COLOR           when not empty, the screen is drawn in monochrome
  TERM               dumb or unset: nothing is drawn, as when headless

Exit status: 0 the report was written, 1 the run failed, 2 a command line it does
not take, 128+n stopped by signal n. See echogrid(1) for the whole story.
)";

constexpr std::string_view kClaims = "--claims";

CommandLine Refusal(std::string_view argument, bool value_missing = false) {
  CommandLine refusal;
  refusal.action = CommandLine::Action::kRefuse;
  refusal.refused = argument;
  refusal.value_missing = value_missing;
  return refusal;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == kClaims || argument.starts_with(std::string(kClaims) + "=")) {
      bool joined = argument.size() > kClaims.size();
      if (!joined && at + 1 == arguments.size()) return Refusal(kClaims, true);
      std::string file = joined ? argument.substr(kClaims.size() + 1) : arguments[++at];
      if (file.empty()) return Refusal(kClaims, true);
      command.claims = true;
      command.claims_file = file;
      continue;
    }
    const Option* taken = nullptr;
    for (const Option& option : kOptions) {
      if (argument == option.name) taken = &option;
    }
    if (taken == nullptr) return Refusal(argument);
    if (command.action == CommandLine::Action::kRun) command.action = taken->action;
  }
  return command;
}

void PrepareRun(Run& run, const CommandLine& command) {
  if (!command.claims) return;
  StartClaims(run.claims, command.claims_file);
  run.screen.output_taken = command.claims_file == "-";
}

std::string HelpText() { return kHelp; }

std::string VersionText() { return "echogrid 1.20\n"; }

int AnswerCommandLine(const CommandLine& command, std::ostream& out, std::ostream& err) {
  switch (command.action) {
    case CommandLine::Action::kHelp:
      out << HelpText() << std::flush;
      return 0;
    case CommandLine::Action::kVersion:
      out << VersionText() << std::flush;
      return 0;
    default:
      if (command.value_missing) {
        err << "echogrid: option '" << command.refused << "' needs a FILE; try 'echogrid --help'\n"
            << std::flush;
        return kExitCommandLine;
      }
      err << "echogrid: "
          << (command.refused.starts_with("-") ? "unknown option '" : "unexpected argument '")
          << Printable(command.refused) << "'; try 'echogrid --help'\n"
          << std::flush;
      return kExitCommandLine;
  }
}

}  // namespace echogrid
