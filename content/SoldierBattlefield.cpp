/*
 * Builds the soldiers' side of the battle by creating game objects, colliders and panels in code.
 * BuildBattlefield drives it all: it places the wall, hiding blocks and cover points, then fills
 * one battle manager with four positions, and bakes the navigation mesh once those colliders
 * stand. A single index from 0 to 3 ties a position's place, name, figure and button together.
 * Objects that need several parts are created inactive and switched on when complete, the manager
 * last, because activation is what sets it going.
 */
#include "content/SoldierBattlefield.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "content/Layers.h"
#include "content/UiFactory.h"
#include "content/Visuals.h"
#include "content/kit/Clips.h"
#include "content/kit/Figure.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Button.h"
#include "game/battle/GM.h"

namespace content {
namespace {

using engine::GameObject;

// Strongholds along the cliff, the player's rifle position first. Heights are eye heights.
constexpr glm::vec3 kPlaces[] = {{-5.f, 1.6f, 0.f}, {-15.f, 1.6f, 0.f}, {5.f, 1.6f, 0.f}, {15.f, 1.6f, 0.f}};
// Read with the same index as kPlaces and DefenderOfPosition, so an entry added or moved here has
// to be added or moved there too.
constexpr const char* kPositionNames[] = {"Rifle", "MachineGunner", "Cannon", "Sniper"};
constexpr int kPositionHealth = 500;

// A body from the feet to just above the head of someone whose eyes are at the origin: the
// soldiers' sight ray aims 1.2 below it.
void DefenderBody(GameObject& defender) {
  // With a centre 0.65 below the eyes and a height of 1.9, the capsule reaches from 1.6 below them
  // to 0.3 above. The sight ray's aim point, 1.2 below, therefore falls inside it.
  defender.layer = kPlayerLayer;
  auto* body = defender.AddComponent<engine::CapsuleCollider>();
  body->radius = 0.4f;
  body->height = 1.9f;
  body->center = {0.f, -0.65f, 0.f};
}

// A defender keeps up its own round of aiming, firing, reloading and ducking until "die".
std::shared_ptr<const engine::AnimatorController> DefenderAnimator() {
  // Built on the first call and shared by all the defenders. It is handed out as const, since a
  // change would show in every figure.
  static const auto controller = [] {
    namespace clips = kit::clips;
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Defender";
    c->parameters = {{"die", engine::AnimatorParameter::Type::Trigger}};
    engine::AnimatorLayer layer;
    layer.name = "Base Layer";
    // The length is read from the clip before the pointer is moved into the state. A state without
    // a clip, such as Dead, gets a length of 1.
    const auto state = [](std::string name, std::string tag, engine::AnimationClipPtr motion, bool loop) {
      engine::AnimatorState st{std::move(name), std::move(tag), motion ? motion->length : 1.f, loop};
      st.motion = std::move(motion);
      return st;
    };
    // Transitions find states by name, so the second aim and the second shot of a round need
    // entries of their own, Aim2 and Fire2, although they reuse the same clips.
    layer.states = {state("Aim", "", clips::DefenderAim(), true),      state("Fire", "", clips::DefenderFire(), false),
                    state("Aim2", "", clips::DefenderAim(), false),    state("Fire2", "", clips::DefenderFire(), false),
                    state("Reload", "", clips::DefenderReload(), false), state("Duck", "", clips::DefenderDuck(), false),
                    state("Die", "die", clips::DefenderDie(), false),  state("Dead", "die", nullptr, true)};
    // Makes a transition with no conditions, which leaves on exit time alone; this is what keeps
    // the round turning without any calls from game code.
    const auto after = [](std::string from, std::string to, float exit, float fade) {
      engine::AnimatorTransition t{std::move(from), std::move(to), {}, true, exit};
      t.duration = fade;
      return t;
    };
    // The one transition that waits for a trigger. Once Die has played out, the last entry below
    // leads to Dead, and no entry names Dead as its source.
    engine::AnimatorTransition die{"", "Die", {{"die"}}};
    die.duration = 0.1f;
    layer.transitions = {die,
                         after("Aim", "Fire", 0.75f, 0.05f),
                         after("Fire", "Aim2", 1.f, 0.1f),
                         after("Aim2", "Fire2", 0.6f, 0.05f),
                         after("Fire2", "Reload", 1.f, 0.1f),
                         after("Reload", "Duck", 1.f, 0.1f),
                         after("Duck", "Aim", 1.f, 0.1f),
                         after("Die", "Dead", 1.f, 0.f)};
    c->layers = {std::move(layer)};
    return std::shared_ptr<const engine::AnimatorController>(std::move(c));
  }();
  return controller;
}

// Positions 0 and 2 share the default, so the figure at the cannon carries a rifle.
kit::FigureStyle DefenderOfPosition(int index) {
  switch (index) {
    case 1: return {kit::Uniform::Defender, kit::Arms::MachineGun, false};
    case 3: return {kit::Uniform::Defender, kit::Arms::SniperRifle, false};
    default: return {kit::Uniform::Defender, kit::Arms::Rifle, false};
  }
}

// The wall stands at z 2.5, between the strongholds at z 0 and the cover points, which all have a
// larger z.
GameObject& StoneWall() {
  GameObject& wall = GameObject::Create("StoneWall", nullptr, false);
  wall.tag = "StoneWall";
  // Its base on the ground: soldiers aim at its face between base and top.
  wall.transform().SetPosition({0.f, 0.f, 2.5f});
  wall.transform().SetLocalScale({42.f, 1.4f, 0.6f});
  // The centre is in the wall's own scaled space: 0.5 times the scale of 1.4 puts it 0.7 above the
  // ground, half the wall's height.
  wall.AddComponent<engine::BoxCollider>()->center = {0.f, 0.5f, 0.f};
  visuals::StoneWall(wall.transform());
  wall.SetActive(true);
  return wall;
}

// Makes everything one position needs and returns it by value; the pointers inside refer to scene
// objects created here. The index must be 0 to 3, as it is used on both arrays unchecked.
game::stronghold Position(int index, engine::Transform& display) {
  game::stronghold position;
  position.name = kPositionNames[index];
  position.Health = kPositionHealth;
  GameObject& place = GameObject::Create(std::string("Place_") + position.name);
  place.transform().SetPosition(kPlaces[index]);
  position.place = &place.transform();

  // The figure manning the position while the player is elsewhere; the player mans the first.
  GameObject& figure = GameObject::Create(std::string("Defender_") + position.name, nullptr, false);
  figure.tag = "NPCPlayer";
  figure.transform().SetPosition(kPlaces[index]);
  DefenderBody(figure);
  // The figure's feet are an eye height below the position.
  kit::BuildFigure(figure.transform(), DefenderOfPosition(index)).transform().SetLocalPosition({0.f, -1.6f, 0.f});
  auto* animator = figure.AddComponent<engine::Animator>();
  animator->SetController(DefenderAnimator());
  animator->cullingMode = engine::AnimatorCullingMode::CullUpdateTransforms;  // the body's capsule is on the root
  animator->Play("Aim", 0, 0.37f * static_cast<float>(index));  // not all in step
  // Position 0 starts with its figure hidden, because the player stands there.
  figure.SetActive(index != 0);
  position.Character = &figure;

  // Right to left, as the player reads: the first position's button is the group's rightmost.
  const float x = 60.f + 130.f * static_cast<float>(3 - index);
  // Position 0 gets x 450, then 320, 190 and 60 for position 3. Steps of 130 with panels 110 wide
  // leave gaps of 20.
  const ui::Box box{{0.f, 1.f}, {0.f, 1.f}, {x, -60.f}, {110.f, 70.f}};
  engine::ui::Image& frame = ui::Panel(display, std::string("Position_") + position.name, box, {0.f, 0.f, 0.f, 0.55f});
  auto* button = frame.gameObject().AddComponent<engine::ui::Button>();
  position.button_change = button;
  engine::ui::Image& damage = ui::Panel(frame.transform(), "Damage", ui::kFill, {0.8f, 0.1f, 0.05f, 0.8f});
  // The red overlay lies over the whole button and starts with a fill of 0, so nothing shows at
  // first. It ignores raycasts, or it would take the clicks meant for the button beneath.
  damage.type = engine::ui::Image::Type::Filled;
  damage.fillMethod = engine::ui::Image::FillMethod::Vertical;
  damage.raycastTarget = false;
  damage.SetFillAmount(0.f);
  position.healthImage = &damage;
  return position;
}

// Cover points with the sandbags in front of them, towards the strongholds.
void Covers(const char* tag, std::initializer_list<glm::vec2> points, bool sandbags) {
  // Each point is an x and a z on the ground. A cover at z 52 gets its sandbags at z 50.6, on the
  // side facing the strongholds.
  GameObject& group = GameObject::Create(std::string(tag) + "s");
  for (glm::vec2 p : points) {
    GameObject& cover = GameObject::Create(tag, &group.transform());
    cover.tag = tag;
    cover.transform().SetPosition({p.x, 0.f, p.y});
    if (!sandbags) continue;
    GameObject& bags = GameObject::Create("Sandbags", nullptr, false);
    bags.tag = "Sandbags";  // shots throw up bits of sacking, not sand
    bags.transform().SetPosition({p.x, 0.f, p.y - 1.4f});
    auto* box = bags.AddComponent<engine::BoxCollider>();
    box->size = {1.8f, 0.9f, 0.5f};
    box->center = {0.f, 0.45f, 0.f};
    // The drawn width comes from the collider's width, so the two cannot drift apart.
    visuals::Sandbags(bags.transform(), box->size.x);
    bags.SetActive(true);
  }
}

// Tall concrete blocks, clear of the tanks' lanes, that the hiding kinds put between
// themselves and the defender they see.
void HidingBlocks() {
  // One mesh serves all the blocks. Its size is repeated in each collider below, and the height of
  // 0.85 is half of 1.7, which rests the block on the ground.
  static const auto block = engine::Mesh::Box({1.2f, 1.7f, 1.2f});
  GameObject& group = GameObject::Create("HidingBlocks");
  for (glm::vec2 p : {glm::vec2{-30, 20}, {-12, 20}, {4, 19.5f}, {30, 20}, {-34, 48}, {-20, 47}, {14, 48}, {34, 47}}) {
    GameObject& b = GameObject::Create("HidingBlock", &group.transform(), false);
    b.layer = kHidingLayer;
    b.transform().SetPosition({p.x, 0.85f, p.y});
    b.AddComponent<engine::BoxCollider>()->size = {1.2f, 1.7f, 1.2f};
    visuals::Solid("Block", block, visuals::Concrete(), {0.f, 0.f, 0.f}, &b.transform());
    b.SetActive(true);
  }
}

// Only the sniper points, the farthest out, go without sandbags.
void AllCovers() {
  HidingBlocks();
  Covers("EnemyCover",
         {{-30, 52}, {-18, 55}, {-6, 50}, {6, 54}, {18, 51}, {30, 55}, {-25, 38}, {-12, 40}, {0, 36}, {12, 41},
          {25, 37}, {-20, 24}, {-4, 22}, {10, 25}, {22, 21}},
         true);
  Covers("PistolCover", {{-24, 18}, {-14, 15}, {-4, 17}, {6, 14}, {16, 18}, {26, 15}, {-9, 27}, {11, 28}}, true);
  Covers("shotgunCover", {{-20, 11}, {-10, 9}, {0, 12}, {10, 9}, {20, 11}, {-17, 6}, {17, 6}, {0, 20}}, true);
  Covers("MGCover", {{-28, 44}, {-10, 46}, {8, 45}, {27, 47}, {0, 58}}, true);
  Covers("SniperCover", {{-34, 66}, {-16, 68}, {3, 65}, {20, 67}, {35, 64}}, false);
}

}  // namespace

game::GM& BuildBattlefield(GameObject& ground, GameObject& player, engine::Transform& display,
                           const std::function<void(game::GM&)>& equip) {
  NameLayers();
  // The ground, the wall and the cover colliders all have to be in place before the bake further
  // down.
  ground.AddComponent<engine::NavMeshSource>();
  DefenderBody(player);
  StoneWall();
  AllCovers();

  // Inactive until the end, so that the manager's fields and positions are filled before it
  // starts.
  GameObject& manager = GameObject::Create("GM", nullptr, false);
  auto* gm = manager.AddComponent<game::GM>();
  gm->Player = &player;
  gm->CountBoatSpawn = 1;
  // The order of insertion fixes each position's index in the manager: 0 rifle, 1 machine gun, 2
  // cannon, 3 sniper.
  for (int i = 0; i < 4; ++i) gm->stronghold.push_back(Position(i, display));
  // Fully transparent at first, and it ignores raycasts because it covers the whole display,
  // buttons included.
  engine::ui::Image& blood = ui::Panel(display, "BloodSplatter", ui::kFill, {0.55f, 0.f, 0.f, 0.f});
  blood.raycastTarget = false;
  gm->bloodSplatterImage = &blood;

  engine::NavMeshBuildSettings settings;
  settings.agentRadius = 0.35f;
  settings.agentHeight = 1.8f;
  settings.cellSize = 0.3f;
  // A failed bake is only logged; the battle is still built and started.
  if (!engine::NavMesh::Bake(settings)) engine::Log::Error("The coast could not be baked for navigation");
  if (equip) equip(*gm);
  manager.SetActive(true);
  return *gm;
}

}  // namespace content
