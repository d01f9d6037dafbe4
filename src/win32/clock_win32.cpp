// The clock of the Windows host: the local time of the system.
#include <windows.h>

#include "win32/host_win32.h"

namespace echogrid {

namespace {

constexpr DWORD kPauseMilliseconds = 5;

class Win32Clock : public Clock {
 public:
  double SecondsSinceMidnight() override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
  }

  LocalDateTime Now() override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return LocalDateTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  }

  // The bias of the zone's rule that applies now: UTC = local time + bias.
  ZonedDateTime NowWithOffset() override {
    TIME_ZONE_INFORMATION zone;
    DWORD rule = GetTimeZoneInformation(&zone);
    LONG bias = zone.Bias;
    if (rule == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
    if (rule == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
    return ZonedDateTime{Now(), static_cast<int>(-bias)};
  }

  void Pause() override { Sleep(kPauseMilliseconds); }
};

}  // namespace

std::unique_ptr<Clock> MakeWin32Clock() { return std::make_unique<Win32Clock>(); }

}  // namespace echogrid
