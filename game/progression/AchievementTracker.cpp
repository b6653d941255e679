/*
 * Builds achievements from the lines of a text asset, overlays the progress and flags kept in
 * Prefs, counts reports against them and hands back rewards. The wording of a line decides its
 * type and target, and its position gives the Id that keys the stored state, so reordering lines
 * attaches stored state to other achievements. Reports pass through Count, which changes records
 * in memory and leaves saving to its caller. activeAchievements shares its records with
 * allAchievements, so a rebuild has to refill both lists together.
 */
#include "game/progression/AchievementTracker.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "game/progression/GoalText.h"

namespace game {
namespace {

// Tested in this order; the first hit decides. Persian keheh and yeh; the zero-width
// non-joiners belong to the words.
constexpr goal_text::Keyword<AchievementType> kKeywords[] = {
    {"سرباز دشمن", "", AchievementType::EnemySoldier},
    {"تانک", "", AchievementType::Tank},
    {"هواپیما", "", AchievementType::Airplane},
    {"غول", "", AchievementType::Giant},
    {"قایق دشمن", "", AchievementType::Boat},
    {"دشمن سوار بر قایق", "", AchievementType::BoatEnemy},
    {"نارنجک", "", AchievementType::Grenade},
    {"گاز خردل", "", AchievementType::MustardGas},
    {"پشتیبانی توپخانه", "", AchievementType::Artillery},
    {"جعبه کمک\u200cهای اولیه", "", AchievementType::FirstAid},
    {"جعبه مهمات", "", AchievementType::AmmoBox},
    {"کوله\u200cپشتی", "", AchievementType::BackpackUpgrade},
    {"سنگر", "", AchievementType::DefenseUpgrade},
    {"همه سلاح\u200cها", "", AchievementType::AllWeapons},
    {"ارتقا دهید", "سلاح", AchievementType::WeaponUpgrade},
    {"اسکین سلاح", "", AchievementType::WeaponSkin},
    {"سکه", "", AchievementType::Coins},
    {"طلا", "", AchievementType::Gold},
    {"خزانه", "", AchievementType::TreasuryPurchase},
    {"تیربارچی", "", AchievementType::MachineGunnerUpgrade},
    {"توپچی", "", AchievementType::ArtilleryGunnerUpgrade},
    {"تک\u200cتیرانداز", "", AchievementType::SniperUpgrade},
    {"گردونه شانس", "", AchievementType::LuckyWheel},
    {"سطح", "", AchievementType::LevelUp},
    {"ماموریت روزانه", "", AchievementType::DailyMission},
    {"نظر دهید", "", AchievementType::RateGame},
    {"عضو شوید", "", AchievementType::JoinChannel},
};

}  // namespace

std::string Achievement::GetDescriptionWithoutId() const { return goal_text::StripNumbering(Description); }

void AchievementTracker::InitializeAchievements() {
  allAchievements.clear();
  activeAchievements.clear();
  const auto text = engine::Resources::LoadText(ACHIEVEMENTS_ASSET);
  // Both lists are cleared by now, so without the asset the tracker is simply empty and reports
  // count towards nothing.
  if (!text) return;
  const std::vector<std::string> entries = goal_text::SplitEntries(*text);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].empty()) continue;
    auto achievement = std::make_shared<Achievement>();
    // The number comes from the entry's position, not from how many records were kept: with a
    // blank second entry the records get Ids 1 and 3.
    achievement->Id = static_cast<int>(i) + 1;
    achievement->Description = entries[i];
    achievement->Target = ParseTarget(entries[i]);
    achievement->CoinReward = DEFAULT_COIN_REWARD;
    achievement->Type = DetectAchievementType(entries[i]);
    allAchievements.push_back(std::move(achievement));
  }
  FillShown();
}

void AchievementTracker::LoadAchievements() {
  InitializeAchievements();
  const engine::Prefs& prefs = engine::Prefs::Current();
  // State has to be read before the shown list is settled below, because the claimed flags decide
  // what may stay on show.
  for (const auto& achievement : allAchievements) LoadGoalState(prefs, STATE_KEY_FAMILY, *achievement);

  const std::string shown = prefs.GetString(ACTIVE_ACHIEVEMENTS_KEY);
  if (!shown.empty()) {
    // A stored list replaces the four that InitializeAchievements put up. Ids that match no line,
    // and repeated ids, are dropped.
    activeAchievements.clear();
    for (int id : goal_text::ParseIds(shown, ACTIVE_ACHIEVEMENTS_KEY)) {
      auto achievement = FindGoal(allAchievements, id);
      if (achievement && !Holds(activeAchievements, achievement)) activeAchievements.push_back(achievement);
    }
  }
  // A claimed achievement never goes back on show, also when the stored list is empty
  // because everything was claimed.
  std::erase_if(activeAchievements, [](const auto& a) { return a->IsCompleted && a->IsRewardClaimed; });
  // Tops the list up again when dropped ids or claimed entries left fewer than four.
  FillShown();
}

void AchievementTracker::WriteAchievements(engine::Prefs& prefs) const {
  for (const auto& achievement : allAchievements) StoreGoalState(prefs, STATE_KEY_FAMILY, *achievement);
  prefs.SetString(ACTIVE_ACHIEVEMENTS_KEY, goal_text::JoinIds(IdsOf(activeAchievements)));
}

void AchievementTracker::SaveAchievements() {
  engine::Prefs& prefs = engine::Prefs::Current();
  WriteAchievements(prefs);
  prefs.Save();
}

void AchievementTracker::TriggerAchievementEvent(AchievementType type, int amount) {
  Count(type, amount);
  SaveAchievements();
}

void AchievementTracker::Count(AchievementType type, long long amount) {
  engine::Log::Info("Achievement event {} {}", static_cast<int>(type), amount);
  for (const auto& achievement : allAchievements) {
    // Progress stops moving once an achievement is completed; later reports pass it by.
    if (achievement->Type != type || achievement->IsCompleted) continue;
    achievement->Progress = SaturatingAdd(achievement->Progress, amount);
    // The caller's save covers the completion too.
    if (achievement->Progress >= achievement->Target) achievement->IsCompleted = true;
  }
}

void AchievementTracker::CountLevelReports(long long firstLevel, long long lastLevel) {
  constexpr int kThresholds[] = {10, 20, 30, 40, 50};
  if (lastLevel < firstLevel) return;
  // A short range replays each level singly. Levels 12 to 31 make 20 levels times five thresholds,
  // so 100 calls to Count.
  if (lastLevel - firstLevel < 100) {
    for (long long level = firstLevel; level <= lastLevel; ++level) {
      // A report of 0 adds nothing but still runs the completion test, so an achievement whose
      // progress already reaches its target is completed by it.
      for (int threshold : kThresholds) Count(AchievementType::LevelUp, level >= threshold ? 1 : 0);
    }
    return;
  }
  // Levels of the range at or above each threshold.
  for (int threshold : kThresholds) {
    // For levels 5 to 200, threshold 10 gives 200 - 10 + 1 = 191 and threshold 50 gives 151; a
    // range starting at 60 gives 141 for all five. The outer max turns a range wholly below the
    // threshold into 0. As the sum arrives in one report, Progress can end further past Target
    // than with single reports.
    Count(AchievementType::LevelUp, std::max(0LL, lastLevel - std::max<long long>(firstLevel, threshold) + 1));
  }
}

std::optional<int> AchievementTracker::Claim(int achievementId) {
  auto achievement = FindGoal(allAchievements, achievementId);
  if (!achievement || !achievement->IsCompleted || achievement->IsRewardClaimed) return std::nullopt;
  // Must be set before FillShown runs, which would otherwise put the same achievement straight
  // back on show.
  achievement->IsRewardClaimed = true;
  std::erase(activeAchievements, achievement);
  // The newcomer is appended: with 1, 2, 3, 4 on show, claiming 2 leaves 1, 3, 4, 5. Once no
  // unclaimed ones remain the list just gets shorter.
  FillShown();
  return achievement->CoinReward;
}

// Completes without regard to Progress, which keeps its value, and saves at once; a second call
// does nothing.
void AchievementTracker::CompleteAchievement(Achievement& achievement) {
  if (achievement.IsCompleted) return;
  achievement.IsCompleted = true;
  SaveAchievements();
}

AchievementType AchievementTracker::DetectAchievementType(std::string_view description) {
  return goal_text::DetectKind(description, kKeywords, AchievementType::None);
}

// A line without a count, such as a do-it-once task, gets the target 1.
int AchievementTracker::ParseTarget(std::string_view line) { return goal_text::FindCount(line, true).value_or(1); }

void AchievementTracker::FillShown() {
  for (const auto& achievement : allAchievements) {
    if (static_cast<int>(activeAchievements.size()) >= MAX_SHOWN_ACHIEVEMENTS) return;
    // Completed but unpaid ones too: otherwise a reward earned off the board is never offered.
    if (!achievement->IsRewardClaimed && !Holds(activeAchievements, achievement)) {
      activeAchievements.push_back(achievement);
    }
  }
}

}  // namespace game
