#include "content/BattleScene.h"

#include "content/EnemyCatalog.h"
#include "content/SoldierBattlefield.h"
#include "content/SoundSetup.h"
#include "content/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/VictoryPanelController.h"
#include "game/battle/WaveManager.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using ui::Box;

constexpr glm::vec4 kPanelColour{0.08f, 0.07f, 0.05f, 0.88f};
constexpr glm::vec4 kGold{0.95f, 0.80f, 0.35f, 1.f};
constexpr glm::vec4 kButtonColour{0.35f, 0.27f, 0.15f, 1.f};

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

  // Soldiers land at the waterline and walk up; tanks come from the flanks, planes from the sea.
  SpawnPoints("SoldierSpawnPoints", {{-30, 0, 75, 180}, {-18, 0, 78, 180}, {-6, 0, 76, 180}, {6, 0, 77, 180},
                                     {18, 0, 75, 180}, {30, 0, 78, 180}});
  SpawnPoints("TankSpawnPoints", {{-60, 0, 70, 150}, {60, 0, 70, 210}});
  SpawnPoints("PlaneSpawnPoints", {{-80, 40, 160, 200}, {80, 45, 160, 160}});
  SpawnPoints("BoatSpawnPoints", {{-25, 0, 130, 180}, {25, 0, 130, 180}});
  SpawnPoints("BossSpawnPoints", {{0, 0, 80, 180}});

  GameObject& player = GameObject::Create("Player");
  player.tag = "Player";
  player.transform().SetPosition({-5.f, 1.6f, 0.f});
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

// One row of the kill list: the kind's icon and its count.
const engine::Template& KillRowTemplate() {
  static const engine::Template row{"KillRow", [](GameObject& root) {
                                      root.AddComponent<engine::ui::RectTransform>()->sizeDelta = {520.f, 64.f};
                                      ui::Panel(root.transform(), "Icon", {{0, 0.5f}, {0, 0.5f}, {40, 0}, {56, 56}},
                                                {1, 1, 1, 1});
                                      ui::Label(root.transform(), "Count", {{0, 0}, {1, 1}, {40, 0}, {-80, 0}},
                                                "0", 36, engine::ui::TextAnchor::MiddleRight);
                                    }};
  return row;
}

void ResultPanel(Transform& parent, game::VictoryPanelController& panel, std::string_view name, bool victory,
                 game::WaveManager& waves) {
  engine::ui::Image& frame = ui::Panel(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1100, 860}},
                                       kPanelColour, false);
  Transform& t = frame.transform();
  auto row = [&](std::string_view caption, float y) {
    ui::Label(t, "Caption", {{0.5f, 1}, {0.5f, 1}, {230, y}, {420, 56}}, caption, 34,
              engine::ui::TextAnchor::MiddleRight, kGold);
    return &ui::Label(t, "Value", {{0.5f, 1}, {0.5f, 1}, {-200, y}, {300, 56}}, "0", 38,
                      engine::ui::TextAnchor::MiddleLeft);
  };
  if (victory) {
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
    GameObject& stats = ui::Element(t, "Stats", {{0.5f, 0}, {0.5f, 0}, {0, 200}, {520, 150}});
    panel.statsContainer = &stats.transform();
    panel.NoKillText = &ui::Label(t, "NoKill", {{0.5f, 0}, {0.5f, 0}, {0, 200}, {800, 60}}, "", 34);
  } else {
    ui::Label(t, "Title", {{0.5f, 1}, {0.5f, 1}, {0, -70}, {800, 100}}, "شکست!", 72,
              engine::ui::TextAnchor::MiddleCenter, {1, 0, 0, 1});
  }
  engine::Ref<game::WaveManager> director(waves);
  ui::Button(t, "Retry", {{0.5f, 0}, {0.5f, 0}, {-220, 70}, {360, 90}}, "تلاش دوباره", kButtonColour,
             [director] {
               if (director) director->RetryCurrentWave();
             });
  if (victory) {
    ui::Button(t, "Next", {{0.5f, 0}, {0.5f, 0}, {220, 70}, {360, 90}}, "موج بعدی", kButtonColour, [director] {
      if (director) director->ProceedToNextWave();
    });
  }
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
  // On the canvas, which is always on: the panels themselves wake only when shown.
  auto* panel = canvas.AddComponent<game::VictoryPanelController>();
  panel->statRowTemplate = &KillRowTemplate();
  panel->SetupDefaultEnemyIcons();
  ResultPanel(panelObject.transform(), *panel, "VictoryPanel", true, waves);
  ResultPanel(panelObject.transform(), *panel, "DefeatPanel", false, waves);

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
  waves.VictoryCam = &GameObject::Create("VictoryCam", nullptr, false);
  waves.LoseCam = &GameObject::Create("LoseCam", nullptr, false);
}

}  // namespace

void BuildBattleScene() {
  Coast();
  game::SoundManager& sounds = BuildSoundManager();
  sounds.gameObject().SetActive(true);
  game::WaveManager& waves = WaveDirector();
  Interface(waves);
  BuildBattlefield(*GameObject::Find("Ground"), *GameObject::Find("Player"), GameObject::Find("Hud")->transform());
  // The director wakes last, when everything it refers to exists.
  waves.gameObject().SetActive(true);
}

}  // namespace content
