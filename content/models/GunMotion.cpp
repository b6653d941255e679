#include "content/models/GunMotion.h"

#include <algorithm>
#include <cmath>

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

void SpawnTracer(glm::vec3 from, glm::vec3 to, float speed) {
  static const auto glow = [] {
    auto m = engine::Material::Colored({1.f, 0.88f, 0.45f, 1.f}, "PlayerTracer");
    m->unlit = true;
    return m;
  }();
  static const auto streak = engine::Mesh::Box({1.f, 1.f, 1.f});
  engine::GameObject& round = engine::GameObject::Create("Tracer", nullptr, false);
  visuals::Solid("Streak", streak, glow, {0.f, 0.f, 0.f}, &round.transform());
  auto* tracer = round.AddComponent<TracerRound>();
  tracer->from = from;
  tracer->to = to;
  tracer->speed = speed;
  round.SetActive(true);
  tracer->Update();  // placed before its first drawing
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

void TracerRound::Update() {
  travelled_ += speed * engine::Time::deltaTime();
  const glm::vec3 path = to - from;
  const float total = glm::length(path);
  if (total < 0.01f || travelled_ - length > total) {
    Destroy(gameObject());
    return;
  }
  const glm::vec3 direction = path / total;
  const float head = std::min(travelled_, total);
  const float tail = std::clamp(travelled_ - length, 0.f, total);
  const float span = std::max(head - tail, 0.05f);
  transform().SetPosition(from + direction * (tail + head) * 0.5f);
  transform().SetRotation(engine::math::LookRotation(direction, std::abs(direction.y) > 0.99f ? glm::vec3(1, 0, 0)
                                                                                             : glm::vec3(0, 1, 0)));
  transform().SetLocalScale({0.035f, 0.035f, span});
}

}  // namespace content::models
