/*
 * Builds the main menu: a stretch of coast seen by a swaying camera, and over it a canvas with the
 * header, the lists, the commands and the panels they open. BuildMenuScene passes one Scene value
 * through the builders; each makes its widgets and hands the ones that show live data to the
 * MenuManager, the hub. Handlers hold weak references and test them, since a button press may come
 * after its target is gone. The hub's object is created switched off and switched on at the very
 * end, so it wakes with its fields filled. Order matters: sounds come before handlers, and panel
 * shells before the buttons that open them.
 */
#include "content/MenuScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/BattleScene.h"
#include "content/BattleStart.h"
#include "content/GunCatalog.h"
#include "content/RewardPanels.h"
#include "content/MenuShops.h"
#include "content/MenuStyle.h"
#include "content/SoundLibrary.h"
#include "content/UiFactory.h"
#include "content/Visuals.h"
#include "content/kit/Palette.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/arsenal/CombatStatsSO.h"
#include "game/audio/SoundManager.h"
#include "game/interface/DisableTimer.h"
#include "game/interface/FPSDisplayManager.h"
#include "game/interface/FocusNavigator.h"
#include "game/interface/SlideController.h"
#include "game/interface/TextureMover.h"
#include "game/interface/UIAnimator.h"
#include "game/progression/AchievementTracker.h"
#include "game/progression/GuidebookManager.h"
#include "game/progression/LuckyDrawUI.h"
#include "game/progression/LuckyWheel.h"
#include "game/progression/MenuManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/TarvennRateTheApp.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::ui::TextAnchor;
using ui::Box;
using namespace kit::palette;
using namespace style;

// The over-screen panels: a solid window on a dimmed screen.

// The camera sways slowly along the shore so the coast behind the menu is never still.
class MenuCameraDrift : public engine::Behaviour {
 public:
  // The middle of the sway, in world metres. Update works from this point and the clock and not
  // from the last position, so no error builds up from frame to frame.
  glm::vec3 centre{0.f, 7.f, -14.f};
  float swayMetres = 9.f;
  // Seconds for one full swing from side to side and back. It is a divisor in Update and must not
  // be zero.
  float period = 40.f;

  void Update() override {
    // One turn of phase per period. With the values above, at 10 s the phase is a quarter turn:
    // the sine is 1, so the camera stands 9 m to the side at x = 9, and the vertical term, at
    // twice the rate, is back at 0. The path is a flat figure of eight.
    const float phase = engine::Time::time() * 6.2831853f / period;
    const glm::vec3 at = centre + glm::vec3(std::sin(phase) * swayMetres, 0.6f * std::sin(phase * 2.f), 0.f);
    transform().SetPosition(at);
    // The aim point moves with the camera but only 0.4 as far (3.6 m when the camera is 9 m out),
    // so the view glides along the shore and turns slightly, rather than pivoting on one fixed
    // spot.
    transform().LookAt({std::sin(phase) * swayMetres * 0.4f, 1.5f, 45.f});
  }
};

// What the builders share while the menu is put together. It lives on BuildMenuScene's stack and
// is gone when that returns, so a handler must copy the references it needs out of it and not
// capture the Scene itself.
struct Scene {
  game::MenuManager* menu = nullptr;
  engine::Ref<game::SoundManager> sounds;
  std::vector<engine::Ref<GameObject>> closable;  // panels the back key closes, topmost last

  // A handler that plays the sound and then runs `then`, which may be empty. It passes on `sounds`
  // as it stands at the call, so Sounds has to run before the builders that ask for handlers.
  std::function<void()> Sound(int index, std::function<void()> then = {}) {
    return WithSound(sounds, index, std::move(then));
  }
  // Calls a hub operation if the hub is still there.
  std::function<void()> Hub(void (game::MenuManager::*op)()) {
    // A copy of the reference goes into the handler, not `this`, because the buttons outlive the
    // Scene. The member pointer picks the operation, so one function serves Start, Settings,
    // Donate and Exit.
    engine::Ref<game::MenuManager> m(menu);
    return [m, op] {
      if (m) (m.get()->*op)();
    };
  }
};

// --- The coast ------------------------------------------------------------------------------

float GroundHeight(float x, float z) {
  // The shore slopes by 0.1 m per metre of z: height 0 at z = 30, level at 1.2 m from z = 18
  // inland, and no deeper than -3 m from z = 60 out to sea.
  const float beach = engine::math::Clamp((30.f - z) * 0.10f, -3.f, 1.2f);
  // The dunes start behind z = -2 and reach full height at z = -20; halfway, at z = -11, half of
  // it counts. The sine makes that full height vary from 1.3 to 3.7 m along the shore.
  const float dunes = engine::math::Clamp01((-2.f - z) / 18.f) * (2.5f + std::sin(x * 0.09f) * 1.2f);
  return beach + dunes + 0.3f * std::sin(x * 0.21f + z * 0.17f);
}

// Props on land take their height from the same GroundHeight that shapes the terrain, so a change
// to that function moves them with the ground. The boat, the aeroplane and the sea have fixed
// heights and would need moving by hand.
void Backdrop() {
  visuals::Daylight(22.f, 140.f);
  auto terrain = engine::Mesh::Terrain(260.f, 180.f, 64, GroundHeight, 6.f);
  for (engine::Vertex& v : terrain->vertices) {
    const glm::vec3 sand(0.80f, 0.71f, 0.52f), wet(0.58f, 0.52f, 0.40f), grass(0.36f, 0.46f, 0.22f);
    // Colour follows height: wet sand up to -0.3 m, dry sand from 0.6 m, and an even mix at 0.15
    // m. The grass of the next step blends over that from 1.8 m and is complete at 3 m.
    glm::vec3 c = glm::mix(wet, sand, engine::math::Clamp01((v.position.y + 0.3f) / 0.9f));
    c = glm::mix(c, grass, engine::math::Clamp01((v.position.y - 1.8f) / 1.2f));
    v.color = glm::vec4(c, 1.f);
  }
  // The vertex colours were written after the mesh was generated, so the mesh has to be told that
  // its data differ.
  terrain->MarkChanged();
  // Plain white, which leaves the hue to the vertex colours and the detail texture.
  auto sand = engine::Material::Colored({1.f, 1.f, 1.f, 1.f}, "MenuBeach");
  sand->mainTexture = visuals::DetailTexture(5, 0.3f);
  visuals::Solid("Beach", terrain, sand, {0.f, 0.f, 0.f});
  visuals::Sea({0.f, -0.4f, 230.f}, 520.f, 380.f);

  for (float x : {-14.f, 12.f}) {
    GameObject& bunker = GameObject::Create("Bunker");
    // Set 0.3 m into the ground. The height is taken at one point only, and the ripple in
    // GroundHeight could otherwise leave a gap under a wall.
    bunker.transform().SetPosition({x, GroundHeight(x, 4.f) - 0.3f, 4.f});
    visuals::Bunker(bunker.transform());
  }
  GameObject& bags = GameObject::Create("Sandbags");
  bags.transform().SetPosition({-1.f, GroundHeight(-1.f, 8.f), 8.f});
  visuals::Sandbags(bags.transform(), 9.f);
  for (float x : {-3.f, 0.5f, 2.5f}) {
    GameObject& post = GameObject::Create("Sentry");
    post.transform().SetPosition({x, GroundHeight(x, 6.5f), 6.5f});
    visuals::SoldierFigure(post.transform(), visuals::Side::Defender);
  }
  GameObject& boat = GameObject::Create("Boat");
  boat.transform().SetPosition({-30.f, -0.1f, 95.f});
  boat.transform().SetEulerAngles({0.f, 200.f, 0.f});
  visuals::LandingBoat(boat.transform());
  GameObject& plane = GameObject::Create("Aeroplane");
  plane.transform().SetPosition({35.f, 28.f, 120.f});
  plane.transform().SetEulerAngles({0.f, 250.f, 8.f});
  visuals::Aeroplane(plane.transform());

  // High clouds drifting slowly in from the sea.
  auto clouds = std::make_shared<engine::Material>();
  clouds->name = "Clouds";
  // Noise below 0.48 is clear sky; above it the cloud thickens until about 0.77, where it is at
  // its full 0.8 opacity. A value of 0.6 gives 0.12 * 3.5 * 0.8, about 0.34. The noise has to
  // tile, because the picture is repeated 3 by 2 and scrolled by the TextureMover, and a seam
  // would drift across the sky.
  clouds->mainTexture = engine::Texture::GenerateOnDemand(256, 256, [](glm::vec2 uv) {
    const float n = engine::Texture::TileableNoise(uv, 5, 5, 11);
    return glm::vec4(1.f, 1.f, 1.f, 0.8f * engine::math::Clamp01((n - 0.48f) * 3.5f));
  });
  clouds->mainTextureScale = {3.f, 2.f};
  clouds->transparent = true;
  clouds->unlit = true;
  GameObject& sky = visuals::Solid("Clouds", engine::Mesh::Plane(700.f, 420.f), clouds, {0.f, 42.f, 200.f});
  sky.transform().SetEulerAngles({180.f, 0.f, 0.f});  // its face turned down, to the shore
  sky.AddComponent<game::TextureMover>()->speed = {0.006f, -0.002f};

  GameObject& camera = GameObject::Create("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>()->fieldOfView = 50.f;
  camera.AddComponent<engine::AudioListener>();
  // Run once by hand so that the camera is in its place from the start and not at the origin until
  // the first frame's update.
  camera.AddComponent<MenuCameraDrift>()->Update();
}

// --- Widgets --------------------------------------------------------------------------------

// A switch with its caption on the right.
engine::ui::Toggle& Switch(Transform& parent, std::string_view name, const Box& box, std::string_view caption,
                           TextAnchor captionAnchor = TextAnchor::MiddleRight) {
  // Anchors that differ stretch an element with its parent, and the size is then added to the
  // parent's. In an 840 wide row the caption is 740 wide and moved 50 to the right, so it covers
  // 100 to 840 and leaves the left end to the box, which covers 8 to 72.
  GameObject& row = ui::Element(parent, std::string(name) + " Row", box);
  // The box at the left end, the caption filling the rest up to the right end.
  Caption(row.transform(), "Caption", {{0.f, 0.f}, {1.f, 1.f}, {50.f, 0.f}, {-100.f, 0.f}}, caption, 38,
          captionAnchor);
  engine::ui::Image& frame =
      ui::Panel(row.transform(), name, {{0.f, 0.5f}, {0.f, 0.5f}, {40.f, 0.f}, {64.f, 64.f}}, kPaper);
  // The toggle sits on the small frame and not on the row, and it is the frame that bears `name`;
  // the row is called `name` with " Row" after it.
  auto* toggle = frame.gameObject().AddComponent<engine::ui::Toggle>();
  engine::ui::Image& check =
      ui::Panel(frame.transform(), "Check", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {40.f, 40.f}}, kButtonOlive);
  // The mark lies over the frame; if it took the pointer, a press in the middle of the box would
  // not land on the frame that carries the toggle.
  check.raycastTarget = false;
  toggle->graphic = &check;
  return *toggle;
}

// A panel over the whole screen: a dimmed backdrop that catches the pointer, fading in, and a
// window that pops up in the middle. Built switched off.
struct Modal {
  // The backdrop. Opening or closing the panel means switching this object, and the window below
  // it goes along. Both pointers are for use while building; handlers wrap the root in a
  // reference.
  GameObject* root;
  Transform* window;
};

// A dimmed backdrop over the whole screen that catches the pointer and fades in, and the back
// key closes it. Built switched off.
GameObject& DimBackdrop(Scene& scene, Transform& canvas, std::string_view name, bool closable = true) {
  // Created switched off, so the animator added below starts its fade when the panel is first
  // opened and not while the menu is being built.
  engine::ui::Image& dim = ui::Panel(canvas, name, ui::kFill, kShade, false);
  GameObject& root = dim.gameObject();
  root.AddComponent<engine::ui::CanvasGroup>()->alpha = 0.f;
  auto* fade = root.AddComponent<game::UIAnimator>();
  fade->animationType = game::UIAnimator::AnimationType::Fade;
  fade->targetVector = {1.f, 1.f, 1.f};
  fade->duration = 0.25f;
  fade->easeType = engine::Ease::OutQuad;
  fade->playOnStart = true;
  // The back key searches this list from its end, so the order in which panels are built decides
  // which of two open ones closes first.
  if (closable) scene.closable.push_back(&root);
  return root;
}

// The animator goes on the window, so the backdrop keeps covering the whole screen while the
// window grows. Neither target nor easing is set here; UIAnimator's defaults apply.
void PopIn(GameObject& window) {
  auto* pop = window.AddComponent<game::UIAnimator>();
  pop->animationType = game::UIAnimator::AnimationType::Scale;
  pop->duration = 0.35f;
  pop->playOnStart = true;
}

// Hides the panel first and runs `then` afterwards, so whatever `then` refreshes is done with the
// panel already off. The button may hang on `window` while it is `root` that gets switched.
void CloseButton(Scene& scene, Transform& window, GameObject& root, const Box& box, std::function<void()> then = {}) {
  engine::Ref<GameObject> self(&root);
  MenuButton(window, "Close", box, "بازگشت", kDanger,
             scene.Sound(kBack, [self, then] {
               if (self) self->SetActive(false);
               if (then) then();
             }),
             32);
}

// A panel over the whole screen: the backdrop and a window that pops up in the middle.
Modal MakeModal(Scene& scene, Transform& canvas, std::string_view name, glm::vec2 size, std::string_view title,
                bool closable = true) {
  GameObject& root = DimBackdrop(scene, canvas, name, closable);
  engine::ui::Image& frame = ui::Panel(root.transform(), "Window", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size},
                                       kWindowSolid);
  PopIn(frame.gameObject());
  // The title strip takes the top 100 units of the window, with this rule as its lower edge.
  // Callers place their own content below it.
  ui::Panel(frame.transform(), "Rule", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -100.f}, {-80.f, 4.f}}, kAccent).raycastTarget =
      false;
  Caption(frame.transform(), "Title", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -52.f}, {-80.f, 80.f}}, title, 54,
          TextAnchor::MiddleCenter, kAccent);
  // With `closable` false the panel gets neither this button nor a place in the back key's list,
  // so its builder has to provide the way out. NamePanel does so and leaves the closing to the
  // hub.
  if (closable) CloseButton(scene, frame.transform(), root, {{0.f, 1.f}, {0.f, 1.f}, {110.f, -52.f}, {170.f, 70.f}});
  return {&root, &frame.transform()};
}

// The reward panels carry their own frame and title: each opens over the backdrop from a button
// under the lists, and the header's purse is refreshed when a panel pays or closes.
void RewardButtons(Scene& s, Transform& canvas) {
  // The hub must already be in the Scene. `refresh` serves two occasions: it listens to the data
  // changes of the draw and the wheel, and it runs when a panel is closed by its button.
  game::MenuManager& m = *s.menu;
  engine::Ref<game::MenuManager> hub(&m);
  auto refresh = [hub] {
    if (hub) hub->UpdateAllData();
  };
  using Build = std::function<void(Transform&, const std::function<void()>&)>;
  // One row of the table below. `build` gets the window and the refresh callback; the daily reward
  // and the leaderboard ignore the callback, so for them the header is brought up to date on
  // closing.
  struct Entry {
    std::string_view name;
    std::string_view label;
    Build build;
  };
  const Entry entries[] = {
      {"DailyReward", "جایزه روزانه", [](Transform& t, const auto&) { content::BuildDailyRewardPanel(t); }},
      {"LuckyDraw", "قرعه کشی",
       [](Transform& t, const auto& then) { content::BuildLuckyDrawPanel(t).onDataChanged.AddListener(then); }},
      {"LuckyWheel", "گردونه شانس",
       [](Transform& t, const auto& then) { content::BuildLuckyWheelPanel(t).onDataChanged.AddListener(then); }},
      {"Leaderboard", "جدول امتیازات", [](Transform& t, const auto&) { content::BuildLeaderboardPanel(t); }},
  };
  // A row under the two lists, read from the right.
  float x = 1210.f;
  // Collected so that they can be raised in one go after the loop. Each panel is created before
  // the next entry's button, and raising it inside the loop would leave that later button on top
  // of it.
  std::vector<GameObject*> panels;
  for (const Entry& entry : entries) {
    GameObject& root = DimBackdrop(s, canvas, std::string(entry.name) + "Panel");
    panels.push_back(&root);
    GameObject& holder = ui::Element(root.transform(), "Window", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 520.f}});
    PopIn(holder);
    // A solid back, so the lists behind do not show through the panel.
    ui::Panel(holder.transform(), "Back", ui::kFill, kWindowSolid);
    entry.build(holder.transform(), refresh);
    // Hung 45 units below the window's lower edge, so it does not cover the content that `build`
    // put inside.
    CloseButton(s, holder.transform(), root, {{0.f, 0.f}, {0.f, 0.f}, {85.f, -45.f}, {170.f, 70.f}}, refresh);
    engine::Ref<GameObject> panel(&root);
    MenuButton(canvas, entry.name, {{0.f, 0.f}, {0.f, 0.f}, {x, 65.f}, {320.f, 80.f}}, entry.label, kButtonKhaki,
               s.Sound(kOpen, [panel] {
                 if (panel) panel->SetActive(true);
               }),
               34);
    // Buttons are 320 wide and step by 340, which leaves gaps of 20. The four centres are 1210,
    // 870, 530 and 190, so the row runs from 30 to 1370, under the two lists, which run from 30 to
    // 1390.
    x -= 340.f;
  }
  // Over the row of buttons, which must not show (or take a press) through an open panel.
  for (GameObject* panel : panels) panel->transform().SetAsLastSibling();
}

// A group that slides in from `offset` and fades in each time it is shown.
Transform& SlideIn(Transform& parent, std::string_view name, const Box& box, glm::vec2 offset, float delay) {
  // Two nested objects share the work: the outer slot stands back by `offset` and fades, the inner
  // one moves by `offset` and so ends exactly on `box`. The commands are meant for x = -275 with
  // an offset of -160: their slot stands at -115 and the content travels 160 to the left.
  Box start = box;
  start.position -= offset;
  GameObject& holder = ui::Element(parent, std::string(name) + " Slot", start);
  holder.AddComponent<engine::ui::CanvasGroup>()->alpha = 0.f;
  auto* fade = holder.AddComponent<game::UIAnimator>();
  fade->animationType = game::UIAnimator::AnimationType::Fade;
  fade->targetVector = {1.f, 1.f, 1.f};
  fade->duration = 0.6f;
  // The fade and the slide take the same delay so that they start together; a different delay per
  // group makes the groups arrive one after another.
  fade->delay = delay;
  fade->easeType = engine::Ease::OutQuad;
  fade->playOnStart = true;
  GameObject& inner = ui::Element(holder.transform(), name, ui::kFill);
  auto* slide = inner.AddComponent<game::UIAnimator>();
  slide->animationType = game::UIAnimator::AnimationType::MoveLocal;
  slide->targetVector = {offset.x, offset.y, 0.f};
  slide->duration = 0.7f;
  slide->delay = delay;
  slide->easeType = engine::Ease::OutCubic;
  slide->playOnStart = true;
  // Content must be parented to this inner object. Placed on the slot it would fade but stay
  // displaced by `offset`.
  return inner.transform();
}

// --- The menu's screens ---------------------------------------------------------------------

void Header(Scene& s, Transform& canvas, const Modal& profile) {
  game::MenuManager& m = *s.menu;
  engine::ui::Image& strip = ui::Panel(canvas, "Header", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -60.f}, {0.f, 120.f}}, kStrip);
  Transform& t = strip.transform();
  // The player, on the right: name, level and the experience bar; a press opens the profile.
  engine::Ref<GameObject> profileRoot(profile.root);
  // The button has no label of its own; it is a clickable plate for the name, the badge and the
  // bar. The badge's raycast is off so that a press on it still reaches the plate.
  engine::ui::Button& who =
      MenuButton(t, "Player", {{1.f, 0.5f}, {1.f, 0.5f}, {-330.f, 0.f}, {600.f, 104.f}}, "", {0.f, 0.f, 0.f, 0.25f},
                 s.Sound(kOpen, [profileRoot] {
                   if (profileRoot) profileRoot->SetActive(true);
                 }));
  Transform& w = who.transform();
  m.playerNameMenu = &Caption(w, "Name", {{0.f, 0.5f}, {1.f, 1.f}, {-130.f, -4.f}, {-240.f, 0.f}}, "", 40,
                              TextAnchor::MiddleRight, kPaper);
  ui::Panel(w, "LevelBadge", {{1.f, 0.5f}, {1.f, 0.5f}, {-60.f, 0.f}, {96.f, 96.f}}, kButtonOlive).raycastTarget = false;
  m.playerLevelMenu = &Caption(w, "Level", {{1.f, 0.5f}, {1.f, 0.5f}, {-60.f, 0.f}, {96.f, 96.f}}, "1", 46,
                               TextAnchor::MiddleCenter, kAccent);
  m.SliderProgress = &ui::Bar(w, "Experience", {{0.f, 0.f}, {1.f, 0.f}, {-70.f, 28.f}, {-180.f, 18.f}}, kAccent);
  m.SliderProgress->SetMaxValue(100.f);

  // The purse, on the left: coins, gold and stars.
  auto purse = [&](std::string_view name, float x, glm::vec4 colour, std::string_view word) {
    // Builds one amount box and returns only the number's text, which the hub writes. The box has
    // to be the direct parent of that text, because the callers below reach it through parent().
    engine::ui::Image& box = ui::Panel(t, name, {{0.f, 0.5f}, {0.f, 0.5f}, {x, 0.f}, {250.f, 80.f}},
                                       {0.f, 0.f, 0.f, 0.35f});
    box.raycastTarget = false;
    Caption(box.transform(), "Word", {{1.f, 0.f}, {1.f, 1.f}, {-45.f, 0.f}, {80.f, 0.f}}, word, 30,
            TextAnchor::MiddleCenter, colour);
    return &Caption(box.transform(), "Amount", {{0.f, 0.f}, {1.f, 1.f}, {-45.f, 0.f}, {-110.f, 0.f}}, "0", 40,
                    TextAnchor::MiddleLeft, kPaper);
  };
  m.coins_Menu = purse("Coins", 150.f, kAccent, "سکه");
  // The hub gets the whole box as well as the number in it. Wrapping the text in another element
  // inside `purse` would make this point at the wrapper.
  m.DisplyCoin = &m.coins_Menu->transform().parent()->gameObject();
  m.gold_Menu = purse("Gold", 420.f, {1.f, 0.86f, 0.2f, 1.f}, "طلا");
  m.DisplyGold = &m.gold_Menu->transform().parent()->gameObject();
}

void MainButtons(Scene& s, Transform& canvas, const Modal& guide) {
  game::MenuManager& m = *s.menu;
  Transform& column = SlideIn(canvas, "Commands", {{1.f, 0.5f}, {1.f, 0.5f}, {-275.f, -60.f}, {490.f, 920.f}},
                              {-160.f, 0.f}, 0.f);
  Caption(column, "Title", {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {500.f, 110.f}}, "Qorvex", 92,
          TextAnchor::MiddleCenter, kAccent)
      .rightToLeft = false;
  Caption(column, "Subtitle", {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, -140.f}, {500.f, 60.f}}, "دفاع از ساحل", 40,
          TextAnchor::MiddleCenter, kPaper);
  // Seven commands under the title and the record: they fill the column to its foot.
  float y = -292.f;
  // Each call places a button at `y` and moves `y` down, so the order of the calls is the order on
  // screen. Buttons are 84 high with a step of 96; the seventh is centred at -868 and ends at
  // -910, just inside the column's 920. An eighth would need a smaller step.
  auto add = [&](std::string_view name, std::string_view label, glm::vec4 colour, std::function<void()> click) {
    engine::ui::Button& b =
        MenuButton(column, name, {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, y}, {440.f, 84.f}}, label, colour, std::move(click));
    y -= 96.f;
    return &b;
  };
  add("Start", "شروع نبرد", kButtonOlive, s.Sound(kOpen, s.Hub(&game::MenuManager::StartBtn)));
  add("Settings", "تنظیمات", kButtonKhaki, s.Sound(kOpen, s.Hub(&game::MenuManager::PanelSetting)));
  // Taken as a reference because `guide` is a parameter that is gone by the time the button is
  // pressed.
  engine::Ref<GameObject> guideRoot(guide.root);
  add("Guide", "راهنما", kButtonKhaki, s.Sound(kOpen, [guideRoot] {
        if (guideRoot) guideRoot->SetActive(true);
      }));
  // The gun store's screen comes with the store; until then its button is shown but closed.
  engine::ui::Button* store = add("GunStore", "اسلحه خانه (به زودی)", kButtonKhaki, {});
  store->interactable = false;
  // It sits on the column's own object, so it lives as long as the button that calls it.
  auto* rate = column.gameObject().AddComponent<game::TarvennRateTheApp>();
  engine::Ref<game::TarvennRateTheApp> rateRef(rate);
  add("Rate", "امتیاز به بازی", kButtonKhaki, s.Sound(kClick, [rateRef] {
        if (rateRef) rateRef->RateTheApp();
      }));
  add("Donate", "حمایت از سازنده", kButtonKhaki, s.Sound(kClick, s.Hub(&game::MenuManager::Donate_Zarinpal)));
  add("Exit", "خروج", kDanger, s.Sound(kBack, s.Hub(&game::MenuManager::ExitGameButton)));

  // The next wave and the score so far, under the title.
  // Read from the right: each word with its number just to its left.
  GameObject& info = ui::Element(column, "Record", {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, -208.f}, {480.f, 56.f}});
  Transform& r = info.transform();
  // `right` is the distance of the box's right edge from the right end of the row. at(180, 70)
  // gives a centre of -215 and covers 180 to 250. The four boxes below run from 10 to 480, which
  // is the whole width of the row, so widening one means narrowing another.
  const auto at = [](float right, float width) { return Box{{1.f, 0.f}, {1.f, 1.f}, {-right - width / 2.f, 0.f}, {width, 0.f}}; };
  Caption(r, "WaveWord", at(10.f, 170.f), "موج بعدی:", 32);
  m.WaveCount = &Caption(r, "WaveCount", at(180.f, 70.f), "1", 34, TextAnchor::MiddleRight, kAccent);
  Caption(r, "ScoreWord", at(260.f, 100.f), "امتیاز:", 32);
  m.ScoreWave = &Caption(r, "ScoreWave", at(360.f, 120.f), "0", 34, TextAnchor::MiddleRight, kAccent);
  info.transform().SetAsFirstSibling();
}

// One slot of a list: the description on the right, the bar and count under it, the claim
// button on the left.
struct Slot {
  // Either this or `icon` is filled, according to `withIcon` in ListSlot; the other stays null.
  // Missions have pictures, achievements have numbers.
  engine::ui::Text* id = nullptr;
  engine::ui::Text* description = nullptr;
  engine::ui::Text* progress = nullptr;
  engine::ui::Slider* bar = nullptr;
  engine::ui::Image* icon = nullptr;
  engine::ui::Button* claim = nullptr;
};

// `y` is the centre of the row measured down from the top of the panel, and the row is 150 high.
// The caller copies the returned pointers into the hub's lists; the slot itself is not kept.
Slot ListSlot(Scene& s, Transform& panel, std::string_view name, float y, bool withIcon, GameObject& toast) {
  engine::ui::Image& row = ui::Panel(panel, name, {{0.f, 1.f}, {1.f, 1.f}, {0.f, y}, {-40.f, 150.f}}, kRow);
  row.raycastTarget = false;
  Transform& t = row.transform();
  Slot slot;
  // The description across the top; under it, from the left: claim, count and bar.
  const float right = withIcon ? 115.f : 90.f;  // the icon or number column
  if (withIcon) {
    slot.icon = &ui::Panel(t, "Icon", {{1.f, 0.5f}, {1.f, 0.5f}, {-60.f, 0.f}, {90.f, 90.f}}, {1.f, 1.f, 1.f, 1.f});
    slot.icon->raycastTarget = false;
  } else {
    slot.id = &Caption(t, "Id", {{1.f, 0.5f}, {1.f, 0.5f}, {-45.f, 0.f}, {70.f, 70.f}}, "", 38,
                       TextAnchor::MiddleCenter, kAccent);
  }
  // The text starts 20 from the left and stops at the right-hand column. In a 630 wide row with an
  // icon the size is 630 - 135 = 495 and the centre is moved by -47.5, which covers 20 to 515.
  slot.description = &Caption(t, "Description",
                              {{0.f, 0.f}, {1.f, 1.f}, {(20.f - right) / 2.f, 28.f}, {-(20.f + right), -66.f}}, "", 29);
  slot.claim =
      &MenuButton(t, "Claim", {{0.f, 0.f}, {0.f, 0.f}, {90.f, 34.f}, {150.f, 56.f}}, "دریافت", kButtonOlive, {}, 30);
  slot.progress = &Caption(t, "Progress", {{0.f, 0.f}, {0.f, 0.f}, {235.f, 34.f}, {120.f, 44.f}}, "", 28,
                           TextAnchor::MiddleCenter, kPaper);
  // Starts 300 from the left, clear of the claim button (15 to 165) and the count (175 to 295),
  // and ends where the description does: 300 to 515 in a 630 wide row with an icon.
  slot.bar = &ui::Bar(t, "Bar", {{0.f, 0.f}, {1.f, 0.f}, {(300.f - right) / 2.f, 34.f}, {-(300.f + right), 18.f}}, kButtonOlive);
  // The hub wires the claim itself; the scene adds the chime and the note that it was paid.
  engine::Ref<GameObject> note(&toast);
  slot.claim->onClick.AddListener(s.Sound(kChime, [note] {
    if (!note) return;
    // Off and on again, so that a claim made while the note still shows enables it afresh;
    // switching on an object that is already on would change nothing.
    note->SetActive(false);
    note->SetActive(true);
  }));
  return slot;
}

void Lists(Scene& s, Transform& canvas, GameObject& toast) {
  game::MenuManager& m = *s.menu;
  // Missions on the left, achievements beside them, both sliding in from the left.
  Transform& missions = SlideIn(canvas, "Missions", {{0.f, 0.5f}, {0.f, 0.5f}, {365.f, -10.f}, {670.f, 820.f}},
                                {160.f, 0.f}, 0.1f);
  ui::Panel(missions, "Back", ui::kFill, kWindow).raycastTarget = false;
  Caption(missions, "Title", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -50.f}, {-60.f, 70.f}}, "ماموریت های روزانه", 46,
          TextAnchor::MiddleRight, kAccent);
  m.timerText = &Caption(missions, "Timer", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -110.f}, {-60.f, 44.f}}, "", 30,
                         TextAnchor::MiddleRight, kPaper);
  // Each pass adds one item to each of the five lists, so index i means the same slot in all of
  // them. An addition that skips a slot would pair the texts of one mission with the button of
  // another.
  for (int i = 0; i < game::MissionManager::MAX_ACTIVE_MISSIONS; ++i) {
    Slot slot = ListSlot(s, missions, "Mission", -230.f - 170.f * static_cast<float>(i), true, toast);
    m.missionDescriptionTexts.push_back(slot.description);
    m.missionProgressTexts.push_back(slot.progress);
    m.missionSliders.push_back(slot.bar);
    m.missionIcons.push_back(slot.icon);
    m.claim_Mission_RewardButtons.push_back(slot.claim);
  }
  // Entry 1 marks tank missions, entry 0 every other kind. A slot takes a picture only while
  // its index is below the number of entries, so there is one entry per slot.
  const auto soldier = engine::ui::Sprite::Named("mission_soldier", {96.f, 96.f});
  // This list is written out and does not follow MAX_ACTIVE_MISSIONS; raising that constant calls
  // for more entries here.
  m.missionSprites = {soldier, engine::ui::Sprite::Named("mission_tank", {96.f, 96.f}), soldier};

  Transform& achievements = SlideIn(canvas, "Achievements",
                                    {{0.f, 0.5f}, {0.f, 0.5f}, {1055.f, -10.f}, {670.f, 820.f}}, {160.f, 0.f}, 0.2f);
  ui::Panel(achievements, "Back", ui::kFill, kWindow).raycastTarget = false;
  Caption(achievements, "Title", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -50.f}, {-60.f, 70.f}}, "دستاوردها", 46,
          TextAnchor::MiddleRight, kAccent);
  // The same pairing by index as for the missions, with number texts in place of icons. The rows
  // begin 70 higher, as there is no timer line under this title.
  for (int i = 0; i < game::AchievementTracker::MAX_SHOWN_ACHIEVEMENTS; ++i) {
    Slot slot = ListSlot(s, achievements, "Achievement", -160.f - 170.f * static_cast<float>(i), false, toast);
    m.achievementIdTexts.push_back(slot.id);
    m.achievementDescriptionTexts.push_back(slot.description);
    m.achievementProgressTexts.push_back(slot.progress);
    m.achievementSliders.push_back(slot.bar);
    m.claimRewardButtons.push_back(slot.claim);
  }
}

void NamePanel(Scene& s, Transform& canvas) {
  game::MenuManager& m = *s.menu;
  // Not closable: the player leaves it by giving a name. The back key passes over it for the same
  // reason.
  Modal modal = MakeModal(s, canvas, "Panel_NamePlayer", {1000.f, 560.f}, "سرباز، نامت را بنویس", false);
  Transform& w = *modal.window;
  Caption(w, "Hint", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -160.f}, {-120.f, 60.f}}, "این نام در جدول امتیازها دیده می شود.",
          32, TextAnchor::MiddleCenter);
  engine::ui::Image& entry = ui::Panel(w, "Name", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {720.f, 90.f}}, kPaper);
  auto* field = entry.gameObject().AddComponent<engine::ui::InputField>();
  field->characterLimit = 20;
  field->textComponent = &ui::Label(entry.transform(), "Text", {{0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-40.f, 0.f}}, "",
                                    42, TextAnchor::MiddleRight, {0.1f, 0.08f, 0.05f, 1.f});
  // Neither the text nor the placeholder takes the pointer, so a press anywhere in the box reaches
  // the input field beneath them.
  field->textComponent->raycastTarget = false;
  engine::ui::Text& placeholder = ui::Label(entry.transform(), "Placeholder",
                                            {{0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-40.f, 0.f}}, "نام", 42,
                                            TextAnchor::MiddleRight, {0.45f, 0.42f, 0.38f, 1.f});
  placeholder.raycastTarget = false;
  field->placeholder = &placeholder;
  m.PlayerNameInputField = field;
  m.RedName = &Caption(w, "RedName", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -80.f}, {720.f, 50.f}},
                       "نام نمی تواند خالی باشد!", 32, TextAnchor::MiddleCenter, {1.f, 0.3f, 0.25f, 1.f})
                  .gameObject();
  // Starts hidden; the hub gets the object and decides when the warning shows.
  m.RedName->SetActive(false);
  engine::Ref<engine::ui::InputField> fieldRef(field);
  engine::Ref<game::SoundManager> sounds = s.sounds;
  engine::Ref<game::MenuManager> hub(&m);
  // Confirming plays the click for a name and the error for an empty field.
  auto confirm = [fieldRef, sounds, hub] {
    // The sound is chosen before the hub acts, while the field still holds what the player typed.
    // The test only picks the sound: the hub is called for an empty name too and judges it itself.
    if (sounds) sounds->UI_SFX(fieldRef && !fieldRef->text().empty() ? kClick : kError);
    if (hub) hub->RegisterPlayerName();
  };
  MenuButton(w, "Register", {{0.5f, 0.f}, {0.5f, 0.f}, {0.f, 80.f}, {360.f, 96.f}}, "ثبت نام", kButtonOlive, confirm);
  // Return in the field confirms as well.
  field->onEndEdit.AddListener([confirm](const std::string&) { confirm(); });
  m.Panel_NamePlayer = modal.root;
}

void Choosers(Scene& s, Transform& canvas) {
  game::MenuManager& m = *s.menu;
  Modal chapters = MakeModal(s, canvas, "PanelChapters", {1300.f, 600.f}, "فصل ها");
  Modal levels = MakeModal(s, canvas, "PanelLevels", {1300.f, 760.f}, "مراحل: ساحل");
  const std::vector<std::string> names{"ساحل", "بندر", "جنگل", "کوهستان"};
  engine::Ref<GameObject> chapterRoot(chapters.root);
  engine::Ref<game::MenuManager> hub(&m);
  // The first chapter is the wave battle; the later ones are fought as numbered levels.
  auto chapter = std::make_shared<size_t>(0);
  // The handlers of both panels share the one `chapter` value through its shared pointer. A plain
  // number captured by copy would give each button its own, and the level buttons would not see
  // the choice.
  for (size_t i = 0; i < names.size(); ++i) {
    const float x = 450.f - 300.f * static_cast<float>(i);  // the first chapter on the right
    engine::ui::Button& b = MenuButton(*chapters.window, "Chapter",
                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, -40.f}, {260.f, 300.f}},
                                       "فصل " + std::to_string(i + 1), kButtonOlive, {}, 40);  // shaped by the label
    Caption(b.transform(), "Place", {{0.f, 0.f}, {1.f, 0.f}, {0.f, 50.f}, {0.f, 60.f}}, names[i], 32,
            TextAnchor::MiddleCenter, kAccent);
    // Every chapter is fought on the coast for now.
    b.onClick.AddListener(s.Sound(kOpen, [chapterRoot, hub, chapter, i] {
      *chapter = i;
      // The choice is stored first, then this panel closes and the levels open, so a level press
      // reads the chapter that was just picked.
      if (chapterRoot) chapterRoot->SetActive(false);
      if (hub) hub->Open_Levels();
    }));
    m.Chapters.push_back(&b.gameObject());
  }
  m.PanelChapters = chapters.root;

  for (int i = 0; i < 6; ++i) {
    // Three to a row, filled from the right: level 1 is at (380, 120), level 3 at (-380, 120), and
    // level 5, with i = 4, at (0, -160). Both divisions are on whole numbers and must stay so.
    const float x = 380.f - 380.f * static_cast<float>(i % 3);
    const float y = 120.f - 280.f * static_cast<float>(i / 3);
    engine::ui::Button& block = MenuButton(*levels.window, "Level", {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {300.f, 220.f}},
                                           "", kButtonKhaki, {});
    // Relies on MenuButton naming its text "Label"; the result is used without a test, so the two
    // have to change together.
    GameObject& label = block.transform().Find("Label")->gameObject();
    label.GetComponent<engine::ui::Text>()->text = std::to_string(i + 1);
    label.GetComponent<engine::ui::Text>()->fontSize = 80;
    // Siblings are drawn in order, so moving the number to the front of the list puts it under the
    // lock plate and not over it.
    label.transform().SetAsFirstSibling();
    GameObject& lock = ui::Element(block.transform(), "Lock", {{0.5f, 0.f}, {0.5f, 0.f}, {0.f, 36.f}, {200.f, 48.f}});
    ui::Panel(lock.transform(), "Plate", ui::kFill, {0.f, 0.f, 0.f, 0.6f}).raycastTarget = false;
    Caption(lock.transform(), "Word", ui::kFill, "قفل", 30, TextAnchor::MiddleCenter, kPaper);
    engine::Ref<game::SoundManager> sounds = s.sounds;
    block.onClick.AddListener([hub, sounds, i, chapter] {
      if (!hub) return;
      // Num_Level is read at the press and not when the menu is built, so a level opened up in the
      // meantime works. With Num_Level at 1 only i = 0 passes; i = 1 gives the error sound and
      // goes no further.
      if (i >= hub->Num_Level) {
        if (sounds) sounds->UI_SFX(kError);
        return;
      }
      if (sounds) sounds->UI_SFX(kOpen);
      // The first chapter goes to the wave battle whichever open block is pressed. The other
      // chapters are not told apart here: they use the numbered levels, and only the number of the
      // block counts.
      if (*chapter == 0) {
        hub->Open_Scene(engine::SceneManager::IndexOf(kBattleSceneName));
        return;
      }
      // Levels are numbered from 1, blocks from 0. The choice has to be made before the scene is
      // opened, since the level scene is built from it.
      ChooseLevel(i + 1);
      hub->Open_Scene(engine::SceneManager::IndexOf(kLevelSceneName));
    });
    m.levels.push_back({&block.gameObject()});
  }
  m.PanelLevels = levels.root;
}

void SettingsPanel(Scene& s, Transform& canvas) {
  game::MenuManager& m = *s.menu;
  Modal modal = MakeModal(s, canvas, "PaneSetting", {1000.f, 800.f}, "تنظیمات");
  Transform& w = *modal.window;
  engine::Ref<game::MenuManager> hub(&m);
  // One full-width switch at height `y` below the window's top. It returns the toggle so that the
  // caller can hand it to the hub and attach listeners.
  auto row = [&](std::string_view name, float y, std::string_view caption) -> engine::ui::Toggle& {
    return Switch(w, name, {{0.f, 1.f}, {1.f, 1.f}, {0.f, y}, {-160.f, 90.f}}, caption);
  };
  m.toggle_Music_ui = &row("Toggle_Music", -180.f, "موسیقی");
  m.toggle_Music_ui->onValueChanged.AddListener([hub](bool) {
    if (hub) hub->OnMusicToggleChanged();
  });
  m.toggle_effect_ui = &row("Toggle_Effect", -280.f, "جلوه های صوتی");
  m.toggle_effect_ui->onValueChanged.AddListener([hub](bool) {
    if (hub) hub->OnEffectToggleChanged();
  });
  row("Toggle_Fps", -380.f, "نمایش شمارنده فریم");
  // A second listener beside the hub's. The capture names the sound manager `s`, which hides the
  // Scene of that name inside the handler.
  for (auto* t : {m.toggle_Music_ui.get(), m.toggle_effect_ui.get()}) t->onValueChanged.AddListener([s = s.sounds](bool) {
    if (s) s->UI_SFX(kClick);
  });

  Caption(w, "Quality", {{0.f, 1.f}, {1.f, 1.f}, {-120.f, -490.f}, {-400.f, 70.f}}, "کیفیت گرافیک", 38);
  GameObject& group = ui::Element(w, "QualityGroup", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -600.f}, {-160.f, 90.f}});
  auto* toggles = group.AddComponent<engine::ui::ToggleGroup>();
  const std::array<const char*, 3> words{"پایین", "متوسط", "بالا"};
  const std::array<const char*, 3> names{"Toggle_Low", "Toggle_Medium", "Toggle_High"};
  std::array<engine::ui::Toggle*, 3> quality{};
  // The index ties the words, the names and the switches together, and the assignments after the
  // loop count on the order low, medium, high. In these 260 wide rows the caption is aligned left
  // so that it stays beside its own box.
  for (size_t i = 0; i < 3; ++i) {
    const float x = 280.f - 280.f * static_cast<float>(i);  // low on the right
    quality[i] = &Switch(group.transform(), names[i],
                         {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.f}, {260.f, 90.f}}, words[i], TextAnchor::MiddleLeft);
    // The group makes the three exclusive: switching one on switches the others off.
    quality[i]->SetGroup(toggles);
  }
  m.toggle_Low = quality[0];
  m.toggle_Medium = quality[1];
  m.toggle_High = quality[2];
  m.PaneSetting = modal.root;
}

void GuidePanel(Scene& s, const Modal& modal) {
  Transform& w = *modal.window;
  // The guide sits on the panel's root, which is still switched off, so its lists and detail
  // fields are filled before it can wake.
  auto* guide = modal.root->AddComponent<game::GuidebookManager>();
  guide->weapons = {
      {"تفنگ vz. 24", "تفنگ پیاده نظام با خشاب پنج تیر؛ در فاصله دور دقیق است.", nullptr},
      {"هفت تیر گاسر", "سلاح کمری سنگین؛ در نبرد نزدیک کارساز است.", nullptr},
      {"مسلسل سنگر", "مسلسل ثابت سنگر؛ پرشتاب است ولی داغ می شود و باید خنک شود.", nullptr},
  };
  guide->companions = {
      {"تک تیرانداز", "از سنگر خود دشمنان دور را هدف می گیرد.", nullptr},
      {"مسلسل چی", "وقتی شما جای دیگری هستید، مسلسل را به کار می گیرد.", nullptr},
      {"خدمه توپ", "توپ صحرایی را پر می کند و به سوی تانک ها شلیک می کند.", nullptr},
  };
  guide->enemies = {
      {"سرباز پیاده", "از قایق پیاده می شود و از پناهی به پناه دیگر می دود.", nullptr},
      {"تک تیرانداز دشمن", "از دور و با دقت به سنگرها شلیک می کند.", nullptr},
  };
  guide->warMachines = {
      {"تانک", "آرام پیش می آید و با گلوله توپ به سنگرها آسیب می زند.", nullptr},
      {"هواپیما", "از فراز ساحل می گذرد و سنگرها را به رگبار می بندد.", nullptr},
      {"قایق", "سربازان دشمن را به ساحل می رساند.", nullptr},
  };
  guide->gameSections = {
      {"ماموریت ها", "هر روز سه ماموریت تازه؛ هر کدام پنجاه سکه جایزه دارد.", nullptr},
      {"دستاوردها", "کارهای بزرگ تر با جایزه صد سکه؛ یکی پس از دیگری باز می شوند.", nullptr},
  };
  guide->others = {
      {"نارنجک", "دشمنان نزدیک به هم را با یک انفجار از پا در می آورد.", nullptr},
      {"گاز خردل", "ابری سمی که دشمنان را وادار به عقب نشینی می کند.", nullptr},
      {"حمله هوایی", "توپخانه پشت جبهه را به یاری می خواند.", nullptr},
  };

  // The categories on the right, their entries in the middle, the chosen entry on the left.
  const std::array<std::pair<const char*, const std::vector<game::GuideItem>*>, 6> categories{{
      {"سلاح ها", &guide->weapons},
      {"یاران", &guide->companions},
      {"دشمنان", &guide->enemies},
      {"ماشین های جنگی", &guide->warMachines},
      {"بخش های بازی", &guide->gameSections},
      {"دیگر", &guide->others},
  }};
  using Show = void (game::GuidebookManager::*)(int);
  // Runs parallel to `categories`, since both are indexed by c. Adding or moving a category means
  // the same change here, or its entries would open the details of another one.
  const std::array<Show, 6> shows{&game::GuidebookManager::ShowWeaponDetail,
                                  &game::GuidebookManager::ShowCompanionDetail,
                                  &game::GuidebookManager::ShowEnemyDetail,
                                  &game::GuidebookManager::ShowWarMachineDetail,
                                  &game::GuidebookManager::ShowGameSectionDetail,
                                  &game::GuidebookManager::ShowOthersDetail};
  std::vector<engine::Ref<GameObject>> columns;
  engine::Ref<game::GuidebookManager> guideRef(guide);
  for (size_t c = 0; c < categories.size(); ++c) {
    // The columns occupy the same place, and only the first starts visible; the category buttons
    // swap them.
    GameObject& column =
        ui::Element(w, "Entries", {{0.5f, 0.5f}, {0.5f, 0.5f}, {60.f, -60.f}, {380.f, 560.f}}, c == 0);
    // Entries are 90 high with a step of 110. The fifth is centred at -490 and ends at -535, so
    // five fit the 560 high column; a longer category needs another layout. The index e is what
    // the Show function receives, so buttons must follow the order of the list.
    for (size_t e = 0; e < categories[c].second->size(); ++e) {
      MenuButton(column.transform(), "Entry",
                 {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, -50.f - 110.f * static_cast<float>(e)}, {360.f, 90.f}},
                 (*categories[c].second)[e].name, kButtonKhaki,
                 s.Sound(kClick, [guideRef, show = shows[c], e] {
                   if (guideRef) (guideRef.get()->*show)(static_cast<int>(e));
                 }),
                 32);
    }
    columns.push_back(&column);
  }
  // A loop of its own, because each handler copies `columns` and needs the complete list. Merged
  // with the loop above, the first button would know only its own column.
  for (size_t c = 0; c < categories.size(); ++c) {
    MenuButton(w, "Category", {{1.f, 1.f}, {1.f, 1.f}, {-190.f, -190.f - 100.f * static_cast<float>(c)}, {300.f, 84.f}},
               categories[c].first, kButtonOlive, s.Sound(kClick, [columns, c] {
                 for (size_t i = 0; i < columns.size(); ++i) {
                   if (columns[i]) columns[i]->SetActive(i == c);
                 }
               }),
               32);
  }
  engine::ui::Image& detail =
      ui::Panel(w, "Detail", {{0.f, 0.5f}, {0.f, 0.5f}, {330.f, -40.f}, {560.f, 560.f}}, kRow);
  guide->detailPanel = &detail.gameObject();
  guide->detailImage = &ui::Panel(detail.transform(), "Picture", {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, -130.f}, {480.f, 200.f}},
                                  kButtonKhaki);
  guide->detailName = &Caption(detail.transform(), "Name", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -280.f}, {-40.f, 70.f}}, "",
                               44, TextAnchor::MiddleCenter, kAccent);
  guide->detailText = &Caption(detail.transform(), "Text", {{0.f, 0.f}, {1.f, 1.f}, {0.f, -150.f}, {-60.f, -340.f}}, "",
                               32, TextAnchor::UpperRight);

  // Tips along the foot of the guide, paging by themselves; the arrow turns to the next.
  engine::ui::Image& strip =
      ui::Panel(w, "Tips", {{0.f, 0.f}, {1.f, 0.f}, {-115.f, 62.f}, {-570.f, 76.f}}, kRow);
  strip.raycastTarget = false;
  // Cuts off what lies outside the strip, so only one tip shows although they stand side by side
  // in the row.
  strip.gameObject().AddComponent<engine::ui::RectMask2D>();
  // The visible width of the strip: the window's 1700 less the 570 the strip leaves free. The 1700
  // repeats the size given to the guide's panel in BuildMenuScene, and the two have to agree or
  // the tips sit off centre.
  const float page = 1700.f - 570.f;
  GameObject& row = ui::Element(strip.transform(), "Row", {{0.f, 0.f}, {0.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}});
  const std::array<const char*, 4> tips{
      "نکته: تیر به سر دشمن دو برابر آسیب می زند.",
      "نکته: وقتی مسلسل داغ می شود، چند لحظه شلیک نکنید.",
      "نکته: هر روز سه ماموریت تازه؛ جایزه را فراموش نکنید.",
      "نکته: نیروهای خودی را در فروشگاه ارتقا دهید تا بهتر بجنگند.",
  };
  for (size_t i = 0; i < tips.size(); ++i) {
    // Each tip is one page wide and centred in its page: 565, 1695, 2825 and 3955. The row itself
    // has no width; the tips reach out from its left edge, and moving the row by a page brings up
    // the next one.
    Caption(row.transform(), "Tip", {{0.f, 0.f}, {0.f, 1.f}, {page * (static_cast<float>(i) + 0.5f), 0.f}, {page, 0.f}},
            tips[i], 32, TextAnchor::MiddleCenter);
  }
  auto* slides = strip.gameObject().AddComponent<game::SlideController>();
  slides->content = row.GetComponent<engine::ui::RectTransform>();
  engine::Ref<game::SlideController> slidesRef(slides);
  MenuButton(w, "NextTip", {{0.f, 0.f}, {0.f, 0.f}, {100.f, 62.f}, {120.f, 76.f}}, "بعدی", kButtonOlive,
             s.Sound(kClick, [slidesRef] {
               if (slidesRef) slidesRef->SwipeToNext();
             }),
             32);
}

void ProfilePanel(Scene& s, const Modal& modal) {
  game::MenuManager& m = *s.menu;
  Transform& w = *modal.window;
  // Adds a caption with its value to the left of it and returns the empty value text for the hub
  // to fill. Captions cover 20 to 380 from the centre and values -380 to 20, so they meet without
  // overlapping.
  auto line = [&](std::string_view caption, float y) {
    Caption(w, "Caption", {{0.5f, 1.f}, {0.5f, 1.f}, {200.f, y}, {360.f, 60.f}}, caption, 36,
            TextAnchor::MiddleRight, kAccent);
    return &Caption(w, "Value", {{0.5f, 1.f}, {0.5f, 1.f}, {-180.f, y}, {400.f, 60.f}}, "", 38, TextAnchor::MiddleRight);
  };
  m.playerName = line("نام", -170.f);
  m.playerID = line("شناسه", -240.f);
  m.playerLevel = line("سطح", -310.f);
  m.LevelPlayerProgress = line("تجربه", -380.f);
  m.coins = line("سکه", -450.f);
  m.gold = line("طلا", -520.f);
  m.stars = line("ستاره", -590.f);
  // The item stock, one badge per kind (index 5 has none).
  const std::array<const char*, 7> items{"نارنجک", "حمله هوایی", "گاز خردل", "کیت پزشکی", "جعبه مهمات", "", "کوله پشتی"};
  for (size_t i = 0; i < items.size(); ++i) {
    const float x = 420.f - 140.f * static_cast<float>(i < 5 ? i : i - 1);
    engine::ui::Image& back = ui::Panel(w, "Item", {{0.5f, 0.f}, {0.5f, 0.f}, {x, 110.f}, {130.f, 120.f}}, kRow);
    back.raycastTarget = false;
    GameObject& badge = back.gameObject();
    // Child 0 is the count the hub writes.
    Caption(badge.transform(), "Count", {{0.f, 0.5f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}}, "", 40,
            TextAnchor::MiddleCenter, kPaper);
    Caption(badge.transform(), "Name", {{0.f, 0.f}, {1.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}}, items[i], 22,
            TextAnchor::MiddleCenter, kAccent);
    // The position in this list is the item's kind. The unused index 5 is pushed too, because
    // leaving it out would shift kind 6 down to 5.
    m.Information_Items.push_back(&badge);
  }
}

void ShortagePanel(Scene& s, Transform& canvas) {
  game::MenuManager& m = *s.menu;
  Modal modal = MakeModal(s, canvas, "PanelGlobalCoinGold", {900.f, 420.f}, "موجودی");
  // Left empty, as the same panel serves for different shortages: the hub gets both the text and
  // the root, writes the message and opens the panel.
  m.TextGlobalCoinGold = &Caption(*modal.window, "Text", {{0.f, 0.f}, {1.f, 1.f}, {0.f, -20.f}, {-80.f, -200.f}}, "", 44,
                                  TextAnchor::MiddleCenter);
  m.PanelGlobalCoinGold = modal.root;
}

// One object per quality level: the picture's finish, warmer and deeper at higher levels.
void PostProcessing(game::MenuManager& m, Transform& canvas) {
  const std::array<glm::vec4, 3> tints{glm::vec4{0.f, 0.f, 0.f, 0.f}, glm::vec4{0.35f, 0.22f, 0.05f, 0.06f},
                                       glm::vec4{0.35f, 0.20f, 0.04f, 0.12f}};
  // The strength grows with the index: no tint, then 6 and 12 percent. These are the first
  // children of the canvas, so the widgets made later are drawn over them and the tint falls on
  // the coast alone.
  for (size_t i = 0; i < 3; ++i) {
    engine::ui::Image& grade = ui::Panel(canvas, "PostProcessing", ui::kFill, tints[i], false);
    // Without this a layer covering the whole screen would catch the pointer.
    grade.raycastTarget = false;
    m.postprocessing[i] = &grade.gameObject();
  }
}

void Sounds(Scene& s, game::MenuManager& m) {
  // The menu's interface sounds and effect switch; its music plays on the hub's own sources.
  GameObject& root = GameObject::Create("SoundManager", nullptr, false);
  auto* sounds = root.AddComponent<game::SoundManager>();
  sounds->source = root.AddComponent<engine::AudioSource>();
  sounds->Source_UI = root.AddComponent<engine::AudioSource>();
  sounds->Source_UI->playOnAwake = false;
  // Sounds are asked for by their index in this list, so the order given by UiSounds matters as
  // much as its contents.
  for (std::string_view name : SoundLibrary::UiSounds()) sounds->UI.push_back(SoundLibrary::Get(name));
  // Switched on only now, so that the manager wakes with its sources and clips in place.
  root.SetActive(true);
  // From here on Scene::Sound has a manager to hand to its handlers.
  s.sounds = sounds;
  m.soundManager = sounds;

  GameObject& music = GameObject::Create("MenuMusic");
  // Each loop has a child object and a source of its own, so music and sea can sound together at
  // their own volumes. They do not start by themselves; the hub receives them and the clips.
  auto source = [&](std::string_view name, float volume) {
    auto* a = GameObject::Create(name, &music.transform()).AddComponent<engine::AudioSource>();
    a->playOnAwake = false;
    a->loop = true;
    a->volume = volume;
    return a;
  };
  m.source1 = source("Music", 0.45f);
  m.source2 = source("Sea", 0.6f);
  m.MusicClip = {SoundLibrary::Get("music_pregame_loop")};
  m.WaterClip = {SoundLibrary::Get("sea_ambience_loop")};
}

}  // namespace

void BuildMenuScene() {
  Backdrop();
  Scene s;
  // Created switched off, which holds back the hub's waking while the builders below are still
  // filling its fields.
  GameObject& hubObject = GameObject::Create("MenuManager", nullptr, false);
  s.menu = hubObject.AddComponent<game::MenuManager>();
  game::MenuManager& m = *s.menu;
  m.combatStats = std::make_shared<game::CombatStatsSO>(GunCatalog::Load());
  Sounds(s, m);

  GameObject& canvasObject = ui::Canvas("Menu");
  // Scaled by the height: every landscape screen is at least as wide as 16:9, and the wider
  // phones get the room between the lists and the commands.
  canvasObject.GetComponent<engine::ui::Canvas>()->matchWidthOrHeight = 1.f;
  Transform& canvas = canvasObject.transform();
  PostProcessing(m, canvas);

  // The shells of these two panels come first because the header and the commands need their roots
  // for the opening buttons; the contents are filled in further down.
  Modal profile = MakeModal(s, canvas, "ProfilePanel", {1100.f, 900.f}, "پرونده سرباز");
  Modal guide = MakeModal(s, canvas, "GuidePanel", {1700.f, 900.f}, "راهنما");
  // Needed before Lists, whose claim buttons show it. It starts switched off and has a
  // DisableTimer to take it away again.
  engine::ui::Image& toastBack =
      ui::Panel(canvas, "ClaimNote", {{0.5f, 0.f}, {0.5f, 0.f}, {0.f, 90.f}, {640.f, 90.f}}, kButtonOlive, false);
  toastBack.raycastTarget = false;
  Caption(toastBack.transform(), "Text", ui::kFill, "جایزه دریافت شد!", 40, TextAnchor::MiddleCenter, kPaper);
  toastBack.gameObject().AddComponent<game::DisableTimer>();

  // Children of the canvas are drawn in the order they are made, so the standing parts of the
  // screen come first and the panels after them.
  Header(s, canvas, profile);
  Lists(s, canvas, toastBack.gameObject());
  MainButtons(s, canvas, guide);
  RewardButtons(s, canvas);
  // Panels above the screen, later ones on top.
  for (GameObject* panel : {profile.root, guide.root}) panel->transform().SetAsLastSibling();
  ProfilePanel(s, profile);
  GuidePanel(s, guide);
  BuildSceneLoader();
  Choosers(s, canvas);
  SettingsPanel(s, canvas);
  // It receives the list of closable panels, so it has to run before that list is copied for the
  // back key below.
  BuildMenuShops(m, s.sounds, canvas, s.closable);
  ShortagePanel(s, canvas);
  // Made after the other panels, so that the question for a name lies above them.
  NamePanel(s, canvas);
  // The note goes above the panels, so it is not hidden by one that is open.
  toastBack.transform().SetAsLastSibling();

  // Back closes the topmost open panel first; only on the bare screen does it count to quit.
  std::vector<engine::Ref<GameObject>> closable = s.closable;
  engine::Ref<game::SoundManager> sounds = s.sounds;
  // A panel may have paid something (a reward, a prize): the header is refreshed as it closes.
  engine::Ref<game::MenuManager> hub(&m);
  // True means that the press was used up. The handler owns a copy of the list, so a panel added
  // to the Scene after this point would not answer to the back key.
  m.onBack = [closable, sounds, hub] {
    for (auto it = closable.rbegin(); it != closable.rend(); ++it) {
      // From the newest panel to the oldest, passing over those that are gone or switched off. It
      // stops at the first one it closes, so with two panels open it takes two presses.
      if (*it && (*it)->activeSelf()) {
        (*it)->SetActive(false);
        if (sounds) sounds->UI_SFX(kBack);
        if (hub) hub->UpdateAllData();
        return true;
      }
    }
    return false;
  };

  // Keyboard and pad: a brass frame around the focused control, over everything.
  GameObject& top = ui::Canvas("Focus", 10);
  top.GetComponent<engine::ui::Canvas>()->matchWidthOrHeight = 1.f;
  // Starts hidden and without a size; the navigator gets it as its highlight.
  GameObject& frame = ui::Element(top.transform(), "FocusFrame", {}, false);
  // Four brass edges, so the focused control's own label stays as it is.
  for (const Box& edge : {Box{{0.f, 1.f}, {1.f, 1.f}, {0.f, -3.f}, {0.f, 6.f}}, Box{{0.f, 0.f}, {1.f, 0.f}, {0.f, 3.f}, {0.f, 6.f}},
                          Box{{0.f, 0.f}, {0.f, 1.f}, {3.f, 0.f}, {6.f, 0.f}}, Box{{1.f, 0.f}, {1.f, 1.f}, {-3.f, 0.f}, {6.f, 0.f}}}) {
    // The frame lies on a canvas above the menu, so its edges must let the pointer through to the
    // control they surround.
    ui::Panel(frame.transform(), "Edge", edge, kAccent).raycastTarget = false;
  }
  auto* navigator = top.AddComponent<game::FocusNavigator>();
  navigator->highlight = frame.GetComponent<engine::ui::RectTransform>();
  navigator->onPress = s.Sound(kClick);

  GameObject& counter = GameObject::Create("FPSDisplay");
  counter.AddComponent<game::FPSDisplayManager>();
  // The hub wakes last, when everything it refers to exists.
  hubObject.SetActive(true);
}

}  // namespace content
