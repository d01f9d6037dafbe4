// The texts of the grid page: the time of the run, and text of the data files or of the
// program as the page shows it, HTML-escaped.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "host/host.h"

namespace echogrid {

// The time of the run: SOURCE_DATE_EPOCH as UTC when it holds seconds since 1970 (up to
// the end of the year 9999), else the clock's local time with its offset.
ZonedDateTime RunTime(Host& host);

// The time as ISO 8601 with its offset, "2026-12-25T22:57:23+01:00", and as the page shows
// it, "2026-12-25 22:57:23 +01:00".
std::string IsoTime(const ZonedDateTime& time);
std::string ShownTime(const ZonedDateTime& time);

// Appends a text of the data files as the page shows it: each byte as the report writes
// it (ReportByte, table/report.h), a tab as the mark "→", code page 437 in UTF-8, and
// & < > " ' as HTML's character references.
void AppendPageText(std::string& out, std::string_view bytes);
// True for the bytes that AppendPageText appends as they are: printable ASCII but & < > " '.
inline constexpr std::array<bool, 256> kPlainPageBytes = [] {
  std::array<bool, 256> plain{};
  for (int code = 0x20; code < 0x7F; ++code) plain[static_cast<size_t>(code)] = true;
  for (char special : {'&', '<', '>', '"', '\''}) plain[static_cast<uint8_t>(special)] = false;
  return plain;
}();
// Appends a text in UTF-8 with & < > " ' as HTML's character references.
void AppendHtmlEscaped(std::string& out, std::string_view utf8);

}  // namespace echogrid
