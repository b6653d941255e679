#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"

namespace {

btVector3 Bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// Builds the Bullet shape for an engine collider, or returns null for a mesh with fewer than three
// indices. A mesh shape keeps a pointer to its vertex array, and that array points straight into
// the engine's mesh data, so both the meshes list and the source mesh must outlive the shape.
std::unique_ptr<btCollisionShape> ShapeOf(const engine::ColliderShape& s,
                                          std::vector<std::unique_ptr<btTriangleIndexVertexArray>>& meshes) {
  using Kind = engine::ColliderShape::Kind;
  switch (s.kind) {
    case Kind::Box: return std::make_unique<btBoxShape>(Bt(s.halfExtents));
    case Kind::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case Kind::Capsule:
      // Bullet's capsule height is the distance between the two cap centres, without the caps. A
      // radius of 0.3 and a halfSegment of 0.6 give a height of 1.2 and a capsule 1.8 long
      // overall.
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.f * s.halfSegment);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.f * s.halfSegment);
      return std::make_unique<btCapsuleShape>(s.radius, 2.f * s.halfSegment);
    case Kind::Mesh: {
      if (!s.mesh || s.mesh->indices.size() < 3) return nullptr;
      const engine::TriangleMesh& m = *s.mesh;
      // Nothing is copied here: Bullet gets strides of three ints per triangle and one glm::vec3
      // per vertex, and reads the buffers in place. The const_casts only satisfy its signature.
      meshes.push_back(std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(m.indices.size() / 3), const_cast<int*>(m.indices.data()), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(m.vertices.size()), const_cast<btScalar*>(&m.vertices[0].x), static_cast<int>(sizeof(glm::vec3))));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(meshes.back().get(), true, true);
      shape->setLocalScaling(Bt(s.meshScale));
      return shape;
    }
  }
  return nullptr;
}

// The world pose of the collider's own centre, not of its object's origin, because a Bullet shape
// is centred on its transform.
btTransform PoseOf(const engine::Collider& c) {
  return btTransform(Bt(c.transform().rotation()), Bt(c.transform().TransformPoint(c.center)));
}

// The game's layers as Bullet filter bits: an object's group is its layer's bit, its mask the
// layers its layer may touch.
int MaskOf(int layer) {
  int mask = 0;
  for (int other = 0; other < 32; ++other) {
    if (!engine::Physics::GetIgnoreLayerCollision(layer, other)) mask |= static_cast<int>(1u << other);
  }
  return mask;
}

// What any user of Bullet with kinematic bodies writes: a pair where neither side is dynamic
// nor a trigger can neither push nor be reported.
struct PushOrReport : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
      return false;
    }
    auto counts = [](const btBroadphaseProxy* p) {
      const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      return !o->isStaticOrKinematicObject() || o->hasContactResponse() == false;
    };
    return counts(p0) || counts(p1);
  }
};

// One soldier on the bare libraries: its body, its own triggers (a hider's sight sphere) and
// its agent, and the game's soldier it copies its orders from.
struct RawSoldier {
  engine::Ref<game::Enemy> soldier;
  btRigidBody* body = nullptr;
  std::vector<std::pair<btCollisionObject*, btTransform>> triggers;  // with their pose on the body
  int agent = -1;                   // crowd index, or -1 while out of the crowd
  glm::vec3 goal{0.f};              // the destination last given to the crowd
  bool hasGoal = false;
  bool inWorld = true;
  // The game soldier's orders after its last frame, read outside the timing.
  bool gone = false, steered = false, stopped = false, going = false;
  glm::vec3 at{0.f}, wanted{0.f};
  glm::quat facing{1.f, 0.f, 0.f, 0.f};
};

// The physics and navigation work of the battle as it stands, done on the libraries alone: the
// same static colliders, each soldier's body as a kinematic compound of its solid colliders and
// its triggers (the hiders' 30 m sight spheres) moving with it, the game's layer matrix, the
// contacts read after each step, and the agents with the game's crowd settings, which take
// the game's orders as they come: each new destination, each soldier leaving the crowd's
// steering to stand in cover or coming back to it (or, for everyAgent, staying in the crowd
// without a target). The engine's own sync and bookkeeping (stamps, records, enter and exit
// lists, calls to behaviours) are left out: that is what the ratio measures.
struct RawScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PushOrReport filter;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<RawSoldier> soldiers;
  dtNavMesh* nav = nullptr;
  dtCrowd* crowd = nullptr;
  bool everyAgent = false;
  unsigned frame = 0;
  float contactSum = 0.f;  // what the contacts read come to, so that reading them is not skipped
  long goals = 0, joins = 0;  // orders taken, for the counters
  static constexpr float kExtents[3] = {2.f, 4.f, 2.f};
  static constexpr float kGoalExtents[3] = {5.f, 10.f, 5.f};

  // everyAgent: every soldier's agent in the crowd, the stopped ones without a target (what a
  // plain use of the crowd does), rather than only those the game steers.
  explicit RawScene(bool every) : everyAgent(every) {
    world.setGravity({0.f, -9.81f, 0.f});
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    for (engine::Collider* c : engine::Object::FindObjectsOfType<engine::Collider>()) {
      if (c->attachedRigidbody() || !c->enabled()) continue;
      auto shape = ShapeOf(c->Shape(), meshes);
      if (!shape) continue;
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setWorldTransform(PoseOf(*c));
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (c->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      const int layer = c->gameObject().layer;
      world.addCollisionObject(object.get(), 1 << layer, MaskOf(layer));
      shapes.push_back(std::move(shape));
      objects.push_back(std::move(object));
    }

    const auto data = engine::NavMesh::data();
    auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data->tile.size()), DT_ALLOC_PERM));
    std::memcpy(bytes, data->tile.data(), data->tile.size());
    nav = dtAllocNavMesh();
    nav->init(bytes, static_cast<int>(data->tile.size()), DT_TILE_FREE_DATA);
    crowd = dtAllocCrowd();
    crowd->init(256, 2.f, nav);
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoid);

    for (game::Enemy* soldier : engine::Object::FindObjectsOfType<game::Enemy>()) {
      if (soldier->isDead) continue;
      RawSoldier s;
      s.soldier = soldier;
      engine::Transform& root = soldier->transform();
      auto compound = std::make_unique<btCompoundShape>();
      const btTransform rootPose(Bt(root.rotation()), Bt(root.position()));
      int layers = 0, touches = 0;
      for (engine::Collider* c : soldier->GetComponentsInChildren<engine::Collider>()) {
        if (!c->enabled()) continue;
        auto shape = ShapeOf(c->Shape(), meshes);
        if (!shape) continue;
        const int layer = c->gameObject().layer;
        if (c->isTrigger) {
          auto object = std::make_unique<btCollisionObject>();
          object->setCollisionShape(shape.get());
          object->setWorldTransform(PoseOf(*c));
          object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
          object->setActivationState(DISABLE_DEACTIVATION);
          world.addCollisionObject(object.get(), 1 << layer, MaskOf(layer));
          s.triggers.emplace_back(object.get(), rootPose.inverseTimes(PoseOf(*c)));
          objects.push_back(std::move(object));
        } else {
          compound->addChildShape(rootPose.inverseTimes(PoseOf(*c)), shape.get());
          layers |= 1 << layer;
          touches |= MaskOf(layer);
        }
        shapes.push_back(std::move(shape));
      }
      btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, compound.get());
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setWorldTransform(rootPose);
      world.addRigidBody(body.get(), layers, touches);
      s.body = body.get();
      shapes.push_back(std::move(compound));
      bodies.push_back(std::move(body));
      soldiers.push_back(std::move(s));
    }
    Observe();
  }

  ~RawScene() {
    for (RawSoldier& s : soldiers) {
      if (s.inWorld) world.removeRigidBody(s.body);
    }
    for (auto& o : objects) {
      if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
    }
    dtFreeCrowd(crowd);
    dtFreeNavMesh(nav);
  }

  // Reads the game's soldiers after its frame: the orders this scene follows in its next one.
  void Observe() {
    for (RawSoldier& s : soldiers) {
      const game::Enemy* soldier = s.soldier.get();
      auto* agent = soldier && !soldier->isDead ? soldier->GetComponent<engine::NavMeshAgent>() : nullptr;
      s.gone = !agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh();
      if (s.gone) continue;
      s.stopped = agent->isStopped;
      s.steered = !agent->isStopped;
      s.going = agent->hasPath() || agent->pathPending();
      s.wanted = agent->destination();
      s.at = soldier->transform().position() - glm::vec3(0.f, agent->baseOffset, 0.f);
      s.facing = soldier->transform().rotation();
    }
  }

  void Leave(RawSoldier& s) {
    if (s.agent >= 0) crowd->removeAgent(s.agent);
    s.agent = -1;
    s.hasGoal = false;
  }

  void Join(RawSoldier& s) {
    dtPolyRef ref = 0;
    float nearest[3];
    crowd->getNavMeshQuery()->findNearestPoly(&s.at.x, kExtents, crowd->getFilter(0), &ref, nearest);
    if (!ref) return;
    dtCrowdAgentParams p{};
    const auto* agent = s.soldier->GetComponent<engine::NavMeshAgent>();
    p.radius = agent->radius;
    p.height = agent->height;
    p.maxAcceleration = agent->acceleration;
    p.maxSpeed = agent->speed;
    p.collisionQueryRange = p.radius * 8.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.separationWeight = 2.f;
    s.agent = crowd->addAgent(nearest, &p);
    ++joins;
  }

  void Steer(RawSoldier& s) {
    if (s.hasGoal && s.wanted == s.goal) return;
    dtPolyRef ref = 0;
    float nearest[3];
    crowd->getNavMeshQuery()->findNearestPoly(&s.wanted.x, kGoalExtents, crowd->getFilter(0), &ref, nearest);
    if (!ref) return;
    crowd->requestMoveTarget(s.agent, ref, nearest);
    s.goal = s.wanted;
    s.hasGoal = true;
    ++goals;
  }

  // The game's orders since the last frame, as the libraries take them.
  void FollowOrders() {
    for (RawSoldier& s : soldiers) {
      if (s.gone) {
        if (s.agent >= 0) Leave(s);
        if (s.inWorld) {
          world.removeRigidBody(s.body);
          for (auto& [object, local] : s.triggers) world.removeCollisionObject(object);
          s.inWorld = false;
        }
        continue;
      }
      if (!everyAgent && !s.steered) {
        if (s.agent >= 0) Leave(s);
        continue;
      }
      if (s.agent < 0) Join(s);
      if (s.agent < 0) continue;
      if (s.stopped || !s.going) {
        if (s.hasGoal) crowd->resetMoveTarget(s.agent);
        s.hasGoal = false;
      } else {
        Steer(s);
      }
    }
  }

  // One frame: the orders, the crowd moves its agents, their bodies and triggers follow, then
  // the fixed steps, each followed by a reading of its contacts. As in the game, each agent's
  // path is straightened every fourth frame, agents taking turns, and an agent with no
  // neighbour at the last step skips avoidance.
  void Frame(float dt) {
    ++frame;
    FollowOrders();
    for (const RawSoldier& s : soldiers) {
      if (s.agent < 0) continue;
      const dtCrowdAgent& agent = *crowd->getAgent(s.agent);
      dtCrowdAgentParams p = agent.params;
      p.updateFlags = static_cast<unsigned char>((frame + static_cast<unsigned>(s.agent)) % 4 == 0
                                                     ? p.updateFlags | DT_CROWD_OPTIMIZE_VIS
                                                     : p.updateFlags & ~DT_CROWD_OPTIMIZE_VIS);
      p.updateFlags = static_cast<unsigned char>(agent.nneis == 0 ? p.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE
                                                                  : p.updateFlags | DT_CROWD_OBSTACLE_AVOIDANCE);
      crowd->updateAgentParameters(s.agent, &p);
    }
    crowd->update(dt, nullptr);
    for (const RawSoldier& s : soldiers) {
      if (s.agent < 0 || !s.inWorld) continue;
      const float* p = crowd->getAgent(s.agent)->npos;
      const btTransform pose(Bt(s.facing), btVector3(p[0], p[1], p[2]));
      s.body->setWorldTransform(pose);
      for (auto& [object, local] : s.triggers) object->setWorldTransform(pose * local);
    }
    if (world.stepSimulation(dt, 2, 0.02f) > 0) ReadContacts();
  }

  // What a user of the contacts reads from Bullet after a step: each manifold's two objects
  // and its points.
  void ReadContacts() {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const auto* a = m->getBody0();
      const auto* b = m->getBody1();
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        contactSum += p.getDistance() + p.getAppliedImpulse() + p.m_normalWorldOnB.x() +
                      0.5f * (p.getPositionWorldOnA() + p.getPositionWorldOnB()).y() +
                      static_cast<float>(a->getUserIndex() + b->getUserIndex() + p.m_index0 + p.m_index1);
      }
    }
  }
};

// The 75-soldier battle frame against the same scene's physics and navigation on the bare
// libraries, frames of the two taken in turn; ratio = game / libraries (budget 2). The game's
// frame also holds what the libraries do not: soldier logic, animation, bullets, queries,
// interface. every_agent: 0, the raw crowd steers only the agents the game steers; 1, every
// agent stays in it. shown: 0, nothing shows the frames (a headless battle: figures are not
// posed, bars and the overlay not drawn); 1, as under a window, less the drawing itself.
void BM_BattleFrameAgainstRawLibraries(benchmark::State& state) {
  engine::testing::TestWorld world(5);
  engine::Screen::SetShown(state.range(1) != 0);
  content::StartGame(content::kBattleSceneName);
  world.Frame();
  engine::Object::FindObjectOfType<game::WaveManager>()->gameObject().SetActive(false);
  auto* gm = engine::Object::FindObjectOfType<game::GM>();
  for (auto& position : gm->stronghold) position.Health = position.MaxHealth = 1 << 30;
  const auto& kinds = content::templates::Soldiers();
  for (int i = 0; i < 75; ++i) {
    const glm::vec3 at{-36.f + 72.f * static_cast<float>(i % 25) / 24.f, 0.f, 72.f + 2.f * static_cast<float>(i / 25)};
    engine::Object::Instantiate(kinds[static_cast<size_t>(i) % kinds.size()], at, engine::math::Euler(0, 180, 0));
  }
  world.Advance(20.f);
  RawScene raw(state.range(0) != 0);
  using Clock = std::chrono::steady_clock;
  double game = 0.0, library = 0.0;
  long frames = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    world.Frame();
    const auto b = Clock::now();
    raw.Frame(1.f / 60.f);
    const auto c = Clock::now();
    raw.Observe();
    game += std::chrono::duration<double, std::micro>(b - a).count();
    library += std::chrono::duration<double, std::micro>(c - b).count();
    ++frames;
  }
  state.counters["game_us"] = game / static_cast<double>(frames);
  state.counters["libraries_us"] = library / static_cast<double>(frames);
  state.counters["ratio"] = game / library;
  state.counters["steered"] = static_cast<double>(
      std::count_if(raw.soldiers.begin(), raw.soldiers.end(), [](const RawSoldier& s) { return s.agent >= 0; }));
  state.counters["goals_per_frame"] = static_cast<double>(raw.goals) / static_cast<double>(frames);
  state.counters["joins_per_frame"] = static_cast<double>(raw.joins) / static_cast<double>(frames);
  state.counters["manifolds"] = raw.dispatcher.getNumManifolds();
  state.counters["bodies"] = static_cast<double>(raw.bodies.size());
  engine::Screen::SetShown(true);  // as the other benchmarks expect
}
BENCHMARK(BM_BattleFrameAgainstRawLibraries)
    ->ArgNames({"every_agent", "shown"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
