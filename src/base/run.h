// The whole run's values: what the system and MAKEWILD.DAT say, where the claims go and the
// run time's memory. The run's top writes them; the readers below it take them read-only.
// The screen and the error state are the console's (console/console.h).
#pragma once

#include <cstdint>
#include <string>

#include "base/claim_sink.h"

namespace echogrid {

struct Run {
  // System services.
  int16_t DosVersion = 0;
  int16_t ShareFlag = 0;  // part of the open mode of every data file

  // MAKEWILD.DAT.
  std::string BbsName;
  int16_t MaxConference = 0;

  // Where the hub readers' claims go; null unless the run was asked for the claims table.
  ClaimSink* claims = nullptr;

  int32_t MemoryPoolSize = 262144;  // the run time's dynamic memory
};

}  // namespace echogrid
