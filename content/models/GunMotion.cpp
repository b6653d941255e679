#include "content/models/GunMotion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/Visuals.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/arsenal/Weapon.h"
#include "game/audio/SoundManager.h"

namespace content::models {
namespace {

// Streaks are kept and shown again rather than made for every shot: a fast gun fires one a
// frame. The references lapse with the scene that owns the objects.
std::vector<engine::Ref<TracerRound>>& Streaks() {
  static std::vector<engine::Ref<TracerRound>> streaks;
  return streaks;
}

void SpawnTracer(glm::vec3 from, glm::vec3 to, float speed) {
  auto& streaks = Streaks();
  std::erase_if(streaks, [](const engine::Ref<TracerRound>& t) { return !t; });
  TracerRound* tracer = nullptr;
  for (const auto& t : streaks) {
    if (!t->gameObject().activeSelf()) {
      tracer = t.get();
      break;
    }
  }
  if (!tracer) {
    static const auto glow = [] {
      auto m = engine::Material::Colored({1.f, 0.88f, 0.45f, 1.f}, "PlayerTracer");
      m->unlit = true;
      return m;
    }();
    static const auto streak = engine::Mesh::Box({1.f, 1.f, 1.f});
    engine::GameObject& round = engine::GameObject::Create("Tracer", nullptr, false);
    visuals::Solid("Streak", streak, glow, {0.f, 0.f, 0.f}, &round.transform());
    tracer = round.AddComponent<TracerRound>();
    streaks.emplace_back(tracer);
  }
  tracer->Launch(from, to, speed);
}

}  // namespace

void GunMotion::Awake() {
  if (!weapon) return;
  shotListener_ = weapon->onShot.AddListener([this](glm::vec3 from, glm::vec3 to) {
    if (sounds) sounds->PlaySound_Shoot();
    SpawnTracer(from, to, tracerSpeed);
  });
  reloadListener_ = weapon->onReloadStarted.AddListener([this] {
    if (sounds) sounds->PlaySound_Reload(0);
  });
}

void GunMotion::OnDestroy() {
  if (!weapon) return;
  weapon->onShot.RemoveListener(shotListener_);
  weapon->onReloadStarted.RemoveListener(reloadListener_);
}

void GunMotion::LateUpdate() {
  if (!weapon || !hold) return;
  // Down and back up over the reload, turned over to show the breech.
  const float s = weapon->isReloadin ? std::sin(weapon->GetReloadProgress() * 3.14159265f) : 0.f;
  const float lift = std::min(1.f, s * 1.6f);
  hold->SetLocalPosition({0.f, -reloadDip * lift, -0.04f * lift});
  hold->SetLocalRotation(engine::math::Euler(reloadTilt * lift, 0.f, reloadRoll * lift));
}

void TracerRound::Launch(glm::vec3 start, glm::vec3 end, float metresPerSecond) {
  from = start;
  to = end;
  speed = metresPerSecond;
  travelled_ = 0.f;
  const glm::vec3 path = to - from;
  const float distance = glm::length(path);
  total_ = std::min(distance, maxDistance);
  direction_ = distance > 0.f ? path / distance : glm::vec3(0.f, 0.f, 1.f);
  // The path is straight: its turn is set once.
  transform().SetRotation(engine::math::LookRotation(direction_));
  gameObject().SetActive(true);
  Update();  // placed before its first drawing
}

void TracerRound::Update() {
  travelled_ += speed * engine::Time::deltaTime();
  if (total_ < 0.01f || travelled_ - length > total_) {
    gameObject().SetActive(false);  // kept for the next shot
    return;
  }
  const float head = std::min(travelled_, total_);
  const float tail = std::clamp(travelled_ - length, 0.f, total_);
  const float span = std::max(head - tail, 0.05f);
  transform().SetPosition(from + direction_ * (tail + head) * 0.5f);
  transform().SetLocalScale({0.035f, 0.035f, span});
}

}  // namespace content::models
