// Ray casts, sphere sweeps and sphere overlaps of PhysicsWorld.

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

bool Accepts(const ColliderRecord& r, int layerMask, bool hitTriggers) {
  if (!r.btShape) return false;
  if (r.trigger && !hitTriggers) return false;
  const int layer = r.gameObject->layer & 31;  // the live layer, one step nearer than through the collider
  return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

// A child collider lives in its body's compound, so its stored pose is relative to the body and
// must be combined with the body's transform. Other colliders have a collision object of their
// own.
btTransform WorldOf(const ColliderRecord& r) {
  return r.child() ? r.body->body->getWorldTransform() * r.pose : r.object->getWorldTransform();
}

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  // A capsule no taller than its two caps has a segment of zero length; returning its end avoids
  // dividing by zero.
  if (len2 <= 0.f) return a;
  const btScalar t = std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1));
  return a + ab * t;
}

// Nearest point of a triangle to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  // Dot products tell which region p projects into: the corners and edges are tried first and the
  // face is what remains. The order matters, as the later formulas rely on the earlier cases
  // having been ruled out.
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // Edge ab. With a (0,0,0), b (1,0,0), c (0,1,0) and p (0.5,-1,0), d1 is 0.5, d3 is -0.5 and vc
  // is -1, so the result lies halfway along, at (0.5,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Inside the face, weighted by barycentric coordinates. In the same triangle p (0.25,0.25,1)
  // gives va 0.5 and vb and vc 0.25, hence (0.25,0.25,0).
  const btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Bullet calls this for every triangle near the sphere and offers no way to stop, so after the
// first hit the remaining calls do nothing.
struct NearTriangle : btTriangleCallback {
  btVector3 p;
  btScalar radius2;
  bool found = false;
  NearTriangle(const btVector3& point, btScalar radius) : p(point), radius2(radius * radius) {}
  void processTriangle(btVector3* t, int, int) override {
    if (!found) found = (ClosestOnTriangle(p, t[0], t[1], t[2]) - p).length2() <= radius2;
  }
};

// Exact test of a sphere against a collider's shape at a world pose; touching counts.
bool SphereTouches(const ColliderRecord& r, const btTransform& world, const btVector3& center, btScalar radius) {
  const ColliderShape& s = r.shape;
  // In the collider's own space the shape sits at the origin, unrotated. The pose holds no scale,
  // which is already in the shape, so radius needs no conversion.
  const btVector3 p = world.invXform(center);
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const btVector3 h = ToBt(s.halfExtents);
      // Clamping gives the nearest point of the box, or p itself when p is inside, where the
      // distance is 0. With half extents 1, p (3,0,0) gives q (1,0,0), so a radius of 2 just
      // touches.
      const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                        std::clamp(p.z(), -h.z(), h.z()));
      return (p - q).length2() <= radius * radius;
    }
    case ColliderShape::Kind::Sphere: {
      const btScalar reach = s.radius + radius;
      return p.length2() <= reach * reach;
    }
    case ColliderShape::Kind::Capsule: {
      btVector3 a(0, 0, 0), b(0, 0, 0);
      a[s.axis] = -s.halfSegment;
      b[s.axis] = s.halfSegment;
      // A capsule is a sphere swept along its segment, so the test is sphere against sphere at the
      // segment's nearest point.
      const btScalar reach = s.radius + radius;
      return (ClosestOnSegment(p, a, b) - p).length2() <= reach * reach;
    }
    case ColliderShape::Kind::Mesh: {
      // A mesh is a surface without an inside: a sphere floating within a closed mesh, clear of
      // its triangles, does not touch it.
      NearTriangle near(p, radius);
      const btVector3 extent(radius, radius, radius);
      static_cast<const btConcaveShape*>(r.btShape.get())->processAllTriangles(&near, p - extent, p + extent);
      return near.found;
    }
  }
  return false;
}

// Objects a query may look into; bodies are looked into child by child later.
bool MayHold(const btBroadphaseProxy* proxy, int layerMask, bool hitTriggers) {
  // A body passes whatever the mask says, because its colliders may sit on different layers. Offer
  // then checks the collider that was really hit.
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o->getUserIndex() == kColliderObject) {
    return Accepts(*static_cast<const ColliderRecord*>(o->getUserPointer()), layerMask, hitTriggers);
  }
  return o->getUserIndex() == kBodyObject;
}

struct Query {
  int layerMask;
  bool hitTriggers;
  btVector3 from;
  btVector3 direction;
  btScalar length;
  btScalar radius;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;
  bool found = false;

  // Returns the new closest fraction for Bullet to prune with. startsOutside: the caller has
  // already found the start outside the shape (the closed-form tests refuse a start within).
  btScalar Offer(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info, btVector3 normal,
                 const btVector3& point, btScalar fraction, btScalar closest, bool startsOutside = false) {
    const int child = info ? info->m_triangleIndex : -1;
    const ColliderRecord* r = PhysicsWorld::Impl::Resolve(object, child);
    if (!r || !Accepts(*r, layerMask, hitTriggers)) return closest;
    if (normal.dot(direction) >= 0) return closest;  // a back face, or the way out of a shape
    if (!startsOutside && SphereTouches(*r, WorldOf(*r), from, radius)) return closest;  // started inside it
    RaycastHit hit{r->collider, ToGlm(point), ToGlm(normal.normalized()), fraction * length};
    if (all) {
      all->push_back(hit);
      return closest;
    }
    if (fraction < closest) {
      best = hit;
      found = true;
      return fraction;
    }
    return closest;
  }
};

// Passes Bullet's ray results on to the shared Query. The flag drops back faces of triangles
// before they are reported.
struct RayQuery : btCollisionWorld::RayResultCallback {
  Query& q;
  explicit RayQuery(Query& query) : q(query) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHold(proxy, q.layerMask, q.hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet says whether the normal is already in world space; if not, the object's rotation
    // brings it there, since Offer compares it with the world direction.
    const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const btVector3 point = q.from + q.direction * (r.m_hitFraction * q.length);
    m_closestHitFraction = q.Offer(r.m_collisionObject, r.m_localShapeInfo, normal, point, r.m_hitFraction,
                                   m_closestHitFraction);
    if (q.found && !q.all) m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;
  }
};

// Where a ray first enters a box, sphere or capsule, worked out in closed form in the shape's
// own frame (p the start, d the unit direction), nearer than reach. Bullet's generic convex
// ray test runs GJK for each of these; this is exact and a fraction of the work. A ray that
// starts inside or on the shape enters nothing, as Offer judges it.
struct Entry {
  btScalar t = 0;
  btVector3 normal{0, 0, 0};  // outward, unit
};

bool EnterSphere(const btVector3& p, const btVector3& d, btScalar radius, btScalar reach, Entry& e) {
  const btScalar along = p.dot(d);
  if (along >= 0 || p.length2() <= radius * radius) return false;  // heading away, or inside
  // From the ray's closest approach rather than |p|^2 - r^2: stays precise for far starts.
  const btScalar inner = radius * radius - (p - d * along).length2();
  if (inner < 0) return false;
  e.t = -along - std::sqrt(inner);
  if (e.t >= reach) return false;
  e.normal = (p + d * e.t) / radius;
  return true;
}

bool EnterBox(const btVector3& h, const btVector3& p, const btVector3& d, btScalar reach, Entry& e) {
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (std::abs(p[i]) > h[i]) return false;  // runs beside the slab
      continue;
    }
    btScalar t0 = (-h[i] - p[i]) / d[i], t1 = (h[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
  }
  if (axis < 0 || enter > leave || enter <= 0 || enter >= reach) return false;
  e.t = enter;
  e.normal.setZero();
  e.normal[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

// The capsule as its side band between the two sphere centres and the two end spheres: the
// ray's first entry into either is its entry into the capsule.
bool EnterCapsule(const ColliderShape& s, const btVector3& p, const btVector3& d, btScalar reach, Entry& e) {
  const int a = s.axis;
  const btScalar r = s.radius, half = s.halfSegment;
  btVector3 onAxis(0, 0, 0);
  onAxis[a] = std::clamp(p[a], -half, half);
  if ((p - onAxis).length2() <= r * r) return false;  // starts inside
  bool found = false;
  btVector3 pp = p, dd = d;
  pp[a] = 0;
  dd[a] = 0;
  const btScalar across = dd.length2();
  const btScalar along = pp.dot(dd);
  // The band is entered from outside the endless cylinder around the axis, heading in.
  if (across > 0 && along < 0 && pp.length2() > r * r) {
    const btScalar inner = r * r - (pp - dd * (along / across)).length2();
    if (inner >= 0) {
      const btScalar t = -along / across - std::sqrt(inner / across);
      if (std::abs(p[a] + d[a] * t) <= half && t < reach) {
        e.t = t;
        e.normal = (pp + dd * t) / r;
        found = true;
      }
    }
  }
  for (const btScalar end : {-half, half}) {
    btVector3 c(0, 0, 0);
    c[a] = end;
    Entry cap;
    if (EnterSphere(p - c, d, r, found ? e.t : reach, cap)) {
      e = cap;
      found = true;
    }
  }
  return found;
}

// False for a mesh: Bullet's own triangle walk serves those.
bool Enter(const ColliderShape& s, const btVector3& p, const btVector3& d, btScalar reach, Entry& e) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: return EnterBox(ToBt(s.halfExtents), p, d, reach, e);
    case ColliderShape::Kind::Sphere: return EnterSphere(p, d, s.radius, reach, e);
    case ColliderShape::Kind::Capsule: return EnterCapsule(s, p, d, reach, e);
    case ColliderShape::Kind::Mesh: return false;
  }
  return false;
}

// The world ray test, walked here over the broadphase's two trees: a node is looked into
// only when the ray reaches its box before the closest hit so far, so a near hit spares what
// lies behind it. Boxes, spheres and capsules (lone, or children of a body's compound) are met
// in closed form; meshes go to Bullet's own test.
struct RayWalk {
  Query& q;
  RayQuery& bullet;  // holds the closest fraction for both paths
  btTransform fromPose, toPose;
  btVector3 inverse;  // of the direction, huge along an axis it does not move on
  unsigned signs[3];

  RayWalk(Query& query, RayQuery& callback)
      : q(query),
        bullet(callback),
        fromPose(btQuaternion::getIdentity(), query.from),
        toPose(btQuaternion::getIdentity(), query.from + query.direction * query.length) {
    for (int i = 0; i < 3; ++i) {
      inverse[i] = q.direction[i] == 0 ? BT_LARGE_FLOAT : 1 / q.direction[i];
      signs[i] = inverse[i] < 0;
    }
  }

  // Leaves in Bullet's own order (the moving tree, then the resting one; a node's second child
  // before its first), so that of two hits at the same distance the one offered first still wins.
  void Walk(const btDbvt (&sets)[2], btAlignedObjectArray<const btDbvtNode*>& stack) {
    for (const btDbvt& set : sets) {
      if (!set.m_root) continue;
      stack.resize(0);
      stack.push_back(set.m_root);
      while (stack.size() > 0) {
        const btDbvtNode* node = stack[stack.size() - 1];
        stack.pop_back();
        const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        btScalar enter;
        // A hit no nearer than the closest cannot win, so the box counts only before it.
        if (!btRayAabb2(q.from, inverse, signs, bounds, enter, 0, bullet.m_closestHitFraction * q.length)) continue;
        if (node->isinternal()) {
          stack.push_back(node->childs[0]);
          stack.push_back(node->childs[1]);
        } else {
          Process(static_cast<const btBroadphaseProxy*>(node->data));
        }
      }
    }
  }

  // The ray at p along d in the shape's own frame; outer * inner turns that frame's directions
  // back to the world's (kept apart so a child that is missed costs no matrix product).
  void Meet(const btCollisionObject* object, int child, const ColliderShape& shape, const btVector3& p,
            const btVector3& d, const btMatrix3x3& outer, const btMatrix3x3& inner) {
    Entry e;
    if (!Enter(shape, p, d, bullet.m_closestHitFraction * q.length, e)) return;
    btCollisionWorld::LocalShapeInfo info{-1, child};
    bullet.m_closestHitFraction = q.Offer(object, child >= 0 ? &info : nullptr, outer * (inner * e.normal),
                                          q.from + q.direction * e.t, e.t / q.length, bullet.m_closestHitFraction,
                                          true);
  }

  void Process(const btBroadphaseProxy* proxy) {
    if (!MayHold(proxy, q.layerMask, q.hitTriggers)) return;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const btTransform& world = object->getWorldTransform();
    const btMatrix3x3& basis = world.getBasis();
    const btVector3 p = world.invXform(q.from), d = q.direction * basis;
    if (object->getUserIndex() == kBodyObject) {
      // A body's compound holds only boxes, spheres and capsules (its meshes are own objects);
      // the ray is taken into the body's frame once, then into each child's.
      const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const auto* r = static_cast<const ColliderRecord*>(compound->getChildShape(i)->getUserPointer());
        if (!r || !Accepts(*r, q.layerMask, q.hitTriggers)) continue;
        const btTransform& pose = compound->getChildTransform(i);
        Meet(object, i, r->shape, pose.invXform(p), d * pose.getBasis(), basis, pose.getBasis());
      }
      return;
    }
    const auto& r = *static_cast<const ColliderRecord*>(object->getUserPointer());
    if (r.shape.kind == ColliderShape::Kind::Mesh) {
      btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(), world, bullet);
    } else {
      Meet(object, -1, r.shape, p, d, basis, btMatrix3x3::getIdentity());
    }
  }
};

// The sweep counterpart of RayQuery. The normal and point are handed on as Bullet reports them,
// with no rotation applied.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
  Query& q;
  explicit SweepQuery(Query& query) : q(query) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHold(proxy, q.layerMask, q.hitTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    m_closestHitFraction = q.Offer(r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitNormalLocal,
                                   r.m_hitPointLocal, r.m_hitFraction, m_closestHitFraction);
    return m_closestHitFraction;
  }
};

// Receives the broadphase leaves whose boxes meet the sphere's box and tests the exact shapes
// behind them. Results go to the list when there is one, otherwise into the caller's slots until
// those run out.
struct OverlapQuery : btDbvt::ICollide {
  int layerMask;
  bool hitTriggers;
  btVector3 center;
  btScalar radius;
  std::span<Collider*> slots;
  std::vector<Collider*>* all;
  int count = 0;

  OverlapQuery(int mask, bool triggers, btVector3 c, btScalar r, std::span<Collider*> out, std::vector<Collider*>* every)
      : layerMask(mask), hitTriggers(triggers), center(c), radius(r), slots(out), all(every) {}

  // With neither a list nor slots the query is full from the start and finds nothing.
  bool full() const { return !all && count >= static_cast<int>(slots.size()); }
  void Test(const ColliderRecord& r, const btTransform& world) {
    // Ordered from cheap to costly, so the exact shape test runs last.
    if (full() || !Accepts(r, layerMask, hitTriggers) || !SphereTouches(r, world, center, radius)) return;
    if (all) {
      all->push_back(r.collider);
    } else {
      slots[static_cast<size_t>(count)] = r.collider;
    }
    ++count;
  }
  void Process(const btDbvtNode* leaf) override {
    if (full()) return;
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kColliderObject) {
      Test(*static_cast<const ColliderRecord*>(o->getUserPointer()), o->getWorldTransform());
    } else if (o->getUserIndex() == kBodyObject) {
      // Relies on body objects carrying a compound shape whose children point back to their
      // collider records. Children without a record are passed over.
      const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        if (const auto* r = static_cast<const ColliderRecord*>(compound->getChildShape(i)->getUserPointer())) {
          Test(*r, o->getWorldTransform() * compound->getChildTransform(i));
        }
      }
    }
  }
};

// Gathers the lines Bullet draws and swallows its contact points, texts and warnings. The
// wireframe mode limits the drawing to shape outlines.
struct LineCollector : btIDebugDraw {
  std::vector<DebugLine>& out;
  int mode = DBG_DrawWireframe;
  explicit LineCollector(std::vector<DebugLine>& lines) : out(lines) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    out.push_back({ToGlm(from), ToGlm(to), ToGlm(color)});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int debugMode) override { mode = debugMode; }
  int getDebugMode() const override { return mode; }
};

}  // namespace

namespace {
// How far a ray needs to reach to pass everything in the world; keeps long rays precise.
btScalar ReachWithin(const btBroadphaseInterface& broadphase, const btVector3& from, float maxDistance,
                     float radius = 0.f) {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  // On each axis the distance to the farther side of the world's box. For a box from -10 to 10 and
  // a ray from its middle, the diagonal is about 17.3, so an infinite distance becomes about 18.3,
  // while a maxDistance of 5 stays 5. An infinite length would give no usable end point.
  const btVector3 far((std::max)(std::abs(from.x() - lo.x()), std::abs(from.x() - hi.x())),
                      (std::max)(std::abs(from.y() - lo.y()), std::abs(from.y() - hi.y())),
                      (std::max)(std::abs(from.z() - lo.z()), std::abs(from.z() - hi.z())));
  return std::min<btScalar>(maxDistance, far.length() + radius + 1.f);
}

bool HitTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::UseGlobal ? global : q == QueryTriggerInteraction::Collide;
}

void CastRay(PhysicsWorld::Impl& impl, Query& q) {
  RayQuery callback(q);
  RayWalk walk(q, callback);
  walk.Walk(impl.broadphase->m_sets, impl.queryStack);
}
}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  if (glm::dot(direction, direction) <= 0.f || !(maxDistance > 0.f)) return false;
  const btVector3 from = ToBt(origin);
  const btVector3 dir = ToBt(direction).normalized();
  Query q{layerMask, HitTriggers(triggers, queriesHitTriggers), from, dir,
          ReachWithin(*impl_->broadphase, from, maxDistance), 0.f};
  CastRay(*impl_, q);
  if (q.found && hit) *hit = q.best;
  return q.found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (glm::dot(direction, direction) <= 0.f || !(maxDistance > 0.f)) return hits;
  const btVector3 from = ToBt(origin);
  const btVector3 dir = ToBt(direction).normalized();
  Query q{layerMask, HitTriggers(triggers, queriesHitTriggers), from, dir,
          ReachWithin(*impl_->broadphase, from, maxDistance), 0.f};
  q.all = &hits;
  CastRay(*impl_, q);
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
  // A sphere of no size would give the sweep nothing to work with, so it is cast as a ray.
  if (radius <= 0.f) return Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
  if (glm::dot(direction, direction) <= 0.f || !(maxDistance > 0.f)) return false;
  const btVector3 from = ToBt(origin);
  const btVector3 dir = ToBt(direction).normalized();
  Query q{layerMask, HitTriggers(triggers, queriesHitTriggers), from, dir,
          ReachWithin(*impl_->broadphase, from, maxDistance, radius), radius};
  SweepQuery callback(q);
  btSphereShape sphere(radius);
  impl_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), from + dir * q.length), callback, 0.f);
  // The distance is how far the sphere's centre travelled, while the point lies where the surfaces
  // met.
  if (q.found && hit) *hit = q.best;
  return q.found;
}

int PhysicsWorld::OverlapSphere(glm::vec3 position, float radius, int layerMask, QueryTriggerInteraction triggers,
                                std::span<Collider*> results, std::vector<Collider*>* all) {
  // Radius 0 is a valid point test; negative and NaN radii find nothing.
  if (!(radius >= 0.f)) return 0;
  OverlapQuery query(layerMask, HitTriggers(triggers, queriesHitTriggers), ToBt(position), radius, results, all);
  const btVector3 extent(radius, radius, radius);
  const btDbvtVolume volume = btDbvtVolume::FromMM(query.center - extent, query.center + extent);
  // The broadphase keeps moving and resting objects in separate trees, so both have to be
  // searched. The traversal stack is reused between calls to save allocations, so two overlap
  // queries on the same world must not run at once.
  for (btDbvt& set : impl_->broadphase->m_sets) {
    if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, impl_->queryStack, query);
  }
  return query.count;
}

// Catches what fast bodies passed through during a step. Each body marked for sweeping is cast as
// a small sphere from its earlier pose to its present one: a solid in the way pulls it back, and
// triggers crossed on the way are queued in swept. It must run while sweepFrom still holds the
// pose before the move.
void PhysicsWorld::SweepContinuousBodies() {
  constexpr btScalar kCoreShare = 0.5f;
  for (auto& owned : impl_->bodies) {
    BodyRecord& b = *owned;
    if (!b.sweeping || !b.inWorld) continue;
    btRigidBody& body = *b.body;
    const btTransform from = b.sweepFrom;
    const btTransform to = body.getWorldTransform();
    // The body as one sphere: the largest that fits its colliders' box, about their centre.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    unsigned mask = 0;
    // Colliders with an object of their own are brought into body space through the pose those
    // objects are taken to match: the new one for a kinematic body, the old one otherwise.
    const btTransform ownPoseBase = b.kinematic ? to : from;
    for (const ColliderRecord* r : b.colliders) {
      if (!r->btShape) continue;
      const btTransform local = r->child() ? r->pose : ownPoseBase.inverseTimes(r->object->getWorldTransform());
      btVector3 rlo, rhi;
      r->btShape->getAabb(local, rlo, rhi);
      lo.setMin(rlo);
      hi.setMax(rhi);
      // Collects the layers that at least one of the body's colliders can meet. The mask only
      // narrows the sweep; the exact pairs are checked for each hit below.
      mask |= impl_->collides[static_cast<size_t>(r->layer)];
    }
    // The bounds are still inverted, so no collider had a shape and there is nothing to sweep.
    if (lo.x() > hi.x()) continue;
    const btVector3 centre = (lo + hi) * 0.5f;
    const btVector3 size = hi - lo;
    // A plate of size (2, 0.2, 4) gets radius 0.1 and thus a core of 0.05. The lower limit keeps
    // the core above zero for flat shapes.
    const btScalar radius = std::max<btScalar>(1e-3f, 0.5f * std::min({size.x(), size.y(), size.z()}));
    // The sweep uses a core of the body: what merely grazes it (a ball rolling on the ground)
    // is left to the discrete contacts, and what the core meets is surely crossed.
    const btScalar core = kCoreShare * radius;
    const btVector3 start = from * centre;
    const btVector3 motion = to * centre - start;
    const btScalar length = motion.length();
    // A move this short cannot carry the core past anything it did not already overlap. It also
    // guards the division by length below.
    if (length <= core) continue;

    std::vector<RaycastHit> hits;
    // Triggers are included whatever the global query setting says, because crossing one has to be
    // noticed.
    Query q{static_cast<int>(mask), true, start, motion / length, length, core};
    q.all = &hits;
    SweepQuery callback(q);
    btSphereShape sphere(core);
    impl_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), start),
                                  btTransform(btQuaternion::getIdentity(), start + motion), callback, 0.f);
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });

    btScalar reach = length;
    std::vector<std::pair<ColliderRecord*, ColliderRecord*>> crossed;  // (own, other)
    for (const RaycastHit& hit : hits) {
      ColliderRecord* other = hit.collider ? hit.collider->record_ : nullptr;
      // The sweep starts inside the body itself, so its own colliders are skipped.
      if (!other || other->body == &b) continue;
      // Both sides must agree: the body collides with the other's layer, and that layer collides
      // with one of the body's. Kinematic bodies are not stopped by anything.
      const bool stops = !b.kinematic && !other->trigger && (b.collideBits >> other->layer & 1u) &&
                         (impl_->collides[static_cast<size_t>(other->layer)] & b.layerBits);
      if (stops) {
        // The core touches it, the body sinks in a little: the next step meets the solid and
        // the solver takes the speed and pushes the body out.
        reach = hit.distance;
        // Hits are sorted by distance, so whatever follows lies beyond the solid and was not
        // reached.
        break;
      }
      // Pairs with a trigger on either side count as crossed. The first own collider that fits
      // speaks for the body, giving at most one pair per hit.
      for (ColliderRecord* own : b.colliders) {
        if (own->btShape && (own->trigger || other->trigger) && impl_->LayersTouch(own->layer, other->layer)) {
          crossed.emplace_back(own, other);
          break;
        }
      }
    }
    const btVector3 end = start + motion * (reach / length);
    if (reach < length) {
      btTransform stopped = to;
      // The origin moves by the same offset as the centre, and the rotation reached in the step is
      // kept. With length 4 and reach 1 the centre ends a quarter of the way along.
      stopped.setOrigin(to.getOrigin() + (end - (to * centre)));
      body.setWorldTransform(stopped);
      // Bullet keeps this second pose for interpolation; left alone it would still lie past the
      // obstacle.
      body.setInterpolationWorldTransform(stopped);
    }
    for (auto [own, other] : crossed) {
      // Still touching where the body ends up: the next step's contacts tell of it.
      if (SphereTouches(*other, WorldOf(*other), end, radius)) continue;
      // Contacts are looked up with the smaller id first, so the pair is put in that order. A pair
      // already in contact is not queued again.
      const uint64_t a = std::min(own->id, other->id), c = std::max(own->id, other->id);
      if (impl_->HasContact(a, c)) continue;
      // The life tokens go along with the raw pointers because the entry is used after this call,
      // when either collider may be gone.
      impl_->swept.push_back({own->collider, other->collider, own->collider->lifeToken(), other->collider->lifeToken()});
    }
  }
}

std::vector<DebugLine> PhysicsWorld::DebugLines() {
  std::vector<DebugLine> lines;
  LineCollector collector(lines);
  impl_->world->setDebugDrawer(&collector);
  impl_->world->debugDrawWorld();
  // The collector lives on this stack frame, so the world must let go of it before the function
  // returns.
  impl_->world->setDebugDrawer(nullptr);
  return lines;
}

}  // namespace engine
