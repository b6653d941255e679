/*
 * Runs the player's side of a battle: position health, moves between positions, gun changes and
 * the display. Damage enters at TackDamageStrongHold and, when health reaches zero, passes through
 * HandleStrongholdDeath to a forced move or to the end of the battle. A move begins in
 * ChangePlacePlayer, which selects the weapon at once, and finishes in ApplyMove, which moves the
 * player and starts the cooldown. The display methods read GetIndexStrongleHold and
 * currentActiveWeapon, so both have to be current before those methods are called.
 */
#include "game/battle/GM.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/core/Random.h"
#include "engine/render/CameraRig.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/arsenal/Weapon.h"
#include "game/audio/SoundManager.h"
#include "game/battle/SceneLoader.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"

namespace game {

void GM::Awake() {
  if (!soundManager) soundManager = FindObjectOfType<SoundManager>();
  if (!Player) Player = engine::GameObject::FindWithTag("Player");
  // Counts the positions still standing; HandleStrongholdDeath lowers it, and zero ends the
  // battle.
  ALLStronHold = static_cast<int>(stronghold.size());
}

void GM::OnEnable() {
  // Enabling the component again must not reset a battle that is already running.
  if (battleStarted_) return;
  battleStarted_ = true;
  BattleStart();
}

void GM::BattleStart() {
  engine::Application::SetTargetFrameRate(60);
  // Five enemies are expected per boat, so 3 boats give 15. CheakAllEnemyInScene later replaces
  // this figure with a real count.
  AllEnemyInScene = 5 * CountBoatSpawn;
  // The highest battle scene reached; written without an explicit save.
  engine::Prefs& prefs = engine::Prefs::Current();
  const int scene = engine::SceneManager::activeSceneIndex();
  if (prefs.GetInt(LEVEL_KEY, 0) < scene) prefs.SetInt(LEVEL_KEY, scene);
  if (VirtualCamera) VirtualCamera->priority = 5;
  if (HotGun) HotGun->gameObject().SetActive(false);
  if (Halocanoon) Halocanoon->gameObject().SetActive(false);
  // Writes the default sensitivity once, so a value the player has stored is left alone.
  if (!prefs.HasKey(SENSITIVITY_KEY)) {
    prefs.SetFloat(SENSITIVITY_KEY, 2.f);
    prefs.Save();
  }
  if (Slider_Sensivity) Slider_Sensivity->SetValue(prefs.GetFloat(SENSITIVITY_KEY, 2.f));
  if (!Gun.empty() && Gun.front().GunObject) {
    if (auto* rig = Gun.front().GunObject->GetComponentInChildren<GunLerpRotation>(true)) handsAnimator = rig->anim;
  }
  InitializeStrongholdsAndFirstGun();
  // Keeps the starting health in the same order as the positions, which RestoreInitialHealth
  // relies on when it copies by index.
  initialTotalHealth.clear();
  for (const auto& position : stronghold) initialTotalHealth.push_back(position.Health);
  if (bloodSplatterImage) bloodSplatterImage->color.a = 0.f;
}

// Replaces the ownership flags with the given selection, matching guns by exact name; names
// without a gun are skipped. The setup then runs again so that the gun in hand fits the selection,
// which also returns the player to position 0.
void GM::InitializePlayerWeapons(const std::vector<std::string>& selectedWeapons) {
  if (Gun.empty()) return;
  for (Guns& gun : Gun) gun.Purchased = false;
  for (const std::string& name : selectedWeapons) {
    auto it = std::find_if(Gun.begin(), Gun.end(), [&](const Guns& gun) { return gun.name == name; });
    if (it != Gun.end()) it->Purchased = true;
  }
  InitializeStrongholdsAndFirstGun();
}

void GM::InitializeStrongholdsAndFirstGun() {
  for (auto& position : stronghold) {
    // The current health becomes the maximum, so this has to run while positions are at full
    // health: called at 60 of 100, it would make 60 the new full value.
    position.MaxHealth = position.Health;
    if (position.ClassGuns) position.ClassGuns->SetActive(false);
    if (position.BackLightUI) position.BackLightUI->SetActive(false);
  }
  if (!stronghold.empty()) {
    game::stronghold& first = stronghold.front();
    if (first.ClassGuns) first.ClassGuns->SetActive(true);
    if (first.BackLightUI) first.BackLightUI->SetActive(true);
    if (first.button_change) first.button_change->interactable = false;
    if (Player && first.place) Player->transform().SetPosition(first.place->position());
  }
  GetIndexStrongleHold = 0;
  indexGun = 0;
  // Takes the first purchased gun: flags false, true, true give index 1. With none purchased,
  // index 0 stays.
  for (size_t i = 0; i < Gun.size(); ++i) {
    if (Gun[i].Purchased) {
      indexGun = static_cast<int>(i);
      break;
    }
  }
  if (!Gun.empty()) ActiveGun(indexGun);
}

void GM::Update() {
  HandleCameraShake();
  if (currentActiveWeapon) UpdateSpecialWeaponUI();
}

// Applies a hit in a fixed order: health, blood overlay, health image, callback, then a possible
// fall. Hits on a fallen position are ignored.
void GM::TackDamageStrongHold(int damage, int indexStrongHold) {
  if (indexStrongHold < 0 || indexStrongHold >= static_cast<int>(stronghold.size())) {
    engine::Log::Warning("TackDamageStrongHold: index {} out of range", indexStrongHold);
    return;
  }
  // A negative amount would heal past the maximum (and the lowest one overflow the subtraction).
  if (damage < 0) {
    engine::Log::Warning("TackDamageStrongHold: ignored damage {}, which is below zero", damage);
    return;
  }
  game::stronghold& position = stronghold[static_cast<size_t>(indexStrongHold)];
  if (!position.Alive) return;
  // Health stops at zero, so 50 damage to a position with 20 left gives 0, and the fill cannot
  // exceed 1.
  position.Health = std::max(0, position.Health - damage);
  ShowBloodEffect();
  UpdateHealthFill(position);
  // Has to run before the fall is handled, because a fall can move the player and change
  // GetIndexStrongleHold, and the last hit would then no longer match the held position.
  if (indexStrongHold == GetIndexStrongleHold && HeldPositionHit) HeldPositionHit(damage);
  if (position.Health <= 0) HandleStrongholdDeath(indexStrongHold);
}

// The image shows damage, not remaining health: 75 of 100 gives a fill of 0.25.
void GM::UpdateHealthFill(const game::stronghold& position) const {
  if (!position.healthImage) return;
  // A position without health counts as fully damaged rather than dividing by zero.
  const float fill = position.MaxHealth > 0
                         ? 1.f - static_cast<float>(position.Health) / static_cast<float>(position.MaxHealth)
                         : 1.f;
  position.healthImage->SetFillAmount(fill);
}

void GM::HandleStrongholdDeath(int index) {
  if (index < 0 || index >= static_cast<int>(stronghold.size())) return;
  game::stronghold& position = stronghold[static_cast<size_t>(index)];
  // Stops a second call for the same position from lowering ALLStronHold twice.
  if (!position.Alive) return;
  if (position.Character) {
    if (auto* animator = position.Character->GetComponentInChildren<engine::Animator>(true)) {
      animator->SetTrigger("die");
    }
  }
  --ALLStronHold;
  // Cleared before the search below, so the fallen position cannot be drawn as the place to move
  // to.
  position.Alive = false;
  if (position.button_change) position.button_change->interactable = false;
  if (ALLStronHold <= 0) {
    CheckEndGameCondition();
    return;
  }
  // The fall of a position the player does not hold leaves the player where they are.
  if (index != GetIndexStrongleHold) return;
  std::vector<int> alive;
  for (size_t i = 0; i < stronghold.size(); ++i) {
    if (stronghold[i].Alive) alive.push_back(static_cast<int>(i));
  }
  if (alive.empty()) return;
  // The move is immediate, so it goes through even while an earlier move is cooling down.
  ChangePlacePlayer(alive[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(alive.size())))], true);
}

// Decides the outcome once no position stands. With no enemies left it still counts as a victory;
// otherwise a WaveManager takes over the defeat if the scene has one, and without one the panel is
// shown and the scene reloads after 5 seconds.
void GM::CheckEndGameCondition() {
  if (AllEnemyInScene <= 0) {
    ShowVictory();
    return;
  }
  if (WaveManager* waves = FindObjectOfType<WaveManager>()) {
    waves->OnWaveDefeat();
    return;
  }
  if (PanelDead) PanelDead->SetActive(true);
  engine::Timer::After(*this, 5.f, [this] {
    SceneLoader::Load(engine::SceneManager::activeSceneIndex());
    if (soundManager) soundManager->LoseSound();
  });
}

// Both timers start now, so the panel appears after 3 seconds and the next scene loads at 10,
// about 7 seconds later.
void GM::ShowVictory() {
  isVictory = true;
  engine::Timer::After(*this, 3.f, [this] {
    if (PanelVictory) PanelVictory->SetActive(true);
    if (soundManager) soundManager->VictorySound();
  });
  engine::Timer::After(*this, 10.f, [] {
    SceneLoader::Load(engine::SceneManager::activeSceneIndex() + 1);
  });
}

void GM::RestoreInitialHealth() {
  // Without a matching snapshot, for example before BattleStart has filled it, nothing is
  // restored.
  if (initialTotalHealth.size() != stronghold.size()) return;
  for (size_t i = 0; i < stronghold.size(); ++i) {
    stronghold[i].Health = initialTotalHealth[i];
    UpdateHealthFill(stronghold[i]);
    stronghold[i].Alive = true;
  }
  // Every position is alive again, so the count has to return to the full number along with the
  // flags.
  ALLStronHold = static_cast<int>(stronghold.size());
}

void GM::ShowBloodEffect() {
  if (!bloodSplatterImage) {
    engine::Log::Warning("GM: the blood overlay image is not set");
    return;
  }
  // A new hit restarts the fade; two running routines would both write the overlay's alpha in the
  // same frame.
  if (bloodFade_) StopRoutine(bloodFade_);
  bloodFade_ = StartRoutine(BloodFade());
}

// Raises the overlay's alpha to maxAlpha and lowers it again, one step per frame. With the default
// values it is 0.4 after 0.1 s, peaks near 0.8 at 0.2 s and is back to 0.4 at about 0.6 s. A
// duration of zero skips its loop, so there is no division by zero.
engine::Routine GM::BloodFade() {
  const auto setAlpha = [this](float alpha) {
    if (bloodSplatterImage) bloodSplatterImage->color.a = alpha;
  };
  for (float elapsed = 0.f; elapsed < fadeInDuration; elapsed += engine::Time::deltaTime()) {
    setAlpha(engine::math::Lerp(0.f, maxAlpha, elapsed / fadeInDuration));
    co_await engine::NextFrame();
  }
  for (float elapsed = 0.f; elapsed < fadeOutDuration; elapsed += engine::Time::deltaTime()) {
    setAlpha(engine::math::Lerp(maxAlpha, 0.f, elapsed / fadeOutDuration));
    co_await engine::NextFrame();
  }
  // The loop ends before its ratio reaches 1, so the last faint trace has to be cleared here.
  setAlpha(0.f);
}

void GM::CheakAllEnemyInScene() {
  // Counts afresh from the enemies found in the scene, so the estimate made in BattleStart no
  // longer matters after this call.
  AllEnemyInScene = 0;
  for (const Enemy* soldier : FindObjectsOfType<Enemy>()) AllEnemyInScene += soldier->isDead ? 0 : 1;
  if (AllEnemyInScene <= 0) ShowVictory();
}

// ---------------------------------------------------------------------------------------------
// Moving between positions

void GM::ChangePlaceFromButton(int index) {
  // Puts a backpack item away before the move selects a weapon. Both callbacks are optional and
  // are tested first, since an empty std::function must not be called.
  if (BackpackItemIsOn && BackpackItemIsOn() && BackToGunForce) BackToGunForce();
  ChangePlacePlayer(index, false);
}

void GM::ChangePlacePlayer(int indexPlace, bool immediate) {
  if (indexPlace < 0 || indexPlace >= static_cast<int>(stronghold.size())) {
    engine::Log::Warning("ChangePlacePlayer: index {} out of range", indexPlace);
    return;
  }
  if (!stronghold[static_cast<size_t>(indexPlace)].Alive) return;
  // A move by button is refused while another is in progress or when the player is already there;
  // a forced move skips both tests.
  if (!immediate && (isChangingGun || indexPlace == GetIndexStrongleHold)) return;
  for (size_t i = 0; i < stronghold.size(); ++i) {
    if (stronghold[i].button_change) {
      stronghold[i].button_change->interactable = stronghold[i].Alive && static_cast<int>(i) != indexPlace;
    }
  }
  // The backpack is offered only at position 0, where the player uses their own guns.
  if (Btn_BackPack) Btn_BackPack->SetActive(indexPlace == 0);
  // Saved before the index changes, because the camera animation is chosen from both the old and
  // the new position.
  const int previous = GetIndexStrongleHold;
  GetIndexStrongleHold = indexPlace;
  if (VirtualCamera) VirtualCamera->priority = 500;
  ManageStrongholdSwitch(indexPlace);
  UpdateAmmoUI();
  // Numbers the move so that timers of an older one can tell they are out of date. If a button
  // move gets 4 and a forced move gets 5 within the 0.2 s delay, the timer for 4 finds a different
  // number and does nothing.
  const int seq = ++changeSeq;
  isChangingGun = true;
  if (immediate) {
    ApplyMove(indexPlace, previous, seq);
  } else {
    engine::Timer::After(*this, MOVE_DELAY, [this, indexPlace, previous, seq] { ApplyMove(indexPlace, previous, seq); });
  }
}

// Carries out the visible part of the move. The target was range-checked by ChangePlacePlayer and
// is used here as an index without another test.
void GM::ApplyMove(int target, int previous, int seq) {
  if (seq != changeSeq) return;
  PlayTransitionAnimation(target, previous);
  for (size_t i = 0; i < stronghold.size(); ++i) {
    game::stronghold& position = stronghold[i];
    if (position.ClassGuns) position.ClassGuns->SetActive(false);
    if (position.BackLightUI) position.BackLightUI->SetActive(false);
    if (position.Character) position.Character->SetActive(true);
    if (position.button_change) position.button_change->interactable = static_cast<int>(i) != target;
  }
  if (FillBtn) FillBtn->SetFillAmount(0.f);
  // The previous cooldown display is stopped first, otherwise two routines would write to FillBtn.
  if (cooldown_) StopRoutine(cooldown_);
  cooldown_ = StartRoutine(MoveCooldown());
  game::stronghold& at = stronghold[static_cast<size_t>(target)];
  // The loop above showed the character at every position; the one at the target is hidden because
  // the player now stands there.
  if (at.Character) at.Character->SetActive(false);
  if (at.ClassGuns) at.ClassGuns->SetActive(true);
  if (at.BackLightUI) at.BackLightUI->SetActive(true);
  if (Player && at.place) Player->transform().SetPosition(at.place->position());
  UpdateButtonsUI();
  // Ends the lock that ChangePlacePlayer set, 10 seconds after the move is applied, which is 10.2
  // seconds after a button press. A newer move has its own timer, so an outdated one must not
  // release the lock.
  engine::Timer::After(*this, MOVE_COOLDOWN, [this, target, seq] {
    if (seq != changeSeq) return;
    for (size_t i = 0; i < stronghold.size(); ++i) {
      if (stronghold[i].button_change) {
        stronghold[i].button_change->interactable = stronghold[i].Alive && static_cast<int>(i) != target;
      }
    }
    isChangingGun = false;
  });
}

// Draws the cooldown only: red and filling, 0.3 after 3 seconds, then full and green. The lock
// itself is released by the timer in ApplyMove.
engine::Routine GM::MoveCooldown() {
  for (float elapsed = 0.f; elapsed < MOVE_COOLDOWN; elapsed += engine::Time::deltaTime()) {
    if (FillBtn) {
      FillBtn->SetFillAmount(elapsed / MOVE_COOLDOWN);
      FillBtn->color = {1.f, 0.f, 0.f, 1.f};
    }
    co_await engine::NextFrame();
  }
  if (FillBtn) {
    FillBtn->SetFillAmount(1.f);
    FillBtn->color = {0.f, 1.f, 0.f, 1.f};
  }
}

void GM::PlayTransitionAnimation(int target, int current) {
  if (!cameraAnimator) return;
  // State names count positions from one, so a move from index 0 to index 2 plays "C1to3".
  const std::string state = "C" + std::to_string(current + 1) + "to" + std::to_string(target + 1);
  if (cameraAnimator->HasState(0, state)) {
    cameraAnimator->Play(state, 0);
  } else {
    // The message says in Persian that the animation was not found; the move continues without it.
    engine::Log::Warning("انیمیشن '{}' پیدا نشد.", state);
  }
  // Lowers the priority that ChangePlacePlayer raised to 500, once the transition has had 0.3
  // seconds.
  engine::Timer::After(*this, 0.3f, [this] {
    if (VirtualCamera) VirtualCamera->priority = 5;
  });
}

// Needs a valid index, which the caller checks. The position's guns may still be switched off at
// this point, since ApplyMove turns them on later.
Weapon* GM::PositionWeapon(int index) const {
  const game::stronghold& position = stronghold[static_cast<size_t>(index)];
  return position.ClassGuns ? position.ClassGuns->GetComponentInChildren<Weapon>(true) : nullptr;
}

void GM::ManageStrongholdSwitch(int index) {
  if (handsAnimator) {
    // Layer 0 keeps its weight; the higher ones are cleared so that the previous position's pose
    // does not mix with the new one.
    for (int layer = 1; layer < handsAnimator->layerCount(); ++layer) handsAnimator->SetLayerWeight(layer, 0.f);
  }
  if (HotGun) HotGun->gameObject().SetActive(false);
  if (Halocanoon) Halocanoon->gameObject().SetActive(false);
  struct Fixed {
    int sound;
    engine::ui::Image* indicator;
    int layer;
    const char* name;
  };
  // Entries belong to positions 1 to 3 and are read with index - 1: position 2 takes the second
  // entry, with sound 8, the Halocanoon image, layer 10 and the "Cannon" statistics.
  const Fixed fixed[] = {{7, HotGun.get(), 9, "MachineGunner"}, {8, Halocanoon.get(), 10, "Cannon"},
                         {9, nullptr, 8, "Sniper"}};
  if (index == 0) {
    // Coming back to the first position brings back the gun last used there, not the first one
    // owned.
    ActiveGun(LastGunIndex);
  } else if (index >= 1 && index <= 3 && index < static_cast<int>(stronghold.size())) {
    const Fixed& f = fixed[index - 1];
    if (soundManager) soundManager->IndexSoundGun = f.sound;
    if (f.indicator) f.indicator->gameObject().SetActive(true);
    if (handsAnimator && f.layer < handsAnimator->layerCount()) handsAnimator->SetLayerWeight(f.layer, 1.f);
    if (Weapon* weapon = PositionWeapon(index)) {
      currentActiveWeapon = weapon;
      weapon->assignedWeaponName = f.name;
      weapon->LoadStats(f.name);
    }
  }
  UpdateAmmoUI();
}

// ---------------------------------------------------------------------------------------------
// The player's own guns

void GM::ActiveGun(int gunIndex) {
  if (gunIndex < 0 || gunIndex >= static_cast<int>(Gun.size())) {
    engine::Log::Warning("ActiveGun: index {} out of range", gunIndex);
    return;
  }
  for (Guns& gun : Gun) {
    if (gun.GunObject) gun.GunObject->SetActive(false);
  }
  Guns& gun = Gun[static_cast<size_t>(gunIndex)];
  if (gun.GunObject) {
    gun.GunObject->SetActive(true);
    currentActiveWeapon = gun.GunObject->GetComponentInChildren<Weapon>(true);
  } else {
    currentActiveWeapon = nullptr;
  }
  if (currentActiveWeapon) {
    currentActiveWeapon->assignedWeaponName = gun.name;
    // The statistics are loaded before the ammunition display and fire button are refreshed below,
    // as both read the weapon.
    currentActiveWeapon->LoadStats(gun.name);
  }
  // The gun's index doubles as its sound index, so the first entries of weaponSounds have to
  // follow the order of Gun.
  if (soundManager) soundManager->IndexSoundGun = gunIndex;
  LastGunIndex = indexGun = gunIndex;
  UpdateAmmoUI();
  ActiveBtnFire();
}

void GM::ChangeGun() {
  const auto chosen = std::count_if(Gun.begin(), Gun.end(), [](const Guns& gun) { return gun.Purchased; });
  // With fewer than two purchased guns there is nothing to change to.
  if (chosen < 2) return;
  StartRoutine(GunChange());
}

// Hides the controls, leaves the zoom if needed (0.5 s), lowers the gun (1 s) and then raises the
// next one, so a change from zoom takes 1.5 seconds.
engine::Routine GM::GunChange() {
  if (BtnFire) BtnFire->SetActive(false);
  SetSlot(1, false);
  GunLerpRotation* rig = nullptr;
  if (currentActiveWeapon) {
    rig = currentActiveWeapon->GunLerp ? currentActiveWeapon->GunLerp.get()
                                       : currentActiveWeapon->GetComponent<GunLerpRotation>();
  }
  if (rig) {
    if (rig->ISads) {
      rig->Out_of_zoom_mode();
      co_await engine::Wait(0.5f);
    }
    if (rig->anim) rig->anim->SetTrigger("deActive");
    co_await engine::Wait(1.f);
  }
  const int count = static_cast<int>(Gun.size());
  if (count >= 2) {
    const int start = indexGun;
    // Searches in a circle from the gun after the current one. With four guns of which 0 and 2 are
    // purchased, starting at 2 tries 3 and then picks 0. The last step returns to the start, so a
    // single purchased gun selects itself.
    for (int step = 1; step <= count; ++step) {
      const int next = (start + step) % count;
      if (Gun[static_cast<size_t>(next)].Purchased) {
        indexGun = next;
        break;
      }
    }
  }
  ActiveGun(indexGun);
  if (soundManager) soundManager->PlaySound_changeGun();
  SetSlot(1, true);
  isChangingGun = false;
}

// ---------------------------------------------------------------------------------------------
// The battle display

Weapon* GM::GetActiveWeapon() const {
  for (Weapon* weapon : FindObjectsOfType<Weapon>()) {
    if (weapon->enabled()) return weapon;
  }
  return nullptr;
}

// Fills the two texts by weapon kind: an endless magazine with the total beside it, a single total
// for special items and MachinGun weapons, or magazine and reserve for the rest. Without a weapon
// the display keeps what it showed.
void GM::UpdateAmmoUI() {
  Weapon* weapon = currentActiveWeapon.get();
  if (!weapon) return;
  if (Ammo) {
    if (engine::Transform* parent = Ammo->transform().parent()) parent->gameObject().SetActive(true);
  }
  std::string magazine;
  std::string reserve;
  if (weapon->infiniteAmmo || GetIndexStrongleHold == 1) {
    magazine = "∞";
    reserve = std::to_string(weapon->totalAmmo);
  } else if (weapon->IsSpecialItem()) {
    Weapon* held = GetActiveWeapon();
    magazine = std::to_string(held ? held->totalAmmo : weapon->totalAmmo);
  } else if (weapon->Features == FeaturesWeapon::MachinGun) {
    magazine = std::to_string(weapon->totalAmmo);
  } else {
    magazine = std::to_string(weapon->currentAmmo);
    reserve = std::to_string(weapon->totalAmmo);
  }
  if (ammoCapacity) ammoCapacity->text = magazine;
  if (AllAmmo) AllAmmo->text = reserve;
}

void GM::SetSlot(size_t slot, bool shown) const {
  // Slots past the end or left unset are ignored, so callers can go through fixed slot numbers.
  if (slot < UIButtonsGuns.size() && UIButtonsGuns[slot]) UIButtonsGuns[slot]->SetActive(shown);
}

void GM::ActiveBtnFire() {
  if (!BtnFire) return;
  const Weapon* weapon = currentActiveWeapon.get();
  const bool thrown = weapon && (weapon->Features == FeaturesWeapon::Grenade || weapon->Features == FeaturesWeapon::Gas ||
                                 weapon->Features == FeaturesWeapon::Airstrike);
  // Hidden when no weapon is held or when it is a grenade, gas or airstrike.
  BtnFire->SetActive(weapon && !thrown);
}

void GM::SetChangeGunButtonInteractable(bool interactable) {
  if (UIButtonsGuns.size() < 2 || !UIButtonsGuns[1]) return;
  if (auto* button = UIButtonsGuns[1]->GetComponent<engine::ui::Button>()) button->interactable = interactable;
}

void GM::UpdateButtonsUI() {
  const bool handGuns = GetIndexStrongleHold == 0 || GetIndexStrongleHold == 3;
  for (size_t slot = 0; slot < 4; ++slot) SetSlot(slot, handGuns);
  // Position 3 keeps slots 0 and 2 but loses 1 and 3; positions 1 and 2 have already lost all
  // four.
  if (GetIndexStrongleHold == 3) {
    SetSlot(1, false);
    SetSlot(3, false);
  }
  SetSlot(4, true);
  ActiveBtnFire();
}

void GM::SetItemModeUI(bool isItemMode) {
  if (BtnFire) BtnFire->SetActive(!isItemMode);
  for (size_t slot = 0; slot < 4; ++slot) SetSlot(slot, !isItemMode);
  SetSlot(5, isItemMode);
}

void GM::HideCurrentWeapon() {
  if (Weapon* weapon = currentActiveWeapon.get()) {
    if (weapon->GunLerp && weapon->GunLerp->anim) weapon->GunLerp->anim->SetTrigger("deActive");
    // Holds the object itself, because currentActiveWeapon may refer to another gun when the timer
    // fires. The 1 second delay leaves time for the lowering animation.
    engine::Ref<engine::GameObject> object(weapon->gameObject());
    engine::Timer::After(*this, 1.f, [object] {
      if (object) object->SetActive(false);
    });
  }
  if (BtnFire) BtnFire->SetActive(false);
  SetSlot(1, false);
}

void GM::ShowCurrentWeapon() {
  if (Weapon* weapon = currentActiveWeapon.get()) {
    weapon->gameObject().SetActive(true);
    // Clears a lowering trigger that is still pending, which would otherwise put the gun away
    // again.
    if (weapon->GunLerp && weapon->GunLerp->anim) weapon->GunLerp->anim->ResetTrigger("deActive");
  }
  if (BtnFire) BtnFire->SetActive(true);
  SetSlot(1, true);
}

void GM::ShowLastWeapon() { ActiveGun(LastGunIndex); }

void GM::UpdateSpecialWeaponUI() {
  Weapon* weapon = currentActiveWeapon.get();
  if (!weapon) return;
  if (GetIndexStrongleHold == 2) {
    isreadycannon = !weapon->isReloadin;
    if (Halocanoon) {
      const float fill = weapon->isReloadin ? weapon->GetReloadProgress() : 1.f;
      Halocanoon->SetFillAmount(fill);
      const float f = engine::math::Clamp01(fill);
      // While reloading, the colour runs from red towards yellow: half-way, f is 0.5 and green is
      // about 0.46. Green alone means ready.
      Halocanoon->color = isreadycannon ? glm::vec4(0.f, 1.f, 0.f, 1.f)
                                        : glm::vec4(1.f, f * 235.f / 255.f, f * 4.f / 255.f, 1.f);
    }
  } else if (GetIndexStrongleHold == 1) {
    // Heat of 1 or more counts as overheated, which turns the image red and shows the smoke.
    isHot = weapon->currentHeat >= 1.f;
    if (HotGun) {
      HotGun->SetFillAmount(weapon->currentHeat);
      HotGun->color = isHot ? glm::vec4(1.f, 0.f, 0.f, 1.f) : glm::vec4(1.f, 235.f / 255.f, 4.f / 255.f, 1.f);
    }
    if (MachinegunVickersSmoke) MachinegunVickersSmoke->SetActive(isHot);
  }
}

void GM::ShowheadshotUI() {
  if (!HeadshotUI) return;
  HeadshotUI->SetActive(true);
  engine::Timer::After(*this, 1.f, [this] {
    if (HeadshotUI) HeadshotUI->SetActive(false);
  });
}

void GM::ShowHitMarker() {
  if (!CrossFire) return;
  CrossFire->SetActive(true);
  // The timer is tied to the marker rather than to this object, and the captured reference is
  // tested again before use.
  engine::Timer::After(*CrossFire, crossFireSeconds, [marker = CrossFire] {
    if (marker) marker->SetActive(false);
  });
}

void GM::TriggerShake() {
  engine::VirtualCamera* live = engine::CameraRig::Get().LiveCamera();
  if (!live || !live->noise) return;
  live->noise->amplitudeGain = shakeAmplitude;
  live->noise->frequencyGain = shakeFrequency;
  // Shaking again restarts the countdown instead of adding to it.
  shakeTimer = shakeDuration;
}

void GM::HandleCameraShake() {
  if (shakeTimer <= 0.f) return;
  shakeTimer -= engine::Time::deltaTime();
  // The amplitude is reset in the one frame where the countdown runs out; after that the first
  // test returns early.
  if (shakeTimer > 0.f) return;
  shakeTimer = 0.f;
  engine::VirtualCamera* live = engine::CameraRig::Get().LiveCamera();
  if (live && live->noise) live->noise->amplitudeGain = 0.f;
}

// ---------------------------------------------------------------------------------------------
// Pause

void GM::SetCrosshair(bool shown) const {
  if (currentActiveWeapon) currentActiveWeapon->showCrosshair = shown;
}

void GM::Show_StopGame() {
  if (PanelPouse) PanelPouse->SetActive(true);
  // Stays at 0 until Resume_Game or MainMenu sets it back to 1.
  engine::Time::SetTimeScale(0.f);
  SetCrosshair(false);
}

void GM::Resume_Game() {
  engine::Time::SetTimeScale(1.f);
  if (PanelPouse) PanelPouse->SetActive(false);
  SetCrosshair(true);
}

void GM::MainMenu() {
  // A pause leaves the time scale at 0, so it is restored before scene 0 loads.
  engine::Time::SetTimeScale(1.f);
  SceneLoader::Load(0);
}

}  // namespace game
