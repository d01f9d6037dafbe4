#include "hubs/tnet_line_scan.h"

#include <algorithm>
#include <cstring>

namespace echogrid {

namespace {

constexpr std::string_view kConferenceKey = "CONF ";
constexpr std::string_view kHubKey = "HUBNUM";
constexpr char kBlanks[] = "    ";  // DescriptionLineScan::kTailKept of them

}  // namespace

// Only an occurrence that begins in the carried characters and ends in the piece needs the
// two joined; the last piece carries nothing on.
void HubLineScan::KeyScan::Take(std::string_view key, std::string_view piece, bool last) {
  if (found) return;
  size_t overlap = key.size() - 1;
  if (carried != 0) {
    char joint[2 * sizeof(tail)];
    std::memcpy(joint, tail, carried);
    size_t joined = carried + piece.copy(joint + carried, overlap);
    found = std::string_view(joint, joined).find(key) != std::string_view::npos;
  }
  found = found || piece.find(key) != std::string_view::npos;
  if (found || last) return;
  if (piece.size() >= overlap) {
    piece.copy(tail, overlap, piece.size() - overlap);
    carried = static_cast<uint8_t>(overlap);
    return;
  }
  size_t kept = std::min<size_t>(carried, overlap - piece.size());
  std::memmove(tail, tail + carried - kept, kept);
  carried = static_cast<uint8_t>(kept + piece.copy(tail + kept, piece.size()));
}

// The hub key counts before the conference key; the number of a line that is neither is
// never asked for, so its last piece need not be looked at for it.
void HubLineScan::Take(std::string_view piece, bool last) {
  if (hub_wanted_) hub_.Take(kHubKey, piece, last);
  if (!hub_.found) conference_.Take(kConferenceKey, piece, last);
  if (last && kind() == HubLineKind::kOther) return;
  TakeNumber(piece, last);
}

// A number whose text begins in the line's last piece is read there at once, as nearly
// every number is; one that begins earlier is read a character at a time, in the same way.
void HubLineScan::TakeNumber(std::string_view piece, bool last) {
  if (!equals_seen_) {
    size_t equals = piece.find('=');
    if (equals == std::string_view::npos) return;
    equals_seen_ = true;
    piece.remove_prefix(equals + 1);
  }
  after_equals_ = static_cast<uint8_t>(std::min<size_t>(after_equals_ + piece.size(), 2));
  if (!number_open_ || piece.empty()) return;
  if (last && !number_started_) {
    read_ = ReadLenientNumber(piece);
    number_open_ = false;
    return;
  }
  number_started_ = true;
  for (char c : piece) {
    if (!number_.Take(c)) {
      number_open_ = false;
      return;
    }
  }
}

HubLineKind HubLineScan::kind() const {
  if (hub_.found) return HubLineKind::kHub;
  return conference_.found ? HubLineKind::kConference : HubLineKind::kOther;
}

std::optional<int32_t> HubLineScan::number() const {
  if (after_equals_ < 2) return std::nullopt;
  return number_started_ ? number_.Value() : read_;
}

// The tail is the last characters up to the last one that is no blank; the blanks after it
// count only once another character follows them.
void DescriptionLineScan::Take(std::string_view piece) {
  if (!started_) {
    size_t first = piece.find_first_not_of(' ');
    if (first == std::string_view::npos) return;
    piece.remove_prefix(first);
    started_ = true;
  }
  head_size_ += piece.copy(head_ + head_size_, kHeadKept - head_size_);
  size_t last = piece.find_last_not_of(' ');
  if (last == std::string_view::npos) {
    pending_blanks_ += piece.size();
    return;
  }
  if (last + 1 < kTailKept)
    KeepInTail(std::string_view(kBlanks, std::min(pending_blanks_, kTailKept)));
  KeepInTail(piece.substr(0, last + 1));
  pending_blanks_ = piece.size() - (last + 1);
}

// The tail followed by the text, of which the last kTailKept characters stay.
void DescriptionLineScan::KeepInTail(std::string_view text) {
  if (text.size() >= kTailKept) {
    text.copy(tail_, kTailKept, text.size() - kTailKept);
    tail_size_ = kTailKept;
    return;
  }
  size_t kept = std::min(tail_size_, kTailKept - text.size());
  std::memmove(tail_, tail_ + tail_size_ - kept, kept);
  tail_size_ = kept + text.copy(tail_ + kept, text.size());
}

}  // namespace echogrid
