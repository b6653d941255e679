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
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"

namespace {

btVector3 Bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

std::unique_ptr<btCollisionShape> ShapeOf(const engine::ColliderShape& s,
                                          std::vector<std::unique_ptr<btTriangleIndexVertexArray>>& meshes) {
  using Kind = engine::ColliderShape::Kind;
  switch (s.kind) {
    case Kind::Box: return std::make_unique<btBoxShape>(Bt(s.halfExtents));
    case Kind::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case Kind::Capsule:
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.f * s.halfSegment);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.f * s.halfSegment);
      return std::make_unique<btCapsuleShape>(s.radius, 2.f * s.halfSegment);
    case Kind::Mesh: {
      if (!s.mesh || s.mesh->indices.size() < 3) return nullptr;
      const engine::TriangleMesh& m = *s.mesh;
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

btTransform PoseOf(const engine::Collider& c) {
  return btTransform(Bt(c.transform().rotation()), Bt(c.transform().TransformPoint(c.center)));
}

// The physics and navigation work of the battle as it stands, done on the libraries alone: the
// same static colliders, each soldier's body as a kinematic compound of its solid colliders,
// and the agents the game's crowd steers, with the game's crowd settings and destinations.
// Not here, though the game does them: the soldiers' triggers (the hiders' 30 m sight spheres),
// contact reports, and new destinations as the soldiers change cover.
struct RawScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<int> agentOfBody;  // crowd index placing each body, or -1
  dtNavMesh* nav = nullptr;
  dtCrowd* crowd = nullptr;
  unsigned frame = 0;

  // everyAgent: every soldier's agent in the crowd, the stopped ones without a target (what a
  // plain use of the crowd does), rather than only those the game steers.
  explicit RawScene(bool everyAgent) {
    world.setGravity({0.f, -9.81f, 0.f});
    for (engine::Collider* c : engine::Object::FindObjectsOfType<engine::Collider>()) {
      if (c->attachedRigidbody() || !c->enabled()) continue;
      auto shape = ShapeOf(c->Shape(), meshes);
      if (!shape) continue;
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setWorldTransform(PoseOf(*c));
      if (c->isTrigger) object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      shapes.push_back(std::move(shape));
      statics.push_back(std::move(object));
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
    const float extents[3] = {2.f, 4.f, 2.f};

    for (game::Enemy* soldier : engine::Object::FindObjectsOfType<game::Enemy>()) {
      if (soldier->isDead) continue;
      engine::Transform& root = soldier->transform();
      auto compound = std::make_unique<btCompoundShape>();
      const btTransform rootPose(Bt(root.rotation()), Bt(root.position()));
      for (engine::Collider* c : soldier->GetComponentsInChildren<engine::Collider>()) {
        if (c->isTrigger || !c->enabled()) continue;
        auto shape = ShapeOf(c->Shape(), meshes);
        compound->addChildShape(rootPose.inverseTimes(PoseOf(*c)), shape.get());
        shapes.push_back(std::move(shape));
      }
      btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, compound.get());
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setWorldTransform(rootPose);
      world.addRigidBody(body.get());
      shapes.push_back(std::move(compound));
      bodies.push_back(std::move(body));

      int index = -1;
      auto* agent = soldier->GetComponent<engine::NavMeshAgent>();
      if (agent && (everyAgent || !agent->isStopped)) {
        dtCrowdAgentParams p{};
        p.radius = agent->radius;
        p.height = agent->height;
        p.maxAcceleration = agent->acceleration;
        p.maxSpeed = agent->speed;
        p.collisionQueryRange = p.radius * 8.f;
        p.pathOptimizationRange = p.radius * 30.f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.separationWeight = 2.f;
        const glm::vec3 feet = root.position();
        index = crowd->addAgent(&feet.x, &p);
        const glm::vec3 goal = agent->destination();
        dtPolyRef ref = 0;
        float nearest[3];
        crowd->getNavMeshQuery()->findNearestPoly(&goal.x, extents, crowd->getFilter(0), &ref, nearest);
        if (index >= 0 && ref && !agent->isStopped) crowd->requestMoveTarget(index, ref, nearest);
      }
      agentOfBody.push_back(index);
    }
  }

  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
    dtFreeCrowd(crowd);
    dtFreeNavMesh(nav);
  }

  // One frame: the crowd moves its agents, their bodies follow, then the fixed steps. As in
  // the game, each agent's path is straightened every fourth frame, agents taking turns, and
  // an agent with no neighbour at the last step skips avoidance.
  void Frame(float dt) {
    ++frame;
    for (int index : agentOfBody) {
      if (index < 0) continue;
      const dtCrowdAgent& agent = *crowd->getAgent(index);
      dtCrowdAgentParams p = agent.params;
      p.updateFlags = static_cast<unsigned char>((frame + static_cast<unsigned>(index)) % 4 == 0
                                                     ? p.updateFlags | DT_CROWD_OPTIMIZE_VIS
                                                     : p.updateFlags & ~DT_CROWD_OPTIMIZE_VIS);
      p.updateFlags = static_cast<unsigned char>(agent.nneis == 0 ? p.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE
                                                                  : p.updateFlags | DT_CROWD_OBSTACLE_AVOIDANCE);
      crowd->updateAgentParameters(index, &p);
    }
    crowd->update(dt, nullptr);
    for (size_t i = 0; i < bodies.size(); ++i) {
      if (agentOfBody[i] < 0) continue;
      const float* p = crowd->getAgent(agentOfBody[i])->npos;
      btTransform t = bodies[i]->getWorldTransform();
      t.setOrigin({p[0], p[1], p[2]});
      bodies[i]->setWorldTransform(t);
    }
    world.stepSimulation(dt, 2, 0.02f);
  }
};

// The 75-soldier battle frame against the same scene's physics and navigation on the bare
// libraries, frames of the two taken in turn; ratio = game / libraries (budget 2). The game's
// frame also holds what the libraries do not: soldier logic, animation, bullets, interface.
void BM_BattleFrameAgainstRawLibraries(benchmark::State& state) {
  engine::testing::TestWorld world(5);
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
    game += std::chrono::duration<double, std::micro>(b - a).count();
    library += std::chrono::duration<double, std::micro>(c - b).count();
    ++frames;
  }
  state.counters["game_us"] = game / static_cast<double>(frames);
  state.counters["libraries_us"] = library / static_cast<double>(frames);
  state.counters["ratio"] = game / library;
  state.counters["steered"] = static_cast<double>(std::count_if(raw.agentOfBody.begin(), raw.agentOfBody.end(), [](int i) { return i >= 0; }));
  state.counters["bodies"] = static_cast<double>(raw.bodies.size());
}
// Arg 0: only the agents the game steers; 1: every agent in the crowd.
BENCHMARK(BM_BattleFrameAgainstRawLibraries)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
