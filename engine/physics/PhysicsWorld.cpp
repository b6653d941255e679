#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// A point this close counts as touching when a pair first meets; after that the pair stays in
// touch while Bullet keeps any point for it, so resting contacts do not flicker.
constexpr float kTouchDistance = 0.005f;
constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;
// Room around a moved object's broadphase box: 5 % of its size within these bounds (a running
// soldier leaves it every fourth step).
constexpr float kMinRoom = 0.5f;
constexpr float kMaxRoom = 2.f;
// Room ahead of a moving object: this many of its last moves, within kMaxAhead on each axis.
constexpr float kStepsAhead = 12.f;
constexpr float kMaxAhead = 2.f;

// Bullet asks this for single compound children. A body's layer bits are a union over its
// children, so the object-level test can pass although this particular pair is forbidden. Shapes
// without a record, such as a body's placeholder, are let through.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
  const auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
  if (!ra || !rb) return true;
  return ra->impl->LayersTouch(ra->layer, rb->layer);
}

// The user index says which record type the user pointer holds, so it has to be tested before the
// cast. Objects with neither tag give null.
PhysicsWorld::Impl* ImplOf(const btCollisionObject* object) {
  if (object->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(object->getUserPointer())->impl;
  if (object->getUserIndex() == kBodyObject) return static_cast<BodyRecord*>(object->getUserPointer())->impl;
  return nullptr;
}

// The broadphase already drops pairs that may not touch; a pair made before a change of layer,
// matrix or body kind is dropped here on the next step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const PhysicsWorld::Impl* impl = ImplOf(a);
  if (impl && !impl->ObjectsMayTouch(a, b)) {
    // The algorithm owns the pair's manifold, so destroying it drops the old contact points;
    // otherwise a pair that has just been forbidden would keep them. Its memory comes from the
    // dispatcher, hence the explicit destructor call followed by the free. With null here Bullet
    // creates a new algorithm if the pair is allowed again.
    if (pair.m_algorithm) {
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Pairs that can neither push nor be reported (same body, two kinematic bodies, layers kept
// apart) never enter the pair cache: a soldier's wide sight sphere overlaps most of the beach,
// and each such pair would cost a lookup on every move and a dispatch on every step. Whatever
// changes the answer refreshes the object's proxy (RefreshPairs).
struct TouchFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
      return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const PhysicsWorld::Impl* impl = ImplOf(a);
    if (impl) return impl->ObjectsMayTouch(a, b);
    const BodyRecord* ba = PhysicsWorld::Impl::BodyOfObject(a);
    return !ba || ba != PhysicsWorld::Impl::BodyOfObject(b);
  }
};

const Transform* RootOf(const Transform& t) {
  const Transform* r = &t;
  while (r->parent()) r = r->parent();
  return r;
}

// Compares origins and basis rows by squared distance, which avoids square roots. For a small
// turn, eps is roughly the angle in radians.
bool Near(const btTransform& a, const btTransform& b, float eps) {
  if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
  for (int i = 0; i < 3; ++i) {
    if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps) return false;
  }
  return true;
}

// Exact, with no tolerance: the values are compared with stored copies, so even a tiny difference
// means that somebody wrote the field.
bool Differs(glm::vec3 a, glm::vec3 b) { return a != b; }
bool Differs(glm::quat a, glm::quat b) { return a != b; }

// Searched afresh because an index cannot be kept: Bullet fills the gap of a removed child with
// the last one. Gives -1 if the shape is not in the compound.
int ChildIndex(const btCompoundShape& compound, const btCollisionShape* shape) {
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    if (compound.getChildShape(i) == shape) return i;
  }
  return -1;
}

// Bullet multiplies velocity by (1 - damping)^dt, so this value makes it decay as exp(-drag * dt).
// A drag of 1 gives 0.632, which leaves about 37% of the speed after one second. Negative drag
// counts as zero.
float DampingOf(float drag) { return 1.f - std::exp(-std::max(0.f, drag)); }

// A set bit freezes its axis by a factor of 0. With only xBit set the result is (0, 1, 1).
btVector3 FactorOf(int constraints, int xBit, int yBit, int zBit) {
  return {constraints & xBit ? 0.f : 1.f, constraints & yBit ? 0.f : 1.f, constraints & zBit ? 0.f : 1.f};
}

// Targets are collected before the first call, because a callback may add or remove components and
// upset the iteration. The raw pointer may dangle by the time its turn comes, so the token is
// tested before the behaviour is touched. Once live() fails, the rest of the round is dropped.
template <typename Fn, typename Live>
void CallBehaviours(GameObject& go, const Live& live, const Fn& fn) {
  std::vector<std::pair<Behaviour*, std::shared_ptr<LifeToken>>> targets;
  for (const auto& c : go.components()) {
    if (Behaviour* b = c->AsBehaviour(); b && b->alive() && b->isActiveAndEnabled()) {
      targets.emplace_back(b, b->lifeToken());
    }
  }
  for (auto& [b, token] : targets) {
    if (!live()) return;
    if (token->alive && b->isActiveAndEnabled()) fn(*b);
  }
}

// Bullet hands every active object's box to the broadphase each step, and the broadphase then
// collides a still one against the whole tree again every other step. Only dynamic bodies move
// inside the step; everything else has its box updated where the world moves it (Sync).
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isActive() && !body->isStaticOrKinematicObject()) updateSingleAabb(body);
    }
  }
  // Bullet works out every kinematic body's speed from its last two poses; one that stood still
  // (most soldiers in cover) simply has none, and a turn is taken straight from the matrices.
  void saveKinematicState(btScalar timeStep) override {
    if (timeStep == btScalar(0)) return;
    const btVector3 none(0.f, 0.f, 0.f);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
      const btTransform& now = body->getWorldTransform();
      const btTransform& before = body->getInterpolationWorldTransform();
      const bool turned = now.getBasis()[0] != before.getBasis()[0] || now.getBasis()[1] != before.getBasis()[1] ||
                          now.getBasis()[2] != before.getBasis()[2];
      btVector3 spin = none;
      if (turned) {
        // The turn between two rotations, read off their product with the transpose (Bullet
        // inverts the matrix and takes a quaternion out of it): its skew part is twice the
        // sine times the axis, its trace one plus twice the cosine.
        const btMatrix3x3 turn = now.getBasis() * before.getBasis().transpose();
        const btVector3 skew(turn[2][1] - turn[1][2], turn[0][2] - turn[2][0], turn[1][0] - turn[0][1]);
        const btScalar twoSine = skew.length();
        const btScalar twoCosine = turn[0][0] + turn[1][1] + turn[2][2] - 1.f;
        if (twoSine < 1e-3f && twoCosine < 0.f) {
          body->saveKinematicState(timeStep);  // half a turn: the axis is not in the skew part
          continue;
        }
        if (twoSine > 0.f) spin = skew * (std::atan2(twoSine, twoCosine) / (twoSine * timeStep));
      }
      // The speed is the move over the step.
      const btVector3 velocity = (now.getOrigin() - before.getOrigin()) / timeStep;
      body->setLinearVelocity(velocity);
      body->setAngularVelocity(spin);
      body->setInterpolationLinearVelocity(velocity);
      body->setInterpolationAngularVelocity(spin);
      body->setInterpolationWorldTransform(now);
    }
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

PhysicsWorld::Impl::Impl() {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  dispatcher->setNearCallback(&NearCallback);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<StepWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
  world->setGravity(ToBt(gravity));
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<TouchFilter>();
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  collides.fill(~0u);
  gCompoundChildShapePairCallback = &ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
}

PhysicsWorld::Impl::~Impl() = default;

// Maps a Bullet object, plus the child index of a contact point, to a collider. The index matters
// only for bodies, whose shape is a compound. An index outside the compound and the placeholder
// child both give null, so callers must test the result.
ColliderRecord* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
  if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
  return static_cast<ColliderRecord*>(compound->getChildShape(childIndex)->getUserPointer());
}

// Null for a collider that belongs to no body, so two such colliders compare as equal.
BodyRecord* PhysicsWorld::Impl::BodyOfObject(const btCollisionObject* object) {
  if (object->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(object->getUserPointer())->body;
  if (object->getUserIndex() == kBodyObject) return static_cast<BodyRecord*>(object->getUserPointer());
  return nullptr;
}

// Coarse test for whole objects, asked before Bullet computes any contact. Both objects must carry
// a collider or body tag, since whatever is not a collider is cast to a body.
bool PhysicsWorld::Impl::ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
  const BodyRecord* ba = BodyOfObject(a);
  const BodyRecord* bb = BodyOfObject(b);
  if (ba == bb) return false;  // same body, or two static colliders
  // Without a dynamic body or a trigger, a pair neither pushes nor is reported.
  auto pushesOrReports = [](const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderObject) return static_cast<const ColliderRecord*>(o->getUserPointer())->trigger;
    return !static_cast<const BodyRecord*>(o->getUserPointer())->kinematic;
  };
  // A kinematic body against a static mesh stops here, while the same body against a trigger goes
  // on.
  if (!pushesOrReports(a) && !pushesOrReports(b)) return false;
  auto layers = [this](const btCollisionObject* o, unsigned& bits, unsigned& touches) {
    if (o->getUserIndex() == kColliderObject) {
      const int layer = static_cast<const ColliderRecord*>(o->getUserPointer())->layer;
      bits = 1u << layer;
      touches = collides[static_cast<size_t>(layer)];
    } else {
      const auto* body = static_cast<const BodyRecord*>(o->getUserPointer());
      bits = body->layerBits;
      touches = body->collideBits;
    }
  };
  unsigned bitsA = 0, touchA = 0, bitsB = 0, touchB = 0;
  layers(a, bitsA, touchA);
  layers(b, bitsB, touchB);
  // Both directions must agree. A body with solid children on layers 2 and 4 has bits 0b10100 and
  // passes as soon as one of them could touch; the child callback then decides per shape. Bits of
  // zero, for a body without solid children, fail.
  return (touchA & bitsB) != 0 && (touchB & bitsA) != 0;
}

// Relies on contacts being sorted by (a, b) with the smaller id first, and the caller must pass
// the ids in that order: a pair stored as (3, 7) is not found as (7, 3).
bool PhysicsWorld::Impl::HasContact(uint64_t a, uint64_t b) const {
  auto it = std::lower_bound(contacts.begin(), contacts.end(), std::make_pair(a, b),
                             [](const Contact& c, const std::pair<uint64_t, uint64_t>& key) {
                               return std::make_pair(c.a, c.b) < key;
                             });
  return it != contacts.end() && it->a == a && it->b == b;
}

// Position and rotation only; the transform's scale does not enter the pose.
btTransform ObjectPose(const Transform& transform) {
  return btTransform(ToBt(transform.rotation()), ToBt(transform.position()));
}

// The center is an offset in the collider's local space, so it goes through the whole transform
// instead of being added to the position.
btTransform ColliderPose(const Collider& collider) {
  const Transform& t = collider.transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(collider.center)));
}

// ---------------------------------------------------------------------------------------------
// Shapes and records

namespace {

// Returns null for a mesh that cannot be used, which Build treats as a collider without a shape. A
// mesh also fills r.meshInterface, which the shape refers to for as long as it lives.
std::unique_ptr<btCollisionShape> CreateShape(ColliderRecord& r) {
  const ColliderShape& s = r.shape;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 h = glm::max(s.halfExtents, glm::vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // Bullet takes the margin out of the half extents, so a thin box needs a smaller one. With a
      // smallest half extent of 0.5 it stays 0.04; with 0.02 it drops to 0.01.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z})));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
    case ColliderShape::Kind::Capsule: {
      const float radius = std::max(s.radius, kMinExtent);
      // Bullet's height is the distance between the cap centers, without the caps. A halfSegment
      // of 0.5 with radius 0.5 gives height 1 and a capsule 2 long. Axes other than 0 and 2 use
      // the Y capsule.
      const float height = 2.f * s.halfSegment;
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, height);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, height);
      return std::make_unique<btCapsuleShape>(radius, height);
    }
    case ColliderShape::Kind::Mesh: {
      const TriangleMesh* mesh = s.mesh.get();
      if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty()) return nullptr;
      const int vertexCount = static_cast<int>(mesh->vertices.size());
      // Bullet reads vertices by index without a range check, so a single bad index rejects the
      // whole mesh.
      for (int index : mesh->indices) {
        if (index < 0 || index >= vertexCount) return nullptr;
      }
      // Refers to the mesh's own arrays without copying them; the mesh held in r.shape must
      // therefore stay unchanged in memory while this exists. One or two leftover indices are
      // ignored: 7 indices make 2 triangles.
      r.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh->indices.size() / 3), const_cast<int*>(mesh->indices.data()),
          static_cast<int>(3 * sizeof(int)), vertexCount, const_cast<btScalar*>(&mesh->vertices[0].x),
          static_cast<int>(sizeof(glm::vec3)));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(r.meshInterface.get(), true, true);
      shape->setLocalScaling(ToBt(s.meshScale));
      shape->setMargin(0.f);
      return shape;
    }
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Registration

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Bullet objects leave the world before the records that own them are freed, and the back pointers
// are cleared so that a surviving collider or rigidbody does not point at a freed record.
PhysicsWorld::~PhysicsWorld() {
  // Objects normally leave before the engine's services; anything left just loses its world.
  for (auto& r : impl_->colliders) {
    if (r->object) impl_->world->removeCollisionObject(r->object.get());
    r->collider->record_ = nullptr;
    r->collider->world_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    if (b->inWorld) impl_->world->removeRigidBody(b->body.get());
    b->rb->record_ = nullptr;
    b->rb->world_ = nullptr;
  }
  impl_->colliders.clear();
  impl_->bodies.clear();
}

// Finds the nearest body, starting at the collider's own object and going up. A rigidbody that is
// not registered has no record and is passed over, so the search goes on above it.
BodyRecord* PhysicsWorld::FindBody(const Collider& collider) {
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->record_) return rb->record_;
  }
  return nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider.record_) return;
  auto owned = std::make_unique<ColliderRecord>();
  ColliderRecord& r = *owned;
  r.impl = impl_.get();
  r.collider = &collider;
  r.gameObject = &collider.gameObject();
  r.transform = &collider.transform();
  r.id = collider.instanceId();
  collider.record_ = &r;
  collider.world_ = this;
  impl_->colliders.push_back(std::move(owned));
  Build(r);
}

void PhysicsWorld::Remove(Collider& collider, bool notify) {
  ColliderRecord* r = collider.record_;
  if (!r) return;
  Unbuild(*r);
  collider.record_ = nullptr;
  collider.world_ = nullptr;
  std::erase_if(impl_->colliders, [r](const auto& p) { return p.get() == r; });

  // The pairs are taken out of the contact list before any callback runs, since a callback may
  // change that list. Ended solid contacts are dropped without a call, and only the other side of
  // a trigger pair hears of the exit.
  std::vector<Contact> ended;
  const uint64_t id = collider.instanceId();
  std::erase_if(impl_->contacts, [&](const Contact& c) {
    if (c.a != id && c.b != id) return false;
    ended.push_back(c);
    return true;
  });
  if (!notify) return;
  for (const Contact& c : ended) {
    if (!c.trigger) continue;
    Collider* other = c.a == id ? c.cb : c.ca;
    const auto& token = c.a == id ? c.tb : c.ta;
    // An earlier callback in this loop may have destroyed or removed the other collider; the token
    // is read first, as it outlives the object.
    auto live = [&] { return token->alive && other->record_ != nullptr; };
    if (live()) DeliverTo(*other, live, [&](Behaviour& b) { b.OnTriggerExit(collider); });
  }
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.record_) return;
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord& b = *owned;
  b.impl = impl_.get();
  b.rb = &rb;
  b.transform = &rb.transform();
  b.stamp = b.transform->changeStamp();
  b.compound = std::make_unique<btCompoundShape>(true, 2);
  b.placeholder = std::make_unique<btEmptyShape>();
  b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.compound.get(), btVector3(1.f, 1.f, 1.f));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyObject);
  const btTransform pose = ObjectPose(rb.transform());
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  rb.record_ = &b;
  rb.world_ = this;
  impl_->bodies.push_back(std::move(owned));
  ApplySettings(b, true);
  // Colliders below it that belonged to a body further up, or to none, now belong to it.
  for (Collider* c : rb.GetComponentsInChildren<Collider>(true)) {
    if (c->record_ && c->world_ == this && FindBody(*c) != c->record_->body) Rebuild(*c->record_);
  }
}

// Order matters here. Colliders are detached while the body still exists, then the record pointer
// is cleared and the body freed, and only then are they built again, so FindBody skips this body
// and finds one further up or none.
void PhysicsWorld::Remove(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  // A copy, because Unbuild erases from the body's own list while this loop runs.
  const std::vector<ColliderRecord*> attached = b->colliders;
  for (ColliderRecord* r : attached) Unbuild(*r);
  if (b->inWorld) impl_->world->removeRigidBody(b->body.get());
  rb.record_ = nullptr;
  rb.world_ = nullptr;
  std::erase_if(impl_->bodies, [b](const auto& p) { return p.get() == b; });
  for (ColliderRecord* r : attached) Build(*r);
}

void PhysicsWorld::Build(ColliderRecord& r) {
  Collider& c = *r.collider;
  r.shape = c.Shape();
  r.fields = c.ShapeFields();
  r.trigger = c.isTrigger;
  r.layer = r.gameObject->layer & 31;
  r.center = c.center;
  r.parent = r.transform->parent();
  r.root = RootOf(*r.transform);
  r.treeStamp = r.transform->changeStamp();
  r.shapeStamp = r.treeStamp;
  r.scale = r.transform->lossyScale();
  r.onBodyValid = false;
  r.body = FindBody(c);
  if (r.body) r.body->colliders.push_back(&r);
  r.btShape = CreateShape(r);
  if (!r.btShape) {
    if (!r.warnedEmpty) Log::Warning("Collider on \"{}\" has no triangles to collide with", c.name());
    r.warnedEmpty = true;
    return;
  }
  r.btShape->setUserPointer(&r);
  if (r.body && !r.trigger && r.shape.kind != ColliderShape::Kind::Mesh) {
    r.pose = ObjectPose(r.body->rb->transform()).inverseTimes(ColliderPose(c));
    r.poseStamp = 0;
    r.body->compound->addChildShape(r.pose, r.btShape.get());
    BodyShapeChanged(*r.body);
    return;
  }
  r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *r.object;
  o.setCollisionShape(r.btShape.get());
  o.setUserPointer(&r);
  o.setUserIndex(kColliderObject);
  r.pose = ColliderPose(c);
  o.setWorldTransform(r.pose);
  o.setInterpolationWorldTransform(r.pose);
  int flags = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (r.body) {
    // Moves with its body but is not part of the body's shape (a trigger, or a mesh).
    o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    impl_->world->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    impl_->world->addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    o.forceActivationState(ISLAND_SLEEPING);
  }
}

// Undoes Build but keeps the record, so Build can follow. The shape goes before the mesh interface
// because it refers to it.
void PhysicsWorld::Unbuild(ColliderRecord& r) {
  if (r.object) {
    impl_->world->removeCollisionObject(r.object.get());
    r.object.reset();
  } else if (r.btShape && r.body) {
    r.body->compound->removeChildShape(r.btShape.get());
    BodyShapeChanged(*r.body);
  }
  if (r.body) std::erase(r.body->colliders, &r);
  r.btShape.reset();
  r.meshInterface.reset();
  r.body = nullptr;
}

void PhysicsWorld::Rebuild(ColliderRecord& r) {
  Unbuild(r);
  Build(r);
}

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::UpdateMass(BodyRecord& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
    // Bullet marks massless bodies static; a kinematic one must stay in the moving set.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // a ball of radius 0.5
    // Bullet takes the inertia from the compound's bounding box. Without solid children there is
    // no box to use, and the ball's values stay.
    if (b.layerBits) b.compound->calculateLocalInertia(b.mass, inertia);
    body.setMassProps(b.mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  body.updateInertiaTensor();
}

// Carries changed rigidbody fields over to Bullet by comparing them with the copies in the record.
// Changes of mass, gravity use or kinematic state take the body out of the world and add it again,
// because Bullet sorts bodies and hands out gravity when they are added.
void PhysicsWorld::ApplySettings(BodyRecord& b, bool force) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  // Bullet reads a mass of zero as a static body, so a dynamic one needs a small positive mass.
  const float mass = std::max(rb.mass, 1e-4f);
  if (force || rb.simulatedKinematic() != b.kinematic || mass != b.mass || rb.useGravity != b.gravity) {
    if (b.inWorld) impl_->world->removeRigidBody(&body);
    b.kinematic = rb.simulatedKinematic();
    b.poseStamp = 0;
    b.mass = mass;
    b.gravity = rb.useGravity;
    UpdateMass(b);
    body.setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    impl_->world->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    body.forceActivationState(DISABLE_DEACTIVATION);
    // Comes after UpdateMass because Bullet stores gravity as a force worked out from the current
    // mass. The zero is needed too: adding a body that opted out of world gravity leaves its
    // earlier value in place.
    body.setGravity(b.gravity ? ToBt(impl_->gravity) : btVector3(0.f, 0.f, 0.f));
    // Bullet derives a kinematic body's velocity from the gap between these two poses, so an old
    // one would show up as a jump.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    if (b.kinematic) {
      body.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
      body.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    } else {
      body.setLinearVelocity(ToBt(rb.velocity));
      body.setAngularVelocity(ToBt(rb.angularVelocity));
      b.velocity = rb.velocity;
      b.angularVelocity = rb.angularVelocity;
      // Makes the next sync take the pose from the transform, even if it equals the one last
      // written.
      b.written = false;
    }
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    using C = RigidbodyConstraints;
    body.setLinearFactor(FactorOf(rb.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    body.setAngularFactor(FactorOf(rb.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
  }
}

void PhysicsWorld::Impl::MoveBox(btCollisionObject& object, const btVector3& motion) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  if (proxy->m_aabbMin.x() <= lo.x() && proxy->m_aabbMin.y() <= lo.y() && proxy->m_aabbMin.z() <= lo.z() &&
      proxy->m_aabbMax.x() >= hi.x() && proxy->m_aabbMax.y() >= hi.y() && proxy->m_aabbMax.z() >= hi.z()) {
    return;
  }
  // Each new box costs a search of the tree for pairs (a wide sight sphere meets half the
  // beach), so a moving object gets some room to move before the next one.
  const btVector3 size = hi - lo;
  const float room = std::clamp(0.05f * std::max({size.x(), size.y(), size.z()}), kMinRoom, kMaxRoom);
  const btVector3 pad(room, room, room);
  // And more room ahead of it: one that keeps going its way (a soldier running to cover) finds
  // its pairs again half as often, without a box any wider across its path.
  btVector3 ahead = motion * kStepsAhead;
  ahead.setMax(btVector3(-kMaxAhead, -kMaxAhead, -kMaxAhead));
  ahead.setMin(btVector3(kMaxAhead, kMaxAhead, kMaxAhead));
  const btVector3 none(0.f, 0.f, 0.f);
  btVector3 lower = ahead, upper = ahead;
  lower.setMin(none);
  upper.setMax(none);
  broadphase->setAabb(proxy, lo - pad + lower, hi + pad + upper, dispatcher.get());
}

void PhysicsWorld::Impl::RefreshPairs(btCollisionObject& object) {
  if (object.getBroadphaseHandle()) world->refreshBroadphaseProxy(&object);
}

namespace {
void UpdateLayerBits(BodyRecord& b) {
  const unsigned layerBits = b.layerBits, collideBits = b.collideBits;
  b.layerBits = 0;
  b.collideBits = 0;
  for (const ColliderRecord* r : b.colliders) {
    if (!r->child()) continue;
    b.layerBits |= 1u << r->layer;
    b.collideBits |= b.impl->collides[static_cast<size_t>(r->layer)];
  }
  // Pairs the broadphase turned away under the old layers may be wanted now.
  if (b.inWorld && (layerBits != b.layerBits || collideBits != b.collideBits)) b.impl->RefreshPairs(*b.body);
}
}  // namespace

// The order counts: UpdateMass reads the layer bits, and the inertia it computes comes from the
// refreshed bounding box.
void PhysicsWorld::BodyShapeChanged(BodyRecord& b) {
  UpdateLayerBits(b);
  b.compound->recalculateLocalAabb();
  UpdateMass(b);
  if (b.inWorld) impl_->world->updateSingleAabb(b.body.get());
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::SyncBody(BodyRecord& b) {
  ApplySettings(b, false);
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const Transform& transform = *b.transform;
  // Its colliders take their own change stamps from this one (see SyncCollider).
  b.stamp = transform.changeStamp();
  // A kinematic body's motion is the move of its transform since the last step; a dynamic
  // one's is what the step does to it (a move of its transform is a teleport).
  b.sweeping = rb.collisionDetectionMode == CollisionDetectionMode::Continuous;
  if (b.sweeping && b.kinematic) b.sweepFrom = body.getWorldTransform();
  if (b.kinematic) {
    // Bullet derives the kinematic velocity from the move; one that stands still keeps its pose.
    const uint64_t stamp = b.stamp;
    if (stamp != b.poseStamp || b.sweeping) {
      const btTransform pose = ObjectPose(transform);
      if (!Near(pose, body.getWorldTransform(), 0.f)) {
        const btVector3 motion = pose.getOrigin() - body.getWorldTransform().getOrigin();
        body.setWorldTransform(pose);
        impl_->MoveBox(body, motion);
      }
    }
    b.poseStamp = stamp;
  } else {
    if (!b.written || Differs(transform.position(), b.writtenPosition) ||
        Differs(transform.rotation(), b.writtenRotation)) {
      const btTransform pose = ObjectPose(transform);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
    }
    if (Differs(rb.velocity, b.velocity)) body.setLinearVelocity(ToBt(rb.velocity));
    if (Differs(rb.angularVelocity, b.angularVelocity)) body.setAngularVelocity(ToBt(rb.angularVelocity));
    body.applyCentralForce(ToBt(rb.pendingForce_));
    body.applyCentralImpulse(ToBt(rb.pendingImpulse_));
    body.applyTorque(ToBt(rb.pendingTorque_));
    body.applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
    b.preStepVelocity = ToGlm(body.getLinearVelocity());
  }
  rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingTorque_ = rb.pendingTorqueImpulse_ = glm::vec3(0.f);
  if (b.sweeping && !b.kinematic) b.sweepFrom = body.getWorldTransform();
}

void PhysicsWorld::SyncCollider(ColliderRecord& r) {
  Collider& c = *r.collider;
  const Transform& transform = *r.transform;
  // Its body lies above it (or the collider would have been rebuilt onto another), so the body's
  // stamp, taken once per sync, covers everything from the body up and only the few transforms
  // between the two are walked. Right after a move out from under the body the walk reaches the
  // root instead: the result is then no smaller than the true stamp, which is all the checks
  // below need to see the move.
  const Transform* bodyTransform = r.body ? r.body->transform : nullptr;
  const uint64_t below = bodyTransform && &transform != bodyTransform ? transform.changeStampBelow(bodyTransform) : 0;
  const uint64_t stamp = bodyTransform ? std::max(r.body->stamp, below) : transform.changeStamp();
  // A new parent anywhere above it changes the stamp, so the walk up is needed only then.
  if (stamp != r.treeStamp) {
    r.treeStamp = stamp;
    const Transform* parent = transform.parent();
    const Transform* root = RootOf(transform);
    if (parent != r.parent || root != r.root) {
      r.parent = parent;
      r.root = root;
      if (FindBody(c) != r.body) {
        Rebuild(r);
        return;
      }
    }
  }
  if (c.isTrigger != r.trigger) {
    Rebuild(r);
    return;
  }
  // A moving soldier's stamp moves every step, but its scale, and so its shape, seldom does.
  if (const ShapeFieldKey fields = c.ShapeFields(); stamp != r.shapeStamp || fields != r.fields) {
    const glm::vec3 scale = transform.lossyScale();
    if ((fields != r.fields || scale != r.scale) && !(c.Shape() == r.shape)) {
      Rebuild(r);
      return;
    }
    r.shapeStamp = stamp;
    r.fields = fields;
    r.scale = scale;
  }
  const int layer = r.gameObject->layer & 31;
  if (layer != r.layer) {
    r.layer = layer;
    if (r.body) UpdateLayerBits(*r.body);
    if (r.object) impl_->RefreshPairs(*r.object);
  }
  if (!r.btShape) return;
  if (r.child()) {
    // Its pose in the body changes only when something between it and the body moves (a
    // change of the body's scale changes the shape too, which rebuilt it above).
    if (below == r.poseStamp && c.center == r.poseCenter) return;
    r.poseStamp = below;
    r.poseCenter = c.center;
    const btTransform local = ObjectPose(*bodyTransform).inverseTimes(ColliderPose(c));
    if (!Near(local, r.pose, 1e-5f)) {
      r.pose = local;
      const int index = ChildIndex(*r.body->compound, r.btShape.get());
      if (index >= 0) r.body->compound->updateChildTransform(index, local, true);
      if (r.body->inWorld) impl_->world->updateSingleAabb(r.body->body.get());
    }
    return;
  }
  // Most colliders stand still: skip the world pose when nothing above them has moved.
  if (stamp == r.poseStamp && c.center == r.poseCenter) return;
  r.poseStamp = stamp;
  r.poseCenter = c.center;
  btTransform pose;
  if (r.body) {
    // The body's pose is its transform's, pushed in SyncBody (or the step's, written back).
    const btTransform& bodyPose = r.body->body->getWorldTransform();
    if (!r.onBodyValid || c.center != r.onBodyCenter || below != r.onBodyStamp) {
      r.onBody = bodyPose.inverseTimes(ColliderPose(c));
      r.onBodyStamp = below;
      r.onBodyCenter = c.center;
      r.onBodyValid = true;
    }
    pose = bodyPose * r.onBody;
  } else {
    pose = ColliderPose(c);
  }
  if (!Near(pose, r.pose, 1e-6f)) {
    const btVector3 motion = pose.getOrigin() - r.pose.getOrigin();
    r.pose = pose;
    r.object->setWorldTransform(pose);
    r.object->setInterpolationWorldTransform(pose);
    impl_->MoveBox(*r.object, motion);
  }
}

void PhysicsWorld::Sync() {
  for (auto& b : impl_->bodies) SyncBody(*b);
  // Each collider's component, object and transform lie elsewhere in memory, and few of them were
  // touched since the last step: they are asked for a few colliders ahead.
  constexpr size_t kAhead = 4;
  const auto& colliders = impl_->colliders;
  for (size_t i = 0; i < colliders.size(); ++i) {
    if (i + kAhead < colliders.size()) {
      const ColliderRecord& next = *colliders[i + kAhead];
      __builtin_prefetch(next.collider);
      __builtin_prefetch(next.transform);
      __builtin_prefetch(next.gameObject);
    }
    SyncCollider(*colliders[i]);
  }
}

void PhysicsWorld::SyncTransforms() {
  Sync();
  impl_->world->updateAabbs();
}

void PhysicsWorld::WriteBack() {
  for (auto& b : impl_->bodies) {
    btRigidBody& body = *b->body;
    if (b->kinematic) {
      b->preStepVelocity = ToGlm(body.getLinearVelocity());
      continue;
    }
    Rigidbody& rb = *b->rb;
    const btTransform& t = body.getWorldTransform();
    Transform& tr = *b->transform;
    tr.SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
    b->stamp = tr.changeStamp();
    b->writtenPosition = tr.position();
    b->writtenRotation = tr.rotation();
    b->written = true;
    rb.velocity = b->velocity = ToGlm(body.getLinearVelocity());
    rb.angularVelocity = b->angularVelocity = ToGlm(body.getAngularVelocity());
    // It and its own triggers and meshes are found where they went by queries before the
    // next step.
    impl_->world->updateSingleAabb(&body);
    for (ColliderRecord* r : b->colliders) {
      if (r->object) SyncCollider(*r);
    }
  }
}

void PhysicsWorld::PhysicsStep(float fixedDeltaTime) {
  Sync();
  // With 0 substeps Bullet takes a single step of exactly this length instead of cutting the time
  // into its own fixed slices.
  impl_->world->stepSimulation(fixedDeltaTime, 0);
  SweepContinuousBodies();
  WriteBack();
  DeliverContacts();
  DeliverSwept();
}

// ---------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::DeliverTo(Collider& collider, const std::function<bool()>& live,
                             const std::function<void(Behaviour&)>& fn) {
  // The body and its token are fetched before the first call, as a callback may destroy them. The
  // collider's own object is served first, then the body's object if it is a different one, so no
  // behaviour is called twice.
  GameObject& own = collider.gameObject();
  Rigidbody* body = BodyOf(collider);
  GameObject* bodyObject = body ? &body->gameObject() : nullptr;
  const auto bodyToken = bodyObject ? bodyObject->lifeToken() : nullptr;
  CallBehaviours(own, live, fn);
  if (bodyObject && bodyObject != &own && bodyToken->alive && live()) CallBehaviours(*bodyObject, live, fn);
}

namespace {

// Applies the rules of ObjectsMayTouch to single colliders, with their actual layers in place of a
// body's union.
bool Reportable(const PhysicsWorld::Impl& impl, const ColliderRecord& a, const ColliderRecord& b) {
  if (a.body == b.body) return false;  // same body, or both static
  if (!impl.LayersTouch(a.layer, b.layer)) return false;
  if (a.trigger || b.trigger) return true;
  return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

// Uses the speed before the solver acted; afterwards a ball that hit the floor would already
// appear stopped or bouncing. A collider without a body counts as standing still.
glm::vec3 VelocityOf(const ColliderRecord& r) { return r.body ? r.body->preStepVelocity : glm::vec3(0.f); }

// The collision as one side of the pair sees it.
Collision MakeCollision(const std::vector<TouchPoint>& touches, size_t begin, size_t end, bool sideA) {
  const TouchPoint& first = touches[begin];
  ColliderRecord* self = sideA ? first.ra : first.rb;
  ColliderRecord* other = sideA ? first.rb : first.ra;
  Collision col;
  col.collider = other->collider;
  col.rigidbody = other->body ? other->body->rb : nullptr;
  col.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
  for (size_t i = begin; i < end; ++i) {
    const btManifoldPoint& p = *touches[i].point;
    // Bullet's normal points from the manifold's second object to its first.
    const bool selfIsFirst = sideA != touches[i].swapped;
    const glm::vec3 normal = ToGlm(p.m_normalWorldOnB) * (selfIsFirst ? 1.f : -1.f);
    ContactPoint cp;
    cp.point = 0.5f * (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB()));
    cp.normal = normal;
    cp.thisCollider = self->collider;
    cp.otherCollider = other->collider;
    cp.separation = p.getDistance();
    col.contacts.push_back(cp);
    col.impulse += normal * p.getAppliedImpulse();
  }
  return col;
}

}  // namespace

void PhysicsWorld::DeliverContacts() {
  std::vector<TouchPoint>& touches = impl_->touches;
  touches.clear();
  btDispatcher& dispatcher = *impl_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderRecord* r0 = Impl::Resolve(m->getBody0(), p.m_index0);
      ColliderRecord* r1 = Impl::Resolve(m->getBody1(), p.m_index1);
      if (!r0 || !r1 || r0 == r1 || !Reportable(*impl_, *r0, *r1)) continue;
      const bool swap = r0->id > r1->id;
      const auto seq = static_cast<uint32_t>(touches.size());
      touches.push_back(swap ? TouchPoint{r1->id, r0->id, r1, r0, &p, true, seq} : TouchPoint{r0->id, r1->id, r0, r1, &p, false, seq});
    }
  }
  std::sort(touches.begin(), touches.end(),
            [](const TouchPoint& x, const TouchPoint& y) { return std::tie(x.a, x.b, x.seq) < std::tie(y.a, y.b, y.seq); });

  // The pairs touching now and those touching after the last step, both in (a, b) order, are
  // walked side by side: a pair still touching keeps its record, a trigger pair no longer
  // touching leaves, and a new close one enters.
  std::vector<Contact>& last = impl_->contacts;
  std::vector<Contact>& next = impl_->nextContacts;
  std::vector<Contact>& exits = impl_->exits;
  std::vector<Enter>& enters = impl_->enters;
  next.clear();
  exits.clear();
  enters.clear();
  auto before = [](const Contact& c, uint64_t a, uint64_t b) { return std::tie(c.a, c.b) < std::tie(a, b); };
  size_t old = 0;
  auto leave = [&](Contact& c) {
    if (c.trigger) exits.push_back(std::move(c));
  };
  for (size_t begin = 0; begin < touches.size();) {
    const TouchPoint& t = touches[begin];
    size_t end = begin;
    bool close = false;
    while (end < touches.size() && touches[end].a == t.a && touches[end].b == t.b) {
      close = close || touches[end].point->getDistance() <= kTouchDistance;
      ++end;
    }
    while (old < last.size() && before(last[old], t.a, t.b)) leave(last[old++]);
    if (old < last.size() && last[old].a == t.a && last[old].b == t.b) {
      next.push_back(std::move(last[old++]));
    } else if (close) {
      Contact c{t.a, t.b, t.ra->collider, t.rb->collider, t.ra->collider->lifeToken(), t.rb->collider->lifeToken(),
                t.ra->trigger || t.rb->trigger};
      Enter& e = enters.emplace_back(Enter{c, {}, {}});
      if (!c.trigger) {
        e.forA = MakeCollision(touches, begin, end, true);
        e.forB = MakeCollision(touches, begin, end, false);
      }
      next.push_back(std::move(c));
    }
    begin = end;
  }
  while (old < last.size()) leave(last[old++]);
  last.swap(next);

  // Leaving first, so that moving from one zone into another ends inside the new one.
  for (const Contact& c : exits) {
    auto live = [&] { return c.ta->alive && c.tb->alive && c.ca->record_ && c.cb->record_; };
    if (live()) DeliverTo(*c.ca, live, [&](Behaviour& b) { b.OnTriggerExit(*c.cb); });
    if (live()) DeliverTo(*c.cb, live, [&](Behaviour& b) { b.OnTriggerExit(*c.ca); });
  }
  for (const Enter& e : enters) {
    const Contact& c = e.contact;
    auto live = [&] { return c.ta->alive && c.tb->alive && c.ca->record_ && c.cb->record_ && impl_->HasContact(c.a, c.b); };
    if (c.trigger) {
      if (live()) DeliverTo(*c.ca, live, [&](Behaviour& b) { b.OnTriggerEnter(*c.cb); });
      if (live()) DeliverTo(*c.cb, live, [&](Behaviour& b) { b.OnTriggerEnter(*c.ca); });
    } else {
      if (live()) DeliverTo(*c.ca, live, [&](Behaviour& b) { b.OnCollisionEnter(e.forA); });
      if (live()) DeliverTo(*c.cb, live, [&](Behaviour& b) { b.OnCollisionEnter(e.forB); });
    }
  }
}

void PhysicsWorld::DeliverSwept() {
  // Moved into a local list, so callbacks cannot disturb the loop and no touch is delivered twice.
  std::vector<SweptTouch> swept;
  swept.swap(impl_->swept);
  for (const SweptTouch& t : swept) {
    auto live = [&] { return t.selfToken->alive && t.otherToken->alive && t.self->record_ && t.other->record_; };
    // A swept touch is over within the step, so both sides get the enter and then both get the
    // exit. Liveness is asked again before each part, as any callback may destroy a collider.
    if (live()) DeliverTo(*t.other, live, [&](Behaviour& b) { b.OnTriggerEnter(*t.self); });
    if (live()) DeliverTo(*t.self, live, [&](Behaviour& b) { b.OnTriggerEnter(*t.other); });
    if (live()) DeliverTo(*t.other, live, [&](Behaviour& b) { b.OnTriggerExit(*t.self); });
    if (live()) DeliverTo(*t.self, live, [&](Behaviour& b) { b.OnTriggerExit(*t.other); });
  }
}

// Counts touching collider pairs, not contact points.
int PhysicsWorld::contactCount() const { return static_cast<int>(impl_->contacts.size()); }

// ---------------------------------------------------------------------------------------------
// Settings

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  // Kept here as well, because ApplySettings reads it when a body is added to the world again.
  impl_->gravity = gravity;
  impl_->world->setGravity(ToBt(gravity));  // reaches every body that uses gravity
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Error("IgnoreLayerCollision: layers {} and {} must be within 0..31", layer1, layer2);
    return;
  }
  auto set = [&](int a, int b) {
    unsigned& bits = impl_->collides[static_cast<size_t>(a)];
    bits = ignore ? bits & ~(1u << b) : bits | (1u << b);
  };
  const auto before = impl_->collides;
  set(layer1, layer2);
  set(layer2, layer1);
  if (impl_->collides == before) return;
  for (auto& b : impl_->bodies) UpdateLayerBits(*b);
  for (auto& r : impl_->colliders) {
    if (r->object) impl_->RefreshPairs(*r->object);
  }
}

// Layers outside 0..31 count as not ignored, without an error message.
bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !impl_->LayersTouch(layer1, layer2);
}

// Answers from the record as last built, without searching the hierarchy; null if the collider is
// unregistered or has no body.
Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
  return collider.record_ && collider.record_->body ? collider.record_->body->rb : nullptr;
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider) const {
  const ColliderRecord* r = collider.record_;
  // Without a shape the result is a box of zero size at the transform's position.
  if (!r || !r->btShape) return Bounds{collider.transform().position(), glm::vec3(0.f)};
  // A child's pose is relative to its body and is combined with the body's Bullet pose, so the
  // result reflects the last sync or step rather than a later transform change.
  const btTransform world = r->child() ? r->body->body->getWorldTransform() * r->pose : r->pose;
  btVector3 lo, hi;
  r->btShape->getAabb(world, lo, hi);
  // The second value is the full size: from -1 to 3 on an axis gives center 1 and size 4.
  return Bounds{ToGlm((lo + hi) * 0.5f), ToGlm(hi - lo)};
}

}  // namespace engine
