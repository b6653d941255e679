/*
 * Builds a beach scene under a battle interface: terrain and sea, four bunkers, walking soldiers,
 * a repeating explosion, a smoking wreck, and a canvas with one of each control.
 * SandboxGroundHeight ties the world together, since the terrain mesh, the bunkers, the walkers
 * and the effects all take their height from it; changing it moves them all. The build functions
 * run once, and after that small behaviours keep the scene going: one moves the soldiers, one
 * restarts the explosion, and one writes the wave number that a button raises.
 */
#include "content/SandboxScene.h"

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "content/SoundLibrary.h"
#include "content/Visuals.h"
#include "content/UiFactory.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/Shape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Texture;

// The beach height passes through zero at this z; larger z is out to sea and smaller z is inland.
constexpr float kShoreZ = 14.f;  // where the beach meets the sea

using visuals::DetailTexture;
using visuals::Solid;

// Walks back and forth along the beach, bobbing a little with each step.
class BeachWalker : public engine::Behaviour {
 public:
  // Top speed in units a second, reached in the middle of the walk. range is the distance to each
  // side of the start and must not be zero, as it divides; phase is in radians.
  float speed = 1.4f;
  float range = 12.f;
  float phase = 0.f;

  // The walk swings round the position held when Start runs, so the object must be placed before
  // that.
  void Start() override { origin_ = transform().position(); }
  void Update() override {
    // Dividing by range keeps the top speed equal to speed however long the walk is. With speed
    // 1.4 and range 12, one trip there and back takes about 54 seconds.
    const float t = engine::Time::time() * speed / range + phase;
    const float x = range * std::sin(t);
    // The cosine has the sign of the movement along x, so the figure faces the way it walks and
    // turns round at each end.
    const float heading = std::cos(t) >= 0.f ? 90.f : -90.f;
    // The absolute value turns each half wave into a hop, nearly two a second, that lifts the
    // figure by up to 0.06 and does not push it into the ground.
    const float bob = 0.06f * std::abs(std::sin(engine::Time::time() * 6.f + phase));
    // Sampled again at the new x in each frame, so that feet follow the slope. The 1 added below
    // is the same offset BuildFigures uses for the starting height.
    const float ground = SandboxGroundHeight(origin_.x + x, origin_.z);
    transform().SetPosition({origin_.x + x, ground + 1.f + bob, origin_.z});
    transform().SetEulerAngles({0.f, heading, 0.f});
  }

 private:
  glm::vec3 origin_{0.f};
};

// Shells landing on the beach every few seconds: fire, smoke and the bang.
class Shelling : public engine::Behaviour {
 public:
  float firstAt = 1.85f;
  float interval = 3.f;
  // Used without a check, so the systems must live as long as this behaviour. In BuildExplosion
  // they sit on children of the object that carries it.
  std::vector<engine::ParticleSystem*> effects;

  void Update() override {
    // next_ starts at 0, and this lifts it to firstAt on the first update, so firstAt can still be
    // changed after the component is added. Once shells are falling it has no effect unless
    // firstAt is raised past next_.
    next_ = std::max(next_, firstAt);
    if (engine::Time::time() < next_) return;
    // Counts on from the planned time and not from the current one, so frame length adds no drift:
    // shells fall at 1.85, 4.85, 7.85 and so on. If the clock is already at 10, those three go off
    // in three successive frames.
    next_ += interval;
    for (engine::ParticleSystem* p : effects) {
      // Smoke lives up to 4 seconds but shells come every 3, so the last run may still be in the
      // air; it is ended before the new one starts.
      p->Stop();
      p->Play();
    }
    // The sound is optional: without a source on this same object only the effects play.
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(SoundLibrary::Get("explosion"));
  }

 private:
  float next_ = 0.f;
};

// The battle display's wave label, as the game shows it.
class WaveLabel : public engine::Behaviour {
 public:
  // Code that changes the wave only sets this number; the text follows at the next Update.
  int wave = 1;
  engine::Ref<engine::ui::Text> label;

  void Update() override {
    // Digits are joined after shaping, so the number stays left to right.
    if (label) label->text = engine::text::Shape("موج") + " " + std::to_string(wave);
  }
};

// The camera stands inland at z = -9, looks out towards the sea and is tipped 15 degrees down. It
// also carries the listener, so the loudness of the explosion depends on its distance from the
// view.
void BuildLookOfTheDay() {
  visuals::Daylight(32.f, 125.f);

  GameObject& camera = GameObject::Create("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().SetPosition({-21.f, 9.f, -9.f});
  camera.transform().SetEulerAngles({15.f, 36.f, 0.f});
  auto* lens = camera.AddComponent<engine::Camera>();
  lens->nearClipPlane = 0.1f;
  camera.AddComponent<engine::AudioListener>();
}

void BuildCoast() {
  // The mesh is built round its own origin and then placed at z = 30, so 30 is added to sample the
  // height at the final position. This number and the one in the Solid call below must change
  // together, or the ground would no longer match what stands on it.
  auto terrain = Mesh::Terrain(260.f, 200.f, 64, [](float x, float z) { return SandboxGroundHeight(x, z + 30.f); }, 6.f);
  for (engine::Vertex& v : terrain->vertices) {
    const glm::vec3 sand(0.78f, 0.70f, 0.52f), wetSand(0.62f, 0.55f, 0.42f), grass(0.36f, 0.50f, 0.22f);
    const float h = v.position.y;
    // Zero on flat ground, growing as the surface tilts.
    const float steep = 1.f - v.normal.y;
    // Wet sand up to a height of -0.2, dry sand from 0.6, and a blend between them: at 0.2 it is
    // half of each.
    glm::vec3 c = glm::mix(wetSand, sand, engine::math::Clamp01((h + 0.2f) / 0.8f));
    // Grass begins at 1.6 and is full at 2.8. The beach part of the height stops at 1.4, so grass
    // shows only where the inland hills add to it.
    c = glm::mix(c, grass, engine::math::Clamp01((h - 1.6f) / 1.2f));
    // Applied last so that rock covers sand and grass alike on slopes. It is complete once
    // normal.y falls to 0.75, a slope of about 41 degrees.
    c = glm::mix(c, glm::vec3(0.48f, 0.44f, 0.38f), engine::math::Clamp01(steep * 4.f));
    v.color = glm::vec4(c, 1.f);
  }
  // The colours were written straight into the vertices, so the mesh has to be told, after the
  // last of them.
  terrain->MarkChanged();
  auto ground = std::make_shared<Material>();
  ground->name = "Ground";
  ground->mainTexture = DetailTexture(3, 0.35f);
  Solid("Terrain", terrain, ground, {0.f, 0.f, 30.f}).tag = "Ground";

  GameObject& water = visuals::Sea({0.f, 0.f, 170.f}, 420.f, 360.f);
  // The surf keeps the source's default blend, while the explosion's source is set to be fully
  // spatial.
  auto* surf = water.AddComponent<engine::AudioSource>();
  surf->clip = SoundLibrary::Get("sea_ambience_loop");
  surf->loop = true;
  surf->volume = 0.5f;
  surf->Play();
}

// All parts are children of one root, so `at` moves the whole bunker. The root is at the underside
// of the floor, and the open front faces +z, towards the sea.
void BuildBunker(int index, glm::vec3 at) {
  auto concrete = Material::Colored({0.62f, 0.61f, 0.57f, 1.f}, "Concrete");
  concrete->mainTexture = DetailTexture(11, 0.25f);
  auto sandbag = Material::Colored({0.64f, 0.56f, 0.40f, 1.f}, "Sandbag");
  sandbag->mainTexture = DetailTexture(17, 0.4f);
  auto timber = Material::Colored({0.40f, 0.29f, 0.18f, 1.f}, "Timber");

  GameObject& root = GameObject::Create("Bunker" + std::to_string(index + 1));
  root.tag = "StoneWall";
  root.transform().SetPosition(at);
  engine::Transform* p = &root.transform();
  // A covered back half and an open firing step behind a low front wall topped with sandbags.
  Solid("Floor", Mesh::Box({7.f, 0.4f, 5.f}), concrete, {0.f, 0.2f, 0.f}, p);
  // Stands on the floor from 0.4 to 1.6, while the side and back walls go up to 3.0. The roof ends
  // at z = 0.5, which leaves the space between it and this wall open.
  Solid("Front", Mesh::Box({7.f, 1.2f, 0.7f}), concrete, {0.f, 1.f, 2.2f}, p);
  Solid("Left", Mesh::Box({0.7f, 2.6f, 5.f}), concrete, {-3.2f, 1.7f, 0.f}, p);
  Solid("Right", Mesh::Box({0.7f, 2.6f, 5.f}), concrete, {3.2f, 1.7f, 0.f}, p);
  Solid("Back", Mesh::Box({7.f, 2.6f, 0.6f}), concrete, {0.f, 1.7f, -2.2f}, p);
  Solid("Roof", Mesh::Box({7.8f, 0.45f, 3.2f}), concrete, {0.f, 3.2f, -1.1f}, p);
  // Five bags at x = -2.6, -1.3, 0, 1.3 and 2.6, each laid on its side by the turn about z. Their
  // centres are at 1.85 with radius 0.28, so they sink 0.03 into the wall top and show no gap.
  for (int i = 0; i < 5; ++i) {
    const float x = -2.6f + 1.3f * static_cast<float>(i);
    Solid("Sandbag", Mesh::Capsule(0.28f, 1.25f, 10, 3), sandbag, {x, 1.85f, 2.3f}, p)
        .transform()
        .SetLocalEulerAngles({0.f, 0.f, 90.f});
  }
  Solid("Post", Mesh::Cylinder(0.14f, 2.4f, 10), timber, {-2.6f, 1.8f, 0.4f}, p);
  Solid("Post", Mesh::Cylinder(0.14f, 2.4f, 10), timber, {2.6f, 1.8f, 0.4f}, p);
  // The cylinder stands upright by default; the turn about x lays it along z. It then runs from
  // 1.7 to 3.5, over the sandbags and out past the front wall.
  Solid("Gun", Mesh::Cylinder(0.09f, 1.8f, 10), Material::Colored({0.12f, 0.12f, 0.13f, 1.f}, "Steel"),
        {0.f, 2.2f, 2.6f}, p)
      .transform()
      .SetLocalEulerAngles({90.f, 0.f, 0.f});
}

// A bar over a figure's head in the scene, turned to the camera, and a name over the first.
void FigureBar(engine::Transform& body, float health, bool named) {
  using content::ui::Box;
  GameObject& bar = GameObject::Create("Health Bar", &body);
  bar.transform().SetLocalPosition({0.f, 1.55f, 0.f});
  bar.transform().SetLocalScale(glm::vec3(0.01f));  // a hundred canvas units a metre
  // At this scale 110 units are 1.1 metres. The named bar is 50 high to make room for the text
  // above the 14 unit strip.
  bar.AddComponent<engine::ui::RectTransform>()->sizeDelta = {110.f, named ? 50.f : 14.f};
  auto* canvas = bar.AddComponent<engine::ui::Canvas>();
  canvas->renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  canvas->faceCamera = true;
  // Fixed to the bottom edge, so the strip keeps its height of 14 with or without a name.
  engine::ui::Image& back =
      ui::Panel(bar.transform(), "Back", Box{{0.f, 0.f}, {1.f, 0.f}, {0.f, 7.f}, {0.f, 14.f}}, {0.08f, 0.08f, 0.08f, 0.8f});
  // The right anchor is the health itself, so the fill takes that share of the strip, less a dark
  // margin of 2 on each side. At 0.85 it is 93.5 - 4 = 89.5 units wide. health should lie between
  // 0 and 1, and the bar does not change after this.
  ui::Panel(back.transform(), "Fill", Box{{0.f, 0.f}, {health, 1.f}, {0.f, 0.f}, {-4.f, -4.f}}, {0.85f, 0.12f, 0.1f, 1.f});
  if (named) {
    ui::Label(bar.transform(), "Name", Box{{0.f, 1.f}, {1.f, 1.f}, {0.f, -16.f}, {60.f, 32.f}}, "سرباز", 28,
              engine::ui::TextAnchor::MiddleCenter, {1.f, 0.95f, 0.8f, 1.f});
  }
}

void BuildFigures() {
  auto uniform = Material::Colored({0.36f, 0.38f, 0.30f, 1.f}, "Uniform");
  auto skin = Material::Colored({0.80f, 0.62f, 0.50f, 1.f}, "Skin");
  auto helmet = Material::Colored({0.25f, 0.28f, 0.24f, 1.f}, "Helmet");
  // Only x and z matter here; the height is worked out from the ground below each figure.
  const glm::vec3 starts[] = {{-18.f, 0.f, 9.f}, {-4.f, 0.f, 11.f}, {9.f, 0.f, 8.5f}, {20.f, 0.f, 10.f}, {2.f, 0.f, 13.f}};
  for (int i = 0; i < 5; ++i) {
    const glm::vec3 at = starts[i] + glm::vec3(0.f, SandboxGroundHeight(starts[i].x, starts[i].z) + 1.f, 0.f);
    GameObject& body = Solid("Soldier", Mesh::Capsule(0.32f, 1.7f), uniform, at);
    auto* walker = body.AddComponent<BeachWalker>();
    // Starting points 1.3 radians apart and ranges from 5 to 9 keep the soldiers from moving in
    // step.
    walker->phase = static_cast<float>(i) * 1.3f;
    walker->range = 5.f + static_cast<float>(i);
    // Head, helmet, rifle and bar are children of the body, so the walker has to move and turn the
    // body only.
    Solid("Head", Mesh::Sphere(0.2f, 14, 10), skin, {0.f, 1.05f, 0.f}, &body.transform());
    // The scale flattens the sphere into a cap 0.275 wide each way and 0.125 high each way, which
    // just covers the top of the head.
    Solid("Helmet", Mesh::Sphere(0.25f, 14, 6), helmet, {0.f, 1.15f, 0.f}, &body.transform())
        .transform()
        .SetLocalScale({1.1f, 0.5f, 1.1f});
    Solid("Rifle", Mesh::Box({0.07f, 0.07f, 1.1f}), Material::Colored({0.3f, 0.2f, 0.12f, 1.f}), {0.3f, 0.2f, 0.2f},
          &body.transform());
    // Health falls from 1 for the first figure by 0.15 each to 0.4 for the last, so the bars show
    // different fills; only the first carries a name.
    FigureBar(body.transform(), 1.f - 0.15f * static_cast<float>(i), i == 0);
  }
}

void BuildExplosion(glm::vec3 at) {
  GameObject& root = GameObject::Create("Explosion");
  root.transform().SetPosition(at);
  root.transform().SetEulerAngles({-90.f, 0.f, 0.f});  // forward points up

  GameObject& fire = GameObject::Create("Fire", &root.transform());
  auto* flash = fire.AddComponent<engine::ParticleSystem>();
  // Held back here so that nothing burns before the first shell; Shelling starts both systems.
  flash->Stop();
  flash->looping = false;
  flash->duration = 1.f;
  flash->rateOverTime = 0.f;
  // All 30 particles come at once at time 0, since the steady rate is zero.
  flash->bursts = {{0.f, 30}};
  flash->startLifetime = {0.5f, 1.4f};
  flash->startSpeed = {3.f, 9.f};
  flash->startSize = {1.3f, 2.6f};
  flash->endSizeScale = 1.6f;
  flash->coneAngle = 70.f;
  flash->shapeRadius = 0.6f;
  flash->startColor = {1.f, 0.86f, 0.45f, 1.f};
  flash->endColor = {0.85f, 0.22f, 0.04f, 0.f};
  // The pull is upwards, so the fire rises; the smoke below also drifts towards +x.
  flash->gravity = {0.f, 2.f, 0.f};
  flash->drag = 2.f;

  GameObject& smokeObject = GameObject::Create("Smoke", &root.transform());
  auto* smoke = smokeObject.AddComponent<engine::ParticleSystem>();
  smoke->Stop();
  smoke->looping = false;
  smoke->duration = 2.f;
  smoke->rateOverTime = 6.f;
  // The smoke puff follows the flash by 0.3 seconds. With the steady 6 a second over 2 seconds,
  // each shell gives about 24 particles.
  smoke->bursts = {{0.3f, 12}};
  smoke->startLifetime = {2.5f, 4.f};
  smoke->startSpeed = {1.f, 3.f};
  smoke->startSize = {1.6f, 2.6f};
  smoke->startSpin = {-30.f, 30.f};
  smoke->endSizeScale = 2.2f;
  smoke->coneAngle = 35.f;
  smoke->shapeRadius = 0.8f;
  smoke->startColor = {0.30f, 0.28f, 0.26f, 0.7f};
  smoke->endColor = {0.55f, 0.55f, 0.55f, 0.f};
  smoke->gravity = {0.6f, 0.9f, 0.f};
  smoke->drag = 0.6f;

  // Gets no clip here; Shelling passes the sound in with each shot. It must be on the same object
  // as Shelling, which looks for the source there.
  auto* bang = root.AddComponent<engine::AudioSource>();
  bang->spatialBlend = 1.f;
  bang->minDistance = 15.f;
  auto* shelling = root.AddComponent<Shelling>();
  shelling->effects = {flash, smoke};
}

// A landing boat burnt out at the waterline, still smoking.
void BuildWreck(glm::vec3 at) {
  GameObject& hull = Solid("Wreck", Mesh::Box({2.6f, 1.1f, 6.f}), Material::Colored({0.22f, 0.2f, 0.18f, 1.f}, "Burnt"),
                           at);
  hull.transform().SetEulerAngles({4.f, 28.f, -9.f});
  GameObject& column = GameObject::Create("Smoke", &hull.transform());
  column.transform().SetLocalPosition({0.f, 0.6f, 0.5f});
  // Set in world space and after parenting, so the smoke rises straight up although the hull is
  // tilted. A local rotation would make the column lean with the boat.
  column.transform().SetEulerAngles({-90.f, 0.f, 0.f});
  auto* smoke = column.AddComponent<engine::ParticleSystem>();
  smoke->rateOverTime = 6.f;
  smoke->startLifetime = {4.f, 6.f};
  smoke->startSpeed = {1.2f, 2.f};
  smoke->startSize = {1.f, 1.8f};
  smoke->startSpin = {-20.f, 20.f};
  smoke->endSizeScale = 2.8f;
  smoke->coneAngle = 12.f;
  smoke->startColor = {0.16f, 0.15f, 0.14f, 0.8f};
  smoke->endColor = {0.5f, 0.5f, 0.52f, 0.f};
  smoke->gravity = {0.5f, 0.2f, 0.3f};
  // Let the column stand before the first frame is shown.
  smoke->Simulate(0.f);
  // 300 steps of 0.02 are 6 seconds, the longest particle lifetime, so the column already has its
  // full height. A longer lifetime needs more steps, and the settings above must all be made
  // before this.
  for (int i = 0; i < 300; ++i) smoke->Simulate(1.f / 50.f);
}

// A masked list of missions on the right, scrolled a little so the top row is cut by the
// view's edge; dragging it scrolls, and its rows are buttons.
void BuildMissionList(engine::Transform& canvas) {
  using content::ui::Box;
  ui::Label(canvas, "Missions Title", Box{{1.f, 0.5f}, {1.f, 0.5f}, {-230.f, 300.f}, {400.f, 60.f}}, "مأموریت‌ها", 44,
            engine::ui::TextAnchor::MiddleRight, {1.f, 0.93f, 0.62f, 1.f});
  const ui::ScrollList list = ui::ScrollingList(canvas, "Missions", Box{{1.f, 0.5f}, {1.f, 0.5f}, {-230.f, -10.f}, {400.f, 540.f}},
                                                {0.05f, 0.07f, 0.09f, 0.55f}, 10.f, {10.f, 10.f, 10.f, 10.f});
  for (int i = 1; i <= 12; ++i) {
    const float shade = i % 2 ? 0.30f : 0.24f;
    // The width is left at 0 for the list's layout to set; only the height of 84 is fixed here.
    ui::Button(list.content, "Mission", Box{{0.f, 1.f}, {0.f, 1.f}, {0.f, 0.f}, {0.f, 84.f}},
               "مأموریت " + std::to_string(i), {shade, shade + 0.08f, shade + 0.14f, 1.f}, [] {});
  }
  // The scroll position is a fraction of the content's height, so the rows must be laid out before
  // it is set. 1 is the top, which makes 0.8 a fifth of the way down.
  engine::ui::UiSystem::Get().RebuildLayouts();
  list.scroll.SetVerticalNormalizedPosition(0.8f);
}

// The interface over the coast: the wave label at the top right and, at the bottom left, a
// panel with one of each control. The slider sets how much of the radial dial is filled.
void BuildDisplay() {
  using content::ui::Box;
  GameObject& canvas = ui::Canvas("Battle Display");
  auto* wave = canvas.AddComponent<WaveLabel>();
  ui::Panel(canvas.transform(), "Wave Panel", Box{{1.f, 1.f}, {1.f, 1.f}, {-195.f, -76.f}, {330.f, 96.f}},
            {0.05f, 0.07f, 0.09f, 0.55f});
  wave->label = ui::Label(canvas.transform(), "Wave", Box{{1.f, 1.f}, {1.f, 1.f}, {-210.f, -76.f}, {300.f, 80.f}}, "",
                          60, engine::ui::TextAnchor::MiddleRight, {1.f, 0.93f, 0.62f, 1.f});
  // Called by hand once so that the label already has its text before the first regular update.
  wave->Update();

  engine::Transform& panel =
      ui::Panel(canvas.transform(), "Controls", Box{{0.f, 0.f}, {0.f, 0.f}, {330.f, 200.f}, {600.f, 340.f}},
                {0.05f, 0.07f, 0.09f, 0.55f})
          .transform();
  // The button's handler may outlive the label, so it holds a Ref and tests it before use.
  engine::Ref<WaveLabel> waveRef(wave);
  ui::Button(panel, "Next Wave", Box{{0.f, 1.f}, {0.f, 1.f}, {150.f, -60.f}, {260.f, 80.f}}, "موج بعدی",
             {0.20f, 0.55f, 0.30f, 1.f}, [waveRef] {
               if (waveRef) waveRef->wave += 1;
             });

  // The dial: a dark face and the filled part over it, turning clockwise from the top.
  ui::Panel(panel, "Dial Face", Box{{1.f, 1.f}, {1.f, 1.f}, {-90.f, -90.f}, {140.f, 140.f}},
            {0.10f, 0.12f, 0.14f, 0.9f});
  // Has the same box as the face behind it, so the unfilled part of the dial shows the dark face.
  engine::ui::Image& dial = ui::Panel(panel, "Dial", Box{{1.f, 1.f}, {1.f, 1.f}, {-90.f, -90.f}, {140.f, 140.f}},
                                      {0.20f, 0.75f, 0.90f, 1.f});
  dial.type = engine::ui::Image::Type::Filled;
  dial.fillMethod = engine::ui::Image::FillMethod::Radial360;
  dial.fillOrigin = 2;
  dial.raycastTarget = false;

  // Stretched between the panel's sides less 60, so 540 units wide, with its centre 130 above the
  // bottom.
  engine::ui::Image& track = ui::Panel(panel, "Volume", Box{{0.f, 0.f}, {1.f, 0.f}, {0.f, 130.f}, {-60.f, 24.f}},
                                       {0.25f, 0.27f, 0.30f, 1.f});
  auto* slider = track.gameObject().AddComponent<engine::ui::Slider>();
  engine::ui::Image& fill = ui::Panel(track.transform(), "Fill", ui::kFill, {0.95f, 0.55f, 0.15f, 1.f});
  // The fill takes no pointer events, so a press on it reaches the track, which carries the
  // slider.
  fill.raycastTarget = false;
  // Stretched over the track's height plus 20, so it is 44 high and stands out 10 above and below.
  engine::ui::Image& handle = ui::Panel(track.transform(), "Handle", Box{{0.f, 0.f}, {0.f, 1.f}, {0.f, 0.f}, {28.f, 20.f}},
                                        {0.95f, 0.95f, 0.92f, 1.f});
  slider->fillRect = fill.gameObject().GetComponent<engine::ui::RectTransform>();
  slider->handleRect = handle.gameObject().GetComponent<engine::ui::RectTransform>();
  engine::Ref<engine::ui::Image> dialRef(&dial);
  slider->onValueChanged.AddListener([dialRef](float value) {
    if (dialRef) dialRef->SetFillAmount(value);
  });
  // Comes after the listener and both rectangles are in place, so that the first value can reach
  // the dial as well as the fill and the handle.
  slider->SetValue(0.65f);

  engine::ui::Image& box = ui::Panel(panel, "Shadows", Box{{0.f, 0.f}, {0.f, 0.f}, {60.f, 60.f}, {48.f, 48.f}},
                                     {0.90f, 0.90f, 0.88f, 1.f});
  auto* toggle = box.gameObject().AddComponent<engine::ui::Toggle>();
  toggle->graphic = &ui::Panel(box.transform(), "Check", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {30.f, 30.f}},
                               {0.15f, 0.60f, 0.25f, 1.f});
  // The check image has to be assigned first, as it is what shows the state.
  toggle->SetIsOn(true);

  // The width is the panel's 600 less 200, shifted right by 40, so the field runs from 140 to 540
  // and clears the toggle, which ends at 84.
  engine::ui::Image& entry = ui::Panel(panel, "Name", Box{{0.f, 0.f}, {1.f, 0.f}, {40.f, 60.f}, {-200.f, 56.f}},
                                       {0.92f, 0.92f, 0.90f, 1.f});
  auto* field = entry.gameObject().AddComponent<engine::ui::InputField>();
  field->characterLimit = 16;
  field->textComponent = &ui::Label(entry.transform(), "Text", Box{{0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-24.f, 0.f}},
                                    "", 32, engine::ui::TextAnchor::MiddleRight, {0.08f, 0.08f, 0.10f, 1.f});
  // Lies in the same box as the typed text, 12 units in from each side, so the hint stands where
  // the input will appear.
  field->placeholder = &ui::Label(entry.transform(), "Placeholder",
                                  Box{{0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-24.f, 0.f}}, "نام", 32,
                                  engine::ui::TextAnchor::MiddleRight, {0.45f, 0.45f, 0.48f, 1.f});

  BuildMissionList(canvas.transform());
}

}  // namespace

float SandboxGroundHeight(float x, float z) {
  // A beach rising from the sea floor to the shore line and on to low grassy hills inland.
  const float beach = engine::math::Clamp((kShoreZ - z) * 0.12f, -3.5f, 1.4f);
  // Fades the hills in from 0 at z = 4 to their full size at z = -11, so there is no step where
  // they meet the beach.
  const float inland = engine::math::Clamp01((4.f - z) / 15.f);
  // Lies between -1.4 and 1.4. With the 1 added below and the beach at its limit of 1.4, fully
  // inland ground stays between 1.0 and 3.8.
  const float hills = 0.9f * std::sin(x * 0.07f) * std::cos(z * 0.09f) + 0.5f * std::sin(x * 0.19f + z * 0.13f);
  return beach + inland * (1.f + hills);
}

// The steps share no objects, only the height function, which needs no terrain to be built first.
void BuildSandboxScene() {
  BuildLookOfTheDay();
  BuildCoast();
  for (int i = 0; i < 4; ++i) {
    const float x = -22.5f + 15.f * static_cast<float>(i);
    // The ground at z = 4 is 1.2 high, so the root goes to 0.9. That is also the ground height
    // under the floor's front edge at z = 6.5, so no gap opens below it on the falling beach.
    BuildBunker(i, {x, SandboxGroundHeight(x, 4.f) - 0.3f, 4.f});
  }
  BuildFigures();
  BuildExplosion({-13.f, SandboxGroundHeight(-13.f, 10.f) + 0.2f, 10.f});
  // The sea floor here is at -0.36, which puts the hull's centre at -0.06, close to the level
  // where the beach meets the sea.
  BuildWreck({-10.f, SandboxGroundHeight(-10.f, 17.f) + 0.3f, 17.f});
  BuildDisplay();
}

}  // namespace content
