/*
 * Sets up a show of soldiers in three rows, each repeating one clip, with a strip of icons drawn
 * over the picture. BuildFigureScene makes light, camera and ground and then calls Place for each
 * figure; Place builds the body and starts an animator on a controller from Showing. Controllers
 * are cached per clip, so figures with the same clip share one.
 */
#include "content/kit/FigureScene.h"

#include <map>
#include <string>
#include <vector>

#include "content/Visuals.h"
#include "content/kit/Clips.h"
#include "content/kit/Figure.h"
#include "content/kit/Icons.h"
#include "content/kit/Palette.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"

namespace content::kit {
namespace {

// One looping state that plays the clip, so that a one-shot can be watched over and over.
std::shared_ptr<const engine::AnimatorController> Showing(const engine::AnimationClipPtr& clip) {
  // The key is the clip's address, not its name, so two clips with the same name still get a
  // controller each.
  static std::map<const engine::AnimationClip*, std::shared_ptr<const engine::AnimatorController>> cache;
  auto& slot = cache[clip.get()];
  if (!slot) {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer{.name = "Base Layer"};
    // A pause at the end, so that a fall is seen lying.
    engine::AnimatorState state{clip->name, "", clip->length + 0.8f, true};
    // The longer clip is a copy, because the original may be in use elsewhere and must keep its
    // timing. State and copy get the same length: a clip of 1.2 seconds repeats every 2.0.
    auto held = std::make_shared<engine::AnimationClip>(*clip);
    held->length = clip->length + 0.8f;
    state.motion = held;
    layer.states = {state};
    c->layers = {layer};
    slot = c;
  }
  return slot;
}

void Place(const FigureStyle& style, const engine::AnimationClipPtr& clip, glm::vec3 at, float phase) {
  engine::GameObject& holder = engine::GameObject::Create(std::string("Show_") + clip->name);
  holder.transform().SetPosition(at);
  // The figure goes under the holder, and the animator sits on the holder, because the clips' node
  // paths start with "Figure" below the animator's object.
  BuildFigure(holder.transform(), style);
  auto* animator = holder.AddComponent<engine::Animator>();
  // The controller has to be set before Play, which asks for a state by name; Showing names the
  // state after the clip.
  animator->SetController(Showing(clip));
  animator->Play(clip->name, 0, phase);
}

// The display's icons along the top, in the palette's colours.
class IconStrip : public engine::Behaviour {
 public:
  void Update() override {
    using content::kit::icons::Icon;
    const glm::vec4 colours[] = {palette::kPaper, palette::kDanger, palette::kAccent, palette::kGood};
    // This walks the enum by number, so Star has to stay its last value for the strip to show new
    // icons.
    for (int i = 0; i <= static_cast<int>(Icon::Star); ++i) {
      const float x = 20.f + 72.f * static_cast<float>(i);
      // The dark backing is drawn first so that the icon lies on top. It is 64 wide, the icon's 56
      // plus 4 on each side, and a step of 72 leaves a gap of 8.
      engine::Overlay::DrawRect({x - 4.f, 16.f, 64.f, 64.f}, palette::kInk);
      engine::Overlay::DrawTexture({x, 20.f, 56.f, 56.f}, icons::Make(static_cast<Icon>(i), 64, colours[i % 4]));
    }
  }
};

}  // namespace

void BuildFigureScene() {
  visuals::Daylight(38.f, 150.f);
  engine::GameObject& camera = engine::GameObject::Create("Main Camera");
  camera.tag = "MainCamera";
  // The front row runs from x 4.8 down to 0, so x 2.4 puts the camera opposite its middle figure.
  camera.transform().SetPosition({2.4f, 1.5f, 5.6f});
  camera.transform().SetEulerAngles({8.f, 180.f, 0.f});
  camera.AddComponent<engine::Camera>()->nearClipPlane = 0.1f;
  camera.AddComponent<engine::AudioListener>();
  camera.AddComponent<IconStrip>();
  visuals::Solid("Ground", engine::Mesh::Plane(80.f, 40.f, 1), Paint("KitSand", palette::kSand), {0.f, 0.f, 0.f});

  namespace c = clips;
  // Front row: the five kinds, then the rifleman's motions.
  for (int kind = 0; kind < 5; ++kind) {
    // The machine gunner and the sniper are shown firing, the other three kinds idle.
    Place(AttackerOfKind(kind), kind == 3 || kind == 4 ? c::Fire() : c::Idle(), {4.8f - 1.2f * static_cast<float>(kind), 0.f, 3.f}, 0.f);
  }
  const std::vector<engine::AnimationClipPtr> motions{c::Run(),   c::Crouch(), c::FireCrouch(), c::JumpObstacle(),
                                                      c::Die1(),  c::Die2(),   c::Die3(),       c::SitBoat(),
                                                      c::JumpDownBoat1(), c::JumpDownBoat2()};
  for (size_t i = 0; i < motions.size(); ++i) {
    // Ten motions at steps of 1.4 run from 6.3 to -6.3, centred on x 0. Adding one means moving
    // the start by 0.7 to keep that.
    const float x = 6.3f - 1.4f * static_cast<float>(i);
    Place(AttackerOfKind(0), motions[i], {x, 0.f, 0.5f}, 0.45f);
  }
  const std::vector<engine::AnimationClipPtr> defence{c::DefenderAim(), c::DefenderFire(), c::DefenderReload(), c::DefenderDuck(),
                                                      c::DefenderDie()};
  for (size_t i = 0; i < defence.size(); ++i) {
    // The weapon goes by position in the list above: the firing clip gets the machine gun and the
    // ducking one the sniper rifle, so reordering the clips changes who holds what.
    const Arms arms = i == 1 ? Arms::MachineGun : i == 3 ? Arms::SniperRifle : Arms::Rifle;
    Place({Uniform::Defender, arms, false}, defence[i], {3.f - 1.5f * static_cast<float>(i), 0.f, -2.f}, 0.3f);
  }
}

}  // namespace content::kit
