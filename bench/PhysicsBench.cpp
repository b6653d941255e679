/*
 * Times ray casts, sphere casts, overlap tests and a single world frame against one crowded coast.
 * Each benchmark builds its own QueryScene before its timing loop, so the setup is not measured.
 * The scene places its colliders, runs a frame, then stores 10,000 origins and directions; the two
 * cast loops read them in pairs by index, while the overlap loop uses the origins alone.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/CoastScene.h"
#include "engine/core/Random.h"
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

void BM_Raycast10k(benchmark::State& state) {
  QueryScene scene;
  int hits = 0;
  for (auto _ : state) {
    engine::RaycastHit hit;
    for (size_t i = 0; i < scene.origins.size(); ++i) {
      hits += engine::Physics::Raycast(scene.origins[i], scene.directions[i], hit, 100.f) ? 1 : 0;
    }
  }
  // The hits add up over the iterations, so the divisor is 10,000 rays times the iteration count.
  state.counters["hit share"] = static_cast<double>(hits) / (10000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast10k)->Unit(benchmark::kMillisecond);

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
