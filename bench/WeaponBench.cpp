#include <benchmark/benchmark.h>

#include "content/AimingSetup.h"
#include "content/BattleScene.h"
#include "content/GameStart.h"
#include "content/models/GunMotion.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "game/arsenal/AimAssist.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/arsenal/MouseRotator.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"

namespace {

// The battle with N soldiers on the beach and the wave director put away, the strongholds
// made to last, and the player's gun turned automatic at a shot every frame that barely
// scratches, so that every soldier stays on the field.
struct FiringField {
  explicit FiringField(int count) : world(5) {
    content::StartGame(content::kBattleSceneName);
    world.Frame();
    engine::Object::FindObjectOfType<game::WaveManager>()->gameObject().SetActive(false);
    gm = engine::Object::FindObjectOfType<game::GM>();
    for (auto& position : gm->stronghold) position.Health = position.MaxHealth = 1 << 30;
    const auto& kinds = content::templates::Soldiers();
    for (int i = 0; i < count; ++i) {
      const glm::vec3 at{-36.f + 72.f * static_cast<float>(i % 25) / 24.f, 0.f, 60.f + 2.f * static_cast<float>(i / 25)};
      engine::Object::Instantiate(kinds[static_cast<size_t>(i) % kinds.size()], at, engine::math::Euler(0, 180, 0));
    }
    world.Advance(20.f);
    gun = gm->currentActiveWeapon.get();
    gun->Features = game::FeaturesWeapon::AutoGun;
    gun->auto_ = game::Auto::Full;
    gun->infiniteAmmo = true;
    gun->power = 0.001f;
    gun->rateOfFire = 120.f;
    gun->makeHitEffects = false;
    gun->InitializeWeaponStats();
    // Aim at the middle of the beach, where the soldiers are: the view's rest pose.
    engine::Transform& eye = engine::Camera::main()->transform();
    eye.LookAt({0.f, 1.f, 60.f});
    if (auto* view = eye.gameObject().GetComponent<game::MouseRotator>()) {
      view->originalRotation = eye.localRotation();
      view->targetAngles = view->followAngles = view->followVelocity = glm::vec3(0.f);
    }
  }
  engine::testing::TestWorld world;
  game::GM* gm = nullptr;
  game::Weapon* gun = nullptr;
};

void BM_BattleFrameWhileFiring(benchmark::State& state) {
  FiringField field(static_cast<int>(state.range(0)));
  const bool firing = state.range(1) != 0;
  if (state.range(2) == 0) {
    // The aiming's own share: the view, the aim assist's cast, the rig and the hands' animator.
    engine::GameObject& eye = engine::Camera::main()->gameObject();
    eye.GetComponent<game::MouseRotator>()->SetEnabled(false);
    eye.GetComponent<game::AimAssist>()->SetEnabled(false);
    eye.GetComponent<content::AimSteer>()->SetEnabled(false);
    field.gun->GunLerp->SetEnabled(false);
    if (auto* hands = field.gun->GetComponent<engine::Animator>()) hands->SetEnabled(false);
  }
  engine::Input::system().SetKey(engine::KeyCode::Mouse0, firing);
  field.world.Frame();
  int shots = 0;
  for (auto _ : state) {
    field.world.Frame();
    shots += field.gun->fireTimer == 0.f ? 1 : 0;
  }
  state.counters["shots_per_frame"] = benchmark::Counter(shots, benchmark::Counter::kAvgIterations);
  state.counters["tracers"] = static_cast<double>(engine::Object::FindObjectsOfType<content::models::TracerRound>().size());
}
// Third argument: the aiming components on (1) or off (0).
BENCHMARK(BM_BattleFrameWhileFiring)
    ->Args({75, 0, 1})
    ->Args({75, 1, 1})
    ->Args({75, 1, 0})
    ->Unit(benchmark::kMicrosecond);

// The shot alone: the aim through the spread cone, the sphere cast and the damage; a radius
// of 0 makes the cast a ray.
void BM_OneShotCastAndDamage(benchmark::State& state) {
  FiringField field(75);
  field.gun->sphereCastRadius = static_cast<float>(state.range(0)) / 100.f;  // centimetres
  int hits = 0;
  for (auto _ : state) {
    engine::RaycastHit hit;
    const engine::Transform& eye = engine::Camera::main()->transform();
    if (engine::Physics::SphereCast(eye.position() + eye.forward() * 0.1f, field.gun->sphereCastRadius,
                                    field.gun->GetShootDirection(), hit, field.gun->range, field.gun->hitLayers)) {
      field.gun->HandleHit(hit);
      hits += hit.collider->transform().root()->gameObject().GetComponent<game::Enemy>() ? 1 : 0;
    }
  }
  state.counters["soldier_hit_share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneShotCastAndDamage)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
