#include "host/line_scan.h"

#include <algorithm>

namespace echogrid {

// Only an occurrence that begins in the carried end of the line and ends in the piece
// needs the two joined.
void OccurrenceScan::Take(std::string_view piece) {
  if (found_) return;
  size_t overlap = text_.size() - 1;
  if (!carried_.empty()) {
    std::string joint = carried_;
    joint.append(piece.substr(0, std::min(piece.size(), overlap)));
    found_ = joint.find(text_) != std::string::npos;
  }
  found_ = found_ || piece.find(text_) != std::string_view::npos;
  if (piece.size() >= overlap) {
    carried_.assign(piece.substr(piece.size() - overlap));
  } else {
    carried_.append(piece);
    if (carried_.size() > overlap) carried_.erase(0, carried_.size() - overlap);
  }
}

// The tail is the last characters up to the last one that is no blank; the blanks after it
// count only once another character follows them.
void LineEnds::Take(std::string_view piece) {
  if (!started_) {
    size_t first = piece.find_first_not_of(' ');
    if (first == std::string_view::npos) return;
    piece.remove_prefix(first);
    started_ = true;
  }
  if (head_.size() < head_size_) head_.append(piece.substr(0, head_size_ - head_.size()));
  size_t last = piece.find_last_not_of(' ');
  if (last == std::string_view::npos) {
    pending_blanks_ += piece.size();
    return;
  }
  std::string_view through = piece.substr(0, last + 1);
  if (through.size() >= tail_size_) {
    tail_.assign(through.substr(through.size() - tail_size_));
  } else {
    tail_.append(std::min(pending_blanks_, tail_size_), ' ');
    tail_.append(through);
    if (tail_.size() > tail_size_) tail_.erase(0, tail_.size() - tail_size_);
  }
  pending_blanks_ = piece.size() - through.size();
}

}  // namespace echogrid
