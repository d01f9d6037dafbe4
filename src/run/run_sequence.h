// The run: start-up, the fixed order of steps with their progress lines, and the top of
// the program, where the end of the program and trapped run-time errors are caught.
#pragma once

#include "base/run.h"
#include "base/screen_layout.h"
#include "console/console.h"
#include "run/grid_page.h"
#include "table/claims.h"
#include "table/conference_table.h"

namespace echogrid {

// The log's name, the conference table (from the run's memory), the flag arrays and the
// files that the outputs are kept off, the claims table's and the page's among them when
// claims and page are not null.
void StartUp(Console& console, Run& run, ConferenceTable& table,
             const ClaimsRecord* claims = nullptr, const GridPageRecord* page = nullptr);
// The steps from the frame to the report, ending through EndProgram; each processed entry
// begins its claims in claims when that is not null, and page, when not null, is handed
// every entry, how it went, and the report's conference lines.
[[noreturn]] void RunSteps(Console& console, Run& run, ConferenceTable& table, ClaimsRecord* claims,
                           GridPageRecord* page = nullptr);
// Gives back what the run holds at its end, however it ended: the table's memory. A data
// file that a reader still had open was closed by its reader's RecordFile on the way out.
void ReleaseRun(ConferenceTable& table);
// The whole program; returns the exit status. With claims (the record that PrepareRun made
// for --claims or --html), the run hands the hub readers' claims to it, and a run that ends
// through EndProgram writes its table after the report when it goes to a file or "-". With
// page (PreparePage's, for --html), the run takes its time at the start and writes the
// page after the table.
// The run owns its whole-run values and its conference table; the second form runs on the
// ones given, for a test that looks at them after the end.
int RunProgram(Console& console, ClaimsRecord* claims = nullptr, GridPageRecord* page = nullptr);
int RunProgram(Console& console, Run& run, ConferenceTable& table, ClaimsRecord* claims,
               GridPageRecord* page = nullptr);

}  // namespace echogrid
