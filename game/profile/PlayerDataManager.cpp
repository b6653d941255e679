/*
 * Keeps the player's profile in memory and writes the whole of it to the preference store after a
 * change. Awake claims the shared instance and loads the profile, or creates one when the store
 * has none. Most changes to items and upgrades pass through AddCount, UseItem or Purchase, which
 * alter the fields first and then save; the last two hand Run an ordered list of steps: a save, an
 * achievement report or a mission report. Loading, saving and the defaults of a new profile all
 * walk the same table of integer fields.
 */
#include "game/profile/PlayerDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "game/progression/SharedInstance.h"

namespace game {

engine::Ref<PlayerDataManager> PlayerDataManager::instance;

// Each row ties a store key to a member and its default. A new integer field needs a row here, or
// it is neither loaded nor saved; changing a key makes existing profiles fall back to the default
// for that field.
const PlayerDataManager::IntField PlayerDataManager::kIntFields[] = {
    {COINS_KEY, &PlayerDataManager::coins, DEFAULT_COINS},
    {GOLD_KEY, &PlayerDataManager::gold, DEFAULT_GOLD},
    {STARS_KEY, &PlayerDataManager::stars, DEFAULT_STARS},
    {LEVEL_KEY, &PlayerDataManager::playerLevel, DEFAULT_LEVEL},
    {GRENADE_COUNT_KEY, &PlayerDataManager::grenadeCount, DEFAULT_COUNT},
    {Mustardgas_COUNT_KEY, &PlayerDataManager::mustardgasCount, DEFAULT_COUNT},
    {Medkit_COUNT_KEY, &PlayerDataManager::medkitCount, DEFAULT_COUNT},
    {Ammo_COUNT_KEY, &PlayerDataManager::ammoCount, DEFAULT_COUNT},
    {ScoreWave_COUNT_KEY, &PlayerDataManager::scoreWave, DEFAULT_COUNT},
    {AIRSTRIKE_COUNT_KEY, &PlayerDataManager::airstrikeCount, DEFAULT_COUNT},
    {DEFENSE_LEVEL_KEY, &PlayerDataManager::defenseLevel, DEFAULT_UPGRADE_LEVEL},
    {BACKPACK_LEVEL_KEY, &PlayerDataManager::backpackLevel, DEFAULT_UPGRADE_LEVEL},
    {SNIPER_LEVEL_KEY, &PlayerDataManager::sniperLevel, DEFAULT_UPGRADE_LEVEL},
    {MACHINEGUNNER_LEVEL_KEY, &PlayerDataManager::machineGunnerLevel, DEFAULT_UPGRADE_LEVEL},
    {ARTILLERY_LEVEL_KEY, &PlayerDataManager::artilleryLevel, DEFAULT_UPGRADE_LEVEL},
};

void PlayerDataManager::Awake() {
  // Only the copy that wins the claim loads, so a duplicate never touches the store.
  if (ClaimSharedInstance(*this, instance)) LoadPlayerData();
}

// --- identity ---------------------------------------------------------------------------

void PlayerDataManager::SetPlayerName(std::string_view newName) {
  if (newName.empty()) return;
  playerName = newName;
  SavePlayerData();
}

int PlayerDataManager::GenerateRandomID() { return engine::Random::Range(MIN_PLAYER_ID, MAX_PLAYER_ID + 1); }

// --- currencies -------------------------------------------------------------------------

void PlayerDataManager::AddCoins(int amount) {
  if (amount <= 0) return;
  coins = SaturatingAdd(coins, amount);
  // Reports the amount and not the call: AddCoins(25) reports 25, while item reports use the
  // default of 1.
  Run({Saved(), Reported(AchievementType::Coins, amount)});
}

void PlayerDataManager::UseCoins(int amount) {
  if (amount <= 0) return;
  coins = SaturatingAdd(coins, -static_cast<long long>(amount));
  SavePlayerData();
}

// Tells whether the balance covers the amount, and takes it only then. With 30 coins, 50 gives
// false and changes nothing; 0 gives true without a save.
bool PlayerDataManager::SpendCoins(int amount) {
  const bool enough = coins >= amount;
  if (amount > 0 && enough) UseCoins(amount);
  return enough;
}

void PlayerDataManager::AddGold(int amount) {
  if (amount <= 0) return;
  gold = SaturatingAdd(gold, amount);
  Run({Saved(), Reported(AchievementType::Gold, amount)});
}

void PlayerDataManager::UseGold(int amount) {
  if (amount <= 0) return;
  gold = SaturatingAdd(gold, -static_cast<long long>(amount));
  SavePlayerData();
}

void PlayerDataManager::AddStars(int amount) {
  if (amount <= 0) return;
  stars = SaturatingAdd(stars, amount);
  SavePlayerData();
}

// Adds to the running total that the leaderboard reads through GetScoreWave.
void PlayerDataManager::Addscore(int amount) { AddCount(scoreWave, amount); }

// --- level and experience ---------------------------------------------------------------

void PlayerDataManager::AddProgress(float amount) {
  // NaN would pass the negative test below, since its comparisons are false, and would then be
  // stored as the progress. Infinity would turn the rest into infinity minus infinity, again NaN.
  if (!std::isfinite(amount)) {
    engine::Log::Warning("AddProgress ignores {}", amount);
    return;
  }
  if (amount < 0.f) return;
  // The levels gained come from one division: subtracting 100 at a time never ends once the
  // sum is too large for a float step of 100, and would save once per level.
  const double total = static_cast<double>(progress) + static_cast<double>(amount);
  // With progress 80 and amount 250 the total is 330: three levels and a rest of 30, so level 1
  // becomes 4 and levels 2 to 4 are reported.
  const double levels = std::floor(total / PROGRESS_PER_LEVEL);
  if (levels >= 1.0) {
    const float rest = static_cast<float>(total - levels * PROGRESS_PER_LEVEL);
    // The cast to float can round a rest just under 100 up to 100; the clamp keeps progress below
    // a full level.
    progress = std::clamp(rest, 0.f, std::nextafter(PROGRESS_PER_LEVEL, 0.f));
    // Worked out in long long because playerLevel + 1 overflows an int at the highest level.
    // There, first ends up one above last, an empty range.
    const long long first = static_cast<long long>(playerLevel) + 1;
    // A huge amount gives more levels than a long long can hold, and casting that is undefined, so
    // levels is cut to 4e9 first. That still exceeds the int range, so the outer limit decides the
    // result.
    const long long last = std::min<long long>(std::numeric_limits<int>::max(),
                                               static_cast<long long>(playerLevel) +
                                                   static_cast<long long>(std::min(levels, 4e9)));
    playerLevel = static_cast<int>(last);
    achievements.CountLevelReports(first, last);
  } else {
    progress = static_cast<float>(total);
  }
  SavePlayerData();
}

// Sets the level outright and leaves progress alone. The reports come before the save because the
// save writes the achievements too.
void PlayerDataManager::SetPlayerLevel(int level) {
  if (level <= 0) return;
  playerLevel = level;
  SendLevelReports(level);
  SavePlayerData();
}

void PlayerDataManager::SendLevelReports(int level) {
  // One report per ten levels passed, up to fifty; a report of 0 still runs the completion test.
  for (int threshold : {10, 20, 30, 40, 50}) {
    // Level 25 sends 1, 1, 0, 0, 0.
    TriggerAchievementEvent(AchievementType::LevelUp, level >= threshold ? 1 : 0);
  }
}

// --- items ------------------------------------------------------------------------------

void PlayerDataManager::AddGrenades(int amount) { AddCount(grenadeCount, amount); }
void PlayerDataManager::AddMustardgas(int amount) { AddCount(mustardgasCount, amount); }
void PlayerDataManager::AddMedkit(int amount) { AddCount(medkitCount, amount); }
void PlayerDataManager::AddAmmo(int amount) { AddCount(ammoCount, amount); }
void PlayerDataManager::AddAirstrikes(int amount) { AddCount(airstrikeCount, amount); }

// The braces only describe the steps; nothing is reported or saved unless UseItem finds an item to
// take.
bool PlayerDataManager::UseGrenade() { return UseItem(grenadeCount, {Reported(AchievementType::Grenade), Saved()}); }

bool PlayerDataManager::UseMustardgas() {
  return UseItem(mustardgasCount, {Reported(AchievementType::MustardGas), Reported(MissionType::MustardGas), Saved()});
}

bool PlayerDataManager::UseMedkit() { return UseItem(medkitCount, {Saved(), Reported(MissionType::UseMedkit)}); }

bool PlayerDataManager::UseAmmo() { return UseItem(ammoCount, {Saved(), Reported(AchievementType::AmmoBox)}); }

bool PlayerDataManager::UseAirstrike() {
  return UseItem(airstrikeCount, {Reported(AchievementType::Artillery), Reported(MissionType::Artillery), Saved()});
}

bool PlayerDataManager::BuyGrenade() {
  return Purchase(coins, grenadeCoinCost, grenadeCount, {Saved(), Reported(AchievementType::Grenade)});
}

bool PlayerDataManager::BuyMustardgas() { return Purchase(gold, GasGoldCost, mustardgasCount, {Saved()}); }

bool PlayerDataManager::BuyMedkit() { return Purchase(coins, MedkitCoinCost, medkitCount, {Saved()}); }

bool PlayerDataManager::BuyAmmo() { return Purchase(coins, AmmoCoinCost, ammoCount, {Saved()}); }

// Buying sends the same mission and achievement types as UseAirstrike, each with an amount of 1.
bool PlayerDataManager::BuyAirstrike() {
  return Purchase(gold, airstrikeGoldCost, airstrikeCount,
                  {Saved(), Reported(MissionType::Artillery), Reported(AchievementType::Artillery)});
}

// --- upgrades ---------------------------------------------------------------------------

bool PlayerDataManager::UpgradeDefense() {
  // An upgrade is a purchase whose bought count is the level, so it rises by one each time.
  return Purchase(gold, defenseGoldCost, defenseLevel, {Saved(), Reported(AchievementType::DefenseUpgrade)});
}

bool PlayerDataManager::UpgradeBackpack() {
  return Purchase(gold, backpackGoldCost, backpackLevel, {Saved(), Reported(AchievementType::BackpackUpgrade)});
}

bool PlayerDataManager::UpgradeSniper() {
  return Purchase(coins, sniperCoinCost, sniperLevel, {Saved(), Reported(AchievementType::SniperUpgrade)});
}

bool PlayerDataManager::UpgradeMachineGunner() {
  return Purchase(coins, machineGunnerCoinCost, machineGunnerLevel,
                  {Saved(), Reported(AchievementType::MachineGunnerUpgrade)});
}

bool PlayerDataManager::UpgradeArtillery() {
  return Purchase(coins, artilleryCoinCost, artilleryLevel,
                  {Saved(), Reported(AchievementType::ArtilleryGunnerUpgrade)});
}

// Reads the store directly, under the name plus the suffix ("Rifle" gives "Rifle_Level"). Gun
// levels are not profile fields, so SavePlayerData does not write them.
int PlayerDataManager::GetGunLevel(std::string_view gunName) const {
  if (gunName.empty()) return 0;
  const std::string key = std::string(gunName) + std::string(GUN_LEVEL_SUFFIX);
  const engine::Prefs& prefs = engine::Prefs::Current();
  return prefs.HasKey(key) ? prefs.GetInt(key, DEFAULT_GUN_LEVEL) : DEFAULT_GUN_LEVEL;
}

// --- shared steps -----------------------------------------------------------------------

void PlayerDataManager::Run(std::initializer_list<Step> steps) {
  // Steps run in the order listed. kind also decides which enum the plain int in type is cast back
  // to, so the two must match; the Reported overloads see to that.
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Kind::Save:
        SavePlayerData();
        break;
      case Step::Kind::Achievement:
        TriggerAchievementEvent(static_cast<AchievementType>(step.type), step.amount);
        break;
      case Step::Kind::Mission:
        // Without a mission board the report is dropped and the remaining steps still run.
        if (MissionManager::instance)
          MissionManager::instance->TriggerMissionEvent(static_cast<MissionType>(step.type), step.amount);
        break;
    }
  }
}

// Unlike AddCoins, lets 0 through, which changes nothing but still saves.
void PlayerDataManager::AddCount(int& count, int amount) {
  if (amount < 0) return;
  count = SaturatingAdd(count, amount);
  SavePlayerData();
}

// count refers to the profile's own field, so the save among the steps already sees the item gone.
// At zero no step runs.
bool PlayerDataManager::UseItem(int& count, std::initializer_list<Step> steps) {
  if (count <= 0) return false;
  count -= 1;
  Run(steps);
  return true;
}

// A balance equal to the price is enough: 50 coins at a price of 50 leave 0. Both fields change
// before the steps run, so one save holds the payment together with what was bought.
bool PlayerDataManager::Purchase(int& balance, int price, int& bought, std::initializer_list<Step> steps) {
  if (balance < price) return false;
  balance = SaturatingAdd(balance, -static_cast<long long>(price));
  bought = SaturatingAdd(bought, 1);
  Run(steps);
  return true;
}

// --- persistence ------------------------------------------------------------------------

void PlayerDataManager::LoadPlayerData() {
  const engine::Prefs& prefs = engine::Prefs::Current();
  // The player ID marks an existing profile, as every save writes it. Any other key that is absent
  // takes its default, so a store without a newer field still loads.
  if (prefs.HasKey(PLAYER_ID_KEY)) {
    playerID = prefs.GetInt(PLAYER_ID_KEY, 0);
    playerName = prefs.GetString(PLAYER_NAME_KEY, DEFAULT_NAME);
    progress = prefs.GetFloat(PROGRESS_KEY, DEFAULT_PROGRESS);
    for (const IntField& f : kIntFields) this->*f.field = prefs.GetInt(f.key, f.defaultValue);
    achievements.LoadAchievements();
    return;
  }
  playerID = GenerateRandomID();
  playerName = DEFAULT_NAME;
  progress = DEFAULT_PROGRESS;
  for (const IntField& f : kIntFields) this->*f.field = f.defaultValue;
  achievements.InitializeAchievements();
  // Saved at once, after the achievements are set up, so the next start finds this ID instead of
  // drawing another.
  SavePlayerData();
}

void PlayerDataManager::SavePlayerData() {
  engine::Prefs& prefs = engine::Prefs::Current();
  prefs.SetInt(PLAYER_ID_KEY, playerID);
  prefs.SetString(PLAYER_NAME_KEY, playerName);
  prefs.SetFloat(PROGRESS_KEY, progress);
  for (const IntField& f : kIntFields) prefs.SetInt(f.key, this->*f.field);
  // Achievements go into the same store before the flush, so they are written along with the
  // fields.
  achievements.WriteAchievements(prefs);
  prefs.Save();
  engine::Log::Info("Player data saved (level {}, coins {}, gold {})", playerLevel, coins, gold);
}

void PlayerDataManager::ResetPlayerData() {
  engine::Prefs::Current().DeleteAll();
  // With the store erased there is no player ID, so this takes the new-profile path and draws a
  // new ID.
  LoadPlayerData();
  // The board holds its missions in memory; without this it would write the old ones back.
  if (MissionManager* board = MissionManager::instance.get()) {
    board->LoadMissions();
    board->CheckMissionRefresh();
  }
}

bool PlayerDataManager::ClaimReward(int achievementId) {
  const std::optional<int> reward = achievements.Claim(achievementId);
  if (!reward) return false;
  // Added to the field directly, since AddCoins would also report the reward as coins earned. The
  // save that follows writes the achievements and the new balance together.
  coins = SaturatingAdd(coins, *reward);
  SavePlayerData();
  return true;
}

}  // namespace game
