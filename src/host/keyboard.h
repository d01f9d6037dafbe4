// The keyboard, polled without waiting.
#pragma once

namespace echogrid {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key was waiting; the key (an escape sequence counts as one) is consumed.
  virtual bool TakeKey() = 0;
};

}  // namespace echogrid
