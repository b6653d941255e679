#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Routine.h"
#include "engine/testing/TestWorld.h"

namespace {

class Spinner : public engine::Behaviour {
 public:
  float angle = 0.f;
  void Update() override { angle += engine::Time::deltaTime(); }
  engine::Routine Pulse() {
    for (;;) co_await engine::Wait(0.01f);
  }
};

// One frame of a scene with 1,000 behaviours, 100 of them running a routine.
void BM_FrameWithThousandBehaviours(benchmark::State& state) {
  engine::testing::TestWorld world;
  for (int i = 0; i < 1000; ++i) {
    auto* spinner = world.Create("spinner").AddComponent<Spinner>();
    if (i % 10 == 0) spinner->StartRoutine(spinner->Pulse());
  }
  world.Frame();
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_FrameWithThousandBehaviours)->Unit(benchmark::kMicrosecond);

// One save of 150 changed keys to the SQLite file (the profile writes all its keys each time).
void BM_SaveOf150ChangedKeys(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("qorvex-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    auto prefs = engine::Prefs::OpenFile((dir / "prefs.db").string());
    int round = 0;
    for (auto _ : state) {
      ++round;
      for (int k = 0; k < 150; ++k) prefs->SetInt("key" + std::to_string(k), round);
      prefs->Save();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveOf150ChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
