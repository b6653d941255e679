#include "content/autoplay/AutoPlayer.h"

#include <vector>
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "content/PlayerControls.h"
#include "game/arsenal/MouseRotator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/WeaponSelectionManager.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"
#include "game/profile/PlayerDataManager.h"

namespace content {
namespace {

// How often the bot looks for a result panel to answer.
constexpr float kResultCheckSeconds = 0.5f;

using engine::KeyCode;
using game::FeaturesWeapon;

// The mouse axes move a tenth of a unit per pixel of motion.
constexpr float kUnitsPerPixel = 0.1f;
constexpr float kRadToDeg = 57.2957795f;
constexpr KeyCode kPositionKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};

engine::InputSystem& Keys() { return engine::Input::system(); }

}  // namespace

AutoPlayer& AutoPlayer::Create() {
  engine::GameObject& root = engine::GameObject::Create("AutoPlayer");
  engine::Object::DontDestroyOnLoad(root);
  return *root.AddComponent<AutoPlayer>();
}

bool AutoPlayer::FindBattle() {
  if (gm_ && controls_ && eye_) return true;
  gm_ = FindObjectOfType<game::GM>();
  controls_ = FindObjectOfType<PlayerControls>();
  eye_ = controls_ ? controls_->eye : nullptr;
  target_ = nullptr;
  return gm_ && controls_ && eye_;
}

// A soldier ashore, a tank or an aeroplane that still stands.
bool AutoPlayer::Standing(engine::GameObject& target) {
  if (auto* soldier = target.GetComponent<game::Enemy>()) return !soldier->isDead && !soldier->insideBoat;
  if (auto* tank = target.GetComponent<game::TankEnemy>()) return !tank->isDead;
  if (auto* plane = target.GetComponent<game::PlaneEnemy>()) return !plane->isDead;
  return false;
}

glm::vec3 AutoPlayer::AimPoint(engine::GameObject& target) {
  // A soldier's chest: the largest hit zone, and it counts double.
  if (engine::Transform* body = target.transform().Find("BodyHit")) return body->position();
  const float lift = target.GetComponent<game::Enemy>() ? 1.2f : (target.GetComponent<game::TankEnemy>() ? 1.f : 0.f);
  return target.transform().position() + glm::vec3(0.f, lift, 0.f);
}

bool AutoPlayer::Visible(engine::GameObject& target, glm::vec3 point) const {
  const glm::vec3 from = eye_->position();
  const glm::vec3 to = point - from;
  const float distance = glm::length(to);
  if (distance < 0.5f) return true;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from + to / distance * 0.5f, to / distance, hit, distance)) return true;
  return hit.collider && hit.collider->transform().root() == target.transform().root();
}

engine::GameObject* AutoPlayer::NearestVisible() const {
  std::vector<engine::GameObject*> candidates;
  for (auto* soldier : FindObjectsOfType<game::Enemy>()) candidates.push_back(&soldier->gameObject());
  for (auto* tank : FindObjectsOfType<game::TankEnemy>()) candidates.push_back(&tank->gameObject());
  for (auto* plane : FindObjectsOfType<game::PlaneEnemy>()) candidates.push_back(&plane->gameObject());

  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const glm::vec3 eye = eye_->position();
  const float maxYaw = controls_->view ? controls_->view->maxYRotation : 45.f;
  for (engine::GameObject* target : candidates) {
    if (!Standing(*target)) continue;
    const glm::vec3 point = AimPoint(*target);
    const glm::vec3 to = point - eye;
    const float distance = glm::length(to);
    if (distance >= bestDistance || to.z <= 0.f) continue;
    if (std::abs(std::atan2(to.x, to.z) * kRadToDeg) > maxYaw) continue;
    if (!Visible(*target, point)) continue;
    best = target;
    bestDistance = distance;
  }
  return best;
}

void AutoPlayer::Aim(glm::vec3 point, float& error) {
  const game::MouseRotator* view = controls_->view.get();
  if (!view) return;
  // Angles in the view's rest frame, the frame its (pitch up, yaw) angles turn in.
  const engine::Transform* parent = eye_->parent();
  const glm::quat rest = (parent ? parent->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f)) * view->originalRotation;
  const glm::vec3 to = glm::inverse(rest) * glm::normalize(point - eye_->position());
  const float yaw = std::atan2(to.x, to.z) * kRadToDeg;
  const float pitch = std::asin(std::clamp(to.y, -1.f, 1.f)) * kRadToDeg;
  const float step = maxTurnPerSecond * engine::Time::deltaTime();
  // Half the remaining error each frame: the motion takes a frame to arrive, like a hand's.
  const float dYaw = std::clamp((yaw - view->targetAngles.y) * 0.5f, -step, step);
  const float dPitch = std::clamp((pitch - view->targetAngles.x) * 0.5f, -step, step);
  const float yawSpeed = std::max(view->GetRotationSpeedY(), 1e-3f);
  const float pitchSpeed = std::max(view->GetRotationSpeedX(), 1e-3f);
  Keys().AddMouseMotion({dYaw / yawSpeed / kUnitsPerPixel, dPitch / pitchSpeed / kUnitsPerPixel});
  error = std::hypot(yaw - view->followAngles.y, pitch - view->followAngles.x);
}

void AutoPlayer::Hold(KeyCode key, bool down) { Keys().SetKey(key, down); }

void AutoPlayer::Press(KeyCode key) {
  if (tapped_ != KeyCode::None) return;  // one key at a time, let go the next frame
  Hold(key, true);
  tapped_ = key;
}

void AutoPlayer::PressResultButton() {
  auto* waves = FindObjectOfType<game::WaveManager>();
  if (!waves) return;
  for (engine::GameObject* panel : {waves->victoryPanel.get(), waves->defeatPanel.get()}) {
    if (!panel || !panel->activeInHierarchy()) continue;
    // The next wave after a win, the same one again after a loss.
    engine::Transform* button = panel->transform().Find("Next");
    if (!button) button = panel->transform().Find("Retry");
    if (!button) continue;
    // Once for each result shown: a second press would skip a wave. The result is read first.
    if (answered_ == waves) return;
    resultShownFor_ += kResultCheckSeconds;
    if (resultShownFor_ < resultReadSeconds) return;
    resultShownFor_ = 0.f;
    if (auto* b = button->gameObject().GetComponent<engine::ui::Button>(); b && b->interactable) {
      answered_ = waves;
      b->onClick.Invoke();
    }
    return;
  }
}

// A soldier out on a flank can stand beyond the arc of the position the bot holds: after a while
// with enemies up and none in sight it tries the next position, as a player would.
bool AutoPlayer::Search() {
  bool anyStanding = false;
  for (auto* soldier : FindObjectsOfType<game::Enemy>()) anyStanding = anyStanding || Standing(soldier->gameObject());
  if (target_ || !anyStanding) {
    unseen_ = 0.f;
    if (!anyStanding) searchFrom_ = -1;
    return false;
  }
  unseen_ += engine::Time::deltaTime();
  if (unseen_ < searchAfter || gm_->isChangingGun) return false;
  unseen_ = 0.f;
  const int at = gm_->GetIndexStrongleHold;
  const int count = static_cast<int>(std::min<size_t>(gm_->stronghold.size(), std::size(kPositionKeys)));
  for (int step = 1; step < count; ++step) {
    const int next = (at + step) % count;
    if (next == 2 || !gm_->stronghold[static_cast<size_t>(next)].Alive) continue;  // not the field gun
    searchFrom_ = at;
    Press(kPositionKeys[next]);
    return true;
  }
  return false;
}

void AutoPlayer::ChooseWeapon(const game::Weapon& weapon) {
  const int at = gm_->GetIndexStrongleHold;
  const bool dry = weapon.currentAmmo <= 0 && weapon.totalAmmo <= 0 && !weapon.IsSpecialItem();
  auto alive = [&](int i) { return i < static_cast<int>(gm_->stronghold.size()) && gm_->stronghold[i].Alive; };
  game::PlayerDataManager* profile = game::PlayerDataManager::instance.get();

  // A position down and a medical kit in the pack: use it (it revives them all).
  const bool positionDown = std::any_of(gm_->stronghold.begin(), gm_->stronghold.end(),
                                        [](const game::stronghold& s) { return !s.Alive; });
  if (positionDown && at == 0 && profile && profile->GetMedkitCount() > 0 && !controls_->ItemInHand()) {
    Press(KeyCode::Alpha5);
    return;
  }
  // An item chosen from the backpack takes a moment to come up: stay for it.
  if (controls_->ItemInHand()) return;
  if (at == 0 && dry) {
    const bool another = std::count_if(gm_->Gun.begin(), gm_->Gun.end(), [&](const game::Guns& g) {
                           if (!g.Purchased || !g.GunObject) return false;
                           const auto* w = g.GunObject->GetComponent<game::Weapon>();
                           return w && w != &weapon && (w->currentAmmo > 0 || w->totalAmmo > 0);
                         }) > 0;
    if (another && !gm_->isChangingGun) {
      Press(KeyCode::Q);
      return;
    }
    if (profile && profile->GetAmmoCount() > 0 && !controls_->ItemInHand()) {
      Press(KeyCode::Alpha6);
      return;
    }
  }
  if (Search()) return;
  // The machine gun holds the beach best; the bot does not lay the field gun. While it looks
  // for a soldier the machine gun cannot see, it stays where it went.
  const bool useless = weapon.Features == FeaturesWeapon::cannon || dry || (searchFrom_ < 0 && at != 1 && alive(1));
  if (useless && !gm_->isChangingGun) {
    for (int i : {1, 0, 3}) {
      if (i != at && alive(i)) {
        Press(kPositionKeys[i]);
        return;
      }
    }
  }
  if (!weapon.isReloadin && !weapon.IsSpecialItem() && weapon.Features != FeaturesWeapon::MachinGun &&
      weapon.currentAmmo <= 0 && weapon.totalAmmo > 0) {
    Press(KeyCode::R);
  }
}

// The loadout like a player: the owned guns one tap at a time until the backpack is full, then
// start; then Space through the opening scene. True until play has begun.
bool AutoPlayer::BeforePlay() {
  auto* flow = FindObjectOfType<game::GameFlowManager>();
  if (!flow || flow->phase() == game::GameFlowManager::Phase::Playing) return false;
  if (flow->phase() == game::GameFlowManager::Phase::Opening) {
    if (skipOpening) Press(KeyCode::Space);
    return true;
  }
  decide_ -= engine::Time::deltaTime();
  if (decide_ > 0.f) return true;
  decide_ = tapInterval;
  game::WeaponSelectionManager* loadout = flow->weaponSelectionManager.get();
  if (!loadout || !loadout->isActiveAndEnabled()) {
    flow->PlayNow();  // nothing to choose from
    return true;
  }
  if (static_cast<int>(loadout->selectedWeapons.size()) < loadout->GetMaxAllowedWeapons()) {
    for (const std::string& name : loadout->purchasedWeapons) {
      auto entry = loadout->purchasedWeaponUIObjects.find(name);
      if (entry == loadout->purchasedWeaponUIObjects.end() || !entry->second) continue;
      if (auto* button = entry->second->GetComponent<engine::ui::Button>()) {
        button->onClick.Invoke();
        return true;
      }
    }
  }
  if (loadout->selectedWeapons.empty()) {
    flow->PlayNow();  // no gun can be tapped: play with what the battle has
    return true;
  }
  if (engine::GameObject* start = engine::GameObject::Find("StartButton")) {
    if (auto* button = start->GetComponent<engine::ui::Button>()) button->onClick.Invoke();
  }
  return true;
}

void AutoPlayer::Update() {
  if (tapped_ != KeyCode::None) {
    Hold(tapped_, false);
    tapped_ = KeyCode::None;
  }
  if (BeforePlay()) return;
  if (!FindBattle()) return;
  if (engine::Time::timeScale() <= 0.f) return;
  decide_ -= engine::Time::deltaTime();
  if (decide_ <= 0.f) {
    decide_ = kResultCheckSeconds;
    PressResultButton();
  }
  game::Weapon* weapon = gm_->currentActiveWeapon.get();
  if (!weapon || !weapon->isActiveAndEnabled()) {
    Hold(KeyCode::Mouse0, fireHeld_ = false);
    return;
  }
  // An item in hand is used at once.
  if (weapon->IsSpecialItem()) {
    Hold(KeyCode::Mouse0, fireHeld_ = !fireHeld_);
    return;
  }
  ChooseWeapon(*weapon);

  retarget_ -= engine::Time::deltaTime();
  if (retarget_ <= 0.f || !target_ || !Standing(*target_)) {
    retarget_ = retargetInterval;
    target_ = NearestVisible();
  }
  bool fire = false;
  if (target_ && Standing(*target_)) {
    float error = 180.f;
    Aim(AimPoint(*target_), error);
    fire = error < fireCone && !weapon->isReloadin && !weapon->mustReleaseFireAfterReload;
  }
  if (weapon->mustReleaseFireAfterReload) fire = false;
  // A semi-automatic trigger wants a release between shots.
  if (fire && weapon->auto_ == game::Auto::Semi && fireHeld_) fire = false;
  if (fire != fireHeld_) Hold(KeyCode::Mouse0, fire);
  fireHeld_ = fire;
}

}  // namespace content
