#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class VirtualCamera;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class SoundManager;
class Weapon;

// One of the player's four firing positions.
struct stronghold {
  std::string name;
  engine::Ref<engine::GameObject> BackLightUI;
  engine::Ref<engine::GameObject> ClassGuns;
  engine::Ref<engine::Transform> place;
  engine::Ref<engine::ui::Button> button_change;
  engine::Ref<engine::ui::Image> healthImage;  // fill = 1 - Health / MaxHealth
  int Health = 100;
  int MaxHealth = 100;
  engine::Ref<engine::GameObject> Character;
  bool Alive = true;
};

// One of the player's own guns at the first position.
struct Guns {
  std::string name;  // the name its statistics and ownership are stored under
  engine::Ref<engine::GameObject> GunObject;
  bool Purchased = false;
};

// The battle manager: the player's side of a battle. It keeps the strongholds' health and
// decides when a position falls and when all have fallen; moves the player between positions
// and gives each its weapon, the player's own guns at the first; drives the battle display;
// pauses and resumes.
class GM : public engine::Behaviour {
 public:
  // Positions by index: 0 own guns, 1 machine gun, 2 field cannon, 3 sniper.
  std::vector<game::stronghold> stronghold;
  std::vector<Guns> Gun;

  // Configuration
  float shakeDuration = 0.1f;
  float shakeAmplitude = 0.002f;
  float shakeFrequency = 0.01f;
  float fadeInDuration = 0.2f;
  float fadeOutDuration = 0.8f;
  float maxAlpha = 0.8f;
  int CountBoatSpawn = 0;

  // Scene references
  engine::Ref<engine::GameObject> Player;
  engine::Ref<SoundManager> soundManager;
  engine::Ref<engine::VirtualCamera> VirtualCamera;
  engine::Ref<engine::Animator> cameraAnimator;
  std::vector<engine::Ref<engine::GameObject>> UIButtonsGuns;  // by slot
  engine::Ref<engine::ui::Image> HotGun;
  engine::Ref<engine::ui::Image> Halocanoon;
  engine::Ref<engine::GameObject> PanelPouse;
  engine::Ref<engine::GameObject> PanelVictory;
  engine::Ref<engine::GameObject> PanelDead;
  engine::Ref<engine::ui::Slider> Slider_Sensivity;
  engine::Ref<engine::GameObject> BtnFire;
  engine::Ref<engine::GameObject> HeadshotUI;
  engine::Ref<engine::GameObject> Ammo;  // its parent holds the ammunition display
  engine::Ref<engine::ui::Text> ammoCapacity;
  engine::Ref<engine::ui::Text> AllAmmo;
  engine::Ref<engine::GameObject> MachinegunVickersSmoke;
  engine::Ref<engine::ui::Image> FillBtn;
  engine::Ref<engine::GameObject> Btn_BackPack;
  engine::Ref<engine::ui::Image> bloodSplatterImage;
  engine::Ref<engine::GameObject> CrossFire;  // hit marker, shown briefly on every hit
  float crossFireSeconds = 0.15f;
  // The backpack's side of a move: whether an item is in hand, and putting it away.
  std::function<bool()> BackpackItemIsOn;
  std::function<void()> BackToGunForce;
  // Told of every hit on the position the player holds, with its damage (the player's own
  // health, the shake of the view).
  std::function<void(int)> HeldPositionHit;

  // Run state
  int GetIndexStrongleHold = 0;
  int ALLStronHold = 0;
  std::vector<int> initialTotalHealth;
  int indexGun = 0;
  int LastGunIndex = 0;
  engine::Ref<Weapon> currentActiveWeapon;
  bool isChangingGun = false;
  int changeSeq = 0;
  bool isHot = false;
  bool isreadycannon = true;
  int AllEnemyInScene = 0;
  bool isVictory = false;
  float shakeTimer = 0.f;
  engine::Ref<engine::Animator> handsAnimator;

  static constexpr const char* LEVEL_KEY = "Level";
  static constexpr const char* SENSITIVITY_KEY = "Slider_Sensivity";
  static constexpr float MOVE_COOLDOWN = 10.f;
  static constexpr float MOVE_DELAY = 0.2f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void InitializePlayerWeapons(const std::vector<std::string>& selectedWeapons);
  void InitializeStrongholdsAndFirstGun();
  void TackDamageStrongHold(int damage, int indexStrongHold);
  void HandleStrongholdDeath(int index);
  void CheckEndGameCondition();
  void ShowVictory();
  void ChangePlaceFromButton(int index);
  void ChangePlacePlayer(int indexPlace, bool immediate);
  void ChangeGun();
  void ActiveGun(int gunIndex);
  void UpdateAmmoUI();
  void ActiveBtnFire();
  void SetChangeGunButtonInteractable(bool interactable);
  void HideCurrentWeapon();
  void ShowCurrentWeapon();
  void ShowLastWeapon();
  void SetItemModeUI(bool isItemMode);
  void UpdateButtonsUI();
  void UpdateSpecialWeaponUI();
  void RestoreInitialHealth();
  void ShowBloodEffect();
  void ShowheadshotUI();
  void ShowHitMarker();
  void TriggerShake();
  void HandleCameraShake();
  void Show_StopGame();
  void Resume_Game();
  void MainMenu();
  void CheakAllEnemyInScene();
  Weapon* GetActiveWeapon() const;

 private:
  void BattleStart();
  void UpdateHealthFill(const game::stronghold& position) const;
  void ManageStrongholdSwitch(int index);
  void PlayTransitionAnimation(int target, int current);
  void ApplyMove(int target, int previous, int seq);
  void SetSlot(size_t slot, bool shown) const;
  void SetCrosshair(bool shown) const;
  Weapon* PositionWeapon(int index) const;
  engine::Routine BloodFade();
  engine::Routine GunChange();
  engine::Routine MoveCooldown();

  bool battleStarted_ = false;
  engine::RoutineHandle bloodFade_;
  engine::RoutineHandle cooldown_;
};

}  // namespace game
