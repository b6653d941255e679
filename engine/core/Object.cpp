/*
 * Gives objects their identity and life token, and turns the static calls into work for the
 * current engine. The destroy calls just forward to it. The Instantiate calls create an inactive
 * copy, let the template build it and activate it last, so components are configured before they
 * go live.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Starts at 1, so id 0 is not handed out.
uint64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<LifeToken>()) {}

// The token is shared, so holders that outlive the object can still read that it is gone.
Object::~Object() { token_->alive = false; }

void Object::Destroy(Object* target, float delaySeconds) {
  Engine::Current().RequestDestroy(target, delaySeconds);
}

void Object::DestroyImmediate(Object* target) { Engine::Current().DestroyNow(target); }

void Object::DontDestroyOnLoad(GameObject& target) {
  Transform* root = &target.transform();
  while (root->parent()) root = root->parent();
  if (root != &target.transform()) {
    Log::Warning("DontDestroyOnLoad on \"{}\", which is not a root object: its whole tree under \"{}\" is kept",
                 target.name, root->gameObject().name);
  }
  // The flag goes on the root alone, whichever descendant was passed.
  root->gameObject().dontDestroyOnLoad_ = true;
}

GameObject& Object::Instantiate(const Template& source) {
  return Instantiate(source, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
}

GameObject& Object::Instantiate(const Template& source, Transform* parent) {
  GameObject& copy = GameObject::Create(source.name + "(Clone)", parent, false);
  if (source.build) source.build(copy);
  if (source.startsActive) copy.SetActive(true);
  return copy;
}

GameObject& Object::Instantiate(const Template& source, glm::vec3 position, glm::quat rotation,
                                Transform* parent) {
  GameObject& copy = GameObject::Create(source.name + "(Clone)", parent, false);
  // Placed before build runs, so the builder already sees the requested position and rotation.
  copy.transform().SetPositionAndRotation(position, rotation);
  if (source.build) source.build(copy);
  if (source.startsActive) copy.SetActive(true);
  return copy;
}

}  // namespace engine
