#pragma once

// Internals of PhysicsWorld shared by its source files; nothing outside engine/physics uses it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;
struct BodyRecord;

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// What a btCollisionObject's user index says its user pointer is.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// One registered collider and what stands for it in Bullet: a child shape of its body's
// compound (solid, non-mesh colliders of a body) or a collision object of its own.
struct ColliderRecord {
  PhysicsWorld::Impl* impl = nullptr;
  Collider* collider = nullptr;
  // Its object and transform, kept so the step does not chase them through the component.
  GameObject* gameObject = nullptr;
  const Transform* transform = nullptr;
  uint64_t id = 0;
  ColliderShape shape;  // as built
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btCollisionShape> btShape;  // null while the collider has nothing to build
  std::unique_ptr<btCollisionObject> object;  // own object; null for a compound child
  BodyRecord* body = nullptr;                 // the body it belongs to, if any
  bool trigger = false;
  int layer = 0;
  glm::vec3 center{0.f};
  const Transform* parent = nullptr;  // hierarchy when the body was resolved
  const Transform* root = nullptr;
  uint64_t treeStamp = 0;  // the transform's change stamp when parent and root were taken
  // Shape() depends only on these fields and the scale, so it is built again only when one of
  // them changed since it was last found equal to shape; the scale is looked at only when the
  // change stamp moved.
  ShapeFieldKey fields{};
  glm::vec3 scale{1.f};
  uint64_t shapeStamp = 0;
  btTransform pose = btTransform::getIdentity();  // world pose (own object) or pose in the body
  uint64_t poseStamp = 0;  // the transform's change stamp when the own object's pose was taken
  glm::vec3 poseCenter{0.f};
  // An own object on a body (a trigger, a mesh): its pose on the body, taken when something
  // between the two moved, so that the body's own moves cost one product.
  btTransform onBody = btTransform::getIdentity();
  uint64_t onBodyStamp = 0;
  glm::vec3 onBodyCenter{0.f};
  bool onBodyValid = false;
  bool warnedEmpty = false;

  bool child() const { return btShape && !object; }
};

struct BodyRecord {
  PhysicsWorld::Impl* impl = nullptr;
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;
  uint64_t stamp = 0;  // the transform's change stamp, taken at each sync for its colliders
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> placeholder;  // keeps the compound's bounds valid while it has no child
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> colliders;  // every collider attached, children and own objects
  // Settings as applied to Bullet.
  float mass = 0.f;
  bool kinematic = false;
  bool gravity = true;
  float drag = -1.f;
  float angularDrag = -1.f;
  int constraints = -1;
  bool inWorld = false;
  glm::vec3 velocity{0.f};  // last pushed or read
  glm::vec3 angularVelocity{0.f};
  glm::vec3 writtenPosition{0.f};
  glm::quat writtenRotation{1.f, 0.f, 0.f, 0.f};
  bool written = false;
  glm::vec3 preStepVelocity{0.f};
  uint64_t poseStamp = 0;  // a kinematic body's transform stamp when last pushed
  unsigned layerBits = 0;    // layers of its solid children
  unsigned collideBits = 0;  // layers those may touch
  // A continuous body's pose where this step's motion began.
  bool sweeping = false;
  btTransform sweepFrom = btTransform::getIdentity();
};

// A pair a continuous body's sweep crossed within one step and left again; its enter and exit
// are delivered after the step's own contacts.
struct SweptTouch {
  Collider* self = nullptr;
  Collider* other = nullptr;
  std::shared_ptr<LifeToken> selfToken;
  std::shared_ptr<LifeToken> otherToken;
};

// A pair of colliders in touch after the last step; a < b by instance id.
struct Contact {
  uint64_t a = 0;
  uint64_t b = 0;
  Collider* ca = nullptr;
  Collider* cb = nullptr;
  std::shared_ptr<LifeToken> ta;
  std::shared_ptr<LifeToken> tb;
  bool trigger = false;
};

// A manifold point between two reportable colliders; seq keeps Bullet's order within a pair.
struct TouchPoint {
  uint64_t a, b;
  ColliderRecord* ra;
  ColliderRecord* rb;
  const btManifoldPoint* point;
  bool swapped;  // ra is the manifold's second object
  uint32_t seq;
};

// A contact that began in the last step, with the collision each side hears.
struct Enter {
  Contact contact;
  Collision forA, forB;
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::array<unsigned, 32> collides{};  // bit j of collides[i]: layers i and j touch
  glm::vec3 gravity{0.f, -9.81f, 0.f};
  std::vector<Contact> contacts;  // sorted by (a, b)
  std::vector<SweptTouch> swept;   // this step's, in body order, nearest first
  // Kept from step to step so that gathering the contacts allocates nothing.
  std::vector<TouchPoint> touches;
  std::vector<Contact> nextContacts;
  std::vector<Contact> exits;
  std::vector<Enter> enters;
  btAlignedObjectArray<const btDbvtNode*> queryStack;

  bool LayersTouch(int a, int b) const { return (collides[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }
  static ColliderRecord* Resolve(const btCollisionObject* object, int childIndex);
  static BodyRecord* BodyOfObject(const btCollisionObject* object);
  bool HasContact(uint64_t a, uint64_t b) const;
  // Whether Bullet should make contacts between two of its objects at all.
  bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
  // Hands a moved object's box to the broadphase when it has left the last one given; motion
  // is its move since the last step.
  void MoveBox(btCollisionObject& object, const btVector3& motion);
  // Drops the object's pairs and looks for them again under the current rules.
  void RefreshPairs(btCollisionObject& object);
};

// World pose of a collider's shape: its transform moved to its centre.
btTransform ColliderPose(const Collider& collider);
btTransform ObjectPose(const Transform& transform);

}  // namespace engine
