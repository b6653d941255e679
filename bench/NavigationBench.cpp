#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/CoastScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/testing/TestWorld.h"

namespace {

// The bake of the coast from its collected geometry, no cache.
void BM_NavMeshBakeCold(benchmark::State& state) {
  engine::testing::TestWorld world;
  coast::Build();
  const auto geometry = engine::NavMeshBuilder::CollectGeometry();
  for (auto _ : state) {
    auto result = engine::NavMeshBuilder::Build(geometry, {});
    if (!result.data) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result);
  }
  state.counters["triangles"] = geometry.triangleCount();
}
BENCHMARK(BM_NavMeshBakeCold)->Unit(benchmark::kMillisecond)->Iterations(2);

// What a scene load pays for its navigation mesh once the bake is cached: collecting and
// hashing the geometry, reading the file and making the mesh current.
void BM_NavMeshBakeCached(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / "qorvex-bench-navcache").string();
  std::filesystem::remove_all(dir);
  {
    engine::Engine engine(engine::EngineConfig{1, dir, false});
    engine::Log::SetConsoleEnabled(false);
    coast::Build();
    engine::NavMesh::Bake();
    for (auto _ : state) {
      engine::NavMesh::Bake();
      if (!engine::NavMesh::data() || !engine::NavMesh::data()->fromCache) state.SkipWithError("not from the cache");
    }
  }
  engine::Log::SetConsoleEnabled(true);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavMeshBakeCached)->Unit(benchmark::kMillisecond);

// One frame of the heaviest wave's movement: 75 walkers crossing the coast on the crowd,
// with their bodies in the physics world; each turns back when it arrives.
void BM_CrossingFrame75Agents(benchmark::State& state) {
  engine::testing::TestWorld world(7);
  coast::Build();
  engine::NavMesh::Bake();
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 75; ++i) {
    const float z = -75.f + 2.f * static_cast<float>(i);
    agents.push_back(&coast::Walker({-90.f, coast::GroundHeight(-90.f, z), z}));
    agents.back()->SetDestination({90.f, 0.f, z * 0.5f});
  }
  for (int i = 0; i < 60; ++i) world.Frame(1.f / 60.f);
  for (auto _ : state) {
    world.Frame(1.f / 60.f);
    for (engine::NavMeshAgent* a : agents) {
      if (!a->pathPending() && a->remainingDistance() < 2.f) {
        const glm::vec3 p = a->transform().position();
        a->SetDestination({-p.x, 0.f, p.z});
      }
    }
  }
}
BENCHMARK(BM_CrossingFrame75Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
