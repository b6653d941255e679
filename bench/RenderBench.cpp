#include <benchmark/benchmark.h>

#include "content/SandboxScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"

namespace {

// One 60 Hz step of an emitter holding its full 500 particles.
void BM_ParticleStepFullEmitter(benchmark::State& state) {
  engine::testing::TestWorld world;
  auto* p = world.Create("fx").AddComponent<engine::ParticleSystem>();
  p->startLifetime = {1e6f, 1e6f};
  p->Emit(p->maxParticles);
  for (auto _ : state) {
    p->Simulate(1.f / 60.f);
    benchmark::DoNotOptimize(p->particles().data());
  }
}
BENCHMARK(BM_ParticleStepFullEmitter);

// The sandbox's terrain: 131 x 131 samples with smooth normals.
void BM_TerrainMesh(benchmark::State& state) {
  for (auto _ : state) {
    auto mesh = engine::Mesh::Terrain(260.f, 200.f, 130, content::SandboxGroundHeight);
    benchmark::DoNotOptimize(mesh->vertices.data());
  }
}
BENCHMARK(BM_TerrainMesh)->Unit(benchmark::kMillisecond);

// Building the whole sandbox scene (meshes, textures, objects) in a fresh world.
void BM_SandboxSceneBuild(benchmark::State& state) {
  for (auto _ : state) {
    engine::testing::TestWorld world;
    content::BuildSandboxScene();
    world.Frame();
  }
}
BENCHMARK(BM_SandboxSceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace
