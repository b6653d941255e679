#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/Goal.h"

namespace engine {
class Prefs;
}

namespace game {

// Kinds of achievements. The numbers are fixed: reports carry them.
enum class AchievementType {
  None = 0,
  EnemySoldier = 1,
  Tank = 2,
  Airplane = 3,
  Giant = 4,
  Headshot = 5,
  Bodyshot = 6,
  Handshot = 7,
  Legshot = 8,
  Boat = 9,
  BoatEnemy = 10,
  Grenade = 11,
  MustardGas = 12,
  Artillery = 13,
  FirstAid = 14,
  AmmoBox = 15,
  BackpackUpgrade = 16,
  DefenseUpgrade = 17,
  AllWeapons = 18,
  WeaponUpgrade = 19,
  WeaponSkin = 20,
  NoDamageWave = 21,
  Coins = 22,
  Gold = 23,
  StoryChapter1 = 24,
  StoryChapter2 = 25,
  StoryChapter3 = 26,
  StoryChapter4 = 27,
  StoryChapter5 = 28,
  TreasuryPurchase = 29,
  MachineGunnerUpgrade = 30,
  ArtilleryGunnerUpgrade = 31,
  SniperUpgrade = 32,
  LuckyWheel = 33,
  LevelUp = 34,
  DailyMission = 35,
  RateGame = 36,
  JoinChannel = 37,
};

struct Achievement : Goal {
  AchievementType Type = AchievementType::None;

  // The description without its leading numbering ("12- "), as the menu shows it.
  std::string GetDescriptionWithoutId() const;
};

// The achievement list of the player profile: every line of the asset, the four on show, and
// their stored state. Achievements count reports whether shown or not; the player works
// through the list from the top, four at a time.
class AchievementTracker {
 public:
  static constexpr std::string_view ACHIEVEMENTS_ASSET = "اچیومنت_های_بازی_Qorvex_نسخه1";
  static constexpr std::string_view ACTIVE_ACHIEVEMENTS_KEY = "ActiveAchievements";
  static constexpr std::string_view STATE_KEY_FAMILY = "Achievement";
  static constexpr int MAX_SHOWN_ACHIEVEMENTS = 4;
  static constexpr int DEFAULT_COIN_REWARD = 100;

  // allAchievements owns the records in line order; activeAchievements shares those on show.
  std::vector<std::shared_ptr<Achievement>> allAchievements;
  std::vector<std::shared_ptr<Achievement>> activeAchievements;

  // Rebuilds the list from the asset with no stored state; the first four go on show.
  void InitializeAchievements();
  // Rebuilds, then overlays the stored progress, flags and shown list.
  void LoadAchievements();
  // Writes every achievement's keys and the shown list, then flushes.
  void SaveAchievements();
  // The same writes without the flush, for a caller that flushes once for more.
  void WriteAchievements(engine::Prefs& prefs) const;

  void TriggerAchievementEvent(AchievementType type, int amount);
  // The level reports of every level from firstLevel to lastLevel (five per level, as the
  // profile sends them), counted without saving: the caller saves once. Beyond a hundred
  // levels the reports of each threshold are summed into one.
  void CountLevelReports(long long firstLevel, long long lastLevel);
  // Marks a completed, unclaimed achievement claimed and shows the next unclaimed one. Returns
  // the reward for the caller to pay, or nothing when there is nothing to claim. Saves nothing.
  std::optional<int> Claim(int achievementId);
  void CompleteAchievement(Achievement& achievement);
  std::vector<std::shared_ptr<Achievement>> GetActiveAchievements() const { return activeAchievements; }

  static AchievementType DetectAchievementType(std::string_view description);
  static int ParseTarget(std::string_view line);

 private:
  // A report without the save.
  void Count(AchievementType type, long long amount);
  // Shows unclaimed achievements (completed or not) in list order until four are on show.
  void FillShown();
};

}  // namespace game
