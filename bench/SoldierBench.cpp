#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/testing/TestWorld.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Enemy.h"

namespace {

// One frame of the battle scene with N soldiers of every kind fighting: navigation, physics,
// state machines, animators and bullets. The strongholds are made to last, and the wave
// director is put away so that exactly N soldiers are on the field. With allies, the allies at
// the positions fire too (the soldiers cannot fall, so the field keeps its N); without, they
// are off.
void FillBattle(engine::testing::TestWorld& world, int count, bool allies = false) {
  content::StartGame(content::kBattleSceneName);
  world.Frame();
  engine::Object::FindObjectOfType<game::WaveManager>()->gameObject().SetActive(false);
  auto* gm = engine::Object::FindObjectOfType<game::GM>();
  for (auto& position : gm->stronghold) position.Health = position.MaxHealth = 1 << 30;
  if (!allies) {
    for (auto* ally : engine::Object::FindObjectsOfType<game::AllyGunner>()) ally->SetEnabled(false);
  }
  const auto& kinds = content::templates::Soldiers();
  for (int i = 0; i < count; ++i) {
    const glm::vec3 at{-36.f + 72.f * static_cast<float>(i % 25) / 24.f, 0.f, 72.f + 2.f * static_cast<float>(i / 25)};
    engine::GameObject& soldier =
        engine::Object::Instantiate(kinds[static_cast<size_t>(i) % kinds.size()], at, engine::math::Euler(0, 180, 0));
    // With the allies firing, nobody falls: the frame keeps its N soldiers.
    if (allies) soldier.GetComponent<game::Enemy>()->health = 1e9f;
  }
  world.Advance(20.f);  // spread over the beach and firing
}

void CountField(benchmark::State& state) {
  int alive = 0;
  for (game::Enemy* soldier : engine::Object::FindObjectsOfType<game::Enemy>()) alive += soldier->isDead ? 0 : 1;
  int flying = 0;
  for (game::Bullet* bullet : engine::Object::FindObjectsOfType<game::Bullet>()) flying += bullet->isActive;
  state.counters["soldiers"] = alive;
  state.counters["bullets_in_flight"] = flying;
}

void BM_BattleFrameWithSoldiers(benchmark::State& state) {
  engine::testing::TestWorld world(5);
  FillBattle(world, static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) world.Frame();
  CountField(state);
}
BENCHMARK(BM_BattleFrameWithSoldiers)
    ->Args({0, 0})
    ->Args({15, 0})
    ->Args({75, 0})
    ->Args({75, 1})
    ->Unit(benchmark::kMicrosecond);

// The same 75-soldier battle, each of 3,000 frames (50 s of play: soldiers run, fire, change
// cover) timed on its own: the median and the 99th percentile of a frame.
void BM_BattleFramePercentiles(benchmark::State& state) {
  engine::testing::TestWorld world(5);
  FillBattle(world, 75);
  std::vector<double> micros;
  for (auto _ : state) {
    micros.clear();
    for (int i = 0; i < 3000; ++i) {
      const auto start = std::chrono::steady_clock::now();
      world.Frame();
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  CountField(state);
}
BENCHMARK(BM_BattleFramePercentiles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
