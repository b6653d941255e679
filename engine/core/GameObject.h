/*
 * Scene objects own their components and offer typed lookups on one object, down its children, up
 * its parents or across the whole scene. AddComponent builds a component and hands ownership to
 * AttachComponent, and the lookups then walk components_ and skip entries that are no longer
 * alive. Scene-wide searches go through the current engine, using its component index for most
 * types and its object list for types that a Transform satisfies. Engine.h is included midway
 * because only those later templates need the full Engine type.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeId.h"

namespace engine {

// A scene object: name, tag, layer, active flag, transform and components.
class GameObject : public Object {
 public:
  // Created in the current scene, active unless told otherwise. A builder creates an object
  // inactive, adds and configures its components, then activates it.
  static GameObject& Create(std::string_view name, Transform* parent = nullptr, bool active = true);

  std::string name;
  // Assigning name or tag directly leaves Engine::hierarchyVersion unchanged, so a search result
  // remembered against that version does not notice the change.
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  // The raw list: unlike GetComponents, it does not filter out components whose alive() is false.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // First active object with the name, or with a path "Parent/Child".
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  explicit GameObject(std::string_view objectName);
  ~GameObject() override;

 private:
  friend class Engine;
  friend class Object;
  friend class Transform;
  void AttachComponent(std::unique_ptr<Component> component);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  // Dereferenced without a null check by transform() and the walk over children, so it must be set
  // before either is used.
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool dontDestroyOnLoad_ = false;
  bool destroyPending_ = false;
  size_t listIndex_ = 0;  // in the engine's object list, so that destroying it is no search
};

// A named builder of an object tree; Instantiate names the copy "<name>(Clone)".
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  bool startsActive = true;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  // The concrete type is known only here, since AttachComponent receives a plain Component, so the
  // hooks are recorded before the hand-over.
  if constexpr (std::is_base_of_v<Behaviour, T>) raw->hooks_ = Behaviour::HooksOf<T>();
  AttachComponent(std::move(owned));
  return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = CastByType<T>(c.get()); t && c->alive()) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = CastByType<T>(c.get()); t && c->alive()) out.push_back(t);
  }
  return out;
}

// Depth first: an object's own components come before those of its children, and each child's
// subtree is finished before the next child. A root with children A and B, where A has a child A1,
// yields root, A, A1, B.
template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  // An inactive object ends the walk here, so nothing below it is visited either.
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : components_) {
    if (auto* t = CastByType<T>(c.get()); t && c->alive()) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : transform_->children()) {
    child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
    // With firstOnly, out must be empty on the first call, because any content is taken as a match
    // found below.
    if (firstOnly && !out.empty()) return;
  }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  // Starts at this object itself and, unlike the search through children, does not check whether
  // objects are active.
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

// These forwarders dereference owner_ unchecked, so it must be set first; AddComponent runs the
// constructor of T before it attaches the component.
template <typename T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace engine

#include "engine/core/Engine.h"

namespace engine {

namespace detail {
// A component counts for a search by type when it lives and, unless asked otherwise, its object
// is active in the hierarchy.
inline bool Searchable(const Component* c, bool includeInactive) {
  return c && c->alive() && (includeInactive || c->gameObject().activeInHierarchy());
}
// Objects in creation order, then components in their object's order: the order of a walk over
// the scene's objects.
inline bool SceneOrder(const Component* a, const Component* b) {
  // Relies on instance ids rising with creation. Component 9 on object 5 sorts before component 8
  // on object 7, because the object's id decides first.
  const uint64_t ga = a->gameObject().instanceId(), gb = b->gameObject().instanceId();
  return ga != gb ? ga < gb : a->instanceId() < b->instanceId();
}
template <typename T>
T* AsSearched(Component* c) {
  // The static_cast is unchecked and relies on the index returning only kinds that are a T. A T
  // that does not derive from Component, such as an interface, needs the dynamic_cast to cross
  // over to it.
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(c);
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

template <typename T>
T* Object::FindObjectOfType(bool includeInactive) {
  // True for Transform itself and for its base classes: a search by such a base must find
  // transforms too, which the index would miss.
  if constexpr (std::is_base_of_v<T, Transform>) {
    // Transforms are not filed in the index: walk the objects.
    for (GameObject* go : Engine::Current().objects()) {
      if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  } else {
    Component* first = nullptr;
    for (ComponentKind* kind : Engine::Current().components().KindsOf<T>()) {
      for (Component* c : kind->members) {
        if (!detail::Searchable(c, includeInactive)) continue;
        // Members of different kinds share no common order, so the earliest is kept while scanning
        // all of them, which avoids a sort.
        if (!first || detail::SceneOrder(c, first)) first = c;
      }
    }
    return first ? detail::AsSearched<T>(first) : nullptr;
  }
}

template <typename T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  if constexpr (std::is_base_of_v<T, Transform>) {
    for (GameObject* go : Engine::Current().objects()) {
      if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
      for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
  } else {
    std::vector<Component*> found;
    for (ComponentKind* kind : Engine::Current().components().KindsOf<T>()) {
      for (Component* c : kind->members) {
        if (detail::Searchable(c, includeInactive)) found.push_back(c);
      }
    }
    // The check costs one pass and spares the sort when the order already holds. It fails, for
    // example, when object 8 received component 12 before the older object 3 received component
    // 20: the one on object 3 must come first.
    if (!std::is_sorted(found.begin(), found.end(), detail::SceneOrder)) {
      std::sort(found.begin(), found.end(), detail::SceneOrder);
    }
    out.reserve(found.size());
    for (Component* c : found) out.push_back(detail::AsSearched<T>(c));
  }
  return out;
}

}  // namespace engine
