// The layout of the status screen: the row of each line, its colours and the texts of the
// steps. Every Part that shows a line on the screen takes its place from here.
#pragma once

#include <cstdint>

namespace echogrid {

// Rows count from 1 at the top. The title block stands on rows 2 to 4 with the separator
// below its last line.
constexpr int kBbsNameRow = 6;
constexpr int kMakewildRow = 8;
constexpr int kConfdescRow = 10;
constexpr int kControlFileRow = 12;
constexpr int kTomcatRow = 14;
constexpr int kEntryRow = 16;  // one control entry after the other
constexpr int kReportRow = 18;

// The error rows: the notice of the step that failed, the traceback, the message, and the
// line that counts down to the end.
constexpr int kNoticeRow = 20;
constexpr int kTracebackRow = 21;
constexpr int kMessageRow = 22;
constexpr int kCountdownRow = 23;
constexpr int kMessageColumn = 30;  // where "Unable to use Setmem" begins

// Colours: a step under way, a finished step, the BBS's name; the plain colours of the frame
// and of the screen that the program leaves behind.
constexpr int16_t kRunningColour = 15;
constexpr int16_t kDoneColour = 11;
constexpr int16_t kBbsNameColour = 15;
constexpr int16_t kPlainForeground = 7;
constexpr int16_t kPlainBackground = 0;

// The title block.
constexpr char kTitleLine1[] = " ECHOGRID version 1.20, for Wildcat 3.x BBS data files ";
constexpr char kTitleLine2[] = " Conference and mail-network hub cross reference ";
constexpr char kTitleLine3[] = " Written by the ECHOGRID developers ";

// The steps' lines.
constexpr char kMakewildStep[] = "Reading MAKEWILD.DAT info";
constexpr char kConfdescStep[] = "Reading CONFDESC.DAT info";
constexpr char kControlFileStep[] = "Reading ECHOGRID.CFG info";
constexpr char kTomcatFoundStep[] = "Reading data from TOMCAT.CFG";
constexpr char kTomcatMissingStep[] = "TOMCAT.CFG not found ... skipping";
constexpr char kProcessingEntry[] = "    Processing file: ";  // then the entry's file name
constexpr char kSkippingEntry[] = "     Skipping  file: ";
constexpr char kEntryEnd[] = "    ";
constexpr char kReportStep[] = "Writing output file:  ECHOGRID.RPT";

}  // namespace echogrid
