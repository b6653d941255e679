#include "content/Scenes.h"

#include "content/BattleScene.h"
#include "content/MenuScene.h"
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
  BuildMenuScene();
}

void RegisterScenes() {
  engine::SceneManager::ClearBuildList();
  engine::SceneManager::AddScene("MainMenu", BuildMainMenuScene);
  engine::SceneManager::AddScene(std::string(kBattleSceneName), BuildBattleScene);
}

}  // namespace content
