/*
 * Turns the run's time and the texts of the data files into what the grid page can hold. The time
 * comes from SOURCE_DATE_EPOCH when that is a plain number below the year 10000, and otherwise
 * from the host's clock with its offset. Data bytes go through the report's own replacement, then
 * become UTF-8 or an escaped character, while text that is UTF-8 already is only escaped. Nothing
 * is kept between calls, and the append functions add to the caller's string without clearing it.
 */
#include "run/grid_page_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "host/cp437.h"
#include "table/report.h"

namespace echogrid {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kYear10000 = 253402300800;  // 10000-01-01T00:00:00Z

constexpr char kTabMark[] = "\u2192";  // →

// The seconds of SOURCE_DATE_EPOCH, when it holds nothing but the digits of a time before
// the year 10000.
std::optional<int64_t> SourceDateEpoch(const Host& host) {
  std::optional<std::string> value = GetEnvironment(host, "SOURCE_DATE_EPOCH");
  // Twelve digits are enough for the last second of 9999 and keep the sum below far from
  // overflowing.
  if (!value || value->empty() || value->size() > 12) return std::nullopt;
  int64_t seconds = 0;
  for (char c : *value) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds >= kYear10000) return std::nullopt;
  return seconds;
}

// The UTC date and time of a count of seconds since 1970 (the proleptic Gregorian calendar,
// in eras of 400 years from 0000-03-01).
LocalDateTime UtcDateTime(int64_t seconds) {
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. Years that start in March have the
  // leap day at their end: 951782400 gives day 146096 of era 4, year 399 and day 365 in it, which
  // is 2000-02-29.
  int64_t days = seconds / kSecondsPerDay + 719468;
  int64_t second_of_day = seconds % kSecondsPerDay;
  int64_t era = days / 146097;
  int64_t day_of_era = days - era * 146097;
  int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  int64_t month_from_march = (5 * day_of_year + 2) / 153;
  int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  int month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  return LocalDateTime{year,
                       month,
                       day,
                       static_cast<int>(second_of_day / 3600),
                       static_cast<int>(second_of_day / 60 % 60),
                       static_cast<int>(second_of_day % 60)};
}

// "+01:00", "-05:30", "+00:00".
std::string OffsetText(int minutes) {
  char text[16];
  // The sign is taken off first, as -30 / 60 is 0 and would lose it; -30 gives "-00:30".
  int away = minutes < 0 ? -minutes : minutes;
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+', away / 60 % 100,
                away % 60);
  return text;
}

// "2026-12-25" + between + "22:57:23".
std::string DateAndTime(const LocalDateTime& time, char between) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d", time.year, time.month,
                time.day, between, time.hour, time.minute, time.second);
  return text;
}

void AppendEscapedByte(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
  }
}

}  // namespace

ZonedDateTime RunTime(Host& host) {
  if (std::optional<int64_t> seconds = SourceDateEpoch(host)) {
    return ZonedDateTime{UtcDateTime(*seconds), 0};
  }
  return host.clock.NowWithOffset();
}

std::string IsoTime(const ZonedDateTime& time) {
  return DateAndTime(time.local, 'T') + OffsetText(time.utc_offset_minutes);
}

std::string ShownTime(const ZonedDateTime& time) {
  return DateAndTime(time.local, ' ') + " " + OffsetText(time.utc_offset_minutes);
}

void AppendPageText(std::string& out, std::string_view bytes) {
  bool plain = true;
  // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
  for (char byte : bytes) plain &= kPlainPageBytes[static_cast<uint8_t>(byte)];
  if (plain) {
    out.append(bytes);
    return;
  }
  for (char byte : bytes) {
    // Control bytes are replaced before anything is escaped, so the page shows what the report
    // does.
    char shown = ReportByte(byte);
    if (shown == '\t') {
      out += kTabMark;
    } else if (static_cast<uint8_t>(shown) < 0x80) {
      AppendEscapedByte(out, shown);
    } else {
      AppendCp437AsUtf8(out, static_cast<uint8_t>(shown));
    }
  }
}

void AppendHtmlEscaped(std::string& out, std::string_view utf8) {
  // Going byte by byte cannot split a character, since the bytes of a longer UTF-8 sequence are
  // all 0x80 or above.
  for (char c : utf8) AppendEscapedByte(out, c);
}

}  // namespace echogrid
