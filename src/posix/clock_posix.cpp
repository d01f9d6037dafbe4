// The clock of the POSIX host: local time from the system's real-time clock.
#include "posix/clock_posix.h"

#include <time.h>

namespace echogrid {

namespace {

// 5 ms. It goes into tv_nsec alone, so it must stay below one second.
constexpr long kPauseNanoseconds = 5'000'000;

class SystemClock : public Clock {
 public:
  // localtime_r need not read the time zone settings itself, so they are loaded once here.
  SystemClock() { tzset(); }
  double SecondsSinceMidnight() override;
  LocalDateTime Now() override;
  ZonedDateTime NowWithOffset() override;
  void Pause() override;

 private:
  static tm LocalTime(timespec& now);
};

// Hands back the raw time too, so that the fraction and the broken-down time come from one
// reading.
tm SystemClock::LocalTime(timespec& now) {
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local;
}

// 01:02:03.5 gives 3600 + 120 + 3 + 0.5 = 3723.5. The value drops back to 0 at midnight.
double SystemClock::SecondsSinceMidnight() {
  timespec now{};
  tm local = LocalTime(now);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

LocalDateTime SystemClock::Now() {
  timespec now{};
  tm local = LocalTime(now);
  // tm counts years from 1900 and months from 0.
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

ZonedDateTime SystemClock::NowWithOffset() {
  timespec now{};
  tm local = LocalTime(now);
  // tm_gmtoff is in seconds east of UTC, the offset in minutes: -12600 becomes -210.
  return ZonedDateTime{LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec},
                       static_cast<int>(local.tm_gmtoff / 60)};
}

// A signal ends the pause early; the rest is not slept.
void SystemClock::Pause() {
  timespec pause{0, kPauseNanoseconds};
  nanosleep(&pause, nullptr);
}

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace echogrid
