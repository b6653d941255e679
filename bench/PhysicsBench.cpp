#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "bench/CoastScene.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"

namespace {

// The coast, 75 walkers (two colliders each) and 150 loose spheres: about 340 colliders.
struct QueryScene {
  // Declared first, so the world exists before the constructor body fills it and is destroyed
  // last.
  engine::testing::TestWorld world{11};
  std::vector<glm::vec3> origins, directions;
  QueryScene() {
    coast::Build();
    for (int i = 0; i < 75; ++i) {
      const float x = engine::Random::Range(-80.f, 80.f), z = engine::Random::Range(-80.f, 50.f);
      coast::Walker({x, coast::GroundHeight(x, z), z});
    }
    for (int i = 0; i < 150; ++i) {
      const float x = engine::Random::Range(-90.f, 90.f), z = engine::Random::Range(-90.f, 90.f);
      // Created inactive, so the radius is set before the collider is switched on.
      engine::GameObject& go = engine::GameObject::Create("stone", nullptr, false);
      go.transform().SetPosition({x, coast::GroundHeight(x, z) + 0.3f, z});
      go.AddComponent<engine::SphereCollider>()->radius = engine::Random::Range(0.2f, 1.f);
      go.SetActive(true);
    }
    world.Frame(0.02f);
    for (int i = 0; i < 10000; ++i) {
      origins.emplace_back(engine::Random::Range(-90.f, 90.f), engine::Random::Range(0.5f, 3.f),
                           engine::Random::Range(-90.f, 90.f));
      glm::vec3 d = engine::Random::OnUnitSphere();
      // A unit y of 1 becomes 0.25 and -1 becomes -0.35. The vector is not normalised again, so
      // its length is usually below 1.
      d.y = d.y * 0.3f - 0.05f;  // mostly level, as shots and sight lines are
      directions.push_back(d);
    }
  }
};

// Each ray once per iteration, i-th reaching reach(i); reports the share that hit.
template <typename Reach>
void CastEach(benchmark::State& state, const std::vector<glm::vec3>& origins, const std::vector<glm::vec3>& directions,
              Reach reach) {
  int hits = 0;
  for (auto _ : state) {
    engine::RaycastHit hit;
    for (size_t i = 0; i < origins.size(); ++i) hits += engine::Physics::Raycast(origins[i], directions[i], hit, reach(i)) ? 1 : 0;
  }
  state.counters["hit share"] =
      static_cast<double>(hits) / (static_cast<double>(origins.size()) * static_cast<double>(state.iterations()));
}

void BM_Raycast10k(benchmark::State& state) {
  QueryScene scene;
  CastEach(state, scene.origins, scene.directions, [](size_t) { return 100.f; });
}
BENCHMARK(BM_Raycast10k)->Unit(benchmark::kMillisecond);

// Sight lines over a field with a box for ground: 75 soldiers (a body with a capsule, a head
// sphere and a chest box) among 40 turned crates, each ray aimed at a soldier's chest from
// shoulder height somewhere on the field. No mesh: every narrow test is a box, sphere or capsule.
struct SkirmishScene {
  engine::testing::TestWorld world{13};
  std::vector<glm::vec3> origins, directions;
  std::vector<float> reaches;
  SkirmishScene() {
    engine::GameObject& ground = engine::GameObject::Create("ground", nullptr, false);
    ground.transform().SetPosition({0.f, -0.5f, 0.f});
    ground.AddComponent<engine::BoxCollider>()->size = {200.f, 1.f, 120.f};
    ground.SetActive(true);
    for (int i = 0; i < 40; ++i) {
      engine::GameObject& crate = engine::GameObject::Create("crate", nullptr, false);
      crate.transform().SetPosition({engine::Random::Range(-60.f, 60.f), 0.6f, engine::Random::Range(-40.f, 40.f)});
      crate.transform().SetRotation(engine::math::Euler(0.f, engine::Random::Range(0.f, 90.f), 0.f));
      crate.AddComponent<engine::BoxCollider>()->size = {1.2f, 1.2f, engine::Random::Range(1.f, 4.f)};
      crate.SetActive(true);
    }
    std::vector<glm::vec3> chests;
    for (int i = 0; i < 75; ++i) {
      const glm::vec3 at(engine::Random::Range(-60.f, 60.f), 0.f, engine::Random::Range(-40.f, 40.f));
      engine::GameObject& soldier = engine::GameObject::Create("soldier", nullptr, false);
      soldier.transform().SetPosition(at);
      soldier.transform().SetRotation(engine::math::Euler(0.f, engine::Random::Range(0.f, 360.f), 0.f));
      soldier.AddComponent<engine::Rigidbody>()->isKinematic = true;
      auto* capsule = soldier.AddComponent<engine::CapsuleCollider>();
      capsule->center = {0.f, 0.9f, 0.f};
      capsule->radius = 0.35f;
      capsule->height = 1.8f;
      engine::GameObject& head = engine::GameObject::Create("head", &soldier.transform(), false);
      head.transform().SetLocalPosition({0.f, 1.65f, 0.f});
      head.AddComponent<engine::SphereCollider>()->radius = 0.17f;
      engine::GameObject& chest = engine::GameObject::Create("chest", &soldier.transform(), false);
      chest.transform().SetLocalPosition({0.f, 1.2f, 0.f});
      chest.AddComponent<engine::BoxCollider>()->size = {0.7f, 0.6f, 0.7f};
      for (engine::GameObject* go : {&soldier, &head, &chest}) go->SetActive(true);
      chests.push_back(at + glm::vec3(0.f, 1.2f, 0.f));
    }
    world.Frame(0.02f);
    for (int i = 0; i < 10000; ++i) {
      const glm::vec3 from(engine::Random::Range(-60.f, 60.f), 1.5f, engine::Random::Range(-40.f, 40.f));
      const glm::vec3 path = chests[static_cast<size_t>(engine::Random::Range(0, 75))] - from;
      origins.push_back(from);
      reaches.push_back(glm::length(path));
      directions.push_back(path / std::max(reaches.back(), 1e-3f));
    }
  }
};

void BM_RaycastSightLines10k(benchmark::State& state) {
  SkirmishScene scene;
  CastEach(state, scene.origins, scene.directions, [&](size_t i) { return scene.reaches[i]; });
}
BENCHMARK(BM_RaycastSightLines10k)->Unit(benchmark::kMillisecond);

// The same rays not stopping at the soldier aimed at, as the aim-assist ray crosses the field:
// whatever lies behind the first hit is what a walk that stops early never looks into.
void BM_RaycastThroughTheField10k(benchmark::State& state) {
  SkirmishScene scene;
  CastEach(state, scene.origins, scene.directions, [](size_t) { return engine::Physics::Infinity; });
}
BENCHMARK(BM_RaycastThroughTheField10k)->Unit(benchmark::kMillisecond);

void BM_SphereCast10k(benchmark::State& state) {
  QueryScene scene;
  for (auto _ : state) {
    engine::RaycastHit hit;
    for (size_t i = 0; i < scene.origins.size(); ++i) {
      benchmark::DoNotOptimize(engine::Physics::SphereCast(scene.origins[i], 0.2f, scene.directions[i], hit, 100.f));
    }
  }
}
BENCHMARK(BM_SphereCast10k)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere10k(benchmark::State& state) {
  QueryScene scene;
  std::array<engine::Collider*, 10> slots{};
  int found = 0;
  for (auto _ : state) {
    for (const glm::vec3& p : scene.origins) found += engine::Physics::OverlapSphereNonAlloc(p, 2.f, slots);
  }
  state.counters["found per query"] = static_cast<double>(found) / (10000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapSphere10k)->Unit(benchmark::kMillisecond);

// One fixed step with the 75 walkers' bodies standing on the coast.
void BM_PhysicsStep(benchmark::State& state) {
  QueryScene scene;
  for (auto _ : state) scene.world.Frame(0.02f);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
