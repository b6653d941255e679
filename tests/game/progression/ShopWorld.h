/*
 * Builds the surroundings a shop test needs and gives it short ways to set balances and read
 * results. A test may first call UseStoreFile, then BuildMenu, then StartMenu, and only after that
 * use SetPurse and the readers, since the pointers they follow are null until BuildMenu fills
 * them. Sounds are not heard but recorded by the audio backend, and SetPurse wipes that record, so
 * Sounds reports what started since the last purse change.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/testing/StoreFaults.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/profile/ProfileTransaction.h"
#include "game/progression/MenuManager.h"
#include "tests/game/progression/TestAssets.h"

namespace game::testing {

// What the shops stand on: the profile, the menu hub with its shortage panel, and a sound
// manager whose interface sounds are named "ui0".."ui5". The store can be a real file, so that
// its writes can be made to fail.
class ShopWorld : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the world has to stay first: rec
  // below takes its backend from the current audio system. The assets are in place before a test
  // body can create any manager.
  engine::testing::TestWorld world;
  TestAssets assets{{kAchievementsAsset,
                     "1- 2 بار تک\u200cتیرانداز را ارتقا دهید\n"
                     "2- 2 بار تیربارچی را ارتقا دهید\n"
                     "3- 2 بار توپچی را ارتقا دهید\n"
                     "4- 5 بار سنگر را ارتقا دهید\n"},
                    {kMissionsAsset, "(3) تانک دشمن را نابود کنید\n"}};
  engine::NullAudioBackend& rec = *engine::AudioSystem::Current().recording();
  std::filesystem::path dir;
  std::string path;
  PlayerDataManager* profile = nullptr;
  MenuManager* menu = nullptr;
  engine::GameObject* shortage = nullptr;
  engine::ui::Text* shortageText = nullptr;

  ~ShopWorld() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // Before anything is created: the store becomes a file of its own.
  void UseStoreFile() {
    // Process id and test name keep runs side by side out of each other's folders; a leftover
    // folder of the same name is cleared so that the store starts empty.
    dir = std::filesystem::path(::testing::TempDir()) /
          ("qorvex-shop-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "prefs.db").string();
    world.engine().ReplacePrefs(engine::Prefs::OpenFile(path));
  }
  std::unique_ptr<engine::Prefs> Disk() const { return engine::Prefs::OpenFile(path); }

  // The lasting managers and the hub; prices and balances are set on the profile afterwards.
  void BuildMenu() {
    // Fetched here rather than kept as a member, because UseStoreFile replaces the store. The
    // values are saved before the managers that follow are created.
    engine::Prefs& prefs = world.Prefs();
    prefs.SetString(PlayerDataManager::PLAYER_NAME_KEY, "رضا");
    prefs.SetInt("Effect", 1);
    prefs.SetInt("Music", 0);
    prefs.Save();
    engine::GameObject& managers = world.Create("PlayerData");
    profile = managers.AddComponent<PlayerDataManager>();
    managers.AddComponent<MissionManager>();

    // Stays inactive until its source and clips are assigned. Every source has playOnAwake off, so
    // that none adds a start of its own to the record.
    engine::GameObject& sound = engine::GameObject::Create("SoundManager", nullptr, false);
    sound.AddComponent<engine::AudioSource>()->playOnAwake = false;
    for (const char* child : {"Music", "Water"}) {
      engine::GameObject::Create(child, &sound.transform()).AddComponent<engine::AudioSource>()->playOnAwake = false;
    }
    auto* ui = world.Create("UI").AddComponent<engine::AudioSource>();
    ui->playOnAwake = false;
    auto* sm = sound.AddComponent<SoundManager>();
    sm->Source_UI = ui;
    for (int i = 0; i < 6; ++i) {
      // The clip's name carries its index in the list, so a recorded "ui4" means that UI[4] was
      // played.
      sm->UI.push_back(std::make_shared<engine::AudioClip>("ui" + std::to_string(i), std::vector<float>(100, 0.f), 100));
    }
    sound.SetActive(true);

    engine::GameObject& root = engine::GameObject::Create("Menu", nullptr, false);
    menu = root.AddComponent<MenuManager>();
    shortage = &engine::GameObject::Create("Shortage", &root.transform(), false);
    shortageText = engine::GameObject::Create("ShortageText", &shortage->transform()).AddComponent<engine::ui::Text>();
    menu->PanelGlobalCoinGold = shortage;
    menu->TextGlobalCoinGold = shortageText;
    menu->soundManager = sm;
  }
  void StartMenu() {
    menu->gameObject().SetActive(true);
    world.Frame();
  }

  // Sets balances outright by spending what is there and adding the new amount: from 30 coins,
  // SetPurse(49, 0) uses 30 and adds 49. Closing the shortage panel and clearing the record come
  // last, so each check starts without traces of an earlier attempt.
  void SetPurse(int coins, int gold) {
    profile->UseCoins(profile->GetCoins());
    profile->UseGold(profile->GetGold());
    profile->AddCoins(coins);
    profile->AddGold(gold);
    shortage->SetActive(false);
    rec.Clear();
  }

  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const auto& r : rec.Starts()) out.push_back(r.clip);
    return out;
  }
  // The shortage panel's text, or empty while it is closed.
  std::string Shortage() const { return shortage->activeSelf() ? shortageText->text : std::string(); }
  static std::string ShortOf(std::string_view currency) {
    // The currency is joined on before shaping, so that the sentence is shaped as a whole.
    return engine::text::Shape(std::string(currency) + " کافی نداری");
  }
  static std::string FailedMessage() { return engine::text::Shape(ProfileTransaction::FAILED_TEXT); }

  // The image sits on the button's own object and the text on a child; the colour test and Label
  // look for them there.
  static engine::ui::Button& Button(engine::Transform& parent, const std::string& name) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    auto& button = *go.AddComponent<engine::ui::Button>();
    go.AddComponent<engine::ui::Image>();
    engine::GameObject::Create(name + "Label", &go.transform()).AddComponent<engine::ui::Text>();
    return button;
  }
  static std::string Label(const engine::ui::Button& button) {
    return button.GetComponentInChildren<engine::ui::Text>(true)->text;
  }
  static engine::ui::Text& Text(engine::Transform& parent, const std::string& name) {
    return *engine::GameObject::Create(name, &parent).AddComponent<engine::ui::Text>();
  }
};

}  // namespace game::testing
