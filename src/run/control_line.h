// What the control file keeps of one of its lines, taken in as the line comes in pieces, so
// that memory stays the same for a line of any length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace echogrid {

// A line of ECHOGRID.CFG upper-cased and without its blanks at both ends is kept whole up
// to this length. Of a longer line the entry it stands for is kept in a short form that
// takes apart into the same file name, switch and display name; a file name longer than
// this names no file.
constexpr size_t kLongestControlLine = 32 * 1024;

class ControlLine {
 public:
  void Take(std::string_view piece);
  // True when a "|" stands anywhere in the line.
  bool HasBar() const { return bar_; }
  // The line, upper-cased and stripped, or the short form of a longer line's entry: its
  // key, its file name, and "/D" when it carries the switch. A file name that is too long
  // is kept as a NUL (a DOS name ends at its first NUL, so it matches nothing), a "\" and
  // the name's last component, after the blank that the name began with, if any.
  std::string Kept() const;
  // The line as written, without its blanks at both ends: its first kLongestControlLine
  // characters, in the case they were written in.
  const std::string& Written() const { return written_; }

 private:
  void TakeStripped(char c);  // the next character of the stripped line
  void TakeValue(char c);     // the next character after the entry's "="
  void TakeName(char c);      // the next character of the file name

  bool bar_ = false;
  bool started_ = false;         // the leading blanks are behind
  uint64_t pending_blanks_ = 0;  // blanks that are trailing unless more follows
  uint64_t length_ = 0;          // of the stripped line so far
  std::string text_;             // its first kLongestControlLine characters
  std::string written_;          // the same as written

  bool equals_seen_ = false;
  uint64_t value_length_ = 0;  // characters after the first "="
  char first_value_char_ = 0;
  char previous_value_char_ = 0;
  bool switch_seen_ = false;      // "/D" stands in the value
  bool switch_at_start_ = false;  // the value begins with "/D": no switch, no cut
  bool name_open_ = true;
  bool held_slash_ = false;  // a "/" that may begin the "/D" that ends the name

  uint64_t name_length_ = 0;
  std::string name_;         // its first kLongestControlLine characters
  std::string last_;         // after the name's last separator so far
  std::string before_last_;  // after the separator before that one, up to the last
  bool name_ends_in_separator_ = false;
};

}  // namespace echogrid
