// What a reader keeps of a text line that comes in pieces (TextFiles::ReadLinePiece), so
// that its memory stays the same for a line of any length: whether a text occurs in it, and
// its first and last characters without its blanks at either end (blanks as in dos_text.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace echogrid {

// Whether the text occurs anywhere in the line, also across the pieces.
class OccurrenceScan {
 public:
  // REQUIRES: !text.empty().
  explicit OccurrenceScan(std::string_view text) : text_(text) {}
  void Take(std::string_view piece);
  bool found() const { return found_; }

 private:
  std::string text_;
  std::string carried_;  // the end of the line so far that may begin an occurrence
  bool found_ = false;
};

// The line's first characters after its leading blanks, and the last characters of the
// line without its blanks at either end.
class LineEnds {
 public:
  LineEnds(size_t head_size, size_t tail_size) : head_size_(head_size), tail_size_(tail_size) {}
  void Take(std::string_view piece);
  // At most head_size characters; the line's trailing blanks among them, if they come
  // that early.
  const std::string& head() const { return head_; }
  // At most tail_size characters.
  const std::string& tail() const { return tail_; }

 private:
  size_t head_size_;
  size_t tail_size_;
  std::string head_;
  std::string tail_;
  bool started_ = false;       // a character other than a blank came
  size_t pending_blanks_ = 0;  // blanks since the last other character
};

}  // namespace echogrid
