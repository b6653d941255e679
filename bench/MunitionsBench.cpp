#include <benchmark/benchmark.h>

#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/arsenal/CannonController.h"
#include "game/arsenal/DrawProjection.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"

namespace {

// One battle frame at the field cannon, its arc previewed (range 1) or not (range 0). The
// wave director is put away so that the frames stay alike.
void BM_CannonPositionFrame(benchmark::State& state) {
  engine::testing::TestWorld world(5);
  content::StartGame(content::kBattleSceneName);
  world.Frame();
  engine::Object::FindObjectOfType<game::WaveManager>()->gameObject().SetActive(false);
  auto* gm = engine::Object::FindObjectOfType<game::GM>();
  gm->ChangePlaceFromButton(2);
  world.Advance(2.f);
  auto* cannon = gm->stronghold[2].ClassGuns->GetComponentInChildren<game::Weapon>(true);
  auto* preview = cannon->GetComponent<game::DrawProjection>();
  preview->SetEnabled(state.range(0) != 0);
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_CannonPositionFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
