#include "content/BattleScene.h"

#include <cmath>

#include "content/Allies.h"
#include "content/BattleStart.h"
#include "content/EnemyCatalog.h"
#include "content/LevelBanner.h"
#include "content/PlayerControls.h"
#include "content/PlayerArsenal.h"
#include "content/MachineRoutes.h"
#include "content/EnemyIcons.h"
#include "content/SoldierBattlefield.h"
#include "content/SoundSetup.h"
#include "content/UiFactory.h"
#include "content/Visuals.h"
#include "content/kit/Coast.h"
#include "content/kit/Palette.h"
#include "content/templates/MachineTemplates.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/battle/GM.h"
#include "game/battle/VictoryPanelController.h"
#include "game/battle/SceneLoader.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/LevelManager.h"

namespace content {
namespace {

using namespace kit::palette;
using engine::GameObject;
using engine::Transform;
using ui::Box;


// Where each kind comes ashore, as children of a named group the catalogue refers to.
void SpawnPoints(std::string_view group, std::initializer_list<glm::vec4> points) {
  GameObject& root = GameObject::Create(group);
  int n = 0;
  for (glm::vec4 p : points) {
    GameObject& point = GameObject::Create(std::string(group) + "_" + std::to_string(++n), &root.transform());
    point.transform().SetPositionAndRotation(glm::vec3(p), engine::math::Euler(0.f, p.w, 0.f));
  }
}

void Coast() {
  GameObject& ground = GameObject::Create("Ground");
  ground.tag = "Ground";
  ground.transform().SetPosition({0.f, -0.5f, 40.f});
  ground.AddComponent<engine::BoxCollider>()->size = {200.f, 1.f, 120.f};

  // Soldiers land at the waterline and walk up; the machines' points are laid out on their own.
  // Points stand a little more than the free-point test's 2 m above the sand, so that the test
  // sees the enemies already there rather than the ground; arrivals drop onto the beach.
  constexpr float y = 2.05f;
  SpawnPoints("SoldierSpawnPoints", {{-30, y, 75, 180}, {-18, y, 78, 180}, {-6, y, 76, 180}, {6, y, 77, 180},
                                     {18, y, 75, 180}, {30, y, 78, 180}});
  LayMachineRoutes();

  GameObject& player = GameObject::Create("Player");
  player.tag = "Player";
  player.transform().SetPosition({-5.f, 1.6f, 0.f});
}

// What the player sees: the day, the beach running down to the sea, the positions and the eye.
// By default the sun stands behind the defenders' left shoulder: the beach ahead is lit.
void Scenery(float sunPitch = 35.f, float sunYaw = 30.f) {
  visuals::Daylight(sunPitch, sunYaw);
  // Flat where the battle is fought (the walkable ground is flat at y = 0), rising to dunes
  // behind the positions and at the flanks, and sloping under the sea.
  auto height = [](float x, float z) {
    const float behind = engine::math::Clamp01((-6.f - z) / 20.f) * 4.f;
    const float flanks = engine::math::Clamp01((std::abs(x) - 70.f) / 25.f) * 5.f;
    const float sea = engine::math::Clamp01((z - 86.f) / 10.f) * -2.f;
    const float dunes = 0.6f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
    return behind + flanks + sea + (behind + flanks > 0.f ? dunes : 0.f);
  };
  auto terrain = engine::Mesh::Terrain(240.f, 160.f, 40, [&](float x, float z) { return height(x, z + 40.f); }, 6.f);
  for (engine::Vertex& v : terrain->vertices) {
    const glm::vec3 sand(0.80f, 0.72f, 0.54f), wet(0.60f, 0.54f, 0.42f), grass(0.38f, 0.50f, 0.24f);
    const float z = v.position.z + 40.f;
    glm::vec3 c = glm::mix(sand, wet, engine::math::Clamp01((z - 78.f) / 10.f));
    c = glm::mix(c, grass, engine::math::Clamp01((v.position.y - 1.2f) / 1.5f));
    v.color = glm::vec4(c, 1.f);
  }
  terrain->MarkChanged();
  auto sand = engine::Material::Colored({1.f, 1.f, 1.f, 1.f}, "Beach");
  sand->mainTexture = visuals::DetailTexture(3, 0.35f);
  visuals::Solid("Beach", terrain, sand, {0.f, 0.f, 40.f});
  visuals::Sea({0.f, visuals::kSeaLevel, 292.f}, 520.f, 400.f);

  // The positions' numbers: the rifle (1) at -5, the machine gun (2) at -15, the cannon (3) at 5,
  // the sniper (4) at 15.
  for (auto [x, number] : {std::pair{-15.f, 2}, std::pair{-5.f, 1}, std::pair{5.f, 3}, std::pair{15.f, 4}}) {
    GameObject& bunker = GameObject::Create("Bunker");
    bunker.transform().SetPosition({x, 0.f, 0.2f});
    visuals::Bunker(bunker.transform(), number);
  }
  // The front line: a trench just past the wall, wire across the beach with gaps to run through,
  // chalk headlands closing the bay, foam where the sea meets the sand, clouds.
  kit::coast::Trench(7.2f, 44.f);
  for (float z : {19.f, 33.f, 47.f}) {
    const float shift = z == 33.f ? 7.f : 0.f;
    for (float x = -46.f + shift; x < 40.f; x += 14.f) kit::coast::BarbedWire({x, 0.f, z}, {x + 9.f, 0.f, z + 0.6f});
  }
  kit::coast::Headland({-108.f, -0.5f, 104.f}, 16.f, 3);
  kit::coast::Headland({112.f, -0.5f, 98.f}, 18.f, 8);
  kit::coast::Foam(visuals::kShoreline, visuals::kSeaLevel + 0.1f, 240.f);
  kit::coast::Clouds(5);

  GameObject& eye = GameObject::Create("Main Camera", &GameObject::Find("Player")->transform());
  eye.tag = "MainCamera";
  // Standing at the parapet: a little above the position's mark, looking down the beach.
  // Leaning on the parapet: close enough to the wall that it only frames the lower edge of the
  // view, with the beach filling the middle.
  eye.transform().SetLocalPosition({0.f, 0.45f, 1.3f});
  eye.transform().SetLocalEulerAngles({3.f, 0.f, 0.f});
  eye.AddComponent<engine::Camera>()->fieldOfView = 55.f;
  eye.AddComponent<engine::AudioListener>();
}

game::WaveManager& WaveDirector() {
  GameObject& director = GameObject::Create("WaveManager", nullptr, false);
  auto* waves = director.AddComponent<game::WaveManager>();
  const auto rows = EnemyCatalog::Load();
  waves->enemyTypes = EnemyCatalog::Resolve(rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (GameObject* group = GameObject::Find(rows[i].spawnPoints)) {
      for (Transform* point : group->transform().children()) waves->enemyTypes[i].spawnPoints.emplace_back(point);
    }
  }
  return *waves;
}

// One row of the kill list, read from the right: the kind's icon, its name, then the count.
const engine::Template& KillRowTemplate() {
  static const engine::Template row{"KillRow", [](GameObject& root) {
                                      root.AddComponent<engine::ui::RectTransform>()->sizeDelta = {480.f, 56.f};
                                      ui::Panel(root.transform(), "Icon", {{1, 0.5f}, {1, 0.5f}, {-30, 0}, {52, 52}},
                                                {1, 1, 1, 1});
                                      ui::Label(root.transform(), "Count", {{0, 0}, {0, 1}, {50, 0}, {100, 0}},
                                                "0", 34, engine::ui::TextAnchor::MiddleLeft);
                                      ui::Label(root.transform(), "Name", {{0, 0}, {1, 1}, {40, 0}, {-180, 0}}, "",
                                                30, engine::ui::TextAnchor::MiddleRight, kGold);
                                    }};
  return row;
}

void ResultPanel(Transform& parent, game::VictoryPanelController& panel, std::string_view name, bool victory,
                 game::WaveManager& waves) {
  engine::ui::Image& frame = ui::Panel(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1100, 860}},
                                       kWindow, false);
  Transform& t = frame.transform();
  auto row = [&](std::string_view caption, float y) {
    ui::Label(t, "Caption", {{0.5f, 1}, {0.5f, 1}, {230, y}, {420, 56}}, caption, 34,
              engine::ui::TextAnchor::MiddleRight, kGold);
    return &ui::Label(t, "Value", {{0.5f, 1}, {0.5f, 1}, {-200, y}, {300, 56}}, "0", 38,
                      engine::ui::TextAnchor::MiddleLeft);
  };
  // Both outcomes show their filled results; the controller of each fills its own panel.
  {
    panel.titleText = &ui::Label(t, "Title", {{0.5f, 1}, {0.5f, 1}, {0, -70}, {800, 100}}, "", 72);
    panel.waveNumberText = row("موج", -170);
    panel.waveScoreText = row("امتیاز", -235);
    panel.coinsFromKillsText = row("سکه", -300);
    panel.experienceGainedText = row("تجربه", -365);
    GameObject& bonus = ui::Element(t, "BonusLine", {{0.5f, 1}, {0.5f, 1}, {0, -430}, {900, 56}});
    ui::Label(bonus.transform(), "Caption", {{0.5f, 0.5f}, {0.5f, 0.5f}, {230, 0}, {420, 56}}, "جایزه موج", 34,
              engine::ui::TextAnchor::MiddleRight, kGold);
    panel.waveCompletionBonusText = &ui::Label(bonus.transform(), "Value", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0},
                                                                             {300, 56}}, "0", 38,
                                               engine::ui::TextAnchor::MiddleLeft);
    panel.totalCoinsText = row("موجودی سکه", -495);
    panel.pointKill = row("امتیاز کشته ها", -560);
    GameObject& stats = ui::Element(t, "Stats", {{0.5f, 0}, {0.5f, 0}, {0, 200}, {980, 170}});
    auto* grid = stats.AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = {480.f, 56.f};
    grid->spacing = {20.f, 2.f};
    grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    panel.statsContainer = &stats.transform();
    panel.NoKillText = &ui::Label(t, "NoKill", {{0.5f, 0}, {0.5f, 0}, {0, 200}, {800, 60}}, "", 34);
  }
  engine::Ref<game::WaveManager> director(waves);
  ui::Button(t, "Retry", {{0.5f, 0}, {0.5f, 0}, {-220, 70}, {360, 90}}, "تلاش دوباره", kButton,
             [director] {
               if (director) director->RetryCurrentWave();
             });
  if (victory) {
    ui::Button(t, "Next", {{0.5f, 0}, {0.5f, 0}, {220, 70}, {360, 90}}, "موج بعدی", kButton, [director] {
      if (director) director->ProceedToNextWave();
    });
  }
  // Back to the main menu, scene 0; the stored wave carries the run.
  ui::Button(t, "Menu", {{1, 1}, {1, 1}, {-150, -60}, {240, 80}}, "منو", kButton,
             [] { game::SceneLoader::Load(0); });
}

// A camera over the battlefield for the result screens. It is the main camera while it is on,
// since the player's own eye goes with the player when the result hides them.
GameObject& ResultCamera(std::string_view name) {
  GameObject& camera = GameObject::Create(name, nullptr, false);
  camera.tag = "MainCamera";
  camera.transform().SetPosition({0.f, 14.f, -22.f});
  camera.transform().LookAt({0.f, 0.f, 35.f});
  camera.AddComponent<engine::Camera>()->fieldOfView = 50.f;
  camera.AddComponent<engine::AudioListener>();  // the ears go with the eye
  return camera;
}

void Interface(game::WaveManager& waves) {
  GameObject& canvas = ui::Canvas("Canvas");
  Transform& root = canvas.transform();
  GameObject& hud = ui::Element(root, "Hud", ui::kFill);
  GameObject& controls = ui::Element(root, "panelControl", ui::kFill);
  engine::ui::Text& banner = ui::Label(root, "WaveText", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, {900, 160}}, "",
                                       120, engine::ui::TextAnchor::MiddleCenter, kGold);
  banner.gameObject().SetActive(false);

  GameObject& parentPanel = ui::Element(root, "ParentPanel", ui::kFill, false);
  GameObject& panelObject = ui::Element(parentPanel.transform(), "ResultPanel", ui::kFill);
  // On the canvas, which is always on: the panels themselves wake only when shown. One
  // controller for each outcome's panel.
  for (bool victory : {true, false}) {
    auto* panel = canvas.AddComponent<game::VictoryPanelController>();
    panel->statRowTemplate = &KillRowTemplate();
    panel->enemyIcons = EnemyIcons(waves.enemyTypes);
    ResultPanel(panelObject.transform(), *panel, victory ? "VictoryPanel" : "DefeatPanel", victory, waves);
    (victory ? waves.victoryPanelController : waves.defeatPanelController) = panel;
  }

  engine::ui::Image& fade = ui::Panel(root, "FadePanel", ui::kFill, {0, 0, 0, 1}, false);
  auto* fadeGroup = fade.gameObject().AddComponent<engine::ui::CanvasGroup>();
  fadeGroup->alpha = 0.f;

  waves.waveText = &banner;
  waves.Hud = &hud;
  waves.panelControl = &controls;
  waves.ParentPanel = &parentPanel;
  waves.victoryPanel = &panelObject.transform().Find("VictoryPanel")->gameObject();
  waves.defeatPanel = &panelObject.transform().Find("DefeatPanel")->gameObject();
  waves.fadePanel = fadeGroup;
  waves.Player = GameObject::Find("Player");
  waves.VictoryCam = &ResultCamera("VictoryCam");
  waves.LoseCam = &ResultCamera("LoseCam");
}

int chosenLevel = 1;

}  // namespace

void ChooseLevel(int level) { chosenLevel = level < 1 ? 1 : level; }
int ChosenLevel() { return chosenLevel; }

void BuildLevelScene() {
  Coast();
  Scenery(9.f, 250.f);  // evening: the sun low over the sea on the right
  game::SoundManager& sounds = BuildSoundManager();
  sounds.gameObject().SetActive(true);
  GameObject& canvas = ui::Canvas("Canvas");
  GameObject& hud = ui::Element(canvas.transform(), "Hud", ui::kFill);
  GameObject& controls = ui::Element(canvas.transform(), "panelControl", ui::kFill);
  BuildBattlefield(*GameObject::Find("Ground"), *GameObject::Find("Player"), hud.transform(), [&](game::GM& gm) {
    BuildPlayerArsenal(gm, *GameObject::Find("Main Camera")->GetComponent<engine::Camera>(), hud.transform(),
                       controls.transform());
    ManAllies(gm);
  });
  GameObject& runner = GameObject::Create("LevelManager", nullptr, false);
  auto* levels = runner.AddComponent<game::LevelManager>();
  levels->currentLevel = chosenLevel;
  levels->spawnCentre = {0.f, 0.f, 45.f};  // the middle of the beach
  // Boats are left out: their crews come from the wave director, which this scene has not.
  const std::pair<game::EnemyCategory, const engine::Template*> kinds[] = {
      {game::EnemyCategory::Infantry, templates::Soldier("Enemy Soldier")},
      {game::EnemyCategory::LightTank, templates::Machine("Light Tank")},
      {game::EnemyCategory::HeavyTank, templates::Machine("Tank")},
      {game::EnemyCategory::Plane, templates::Machine("Airplane")},
      {game::EnemyCategory::Juggernaut, templates::Machine("Giant")},
  };
  for (const auto& [category, source] : kinds) levels->availableEnemies.push_back({category, source});
  runner.SetActive(true);
  auto* banner = canvas.AddComponent<LevelBanner>();
  banner->levels = levels;
  banner->label = &ui::Label(hud.transform(), "LevelBanner", {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {600.f, 80.f}}, "",
                             48, engine::ui::TextAnchor::MiddleCenter, kGold);
}

void BuildBattleScene() {
  Coast();
  Scenery();
  game::SoundManager& sounds = BuildSoundManager();
  sounds.gameObject().SetActive(true);
  game::WaveManager& waves = WaveDirector();
  Interface(waves);
  engine::Transform& hud = GameObject::Find("Hud")->transform();
  BuildBattlefield(*GameObject::Find("Ground"), *GameObject::Find("Player"), hud, [&hud](game::GM& gm) {
    BuildPlayerArsenal(gm, *GameObject::Find("Main Camera")->GetComponent<engine::Camera>(), hud,
                       GameObject::Find("panelControl")->transform());
    ManAllies(gm);
  });
  // The director wakes last, when everything it refers to exists: play begins after the
  // loadout and the opening, and the director with it.
  BuildSceneLoader();
  auto* gm = engine::Object::FindObjectOfType<game::GM>(true);
  std::vector<GameObject*> play{&hud.gameObject(), GameObject::Find("panelControl"), &waves.gameObject()};
  if (gm && !gm->stronghold.empty() && gm->stronghold.front().ClassGuns) play.push_back(gm->stronghold.front().ClassGuns.get());
  if (auto* keys = engine::Object::FindObjectOfType<PlayerControls>(true)) play.push_back(&keys->gameObject());
  if (gm) {
    BuildBattleStart(*gm, play);
  } else {
    waves.gameObject().SetActive(true);
  }
}

}  // namespace content
