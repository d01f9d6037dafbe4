// What a reader keeps of a text line that comes in pieces (TextFiles::ReadLinePiece), so
// that its memory stays the same for a line of any length: whether a text occurs in it.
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

}  // namespace echogrid
