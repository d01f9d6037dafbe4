// The run: start-up, the fixed order of steps with their progress lines, and the top of
// the program, where the end of the program and trapped run-time errors are caught.
#pragma once

#include "base/run.h"
#include "base/screen_layout.h"

namespace echogrid {

// The program-wide start-up values, the conference table, the flag arrays and the files
// that the outputs are kept off.
void StartUp(Run& run);
// The steps from the frame to the report, ending through EndProgram.
[[noreturn]] void RunSteps(Run& run);
// Gives back what the run holds at its end, however it ended: the table's memory. A data
// file that a reader still had open was closed by its reader's RecordFile on the way out.
void ReleaseRun(Run& run);
// The whole program; returns the exit status.
int RunProgram(Run& run);

}  // namespace echogrid
