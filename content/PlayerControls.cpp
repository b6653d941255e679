/*
 * Polls the desktop keys and the wheel each frame and turns them into calls on the battle manager,
 * the backpack's buttons and the aiming rigs. Whether backpack is set picks between two ways of
 * handling held items: its buttons are pressed, or the medkit and ammo box objects are switched on
 * and off here. Update acts on the input, and LateUpdate then matches the view's zoom to the rig
 * in hand.
 */
#include "content/PlayerControls.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "content/AimingSetup.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/arsenal/BackpackController.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/arsenal/MouseRotator.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/profile/PlayerDataManager.h"

namespace content {
namespace {

// Any kind other than Medkit is counted as ammunition. Without a profile the stock is 0, so
// TakeOut refuses.
int Stock(const game::Weapon& item) {
  const game::PlayerDataManager* profile = game::PlayerDataManager::instance.get();
  if (!profile) return 0;
  return item.Features == game::FeaturesWeapon::Medkit ? profile->GetMedkitCount() : profile->GetAmmoCount();
}

}  // namespace

// With a backpack set, the early return also leaves alone the hooks that BuildMunitions put on the
// items and on gm.
void PlayerControls::Start() {
  if (backpack) return;  // the backpack puts its items away itself
  for (engine::Ref<game::Weapon>* item : {&medkit, &ammoBox}) {
    if (!*item) continue;
    (*item)->BackToGun = [this] { BackToGun(); };
    // One use, then the gun comes back.
    (*item)->UpdateItemTexts = [this] { engine::Timer::After(*this, 0.5f, [this] { BackToGun(); }); };
  }
  if (gm) {
    gm->BackpackItemIsOn = [this] { return ItemInHand(); };
    gm->BackToGunForce = [this] { BackToGun(); };
  }
}

// With a backpack its visible close button is the sign, so a grenade in hand counts as well as the
// two items held here.
bool PlayerControls::ItemInHand() const {
  if (backpack) return backpack->CloseButton && backpack->CloseButton->gameObject().activeSelf();
  return (medkit && medkit->gameObject().activeSelf()) || (ammoBox && ammoBox->gameObject().activeSelf());
}

bool PlayerControls::TakeOut(game::Weapon& item) {
  if (backpack) {
    if (!gm || gm->GetIndexStrongleHold != 0 || ItemInHand() || Stock(item) <= 0) return false;
    const bool medical = item.Features == game::FeaturesWeapon::Medkit;
    Choose(medical ? backpack->medkitButton : backpack->ammoPackButton);
    return true;
  }
  // Same conditions as with the backpack: first position, nothing in hand, at least one in stock.
  if (!gm || gm->GetIndexStrongleHold != 0 || ItemInHand() || Stock(item) <= 0) return false;
  for (game::Guns& gun : gm->Gun) {
    if (gun.GunObject) gun.GunObject->SetActive(false);
  }
  item.gameObject().SetActive(true);
  // Set before UpdateAmmoUI, so that the refresh runs with the item as the current weapon.
  gm->currentActiveWeapon = &item;
  gm->UpdateAmmoUI();
  return true;
}

// Runs the button's own click listeners, so a key and a click take the same path.
void PlayerControls::Choose(const engine::Ref<engine::ui::Button>& button) {
  if (button && gm && gm->GetIndexStrongleHold == 0 && !ItemInHand()) button->onClick.Invoke();
}

void PlayerControls::BackToGun() {
  if (backpack) {
    if (ItemInHand()) backpack->BackToGun();
    return;
  }
  // The half-second timer may fire after the item was already put away; the call then ends here.
  if (!ItemInHand()) return;
  if (medkit) medkit->gameObject().SetActive(false);
  if (ammoBox) ammoBox->gameObject().SetActive(false);
  if (gm && gm->GetIndexStrongleHold == 0) gm->ShowLastWeapon();
}

void PlayerControls::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (!gm) return;
  // Closing the settings uses up the key press; the else keeps the same press from also resuming
  // the battle.
  if (Input::GetKeyDown(KeyCode::Escape) && settingsPanel && settingsPanel->activeSelf()) {
    settingsPanel->SetActive(false);
    if (gm->PanelPouse) gm->PanelPouse->SetActive(true);
  } else if (Input::GetKeyDown(KeyCode::Escape)) {
    const bool paused = gm->PanelPouse && gm->PanelPouse->activeSelf();
    paused ? gm->Resume_Game() : gm->Show_StopGame();
  }
  // Escape is handled above this line because it must still work while time stands still; the
  // other keys must not.
  if (engine::Time::timeScale() <= 0.f) return;
  // The keys change gun when the change-gun button could be pressed: not while aiming,
  // reloading or drawing.
  auto changeGun = [this] {
    const auto& slots = gm->UIButtonsGuns;
    const auto* button = slots.size() > 1 && slots[1] ? slots[1]->GetComponent<engine::ui::Button>() : nullptr;
    if (!button || button->interactable) gm->ChangeGun();
  };
  const bool wheel = Input::mouseScrollDelta() != 0.f;
  if (Input::GetKeyDown(KeyCode::Z) || wheel) {
    // StepScope is tried first for both inputs. With the scope up, the wheel only zooms; otherwise
    // it changes gun, while Z does nothing.
    if (!StepScope() && wheel) changeGun();
  }
  if (Input::GetKeyDown(KeyCode::Q)) changeGun();
  if (Input::GetKeyDown(KeyCode::C) || Input::GetKeyDown(KeyCode::LeftControl) ||
      Input::GetKeyDown(KeyCode::RightControl)) {
    ToggleCrouch();
  }
  constexpr KeyCode positions[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
  // Positions count from 0, so key 1 asks for position 0 and key 4 for position 3.
  for (int i = 0; i < 4; ++i) {
    if (Input::GetKeyDown(positions[i])) gm->ChangePlaceFromButton(i);
  }
  if (Input::GetKeyDown(KeyCode::Alpha5) && medkit) TakeOut(*medkit);
  if (Input::GetKeyDown(KeyCode::Alpha6) && ammoBox) TakeOut(*ammoBox);
  if (backpack) {
    if (Input::GetKeyDown(KeyCode::Alpha7)) Choose(backpack->grenadeButton);
    if (Input::GetKeyDown(KeyCode::Alpha8)) Choose(backpack->mustardGasButton);
    if (Input::GetKeyDown(KeyCode::Alpha9)) Choose(backpack->bombButton);
  }
}

void PlayerControls::LateUpdate() { FollowAiming(); }

game::GunLerpRotation* PlayerControls::Rig() const {
  game::Weapon* weapon = gm ? gm->currentActiveWeapon.get() : nullptr;
  if (!weapon || !weapon->gameObject().activeInHierarchy()) return nullptr;
  return weapon->GunLerp ? weapon->GunLerp.get() : weapon->GetComponent<game::GunLerpRotation>();
}

void PlayerControls::ToggleCrouch() {
  // Crouching is the player's, not one gun's: every rig follows, so enemies see it whatever
  // is in hand.
  game::GunLerpRotation* held = Rig();
  // Each rig is given the opposite of the held one's state instead of flipping its own, so rigs
  // that differed end up alike.
  const bool down = held ? !held->Sitdowned : true;
  for (game::GunLerpRotation* rig : FindObjectsOfType<game::GunLerpRotation>(true)) rig->Sitdowned = down;
}

bool PlayerControls::StepScope() {
  game::GunLerpRotation* rig = Rig();
  if (!rig || !rig->ISads || !rig->weaponScript || rig->weaponScript->Features != game::FeaturesWeapon::Sniper ||
      !rig->CameraAds) {
    return false;
  }
  auto* zoom = rig->CameraAds->GetComponent<AimZoom>();
  if (!zoom || zoom->fieldsOfView.size() < 2) return false;
  zoom->Step();
  return true;
}

// Comparing with isZoomed first means the zoom is switched only on a change. No rig in hand counts
// as not aiming, so putting the gun away also ends the zoom.
void PlayerControls::FollowAiming() {
  if (!view) return;
  const game::GunLerpRotation* rig = Rig();
  const bool aiming = rig && rig->ISads;
  if (aiming && !view->isZoomed) view->EnableZoom();
  if (!aiming && view->isZoomed) view->DisableZoom();
}

}  // namespace content
