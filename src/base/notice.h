// The failure notices of the error path: a kind and the data file it concerns, and one
// table that gives for each kind both the words that the status screen shows and the error
// log records, and the diagnostic for standard error. The diagnostic is found by the
// kind, never by the words, so that rewording a notice keeps its diagnostic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace echogrid {

enum class NoticeKind : uint8_t {
  kNone,
  kUnableToLocate,     // a data file is neither in the current folder nor along PATH
  kErrorReading,       // a file of fixed-length records is being read
  kNoConferenceCount,  // MAKEWILD.DAT gives no usable number of conferences (the last kind)
};

constexpr size_t kNoticeKinds = static_cast<size_t>(NoticeKind::kNoConferenceCount) + 1;

// A notice: its kind and its subject, the data file as the program names it.
struct Notice {
  NoticeKind kind = NoticeKind::kNone;
  std::string subject;

  bool empty() const { return kind == NoticeKind::kNone; }
  bool operator==(const Notice&) const = default;
};

// The marks that a kind's words hold: kFileMark, in both, stands for the subject; in the
// diagnostic kQuotedMark stands for the subject as a diagnostic quotes a name, kWhereMark
// for where the data files are looked for and kScreenMark for the screen's words.
constexpr std::string_view kFileMark = "{file}";
constexpr std::string_view kQuotedMark = "{quoted}";
constexpr std::string_view kWhereMark = "{where}";
constexpr std::string_view kScreenMark = "{screen}";

struct NoticeText {
  NoticeKind kind;
  std::string_view screen;
  std::string_view diagnostic;
};

// One row per kind, in the order of the kinds.
using NoticeTable = std::array<NoticeText, kNoticeKinds>;

constexpr NoticeTable kNotices = {{
    {NoticeKind::kNone, "", "failed: {screen}"},
    {NoticeKind::kUnableToLocate, "Unable to locate {file}",
     "{quoted} was not found {where}; run echogrid in the BBS's folder, or put that folder on "
     "PATH"},
    {NoticeKind::kErrorReading, "ERROR reading {file}", "failed: {screen}"},
    {NoticeKind::kNoConferenceCount, "Unable to determine maximum conference number.",
     "{file} gives no usable number of conferences (1 to 1000 at offset 803); check that it "
     "is the BBS's own {file} and that it is whole"},
}};

constexpr bool EveryRowInItsPlace(const NoticeTable& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (static_cast<size_t>(table[i].kind) != i) return false;
  }
  return true;
}
static_assert(EveryRowInItsPlace(kNotices), "a notice's row stands at its kind");

// The table's row of the kind.
inline const NoticeText& NoticeTextOf(NoticeKind kind, const NoticeTable& table = kNotices) {
  return table[static_cast<size_t>(kind)];
}

// A mark and what stands in its place.
struct MarkValue {
  std::string_view mark;
  std::string_view value;
};

// The text with every mark of the list replaced by its value; a mark inside a value stays
// as it is.
// REQUIRES: no mark is empty.
std::string FilledIn(std::string_view text, std::initializer_list<MarkValue> values);

// The notice as the status screen shows it and the error log records it; "" for none.
std::string ScreenWords(const Notice& notice, const NoticeTable& table = kNotices);

}  // namespace echogrid
