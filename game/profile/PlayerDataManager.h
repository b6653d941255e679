#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/AchievementTracker.h"
#include "game/progression/MissionManager.h"

namespace engine {
class Prefs;
}

namespace game {

// The persistent record of the player: identity, currencies, level and experience, items
// and upgrade levels, and the achievement list. Every change is written through to the
// preference store before the operation returns. One shared instance lives from the main
// menu on through every scene; a later copy destroys itself at once.
class PlayerDataManager : public engine::Behaviour {
 public:
  using AchievementType = game::AchievementType;

  static constexpr std::string_view PLAYER_ID_KEY = "PlayerID";
  static constexpr std::string_view PLAYER_NAME_KEY = "PlayerName";
  static constexpr std::string_view COINS_KEY = "Coins";
  static constexpr std::string_view GOLD_KEY = "Gold";
  static constexpr std::string_view STARS_KEY = "Stars";
  static constexpr std::string_view LEVEL_KEY = "PlayerLevel";
  static constexpr std::string_view PROGRESS_KEY = "Progress";
  static constexpr std::string_view GRENADE_COUNT_KEY = "GrenadeCount";
  static constexpr std::string_view Mustardgas_COUNT_KEY = "MustardgasCount";
  static constexpr std::string_view Medkit_COUNT_KEY = "MedkitCount";
  static constexpr std::string_view Ammo_COUNT_KEY = "AmmoCount";
  static constexpr std::string_view ScoreWave_COUNT_KEY = "ScoreWave";
  static constexpr std::string_view AIRSTRIKE_COUNT_KEY = "AirstrikeCount";
  static constexpr std::string_view DEFENSE_LEVEL_KEY = "DefenseLevel";
  static constexpr std::string_view BACKPACK_LEVEL_KEY = "BackpackLevel";
  static constexpr std::string_view SNIPER_LEVEL_KEY = "SniperLevel";
  static constexpr std::string_view MACHINEGUNNER_LEVEL_KEY = "MachineGunnerLevel";
  static constexpr std::string_view ARTILLERY_LEVEL_KEY = "ArtilleryLevel";
  static constexpr std::string_view ACTIVE_ACHIEVEMENTS_KEY = AchievementTracker::ACTIVE_ACHIEVEMENTS_KEY;
  static constexpr std::string_view GUN_LEVEL_SUFFIX = "_Level";

  static constexpr int DEFAULT_COINS = 0;
  static constexpr int DEFAULT_GOLD = 0;
  static constexpr int DEFAULT_STARS = 0;
  static constexpr int DEFAULT_LEVEL = 1;
  static constexpr std::string_view DEFAULT_NAME = "Player";
  static constexpr int DEFAULT_GUN_LEVEL = 1;
  static constexpr float DEFAULT_PROGRESS = 0.f;
  static constexpr int DEFAULT_COUNT = 0;
  static constexpr int DEFAULT_UPGRADE_LEVEL = 1;
  static constexpr int MIN_PLAYER_ID = 100000;
  static constexpr int MAX_PLAYER_ID = 999999;
  static constexpr float PROGRESS_PER_LEVEL = 100.f;

  static engine::Ref<PlayerDataManager> instance;

  // Prices: flat, whatever the current count or level.
  int grenadeCoinCost = 50;
  int AmmoCoinCost = 50;
  int MedkitCoinCost = 50;
  int airstrikeGoldCost = 100;
  int GasGoldCost = 200;
  int defenseGoldCost = 200;
  int backpackGoldCost = 150;
  int sniperCoinCost = 300;
  int machineGunnerCoinCost = 250;
  int artilleryCoinCost = 350;

  // The achievement list (all and shown), owned by the profile and saved with it.
  AchievementTracker achievements;

  void Awake() override;

  // Identity
  int GetPlayerID() const { return playerID; }
  const std::string& GetPlayerName() const { return playerName; }
  void SetPlayerName(std::string_view newName);
  static int GenerateRandomID();

  // Currencies, stars, score. Callers test the balance before UseCoins and UseGold.
  int GetCoins() const { return coins; }
  int GetGold() const { return gold; }
  int GetStars() const { return stars; }
  int GetScoreWave() const { return scoreWave; }
  void AddCoins(int amount);
  void UseCoins(int amount);
  bool SpendCoins(int amount);
  void AddGold(int amount);
  void UseGold(int amount);
  void AddStars(int amount);
  void Addscore(int amount);

  // Level and experience: 100 points a level.
  int GetPlayerLevel() const { return playerLevel; }
  float GetProgress() const { return progress; }
  void AddProgress(float amount);
  void SetPlayerLevel(int level);

  // Consumable items
  int GetGrenadeCount() const { return grenadeCount; }
  int GetMustardgasCount() const { return mustardgasCount; }
  int GetMedkitCount() const { return medkitCount; }
  int GetAmmoCount() const { return ammoCount; }
  int GetAirstrikeCount() const { return airstrikeCount; }
  void AddGrenades(int amount);
  void AddMustardgas(int amount);
  void AddMedkit(int amount);
  void AddAmmo(int amount);
  void AddAirstrikes(int amount);
  bool UseGrenade();
  bool UseMustardgas();
  bool UseMedkit();
  bool UseAmmo();
  bool UseAirstrike();
  bool BuyGrenade();
  bool BuyMustardgas();
  bool BuyMedkit();
  bool BuyAmmo();
  bool BuyAirstrike();

  // Upgrades
  int GetDefenseLevel() const { return defenseLevel; }
  int GetBackpackLevel() const { return backpackLevel; }
  int GetSniperLevel() const { return sniperLevel; }
  int GetMachineGunnerLevel() const { return machineGunnerLevel; }
  int GetArtilleryLevel() const { return artilleryLevel; }
  bool UpgradeDefense();
  bool UpgradeBackpack();
  bool UpgradeSniper();
  bool UpgradeMachineGunner();
  bool UpgradeArtillery();

  // The level the gun store stored for a gun: 0 for no name, 1 for a gun never upgraded.
  int GetGunLevel(std::string_view gunName) const;

  // Persistence
  void LoadPlayerData();
  // Every profile key and every achievement key, one flush.
  void SavePlayerData();
  // Erases the whole store, every subsystem's keys included, and starts a new profile.
  void ResetPlayerData();

  // Achievements
  void TriggerAchievementEvent(AchievementType type, int amount) { achievements.TriggerAchievementEvent(type, amount); }
  // Pays a completed achievement's 100 coins straight into the balance (no Coins report).
  bool ClaimReward(int achievementId);
  std::vector<std::shared_ptr<Achievement>> GetActiveAchievements() const {
    return achievements.GetActiveAchievements();
  }

 private:
  // One step after a change: the profile's save, or a report.
  struct Step {
    enum class Kind { Save, Achievement, Mission } kind;
    int type = 0;
    int amount = 0;
  };
  static Step Saved() { return {Step::Kind::Save}; }
  static Step Reported(AchievementType type, int amount = 1) {
    return {Step::Kind::Achievement, static_cast<int>(type), amount};
  }
  static Step Reported(MissionType type) { return {Step::Kind::Mission, static_cast<int>(type), 1}; }
  void Run(std::initializer_list<Step> steps);

  void AddCount(int& count, int amount);
  bool UseItem(int& count, std::initializer_list<Step> steps);
  // Pays price from the balance and adds one to what was bought.
  bool Purchase(int& balance, int price, int& bought, std::initializer_list<Step> steps);
  void SendLevelReports(int level);

  int playerID = 0;
  std::string playerName{DEFAULT_NAME};
  int coins = DEFAULT_COINS;
  int gold = DEFAULT_GOLD;
  int stars = DEFAULT_STARS;
  int playerLevel = DEFAULT_LEVEL;
  float progress = DEFAULT_PROGRESS;
  int grenadeCount = DEFAULT_COUNT;
  int mustardgasCount = DEFAULT_COUNT;
  int medkitCount = DEFAULT_COUNT;
  int ammoCount = DEFAULT_COUNT;
  int scoreWave = DEFAULT_COUNT;
  int airstrikeCount = DEFAULT_COUNT;
  int defenseLevel = DEFAULT_UPGRADE_LEVEL;
  int backpackLevel = DEFAULT_UPGRADE_LEVEL;
  int sniperLevel = DEFAULT_UPGRADE_LEVEL;
  int machineGunnerLevel = DEFAULT_UPGRADE_LEVEL;
  int artilleryLevel = DEFAULT_UPGRADE_LEVEL;

  struct IntField {
    std::string_view key;
    int PlayerDataManager::*field;
    int defaultValue;
  };
  // The integer fields after the ID, in stored order; progress (a float) and the name apart.
  static const IntField kIntFields[];
};

}  // namespace game
