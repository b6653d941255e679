/*
 * Deals a board of missions, counts play events towards them and pays coins when one is claimed.
 * Start parses the mission asset and lays the stored state over it, and from then on Update checks
 * frame by frame whether the refresh interval has passed. allMissions holds the parsed lines and
 * activeMissions points at some of the same objects, so progress made through one list shows in
 * the other. Changes to the board or to a mission end in SaveMissions, while the time of the deal
 * is stored on its own.
 */
#include "game/progression/MissionManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Timer.h"
#include "engine/text/Shape.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/GoalText.h"
#include "game/progression/MenuManager.h"
#include "game/progression/SharedInstance.h"

namespace game {
namespace {

// Tested in this order; the first hit decides. Persian keheh and yeh; a zero-width
// non-joiner follows کمک. The last test is ours: nothing else names the medical kit that
// the profile reports, so such a mission could never advance.
constexpr goal_text::Keyword<MissionType> kKeywords[] = {
    {"سرباز دشمن", "", MissionType::EnemySoldier},
    {"تانک دشمن", "", MissionType::Tank},
    {"هواپیما دشمن", "", MissionType::Airplane},
    {"قایق دشمن", "", MissionType::Boat},
    {"سرباز رایفل دار", "", MissionType::RifleSoldier},
    {"تیربارچی", "", MissionType::MachineGunnerKill},
    {"توپچی", "", MissionType::ArtilleryGunnerKill},
    {"تک تیرانداز", "دشمن را شکست دهید", MissionType::SniperKill},
    {"تفنگ gasser", "", MissionType::GasserKill},
    {"تفنگ mauser", "", MissionType::MauserKill},
    {"تفنگ lee\u2013enfield", "", MissionType::LeeEnfieldKill},
    {"تفنگ winchester", "", MissionType::WinchesterKill},
    {"تفنگ mp18", "", MissionType::Mp18Kill},
    {"تفنگ lewis gun", "", MissionType::LewisGunKill},
    {"سکه بدست آورید", "", MissionType::CoinsEarn},
    {"سکه خرج کنید", "", MissionType::CoinsSpend},
    {"طلا خرج کنید", "", MissionType::GoldSpend},
    {"مد کیت", "", MissionType::GoldSpend},
    {"نارنجک", "", MissionType::Grenade},
    {"گاز خردل", "", MissionType::MustardGas},
    {"پشتیبانی توپخانه", "", MissionType::Artillery},
    {"جعبه کمک\u200cهای اولیه", "", MissionType::FirstAid},
    {"جعبه مهمات", "", MissionType::AmmoBox},
    {"گردونه شانس", "", MissionType::LuckyWheel},
    {"دشمن زمینی", "", MissionType::GroundEnemy},
    {"دشمن هوایی", "", MissionType::AirEnemy},
    {"سرباز پیستول دار", "", MissionType::PistolSoldier},
    {"سرباز شات گان دار", "", MissionType::ShotgunSoldier},
    {"سرباز مسلسل دار", "", MissionType::MachineGunSoldier},
    {"سرباز تک تیرانداز", "", MissionType::SniperSoldier},
    {"تانک سبک", "", MissionType::LightTank},
    {"گلوله شلیک کنید", "", MissionType::BulletsFired},
    {"دقیقه در بازی بمانید", "", MissionType::PlayTime},
    {"کیت پزشکی", "", MissionType::UseMedkit},
};

// A letter in a mission line that stands for a number, drawn from min to max when the line is
// parsed.
struct Placeholder {
  char letter;
  int min;
  int max;  // inclusive
};
// Tried in this order, and the first letter found in a line is the only one filled.
constexpr Placeholder kPlaceholders[] = {{'X', 1, 5}, {'Y', 6, 10}, {'Z', 11, 20}, {'G', 50, 100}};

std::optional<engine::Clock::TimePoint> LastUpdateTime() {
  // Asked every frame; the text changes once a day, so its reading is kept with the store's
  // version.
  static uint64_t readAt = 0;
  // Empty when the stored text cannot be read, which callers treat as no deal yet.
  static std::optional<engine::Clock::TimePoint> read;
  const engine::Prefs& prefs = engine::Prefs::Current();
  if (prefs.version() != readAt) {
    read = engine::Clock::ParseIso8601(prefs.GetString(MissionManager::LAST_MISSION_UPDATE_KEY));
    readAt = prefs.version();
  }
  return read;
}

// Whole seconds on both sides: the stored time keeps no fraction, so the present must not either.
long long SecondsSince(engine::Clock::TimePoint then) {
  using namespace std::chrono;
  // Negative when `then` lies in the future: CheckMissionRefresh tests for that and
  // GetRemainingTime clamps it to 0.
  return duration_cast<seconds>(floor<seconds>(engine::Clock::UtcNow()) - floor<seconds>(then)).count();
}

// A placeholder letter counts only standing alone, not inside a word such as "Gasser".
bool StandsAlone(const std::u32string& text, size_t at) {
  // Any other non-ASCII neighbour, such as a Persian letter, counts as part of a word, so a letter
  // glued to it is left alone. The start and end of the text count as gaps.
  auto apart = [](char32_t c) {
    if (goal_text::IsWhiteSpace(c)) return true;
    if (c < 0x80) return !((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'));
    return c == 0x060C || c == 0x061B || c == 0x061F;  // Arabic comma, semicolon, question mark
  };
  return (at == 0 || apart(text[at - 1])) && (at + 1 >= text.size() || apart(text[at + 1]));
}

// The one state that outlives a daily reset: finished, but the coins not yet collected.
bool Unpaid(const std::shared_ptr<Mission>& mission) { return mission->IsCompleted && !mission->IsRewardClaimed; }

void StoreUpdateTimeNow() {
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetString(MissionManager::LAST_MISSION_UPDATE_KEY, engine::Clock::ToIso8601(engine::Clock::UtcNow()));
  prefs.Save();
}

}  // namespace

engine::Ref<MissionManager> MissionManager::instance;

void MissionManager::Awake() { ClaimSharedInstance(*this, instance); }

// Without a profile loaded_ stays false, which turns Update, TriggerMissionEvent and ClaimReward
// into no-ops.
void MissionManager::Start() {
  playerDataManager = PlayerDataManager::instance;
  if (!playerDataManager) {
    engine::Log::Warning("MissionManager found no player profile; the mission board stays empty");
    return;
  }
  loaded_ = true;
  // Must come before the refresh check: a deal draws from allMissions and saves the board, so on
  // an empty list it would overwrite the stored active ids with nothing.
  LoadMissions();
  CheckMissionRefresh();
}

void MissionManager::Update() {
  if (loaded_) CheckMissionRefresh();
}

void MissionManager::LoadMissions() {
  allMissions.clear();
  activeMissions.clear();
  const auto text = engine::Resources::LoadText(MISSIONS_ASSET);
  if (!text) return;
  const std::vector<std::string> entries = goal_text::SplitEntries(*text);
  for (size_t i = 0; i < entries.size(); ++i) {
    // A blank entry is skipped but still uses up its number: with a blank second entry the third
    // keeps Id 3, and so its stored state.
    if (entries[i].empty()) continue;
    auto mission = std::make_shared<Mission>(ParseMissionLine(entries[i]));
    mission->Id = static_cast<int>(i) + 1;
    allMissions.push_back(std::move(mission));
  }
  // Needs the Ids set above, since the stored keys are built from them.
  LoadMissionData();

  const std::string active = engine::Prefs::Current().GetString(ACTIVE_MISSIONS_KEY);
  for (int id : goal_text::ParseIds(active, ACTIVE_MISSIONS_KEY)) {
    auto mission = FindGoal(allMissions, id);
    // Ids that match no line of the asset are dropped, and a repeated id takes one place only.
    if (mission && !Holds(activeMissions, mission)) activeMissions.push_back(mission);
  }
}

void MissionManager::LoadMissionData() {
  const engine::Prefs& prefs = engine::Prefs::Current();
  for (const auto& mission : allMissions) LoadGoalState(prefs, STATE_KEY_FAMILY, *mission);
}

// Stores every mission, not just the board, because a claimed mission has left the board but must
// stay completed until the next reset. The completed list includes claimed missions; loading takes
// completion from the per-mission state instead.
void MissionManager::SaveMissions() {
  engine::Prefs& prefs = engine::Prefs::Current();
  std::vector<int> completed;
  for (const auto& mission : allMissions) {
    StoreGoalState(prefs, STATE_KEY_FAMILY, *mission);
    if (mission->IsCompleted) completed.push_back(mission->Id);
  }
  const std::string active = goal_text::JoinIds(IdsOf(activeMissions));
  const std::string done = goal_text::JoinIds(completed);
  prefs.SetString(ACTIVE_MISSIONS_KEY, active);
  prefs.SetString(COMPLETED_MISSIONS_KEY, done);
  prefs.Save();
  engine::Log::Info("Missions saved; active: [{}], completed: [{}]", active, done);
}

void MissionManager::CheckMissionRefresh() {
  const auto last = LastUpdateTime();
  if (!last) {
    // First start, or a stored time we cannot read: a new deal without a reset.
    StoreUpdateTimeNow();
    SelectRandomMissions();
    return;
  }
  if (SecondsSince(*last) < 0) {
    engine::Log::Warning("The stored mission deal time {} lies in the future; the day counts from now",
                         engine::Prefs::Current().GetString(LAST_MISSION_UPDATE_KEY));
    StoreUpdateTimeNow();
    // A board that already holds missions is kept, so a clock set back brings no new deal.
    if (activeMissions.empty()) SelectRandomMissions();
    return;
  }
  if (SecondsSince(*last) >= static_cast<long long>(MISSION_REFRESH_INTERVAL)) {
    // The order matters: the reset first makes paid missions drawable again, and run after the
    // deal it would sweep the new missions off the board. Without the new time stored, the next
    // frame would deal again.
    ResetMissions();
    SelectRandomMissions();
    StoreUpdateTimeNow();
  }
}

void MissionManager::ResetMissions() {
  for (const auto& mission : allMissions) {
    // A completed mission whose reward is still unpaid keeps its state.
    if (Unpaid(mission)) continue;
    mission->Clear();
  }
  // ... and stays on the board until it is claimed.
  std::erase_if(activeMissions, [](const auto& m) { return !Unpaid(m); });
  SaveMissions();
  // The menu's slots still show the old deal: refresh them once the new one is in place.
  if (auto* menu = FindObjectOfType<MenuManager>()) {
    // The menu may be gone when the timer fires, so the reference is tested again inside the
    // callback.
    engine::Ref<MenuManager> target(menu);
    engine::Timer::After(menu->gameObject(), 1.f, [target] {
      if (target) target->UpdateUI();
    });
  }
}

void MissionManager::SelectRandomMissions() {
  // Completed missions whose reward is unpaid keep (or get back) their place; the deal fills
  // the rest of the board.
  std::erase_if(activeMissions, [](const auto& m) { return !Unpaid(m); });
  for (const auto& mission : allMissions) {
    if (static_cast<int>(activeMissions.size()) >= MAX_ACTIVE_MISSIONS) break;
    if (Unpaid(mission) && !Holds(activeMissions, mission)) activeMissions.push_back(mission);
  }
  std::vector<std::shared_ptr<Mission>> candidates;
  // Only completed missions are left on the board here, so no candidate can already have a place.
  for (const auto& mission : allMissions) {
    if (!mission->IsCompleted) candidates.push_back(mission);
  }
  if (candidates.empty()) {
    // Every mission is done: start the list over, all but the unpaid ones.
    for (const auto& mission : allMissions) {
      if (Holds(activeMissions, mission)) continue;
      mission->Clear();
      candidates.push_back(mission);
    }
  }
  while (static_cast<int>(activeMissions.size()) < MAX_ACTIVE_MISSIONS && !candidates.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    activeMissions.push_back(candidates[static_cast<size_t>(pick)]);
    // Taking the pick out of the pool keeps a mission from being dealt twice.
    candidates.erase(candidates.begin() + pick);
  }
  SaveMissions();
}

// Advances every unfinished mission of this type on the board, so two of the same type both count
// one event. With Target 10 and Progress 8, an amount of 5 gives 13 and completes the mission. No
// coins are paid here; that waits for ClaimReward.
void MissionManager::TriggerMissionEvent(MissionType type, int amount) {
  if (!loaded_) return;
  for (const auto& mission : activeMissions) {
    if (mission->Type != type || mission->IsCompleted) continue;
    mission->Progress = SaturatingAdd(mission->Progress, amount);
    // One save below covers the completion too.
    if (mission->Progress >= mission->Target) mission->IsCompleted = true;
  }
  SaveMissions();
}

// Returns false, changing nothing, for an unknown id, an unfinished mission or one already paid.
// The search covers allMissions, so a mission need not be on the board to be claimed.
bool MissionManager::ClaimReward(int missionId) {
  if (!loaded_) return false;
  auto mission = FindGoal(allMissions, missionId);
  if (!mission || !mission->IsCompleted || mission->IsRewardClaimed) return false;
  // Set before the coins are added, so a second claim for the same mission is refused from here
  // on.
  mission->IsRewardClaimed = true;
  if (playerDataManager) playerDataManager->AddCoins(mission->CoinReward);
  std::erase(activeMissions, mission);

  std::vector<std::shared_ptr<Mission>> candidates;
  for (const auto& other : allMissions) {
    // The mission just claimed is still completed, so it cannot be drawn as its own replacement.
    if (!other->IsCompleted && !Holds(activeMissions, other)) candidates.push_back(other);
  }
  // A claim of an unpaid mission from an earlier day may leave the board full.
  if (!candidates.empty() && static_cast<int>(activeMissions.size()) < MAX_ACTIVE_MISSIONS) {
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    activeMissions.push_back(candidates[static_cast<size_t>(pick)]);
  }
  SaveMissions();
  return true;
}

// Finishes a mission without touching Progress, which may stay below Target.
void MissionManager::CompleteMission(Mission& mission) {
  if (mission.IsCompleted) return;
  mission.IsCompleted = true;
  SaveMissions();
}

std::string MissionManager::GetRemainingTime() const {
  const auto last = LastUpdateTime();
  if (!last) return "00:00:00";
  // A stored time in the future counts as now.
  const float remaining =
      static_cast<float>(MISSION_REFRESH_INTERVAL - static_cast<double>(std::max(0LL, SecondsSince(*last))));
  if (remaining <= 0.f) return "00:00:00";
  // For 3725 seconds left: 1 hour, then 125 / 60 gives 2 minutes, then 5 seconds, shown as
  // "01:02:05".
  const int hours = static_cast<int>(remaining / 3600.f);
  const int minutes = static_cast<int>(std::fmod(remaining, 3600.f) / 60.f);
  const int seconds = static_cast<int>(std::fmod(remaining, 60.f));
  return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

// Finds the target in three steps: a placeholder letter filled with a random number, else a number
// already in parentheses, else a plain count, which is then put in parentheses so that
// descriptions look alike. A line with none of these gets a target of 1.
Mission MissionManager::ParseMissionLine(std::string_view line) {
  Mission mission;
  std::string text(line);
  std::optional<int> target;
  // Decoded so that positions count whole characters; in UTF-8 a Persian letter takes several
  // bytes.
  const std::u32string letters = engine::text::DecodeUtf8(line);
  for (const Placeholder& placeholder : kPlaceholders) {
    std::vector<size_t> places;
    for (size_t at = 0; at < letters.size(); ++at) {
      if (letters[at] == static_cast<char32_t>(placeholder.letter) && StandsAlone(letters, at)) places.push_back(at);
    }
    if (places.empty()) continue;
    // Range leaves out its upper bound, hence the + 1: X gives 1 to 5. Every place of the letter
    // gets this same number.
    target = engine::Random::Range(placeholder.min, placeholder.max + 1);
    const std::u32string number = engine::text::DecodeUtf8(fmt::format("({})", *target));
    std::u32string filled = letters;
    // Filled from the back, because "(12)" is longer than the letter it replaces and would shift
    // the places after it.
    for (auto at = places.rbegin(); at != places.rend(); ++at) filled.replace(*at, 1, number);
    text = engine::text::EncodeUtf8(filled);
    break;
  }
  if (!target) target = goal_text::FindNumberInParentheses(text);
  if (!target) {
    target = goal_text::FindCount(text, false);
    if (target) text = goal_text::ParenthesizeNumbers(text);
  }
  mission.Target = target.value_or(1);
  mission.Description = goal_text::CollapseWhiteSpace(text);
  // Detection runs on the collapsed text, since the keywords are written with single blanks and a
  // doubled one would miss.
  mission.Type = DetectMissionType(mission.Description);
  mission.CoinReward = DEFAULT_COIN_REWARD;
  return mission;
}

// ASCII case is ignored, so "Gasser" meets the keyword "gasser". Order decides overlaps: a line
// with "سرباز تک تیرانداز" is SniperKill if it also holds "دشمن را شکست دهید", and can reach
// SniperSoldier only without it.
MissionManager::MissionType MissionManager::DetectMissionType(std::string_view description) {
  return goal_text::DetectKind(description, kKeywords, MissionType::None);
}

}  // namespace game
