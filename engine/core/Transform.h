#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// Position, rotation and scale relative to the parent; every game object has one.
// Y up, +Z forward, +X right; rotations follow the engine's Euler convention (engine/math).
class Transform : public Component {
 public:
  Transform() { Touch(); }

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  // Setting what is already there is no move: the change stamp stays, and so do the world
  // poses kept on it and everything that skips work by it.
  void SetLocalPosition(glm::vec3 p) { Set(localPosition_, p); }
  void SetLocalRotation(glm::quat q) {
    if (q != localRotation_) Set(localRotation_, glm::normalize(q));  // normalising may move the last bit
  }
  void SetLocalScale(glm::vec3 s) { Set(localScale_, s); }
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(glm::vec3 world);
  void SetRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  void SetPositionAndRotation(glm::vec3 world, glm::quat rotation);

  glm::vec3 forward() const;
  glm::vec3 up() const;
  glm::vec3 right() const;

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const;
  glm::vec3 InverseTransformDirection(glm::vec3 world) const;

  void Translate(glm::vec3 delta, bool relativeToSelf = true);
  void Rotate(glm::vec3 eulerDegrees, bool relativeToSelf = true);
  void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0.f, 1.f, 0.f});
  void LookAt(const Transform& target, glm::vec3 worldUp = {0.f, 1.f, 0.f}) {
    LookAt(target.position(), worldUp);
  }

  // Grows whenever this transform or one above it moves, turns, scales or changes parent, so a
  // system can skip recomputing a world pose that cannot have changed.
  uint64_t changeStamp() const;
  // The same, counting only this transform and those between it and ancestor (ancestor's own
  // changes and those above it left out): what moves this relative to ancestor.
  uint64_t changeStampBelow(const Transform* ancestor) const;

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, like a scene editor would.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view childName) const;  // direct children; "a/b" for a path
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

 private:
  friend class GameObject;
  friend class Engine;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  void Touch();
  template <typename V>
  void Set(V& field, const V& value) {
    if (field == value) return;
    field = value;
    Touch();
  }

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t stamp_ = 0;

  // World pose kept with the change stamp it was made at: asked for many times a frame, and most
  // transforms do not move between the asks.
  mutable glm::mat4 world_{1.f};
  mutable glm::mat4 worldInverse_{1.f};
  mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable uint64_t worldStamp_ = 0;
  mutable uint64_t worldInverseStamp_ = 0;
  mutable uint64_t worldRotationStamp_ = 0;
};

}  // namespace engine
