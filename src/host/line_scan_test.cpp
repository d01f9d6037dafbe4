/*
 * Compares OccurrenceScan, fed random pieces of random lines, with a plain search of the whole
 * line.
 */
#include "host/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/dos_text.h"

namespace echogrid {
namespace {

// Lines of few distinct characters, with runs, cut into pieces of random sizes.
std::string RandomLine(std::mt19937& random) {
  static const char kCharacters[] = {' ', ' ', 'C', 'O', 'N', 'F', '7'};
  std::string line;
  int runs = static_cast<int>(random() % 12);
  for (int n = 0; n < runs; ++n) line.append(1 + random() % 6, kCharacters[random() % 7]);
  return line;
}

template <typename Scan>
void Feed(Scan& scan, const std::string& line, std::mt19937& random) {
  for (size_t at = 0; at < line.size();) {
    // Sizes run from 0 to 4, so empty pieces occur, and the five characters of "CONF " never fit
    // into one piece: every occurrence has to be found across a cut.
    size_t size = std::min<size_t>(line.size() - at, random() % 5);
    scan.Take(std::string_view(line).substr(at, size));
    at += size;
  }
}

TEST(LineScanTest, AnOccurrenceIsFoundWhereverThePiecesAreCut) {
  // The fixed seed repeats the same lines and cuts on each run, so a failure can be reproduced.
  std::mt19937 random(5);
  for (int n = 0; n < 5000; ++n) {
    std::string line = RandomLine(random);
    OccurrenceScan scan("CONF ");
    Feed(scan, line, random);
    ASSERT_EQ(scan.found(), line.find("CONF ") != std::string::npos) << line;
  }
}

}  // namespace
}  // namespace echogrid
