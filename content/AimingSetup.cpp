#include "content/AimingSetup.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "content/Layers.h"
#include "content/UiFactory.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/arsenal/AimAssist.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/arsenal/MouseRotator.h"
#include "game/arsenal/SetAngleRotaion.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using game::FeaturesWeapon;

// The hands' animator of one weapon: a layer per weapon kind (the battle manager weighs layers
// 9 and 10 for the machine gun and the cannon), each drawing the gun, idling and reloading for
// the weapon's reload time, which the weapon reads back from the state's length.
std::shared_ptr<const engine::AnimatorController> HandsController(float reloadTime) {
  static std::map<int, std::shared_ptr<const engine::AnimatorController>> cache;
  const int key = static_cast<int>(std::lround(reloadTime * 1000.f));
  auto& entry = cache[key];
  if (entry) return entry;
  using Type = engine::AnimatorParameter::Type;
  using Mode = engine::AnimatorCondition::Mode;
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "Hands";
  c->parameters = {{"zoom", Type::Bool},     {"Reload", Type::Bool},  {"AutoFire", Type::Bool},
                   {"ishot", Type::Bool},    {"Recoil", Type::Trigger}, {"deActive", Type::Trigger}};
  for (int i = 0; i <= 10; ++i) {
    engine::AnimatorLayer layer;
    layer.name = "Layer" + std::to_string(i);
    layer.defaultWeight = i == 0 ? 1.f : 0.f;
    engine::AnimatorState draw{"Draw", "draw", 0.3f, false};
    if (i == 1) draw.AddBehaviour<game::startgun>();  // one reset per draw, on the rigs' own layer
    layer.states = {draw, {"Idle", "idle", 1.f, true}, {"Reload", "Reload", reloadTime, false}};
    layer.transitions = {{"Draw", "Idle", {}, true, 1.f},
                         {"Idle", "Reload", {{"Reload", Mode::If, 0.f}}},
                         {"Reload", "Idle", {{"Reload", Mode::IfNot, 0.f}}}};
    c->layers.push_back(std::move(layer));
  }
  entry = std::shared_ptr<const engine::AnimatorController>(std::move(c));
  return entry;
}

// The scope seen through the sniper rifle: black round a clear circle, with thin cross hairs.
const std::shared_ptr<const engine::ui::Sprite>& ScopePicture() {
  static const auto sprite = engine::ui::Sprite::Made("Scope", engine::Texture::Generate(512, 512, [](glm::vec2 uv) {
    const glm::vec2 p = uv * 2.f - 1.f;
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    if (r > 0.96f) return glm::vec4(0.f, 0.f, 0.f, 1.f);
    if (r > 0.93f) return glm::vec4(0.05f, 0.05f, 0.05f, 1.f);
    const bool hair = (std::abs(p.x) < 0.004f || std::abs(p.y) < 0.004f) && r < 0.9f;
    const bool post = std::abs(p.x) < 0.012f && p.y < -0.08f;  // the thick lower post
    if (hair || post) return glm::vec4(0.f, 0.f, 0.f, 1.f);
    return glm::vec4(0.f, 0.f, 0.f, 0.f);
  }));
  return sprite;
}

GameObject& ScopeOverlay(Transform& hud) {
  GameObject& overlay = ui::Element(hud, "CameraADSSniper", ui::kFill, false);
  // Square in the middle, the sides of the screen black.
  engine::ui::Image& lens = ui::Panel(overlay.transform(), "Lens", {{0.5f, 0.f}, {0.5f, 1.f}, {0, 0}, {1080, 0}},
                                      {1, 1, 1, 1});
  lens.sprite = ScopePicture();
  lens.raycastTarget = false;
  ui::Panel(overlay.transform(), "Left", {{0, 0}, {0.5f, 1}, {-540, 0}, {0, 0}}, {0, 0, 0, 1}).raycastTarget = false;
  ui::Panel(overlay.transform(), "Right", {{0.5f, 0}, {1, 1}, {540, 0}, {0, 0}}, {0, 0, 0, 1}).raycastTarget = false;
  return overlay;
}

struct PositionAim {
  float minY, maxY;
  std::vector<float> zoom;
};

void Rig(game::Weapon& weapon, engine::Camera& eye, const PositionAim& aim, GameObject* scope) {
  GameObject& object = weapon.gameObject();
  Transform* parent = object.transform().parent();
  const glm::vec3 hold = object.transform().localPosition();
  auto* hands = object.AddComponent<engine::Animator>();
  hands->SetController(HandsController(weapon.reloadTime));
  auto* rig = object.AddComponent<game::GunLerpRotation>();
  rig->anim = hands;
  const std::string name = object.name;
  GameObject& ads = GameObject::Create(name + "_AdsPoint", parent);
  // Down the sights: the gun under the eye, a little closer.
  ads.transform().SetLocalPosition({0.f, hold.y * 0.6f, hold.z * 0.85f});
  GameObject& sit = GameObject::Create(name + "_SitDownPoint", parent);
  sit.transform().SetLocalPosition({hold.x, hold.y - 0.22f, hold.z * 0.9f});
  GameObject& reload = GameObject::Create(name + "_ReloadPoint", parent);
  reload.transform().SetLocalPosition({hold.x * 0.6f, hold.y - 0.06f, hold.z * 0.9f});
  rig->AdsPoint = &ads.transform();
  rig->SitDownPoint = &sit.transform();
  rig->reloadPoint = &reload.transform();
  GameObject& view = GameObject::Create(name + "_CameraAds", parent, false);
  auto* zoom = view.AddComponent<AimZoom>();
  zoom->eye = &eye;
  zoom->fieldsOfView = aim.zoom;
  rig->CameraAds = &view;
  if (weapon.Features == FeaturesWeapon::Sniper) rig->CameraADSSniper = scope;
  weapon.GunLerp = rig;
}

}  // namespace

void AimZoom::OnEnable() {
  if (!eye || fieldsOfView.empty()) return;
  restFieldOfView_ = eye->fieldOfView;
  narrowed_ = true;
  level = std::clamp(level, 0, static_cast<int>(fieldsOfView.size()) - 1);
  eye->fieldOfView = fieldsOfView[static_cast<size_t>(level)];
}

void AimZoom::OnDisable() {
  if (!narrowed_) return;
  narrowed_ = false;
  if (eye) eye->fieldOfView = restFieldOfView_;
}

void AimZoom::Step() {
  if (fieldsOfView.empty()) return;
  level = (level + 1) % static_cast<int>(fieldsOfView.size());
  if (narrowed_ && eye) eye->fieldOfView = fieldsOfView[static_cast<size_t>(level)];
}

void BuildAiming(game::GM& gm, engine::Camera& eye, Transform& hud) {
  auto* view = eye.gameObject().AddComponent<game::MouseRotator>();
  // The own guns and the sniper look over the whole beach; the machine gun and the field gun
  // sit in narrower embrasures.
  const PositionAim aims[] = {{-60.f, 60.f, {40.f}}, {-50.f, 50.f, {45.f}}, {-45.f, 45.f, {35.f}},
                              {-60.f, 60.f, {18.f, 10.f, 5.f}}};
  GameObject& scope = ScopeOverlay(hud);
  for (size_t i = 0; i < gm.stronghold.size() && i < 4; ++i) {
    GameObject* rigObject = gm.stronghold[i].ClassGuns.get();
    if (!rigObject) continue;
    auto* limits = rigObject->AddComponent<game::SetAngleRotaion>();
    limits->MinY = aims[i].minY;
    limits->MaxY = aims[i].maxY;
    for (game::Weapon* weapon : rigObject->GetComponentsInChildren<game::Weapon>(true)) {
      if (weapon->IsSpecialItem()) continue;
      Rig(*weapon, eye, aims[i], &scope);
    }
  }
  view->minYRotation = aims[0].minY;
  view->maxYRotation = aims[0].maxY;

  auto* assist = eye.gameObject().AddComponent<game::AimAssist>();
  assist->aimCamera = &eye;
  assist->enemyLayer = 1 << kEnemyLayer;
  assist->aimAssistRange = 90.f;  // the beach is long: soldiers come ashore 75 m out
}

}  // namespace content
