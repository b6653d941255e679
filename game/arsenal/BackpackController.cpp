/*
 * Swaps the player's gun for an item from the bag and back again. Start finds the profile and
 * battle manager and wires the buttons; an item button reads its stock and passes it to EquipItem,
 * which hides the gun and shows the item a second later through a timer. Both ways back to the gun
 * go through ReturnGun, then show the weapon and switch the items off, either after a second or at
 * once. The one pending show is tracked in pendingShow_, which must be cancelled before the gun
 * returns.
 */
#include "game/arsenal/BackpackController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/core/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arsenal/GrenadeBringUp.h"
#include "game/battle/GM.h"
#include "game/profile/PlayerDataManager.h"

namespace game {

void BackpackController::Start() {
  // References already set are kept; the scene search comes next and the shared instance is the
  // last resort.
  if (!dataManager) dataManager = FindObjectOfType<PlayerDataManager>();
  if (!dataManager) dataManager = PlayerDataManager::instance;
  if (!dataManager) engine::Log::Error("PlayerDataManager در صحنه پیدا نشد!");
  if (!gamemanager) gamemanager = FindObjectOfType<GM>();
  if (!gamemanager) engine::Log::Error("GM در صحنه پیدا نشد!");
  // The listeners hold this reference instead of a bare pointer and test it on each press, so a
  // button that outlives the controller does nothing.
  const engine::Ref<BackpackController> self(*this);
  const auto bind = [&self](const engine::Ref<engine::ui::Button>& button, auto action) {
    if (button) button->onClick.AddListener([self, action] {
      if (self) action(*self);
    });
  };
  bind(backpackButton, [](BackpackController& b) { b.ToggleBackpackPanel(); });
  bind(CloseButton, [](BackpackController& b) { b.BackToGun(); });
  // The stock is read at the moment of the press.
  const auto count = [](const BackpackController& b, int (PlayerDataManager::*get)() const) {
    // Without a profile the count is zero, which EquipItem refuses.
    return b.dataManager ? (b.dataManager.get()->*get)() : 0;
  };
  bind(bombButton, [count](BackpackController& b) {
    b.EquipItem(b.AirstrikeItemObject, count(b, &PlayerDataManager::GetAirstrikeCount));
  });
  bind(grenadeButton, [count](BackpackController& b) {
    b.EquipItem(b.GrenadeItemObject, count(b, &PlayerDataManager::GetGrenadeCount));
  });
  bind(mustardGasButton, [count](BackpackController& b) {
    b.EquipItem(b.GasItemObject, count(b, &PlayerDataManager::GetMustardgasCount));
  });
  bind(medkitButton, [count](BackpackController& b) {
    b.EquipItem(b.MedKitItemObject, count(b, &PlayerDataManager::GetMedkitCount));
  });
  bind(ammoPackButton, [count](BackpackController& b) {
    b.EquipItem(b.AmmoItemObject, count(b, &PlayerDataManager::GetAmmoCount));
  });
  if (itemPanel) itemPanel->SetActive(false);
  // Kept in step with the hidden panel, since ToggleBackpackPanel flips this flag and applies it.
  isPanelOpen = false;
  if (CloseButton) CloseButton->gameObject().SetActive(false);
  UpdateItemTexts();
}

void BackpackController::OnDisable() { itemIsOn = false; }

void BackpackController::ToggleBackpackPanel() {
  isPanelOpen = !isPanelOpen;
  if (itemPanel) itemPanel->SetActive(isPanelOpen);
}

void BackpackController::UpdateItemTexts() {
  const PlayerDataManager* profile = dataManager.get();
  if (!profile) return;
  const auto set = [](const engine::Ref<engine::ui::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
  };
  set(bombCountText, profile->GetAirstrikeCount());
  set(grenadeCountText, profile->GetGrenadeCount());
  set(mustardGasCountText, profile->GetMustardgasCount());
  set(medkitCountText, profile->GetMedkitCount());
  set(ammoPackCountText, profile->GetAmmoCount());
}

// Zero means that no show is pending, so this may be called at any time, also twice in a row.
void BackpackController::CancelPendingShow() {
  if (pendingShow_ != 0) engine::Timer::Cancel(pendingShow_);
  pendingShow_ = 0;
}

// With no stock it returns before anything changes, so the gun stays up. Otherwise the old item
// goes at once, and the new one follows after a second.
void BackpackController::EquipItem(engine::Ref<engine::GameObject> itemToEquip, int itemCount) {
  if (itemCount <= 0) return;
  itemIsOn = true;
  if (gamemanager) gamemanager->HideCurrentWeapon();
  DisableAllItems();
  // A second choice within the delay replaces the first, so only one hand comes up.
  CancelPendingShow();
  pendingShow_ = engine::Timer::After(*this, 1.f, [this, itemToEquip] {
    // Cleared first, because the timer has now fired and a later CancelPendingShow must not use
    // its handle.
    pendingShow_ = 0;
    if (!itemToEquip) return;
    itemToEquip->SetActive(true);
    currentActiveItem = itemToEquip;
  });
  if (gamemanager) gamemanager->SetItemModeUI(true);
  if (CloseButton) CloseButton->gameObject().SetActive(true);
  if (Panel_Disable_Screen) {
    Panel_Disable_Screen->SetActive(true);
    // The panel is hidden again half a second before the item appears.
    engine::Timer::After(*this, 0.5f, [this] {
      if (Panel_Disable_Screen) Panel_Disable_Screen->SetActive(false);
    });
  }
}

// The part shared by BackToGun and BackToGunForce. It leaves the item objects active, so the hand
// found at the end can still be told to put its grenade down; the callers switch them off
// afterwards.
void BackpackController::ReturnGun() {
  // A hand still due to come up would otherwise appear beside the gun.
  CancelPendingShow();
  if (gamemanager) {
    gamemanager->ShowLastWeapon();
    gamemanager->SetItemModeUI(false);
  }
  if (CloseButton) CloseButton->gameObject().SetActive(false);
  // Toggling a closed panel would open it, hence the test.
  if (isPanelOpen) ToggleBackpackPanel();
  if (GrenadeBringUp* hand = GetActiveHandThrow()) hand->PutDownGrenade();
}

void BackpackController::BackToGun() {
  ReturnGun();
  // The hand's object stays active for this second after PutDownGrenade; BackToGunForce skips the
  // wait.
  engine::Timer::After(*this, 1.f, [this] {
    if (gamemanager) gamemanager->ShowCurrentWeapon();
    DisableAllItems();
  });
}

void BackpackController::BackToGunForce() {
  ReturnGun();
  if (gamemanager) gamemanager->ShowCurrentWeapon();
  DisableAllItems();
}

void BackpackController::DisableAllItems() {
  // Walks the addresses of the fields, so the references are not copied into the list.
  for (const engine::Ref<engine::GameObject>* item :
       {&GrenadeItemObject, &AirstrikeItemObject, &GasItemObject, &AmmoItemObject, &MedKitItemObject}) {
    if (*item) (*item)->SetActive(false);
  }
  currentActiveItem = nullptr;
}

// Gives the first hand that is both active and enabled, or null when none is up.
GrenadeBringUp* BackpackController::GetActiveHandThrow() const {
  for (GrenadeBringUp* hand : FindObjectsOfType<GrenadeBringUp>(true)) {
    if (hand->isActiveAndEnabled()) return hand;
  }
  return nullptr;
}

void BackpackController::additems() {
  PlayerDataManager* profile = dataManager.get();
  if (!profile) return;
  profile->AddAirstrikes(1);
  profile->SavePlayerData();
  profile->AddGrenades(1);
  profile->SavePlayerData();
  profile->AddMustardgas(1);
  profile->SavePlayerData();
  profile->AddMedkit(1);
  profile->SavePlayerData();
  profile->AddAmmo(1);
  profile->SavePlayerData();
  // The labels hold plain text and do not follow the profile, so they are written again after the
  // stock changes.
  UpdateItemTexts();
}

}  // namespace game
