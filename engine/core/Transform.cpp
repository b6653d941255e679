/*
 * Derives world poses from local ones and keeps parent and child links in step. A change takes a
 * fresh number from one shared counter; the world matrix, its inverse and the world rotation are
 * cached with the newest number on the path to the root, and rebuilt on the next read if that
 * number differs. A move therefore writes nothing to the children. World setters convert through
 * the parent, then write local fields.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
namespace {
// Shared by all transforms, so stamps from different levels of a tree compare: the latest change
// has the largest. The constructor takes one too, so a cache stamp of 0 means nothing is cached
// yet.
uint64_t g_lastStamp = 0;
}  // namespace

void Transform::Touch() { stamp_ = ++g_lastStamp; }

uint64_t Transform::changeStamp() const {
  uint64_t newest = stamp_;
  // With the parent at 5 and this at 7 the result is 7; moving the parent stamps it 8, and the
  // result becomes 8.
  for (const Transform* t = parent_; t; t = t->parent_) newest = std::max(newest, t->stamp_);
  return newest;
}

uint64_t Transform::changeStampBelow(const Transform* ancestor) const {
  uint64_t newest = 0;
  // Gives 0 when ancestor is this transform; if ancestor is not above it, the walk reaches the
  // root and equals changeStamp.
  for (const Transform* t = this; t && t != ancestor; t = t->parent_) newest = std::max(newest, t->stamp_);
  return newest;
}

glm::vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = math::Euler(degrees);
  Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
  const uint64_t stamp = changeStamp();
  if (worldStamp_ != stamp) {
    // translate * rotate * scale written out: the same numbers without two matrix products.
    glm::mat4 local = glm::mat4_cast(localRotation_);
    // Scaling the columns equals multiplying by a scale matrix on the right, so scale applies
    // before rotation.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.f);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldStamp_ = stamp;
  }
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  const uint64_t stamp = changeStamp();
  if (worldInverseStamp_ != stamp) {
    worldInverse_ = glm::inverse(localToWorldMatrix());
    worldInverseStamp_ = stamp;
  }
  return worldInverse_;
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  const uint64_t stamp = changeStamp();
  if (worldRotationStamp_ != stamp) {
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    worldRotationStamp_ = stamp;
  }
  return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
  // A per-axis product that ignores rotation, so shear from a turned child under an unevenly
  // scaled parent does not show.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 world) { Set(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world); }

void Transform::SetRotation(glm::quat world) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world); }

glm::vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(math::Euler(degrees)); }

void Transform::SetPositionAndRotation(glm::vec3 world, glm::quat rot) {
  SetPosition(world);
  SetRotation(rot);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::Translate(glm::vec3 delta, bool relativeToSelf) {
  // A delta relative to self is turned but not scaled.
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool relativeToSelf) {
  const glm::quat r = math::Euler(eulerDegrees);
  if (relativeToSelf) {
    // Multiplying on the right turns about the transform's own axes; the other branch multiplies
    // on the left, about the world's.
    localRotation_ = glm::normalize(localRotation_ * r);
    Touch();
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
  const glm::vec3 dir = worldTarget - position();
  // A target at this very position gives no direction, so the rotation stays.
  if (glm::length(dir) < 1e-9f) return;
  SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  const GameObject& go = gameObject();
  const bool wasActive = go.activeInHierarchy();
  // Read before relinking, while these still resolve through the old parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // Needed though no local value changed: if this held the newest stamp in both chains,
  // changeStamp would stay the same and the old world pose would pass as current.
  Touch();
  Engine::Current().HierarchyChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
    // World scale 6 under a parent scale of 2 gives 3; a parent axis of 0 gives 0 instead of a
    // division by zero.
    localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.f, ps.y != 0 ? worldScale.y / ps.y : 0.f,
                            ps.z != 0 ? worldScale.z / ps.z : 0.f);
  }
  // Moving under an inactive parent (or out of one) changes what is active.
  const bool nowActive = go.activeInHierarchy();
  if (wasActive != nowActive) {
    GameObject& mutableGo = gameObject();
    if (nowActive) {
      Engine::Current().ActivateTree(mutableGo);
    } else {
      Engine::Current().DeactivateTree(mutableGo);
    }
  }
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name != head) continue;
    if (slash == std::string_view::npos) return child;
    // A miss here goes on to the next sibling of the same name, so "a/b" is found even if the
    // first "a" has no "b".
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  std::erase(list, this);
  // Clamped after the removal, so index counts positions among the other children: moving A to 2
  // in A, B, C gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

// Larger than any real child count; the clamp turns it into the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
