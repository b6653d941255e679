#pragma once

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

class CombatStatsSO;
class GunData;
class MissionManager;
class PlayerDataManager;
class SoundManager;

// One gun of the armory's list.
struct GunsInfo {
  std::string name;  // the catalogue's and the battle's name of the gun
  engine::Ref<engine::GameObject> Model_Gun;
  int32_t Level_Gun = 1;
  int32_t damage = 0;
  int32_t Accuracy = 0;
  float fireRate = 0.f;
  int32_t Magazine = 0;
  bool Purchased = false;
  engine::Ref<engine::GameObject> Informationgun;
  std::string DescriptionText;
  engine::Ref<engine::ui::Text> DisplayLevel;
  engine::Ref<engine::ui::Image> Lucked;
};

// The main menu's hub: the player's name on a first start, the profile header and page, the
// achievement and mission slots with their claims and the mission countdown, the chapter and
// level choosers, the settings, the back key and the links. It lives with the menu scene; the
// scene builder sets every reference below. The gun store's screen is added by the store.
class MenuManager : public engine::Behaviour {
 public:
  static constexpr std::string_view MUSIC_KEY = "Music";
  static constexpr std::string_view EFFECT_KEY = "Effect";
  static constexpr std::string_view GRAPHICS_KEY = "GraphicsQuality";
  static constexpr std::string_view LEVEL_KEY = "Level";
  static constexpr std::string_view CHAPTERS_KEY = "Chapters";
  static constexpr std::string_view LAST_WAVE_KEY = "LastWave";
  static constexpr std::string_view LAST_WAVE_COMPLETED_KEY = "LastWave_Completed";
  // Ownership keys of the two starter guns (the rifle's name holds two blanks).
  static constexpr std::array<std::string_view, 2> STARTER_GUNS{"vz. 24  (Rifle)", "Gasser Revolver (Pistol)"};
  static constexpr glm::vec4 LOCKED_LEVEL_COLOR{171.f / 255.f, 171.f / 255.f, 171.f / 255.f, 1.f};

  struct Levels {
    engine::Ref<engine::GameObject> levelBlocks;  // child 0 its label, child 1 its lock mark
  };

  // Chapters and levels
  std::vector<engine::Ref<engine::GameObject>> Chapters;  // each with a button
  engine::Ref<engine::GameObject> PanelChapters;
  std::vector<Levels> levels;
  engine::Ref<engine::GameObject> PanelLevels;
  std::shared_ptr<const engine::ui::Sprite> openLevelImage;
  // Unlocked level blocks and highest open chapter, as last read.
  int Num_Level = 1;
  int Chapter = 1;

  // Settings
  engine::Ref<engine::GameObject> PaneSetting;
  engine::Ref<engine::ui::Toggle> toggle_Music_ui;
  engine::Ref<engine::ui::Toggle> toggle_effect_ui;
  engine::Ref<engine::ui::Toggle> toggle_Low;
  engine::Ref<engine::ui::Toggle> toggle_Medium;
  engine::Ref<engine::ui::Toggle> toggle_High;
  std::array<engine::Ref<engine::GameObject>, 3> postprocessing;
  engine::Ref<engine::AudioSource> source1;  // music
  engine::Ref<engine::AudioSource> source2;  // sea
  std::vector<engine::AudioClipPtr> MusicClip;
  std::vector<engine::AudioClipPtr> WaterClip;
  bool ToggleMusic = true;
  bool ToggleEffect = true;
  engine::Ref<SoundManager> soundManager;

  // Back key
  float doublePressInterval = 2.f;
  // No earlier press: the first press of a run never quits.
  float backButtonPressedTime = -std::numeric_limits<float>::infinity();
  // Asked first when back is pressed; true when it closed something (an open panel), which
  // then does not count towards the double press that quits.
  std::function<bool()> onBack;

  // Name registration
  engine::Ref<engine::GameObject> Panel_NamePlayer;
  engine::Ref<engine::ui::InputField> PlayerNameInputField;
  engine::Ref<engine::GameObject> RedName;
  engine::Ref<engine::GameObject> DisplyCoin;
  engine::Ref<engine::GameObject> DisplyGold;
  float redNameSeconds = 1.f;

  // Header and player page
  engine::Ref<engine::ui::Text> playerNameMenu, playerLevelMenu, coins_Menu, gold_Menu;
  engine::Ref<engine::ui::Text> playerName, playerID, playerLevel, coins, gold, stars;
  engine::Ref<engine::ui::Slider> SliderProgress;
  engine::Ref<engine::ui::Text> LevelPlayerProgress;
  // 0 grenade, 1 air strike, 2 mustard gas, 3 medical kit, 4 ammunition box, 6 backpack level.
  std::vector<engine::Ref<engine::GameObject>> Information_Items;
  engine::Ref<engine::ui::Text> WaveCount, ScoreWave;

  // Achievement slots
  std::vector<engine::Ref<engine::ui::Text>> achievementIdTexts, achievementDescriptionTexts, achievementProgressTexts;
  std::vector<engine::Ref<engine::ui::Slider>> achievementSliders;
  std::vector<engine::Ref<engine::ui::Button>> claimRewardButtons;

  // Mission slots
  std::vector<engine::Ref<engine::ui::Text>> missionDescriptionTexts, missionProgressTexts;
  std::vector<engine::Ref<engine::ui::Slider>> missionSliders;
  std::vector<engine::Ref<engine::ui::Image>> missionIcons;
  std::vector<engine::Ref<engine::ui::Button>> claim_Mission_RewardButtons;
  std::vector<std::shared_ptr<const engine::ui::Sprite>> missionSprites;  // 1 for tank missions
  engine::Ref<engine::ui::Text> timerText;

  // Shortage message
  engine::Ref<engine::GameObject> PanelGlobalCoinGold;
  engine::Ref<engine::ui::Text> TextGlobalCoinGold;

  // Links
  std::string donateURL = "https://zarinp.al/qorvex";

  // The gun statistics, reset while no name is registered.
  std::shared_ptr<CombatStatsSO> combatStats;

  // The scene load in flight, for a loading screen to follow.
  std::shared_ptr<engine::AsyncOperation> loading;

  engine::Ref<PlayerDataManager> dataManager;
  engine::Ref<MissionManager> missionManager;

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpdateAllData();
  void UpdateUI();
  void GlobalPanelCoinGold(std::string_view textcoingold);
  void RegisterPlayerName();
  void StartBtn();
  void Open_Levels();
  // Every scene is entered through here, so the loader is swapped in one place.
  void Open_Scene(int NumScene);
  void open_menu();
  void PanelSetting();
  void OnMusicToggleChanged();
  void OnEffectToggleChanged();
  void OnQualityChanged(int qualityLevel, bool isOn);
  void Donate_Zarinpal();
  void OpenLink(std::string_view url);
  void ExitGameButton();
  void OnClaimRewardButton(int index);
  void OnClaim_Mission_RewardButton(int index);

  // The next wave to play from "LastWave" and "LastWave_Completed".
  static int NextWave();
  void BackKeyPressed();
  // The shortage panel with a message of its own (shaped here).
  void GlobalPanelMessage(std::string_view text);

  // Gun store (MenuManagerGunStore.cpp): one gun at a time as a model with four bars, bought
  // with gold, upgraded with coins.
  std::vector<GunsInfo> gunStore;
  int index_Id_Gun = 0;
  std::array<engine::Ref<engine::ui::Slider>, 4> sliders_Params_Gun;  // damage, accuracy, rate, magazine
  engine::Ref<engine::ui::Text> Text_NameGun;
  engine::Ref<engine::ui::Button> Button_Purchas;
  engine::Ref<engine::ui::Button> Button_Upgrade_Gun;
  engine::Ref<engine::ui::Text> NextLeveGunShow;
  engine::Ref<engine::GameObject> ArmoryPanel;
  engine::Ref<engine::GameObject> CameraArmoryPanel;
  engine::Ref<engine::Animator> GunChangeAnimator;
  // After every gun bought or upgraded and kept, for the scene's confirmation.
  engine::Event<> onGunPurchased;

  void LoadInitialGunDataFromSO();
  void Purchase_review();
  void LoadGun(std::string_view nameGun);
  void Open_Armory_Panel();
  void SelectGun(int numGun);
  void Pardakht();
  void OnUpgradeButtonClick() { UpgradeParametrGun(); }
  void UpgradeParametrGun();
  bool CheckEnoughCurrency(int cost, std::string_view currencyType);
  void SaveGun(std::string_view nameGun);
  int32_t GetCurrentUpgradeCost();
  int32_t GetCurrentPurchaseCost();
  GunData* FindGunDataByName(std::string_view gunName);
  void UpdateCatalogByName(std::string_view gunName);
  void SyncAllGunsWithCatalog();
  void UpdateCatalogData(int gunIndex);
  void ResetGunToDefaultByName(std::string_view gunName);
  void ResetGunToDefault(int gunIndex);

 private:
  GunsInfo* FindGunEntry(std::string_view nameGun);
  GunsInfo* SelectedGun();
  engine::Routine ShowGun(int numGun, bool changeAnimation);
  void ShowSelectedGun();
  void PlayMenuMusic();
  void StopMenuMusic();
  void ApplyQuality(int level);
  void CheckPlayerName();
  void FillPlayerInformation();
  void UpdateHeader();
  void SetQualityToggles(int level);
};

}  // namespace game
