#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// Weak handles in the order they were added, each once; destroyed targets drop out. Services
// keep what registers with them in one. Copy refs() before calling out, since a callee may
// add or remove.
template <typename T>
class RefList {
 public:
  void Add(T& item) {
    std::erase_if(refs_, [](const Ref<T>& r) { return !r; });
    if (std::find(refs_.begin(), refs_.end(), &item) == refs_.end()) refs_.emplace_back(&item);
  }
  void Remove(T& item) {
    std::erase_if(refs_, [&](const Ref<T>& r) { return !r || r.get() == &item; });
  }
  const std::vector<Ref<T>>& refs() const { return refs_; }

 private:
  std::vector<Ref<T>> refs_;
};

}  // namespace engine
