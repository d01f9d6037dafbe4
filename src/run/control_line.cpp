#include "run/control_line.h"

#include <algorithm>

#include "host/dos_text.h"

namespace echogrid {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void AppendBounded(std::string& text, char c) {
  if (text.size() < kLongestControlLine) text.push_back(c);
}

}  // namespace

void ControlLine::Take(std::string_view piece) {
  for (char raw : piece) {
    char c = UpperCaseByte(raw);
    if (c == '|') bar_ = true;
    if (c == ' ') {
      if (started_) ++pending_blanks_;
      continue;
    }
    started_ = true;
    for (; pending_blanks_ > 0; --pending_blanks_) {
      AppendBounded(written_, ' ');
      TakeStripped(' ');
    }
    AppendBounded(written_, raw);
    TakeStripped(c);
  }
}

void ControlLine::TakeStripped(char c) {
  ++length_;
  AppendBounded(text_, c);
  if (equals_seen_) {
    TakeValue(c);
  } else if (c == '=') {
    equals_seen_ = true;
  }
}

// The file name is the value up to its first "/D" (unless the value begins with it), or up
// to its first blank after the first character when it does not begin with a blank.
void ControlLine::TakeValue(char c) {
  uint64_t index = value_length_++;
  if (index == 0) first_value_char_ = c;
  if (index >= 1 && previous_value_char_ == '/' && c == 'D') {
    if (index == 1) switch_at_start_ = true;
    switch_seen_ = true;
  }
  previous_value_char_ = c;
  if (!name_open_) return;
  if (held_slash_) {
    held_slash_ = false;
    if (c == 'D' && !switch_at_start_) {
      name_open_ = false;
      return;
    }
    TakeName('/');
  }
  if (c == ' ' && index >= 1 && first_value_char_ != ' ') {
    name_open_ = false;
  } else if (c == '/' && index >= 1 && !switch_at_start_) {
    held_slash_ = true;
  } else {
    TakeName(c);
  }
}

// The last component as the display name takes it: after the last separator that is not
// the name's last character.
void ControlLine::TakeName(char c) {
  ++name_length_;
  AppendBounded(name_, c);
  if (IsSeparator(c)) {
    before_last_ = last_;
    AppendBounded(before_last_, c);
    last_.clear();
    name_ends_in_separator_ = true;
  } else {
    AppendBounded(last_, c);
    name_ends_in_separator_ = false;
  }
}

std::string ControlLine::Kept() const {
  if (length_ <= kLongestControlLine || !equals_seen_) return text_;
  std::string entry = text_.substr(0, text_.find('=') + 1);
  uint64_t name_length = name_length_ + (held_slash_ ? 1 : 0);
  if (name_length <= kLongestControlLine) {
    entry += name_;
    if (held_slash_) entry += '/';
  } else {
    // A value that begins with a blank keeps it, so that the blanks of its name still
    // do not end it.
    if (first_value_char_ == ' ') entry += ' ';
    entry += std::string("\0\\", 2);
    entry += held_slash_ ? last_ + '/' : name_ends_in_separator_ ? before_last_ : last_;
  }
  if (switch_seen_ && !switch_at_start_) entry += "/D";
  return entry;
}

}  // namespace echogrid
