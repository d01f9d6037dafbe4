/*
 * Turns a notice into its screen words by copying the table's text left to right and substituting
 * marks.
 */
#include "base/notice.h"

namespace echogrid {

std::string FilledIn(std::string_view text, std::initializer_list<MarkValue> values) {
  std::string filled;
  size_t at = 0;
  while (at < text.size()) {
    const MarkValue* found = nullptr;
    for (const MarkValue& value : values) {
      // The scan goes on after a match, so the last matching mark in the list wins.
      if (text.substr(at).starts_with(value.mark)) found = &value;
    }
    if (found == nullptr) {
      filled += text[at++];
      continue;
    }
    filled += found->value;
    // An empty mark would not advance the position, and the loop would never end.
    at += found->mark.size();
  }
  return filled;
}

std::string ScreenWords(const Notice& notice, const NoticeTable& table) {
  return FilledIn(NoticeTextOf(notice.kind, table).screen, {{kFileMark, notice.subject}});
}

}  // namespace echogrid
