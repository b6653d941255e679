#include "content/Scenes.h"

#include <mutex>

#include "content/AimingSetup.h"
#include "content/BattleScene.h"
#include "content/MenuScene.h"
#include "content/PlayerArsenal.h"
#include "content/RewardPanels.h"
#include "content/SoundLibrary.h"
#include "content/templates/EnemyTemplates.h"
#include "content/Visuals.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/render/Camera.h"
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
  // What a load in the background does off the main thread: the sounds (read from the data
  // directory, or made and kept there) and the coast's last navigation bake, read ahead. The
  // builder hands that bake on; the coast's geometry decides at once whether it still holds.
  struct ReadAhead {
    std::mutex mutex;
    std::shared_ptr<engine::NavMeshData> bake;
  };
  auto readAhead = std::make_shared<ReadAhead>();
  const std::string directory = engine::Engine::Current().dataDirectory();
  engine::SceneManager::AddScene(engine::SceneDefinition{
      std::string(kBattleSceneName),
      [readAhead] {
        std::shared_ptr<engine::NavMeshData> bake;
        {
          std::lock_guard lock(readAhead->mutex);
          bake = std::move(readAhead->bake);
        }
        if (bake) engine::NavMesh::Offer(std::move(bake));
        BuildBattleScene();
      },
      [readAhead, directory](const engine::ProgressReporter& report) {
        constexpr float kSoundShare = 0.85f;
        SoundLibrary::PrepareAll([&](float share) { report(kSoundShare * share); });
        visuals::PrepareTextures();
        PrepareAimingPictures();
        PrepareArsenalPictures();
        templates::PrepareEnemies();
        report(0.95f);
        auto bake = engine::NavMeshBuilder::LoadSceneBake(directory, kBattleSceneName);
        {
          std::lock_guard lock(readAhead->mutex);
          readAhead->bake = std::move(bake);
        }
        report(1.f);
      }});
  engine::SceneManager::AddScene(std::string(kLevelSceneName), BuildLevelScene);
  // The positions seen from above the beach, for watching the allies at work.
  engine::SceneManager::AddScene("allies", [] {
    BuildBattleScene();
    // The player's eye, its controls and its red flashes step aside for a camera above the beach.
    if (engine::GameObject* eye = engine::GameObject::Find("Main Camera")) eye->SetActive(false);
    for (const char* name : {"BloodSplatter", "panelControl"}) {
      if (engine::GameObject* shown = engine::GameObject::Find(name)) shown->SetActive(false);
    }
    engine::GameObject& view = engine::GameObject::Create("AlliesView");
    view.tag = "MainCamera";
    view.transform().SetPosition({0.f, 9.f, 19.f});
    view.transform().LookAt({0.f, 1.f, 0.f});
    view.AddComponent<engine::Camera>()->fieldOfView = 55.f;
  });

  engine::SceneManager::AddScene("rewards", BuildRewardsScene);
  engine::SceneManager::AddScene("rewards-demo", BuildRewardsDemoScene);
  // The sniper's scope and the settings panel, for looking at them.
  engine::SceneManager::AddScene("battle-scope", BuildBattleScopeDemoScene);
  engine::SceneManager::AddScene("battle-settings", BuildBattleSettingsDemoScene);
}

}  // namespace content
