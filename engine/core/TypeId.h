#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// A small number per type, handed out on first use; indexes the engine's tables of services.
class TypeId {
 public:
  template <typename T>
  static size_t Of() {
    static const size_t id = next_++;
    return id;
  }

 private:
  static inline size_t next_ = 0;
};

// dynamic_cast<T*> for objects of a single-inheritance tree, answered from the object's
// dynamic type: the answer for that type is remembered, so the class hierarchy (and its name
// comparisons) is walked once per pair of types rather than on every lookup.
template <typename T, typename Base>
T* CastByType(Base* object) {
  if (!object) return nullptr;
  if constexpr (!std::is_base_of_v<Base, T> || std::is_same_v<T, Base>) {
    return dynamic_cast<T*>(object);
  } else {
    struct Entry {
      const std::type_info* type;
      bool is;
    };
    // Per thread: a scene's preparation may look up components off the main thread.
    thread_local std::vector<Entry> known;
    const std::type_info* type = &typeid(*object);
    for (const Entry& e : known) {
      if (e.type == type) return e.is ? static_cast<T*>(object) : nullptr;
    }
    T* cast = dynamic_cast<T*>(object);
    known.push_back({type, cast != nullptr});
    return cast;
  }
}

}  // namespace engine
