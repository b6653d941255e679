/*
 * Turns the rows of the soldier catalogue into templates that each build a complete enemy:
 * colliders, agent, animator, figure, hit boxes, health bar and behaviour. SoldierKinds loads the
 * rows, Soldiers makes one template per row, and Soldier finds one by name; a template's callback
 * runs BuildSoldier with the row's index. The animator controller, kinds, cries and templates are
 * function-local statics, each made on its first call and shared from then on. The index ties it
 * together: it picks the figure, the extras and the row the enemy reads, so the order of the rows
 * matters.
 */
#include "content/templates/SoldierTemplate.h"

#include <string>

#include "content/Layers.h"
#include "content/SoldierCatalog.h"
#include "content/templates/BulletTemplate.h"
#include "content/Visuals.h"
#include "content/kit/Clips.h"
#include "content/kit/Figure.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyLineOfSightChecker.h"
#include "game/enemies/EnemyMovement.h"

namespace content::templates {
namespace {

// A short shout falling in pitch, voiced through a throat-like band.
engine::AudioClipPtr Cry(int index, float pitch, float fall, float seconds, float gain) {
  engine::Synth voice(seconds, engine::Synth::kDefaultFrequency, 100u + static_cast<uint32_t>(index));
  // The tone slides from pitch to pitch * fall over the whole cry: cry 1 starts at 260 and ends at
  // 260 * 0.6 = 156.
  voice.Tone(0.f, seconds, gain, {engine::Wave::Saw, pitch, pitch * fall, 6.f, 0.03f},
             {0.02f, seconds * 0.3f, seconds * 0.3f, 0.05f});
  // A little breath at 15% of the gain, over the first 60% of the cry: 0.48 s of a 0.8 s one.
  voice.Noise(0.f, seconds * 0.6f, gain * 0.15f, {0.01f, 0.f, seconds * 0.2f, 0.05f},
              engine::Filter{engine::FilterKind::BandPass, 1200.f, 0.f, 1.f});
  // The target level carries the gain again, because normalising to a fixed level would make the
  // gasp as loud as the rest: gain 0.4 ends at 0.32, gain 1 at 0.8.
  voice.Apply({engine::FilterKind::BandPass, 900.f, 600.f, 0.8f}).Normalize(0.8f * gain);
  return voice.Build("soldier_cry_" + std::to_string(index));
}

using engine::AnimatorCondition;
using Mode = engine::AnimatorCondition::Mode;

// The layer is copied once, when the child is made, so the parent's layer must be set before this
// call; a later change to the parent does not reach the child. The position is relative to the
// parent.
engine::GameObject& Child(engine::GameObject& parent, std::string_view name, glm::vec3 at) {
  engine::GameObject& child = engine::GameObject::Create(name, &parent.transform());
  child.transform().SetLocalPosition(at);
  child.layer = parent.layer;
  return child;
}

// The bar above the head: an anchor the soldier places each frame, the panel it shows, and
// the slider with its fill.
void HealthBar(engine::GameObject& root, game::Enemy& soldier) {
  engine::GameObject& anchor = Child(root, "HealthBar", {0.f, 1.8f, 0.f});
  // Offsets add up: 0.3 above an anchor at 1.8 puts the panel 2.1 above the soldier's feet, clear
  // of the head.
  engine::GameObject& panel = Child(anchor, "Panel", {0.f, 0.3f, 0.f});
  panel.AddComponent<engine::ui::RectTransform>()->sizeDelta = {1.f, 0.12f};
  // Drawn in the scene, one canvas unit a metre, turned with the anchor towards the player.
  panel.AddComponent<engine::ui::Canvas>()->renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  panel.AddComponent<engine::ui::Image>()->color = {0.08f, 0.08f, 0.08f, 0.75f};
  engine::GameObject& bar = Child(panel, "Slider", {0.f, 0.f, 0.f});
  bar.AddComponent<engine::ui::RectTransform>()->sizeDelta = {1.f, 0.12f};
  auto* slider = bar.AddComponent<engine::ui::Slider>();
  // The bar only shows health; it must not take input like a settings slider.
  slider->interactable = false;
  engine::GameObject& fill = Child(bar, "Fill", {0.f, 0.f, 0.f});
  auto* fillRect = fill.AddComponent<engine::ui::RectTransform>();
  fillRect->Stretch();
  fill.AddComponent<engine::ui::Image>()->color = {0.8f, 0.1f, 0.1f, 1.f};
  slider->fillRect = fillRect;
  // The soldier gets the anchor to place, the panel to show or hide and the slider to set, all
  // parts of its own object tree.
  soldier.healthBarRoot = &anchor;
  soldier.healthBarCanvas = &panel;
  soldier.healthBar = slider;
}

// The pistol soldiers hide from the defenders they see, behind the beach's tall blocks.
constexpr int kHidingKind = 1;
// Radius of the trigger sphere around the eyes, so it reaches equally far behind the soldier as in
// front.
constexpr float kSightRange = 30.f;

// Gives a soldier the pair of behaviours for hiding: a checker on a child that senses defenders,
// and a movement on the root that uses it. The sphere has its own child so that its layer and
// trigger flag stay apart from the body's capsule.
void Hider(engine::GameObject& root, game::Enemy& soldier) {
  engine::GameObject& eyes = Child(root, "Sight", {0.f, 1.5f, 0.f});
  eyes.layer = kSightLayer;
  auto* sphere = eyes.AddComponent<engine::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = kSightRange;
  auto* sight = eyes.AddComponent<game::EnemyLineOfSightChecker>();
  // The masks hold one bit per layer, so a layer's number has to be shifted into place before it
  // is stored.
  sight->LineOfSightLayers = 1 << kPlayerLayer;
  auto* hiding = root.AddComponent<game::EnemyMovement>();
  hiding->LineOfSightChecker = sight;
  hiding->HidableLayers = 1 << kHidingLayer;
  hiding->HideSensitivity = -0.2f;  // only spots whose wall faces well away from the defender
  soldier.hiding = hiding;
}

// Puts one soldier together on an empty root. Steps depend on each other: tag and layer come
// before the children, the muzzle before the behaviour that points at it, and the behaviour before
// the health bar and the hiding, which write into its fields.
void BuildSoldier(engine::GameObject& root, int kind) {
  root.tag = "Enemy";
  // Set before the first Child call, so that the head, chest and muzzle take the enemy layer too.
  root.layer = kEnemyLayer;
  // Legs and the rest of the body; the chest box and the head poke out of it, so that a shot
  // there finds them first.
  auto* capsule = root.AddComponent<engine::CapsuleCollider>();
  // With its centre at half its height the capsule spans 0 to 1.7, which keeps the root's origin
  // at the feet.
  capsule->radius = 0.3f;
  capsule->height = 1.7f;
  capsule->center = {0.f, 0.85f, 0.f};
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->mass = 70.f;
  // Physics may push the body but not tip it over.
  body->constraints = engine::RigidbodyConstraints::FreezeRotation;
  auto* agent = root.AddComponent<engine::NavMeshAgent>();
  agent->radius = 0.35f;
  agent->height = 1.8f;
  agent->acceleration = 16.f;
  agent->angularSpeed = 360.f;
  agent->stoppingDistance = 0.2f;
  agent->updateRotation = false;  // the soldier turns itself
  auto* audio = root.AddComponent<engine::AudioSource>();
  audio->playOnAwake = false;
  audio->spatialBlend = 1.f;
  audio->minDistance = 5.f;
  auto* animator = root.AddComponent<engine::Animator>();
  animator->SetController(SoldierAnimator());
  // The figure's nodes carry only meshes: the hit boxes and the muzzle hang off the root.
  animator->cullingMode = engine::AnimatorCullingMode::CullUpdateTransforms;

  kit::BuildFigure(root.transform(), kit::AttackerOfKind(kind));
  // The sphere reaches up to 1.62 + 0.17 = 1.79, above the capsule's top at 1.7. If the capsule
  // grows, this has to grow with it or head shots land on the body.
  engine::GameObject& head = Child(root, "HeadHit", {0.f, 1.62f, 0.f});
  head.tag = "HeadHit";
  head.AddComponent<engine::SphereCollider>()->radius = 0.17f;
  engine::GameObject& chest = Child(root, "BodyHit", {0.f, 1.15f, 0.f});
  chest.tag = "BodyHit";
  // Half the width is 0.35 against the capsule's radius of 0.3, so the box stands 0.05 proud at
  // the front and sides, from 0.85 to 1.45 in height.
  chest.AddComponent<engine::BoxCollider>()->size = {0.7f, 0.6f, 0.7f};
  engine::GameObject& muzzle = Child(root, "Muzzle", {0.25f, 1.45f, 0.7f});

  auto* soldier = root.AddComponent<game::Enemy>();
  soldier->enemyScriptable = SoldierKinds();
  // The index must belong to the same list as enemyScriptable; Soldiers numbers its templates from
  // that very list.
  soldier->enemyIndex = kind;
  soldier->pointhit = &muzzle.transform();
  soldier->bulletTemplate = &EnemyBullet();
  HealthBar(root, *soldier);
  if (kind == kHidingKind) Hider(root, *soldier);
  // This kind alone gets a glint in front of the head, hidden at first and handed to the behaviour
  // to switch.
  if (kind == 4) {
    engine::GameObject& lens = Child(root, "LensGlint", {0.05f, 1.62f, 0.25f});
    lens.SetActive(false);
    soldier->LensSniper = &lens;
  }
}

}  // namespace

// Built whole in a lambda and then handed out as const, since every soldier's animator shares the
// one graph.
std::shared_ptr<const engine::AnimatorController> SoldierAnimator() {
  static const auto controller = [] {
    using Type = engine::AnimatorParameter::Type;
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Soldier";
    // Conditions refer to these parameters by name, so a name changed here must change in the
    // transitions below and wherever it is set.
    c->parameters = {{"run", Type::Bool},           {"idlecrouch", Type::Bool},    {"fire", Type::Trigger},
                     {"jumpobstacle", Type::Trigger}, {"die1", Type::Trigger},        {"die2", Type::Trigger},
                     {"die3", Type::Trigger},         {"Idle_Sit_Boat", Type::Trigger}, {"jumpdownboat1", Type::Trigger},
                     {"jumpdownboat2", Type::Trigger}};
    engine::AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Idle";
    namespace clips = kit::clips;
    const auto state = [](std::string name, std::string tag, engine::AnimationClipPtr motion, bool loop) {
      // The length is read before the motion is moved into the state below; a state without a
      // motion gets a length of 1.
      engine::AnimatorState st{std::move(name), std::move(tag), motion ? motion->length : 1.f, loop};
      st.motion = std::move(motion);
      return st;
    };
    layer.states = {state("Idle", "", clips::Idle(), true),
                    state("IdleCrouch", "", clips::Crouch(), true),
                    state("Run", "", clips::Run(), true),
                    state("Fire", "", clips::Fire(), false),
                    state("FireCrouch", "", clips::FireCrouch(), false),
                    state("JumpObstacle", "", clips::JumpObstacle(), false),
                    state("Die1", "die", clips::Die1(), false),
                    state("Die2", "die", clips::Die2(), false),
                    state("Die3", "die", clips::Die3(), false),
                    state("Dead", "die", nullptr, true),  // holds where the fall ended
                    state("Idle_Sit_Boat", "", clips::SitBoat(), true),
                    state("JumpDownBoat1", "", clips::JumpDownBoat1(), false),
                    state("JumpDownBoat2", "", clips::JumpDownBoat2(), false)};
    const auto when = [](std::string parameter, Mode mode = Mode::If) {
      return AnimatorCondition{std::move(parameter), mode, 0.f};
    };
    // A transition taken when its condition holds, without waiting for the clip to finish.
    const auto on = [](std::string from, std::string to, AnimatorCondition c, float fade) {
      engine::AnimatorTransition t{std::move(from), std::move(to), {std::move(c)}};
      t.duration = fade;
      return t;
    };
    // A transition with no condition, taken once the source state has played through.
    const auto after = [](std::string from, std::string to, float fade = 0.f) {
      engine::AnimatorTransition t{std::move(from), std::move(to), {}, true, 1.f};
      t.duration = fade;
      return t;
    };
    // Run has no direct way back to the crouch: with "run" off and "idlecrouch" on, a soldier
    // passes through Idle. Firing starts only from Idle or IdleCrouch and returns to the same
    // stance, and an obstacle jump starts only from Run.
    layer.transitions = {
        on("", "Die1", when("die1"), 0.08f),
        on("", "Die2", when("die2"), 0.08f),
        on("", "Die3", when("die3"), 0.08f),
        after("Die1", "Dead"),
        after("Die2", "Dead"),
        after("Die3", "Dead"),
        on("", "Idle_Sit_Boat", when("Idle_Sit_Boat"), 0.f),
        on("Idle_Sit_Boat", "JumpDownBoat1", when("jumpdownboat1"), 0.1f),
        on("Idle_Sit_Boat", "JumpDownBoat2", when("jumpdownboat2"), 0.1f),
        after("JumpDownBoat1", "Idle", 0.15f),
        after("JumpDownBoat2", "Idle", 0.15f),
        on("Idle", "Run", when("run"), 0.15f),
        on("IdleCrouch", "Run", when("run"), 0.25f),
        on("Run", "Idle", when("run", Mode::IfNot), 0.2f),
        on("Run", "JumpObstacle", when("jumpobstacle"), 0.08f),
        after("JumpObstacle", "Run", 0.1f),
        on("Idle", "IdleCrouch", when("idlecrouch"), 0.3f),
        on("IdleCrouch", "Idle", when("idlecrouch", Mode::IfNot), 0.3f),
        on("Idle", "Fire", when("fire"), 0.05f),
        on("IdleCrouch", "FireCrouch", when("fire"), 0.05f),
        after("Fire", "Idle", 0.15f),
        after("FireCrouch", "IdleCrouch", 0.15f),
    };
    c->layers = {std::move(layer)};
    return std::shared_ptr<const engine::AnimatorController>(std::move(c));
  }();
  return controller;
}

const std::deque<engine::Template>& Soldiers() {
  static const std::deque<engine::Template> soldiers = [] {
    std::deque<engine::Template> all;
    const auto& kinds = SoldierKinds()->enemys;
    for (size_t i = 0; i < kinds.size(); ++i) {
      // Captured by value, so each template keeps its own number after the loop has moved on.
      const int kind = static_cast<int>(i);
      all.push_back({kinds[i].name, [kind](engine::GameObject& root) { BuildSoldier(root, kind); }});
    }
    return all;
  }();
  return soldiers;
}

// Compares whole names in catalogue order, so the first of two equal names wins. The pointer leads
// into the static deque and stays good for the rest of the program.
const engine::Template* Soldier(std::string_view name) {
  for (const engine::Template& t : Soldiers()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

const engine::Template& MuzzleFlash() {
  static const engine::Template flash{"MuzzleFlash", [](engine::GameObject& root) {
                                        root.transform().SetLocalScale(glm::vec3(0.3f));
                                      }};
  return flash;
}

const std::vector<engine::AudioClipPtr>& SoldierCries() {
  // The index also names the clip, "soldier_cry_0" to "soldier_cry_3", and should stay equal to
  // the place in the list.
  static const std::vector<engine::AudioClipPtr> cries{
      Cry(0, 180.f, 0.8f, 0.3f, 0.4f), Cry(1, 260.f, 0.6f, 0.8f, 1.f), Cry(2, 220.f, 0.5f, 1.0f, 1.f),
      Cry(3, 300.f, 0.7f, 0.7f, 1.f)};
  return cries;
}

// Reads the catalogue on the first call only; later calls return the same object, which keeps the
// templates' indices and the soldiers' rows in step.
std::shared_ptr<const game::EnemyScriptable> SoldierKinds() {
  static const auto kinds = std::make_shared<const game::EnemyScriptable>(content::SoldierCatalog::Load());
  return kinds;
}

}  // namespace content::templates
