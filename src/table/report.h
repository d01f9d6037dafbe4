// The report ECHOGRID.RPT: a paged, printable list of one line per conference with a row.
#pragma once

#include <cstdint>

#include "base/run.h"

namespace echogrid {

// The report's name, in the current folder.
constexpr char kReportName[] = "ECHOGRID.RPT";

struct Report {
  int file = 0;  // the text file being written
  int16_t PageNumber = 1;
  int16_t LineCount = 0;
};

void WriteReport(Run& run);
void WritePageHeader(Run& run, Report& report);
void WritePageBreak(Run& run, Report& report);

}  // namespace echogrid
