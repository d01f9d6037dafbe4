#include "run/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace echogrid {
namespace {

using Action = CommandLine::Action;

struct LineCase {
  std::vector<std::string> arguments;
  Action action;
  std::string refused;
};

class CommandLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, TakesOrRefuses) {
  CommandLine command = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(command.action, GetParam().action);
  EXPECT_EQ(command.refused, GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest,
                         testing::Values(LineCase{{}, Action::kRun, ""},
                                         LineCase{{"--help"}, Action::kHelp, ""},
                                         LineCase{{"-h"}, Action::kHelp, ""},
                                         LineCase{{"--version"}, Action::kVersion, ""},
                                         LineCase{{"--version", "-h"}, Action::kVersion, ""},
                                         LineCase{{"--verbose"}, Action::kRefuse, "--verbose"},
                                         LineCase{{"/?"}, Action::kRefuse, "/?"},
                                         LineCase{{"sample"}, Action::kRefuse, "sample"},
                                         LineCase{{""}, Action::kRefuse, ""},
                                         LineCase{{"--help", "--HELP"}, Action::kRefuse, "--HELP"},
                                         LineCase{{"--help="}, Action::kRefuse, "--help="}));

struct Answer {
  int status;
  std::string out, err;
};

Answer AnswerOf(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  int status = AnswerCommandLine(ParseCommandLine(arguments), out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLineAnswerTest, HelpGoesToStandardOutputWithStatusZero) {
  Answer answer = AnswerOf({"--help"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.err, "");
  EXPECT_TRUE(answer.out.starts_with("Usage: echogrid")) << answer.out;
  for (const char* fact : {"ECHOGRID.RPT", "ECHOGRID.ERR", "PATH", "ECHOGRID_DRIVE_X", "NO_COLOR",
                           "Exit status", "128+n"}) {
    EXPECT_NE(answer.out.find(fact), std::string::npos) << fact;
  }
  EXPECT_EQ(AnswerOf({"-h"}).out, answer.out);
}

TEST(CommandLineAnswerTest, VersionIsOneLine) {
  Answer answer = AnswerOf({"--version"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.out, "echogrid 1.20\n");
  EXPECT_EQ(answer.err, "");
}

TEST(CommandLineAnswerTest, RefusalIsOneLineOnStandardErrorWithStatusTwo) {
  Answer option = AnswerOf({"--verbose"});
  EXPECT_EQ(option.status, 2);
  EXPECT_EQ(option.out, "");
  EXPECT_EQ(option.err, "echogrid: unknown option '--verbose'; try 'echogrid --help'\n");
  Answer word = AnswerOf({"sample"});
  EXPECT_EQ(word.status, 2);
  EXPECT_EQ(word.err, "echogrid: unexpected argument 'sample'; try 'echogrid --help'\n");
}

TEST(CommandLineAnswerTest, ControlBytesOfARefusedArgumentAreNotEchoed) {
  Answer answer = AnswerOf({"x\x1b[2Jy\n"});
  EXPECT_EQ(answer.err, "echogrid: unexpected argument 'x?[2Jy?'; try 'echogrid --help'\n");
}

}  // namespace
}  // namespace echogrid
