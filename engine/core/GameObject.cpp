/*
 * Builds game objects, switches them on and off, and looks them up by name, path or tag. Create
 * hands ownership to the current engine and returns a reference; the lookups walk that engine's
 * object list in creation order, skipping null slots and objects inactive in the hierarchy.
 * SetActive and AttachComponent change the object first and then tell the engine, which runs the
 * lifecycle.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string_view objectName) : name(objectName) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string_view name, Transform* parent, bool active) {
  auto owned = std::make_unique<GameObject>(name);
  GameObject& go = *owned;
  go.activeSelf_ = active;
  // The transform is wired by hand, not through AttachComponent, so OnComponentAttached is not
  // called for it. It must be in place before SetParent.
  auto transform = std::make_unique<Transform>();
  transform->owner_ = &go;
  go.transform_ = transform.get();
  go.components_.push_back(std::move(transform));
  Engine::Current().Register(std::move(owned));
  if (parent) go.transform_->SetParent(parent, false);
  return go;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent_) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || !alive()) return;
  const bool parentActive = !transform_->parent_ || transform_->parent_->gameObject().activeInHierarchy();
  activeSelf_ = active;
  Engine::Current().HierarchyChanged();
  // Under an inactive parent the effective state stays the same, so just the flag and the
  // hierarchy version change. A root counts as having an active parent.
  if (!parentActive) return;
  if (active) {
    Engine::Current().ActivateTree(*this);
  } else {
    Engine::Current().DeactivateTree(*this);
  }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.owner_ = this;
  components_.push_back(std::move(component));
  Engine::Current().OnComponentAttached(*this, ref);
}

namespace {
// Matches from the last name upwards: for "A/B/C" the object must be named C and its parent must
// match "A/B". The first name need not be a root, so "B/C" fits the same object.
bool PathMatches(const GameObject& go, std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return go.name == path;
  if (go.name != path.substr(slash + 1)) return false;
  const Transform* parent = go.transform().parent();
  return parent && PathMatches(parent->gameObject(), path.substr(0, slash));
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  for (GameObject* go : Engine::Current().objects()) {
    // The name first: it rules out nearly every object, and more cheaply than the walk up.
    if (go && PathMatches(*go, name) && go->activeInHierarchy()) return go;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : Engine::Current().objects()) {
    if (go && go->tag == tag && go->activeInHierarchy()) return go;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : Engine::Current().objects()) {
    if (go && go->tag == tag && go->activeInHierarchy()) out.push_back(go);
  }
  return out;
}

}  // namespace engine
