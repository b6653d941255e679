#include "content/Scenes.h"

#include "content/AimingSetup.h"
#include "content/BattleScene.h"
#include "content/RewardPanels.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MissionManager.h"

namespace content {

void BuildMainMenuScene() {
  engine::GameObject& managers = engine::GameObject::Create("PlayerData", nullptr, false);
  managers.AddComponent<game::PlayerDataManager>();
  managers.AddComponent<game::MissionManager>();
  managers.SetActive(true);
}

void RegisterScenes() {
  engine::SceneManager::ClearBuildList();
  engine::SceneManager::AddScene("MainMenu", BuildMainMenuScene);
  engine::SceneManager::AddScene(std::string(kBattleSceneName), BuildBattleScene);
  // The reward panels on their own, for looking at them.
  engine::SceneManager::AddScene("rewards", BuildRewardsScene);
  engine::SceneManager::AddScene("rewards-demo", BuildRewardsDemoScene);
  // The sniper's scope and the settings panel, for looking at them.
  engine::SceneManager::AddScene("battle-scope", BuildBattleScopeDemoScene);
  engine::SceneManager::AddScene("battle-settings", BuildBattleSettingsDemoScene);
}

}  // namespace content
