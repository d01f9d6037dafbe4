// Values kept per open file by its descriptor. Descriptors are small numbers, so they index a
// vector: finding a file's value costs no hashing, as the read and seek of every record
// look theirs up.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace echogrid {

template <typename T>
class FdTable {
 public:
  // nullptr when the descriptor has no value.
  T* Find(int fd) {
    if (fd < 0 || static_cast<size_t>(fd) >= slots_.size() || !slots_[fd]) return nullptr;
    return &*slots_[fd];
  }
  // REQUIRES: fd >= 0.
  void Put(int fd, T value) {
    if (static_cast<size_t>(fd) >= slots_.size()) slots_.resize(static_cast<size_t>(fd) + 1);
    slots_[fd] = std::move(value);
  }
  void Erase(int fd) {
    if (Find(fd)) slots_[fd].reset();
  }

 private:
  std::vector<std::optional<T>> slots_;
};

}  // namespace echogrid
