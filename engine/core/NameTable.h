#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Values by name for the handful of names looked up many times a frame (input buttons and
// axes): the names lie side by side and are compared in turn, which for a few dozen short names
// beats hashing them or walking a tree.
template <typename T>
class NameTable {
 public:
  T* Find(std::string_view name) {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == name) return &values_[i];
    }
    return nullptr;
  }
  const T* Find(std::string_view name) const { return const_cast<NameTable*>(this)->Find(name); }
  // The value under the name, made with T{} when there is none yet.
  T& operator[](std::string_view name) {
    if (T* found = Find(name)) return *found;
    names_.emplace_back(name);
    return values_.emplace_back();
  }
  std::vector<T>& values() { return values_; }
  void clear() {
    names_.clear();
    values_.clear();
  }

 private:
  std::vector<std::string> names_;
  std::vector<T> values_;
};

}  // namespace engine
