#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/Goal.h"

namespace game {

class PlayerDataManager;

// Kinds of missions. The numbers are fixed: reports carry them.
enum class MissionType {
  None = 0,
  EnemySoldier = 1,
  Headshot = 2,
  Bodyshot = 3,
  Handshot = 4,
  Legshot = 5,
  Tank = 6,
  Airplane = 7,
  Boat = 8,
  RifleSoldier = 9,
  MachineGunnerKill = 10,
  ArtilleryGunnerKill = 11,
  SniperKill = 12,
  GasserKill = 13,
  MauserKill = 14,
  LeeEnfieldKill = 15,
  WinchesterKill = 16,
  Mp18Kill = 17,
  LewisGunKill = 18,
  CoinsEarn = 19,
  CoinsSpend = 20,
  GoldSpend = 21,
  Grenade = 22,
  MustardGas = 23,
  Artillery = 24,
  FirstAid = 25,
  AmmoBox = 26,
  LuckyWheel = 27,
  GroundEnemy = 28,
  AirEnemy = 29,
  PistolSoldier = 30,
  ShotgunSoldier = 31,
  MachineGunSoldier = 32,
  SniperSoldier = 33,
  LightTank = 34,
  BulletsFired = 35,
  PlayTime = 36,
  UseMedkit = 37,
};

struct Mission : Goal {
  MissionType Type = MissionType::None;
};

// The daily mission board: three missions dealt from the mission asset, counted from the
// reports of other components, paid on claim and dealt anew every 24 hours. One shared
// instance lives from the main menu on through every scene.
class MissionManager : public engine::Behaviour {
 public:
  using MissionType = game::MissionType;

  static constexpr int MAX_ACTIVE_MISSIONS = 3;
  static constexpr int DEFAULT_COIN_REWARD = 50;
  static constexpr double MISSION_REFRESH_INTERVAL = 86400.0;  // seconds
  static constexpr std::string_view LAST_MISSION_UPDATE_KEY = "LastMissionUpdateTime";
  static constexpr std::string_view ACTIVE_MISSIONS_KEY = "ActiveMissions";
  static constexpr std::string_view COMPLETED_MISSIONS_KEY = "CompletedMissions";
  static constexpr std::string_view STATE_KEY_FAMILY = "Mission";
  static constexpr std::string_view MISSIONS_ASSET = "ماموریت ها";

  static engine::Ref<MissionManager> instance;

  engine::Ref<PlayerDataManager> playerDataManager;
  // allMissions owns the records in line order; activeMissions shares those on offer, in the
  // order they were dealt.
  std::vector<std::shared_ptr<Mission>> allMissions;
  std::vector<std::shared_ptr<Mission>> activeMissions;

  void Awake() override;
  void Start() override;
  void Update() override;

  void TriggerMissionEvent(MissionType type, int amount);
  // Pays a completed, unclaimed mission through the profile and deals a replacement.
  bool ClaimReward(int missionId);
  std::vector<std::shared_ptr<Mission>> GetActiveMissions() const { return activeMissions; }
  // Time until the next deal, "HH:MM:SS".
  std::string GetRemainingTime() const;
  // Deals new missions when the day is over (or on a first start).
  void CheckMissionRefresh();

  void LoadMissions();
  void LoadMissionData();
  void SaveMissions();
  void SelectRandomMissions();
  void ResetMissions();
  void CompleteMission(Mission& mission);

  // One asset line as a mission (Id left 0): placeholder or number rules, white space folded.
  static Mission ParseMissionLine(std::string_view line);
  static MissionType DetectMissionType(std::string_view description);

 private:
  // The board works only once it found the profile and loaded; until then (or without a
  // profile) it neither counts nor writes.
  bool loaded_ = false;
};

}  // namespace game
