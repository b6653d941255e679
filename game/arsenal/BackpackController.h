/*
 * Declares the controller that links the bag's buttons and count labels to the item objects they
 * stand for. Its references are optional: the code tests each before use, so an unset one merely
 * drops its part. The public state tells other code what is open or in hand, while the timer
 * handle for a delayed show stays private.
 */
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class GM;
class GrenadeBringUp;
class PlayerDataManager;

// The in-battle item bag: five item buttons with the profile's stock; choosing one puts the gun
// away and brings that item's hand up; closing, running out or moving brings the gun back.
class BackpackController : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> backpackButton;
  engine::Ref<engine::GameObject> itemPanel;
  engine::Ref<engine::ui::Button> bombButton;
  engine::Ref<engine::ui::Button> grenadeButton;
  engine::Ref<engine::ui::Button> mustardGasButton;
  engine::Ref<engine::ui::Button> ammoPackButton;
  engine::Ref<engine::ui::Button> medkitButton;
  engine::Ref<engine::ui::Button> CloseButton;
  engine::Ref<engine::ui::Text> bombCountText;
  engine::Ref<engine::ui::Text> grenadeCountText;
  engine::Ref<engine::ui::Text> mustardGasCountText;
  engine::Ref<engine::ui::Text> ammoPackCountText;
  engine::Ref<engine::ui::Text> medkitCountText;
  engine::Ref<engine::GameObject> Panel_Disable_Screen;
  engine::Ref<engine::GameObject> GrenadeItemObject;
  engine::Ref<engine::GameObject> AirstrikeItemObject;
  engine::Ref<engine::GameObject> GasItemObject;
  engine::Ref<engine::GameObject> AmmoItemObject;
  engine::Ref<engine::GameObject> MedKitItemObject;
  // Looked up by Start when left unset, as is gamemanager.
  engine::Ref<PlayerDataManager> dataManager;
  engine::Ref<GM> gamemanager;
  bool isPanelOpen = false;
  // Set as soon as an item is chosen, a second before it appears; cleared in OnDisable, not on the
  // return to the gun.
  bool itemIsOn = false;
  // Null during the delay before an item appears and after DisableAllItems.
  engine::Ref<engine::GameObject> currentActiveItem;

  void ToggleBackpackPanel();
  void EquipItem(engine::Ref<engine::GameObject> itemToEquip, int itemCount);
  void UpdateItemTexts();
  void BackToGun();
  void BackToGunForce();
  void DisableAllItems();
  GrenadeBringUp* GetActiveHandThrow() const;
  void additems();

  void Start() override;
  void OnDisable() override;

 private:
  void ReturnGun();
  void CancelPendingShow();
  // Timer handle of the item due to appear; zero when none is.
  uint64_t pendingShow_ = 0;
};

}  // namespace game
