// The clock: time of day for the waits, the date and time for the error log.
#pragma once

namespace echogrid {

struct LocalDateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Local time of day in seconds since midnight, at least to a tenth of a second.
  virtual double SecondsSinceMidnight() = 0;
  virtual LocalDateTime Now() = 0;
  // A pause of a few milliseconds between two samples of a wait.
  virtual void Pause() = 0;
};

}  // namespace echogrid
