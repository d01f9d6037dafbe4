/*
 * Checks the two TNET line scanners against a second, simpler reading of the same line. A line is
 * cut into pieces and fed in order to a scanner, and what the scanner reports is compared with
 * what plain searches over the uncut line give. The lines are built so that keys, numbers and runs
 * of blanks fall across the ends of pieces, where a scanner has to rely on what it carried over. A
 * further table of written-out results guards against both readings being wrong in the same way.
 */
#include "hubs/tnet_line_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos_text.h"

namespace echogrid {
namespace {

// A line whole (0) and in pieces of 1, 7 and 65,535 bytes, as a text file can hand it out.
constexpr size_t kPieceSizes[] = {0, 1, 7, 65535};

// The pieces are views into the line, which must outlive them. Size 0 would never advance the
// loop, and an empty line would give no piece at all, so both return one piece and the scanner
// still gets its last one. Ten characters at size 7 give pieces of 7 and 3.
std::vector<std::string_view> PiecesOf(std::string_view line, size_t size) {
  if (size == 0 || line.empty()) return {line};
  std::vector<std::string_view> pieces;
  for (size_t at = 0; at < line.size(); at += size) pieces.push_back(line.substr(at, size));
  return pieces;
}

// The number stays empty for a line of kind kOther, so two such lines compare equal whatever
// follows their "=".
struct HubFacts {
  HubLineKind kind = HubLineKind::kOther;
  std::optional<int32_t> number;
  bool operator==(const HubFacts&) const = default;
};

HubFacts ScanHubLine(std::string_view line, bool after_conference, size_t piece_size) {
  HubLineScan scan(after_conference);
  std::vector<std::string_view> pieces = PiecesOf(line, piece_size);
  for (size_t n = 0; n < pieces.size(); ++n) scan.Take(pieces[n], n + 1 == pieces.size());
  HubFacts facts{scan.kind(), std::nullopt};
  // A scanner skips the number in the last piece of a kOther line, so number() may be asked only
  // for the other kinds.
  if (facts.kind != HubLineKind::kOther) facts.number = scan.number();
  return facts;
}

// The line as the hub-number pass reads it, searched whole.
HubFacts PlainHubFacts(std::string_view line, bool after_conference) {
  HubFacts facts;
  if (after_conference && line.find("HUBNUM") != std::string_view::npos) {
    facts.kind = HubLineKind::kHub;
  } else if (line.find("CONF ") != std::string_view::npos) {
    facts.kind = HubLineKind::kConference;
  } else {
    return facts;
  }
  size_t equals = line.find('=');
  // The difference counts the "=" itself, so more than 2 means at least two characters after it:
  // "CONF =5" gives 7 - 5 = 2 and no number, "CONF =X5" gives 3 and is read.
  if (equals != std::string_view::npos && line.size() - equals > 2) {
    facts.number = ReadLenientNumber(line.substr(equals + 1));
  }
  return facts;
}

// The pattern holds blanks, signs, points and digits to tempt the number reading, but no "=" and
// no key, so padding in front leaves a line's facts as they were.
std::string Padding(size_t size) {
  std::string padding;
  for (size_t n = 0; n < size; ++n) padding.push_back("x; -.9 "[n % 7]);
  return padding;
}

// Lines of every sort, each also with its keys and numbers moved to odd places of a long
// line: across the ends of pieces of each size, and far beyond the first 64 KiB.
std::vector<std::string> HubFileLines() {
  const std::string bases[] = {
      "CONF 5 = 5",
      "HUBNUM = 1009",
      "CONF =X5",
      "HUBNUM =X5",
      "=X5",
      "CONF =5",
      "CONF = 5",
      "HUBNUM =12",
      "HUBNUM=",
      "HUBNUM =",
      "CONF ",
      "CONF=5",
      "CONFERENCE = 5",
      "HUBNUMBER 7 = 7",
      "; CONF 7 and HUBNUM 3 = 3",
      "CONF 1 = 2 HUBNUM = 3",
      "HUBNUM 3 = 3 CONF 1 = 2",
      "CCONF 12 = 12",
      "HHUBNUM = 12",
      "CONF 3 = 99999999999",
      "HUBNUM = 2147483648",
      "HUBNUM = -2147483648",
      "CONF 4 = 2147483647.5",
      "CONF 4 = 1.5",
      "CONF 4 = 25E-1",
      "HUBNUM = 1E",
      "CONF 4 =   -12  ",
      "CONF 4 = 1 = 2",
      "CONF 4 =\r5",
      "CONF 4 = 5\r",
      "HUBNUM = 5\x1A",
      "\x1A"
      "CONF 6 = 6",
      "",
      " ",
      "conf 5 = 5",
      "hubnum = 5",
      "NODE = 1:340/12",
  };
  std::vector<std::string> lines;
  for (const std::string& base : bases) {
    lines.push_back(base);
    // Around 65,535 the keys straddle the end of the largest piece: after 65,533 characters "CONF
    // " has "CO" in the first piece and "NF " in the second.
    for (size_t before : {1, 3, 6, 65530, 65533, 65534, 65535, 65536, 131070}) {
      lines.push_back(Padding(before) + base);
    }
    lines.push_back(base + Padding(70000));
    lines.push_back(base + std::string(70000, ' ') + "9");
  }
  // With pieces of 65,535 bytes these numbers run over four pieces, and in the first two lines the
  // 8 comes only in the fourth.
  lines.push_back("CONF 8 =" + std::string(200000, ' ') + "8");
  lines.push_back("CONF 8 =" + std::string(200000, '0') + "8");
  lines.push_back("CONF 8 = 8." + std::string(200000, '9'));
  return lines;
}

TEST(HubLineScanTest, AWholeLineAndItsPiecesGiveTheFactsOfThePlainReading) {
  for (const std::string& line : HubFileLines()) {
    for (bool after_conference : {false, true}) {
      HubFacts plain = PlainHubFacts(line, after_conference);
      // Pieces of one byte can never hold a key, so there a key is found only through the
      // characters carried over.
      for (size_t size : kPieceSizes) {
        SCOPED_TRACE(testing::Message() << "line \"" << line.substr(0, 40) << "\" of "
                                        << line.size() << " bytes, after a conference line "
                                        << after_conference << ", pieces of " << size);
        ASSERT_EQ(ScanHubLine(line, after_conference, size), plain);
      }
    }
  }
}

// The lines the cases above must tell apart, so that they cannot all pass by agreeing on
// nothing.
TEST(HubLineScanTest, TellsTheKindsAndNumbersApart) {
  struct Case {
    std::string line;
    bool after_conference;
    HubFacts expected;
  };
  // The kind and the number are found independently: with both keys in a line, the hub key wins
  // after a conference line, yet the number is still the 2 after the first "=". 2147483648 is one
  // more than an int32_t holds and gives no number.
  const Case cases[] = {
      {"CONF 5 = 5", false, {HubLineKind::kConference, 5}},
      {"CONF =X5", false, {HubLineKind::kConference, 0}},
      {"CONF =5", false, {HubLineKind::kConference, std::nullopt}},
      {"HUBNUM = 12", false, {HubLineKind::kOther, std::nullopt}},
      {"HUBNUM = 12", true, {HubLineKind::kHub, 12}},
      {"CONF 1 = 2 HUBNUM = 3", true, {HubLineKind::kHub, 2}},
      {"CONF 1 = 2 HUBNUM = 3", false, {HubLineKind::kConference, 2}},
      {"HUBNUM = 2147483648", true, {HubLineKind::kHub, std::nullopt}},
  };
  for (const Case& c : cases) {
    for (size_t size : kPieceSizes) {
      // The padding leaves just the first character of the case in the first piece of 65,535.
      std::string line = Padding(65534) + c.line;
      EXPECT_EQ(ScanHubLine(line, c.after_conference, size), c.expected) << c.line << size;
    }
  }
}

struct Ends {
  std::string head;
  std::string tail;
  bool operator==(const Ends&) const = default;
};

Ends ScanDescriptionLine(std::string_view line, size_t piece_size) {
  DescriptionLineScan scan;
  std::vector<std::string_view> pieces = PiecesOf(line, piece_size);
  for (size_t n = 0; n < pieces.size(); ++n) scan.Take(pieces[n], n + 1 == pieces.size());
  // The ends are copied because head() and tail() may point into the scanner, which is gone after
  // the return.
  return Ends{std::string(scan.head()), std::string(scan.tail())};
}

// The line stripped whole: its first characters after the leading blanks, and the last
// four without the blanks at either end.
Ends PlainEnds(std::string_view line) {
  std::string_view stripped = StripBlanks(line);
  // The cap keeps the start of the substr from wrapping below zero on short lines: "12" gives a
  // tail of 2 from position 0.
  size_t tail = std::min(stripped.size(), DescriptionLineScan::kTailKept);
  // Only leading blanks are removed for the head, so "  12  " has the head "12  " but the tail
  // "12".
  return Ends{std::string(StripLeadingBlanks(line).substr(0, DescriptionLineScan::kHeadKept)),
              std::string(stripped.substr(stripped.size() - tail))};
}

TEST(DescriptionLineScanTest, AWholeLineAndItsPiecesGiveTheEndsOfTheStrippedLine) {
  const std::string bases[] = {
      "6643",
      "  12  ",
      "012",
      "H6643 net 01 relay station",
      "   Hub number 1   ",
      "",
      "    ",
      "1 2",
      "12345",
      "a",
      " a ",
      "ab  c",
      "x\r",
      "\x1A",
      "1" + std::string(300, 'd'),
  };
  std::vector<std::string> lines;
  for (const std::string& base : bases) {
    for (size_t before : {0, 1, 6, 65533, 65535, 65536, 131070}) {
      lines.push_back(std::string(before, ' ') + base);
      // Blanks at the end must not reach the tail, even when they fill whole pieces.
      lines.push_back(std::string(before, ' ') + base + std::string(65534, ' '));
      // Here the blanks after the base turn into inner ones once "ab" follows, so they count: "a",
      // 65,533 blanks and "ab" end in two blanks and "ab".
      lines.push_back(std::string(before, ' ') + base + std::string(before, ' ') + "ab");
    }
  }
  for (const std::string& line : lines) {
    Ends plain = PlainEnds(line);
    for (size_t size : kPieceSizes) {
      SCOPED_TRACE(testing::Message()
                   << "line of " << line.size() << " bytes \"" << StripBlanks(line).substr(0, 30)
                   << "\", pieces of " << size);
      ASSERT_EQ(ScanDescriptionLine(line, size), plain);
    }
  }
}

}  // namespace
}  // namespace echogrid
