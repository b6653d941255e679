/*
 * Builds what the player goes through before a battle: the loadout screen, the opening camera
 * flight past warships, and the flow object that is given both, plus the loading overlay for scene
 * loads. BuildBattleStart makes the screens first, connects them and the play objects to a
 * GameFlowManager, and activates that object only when it is complete. The buttons find the flow
 * through a reference to its object when pressed, because they are built before the component
 * exists. Options from BattleStart are read during building, so they have to be set beforehand.
 */
#include "content/BattleStart.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "content/PlayerArsenal.h"
#include "content/UiFactory.h"
#include "content/Visuals.h"
#include "content/kit/Palette.h"
#include "content/kit/Shape.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/arsenal/CombatStatsSO.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GM.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/SceneLoader.h"
#include "game/battle/WeaponSelectionManager.h"
#include "game/interface/FocusNavigator.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::ui::TextAnchor;
using ui::Box;

namespace pal = kit::palette;

// Both anchors sit at the parent's middle, so the position is an offset from its centre and the
// size does not follow the parent.
Box At(glm::vec2 position, glm::vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }

// Also hands out the bar's fill image when the caller passes a pointer for it; the loadout needs
// that image as well as the slider.
engine::ui::Slider& FilledBar(Transform& parent, std::string_view name, const Box& box, glm::vec4 fill,
                        engine::ui::Image** fillImage = nullptr) {
  engine::ui::Slider& slider = ui::Bar(parent, name, box, fill);
  if (fillImage) *fillImage = slider.fillRect->gameObject().GetComponent<engine::ui::Image>();
  return slider;
}

// Small pictures of the backpack's items, made once.
std::shared_ptr<const engine::ui::Sprite> ItemSprite(std::string_view key) {
  auto made = [](std::string name, glm::vec4 body, int shape) {
    // The painter captures by value, so it keeps its own colour and shape number after this call
    // has returned.
    auto texture = engine::Texture::GenerateOnDemand(64, 64, [=](glm::vec2 uv) {
      // Moves the origin to the picture's centre, so both coordinates run from -0.5 to 0.5 and the
      // shapes below can be tested symmetrically with abs.
      const glm::vec2 p = uv - glm::vec2(0.5f);
      bool inside = false;
      if (shape == 0) inside = glm::length(p) < 0.36f || (std::abs(p.x) < 0.07f && p.y > 0.2f && p.y < 0.46f);
      if (shape == 1) inside = std::abs(p.x) < 0.36f && std::abs(p.y) < 0.36f;
      if (shape == 2) inside = (std::abs(p.x) < 0.07f && std::abs(p.y) < 0.4f) || (std::abs(p.y) < 0.07f && std::abs(p.x) < 0.4f) ||
                               (std::abs(p.y + 0.3f) < 0.05f && std::abs(p.x) < 0.18f);
      if (shape == 3) inside = std::abs(p.x) < 0.4f && std::abs(p.y) < 0.28f;
      glm::vec4 c = body;
      // Paints a cross on shape 1 only: each arm is 0.14 wide and 0.44 long, about 9 by 28 of the
      // 64 pixels.
      if (shape == 1 && std::abs(p.x) < 0.22f && std::abs(p.y) < 0.22f &&
          (std::abs(p.x) < 0.07f || std::abs(p.y) < 0.07f)) c = pal::kPaper;
      // Only alpha changes outside the shape; the colour stays the body's, so blended edge pixels
      // do not take on a foreign tint.
      c.a = inside ? 1.f : 0.f;
      return c;
    });
    texture->repeat = false;
    return engine::ui::Sprite::Drawn(std::move(name), std::move(texture));
  };
  // All five sprites are made on the first call, whichever key it asks for, and later calls share
  // them.
  static const auto grenade = made("made:grenade", pal::kHelmetOlive, 0);
  static const auto gas = made("made:gas", pal::kBrass, 0);
  static const auto medkit = made("made:medkit", pal::kDanger, 1);
  static const auto airstrike = made("made:airstrike", pal::kStone, 2);
  static const auto ammo = made("made:ammo", pal::kWalnut, 3);
  if (key == "Grenade") return grenade;
  if (key == "gas") return gas;
  if (key == "Medkit") return medkit;
  if (key == "Airstrike") return airstrike;
  // "Ammo" has no test of its own and lands here, as does any unknown key; a new item therefore
  // shows this picture until it gets its own line above.
  return ammo;
}

// One consumable: a frame, its picture, its count.
const engine::Template& ItemTemplate() {
  // Static because the manager is given the template's address, which must stay valid after this
  // function returns.
  static const engine::Template item{"ItemDisplay", [](GameObject& root) {
                                       root.AddComponent<engine::ui::RectTransform>()->sizeDelta = {150.f, 150.f};
                                       ui::Panel(root.transform(), "Frame", ui::kFill, pal::kRow).raycastTarget = false;
                                       ui::Panel(root.transform(), "Icon", At({0, 14}, {96, 96}), {1, 1, 1, 1})
                                           .raycastTarget = false;
                                       ui::Label(root.transform(), "Count", {{0, 0}, {1, 0}, {0, 22}, {0, 40}}, "", 32,
                                                 TextAnchor::MiddleCenter, pal::kAccent)
                                           .raycastTarget = false;
                                     }};
  return item;
}

// One entry per gun, named as the gun, in one panel of the loadout.
void GunEntries(Transform& panel, const game::GM& gm) {
  // Called for both panels, so each gun has a row in each. The texts start empty, and the row's
  // name is the gun's own.
  for (const game::Guns& gun : gm.Gun) {
    engine::ui::Image& row = ui::Panel(panel, gun.name, At({0, 0}, {600, 60}), pal::kRow);
    row.gameObject().AddComponent<engine::ui::Button>();
    ui::Label(row.transform(), "NameGunText", {{0.3f, 0}, {1, 1}, {-20, 0}, {-20, 0}}, "", 28, TextAnchor::MiddleRight)
        .raycastTarget = false;
    ui::Label(row.transform(), "LevelText", {{0, 0}, {0.3f, 1}, {20, 0}, {-20, 0}}, "", 26, TextAnchor::MiddleLeft, pal::kAccent)
        .raycastTarget = false;
  }
}

// Returns the inner content, not the frame: rows added to it are stacked by the layout group,
// while the title stays outside the list.
Transform& GunPanel(Transform& parent, std::string_view name, std::string_view title, float x) {
  engine::ui::Image& frame = ui::Panel(parent, name, At({x, 120}, {660, 580}), pal::kWindow);
  ui::Label(frame.transform(), "Title", {{0, 1}, {1, 1}, {0, -45}, {0, 70}}, title, 40, TextAnchor::MiddleCenter, pal::kAccent);
  GameObject& content = ui::Element(frame.transform(), "Content", {{0.5f, 1}, {0.5f, 1}, {0, -95}, {600, 470}});
  // With the pivot on the top edge the list hangs from its anchor: it starts 95 below the frame's
  // top and, being 470 high, ends at 565 of the frame's 580.
  content.GetComponent<engine::ui::RectTransform>()->pivot = {0.5f, 1.f};
  auto* layout = content.AddComponent<engine::ui::VerticalLayoutGroup>();
  layout->spacing = 6.f;
  layout->childAlignment = TextAnchor::UpperCenter;
  return content.transform();
}

// Builds the screen switched off and returns its root for the flow to show. The manager comes back
// through the selection parameter, because the caller must hand it to the flow as well.
GameObject& Loadout(Transform& canvas, game::GM& gm, game::WeaponSelectionManager*& selection,
                    std::function<void()> start) {
  GameObject& root = ui::Panel(canvas, "Loadout", ui::kFill, pal::kInk, false).gameObject();
  Transform& t = root.transform();
  ui::Label(t, "Title", {{0.5f, 1}, {0.5f, 1}, {0, -60}, {1200, 90}}, "انتخاب سلاح برای نبرد", 58,
            TextAnchor::MiddleCenter, pal::kAccent);
  // Right to left: what the player owns on the right, what goes into battle on the left.
  Transform& owned = GunPanel(t, "PurchasedWeapons", "سلاح های شما", 420);
  Transform& chosen = GunPanel(t, "SelectedWeapons", "سلاح های نبرد", -420);
  GunEntries(owned, gm);
  GunEntries(chosen, gm);

  // The backpack: its level, how full it is, and the message when it is.
  GameObject& pack = ui::Element(t, "Backpack", {{0.5f, 0}, {0.5f, 0}, {0, 250}, {900, 90}});
  ui::Label(pack.transform(), "Caption", At({330, 0}, {240, 60}), "کوله پشتی", 32, TextAnchor::MiddleRight, pal::kMuted);
  engine::ui::Text& level = ui::Label(pack.transform(), "Level", At({180, 0}, {60, 60}), "1", 40, TextAnchor::MiddleCenter, pal::kAccent);
  engine::ui::Image* fill = nullptr;
  engine::ui::Slider& slider = FilledBar(pack.transform(), "Capacity", At({-120, 0}, {460, 34}), pal::kGood, &fill);
  engine::ui::Text& count = ui::Label(slider.transform(), "CapacityText", ui::kFill, "0/1", 28);
  engine::ui::Text& message = ui::Label(t, "UpgradeBackpackMessage", {{0.5f, 0}, {0.5f, 0}, {0, 335}, {1400, 50}}, "",
                                        34, TextAnchor::MiddleCenter, pal::kDanger);

  GameObject& items = ui::Element(t, "Items", {{0.5f, 0}, {0.5f, 0}, {0, 110}, {900, 150}});
  auto* row = items.AddComponent<engine::ui::HorizontalLayoutGroup>();
  row->spacing = 16.f;
  row->childAlignment = TextAnchor::MiddleCenter;

  GameObject& go = ui::Button(t, "StartButton", {{0, 0}, {0, 0}, {220, 110}, {320, 110}}, "شروع نبرد", pal::kGood,
                              std::move(start));
  (void)go;

  auto* manager = root.AddComponent<game::WeaponSelectionManager>();
  manager->gameManager = &gm;
  manager->purchasedWeaponsContent = &owned;
  manager->selectedWeaponsContent = &chosen;
  manager->upgradeBackpackMessage = &message;
  manager->LevelTextBackpack = &level;
  manager->backpackCapacitySlider = &slider;
  manager->capacityText = &count;
  manager->sliderFillImage = fill;
  manager->itemsContent = &items.transform();
  manager->itemDisplayTemplate = &ItemTemplate();
  for (auto [persian, key] : {std::pair{"نارنجک", "Grenade"}, {"گاز خردل", "gas"}, {"حمله هوایی", "Airstrike"},
                              {"جعبه کمک های اولیه", "Medkit"}, {"جعبه مهمات", "Ammo"}}) {
    manager->displayItems.push_back({persian, key, 0, ItemSprite(key)});
  }
  // Arrows move between the entries and the start button, Enter presses; a gold frame shows
  // where the focus is, its four edges leaving the entry's own text as it is.
  GameObject& frame = ui::Element(t, "FocusFrame", {}, false);
  // Each strip is stretched along one side of the frame, so the outline fits whatever size the
  // frame takes. A strip is 6 thick with its centre 3 inward, which keeps it wholly inside: the
  // top one covers 0 to 6 below the upper edge.
  for (const Box& edge : {Box{{0.f, 1.f}, {1.f, 1.f}, {0.f, -3.f}, {0.f, 6.f}}, Box{{0.f, 0.f}, {1.f, 0.f}, {0.f, 3.f}, {0.f, 6.f}},
                          Box{{0.f, 0.f}, {0.f, 1.f}, {3.f, 0.f}, {6.f, 0.f}}, Box{{1.f, 0.f}, {1.f, 1.f}, {-3.f, 0.f}, {6.f, 0.f}}}) {
    // The edges lie over the focused entry, so they must not catch the pointer meant for it.
    ui::Panel(frame.transform(), "Edge", edge, pal::kAccent).raycastTarget = false;
  }
  root.AddComponent<game::FocusNavigator>()->highlight = frame.GetComponent<engine::ui::RectTransform>();
  selection = manager;
  return root;
}

// Warships lying offshore, broadside to the beach: each one painted shape, one draw.
void Ships() {
  struct Ship {
    glm::vec3 at;
    float length;
    float yaw;
  };
  for (Ship s : {Ship{{-70.f, 0.f, 230.f}, 60.f, 95.f}, Ship{{20.f, 0.f, 270.f}, 80.f, 80.f}, Ship{{95.f, 0.f, 215.f}, 45.f, 100.f}}) {
    kit::Shape shape;
    // Widths and lengths scale with the ship while heights are fixed: the 60-long ship gets a hull
    // 8.4 wide and a deckhouse 6 wide and 18 long, both as tall as on the 80-long one.
    shape.Box({0.f, 0.8f, 0.f}, {s.length * 0.14f, 3.5f, s.length}, pal::kIronGrey)
        .Box({0.f, 4.5f, -s.length * 0.05f}, {s.length * 0.1f, 4.f, s.length * 0.3f},
             glm::vec4(glm::vec3(pal::kIronGrey) * 1.25f, 1.f));  // the deckhouse a shade lighter
    for (float z : {-0.08f, 0.08f}) shape.Cylinder({0.f, 8.f, z * s.length}, 0.9f, 6.f, pal::kGunMetal, {}, 10);
    shape.Cylinder({0.f, 9.f, s.length * 0.3f}, 0.25f, 12.f, pal::kGunMetal, {}, 6);
    GameObject& ship = visuals::Solid("Warship", shape.Build(), kit::Painted(), s.at);
    // The hull is modelled along z, which points out to sea, so yaws near 90 degrees turn its side
    // to the beach.
    ship.transform().SetLocalEulerAngles({0.f, s.yaw, 0.f});
  }
}

// The opening scene: a camera high over the sea, past the ships and down over the beach to the
// first position's parapet, where the player's own eye takes over.
GameObject& Opening(glm::vec3 eye) {
  // The root starts inactive and the camera under it is on, so activating the root alone starts
  // the flight through OpeningFlight::OnEnable.
  GameObject& root = GameObject::Create("CinematicGame", nullptr, false);
  GameObject& camera = GameObject::Create("CinematicCamera", &root.transform());
  // The main camera while it is on: the first of that tag, by depth, before the player's eye.
  camera.tag = "MainCamera";
  auto* lens = camera.AddComponent<engine::Camera>();
  lens->fieldOfView = 55.f;
  lens->depth = -1;
  auto* flight = camera.AddComponent<OpeningFlight>();
  // The last look-at point lies 20 ahead and 0.7 down, so the flight ends looking about 2 degrees
  // below level.
  const glm::vec3 ahead = eye + glm::vec3(0.f, -0.7f, 20.f);
  // Each key holds a time in seconds, a position and a look-at point. Times must ascend, because
  // Sample searches forward and stops at the first later key. The last position is the eye itself,
  // so the hand-over to the player's camera does not jump in place.
  flight->keys = {
      {0.f, {60.f, 34.f, 330.f}, {0.f, 0.f, 230.f}},
      {4.f, {-25.f, 22.f, 250.f}, {20.f, 4.f, 250.f}},
      {8.f, {-45.f, 14.f, 140.f}, {0.f, 0.f, 60.f}},
      {12.f, {10.f, 7.f, 50.f}, {-5.f, 1.f, 0.f}},
      {16.f, eye, ahead},
  };
  flight->Sample(0.f);
  return root;
}

}  // namespace

// Every caller gets the same object, so a change made through the reference holds for all later
// builds until it is changed again.
BattleStartOptions& BattleStart() {
  static BattleStartOptions options;
  return options;
}

// Canvas order 100 against the start canvas's 10 puts the loading panel above the loadout and the
// skip button.
game::SceneLoader& BuildSceneLoader() {
  GameObject& canvas = ui::Canvas("LoadingCanvas", 100);
  auto* loader = canvas.AddComponent<game::SceneLoader>();
  // Takes only the red, green and blue of kInk and sets alpha to 1, so the panel hides the scene
  // behind it completely.
  GameObject& panel = ui::Panel(canvas.transform(), "LoadingPanel", ui::kFill, {pal::kInk.r, pal::kInk.g, pal::kInk.b, 1.f}, false)
                          .gameObject();
  Transform& t = panel.transform();
  ui::Label(t, "Title", At({0, 120}, {1200, 120}), "در حال بارگذاری نبرد...", 64, TextAnchor::MiddleCenter, pal::kAccent);
  ui::Label(t, "Hint", At({0, 20}, {1400, 60}), "خط ساحل را نگه دارید تا آخرین سنگر", 32, TextAnchor::MiddleCenter, pal::kMuted);
  engine::ui::Slider& bar = ui::Bar(t, "LoadingBar", At({0, -90}, {1000, 40}), pal::kAccent);
  engine::ui::Text& percent = ui::Label(t, "LoadingText", At({0, -160}, {300, 70}), "0%", 44);
  loader->loadingPanel = &panel;
  loader->loadingBar = &bar;
  loader->loadingBarText = &percent;
  loader->inBackground = BattleStart().loadInBackground;
  loader->coverFrames = 1;
  return *loader;
}

// Call this after the play objects, the battle manager and the main camera exist. The opening's
// last key is computed from the camera's position at this moment and does not follow later moves.
game::GameFlowManager& BuildBattleStart(game::GM& gm, const std::vector<GameObject*>& playObjects) {
  Ships();
  const glm::vec3 eye = GameObject::Find("Main Camera") ? GameObject::Find("Main Camera")->transform().position()
                                                         : glm::vec3(-5.f, 1.95f, -0.3f);
  GameObject& opening = Opening(eye);

  GameObject& canvas = ui::Canvas("StartCanvas", 10);
  GameObject& flowObject = GameObject::Create("GameFlowManager", nullptr, false);
  engine::Ref<GameObject> flowRef(flowObject);
  game::WeaponSelectionManager* selection = nullptr;
  // The fourth play object is taken by its place in the list, so the caller must keep the weapon
  // rig there. With three or fewer objects the reference is empty and the start button hides
  // nothing.
  engine::Ref<GameObject> rig(playObjects.size() > 3 ? playObjects[3] : nullptr);
  GameObject& loadout = Loadout(canvas.transform(), gm, selection, [flowRef, rig] {
    auto* flow = flowRef ? flowRef->GetComponent<game::GameFlowManager>() : nullptr;
    if (!flow) return;
    // StartGame has to run before the phase is read: the rig is hidden only if the call led into
    // the opening, and stays as it is if the flow went elsewhere.
    flow->StartGame();
    // The hand-over shows the first gun at once; it waits, crosshair and all, for play.
    if (flow->phase() == game::GameFlowManager::Phase::Opening && rig) rig->SetActive(false);
  });
  GameObject& skip = ui::Button(canvas.transform(), "SkipButton", {{0, 0}, {0, 0}, {190, 80}, {280, 90}}, "رد کردن",
                                pal::kGood, [flowRef] {
                                  if (auto* flow = flowRef ? flowRef->GetComponent<game::GameFlowManager>() : nullptr)
                                    flow->SkipButtonEvent();
                                });
  skip.SetActive(false);
  // The music before the battle and the opening's own, beside the battle music and the sea.
  if (auto* sounds = engine::Object::FindObjectOfType<game::SoundManager>(true)) {
    // Pairs each object name with the address of the manager's field, so one loop can fill both.
    for (auto [name, source] : {std::pair{"PreGameMusic", &sounds->Source_PreGame}, {"CutSceneMusic", &sounds->SourceCutScene}}) {
      // A source that is already set is kept; only an empty field gets a new one.
      if (*source) continue;
      *source = GameObject::Create(name, &sounds->transform()).AddComponent<engine::AudioSource>();
    }
  }
  auto* flow = flowObject.AddComponent<game::GameFlowManager>();
  for (GameObject* object : playObjects) flow->InSideGamePlay_Objects.emplace_back(object);
  flow->SelectObjects = {&loadout};
  flow->CinematicGame = &opening;
  flow->SkipButton = &skip;
  flow->gameManager = &gm;
  flow->weaponSelectionManager = selection;
  // The key handler sits on the skip button's object, which was switched off above, so the keys
  // work only while the button is shown.
  skip.AddComponent<OpeningSkipKeys>()->flow = flow;
  // The flow object was created inactive, so the component first wakes here, with all its fields
  // set.
  flowObject.SetActive(true);
  // Tests and smoke runs: straight to play with the guns the battle manager was built with.
  if (!BattleStart().showLoadout) flow->PlayNow();
  return *flow;
}

// Restarts the flight each time the camera is shown and places it at once, so no frame is drawn
// from where an earlier run ended.
void OpeningFlight::OnEnable() {
  elapsed = 0.f;
  Sample(0.f);
}

// Elapsed time keeps growing after the last key; Sample then holds the final view.
void OpeningFlight::Update() {
  elapsed += engine::Time::deltaTime();
  Sample(elapsed);
}

// Finds the pair of keys around the time and runs one curve through the positions and another
// through the look-at points. With the opening's keys, time 6 falls between those at 4 and 8, so i
// is 1 and u is (6 - 4) / 4 = 0.5. With no keys the camera is left where it is.
void OpeningFlight::Sample(float time) {
  if (keys.empty()) return;
  // Clamping the index repeats the end keys as their own neighbours: at(-1) gives the first key,
  // and an index past the end gives the last. The curve needs a neighbour on both sides of every
  // segment.
  auto at = [&](int i) { return keys[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(keys.size()) - 1))]; };
  size_t i = 0;
  while (i + 1 < keys.size() && time >= keys[i + 1].time) ++i;
  // Reached at or after the last key's time, and also when there is a single key: there is no next
  // key to blend with, so the last one is used exactly.
  if (i + 1 >= keys.size()) {
    transform().SetPosition(keys.back().position);
    transform().LookAt(keys.back().lookAt);
    return;
  }
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  // Times before the first key clamp to 0, and the small lower bound keeps the divisor above zero
  // if two keys share a time.
  float u = engine::math::Clamp01((time - a.time) / std::max(b.time - a.time, 1e-4f));
  // Slows the last segment only: halfway through it, at time 14, u goes from 0.5 to 0.75, and the
  // speed falls to zero at the end.
  if (i + 2 == keys.size()) u = 1.f - (1.f - u) * (1.f - u);  // settle into the parapet
  // A Catmull-Rom curve: it gives p1 at u = 0 and p2 at u = 1, with p0 and p3 only shaping the
  // bend. Its slope at p1 is (p2 - p0) / 2, so neighbouring segments meet in the same direction at
  // their common key.
  auto spline = [u](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
  };
  const int n = static_cast<int>(i);
  transform().SetPosition(spline(at(n - 1).position, a.position, b.position, at(n + 2).position));
  // Must follow SetPosition, since the rotation toward the point depends on where the camera
  // stands.
  transform().LookAt(spline(at(n - 1).lookAt, a.lookAt, b.lookAt, at(n + 2).lookAt));
}

// Space and Escape do what the skip button does. GetKeyDown reports the press once, so holding a
// key does not repeat the skip, and both keys in one frame still make one call.
void OpeningSkipKeys::Update() {
  if (!flow) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    flow->SkipButtonEvent();
  }
}

}  // namespace content
