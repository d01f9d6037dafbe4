/*
 * Runs TextFiles against a fake host and checks both what the caller sees and what is left on the
 * fake disk. Input tests place a file and read it back line by line. Output tests look at the disk
 * between the calls as well, since an output's lines wait in a block and reach the final name only
 * at Close, while appended lines are there at once. Failures are set up in the fake and observed
 * as run-time error numbers, followed by checks that no descriptor, place or temporary file
 * remains.
 */
#include "host/text_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/runtime_error.h"
#include "testing/test_run.h"

namespace echogrid {
namespace {

using namespace std::string_literals;

// The run-time error number the code throws; -1 when it throws none.
template <typename F>
int ErrorOf(F&& code) {
  try {
    // Only RuntimeError is turned into a number; an exception of another type leaves this
    // function.
    code();
  } catch (const RuntimeError& error) {
    return error.number;
  }
  return -1;
}

class TextFilesTest : public testing::Test {
 protected:
  std::vector<std::string> ReadAll(const std::string& dos_name) {
    int file = text.OpenInput(dos_name);
    std::vector<std::string> lines;
    while (!text.AtEnd(file)) lines.push_back(ReadWholeLine(text, file));
    // At the end of the file another read must throw instead of giving an empty line, so each test
    // that reads through here checks that too.
    EXPECT_EQ(ErrorOf([&] { ReadWholeLine(text, file); }), kInputPastEnd);
    text.Close(file);
    return lines;
  }

  // Declared before text and so destroyed after it: the destructor of TextFiles still closes its
  // files through this host.
  FakeHost fake;
  TextFiles text{fake.host};
};

struct ReadCase {
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(TextFilesTest, SplitsLines) {
  // Only the CR right before a line end is dropped, so "a\r\r\n" keeps one. A lone "\r" is one
  // empty line, because a byte was there to read, while a leading byte 26 leaves no line at all.
  // Some literals are split so that the letter after \x1a is not read as a further hex digit.
  const ReadCase cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\n", {""}},
      {"a\r\nb\x1a"
       "c\r\n",
       {"a", "b"}},
      {"a\r\n\x1a", {"a"}},
      {"\x1a"
       "a\r\n",
       {}},
      {"a\0b\r\n\0"s, {"a\0b"s, "\0"s}},
      {"a\rb\n", {"a\rb"}},
      {"a\r\r\n", {"a\r"}},
      {"a\r\nb\r", {"a", "b"}},
      {"a\r\nb\r\x1a"
       "c",
       {"a", "b"}},
      {"\r", {""}},
      {"\xC4\xFF\r\n", {"\xC4\xFF"}},
  };
  for (const ReadCase& c : cases) {
    fake.files.AddFile("/bbs/TEST.TXT", c.bytes);
    EXPECT_EQ(ReadAll("TEST.TXT"), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST_F(TextFilesTest, ReadsLinesAcrossPiecesOfTheFile) {
  std::string bytes;
  std::vector<std::string> expected;
  for (int n = 0; bytes.size() < 300000; ++n) {
    // The lengths run 0, 37, 74 up to 999 and then go on from 36, so line ends fall at shifting
    // places relative to the 64 KiB pieces.
    size_t length = static_cast<size_t>(n * 37 % 1000);
    expected.push_back(std::string(length, static_cast<char>('a' + n % 26)));
    bytes += expected.back() + "\r\n";
  }
  expected.push_back(std::string(150000, 'z'));  // longer than any piece read at once
  // No line end follows, so the end of the file has to end this line.
  bytes += expected.back();
  fake.files.AddFile("/bbs/BIG.TXT", bytes);
  EXPECT_EQ(ReadAll("BIG.TXT"), expected);
}

TEST_F(TextFilesTest, EndOfFileMarkFarIntoTheFileEndsIt) {
  // The byte 26 stands at offset 70007, past the first 65536 bytes, so it is found in a later
  // piece. What follows it must not appear.
  fake.files.AddFile("/bbs/BIG.TXT", std::string(70000, 'x') +
                                         "\r\nafter\x1a"
                                         "gone\r\n");
  std::vector<std::string> lines = ReadAll("BIG.TXT");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(70000, 'x'));
  EXPECT_EQ(lines[1], "after");
}

// A line comes in pieces of at most 64 KiB; a CR that ends one piece is held back until it
// is known whether the LF follows it.
TEST_F(TextFilesTest, ALongLineComesInPiecesAndItsCrLfIsFoundAcrossThem) {
  // With the 65535 bytes before it, the CR is the last byte of the first 65536 and its LF the
  // first of the next piece. The first call returns the 65535 bytes and keeps the CR; the next
  // finds the LF behind it and returns an empty piece that ends the line.
  std::string first(65535, 'y');
  std::string second(200000, 'z');
  // This CR has no LF after it, so it belongs to the line. The one added at the end of the file is
  // dropped.
  second[70000] = '\r';
  fake.files.AddFile("/bbs/LONG.CFG", first + "\r\n" + second + "\r");
  int file = text.OpenInput("LONG.CFG");
  for (const std::string& expected : {first, second.substr(0, second.size())}) {
    std::string line;
    std::string_view piece;
    bool ended = false;
    while (!ended) {
      ended = text.ReadLinePiece(file, piece);
      EXPECT_LE(piece.size(), 65536u);
      line += piece;
    }
    // Compared as a truth value, so that a failure prints the length and not up to 200001 bytes of
    // text.
    EXPECT_TRUE(line == expected) << line.size();
  }
  EXPECT_TRUE(text.AtEnd(file));
}

TEST_F(TextFilesTest, OpensByDosNameOfAnyCase) {
  fake.files.AddFile("/bbs/cfg/echogrid.cfg", "TNET=HUB1.CFG\r\n");
  // Both the folder and the file are found although their case on the disk differs, and the
  // backslash separates them.
  EXPECT_EQ(ReadAll("CFG\\ECHOGRID.CFG"), std::vector<std::string>{"TNET=HUB1.CFG"});
}

TEST_F(TextFilesTest, WritesLinesWithCrLfToATemporaryFileBesideTheReport) {
  int file = text.OpenOutput("ECHOGRID.RPT");
  text.WriteLine(file, "first");
  EXPECT_FALSE(fake.files.Contents("/bbs/ECHOGRID.RPT"));
  std::vector<std::string> paths = fake.files.FilePaths();
  ASSERT_EQ(paths.size(), 1u);
  // rfind from position 0 tests for a prefix. The temporary file lies in the folder of the report;
  // the end of its name is left open.
  EXPECT_EQ(paths[0].rfind("/bbs/.ECHOGRID.RPT.", 0), 0u) << paths[0];
  text.WriteLine(file, "");
  text.WriteLine(file, "a\0b"s);
  text.Close(file);
  EXPECT_EQ(fake.files.Contents("/bbs/ECHOGRID.RPT"), "first\r\n\r\na\0b\r\n"s);
  EXPECT_EQ(fake.files.FilePaths(), std::vector<std::string>{"/bbs/ECHOGRID.RPT"});
}

// An output file is written in blocks of 64 KiB, the rest when it is closed; a line that
// is appended is written at once.
TEST_F(TextFilesTest, OutputIsWrittenInBlocksAndAppendedLinesAtOnce) {
  int report = text.OpenOutput("ECHOGRID.RPT");
  std::string line(98, 'x');  // 100 bytes with its CR LF
  // 655 lines make 65500 bytes, 36 short of a block, so nothing has been written yet. The next
  // line brings the block to 65600 bytes, and it is written whole, not cut at 65536.
  for (int n = 0; n < 655; ++n) text.WriteLine(report, line);
  std::string temporary = fake.files.FilePaths()[0];
  EXPECT_EQ(fake.files.Contents(temporary), "");
  text.WriteLine(report, line);
  EXPECT_EQ(fake.files.Contents(temporary)->size(), 65600u);
  // These 6 bytes start a new block and wait for the close, which brings the file to 65606 bytes.
  text.WriteLines(report, {"a", "b"});
  EXPECT_EQ(fake.files.Contents(temporary)->size(), 65600u);
  int log = text.OpenAppend("ECHOGRID.ERR");
  text.WriteLines(log, {"entry", "line"});
  EXPECT_EQ(fake.files.Contents("/bbs/ECHOGRID.ERR"), "entry\r\nline\r\n");
  text.Close(report);
  std::optional<std::string> written = fake.files.Contents("/bbs/ECHOGRID.RPT");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->size(), 65606u);
  EXPECT_EQ(written->substr(65500), line + "\r\na\r\nb\r\n");
}

// A failing close is a run-time error of its own number, naming the file, for an input
// and for an output alike; the file's number is free again and nothing stays open, nor a
// temporary file behind the output.
TEST_F(TextFilesTest, AFailingCloseIsARunTimeErrorAndFreesTheFile) {
  const std::pair<ErrorKind, int> faults[] = {{ErrorKind::kMediaError, kDiskMediaError},
                                              {ErrorKind::kNotReady, kDiskNotReady},
                                              {ErrorKind::kOther, kDeviceIoError}};
  for (const auto& [kind, number] : faults) {
    SCOPED_TRACE(number);
    // A new host for each case, so that the faults set for one do not carry over to the next.
    FakeHost host;
    TextFiles files(host.host);
    host.files.AddFile("/bbs/IN.TXT", "line\r\n");
    host.files.AddFile("/bbs/OUT.TXT", "old\r\n");
    host.files.FailClose("/bbs/IN.TXT", kind);
    host.files.FailClose("/bbs/OUT.TXT", kind);
    int in = files.OpenInput("IN.TXT");
    int out = files.OpenOutput("OUT.TXT");
    files.WriteLine(out, "new");
    for (int file : {in, out}) {
      std::string name = file == in ? "IN.TXT" : "OUT.TXT";
      try {
        files.Close(file);
        ADD_FAILURE() << name << " closed without an error";
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number, number) << name;
        // The error carries the name as the program gave it, not the path on the host.
        EXPECT_EQ(error.file, name);
        EXPECT_EQ(error.host_error.kind, kind) << name;
      }
    }
    EXPECT_EQ(files.open_count(), 0);
    EXPECT_EQ(host.files.open_count(), 0);
    EXPECT_EQ(host.files.FilePaths(), (std::vector<std::string>{"/bbs/IN.TXT", "/bbs/OUT.TXT"}));
    // Close empties the slot before it throws, and the next open takes the first empty slot, so
    // the same number comes back.
    EXPECT_EQ(files.OpenInput("IN.TXT"), in);
  }
}

TEST_F(TextFilesTest, OutputReplacesAndAppendExtendsTheFileOfAnyCase) {
  fake.files.AddFile("/bbs/echogrid.rpt", "old report\r\n");
  fake.files.AddFile("/bbs/Echogrid.Err", "old entry\r\n");
  int report = text.OpenOutput("ECHOGRID.RPT");
  int log = text.OpenAppend("ECHOGRID.ERR");
  text.WriteLine(report, "new report");
  text.WriteLine(log, "new entry");
  text.Close(report);
  // The log is ended by CloseAll, which would discard an unfinished output. Its entry stays
  // because it was appended when it was written.
  text.CloseAll();
  // The existing files keep the case of their names on the disk; no second file in capitals
  // appears.
  EXPECT_EQ(fake.files.Contents("/bbs/echogrid.rpt"), "new report\r\n");
  EXPECT_EQ(fake.files.Contents("/bbs/Echogrid.Err"), "old entry\r\nnew entry\r\n");
  EXPECT_EQ(fake.files.FilePaths(),
            (std::vector<std::string>{"/bbs/Echogrid.Err", "/bbs/echogrid.rpt"}));
}

// Every way an output file can end unfinished leaves the old file as it was and no
// temporary file behind.
TEST_F(TextFilesTest, AnUnfinishedOutputLeavesTheOldFileAndNoTemporaryOne) {
  struct Case {
    const char* label;
    void (*fault)(FakeFileSystem&);
    int error;  // of the last write or the close; -1: CloseAll ends the file
  };
  // The ten lines come to 100 bytes, far below a block, so the disk is first written to in Close.
  // That is why 20 bytes of space are too few only then, and why each error number here comes from
  // the close.
  const Case cases[] = {
      {"closed by CloseAll", [](FakeFileSystem&) {}, -1},
      {"disk full", [](FakeFileSystem& files) { files.SetSpaceLeft(20); }, 61},
      {"faulty disk",
       [](FakeFileSystem& files) { files.FailWrite("/bbs/OUT.TXT", ErrorKind::kMediaError); }, 72},
      {"flush fails", [](FakeFileSystem& files) { files.FailFlush(ErrorKind::kMediaError); }, 72},
      {"rename fails",
       [](FakeFileSystem& files) { files.FailReplace("/bbs/OUT.TXT", ErrorKind::kAccessDenied); },
       70},
      {"old file read only", [](FakeFileSystem& files) { files.SetReadOnly("/bbs/OUT.TXT"); }, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeHost host;
    TextFiles files(host.host);
    host.files.AddFile("/bbs/OUT.TXT", "old\r\n");
    int out = files.OpenOutput("OUT.TXT");
    // Set after the open, so that the output starts normally and the fault strikes while it is
    // being finished.
    c.fault(host.files);
    int error = ErrorOf([&] {
      for (int line = 0; line < 10; ++line) files.WriteLine(out, "new line");
      if (c.error != -1) files.Close(out);
    });
    EXPECT_EQ(error, c.error);
    // This ends the file in the first case. In the others Close has already given up the slot
    // before throwing, and nothing is left to do.
    files.CloseAll();
    EXPECT_EQ(host.files.Contents("/bbs/OUT.TXT"), "old\r\n");
    EXPECT_EQ(host.files.FilePaths(), std::vector<std::string>{"/bbs/OUT.TXT"});
    EXPECT_EQ(host.files.open_count(), 0);
  }
}

TEST_F(TextFilesTest, AppendCreatesAMissingFile) {
  int log = text.OpenAppend("ECHOGRID.ERR");
  text.WriteLine(log, "entry");
  text.Close(log);
  EXPECT_EQ(fake.files.Contents("/bbs/ECHOGRID.ERR"), "entry\r\n");
}

TEST_F(TextFilesTest, FailedOpensGiveTheirNumbers) {
  fake.files.AddFile("/bbs/LOCKED.CFG", "");
  fake.files.AddFile("/bbs/BAD.CFG", "");
  fake.files.AddFile("/bbs/GONE.CFG", "");
  fake.files.AddDirectory("/bbs/DATA");
  fake.files.AddOther("/bbs/PIPE");
  fake.files.FailOpen("/bbs/LOCKED.CFG", ErrorKind::kAccessDenied);
  fake.files.FailOpen("/bbs/BAD.CFG", ErrorKind::kMediaError);
  fake.files.FailOpen("/bbs/GONE.CFG", ErrorKind::kNotReady);
  EXPECT_EQ(ErrorOf([&] { text.OpenInput("MISSING.CFG"); }), 53);
  // A missing folder gives the same number as a missing file, for input and output.
  EXPECT_EQ(ErrorOf([&] { text.OpenInput("NODIR\\HUB.CFG"); }), 53);
  EXPECT_EQ(ErrorOf([&] { text.OpenOutput("NODIR\\ECHOGRID.RPT"); }), 53);
  EXPECT_EQ(ErrorOf([&] { text.OpenInput("LOCKED.CFG"); }), 70);
  // A directory, or something that is neither file nor directory, is refused with the number for
  // denied access, 70.
  EXPECT_EQ(ErrorOf([&] { text.OpenInput("DATA"); }), 70);
  EXPECT_EQ(ErrorOf([&] { text.OpenOutput("data"); }), 70);
  EXPECT_EQ(ErrorOf([&] { text.OpenInput("PIPE"); }), 70);
  EXPECT_EQ(ErrorOf([&] { text.OpenInput("BAD.CFG"); }), 72);
  EXPECT_EQ(ErrorOf([&] { text.OpenInput("GONE.CFG"); }), 71);
  // An open that fails throws before it takes a slot, so no number is used up.
  EXPECT_EQ(text.open_count(), 0);
  EXPECT_EQ(fake.files.open_count(), 0);
}

TEST_F(TextFilesTest, ReadFailureGivesItsNumber) {
  fake.files.AddFile("/bbs/HUB.CFG", "one\r\n" + std::string(100000, 'x') + "\r\n");
  // The first 65536 bytes are read without trouble and hold "one". The long line needs the next
  // piece, which runs past byte 70000 and fails, so the error comes in the middle of a line.
  fake.files.FailReadAfter("/bbs/HUB.CFG", 70000, ErrorKind::kMediaError);
  int file = text.OpenInput("HUB.CFG");
  EXPECT_EQ(ReadWholeLine(text, file), "one");
  EXPECT_EQ(ErrorOf([&] { ReadWholeLine(text, file); }), 72);
}

TEST_F(TextFilesTest, WriteFailuresGiveTheirNumbers) {
  int report = text.OpenOutput("ECHOGRID.RPT");
  fake.files.SetSpaceLeft(7);
  // With its CR LF this line is exactly 7 bytes, and the next adds 3. Both only go into the block,
  // so neither call fails; the close has 10 bytes to write and room for 7.
  text.WriteLine(report, "fits!");
  text.WriteLine(report, "x");
  EXPECT_EQ(ErrorOf([&] { text.Close(report); }), 61);
  EXPECT_EQ(fake.files.FilePaths(), std::vector<std::string>{});
  int full = text.OpenOutput("ECHOGRID.RPT");
  EXPECT_EQ(ErrorOf([&] {
              // At 100 bytes a line, the 656th fills the block and makes WriteLine itself write,
              // so here the error comes before any close.
              for (int n = 0; n < 1000; ++n) text.WriteLine(full, std::string(98, 'x'));
            }),
            61);
  // A failed WriteLine leaves the file open, unlike a failed Close. Only this call removes its
  // temporary file.
  text.CloseAll();
  EXPECT_EQ(fake.files.FilePaths(), std::vector<std::string>{});
  // Gives the disk room again, so that the append failures below come from FailWrite and not from
  // a full disk.
  fake.files.SetSpaceLeft(100);

  int log = text.OpenAppend("ECHOGRID.ERR");
  fake.files.FailWrite("/bbs/ECHOGRID.ERR", ErrorKind::kMediaError);
  EXPECT_EQ(ErrorOf([&] { text.WriteLine(log, "entry"); }), 72);
  // The file is still open after the failed write, and a further write reports its own error.
  fake.files.FailWrite("/bbs/ECHOGRID.ERR", ErrorKind::kAccessDenied);
  EXPECT_EQ(ErrorOf([&] { text.WriteLine(log, "entry"); }), 70);
}

TEST_F(TextFilesTest, FileNumbersOfClosedFilesAndWrongDirectionsAreRefused) {
  fake.files.AddFile("/bbs/IN.TXT", "line\r\n");
  int input = text.OpenInput("IN.TXT");
  int output = text.OpenOutput("OUT.TXT");
  EXPECT_NE(input, output);
  // 54 is the number for a file open in the other direction, 52 for a number that has no open
  // file: one already closed, or one outside the range, such as 0 and 99.
  EXPECT_EQ(ErrorOf([&] { ReadWholeLine(text, output); }), 54);
  EXPECT_EQ(ErrorOf([&] { text.AtEnd(output); }), 54);
  EXPECT_EQ(ErrorOf([&] { text.WriteLine(input, "x"); }), 54);
  text.Close(input);
  EXPECT_EQ(ErrorOf([&] { ReadWholeLine(text, input); }), 52);
  EXPECT_EQ(ErrorOf([&] { text.Close(input); }), 52);
  EXPECT_EQ(ErrorOf([&] { text.AtEnd(0); }), 52);
  EXPECT_EQ(ErrorOf([&] { text.WriteLine(99, "x"); }), 52);
  EXPECT_EQ(text.OpenInput("IN.TXT"), input);  // the free number is used again
  EXPECT_EQ(text.open_count(), 2);
}

// Failures: a descriptor gone underneath, and closes that fail.
TEST_F(TextFilesTest, CloseAllClosesEveryFileAndIgnoresFailures) {
  fake.files.AddFile("/bbs/IN.TXT", "line\r\n");
  fake.files.AddFile("/bbs/BAD.TXT", "line\r\n");
  fake.files.FailClose("/bbs/BAD.TXT", ErrorKind::kMediaError);
  fake.files.FailClose("/bbs/OUT.TXT", ErrorKind::kMediaError);
  text.OpenInput("IN.TXT");
  int output = text.OpenOutput("OUT.TXT");
  text.OpenAppend("LOG.TXT");
  text.OpenInput("BAD.TXT");
  // The three descriptors are the two inputs and the output's temporary file. The two places
  // belong to the output and the log, which holds a place and no descriptor of its own.
  ASSERT_EQ(fake.files.open_count(), 3);
  ASSERT_EQ(fake.files.places_held(), 2);
  fake.files.Close(3);  // the input file's descriptor is gone underneath
  EXPECT_EQ(ErrorOf([&] { text.CloseAll(); }), -1);
  EXPECT_EQ(text.open_count(), 0);
  EXPECT_EQ(fake.files.open_count(), 0);
  EXPECT_EQ(fake.files.places_held(), 0);
  // The output was abandoned, and the log was never written to, so neither has left a file.
  EXPECT_EQ(fake.files.FilePaths(), (std::vector<std::string>{"/bbs/BAD.TXT", "/bbs/IN.TXT"}));
  // CloseAll empties the list of files, so numbers given out before it are out of range.
  EXPECT_EQ(ErrorOf([&] { text.WriteLine(output, "x"); }), 52);
}

TEST_F(TextFilesTest, DestructionClosesOpenFiles) {
  {
    // The inner scope ends the object while the fake host still exists to be asked what is open.
    TextFiles other(fake.host);
    other.OpenOutput("OUT.TXT");
    ASSERT_EQ(fake.files.open_count(), 1);
  }
  EXPECT_EQ(fake.files.open_count(), 0);
}

}  // namespace
}  // namespace echogrid
