#include "run/run_sequence.h"

#include "console/error_trap.h"
#include "table/conference_table.h"

namespace echogrid {

void StartUp(Run& run) {
  run.ErrorLogName = "ECHOGRID.ERR";
  run.ControlEntries.fill("");
  run.ControlEntryCount = 0;
  ReserveConferenceTable(run);
  run.HubAssignedFlags.assign(kFlagCount, kFalse);
  run.CrossEchoFlags.assign(kFlagCount, kFalse);
}

}  // namespace echogrid
