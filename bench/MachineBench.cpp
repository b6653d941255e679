#include <benchmark/benchmark.h>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "content/templates/MachineTemplates.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/testing/TestWorld.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/BoatMover.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"

namespace {

// The heaviest normal wave with every kind of machine: 70 soldiers on the beach, a landing
// boat bringing 5 more, a tank on its patrol and an aeroplane on its loop. The strongholds are
// made to last and the wave director is put away, so the field holds exactly these.
void BM_BattleFrameWithMachines(benchmark::State& state) {
  const bool machines = state.range(0) != 0;
  engine::testing::TestWorld world(5);
  content::StartGame(content::kBattleSceneName);
  world.Frame();
  auto* waves = engine::Object::FindObjectOfType<game::WaveManager>();
  waves->gameObject().SetActive(false);
  auto* gm = engine::Object::FindObjectOfType<game::GM>();
  for (auto& position : gm->stronghold) position.Health = position.MaxHealth = 1 << 30;
  const auto& kinds = content::templates::Soldiers();
  const int soldiers = machines ? 70 : 75;
  for (int i = 0; i < soldiers; ++i) {
    const glm::vec3 at{-36.f + 72.f * static_cast<float>(i % 25) / 24.f, 0.f, 72.f + 2.f * static_cast<float>(i / 25)};
    engine::Object::Instantiate(kinds[static_cast<size_t>(i) % kinds.size()], at, engine::math::Euler(0, 180, 0));
  }
  if (machines) {
    using content::templates::Machine;
    engine::Object::Instantiate(*Machine("Light Tank"), {-62.f, 0.f, 66.f}, engine::math::Identity());
    engine::Object::Instantiate(*Machine("Airplane"), {-70.f, 35.f, 150.f}, engine::math::Identity());
    engine::GameObject& boat = engine::Object::Instantiate(*Machine("Landing Boat"), {-25.f, -0.4f, 130.f},
                                                           engine::math::Euler(0, 180, 0));
    boat.GetComponent<game::BoatMover>()->waveManager = waves;
  }
  world.Advance(20.f);  // spread over the beach and firing; the boat has landed its load
  for (auto _ : state) world.Frame();
  int alive = 0;
  for (game::Enemy* soldier : engine::Object::FindObjectsOfType<game::Enemy>()) alive += soldier->isDead ? 0 : 1;
  int flying = 0;
  for (game::Bullet* bullet : engine::Object::FindObjectsOfType<game::Bullet>()) flying += bullet->isActive;
  state.counters["soldiers"] = alive;
  state.counters["tanks"] = static_cast<double>(engine::Object::FindObjectsOfType<game::TankEnemy>().size());
  state.counters["planes"] = static_cast<double>(engine::Object::FindObjectsOfType<game::PlaneEnemy>().size());
  state.counters["bullets_in_flight"] = flying;
}
// 0: 75 soldiers alone, for the ratio; 1: with the tank, the aeroplane and the boat.
BENCHMARK(BM_BattleFrameWithMachines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
