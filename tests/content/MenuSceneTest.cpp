/*
 * Plays the main menu through simulated keys, pointer and controller, and checks panels, focus,
 * stored settings, rewards and layout. A test first stores the player it wants, then calls Open,
 * which starts the scene and finds the menu and its focus navigator. Input is set on the input
 * system and takes effect as frames run, so the helpers pair each press and release with frames.
 * Panels need about half a second after opening before the tests use the controls in them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/interface/FocusNavigator.h"
#include "game/interface/SlideController.h"
#include "game/interface/TextureMover.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MenuManager.h"
#include "game/progression/MissionManager.h"

namespace {

using engine::GameObject;
using engine::KeyCode;

// The tests share no player: each gets its own fixture, with a new world.
class MenuSceneTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  game::MenuManager* menu = nullptr;
  game::FocusNavigator* navigator = nullptr;

  // Stored values must be set before this call, because the menu reads them as it starts. The
  // second of play lets the opening settle before anything is checked or clicked.
  void Open() {
    ASSERT_TRUE(content::StartGame("MainMenu"));
    world.Advance(1.f);
    menu = engine::Object::FindObjectOfType<game::MenuManager>();
    navigator = engine::Object::FindObjectOfType<game::FocusNavigator>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(navigator, nullptr);
  }
  engine::InputSystem& input() { return world.engine().Service<engine::InputSystem>(); }
  // The key is down for one frame and up for the next, so tapping the same key twice gives two
  // presses and not one long hold.
  void Tap(KeyCode key) {
    input().SetKey(key, true);
    world.Frame();
    input().SetKey(key, false);
    world.Frame();
  }
  // Clicks a control with the pointer at its centre.
  void Click(engine::Component& control) {
    // The place is worked out at the moment of the click, so a control that is still moving may be
    // missed; let its panel settle first.
    const glm::vec2 at = control.GetComponent<engine::ui::RectTransform>()->screenRect().center();
    input().SetMousePosition(at);
    input().SetKey(KeyCode::Mouse0, true);
    world.Frame();
    input().SetKey(KeyCode::Mouse0, false);
    world.Frame();
  }
  // The name must belong to an object that carries a Button. EXPECT reports a missing one, since
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  engine::ui::Button& NamedButton(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<engine::ui::Button>();
  }
  bool Inside(const engine::ui::Selectable& s, const GameObject& panel) {
    return s.transform().IsChildOf(panel.transform());
  }
};

TEST_F(MenuSceneTest, ANewPlayerRegistersWalkingTheMenuWithTheKeyboard) {
  world.Prefs().SetInt("Sniper_Level", 3);  // left by an earlier player who never registered
  Open();
  ASSERT_TRUE(menu->Panel_NamePlayer->activeSelf());
  // The default of -1 would show up if the key had been removed; the earlier player's 3 has to be
  // replaced by a stored 1.
  EXPECT_EQ(world.Prefs().GetInt("Sniper_Level", -1), 1);
  EXPECT_FLOAT_EQ(menu->Panel_NamePlayer->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.f);
  // The default 0 differs from the expected 1, so sound and effects must really have been written
  // on this first start.
  EXPECT_EQ(world.Prefs().GetInt("Music", 0), 1);
  EXPECT_EQ(world.Prefs().GetInt("Effect", 0), 1);
  // The name panel holds the focus: nothing behind it can be reached.
  const auto reachable = game::FocusNavigator::Reachable();
  // These two are the name field and the register button, which the steps below visit in turn.
  ASSERT_EQ(reachable.size(), 2u);
  for (auto* s : reachable) EXPECT_TRUE(Inside(*s, *menu->Panel_NamePlayer)) << s->gameObject().name;

  // The first push takes the focus, the next moves it down to the button; Enter: an empty
  // name is refused.
  Tap(KeyCode::DownArrow);
  ASSERT_NE(navigator->focused(), nullptr);
  EXPECT_EQ(navigator->focused()->gameObject().name, "Name");
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(navigator->focused()->gameObject().name, "Register");
  Tap(KeyCode::Return);
  EXPECT_TRUE(menu->RedName->activeSelf());

  // Up to the field, Enter starts editing; typed Persian and Latin letters, Return confirms.
  Tap(KeyCode::UpArrow);
  Tap(KeyCode::Return);
  ASSERT_TRUE(menu->PlayerNameInputField->isFocused());
  // The text comes in two pieces on separate frames, so the second must be added to the first and
  // not replace it.
  input().AddText("علی");
  world.Frame();
  input().AddText(" A.");
  world.Frame();
  Tap(KeyCode::DownArrow);  // keys go to the field while it is edited
  EXPECT_TRUE(menu->PlayerNameInputField->isFocused());
  EXPECT_EQ(navigator->focused()->gameObject().name, "Name");
  Tap(KeyCode::Return);
  EXPECT_FALSE(menu->Panel_NamePlayer->activeSelf());
  // The name is stored just as it was typed; only the label shows the shaped form, which is why
  // the two checks compare different strings.
  EXPECT_EQ(world.Prefs().GetString("PlayerName"), "علی A.");
  EXPECT_EQ(menu->playerNameMenu->text, engine::text::Shape("علی A."));
}

TEST_F(MenuSceneTest, ClaimSettingsChapterBattleAndBackToTheMenu) {
  // With an ID and a name stored, the name panel stays closed and the menu can be used at once.
  world.Prefs().SetInt("PlayerID", 222222);
  world.Prefs().SetString("PlayerName", "Reza");
  Open();
  ASSERT_FALSE(menu->Panel_NamePlayer->activeSelf());

  // A completed mission shows its claim; the pointer claims it.
  auto* board = game::MissionManager::instance.get();
  const auto mission = board->GetActiveMissions().front();
  // One event worth the mission's whole target completes it in a single step, whatever its kind.
  // UpdateUI then brings the claim button up to date.
  board->TriggerMissionEvent(mission->Type, mission->Target);
  menu->UpdateUI();
  const int coins = game::PlayerDataManager::instance->GetCoins();
  Click(*menu->claim_Mission_RewardButtons[0]);
  EXPECT_EQ(game::PlayerDataManager::instance->GetCoins(), coins + 50);
  EXPECT_TRUE(GameObject::Find("ClaimNote"));

  // Settings: high quality; back closes the panel and does not count towards quitting.
  Click(NamedButton("Settings"));
  ASSERT_TRUE(menu->PaneSetting->activeSelf());
  // The panel gets time to open before its toggle is clicked.
  world.Advance(0.5f);
  Click(*menu->toggle_High);
  EXPECT_EQ(world.Prefs().GetInt("GraphicsQuality", -1), 2);
  EXPECT_TRUE(menu->postprocessing[2]->activeSelf());
  Tap(KeyCode::Escape);
  EXPECT_FALSE(menu->PaneSetting->activeSelf());
  // No panel is open now, so this press is the first that counts towards quitting, and one alone
  // must not quit.
  Tap(KeyCode::Escape);
  EXPECT_FALSE(engine::Application::quitRequested());

  // Start, the first chapter, the first level: the battle loads through the loader.
  Click(NamedButton("Start"));
  world.Advance(0.5f);
  // Shaped once: the chapter's word on the right, its number on the left.
  EXPECT_EQ(menu->Chapters[1]->GetComponentInChildren<engine::ui::Text>()->text, engine::text::Shape("فصل 2"));
  Click(*menu->Chapters[0]->GetComponent<engine::ui::Button>());
  ASSERT_TRUE(menu->PanelLevels->activeSelf());
  world.Advance(0.5f);
  // Invoke runs the click's listeners without the pointer, and even then a locked level must not
  // start loading.
  menu->levels[3].levelBlocks->GetComponent<engine::ui::Button>()->onClick.Invoke();  // locked
  EXPECT_FALSE(menu->loading);
  menu->levels[0].levelBlocks->GetComponent<engine::ui::Button>()->onClick.Invoke();
  // Looked up before the next frame: the panel has to be there as soon as the click returns, and
  // one frame later the battle is the active scene.
  engine::GameObject* panel = engine::GameObject::Find("LoadingPanel");
  ASSERT_NE(panel, nullptr);  // the menu's loader shows its panel
  world.Frame();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Battle");

  // Loading scene 0 brings back the menu. The old menu pointer belongs to the scene that was left,
  // so the manager is looked up again.
  engine::SceneManager::LoadScene(0);
  world.Advance(0.5f);
  auto* again = engine::Object::FindObjectOfType<game::MenuManager>();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->Panel_NamePlayer->activeSelf());
  // The profile must not be doubled by entering the menu a second time.
  EXPECT_EQ(engine::Object::FindObjectsOfType<game::PlayerDataManager>().size(), 1u);
}

TEST_F(MenuSceneTest, TheGuidesTipsPageByThemselvesAndByTheArrowAndTheCloudsDrift) {
  world.Prefs().SetInt("PlayerID", 333333);
  world.Prefs().SetString("PlayerName", "Sara");
  Open();
  auto* clouds = engine::Object::FindObjectOfType<game::TextureMover>();
  ASSERT_NE(clouds, nullptr);
  ASSERT_TRUE(clouds->material);
  // The offset is copied before the wait, and any change in either direction counts as drift.
  const glm::vec2 drifted = clouds->material->mainTextureOffset;
  world.Advance(2.f);
  EXPECT_GT(glm::length(clouds->material->mainTextureOffset - drifted), 0.f);

  Click(NamedButton("Guide"));
  auto* tips = engine::Object::FindObjectOfType<game::SlideController>();
  ASSERT_NE(tips, nullptr);
  // The slide controller needs a frame after the panel opens before its count and page width can
  // be read.
  world.Frame();
  EXPECT_EQ(tips->totalButtons, 4);
  const float page = tips->buttonWidth;
  EXPECT_GT(page, 0.f);
  // Seven seconds are enough for one turn and its easing but not for a second turn.
  world.Advance(7.f);  // one page, eased into place
  EXPECT_EQ(tips->currentIndex, 1);
  // Going forward moves the content left: at index 1 it rests one page width to the left, within
  // one unit.
  EXPECT_NEAR(tips->content->anchoredPosition().x, -page, 1.f);
  // The arrow goes on from the page the timer reached, so index 1 becomes 2.
  Click(NamedButton("NextTip"));
  EXPECT_EQ(tips->currentIndex, 2);
}

TEST_F(MenuSceneTest, AControllerOpensAndClosesAPanel) {
  world.Prefs().SetInt("PlayerID", 222222);
  world.Prefs().SetString("PlayerName", "Reza");
  Open();
  // Follows the same rhythm as Tap, one frame down and one frame up.
  auto pad = [&](engine::GamepadButton button) {
    input().SetGamepadButton(button, true);
    world.Frame();
    input().SetGamepadButton(button, false);
    world.Frame();
  };
  pad(engine::GamepadButton::DPadDown);  // takes the focus: the player's name in the header
  ASSERT_NE(navigator->focused(), nullptr);
  EXPECT_EQ(navigator->focused()->gameObject().name, "Player");
  // South presses the focused control, which opens the profile; East further down goes back and
  // closes it.
  pad(engine::GamepadButton::South);
  GameObject* profile = GameObject::Find("ProfilePanel");
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(profile->activeSelf());
  world.Advance(0.5f);
  EXPECT_EQ(menu->playerName->text, "Reza");
  pad(engine::GamepadButton::East);
  EXPECT_FALSE(profile->activeSelf());
  // Tab walks the reachable controls in order, and round again.
  const auto reachable = game::FocusNavigator::Reachable();
  ASSERT_GT(reachable.size(), 5u);
  // Starting from the last control makes a single Tab show the step round to the first.
  navigator->SetFocus(reachable.back());
  Tap(KeyCode::Tab);
  EXPECT_EQ(navigator->focused(), reachable.front());
  EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(MenuSceneTest, AnOpenRewardPanelKeepsThePointerAndTheFocusInside) {
  world.Prefs().SetInt("PlayerID", 222222);
  world.Prefs().SetString("PlayerName", "Reza");
  Open();
  // The names serve twice: \"LuckyDraw\" is the button, and with \"Panel\" added,
  // \"LuckyDrawPanel\" is what it opens.
  for (const char* name : {"DailyReward", "LuckyDraw", "LuckyWheel", "Leaderboard"}) {
    Click(NamedButton(name));
    world.Advance(0.5f);
    GameObject* panel = GameObject::Find(std::string(name) + "Panel");
    ASSERT_NE(panel, nullptr) << name;
    ASSERT_TRUE(panel->activeSelf()) << name;
    // Taken while the panel is open, so a control of the menu behind it would appear in this list
    // and fail the check.
    const auto reachable = game::FocusNavigator::Reachable();
    ASSERT_FALSE(reachable.empty()) << name;
    for (auto* control : reachable) EXPECT_TRUE(Inside(*control, *panel)) << name << ": " << control->gameObject().name;
    // Closing the panel here also frees the menu, so that the next button can be clicked.
    Tap(KeyCode::Escape);
    EXPECT_FALSE(panel->activeSelf()) << name;
  }
}

TEST_F(MenuSceneTest, TheMainScreenFitsFromSmallWindowsToFourKAndPhones) {
  world.Prefs().SetInt("PlayerID", 222222);
  world.Prefs().SetString("PlayerName", "Reza");
  Open();
  struct Size {
    int w, h;
  };
  // Three sizes share the 16:9 shape and differ in scale; 2400x1080 is wider, at 20:9.
  for (Size size : {Size{1280, 720}, Size{1920, 1080}, Size{3840, 2160}, Size{2400, 1080}}) {
    engine::Screen::SetResolution(size.w, size.h);
    // The layout needs time to follow the new resolution before the rectangles are read.
    world.Advance(1.f);
    std::vector<engine::ui::Rect> blocks;
    for (const char* name : {"Commands", "Missions", "Achievements", "Header"}) {
      GameObject* go = GameObject::Find(name);
      ASSERT_NE(go, nullptr) << name;
      const engine::ui::Rect r = go->GetComponent<engine::ui::RectTransform>()->screenRect();
      // Half a pixel of slack at the edges absorbs rounding from scaling the layout.
      EXPECT_GE(r.min.x, -0.5f) << name << " at " << size.w << "x" << size.h;
      EXPECT_GE(r.min.y, -0.5f) << name << " at " << size.w << "x" << size.h;
      EXPECT_LE(r.max().x, size.w + 0.5f) << name << " at " << size.w << "x" << size.h;
      EXPECT_LE(r.max().y, size.h + 0.5f) << name << " at " << size.w << "x" << size.h;
      blocks.push_back(r);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
      // Starting at i + 1 compares each pair once and no block with itself: four blocks make six
      // pairs.
      for (size_t j = i + 1; j < blocks.size(); ++j) {
        // Two rectangles are apart when one ends before the other begins on either axis. A block
        // ending at x 400 beside one starting at 400 passes, since 400 <= 400.5; one starting at
        // 399 fails on x and must be clear on y.
        const bool apart = blocks[i].max().x <= blocks[j].min.x + 0.5f || blocks[j].max().x <= blocks[i].min.x + 0.5f ||
                           blocks[i].max().y <= blocks[j].min.y + 0.5f || blocks[j].max().y <= blocks[i].min.y + 0.5f;
        EXPECT_TRUE(apart) << i << " and " << j << " overlap at " << size.w << "x" << size.h;
      }
    }
  }
}

}  // namespace

TEST_F(MenuSceneTest, TheDaysRewardIsClaimedFromItsHeaderButtonAndThePurseFollows) {
  world.Prefs().SetInt("PlayerID", 222222);
  world.Prefs().SetString("PlayerName", "Reza");
  Open();
  // The panels are looked up from the canvas, because this search also finds children that are
  // inactive, as they all must be at the start.
  engine::Transform& canvas = GameObject::Find("Menu")->transform();
  for (std::string_view name : {"DailyRewardPanel", "LuckyDrawPanel", "LuckyWheelPanel", "LeaderboardPanel"}) {
    ASSERT_NE(canvas.Find(name), nullptr) << name;
    EXPECT_FALSE(canvas.Find(name)->gameObject().activeSelf()) << name;
  }

  Click(NamedButton("DailyReward"));
  GameObject& panel = canvas.Find("DailyRewardPanel")->gameObject();
  ASSERT_TRUE(panel.activeSelf());
  world.Advance(0.5f);
  // The purse is read after the panel is open and before the claim, so a rise can only come from
  // what happens at the click.
  const int coins = game::PlayerDataManager::instance->GetCoins();
  // The full path is needed because the window holds a child with the same name as the outer
  // panel.
  engine::Transform* claim = panel.transform().Find("Window/DailyRewardPanel/Day1/Holder/Claim");
  ASSERT_NE(claim, nullptr);
  Click(*claim->gameObject().GetComponent<engine::ui::Button>());
  const int paid = game::PlayerDataManager::instance->GetCoins();
  EXPECT_GT(paid, coins);

  // Back closes the panel first, and the header shows what was paid.
  Tap(KeyCode::Escape);
  EXPECT_FALSE(panel.activeSelf());
  // The label is searched for the number, so it may carry other text around it.
  EXPECT_NE(menu->coins_Menu->text.find(std::to_string(paid)), std::string::npos);
}
