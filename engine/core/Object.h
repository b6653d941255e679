#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;
struct Template;

// Shared with every Ref to an object; it outlives the object so a Ref can tell it is gone.
struct LifeToken {
  bool alive = true;
};

// Base of game objects and components: identity, life token, and the engine's static
// operations, so that a component can write Destroy(...) or FindObjectOfType<T>() unqualified.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t instanceId() const { return id_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  bool alive() const { return token_->alive; }

  // Destroyed at the end of the frame, or after that much game time.
  static void Destroy(Object* target, float delaySeconds = 0.f);
  static void Destroy(Object& target, float delaySeconds = 0.f) { Destroy(&target, delaySeconds); }
  static void DestroyImmediate(Object* target);
  static void DestroyImmediate(Object& target) { DestroyImmediate(&target); }
  // Keeps a root object (and its children) across scene loads.
  static void DontDestroyOnLoad(GameObject& target);

  // Copy of a template named after it with "(Clone)", built inactive, then activated.
  static GameObject& Instantiate(const Template& source);
  static GameObject& Instantiate(const Template& source, Transform* parent);
  static GameObject& Instantiate(const Template& source, glm::vec3 position, glm::quat rotation,
                                 Transform* parent = nullptr);

  template <typename T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <typename T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 private:
  friend class Engine;
  uint64_t id_;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
