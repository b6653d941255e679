/*
 * Equips the battle's guns and camera for aiming, then builds the touch layouts, the settings
 * panel and its keyboard and pad navigation. BuildAiming hangs a rig on the guns of up to four
 * positions and puts the view, the aim assist and AimSteer on the camera object; AimSteer later
 * reads the current gun's rig through the battle manager. BuildSettingsAndLayouts creates
 * components on inactive objects, fills in their fields and activates them afterwards, so that
 * order has to stay. Click handlers hold engine::Ref handles and test them before use. Two
 * demonstration scenes at the end drive the same pieces through simulated keys and panel calls.
 */
#include "content/AimingSetup.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "content/BattleScene.h"
#include "content/Layers.h"
#include "content/kit/Palette.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/ui/Selectable.h"
#include "engine/input/Input.h"
#include "content/UiFactory.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/arsenal/AimAssist.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/arsenal/GunStateHooks.h"
#include "game/arsenal/MouseRotator.h"
#include "game/arsenal/SetAngleRotaion.h"
#include "game/arsenal/Weapon.h"
#include "game/arsenal/CustomTouchButtonControls.h"
#include "game/arsenal/SettingLevel.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GM.h"
#include "game/battle/ObjectActivator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace content {
namespace {

using namespace kit::palette;
using engine::GameObject;
using engine::Transform;
using game::FeaturesWeapon;

// The hands' animator of one weapon: a layer per weapon kind (the battle manager weighs layers
// 9 and 10 for the machine gun and the cannon), each drawing the gun, idling and reloading for
// the weapon's reload time, which the weapon reads back from the state's length.
std::shared_ptr<const engine::AnimatorController> HandsController(float reloadTime) {
  // Controllers are shared between guns by reload time in whole milliseconds: 2.5 s gives key
  // 2500, and 2.5004 s finds the same entry. They are handed out as const because changing one
  // would change it for every gun that uses it.
  static std::map<int, std::shared_ptr<const engine::AnimatorController>> cache;
  const int key = static_cast<int>(std::lround(reloadTime * 1000.f));
  auto& entry = cache[key];
  // operator[] has already inserted an empty pointer for a new key, so a null entry means the
  // controller still has to be built. The reference stays valid in a std::map and is filled in at
  // the end.
  if (entry) return entry;
  using Type = engine::AnimatorParameter::Type;
  using Mode = engine::AnimatorCondition::Mode;
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "Hands";
  c->parameters = {{"zoom", Type::Bool},     {"Reload", Type::Bool},  {"AutoFire", Type::Bool},
                   {"ishot", Type::Bool},    {"Recoil", Type::Trigger}, {"deActive", Type::Trigger}};
  // The eleven layers have the same states and transitions; they differ in their starting weight
  // and in the behaviours put on layer 1. Putting those behaviours on every layer would run them
  // once per layer instead of once per gun.
  for (int i = 0; i <= 10; ++i) {
    engine::AnimatorLayer layer;
    layer.name = "Layer" + std::to_string(i);
    layer.defaultWeight = i == 0 ? 1.f : 0.f;
    engine::AnimatorState draw{"Draw", "draw", 0.3f, false};
    if (i == 1) draw.AddBehaviour<game::startgun>();  // one reset per draw, on the rigs' own layer
    engine::AnimatorState idle{"Idle", "idle", 1.f, true};
    engine::AnimatorState zoom{"Zoom", "zoom", 0.25f, false};
    if (i == 1) {  // the change-gun button follows the rigs' own layer
      idle.AddBehaviour<game::GunIdleState>();
      zoom.AddBehaviour<game::GunZoomState>();
    }
    // Zoom has no direct way to Reload: a reload begun while aiming goes Zoom, Idle, Reload. When
    // the Reload flag clears, the state returns to Idle, and a zoom flag still set leads on to
    // Zoom again. Draw has no condition and leaves at its end.
    layer.states = {draw, idle, {"Reload", "Reload", reloadTime, false}, zoom};
    // A reload wins over the aim; an aim held through a reload comes back after it.
    layer.transitions = {{"Draw", "Idle", {}, true, 1.f},
                         {"Idle", "Reload", {{"Reload", Mode::If, 0.f}}},
                         {"Idle", "Zoom", {{"zoom", Mode::If, 0.f}}},
                         {"Zoom", "Idle", {{"zoom", Mode::IfNot, 0.f}}},
                         {"Zoom", "Idle", {{"Reload", Mode::If, 0.f}}},
                         {"Reload", "Idle", {{"Reload", Mode::IfNot, 0.f}}}};
    c->layers.push_back(std::move(layer));
  }
  entry = std::shared_ptr<const engine::AnimatorController>(std::move(c));
  return entry;
}

// The scope seen through the sniper rifle: black round a clear circle, with thin cross hairs.
const std::shared_ptr<const engine::ui::Sprite>& ScopePicture() {
  // The function-local static is made at the first call and then shared, so several overlays use
  // one 512 by 512 picture.
  static const auto sprite = engine::ui::Sprite::Drawn("Scope", engine::Texture::GenerateOnDemand(512, 512, [](glm::vec2 uv) {
    // Texture coordinates from 0 to 1 become -1 to 1 with the centre at 0: (0.5, 0.5) maps to (0,
    // 0) and (1, 0.5) to (1, 0), where r is 1. Corners reach about 1.41 and fall in the black
    // surround.
    const glm::vec2 p = uv * 2.f - 1.f;
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    if (r > 0.96f) return glm::vec4(0.f, 0.f, 0.f, 1.f);
    // The grey rim is the band from 0.93 to 0.96. It relies on the test before it having returned
    // for larger radii, so the order of the two matters.
    if (r > 0.93f) return glm::vec4(0.05f, 0.05f, 0.05f, 1.f);
    // A half width of 0.004 in a range 2 wide is about two of the 512 pixels. The post, at 0.012,
    // is about six pixels wide and begins 0.08 below the centre, which keeps the aiming point
    // itself fine.
    const bool hair = (std::abs(p.x) < 0.004f || std::abs(p.y) < 0.004f) && r < 0.9f;
    const bool post = std::abs(p.x) < 0.012f && p.y < -0.08f;  // the thick lower post
    if (hair || post) return glm::vec4(0.f, 0.f, 0.f, 1.f);
    return glm::vec4(0.f, 0.f, 0.f, 0.f);
  }));
  return sprite;
}

// Builds the scope view once for the whole HUD, switched off. BuildAiming hands the same object to
// every sniper rig.
GameObject& ScopeOverlay(Transform& hud) {
  GameObject& overlay = ui::Element(hud, "CameraADSSniper", ui::kFill, false);
  // Square in the middle, the sides of the screen black.
  engine::ui::Image& lens = ui::Panel(overlay.transform(), "Lens", {{0.5f, 0.f}, {0.5f, 1.f}, {0, 0}, {1080, 0}},
                                      {1, 1, 1, 1});
  lens.sprite = ScopePicture();
  // The overlay covers the screen, so its images let pointer events through to whatever lies
  // beneath them.
  lens.raycastTarget = false;
  // Each side panel is half the screen wide and is shifted outward by 540, half the lens's width,
  // so its inner edge meets the lens. On a canvas 1920 wide the left one ends at 960 - 540 = 420,
  // just where the lens begins. Change the 1080 and both 540s together.
  ui::Panel(overlay.transform(), "Left", {{0, 0}, {0.5f, 1}, {-540, 0}, {0, 0}}, {0, 0, 0, 1}).raycastTarget = false;
  ui::Panel(overlay.transform(), "Right", {{0.5f, 0}, {1, 1}, {540, 0}, {0, 0}}, {0, 0, 0, 1}).raycastTarget = false;
  return overlay;
}

// What one position allows while aiming: the limits of the sideways turn in degrees, and the
// camera's fields of view in the order AimZoom steps through them. A single entry means one fixed
// zoom.
struct PositionAim {
  float minY, maxY;
  std::vector<float> zoom;
};

// Gives one gun its animator, its pose points and its zoom switch. The gun must already stand at
// its normal hold position, since the other poses are worked out from it.
void Rig(game::Weapon& weapon, engine::Camera& eye, const PositionAim& aim, GameObject* scope) {
  GameObject& object = weapon.gameObject();
  Transform* parent = object.transform().parent();
  const glm::vec3 hold = object.transform().localPosition();
  auto* hands = object.AddComponent<engine::Animator>();
  hands->SetController(HandsController(weapon.reloadTime));
  auto* rig = object.AddComponent<game::GunLerpRotation>();
  rig->anim = hands;
  const std::string name = object.name;
  // The pose points are siblings of the gun, so their local positions are in the same frame as the
  // hold position. A hold of (0.2, -0.2, 0.5) gives a sights pose of (0, -0.12, 0.425); x is 0 to
  // bring the gun to the middle.
  GameObject& ads = GameObject::Create(name + "_AdsPoint", parent);
  // Down the sights: the gun under the eye, a little closer.
  ads.transform().SetLocalPosition({0.f, hold.y * 0.6f, hold.z * 0.85f});
  // Behind a scope the rifle itself drops out of sight.
  if (weapon.Features == FeaturesWeapon::Sniper) ads.transform().SetLocalPosition({0.f, -0.6f, hold.z});
  GameObject& sit = GameObject::Create(name + "_SitDownPoint", parent);
  sit.transform().SetLocalPosition({hold.x, hold.y - 0.22f, hold.z * 0.9f});
  GameObject& reload = GameObject::Create(name + "_ReloadPoint", parent);
  reload.transform().SetLocalPosition({hold.x * 0.6f, hold.y - 0.06f, hold.z * 0.9f});
  rig->AdsPoint = &ads.transform();
  rig->SitDownPoint = &sit.transform();
  rig->reloadPoint = &reload.transform();
  // Created inactive, so AimZoom gets its camera and its list before OnEnable first runs. After
  // that the object acts as a switch: activating it narrows the view and deactivating it restores
  // the view.
  GameObject& view = GameObject::Create(name + "_CameraAds", parent, false);
  auto* zoom = view.AddComponent<AimZoom>();
  zoom->eye = &eye;
  zoom->fieldsOfView = aim.zoom;
  rig->CameraAds = &view;
  if (weapon.Features == FeaturesWeapon::Sniper) rig->CameraADSSniper = scope;
  // AimSteer reaches the rig through this pointer. A gun without one gets no pull toward targets.
  weapon.GunLerp = rig;
}

}  // namespace

// Makes the shared scope sprite ahead of time, so the first overlay finds it already there.
void PrepareAimingPictures() { ScopePicture(); }

// The resting field of view is saved before the zoom overwrites it. The early return leaves
// narrowed_ false, so a switch without a camera or list never restores a value it did not save.
void AimZoom::OnEnable() {
  if (!eye || fieldsOfView.empty()) return;
  restFieldOfView_ = eye->fieldOfView;
  narrowed_ = true;
  // The level outlives a switch-off, so aiming again resumes the last zoom. The clamp covers a
  // level beyond the list: 2 with a single entry becomes 0.
  level = std::clamp(level, 0, static_cast<int>(fieldsOfView.size()) - 1);
  eye->fieldOfView = fieldsOfView[static_cast<size_t>(level)];
}

// Restores the camera only if OnEnable changed it, and clears the flag so the same saved value is
// not written twice.
void AimZoom::OnDisable() {
  if (!narrowed_) return;
  narrowed_ = false;
  if (eye) eye->fieldOfView = restFieldOfView_;
}

// Goes to the next zoom and wraps round: 18, 10, 5, then 18 again. With one entry it stays where
// it is. While the zoom is off only the level changes, and the camera follows at the next
// OnEnable.
void AimZoom::Step() {
  if (fieldsOfView.empty()) return;
  level = (level + 1) % static_cast<int>(fieldsOfView.size());
  if (narrowed_ && eye) eye->fieldOfView = fieldsOfView[static_cast<size_t>(level)];
}

// Position i takes row i of the aims table, so the table has to follow the order of gm.stronghold.
void BuildAiming(game::GM& gm, engine::Camera& eye, Transform& hud) {
  auto* view = eye.gameObject().AddComponent<game::MouseRotator>();
  // The own guns and the sniper look over the whole beach; the machine gun and the field gun
  // sit in narrower embrasures.
  const PositionAim aims[] = {{-60.f, 60.f, {40.f}}, {-50.f, 50.f, {45.f}}, {-45.f, 45.f, {35.f}},
                              {-60.f, 60.f, {18.f, 10.f, 5.f}}};
  GameObject& scope = ScopeOverlay(hud);
  // The bound of 4 is the number of rows in aims; raise it only together with the table. Positions
  // past it get neither limits nor rigs.
  for (size_t i = 0; i < gm.stronghold.size() && i < 4; ++i) {
    GameObject* rigObject = gm.stronghold[i].ClassGuns.get();
    if (!rigObject) continue;
    auto* limits = rigObject->AddComponent<game::SetAngleRotaion>();
    limits->MinY = aims[i].minY;
    limits->MaxY = aims[i].maxY;
    // The argument true takes in guns that are inactive at this moment, so guns not in hand are
    // rigged too.
    for (game::Weapon* weapon : rigObject->GetComponentsInChildren<game::Weapon>(true)) {
      if (weapon->IsSpecialItem()) continue;
      Rig(*weapon, eye, aims[i], &scope);
    }
  }
  // The view starts with the first position's limits; the other positions carry theirs in their
  // own limits component.
  view->minYRotation = aims[0].minY;
  view->maxYRotation = aims[0].maxY;

  auto* assist = eye.gameObject().AddComponent<game::AimAssist>();
  assist->aimCamera = &eye;
  // A bit mask, not a layer number: layer 9, for example, would be 1 << 9 = 512.
  assist->enemyLayer = 1 << kEnemyLayer;
  assist->aimAssistRange = 90.f;  // the beach is long: soldiers come ashore 75 m out
  auto* steer = eye.gameObject().AddComponent<AimSteer>();
  steer->assist = assist;
  steer->view = view;
  steer->gm = &gm;
}

// Draws the view toward the locked target while the current gun is down its sights. It changes
// targetAngles, the angles the view is heading for, and leaves the camera's rotation alone, so the
// pull passes through the view's own motion.
void AimSteer::LateUpdate() {
  if (!assist || !view || !gm || !assist->isTargetLocked || !assist->currentTarget) return;
  const game::Weapon* weapon = gm->currentActiveWeapon.get();
  const game::GunLerpRotation* rig = weapon ? weapon->GunLerp.get() : nullptr;
  if (!rig || !rig->ISads) return;
  // The target's direction in the view's rest frame, where its (pitch up, yaw) angles turn.
  const Transform& eye = view->transform();
  // The parent's rotation comes first because originalRotation is local to it; an eye without a
  // parent uses the identity. Swapping the factors would measure the angles in the wrong frame.
  const glm::quat rest = (eye.parent() ? eye.parent()->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f)) *
                         view->originalRotation;
  const glm::vec3 to = assist->aimTargetCenter - eye.position();
  // A target practically at the eye has no direction, and normalizing a zero vector would put NaN
  // into the angles.
  if (glm::length(to) < 1e-3f) return;
  const glm::vec3 local = glm::inverse(rest) * glm::normalize(to);
  // Zero is straight ahead along z and positive is toward x, so a local direction with equal x and
  // z gives 45 degrees.
  const float yaw = glm::degrees(std::atan2(local.x, local.z));
  // Rounding can leave a unit vector's y a hair over 1, where asin returns NaN; the clamp prevents
  // that.
  const float pitch = glm::degrees(std::asin(std::clamp(local.y, -1.f, 1.f)));
  const glm::vec2 error{pitch - view->targetAngles.x, yaw - view->targetAngles.y};
  // The pull works only near the target. Farther off than maxErrorDegrees, the view is left
  // entirely to the player.
  if (glm::length(error) > maxErrorDegrees) return;
  // The part of the error closed this frame. A strength of 5 at 0.02 s gives 0.1, so 10 degrees of
  // error shrink by 1. The cap at 1 keeps a long frame from swinging past the target.
  const float share = engine::math::Clamp01(assist->aimAssistStrength * engine::Time::deltaTime());
  // The view's own limits apply here as well, so a target outside the position's arc pulls the
  // view to the edge of the arc and no farther.
  view->targetAngles.x = std::clamp(view->targetAngles.x + error.x * share, view->minXRotation, view->maxXRotation);
  view->targetAngles.y = std::clamp(view->targetAngles.y + error.y * share, view->minYRotation, view->maxYRotation);
}

}  // namespace content

// ---------------------------------------------------------------------------------------------
// Control layouts and the settings panel

namespace content {
namespace {


// A control of the touch kit that holds a virtual button while pressed.
GameObject& HoldButton(Transform& parent, std::string_view name, const ui::Box& box, std::string_view label,
                       std::string_view button) {
  engine::ui::Image& background = ui::Panel(parent, name, box, kButton);
  background.gameObject().AddComponent<engine::TouchButton>()->buttonName = std::string(button);
  // The label lets the press through to the background, which carries the TouchButton.
  ui::Label(background.transform(), "Label", ui::kFill, label, 34).raycastTarget = false;
  return background.gameObject();
}

// One layout of the battle's controls, with the names the layout chooser looks for. Mirrored,
// the fire button sits at the bottom left and the others at the right.
GameObject& Layout(Transform& controls, std::string_view name, bool fireLeft, game::GM& gm) {
  // Both layouts start hidden; the ObjectActivator decides which one is shown.
  GameObject& layout = ui::Element(controls, name, ui::kFill, false);
  Transform& t = layout.transform();
  const float side = fireLeft ? 0.f : 1.f;  // anchor of the fire button's side
  const float sign = fireLeft ? 1.f : -1.f;
  // BuildSettingsAndLayouts looks this group and its four buttons up by name and uses the results
  // without a null test, so a name changed here must be changed there too.
  GameObject& group = ui::Element(t, "Buttons", ui::kFill);
  Transform& g = group.transform();
  HoldButton(g, "Button-Zoom", {{1, 0}, {1, 0}, {-420, 300}, {150, 110}}, "نشانه", "Fire2");
  engine::Ref<game::GM> manager(gm);
  ui::Button(g, "ChangeGun", {{1, 0}, {1, 0}, {-420, 430}, {150, 110}}, "تعویض", kButton, [manager] {
    if (manager) manager->ChangeGun();
  });
  HoldButton(g, "TouchZone-Weapon-Scroller", {{1, 0}, {1, 0}, {-420, 560}, {150, 110}}, "پر کردن", "Reload");
  // The offset turns with the side: 160 in from the right edge is -160 from anchor 1, and on the
  // left it is +160 from anchor 0.
  HoldButton(g, "Button-Fire", {{side, 0}, {side, 0}, {sign * 160.f, 430}, {210, 210}}, "آتش", "Fire1");

  engine::ui::Image& heat = ui::Panel(t, "HotGunImage", {{1, 0}, {1, 0}, {-230, 170}, {380, 22}}, {1, 0.92f, 0.02f, 1});
  heat.type = engine::ui::Image::Type::Filled;
  heat.fillMethod = engine::ui::Image::FillMethod::Horizontal;
  heat.SetFillAmount(0.f);
  heat.raycastTarget = false;
  // Centred on the fire button and 40 larger than it, so a rim 20 wide shows all round.
  engine::ui::Image& ring = ui::Panel(t, "HaloCannon", {{side, 0}, {side, 0}, {sign * 160.f, 430}, {250, 250}},
                                      {0, 1, 0, 1});
  ring.type = engine::ui::Image::Type::Filled;
  ring.fillMethod = engine::ui::Image::FillMethod::Radial360;
  ring.raycastTarget = false;
  ring.transform().SetSiblingIndex(0);  // under the buttons
  return layout;
}

// The frame takes the press for the whole switch, while the mark, the box and the label let it
// through.
engine::ui::Toggle& Switch(Transform& parent, std::string_view name, const ui::Box& box, std::string_view label) {
  engine::ui::Image& frame = ui::Panel(parent, name, box, {0.2f, 0.17f, 0.12f, 1.f});
  auto* toggle = frame.gameObject().AddComponent<engine::ui::Toggle>();
  engine::ui::Image& mark = ui::Panel(frame.transform(), "Check", {{1, 0.5f}, {1, 0.5f}, {-35, 0}, {40, 40}},
                                      {0.35f, 0.75f, 0.3f, 1.f});
  mark.raycastTarget = false;
  ui::Panel(frame.transform(), "Box", {{1, 0.5f}, {1, 0.5f}, {-35, 0}, {52, 52}}, {0.9f, 0.9f, 0.85f, 0.35f})
      .raycastTarget = false;
  // The toggle shows or hides this image with its state, so the mark is visible only while the
  // switch is on.
  toggle->graphic = &mark;
  ui::Label(frame.transform(), "Label", {{0, 0}, {1, 1}, {-40, 0}, {-90, 0}}, label, 32,
            engine::ui::TextAnchor::MiddleRight)
      .raycastTarget = false;
  return *toggle;
}

// Returns the slider and passes the value's text back through valueText, since the settings need
// both. The y offset runs down from the panel's top edge, so lower rows are more negative.
engine::ui::Slider& SensitivitySlider(Transform& parent, std::string_view name, float y, std::string_view caption,
                                      engine::ui::Text*& valueText) {
  ui::Label(parent, "Caption", {{0.5f, 1}, {0.5f, 1}, {330, y}, {360, 60}}, caption, 32,
            engine::ui::TextAnchor::MiddleRight, kGold);
  engine::ui::Image& track = ui::Panel(parent, name, {{0.5f, 1}, {0.5f, 1}, {-60, y}, {520, 26}},
                                       {0.25f, 0.22f, 0.18f, 1.f});
  auto* slider = track.gameObject().AddComponent<engine::ui::Slider>();
  engine::ui::Image& fill = ui::Panel(track.transform(), "Fill", ui::kFill, {0.95f, 0.7f, 0.25f, 1.f});
  fill.raycastTarget = false;
  engine::ui::Image& handle = ui::Panel(track.transform(), "Handle", {{0, 0}, {0, 1}, {0, 0}, {30, 24}},
                                        {0.95f, 0.95f, 0.9f, 1.f});
  handle.raycastTarget = false;
  // The slider itself moves these two parts with its value. They ignore the pointer, so presses
  // and drags reach the track, where the slider sits.
  slider->fillRect = fill.gameObject().GetComponent<engine::ui::RectTransform>();
  slider->handleRect = handle.gameObject().GetComponent<engine::ui::RectTransform>();
  // Right to left: more sensitivity toward the left, as the text reads.
  slider->direction = engine::ui::Slider::Direction::RightToLeft;
  valueText = &ui::Label(parent, "Value", {{0.5f, 1}, {0.5f, 1}, {-390, y}, {110, 60}}, "0.0", 34);
  return *slider;
}

// The frame round the control that the keyboard or the pad has chosen, behind the controls.
engine::ui::RectTransform* Marker(Transform& panel) {
  // The size here is only a start; PanelNavigator::Mark places and sizes the frame round the
  // chosen control.
  engine::ui::Image& frame = ui::Panel(panel, "Chosen", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}},
                                       {0.95f, 0.80f, 0.35f, 0.9f});
  frame.raycastTarget = false;
  frame.transform().SetSiblingIndex(0);
  return frame.gameObject().GetComponent<engine::ui::RectTransform>();
}

}  // namespace

// Only pointers with an id of zero or more reach TouchZone. The three handlers share the same
// test, so a pointer that was refused on the way down cannot drag or be released later.
void LookZone::OnPointerDown(const engine::ui::PointerEventData& data) {
  if (data.pointerId >= 0) TouchZone::OnPointerDown(data);
}

void LookZone::OnPointerUp(const engine::ui::PointerEventData& data) {
  if (data.pointerId >= 0) TouchZone::OnPointerUp(data);
}

void LookZone::OnDrag(const engine::ui::PointerEventData& data) {
  if (data.pointerId >= 0) TouchZone::OnDrag(data);
}

void BuildSettingsAndLayouts(game::GM& gm, Transform& canvas, Transform& controls) {
  // Under everything else of the controls: a drag anywhere free turns the view.
  engine::ui::Image& look = ui::Panel(controls, "LookZone", ui::kFill, {0, 0, 0, 0});
  // As the first sibling it lies under the other controls, which get a press before it does. It is
  // fully transparent but still takes the presses that miss them.
  look.transform().SetSiblingIndex(0);
  look.gameObject().AddComponent<LookZone>();
  // The layouts, with their chooser beside the battle manager.
  GameObject& right = Layout(controls, "Layout-FireRight", false, gm);
  GameObject& left = Layout(controls, "Layout-FireLeft", true, gm);
  // The place in this list is the layout's index: 0 is fire on the right, 1 is fire on the left.
  // The toggles set further down must keep the same order.
  auto* layouts = gm.gameObject().AddComponent<game::ObjectActivator>();
  layouts->objects = {&right, &left};

  // The settings panel, over the pause panel.
  engine::ui::Image& panel = ui::Panel(canvas, "PanelSetting", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 980}},
                                       {0.08f, 0.07f, 0.05f, 0.95f}, false);
  Transform& p = panel.transform();
  // Beside the panel, not in it: quality and sensitivities are applied when the battle opens.
  GameObject& holder = GameObject::Create("SettingLevel", &canvas, false);
  auto* settings = holder.AddComponent<game::SettingLevel>();
  ui::Label(p, "Title", {{0.5f, 1}, {0.5f, 1}, {0, -60}, {800, 90}}, "تنظیمات", 60,
            engine::ui::TextAnchor::MiddleCenter, kGold);
  ui::Label(p, "QualityCaption", {{0.5f, 1}, {0.5f, 1}, {400, -160}, {300, 60}}, "کیفیت", 34,
            engine::ui::TextAnchor::MiddleRight, kGold);
  settings->toggle_Low = &Switch(p, "Low", {{0.5f, 1}, {0.5f, 1}, {-330, -160}, {220, 70}}, "کم");
  settings->toggle_Medium = &Switch(p, "Medium", {{0.5f, 1}, {0.5f, 1}, {-90, -160}, {220, 70}}, "متوسط");
  settings->toggle_High = &Switch(p, "High", {{0.5f, 1}, {0.5f, 1}, {150, -160}, {220, 70}}, "زیاد");
  settings->toggle_Music_ui = &Switch(p, "Music", {{0.5f, 1}, {0.5f, 1}, {250, -260}, {300, 70}}, "موسیقی");
  settings->toggle_effect_ui = &Switch(p, "Effect", {{0.5f, 1}, {0.5f, 1}, {-150, -260}, {300, 70}}, "صداها");
  engine::ui::Text* horizontalText = nullptr;
  engine::ui::Text* verticalText = nullptr;
  settings->horizontalSensitivitySlider =
      &SensitivitySlider(p, "Horizontal", -370, "حساسیت افقی", horizontalText);
  settings->verticalSensitivitySlider = &SensitivitySlider(p, "Vertical", -460, "حساسیت عمودی", verticalText);
  settings->horizontalSensitivityText = horizontalText;
  settings->verticalSensitivityText = verticalText;
  engine::Ref<game::SettingLevel> level(settings);
  GameObject& resetButton = ui::Button(p, "ResetSensitivity", {{0.5f, 1}, {0.5f, 1}, {-60, -550}, {420, 70}},
                                      "حساسیت پیش‌فرض", kButton, [level] {
                                        if (level) level->ResetSensitivity();
                                      });
  ui::Label(p, "LayoutCaption", {{0.5f, 1}, {0.5f, 1}, {400, -650}, {300, 60}}, "چیدمان", 34,
            engine::ui::TextAnchor::MiddleRight, kGold);
  layouts->toggles = {&Switch(p, "LayoutRight", {{0.5f, 1}, {0.5f, 1}, {130, -650}, {300, 70}}, "شلیک راست"),
                      &Switch(p, "LayoutLeft", {{0.5f, 1}, {0.5f, 1}, {-200, -650}, {300, 70}}, "شلیک چپ")};

  // The sources the switches drive: the manager's music and water loops and its own effects.
  if (game::SoundManager* sounds = gm.soundManager.get()) {
    settings->soundManager = sounds;
    Transform& s = sounds->transform();
    // The sources are found by child order, the first and then the second. A missing child leaves
    // its source unset, so reordering the sound manager's children would swap what the switches
    // control.
    if (s.childCount() > 0) settings->source1 = s.GetChild(0)->gameObject().GetComponent<engine::AudioSource>();
    if (s.childCount() > 1) settings->source2 = s.GetChild(1)->gameObject().GetComponent<engine::AudioSource>();
    settings->source3 = sounds->source;
  }
  // By now the fields are filled in, so the holder can be activated. PanelSetting is then called
  // directly, while the visible panel stays closed.
  holder.SetActive(true);
  settings->PanelSetting();

  // The layout editor over the layout on the right, the one the player arranges.
  GameObject& editorObject = GameObject::Create("CustomTouchButtonControls", &canvas, false);
  auto* editor = editorObject.AddComponent<game::CustomTouchButtonControls>();
  // The editor works on the right-hand layout's buttons only, so the left-hand layout is not
  // rearranged by it.
  Transform& buttons = *right.transform().Find("Buttons");
  editor->shootButton = &buttons.Find("Button-Fire")->gameObject();
  editor->reloadButton = &buttons.Find("TouchZone-Weapon-Scroller")->gameObject();
  editor->zoomButton = &buttons.Find("Button-Zoom")->gameObject();
  editor->changeWeaponButton = &buttons.Find("ChangeGun")->gameObject();
  editor->editing = false;
  editorObject.SetActive(true);

  GameObject& editBar = ui::Element(canvas, "EditButtonsBar", {{0.5f, 1}, {0.5f, 1}, {0, -70}, {1100, 110}}, false);
  ui::Label(editBar.transform(), "Hint", {{0, 0}, {1, 1}, {170, 0}, {-340, 0}}, "دکمه‌ها را بکشید و رها کنید", 34);
  engine::Ref<game::CustomTouchButtonControls> editorRef(editor);
  engine::Ref<GameObject> panelRef(panel.gameObject());
  engine::Ref<GameObject> barRef(editBar);
  engine::Ref<game::ObjectActivator> layoutsRef(layouts);
  // The buttons only move while editing: their own presses are held back meanwhile.
  auto setButtonsLive = [editorRef](bool live) {
    if (!editorRef) return;
    for (auto* button : {editorRef->shootButton.get(), editorRef->reloadButton.get(), editorRef->zoomButton.get(),
                         editorRef->changeWeaponButton.get()}) {
      // Fire, reload and zoom carry a TouchButton and the gun change a clickable Button, so both
      // kinds are looked up and whichever is present is switched.
      if (!button) continue;
      if (auto* touch = button->GetComponent<engine::TouchButton>()) touch->SetEnabled(live);
      if (auto* click = button->GetComponent<engine::ui::Button>()) click->interactable = live;
    }
  };
  ui::Button(editBar.transform(), "Done", {{0, 0.5f}, {0, 0.5f}, {90, 0}, {160, 90}}, "پایان", kButton,
             [editorRef, panelRef, barRef, setButtonsLive] {
               // Editing ends before the buttons come back to life, and the edit button does the
               // reverse, so no button is both movable and live.
               if (editorRef) editorRef->editing = false;
               setButtonsLive(true);
               if (barRef) barRef->SetActive(false);
               if (panelRef) panelRef->SetActive(true);
             });
  ui::Button(editBar.transform(), "Reset", {{1, 0.5f}, {1, 0.5f}, {-90, 0}, {160, 90}}, "پیش‌فرض", kButton,
             [editorRef] {
               // Puts the buttons back but leaves editing on; only Done closes the bar.
               if (editorRef) editorRef->ResetButtonPositions();
             });
  GameObject& editButton = ui::Button(p, "EditButtons", {{0.5f, 1}, {0.5f, 1}, {-60, -760}, {420, 80}}, "جابجایی دکمه‌ها", kButton,
             [editorRef, panelRef, barRef, layoutsRef, setButtonsLive] {
               // The arranged buttons are the right-hand layout's: show it while editing.
               if (layoutsRef && !layoutsRef->toggles.empty() && layoutsRef->toggles[0]) {
                 layoutsRef->toggles[0]->SetIsOn(true);
                 // Setting a toggle that is already on may change nothing, so the layout is
                 // checked as well and activated directly if it is still hidden.
                 if (!layoutsRef->objects[0]->activeSelf()) layoutsRef->ActivateObjectByIndex(0);
               }
               if (panelRef) panelRef->SetActive(false);
               if (barRef) barRef->SetActive(true);
               setButtonsLive(false);
               if (editorRef) editorRef->editing = true;
             });

  engine::Ref<game::GM> manager(gm);
  GameObject& backButton = ui::Button(p, "Back", {{0.5f, 0}, {0.5f, 0}, {0, 70}, {360, 90}}, "بازگشت", kButton,
                                     [panelRef, manager] {
                                       if (panelRef) panelRef->SetActive(false);
                                       if (manager && manager->PanelPouse) manager->PanelPouse->SetActive(true);
                                     });
  // Gives an empty reference for an object without a Button; the navigator treats such an entry as
  // nothing chosen.
  auto clickable = [](GameObject& object) -> engine::Ref<engine::ui::Selectable> {
    return object.GetComponent<engine::ui::Button>();
  };
  auto* keys = panel.gameObject().AddComponent<PanelNavigator>();
  keys->marker = Marker(p);
  // Rows follow the panel from top to bottom and columns from left to right on the screen. That is
  // why the layout toggles appear reversed: index 1 sits at x = -200 and index 0 at x = 130.
  keys->rows = {{settings->toggle_Low, settings->toggle_Medium, settings->toggle_High},
                {settings->toggle_effect_ui, settings->toggle_Music_ui},
                {settings->horizontalSensitivitySlider},
                {settings->verticalSensitivitySlider},
                {clickable(resetButton)},
                {layouts->toggles[1], layouts->toggles[0]},
                {clickable(editButton)},
                {clickable(backButton)}};
  if (GameObject* pause = gm.PanelPouse.get()) {
    GameObject& open = ui::Button(pause->transform(), "Settings", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -230}, {420, 100}},
                                  "تنظیمات", kButton, [panelRef, manager] {
                                    if (manager && manager->PanelPouse) manager->PanelPouse->SetActive(false);
                                    if (panelRef) panelRef->SetActive(true);
                                  });
    auto* pauseKeys = pause->AddComponent<PanelNavigator>();
    pauseKeys->marker = Marker(pause->transform());
    for (const char* name : {"Resume", "Menu"}) {
      // A button not found under this name is skipped, so the pause panel can lack one without
      // leaving an empty row.
      if (Transform* button = pause->transform().Find(name)) pauseKeys->rows.push_back({clickable(button->gameObject())});
    }
    pauseKeys->rows.push_back({clickable(open)});
  }
  // Has to follow the assignment of both objects and toggles, since the chooser works on the two
  // lists together.
  layouts->InitializedController();
  // The toggles show the layout in use even before the player has chosen one.
  bool anyOn = false;
  for (auto& toggle : layouts->toggles) anyOn = anyOn || (toggle && toggle->isOn());
  const int shown = engine::Prefs::Current().GetInt(layouts->activeObjectKey, 0);
  if (!anyOn && shown >= 0 && shown < static_cast<int>(layouts->toggles.size())) {
    // Only the check mark is brought into line, without notifying listeners, so showing the state
    // does not count as a choice by the player. A stored 1 marks the left-fire toggle; an index
    // outside the list marks nothing.
    layouts->toggles[static_cast<size_t>(shown)]->SetIsOnWithoutNotify(true);
  }
}

}  // namespace content

// ---------------------------------------------------------------------------------------------
// Demonstration scenes

namespace content {
namespace {

// Plays the steps of a demonstration through the player's own inputs and the panels' buttons.
class AimingDemo : public engine::Behaviour {
 public:
  // Picks the script: false plays the scope demonstration, true opens the settings panel. It is
  // set right after the component is added, before the first Update reads it.
  bool settings = false;
  void Update() override {
    // Unscaled time keeps the script running while the game is paused. The times below count from
    // the start of the script, not from the previous step.
    const float t = clock_ += engine::Time::unscaledDeltaTime();
    auto* gm = FindObjectOfType<game::GM>();
    if (!gm) return;
    if (!settings) {
      if (step_ == 0 && t > 0.3f) {
        gm->ChangePlaceFromButton(3);
        ++step_;
      } else if (step_ == 1 && t > 1.6f) {
        engine::Input::system().SetKey(engine::KeyCode::Mouse1, true);  // aim and keep aiming
        ++step_;
      } else if (step_ == 2 && t > 2.4f) {
        engine::Input::system().SetKey(engine::KeyCode::Z, true);  // the second zoom level
        ++step_;
      } else if (step_ == 3) {
        // Let go on the very next Update, so the key counts as one short press and the zoom steps
        // once.
        engine::Input::system().SetKey(engine::KeyCode::Z, false);
        ++step_;
      }
      return;
    }
    if (step_ == 0 && t > 0.3f) {
      gm->Show_StopGame();
      // Stopping the game brings up the pause panel; it is hidden again so that the settings panel
      // stands alone.
      if (gm->PanelPouse) gm->PanelPouse->SetActive(false);
      if (auto* level = FindObjectOfType<game::SettingLevel>(true)) {
        // The panel is a sibling of the settings holder under the canvas, so it is looked up from
        // the holder's parent.
        if (Transform* panel = level->transform().parent()->Find("PanelSetting")) panel->gameObject().SetActive(true);
      }
      ++step_;
    }
  }

 private:
  float clock_ = 0.f;
  int step_ = 0;
};

}  // namespace

void BuildBattleScopeDemoScene() {
  BuildBattleScene();
  GameObject::Create("AimingDemo").AddComponent<AimingDemo>();
}

void BuildBattleSettingsDemoScene() {
  BuildBattleScene();
  GameObject::Create("AimingDemo").AddComponent<AimingDemo>()->settings = true;
}

}  // namespace content

// ---------------------------------------------------------------------------------------------
// Keyboard and gamepad on the panels

namespace content {

// Returns null for a row or column outside the lists, and also when the reference in that place is
// empty. Callers must expect null.
engine::ui::Selectable* PanelNavigator::Current() const {
  if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
  const auto& line = rows[static_cast<size_t>(row)];
  if (column < 0 || column >= static_cast<int>(line.size())) return nullptr;
  return line[static_cast<size_t>(column)].get();
}

// Forgetting the held direction means that a key still down when the panel opens counts as a new
// push and moves at once.
void PanelNavigator::OnEnable() {
  held_ = {0, 0};
  Mark();
}

void PanelNavigator::Mark() {
  engine::ui::Selectable* current = Current();
  // The component can become active before its marker is assigned, so a missing marker is accepted
  // and a later Update draws it.
  if (!marker) return;
  marker->gameObject().SetActive(current != nullptr);
  if (!current) return;
  const auto* target = current->GetComponent<engine::ui::RectTransform>();
  if (!target) return;
  // Round the chosen control, a little larger than it.
  marker->SetPosition(target->position());
  const engine::ui::Rect r = target->rect();
  // Adds 16 in each direction, so a 220 by 70 switch gets a 236 by 86 frame.
  marker->sizeDelta = r.size + glm::vec2(16.f, 16.f);
}

void PanelNavigator::Move(int dx, int dy) {
  if (rows.empty()) return;
  if (dy != 0) {
    const int count = static_cast<int>(rows.size());
    // Up is +1 but lowers the row index. Adding count before the second remainder keeps the result
    // positive: with 8 rows, up from row 0 gives (-1 + 8) % 8 = 7, the last row.
    row = ((row - dy) % count + count) % count;  // rows run top to bottom
    // Going from a longer row to a shorter one lands on its last control: column 2 in a row of two
    // becomes 1. An empty row would give -1, which the next line raises to 0.
    column = std::min(column, static_cast<int>(rows[static_cast<size_t>(row)].size()) - 1);
    column = std::max(column, 0);
  }
  // Handled after the row change, so a diagonal push acts sideways in the new row.
  if (dx != 0) {
    engine::ui::Selectable* current = Current();
    if (auto* slider = current ? current->GetComponent<engine::ui::Slider>() : nullptr) {
      // The handle moves the way the arrow points, whichever way the slider runs.
      const bool reversed = slider->direction == engine::ui::Slider::Direction::RightToLeft;
      // On a right-to-left slider the right arrow lowers the value, which moves the handle to the
      // right.
      slider->SetValue(slider->value() + static_cast<float>(reversed ? -dx : dx) * sliderStep);
    } else {
      const int count = static_cast<int>(rows[static_cast<size_t>(row)].size());
      // Wraps round within the row: right from column 2 of 3 gives 0, and left from 0 gives 2.
      if (count > 0) column = ((column + dx) % count + count) % count;
    }
  }
  Mark();
}

// Flips a toggle or fires a button's click handlers. Sliders ignore it, as do controls that are
// not interactable at the moment.
void PanelNavigator::Press() {
  engine::ui::Selectable* current = Current();
  if (!current || !current->IsInteractable()) return;
  if (auto* toggle = current->GetComponent<engine::ui::Toggle>()) {
    toggle->SetIsOn(!toggle->isOn());
  } else if (auto* button = current->GetComponent<engine::ui::Button>()) {
    button->onClick.Invoke();
  }
}

void PanelNavigator::Update() {
  using engine::Input;
  using engine::KeyCode;
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  // Turns each axis into -1, 0 or 1. A stick has to pass half its travel to count, so small drift
  // does not move the choice.
  const glm::ivec2 now{h > 0.5f ? 1 : (h < -0.5f ? -1 : 0), v > 0.5f ? 1 : (v < -0.5f ? -1 : 0)};
  // A push steps once at once, then again every so often while held. Unscaled: the game is
  // paused under these panels.
  if (now != held_) {
    held_ = now;
    // The first wait is longer than the later ones: with repeatSeconds at 0.2 the second step
    // comes after 0.32 s and the next ones every 0.2 s. Any change of direction starts the wait
    // afresh.
    repeat_ = repeatSeconds * 1.6f;
    if (now != glm::ivec2(0, 0)) Move(now.x, now.y);
  } else if (now != glm::ivec2(0, 0)) {
    repeat_ -= engine::Time::unscaledDeltaTime();
    if (repeat_ <= 0.f) {
      repeat_ = repeatSeconds;
      Move(now.x, now.y);
    }
  }
  // Read after the movement, so a press in the same frame acts on the control just reached.
  // Key-down fires once per press, so holding the key does not flip a toggle back and forth.
  if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) ||
      Input::GetKeyDown(KeyCode::KeypadEnter)) {
    Press();
  }
  Mark();  // controls may have moved or the panel been laid out again
}

}  // namespace content
