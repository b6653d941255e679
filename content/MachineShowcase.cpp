/*
 * Lays out a display scene of machine models on a sand plane. Stand makes a placed and turned root
 * for each model, the model builders fill it, and a fixed camera with the audio listener is added
 * at the end. Effects that wait for an event in play are switched on by hand here.
 */
#include "content/MachineShowcase.h"

#include "content/Visuals.h"
#include "content/models/Machines.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace content {
namespace {

using engine::GameObject;

engine::Transform& Stand(std::string_view name, glm::vec3 at, float yaw) {
  GameObject& root = GameObject::Create(name);
  root.transform().SetPositionAndRotation(at, engine::math::Euler(0.f, yaw, 0.f));
  return root.transform();
}

}  // namespace

void BuildMachineShowcase() {
  visuals::Daylight(35.f, 30.f);
  auto sand = engine::Material::Colored({0.80f, 0.72f, 0.54f, 1.f}, "Sand");
  sand->mainTexture = visuals::DetailTexture(3, 0.35f);
  // Centred at z 20 and 200 m long, the sand reaches from z -80 to 120, so it also lies under the
  // camera at z -10.
  visuals::Solid("Sand", engine::Mesh::Plane(200.f, 200.f, 4), sand, {0.f, 0.f, 20.f});

  models::LightTank(Stand("Light Tank", {-14.f, 0.f, 14.f}, 200.f));
  const models::TankParts heavy = models::HeavyTank(Stand("Tank", {-4.f, 0.f, 16.f}, 215.f));
  heavy.damageSmoke->SetActive(true);
  models::Ironclad(Stand("Giant", {12.f, 0.f, 26.f}, 235.f));
  models::Biplane(Stand("Airplane", {-6.f, 5.5f, 6.f}, 150.f));
  engine::Transform& boat = Stand("Landing Boat", {7.f, 0.f, 9.f}, 160.f);
  // The boat builder returns its seats, and one figure is parented to each, so the crew moves with
  // the boat.
  for (engine::Transform* seat : models::LandingBoat(boat, 6)) visuals::SoldierFigure(*seat, visuals::Side::Enemy);
  models::Explosion(Stand("Blast", {-22.f, 0.f, 30.f}, 0.f), 1.5f).SetActive(true);

  GameObject& eye = GameObject::Create("Main Camera");
  eye.tag = "MainCamera";
  eye.transform().SetPosition({0.f, 4.f, -10.f});
  eye.transform().LookAt({0.f, 1.5f, 16.f});
  eye.AddComponent<engine::Camera>()->fieldOfView = 55.f;
  eye.AddComponent<engine::AudioListener>();
}

}  // namespace content
