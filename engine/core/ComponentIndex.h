#pragma once

#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeId.h"

namespace engine {

class Component;

// The live components of one dynamic type, in the order they were attached; null where removed.
struct ComponentKind {
  std::vector<Component*> members;
  size_t live = 0;
  bool hasHoles = false;
  Component* Sample() const;
};

// Every attached component, filed by its dynamic type, so that a search by type visits only the
// components of matching types rather than every object of the scene.
class ComponentIndex {
 public:
  void Add(Component& component);
  void Remove(Component& component);
  // Closes the holes left by removals; components keep their order.
  void Compact();

  // The kinds whose type is T or derives from it. A kind is judged on its first live member, so
  // a kind seen only empty so far is judged again once some empty kind has gained a member.
  template <typename T>
  const std::vector<ComponentKind*>& KindsOf() {
    const size_t id = TypeId::Of<T>();
    if (id >= queries_.size()) queries_.resize(id + 1);
    Query& query = queries_[id];
    if (query.seen == kinds_.size() && query.refilledSeen == refilled_) return query.matching;
    query.refilledSeen = refilled_;
    for (; query.seen < kinds_.size(); ++query.seen) query.undecided.push_back(kinds_[query.seen].get());
    std::erase_if(query.undecided, [&](ComponentKind* kind) {
      Component* sample = kind->Sample();
      if (!sample) return false;
      if (CastByType<T>(sample)) query.matching.push_back(kind);
      return true;
    });
    return query.matching;
  }

 private:
  struct Query {
    size_t seen = 0;
    size_t refilledSeen = 0;
    std::vector<ComponentKind*> matching;
    std::vector<ComponentKind*> undecided;
  };
  std::vector<std::unique_ptr<ComponentKind>> kinds_;
  std::unordered_map<std::type_index, ComponentKind*> byType_;
  std::vector<Query> queries_;  // by TypeId of the type searched for
  std::vector<ComponentKind*> holed_;  // kinds with removals since the last compaction
  size_t refilled_ = 0;         // times an empty kind gained a member
};

}  // namespace engine
