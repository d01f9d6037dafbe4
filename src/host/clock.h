// The clock: time of day for the waits, the date and time for the error log, and the date
// and time with its offset from UTC for a time stamp that names its zone.
#pragma once

namespace echogrid {

struct LocalDateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// The local date and time and how far it is ahead of UTC (negative west of Greenwich).
struct ZonedDateTime {
  LocalDateTime local;
  int utc_offset_minutes = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Local time of day in seconds since midnight, at least to a tenth of a second.
  virtual double SecondsSinceMidnight() = 0;
  virtual LocalDateTime Now() = 0;
  virtual ZonedDateTime NowWithOffset() = 0;
  // A pause of a few milliseconds between two samples of a wait.
  virtual void Pause() = 0;
};

}  // namespace echogrid
