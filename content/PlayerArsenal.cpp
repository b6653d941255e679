#include "content/PlayerArsenal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/AimingSetup.h"
#include "content/GunCatalog.h"
#include "content/Layers.h"
#include "content/PlayerControls.h"
#include "content/PlayerMunitions.h"
#include "content/UiFactory.h"
#include "content/kit/Palette.h"
#include "content/models/GunModels.h"
#include "content/models/GunMotion.h"
#include "content/SoundLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/arsenal/MouseRotator.h"
#include "game/arsenal/PlayerTrackingScript.h"
#include "game/arsenal/Screenshake.h"
#include "game/arsenal/player.h"
#include "game/arsenal/SettingLevel.h"
#include "game/arsenal/Weapon.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GM.h"

namespace content {
namespace {

using namespace kit::palette;
using engine::GameObject;
using engine::Transform;
using game::FeaturesWeapon;
using game::Weapon;
using models::GunLook;
using ui::Box;

constexpr const char* kPositionLabels[] = {"تفنگ", "مسلسل", "توپ", "تک‌تیرانداز"};
constexpr const char* kPositionNumbers[] = {"۱", "۲", "۳", "۴"};

const std::shared_ptr<engine::Texture>& CrosshairTexture() {
  static const auto texture = engine::Texture::Generate(4, 4, [](glm::vec2) { return glm::vec4(1.f, 1.f, 1.f, 0.9f); });
  return texture;
}

// Where each kind is held in front of the eye, in the eye's space.
glm::vec3 HoldPoint(GunLook look) {
  switch (look) {
    case GunLook::Pistol: return {0.16f, -0.15f, 0.36f};
    case GunLook::MachineGun: return {0.2f, -0.34f, 0.62f};
    case GunLook::Cannon: return {0.25f, -0.75f, 0.4f};
    case GunLook::SniperRifle: return {0.2f, -0.25f, 0.52f};
    default: return {0.19f, -0.2f, 0.46f};
  }
}

// A weapon object under the rig: the weapon at the hold point, a node that the reload moves,
// and the model that the recoil kicks.
Weapon& HeldWeapon(Transform& rig, std::string_view name, GunLook look, game::GM& gm, engine::Camera& eye) {
  GameObject& object = GameObject::Create(name, &rig, false);
  object.transform().SetLocalPosition(HoldPoint(look));
  // The machine gun sits to the right, its jacket turned in towards the aim.
  if (look == GunLook::MachineGun) object.transform().SetLocalEulerAngles({-4.f, -10.f, 0.f});
  GameObject& hold = GameObject::Create("Hold", &object.transform());
  GameObject& model = GameObject::Create("Model", &hold.transform());
  Transform& muzzle = models::BuildGun(model.transform(), look);
  GameObject& ejection = GameObject::Create("Ejection", &model.transform());
  ejection.transform().SetLocalPosition({0.04f, 0.04f, 0.f});

  auto* weapon = object.AddComponent<Weapon>();
  weapon->weaponModel = &model;
  weapon->mainCamera = &eye;
  weapon->combatStats = &BattleGunCatalogue();
  weapon->muzzleEffectsPosition = &muzzle;
  weapon->raycastStartSpot = &muzzle;
  weapon->projectileSpawnSpot = &muzzle;
  weapon->muzzleEffects = {&models::MuzzleFlash()};
  models::DressHits(*weapon);
  // Cases fly from the guns that throw them out beside the eye; the field gun keeps its own.
  weapon->spitShells = look != GunLook::Cannon && look != GunLook::Pistol;
  weapon->shell = &models::ShellCasing();
  weapon->shellSpitPosition = &ejection.transform();
  weapon->shellSpitForce = 0.012f;
  weapon->crosshairTexture = CrosshairTexture();
  weapon->sphereCastRadius = 0.05f;
  weapon->hitLayers = engine::Physics::DefaultRaycastLayers & ~(1 << kPlayerLayer);  // not our own bodies
  // A short, quick kick for guns held close to the eye.
  weapon->recoilKickBackMin = 0.015f;
  weapon->recoilKickBackMax = 0.035f;
  weapon->recoilRotationMin = 1.5f;
  weapon->recoilRotationMax = 3.5f;
  weapon->recoilRecoveryRate = 9.f;
  weapon->GameManager = &gm;

  auto* motion = object.AddComponent<models::GunMotion>();
  motion->weapon = weapon;
  motion->hold = &hold.transform();
  motion->sounds = gm.soundManager;
  return *weapon;
}

GameObject& Rig(engine::Camera& eye, std::string_view name) {
  return GameObject::Create(std::string("Rig_") + std::string(name), &eye.transform(), false);
}

// The position's own weapon: the machine gun, the field gun or the sniper rifle, with the
// settings they keep when the catalogue has no entry of their name.
void FixedWeapon(game::GM& gm, engine::Camera& eye, int index) {
  struct Setting {
    const char* name;
    GunLook look;
    FeaturesWeapon kind;
    game::Auto trigger;
    float power, accuracy, rate;
    int magazine;
    float reload;
  };
  static constexpr Setting settings[] = {
      {"MachineGunner", GunLook::MachineGun, FeaturesWeapon::MachinGun, game::Auto::Full, 45.f, 82.f, 9.f, 100, 2.f},
      {"Cannon", GunLook::Cannon, FeaturesWeapon::cannon, game::Auto::Semi, 300.f, 100.f, 0.25f, 1, 4.f},
      {"Sniper", GunLook::SniperRifle, FeaturesWeapon::Sniper, game::Auto::Semi, 180.f, 100.f, 0.8f, 5, 2.5f},
  };
  const Setting& s = settings[index - 1];
  GameObject& rig = Rig(eye, s.name);
  Weapon& weapon = HeldWeapon(rig.transform(), s.name, s.look, gm, eye);
  weapon.Features = s.kind;
  weapon.auto_ = s.trigger;
  weapon.power = s.power;
  weapon.accuracy = s.accuracy;
  weapon.rateOfFire = s.rate;
  weapon.ammoCapacity = s.magazine;
  weapon.reloadTime = s.reload;
  if (s.kind == FeaturesWeapon::MachinGun) {
    weapon.recoilKickBackMin = 0.005f;
    weapon.recoilKickBackMax = 0.012f;
    weapon.recoilRotationMin = 0.3f;
    weapon.recoilRotationMax = 0.8f;
  }
  weapon.gameObject().SetActive(true);  // its rig stays hidden until the player is there
  gm.stronghold[static_cast<size_t>(index)].ClassGuns = &rig;
}

// The own guns the profile owns, at the first position; the loadout chooses among them later.
void OwnGuns(game::GM& gm, engine::Camera& eye) {
  GameObject& rig = Rig(eye, "Rifle");
  gm.stronghold[0].ClassGuns = &rig;
  engine::Prefs& prefs = engine::Prefs::Current();
  for (const game::GunData& gun : BattleGunCatalogue().GunDatas) {
    const GunLook look = models::LookFor(gun.displayName);
    Weapon& weapon = HeldWeapon(rig.transform(), gun.displayName, look, gm, eye);
    if (look == GunLook::Submachine || look == GunLook::LightMachineGun) weapon.Features = FeaturesWeapon::AutoGun;
    weapon.auto_ = weapon.Features == FeaturesWeapon::AutoGun ? game::Auto::Full : game::Auto::Semi;
    weapon.reloadTime = look == GunLook::Pistol ? 1.6f : 2.2f;
    const bool owned = gun.isPurchased || prefs.HasKey(game::GunData::OwnershipKey(gun.displayName));
    gm.Gun.push_back({gun.displayName, &weapon.gameObject(), owned});
  }
  rig.SetActive(true);
}

// An item of the profile in hand at the first position: used with the fire button.
Weapon& Item(game::GM& gm, engine::Camera& eye, FeaturesWeapon kind) {
  const bool medical = kind == FeaturesWeapon::Medkit;
  GameObject& object = GameObject::Create(medical ? "Medkit" : "AmmoBox", &gm.stronghold[0].ClassGuns->transform(), false);
  object.transform().SetLocalPosition({0.12f, -0.17f, 0.34f});
  object.transform().SetLocalEulerAngles({10.f, -20.f, 0.f});
  GameObject& model = GameObject::Create("Model", &object.transform());
  models::BuildItem(model.transform(), medical);
  auto* item = object.AddComponent<Weapon>();
  item->Features = kind;
  item->type = game::WeaponType::Projectile;  // no shot of its own: the effect is the item's
  item->auto_ = game::Auto::Semi;
  item->weaponModel = &model;
  item->mainCamera = &eye;
  item->crosshairTexture = CrosshairTexture();
  item->recoil = false;
  item->GameManager = &gm;
  return *item;
}

void PositionButtons(game::GM& gm) {
  for (size_t i = 0; i < gm.stronghold.size() && i < 4; ++i) {
    game::stronghold& position = gm.stronghold[i];
    if (!position.button_change) continue;
    Transform& frame = position.button_change->transform();
    engine::ui::Image& glow = ui::Panel(frame, "BackLight", {{0, 0}, {1, 1}, {0, 0}, {10, 10}}, {0.95f, 0.8f, 0.35f, 0.45f});
    glow.raycastTarget = false;
    glow.transform().SetSiblingIndex(0);
    position.BackLightUI = &glow.gameObject();
    ui::Label(frame, "Label", ui::kFill, kPositionLabels[i], 26).raycastTarget = false;
    ui::Label(frame, "Number", {{1, 1}, {1, 1}, {-10, -11}, {20, 22}}, kPositionNumbers[i], 20,
              engine::ui::TextAnchor::MiddleCenter, kGold)
        .raycastTarget = false;
    engine::Ref<game::GM> manager(gm);
    const int index = static_cast<int>(i);
    position.button_change->onClick.AddListener([manager, index] {
      if (manager) manager->ChangePlaceFromButton(index);
    });
  }
}

void Display(game::GM& gm, Transform& hud, Transform& controls) {
  // The ammunition counter: the magazine large, the reserve beside it.
  GameObject& counter = ui::Panel(hud, "AmmoPanel", {{1, 0}, {1, 0}, {-230, 90}, {380, 120}}, kShade).gameObject();
  ui::Label(counter.transform(), "Caption", {{1, 1}, {1, 1}, {-60, -20}, {120, 36}}, "مهمات", 26,
            engine::ui::TextAnchor::MiddleRight, kGold);
  GameObject& ammo = ui::Element(counter.transform(), "Ammo", ui::kFill);
  gm.Ammo = &ammo;
  gm.ammoCapacity = &ui::Label(ammo.transform(), "Magazine", {{0, 0}, {0, 0}, {110, 50}, {180, 90}}, "0", 72,
                               engine::ui::TextAnchor::MiddleRight);
  ui::Label(ammo.transform(), "Slash", {{0, 0}, {0, 0}, {215, 45}, {30, 70}}, "/", 48);
  gm.AllAmmo = &ui::Label(ammo.transform(), "Reserve", {{0, 0}, {0, 0}, {300, 45}, {140, 70}}, "0", 44,
                          engine::ui::TextAnchor::MiddleLeft, {0.85f, 0.85f, 0.85f, 1.f});

  // The heat bar and the cannon ring belong to the control layouts (AimingSetup).
  GameObject& smoke = ui::Label(hud, "MachinegunSmoke", {{1, 0}, {1, 0}, {-230, 215}, {380, 50}}, "لوله داغ است",
                                30, engine::ui::TextAnchor::MiddleCenter, {1.f, 0.45f, 0.3f, 1.f})
                          .gameObject();
  smoke.SetActive(false);
  gm.MachinegunVickersSmoke = &smoke;

  // The position moves' cooldown under the position buttons.
  engine::ui::Image& cooldown = ui::Panel(hud, "FillBtn", {{0, 1}, {0, 1}, {255, -112}, {500, 10}}, {0, 1, 0, 1});
  cooldown.type = engine::ui::Image::Type::Filled;
  cooldown.fillMethod = engine::ui::Image::FillMethod::Horizontal;
  cooldown.fillOrigin = 1;  // from the right, as the buttons read
  cooldown.SetFillAmount(1.f);
  cooldown.raycastTarget = false;
  gm.FillBtn = &cooldown;

  // The hit marker: four short strokes round the centre, gone again after a moment.
  GameObject& marker = ui::Element(hud, "CrossFire", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}}, false);
  for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
    ui::Panel(marker.transform(), "Stroke", {{0.5f, 0.5f}, {0.5f, 0.5f}, corner * 20.f, {9, 9}}, {1, 0.25f, 0.2f, 1})
        .raycastTarget = false;
  }
  gm.CrossFire = &marker;

  engine::ui::Text& headshot = ui::Label(hud, "HeadshotUI", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {800, 110}},
                                         "شلیک به سر!", 76, engine::ui::TextAnchor::MiddleCenter, {1, 0.3f, 0.2f, 1});
  headshot.gameObject().SetActive(false);
  gm.HeadshotUI = &headshot.gameObject();

  // The battle buttons by slot (zoom, change gun, reload, (none), fire) come with the control
  // layout that is shown (AimingSetup).
  engine::Ref<game::GM> manager(gm);
  // Pause: the button at the top right and the panel with resume and the menu.
  ui::Button(controls, "Pause", {{1, 1}, {1, 1}, {-70, -60}, {90, 80}}, "||", kButton, [manager] {
    if (manager) manager->Show_StopGame();
  });
  engine::ui::Image& panel = ui::Panel(hud.parent() ? *hud.parent() : hud, "PanelPouse", ui::kFill,
                                       {0.f, 0.f, 0.f, 0.6f}, false);
  ui::Label(panel.transform(), "Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {800, 120}}, "توقف بازی", 80,
            engine::ui::TextAnchor::MiddleCenter, kGold);
  ui::Button(panel.transform(), "Resume", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {420, 100}}, "ادامه", kButton,
             [manager] {
               if (manager) manager->Resume_Game();
             });
  ui::Button(panel.transform(), "Menu", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {420, 100}}, "منوی اصلی",
             kButton, [manager] {
               if (manager) manager->MainMenu();
             });
  gm.PanelPouse = &panel.gameObject();
}

// The view shakes by a hundredth of a metre for every 2.5 points of a hit on the held
// position, up to 0.12 m, and dies away by itself.
constexpr float kShakePerDamage = 0.004f;
constexpr float kShakeMost = 0.12f;

// The blood at the edges of the view: clear in the middle, where the player aims, thickening
// toward the rim and the corners, a little mottled. It is blended over most of the screen for
// much of a battle: its nearest texel costs the software rasteriser far less than a filtered
// one, and at half the screen's size (16:9) neighbouring texels differ too little to show.
const std::shared_ptr<const engine::ui::Sprite>& BloodRim() {
  static const auto sprite = [] {
    auto picture = engine::Texture::GenerateOnDemand(640, 360, [](glm::vec2 uv) {
      const glm::vec2 p = uv * 2.f - 1.f;
      const float r = std::sqrt(p.x * p.x * 0.8f + p.y * p.y);
      const float mottle = 0.85f + 0.15f * std::sin(uv.x * 37.f) * std::cos(uv.y * 29.f);
      const float edge = std::clamp((r - 0.55f) / 0.6f, 0.f, 1.f);
      return glm::vec4(1.f, 1.f, 1.f, edge * edge * mottle);
    });
    picture->smooth = false;
    return engine::ui::Sprite::Drawn("BloodRim", picture);
  }();
  return sprite;
}

// The defender's wounds and the flash of a hit on a position are one picture at the rim: each
// is a blend over the whole screen, among the dearest things a software rasteriser draws. The
// two images keep their colours for the game to set and are not drawn themselves.
class OneBloodRim : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> wounds, flash, shown;

  void LateUpdate() override {
    if (!shown) return;
    const auto part = [](const engine::Ref<engine::ui::Image>& image) {
      return image && image->gameObject().activeInHierarchy() ? image->color : glm::vec4(0.f);
    };
    const glm::vec4 a = part(wounds), b = part(flash);
    const float weight = a.a + b.a;
    const glm::vec3 rgb = weight > 0.f ? (glm::vec3(a) * a.a + glm::vec3(b) * b.a) / weight : glm::vec3(shown->color);
    shown->color = glm::vec4(rgb, 1.f - (1.f - a.a) * (1.f - b.a));
  }
};

// The one at the parapet: his own health, which the hits on the held position take and rest
// restores, reddening the view and breathing hard when low; the view that shakes when a hit
// lands; the figures manning the other positions turning to face a soldier who comes close.
void Defender(game::GM& gm, engine::Camera& eye, Transform& hud) {
  GameObject& body = gm.Player ? *gm.Player : eye.transform().parent()->gameObject();
  engine::ui::Image& blood = ui::Panel(hud, "BloodPlayer", ui::kFill, {0.5f, 0.f, 0.f, 0.f});
  blood.sprite = BloodRim();
  // The flash of a hit on a position, at the rim too: the middle of the view stays clear to aim.
  if (gm.bloodSplatterImage) gm.bloodSplatterImage->sprite = BloodRim();
  blood.raycastTarget = false;
  blood.transform().SetSiblingIndex(0);  // under the counter and the buttons
  engine::ui::Image& rim = ui::Panel(hud, "BloodRim", ui::kFill, {0.5f, 0.f, 0.f, 0.f});
  rim.sprite = BloodRim();
  rim.raycastTarget = false;
  rim.transform().SetSiblingIndex(0);
  auto* one = rim.gameObject().AddComponent<OneBloodRim>();
  one->wounds = &blood;
  one->flash = gm.bloodSplatterImage;
  one->shown = &rim;
  blood.SetEnabled(false);
  if (gm.bloodSplatterImage) gm.bloodSplatterImage->SetEnabled(false);
  auto* breath = body.AddComponent<engine::AudioSource>();
  breath->clip = SoundLibrary::Get("heavy_breathing_loop");
  breath->loop = true;
  breath->playOnAwake = false;
  breath->mute = engine::Prefs::Current().GetInt(game::SoundManager::EFFECT_KEY, 0) == 0;
  auto* health = body.AddComponent<game::player>();
  health->bloodOverlay = &blood;
  health->heavyBreathingSound = breath;
  health->pointplayer = &body.transform();

  eye.gameObject().AddComponent<game::Screenshake>();
  game::Screenshake::ShakeAmount = 0.f;  // nothing left over from an earlier battle
  engine::Ref<game::player> defender(*health);
  gm.HeldPositionHit = [defender](int damage) {
    if (defender) defender->TackDamage(static_cast<float>(damage));
    game::Screenshake::ShakeAmount =
        std::max(game::Screenshake::ShakeAmount, std::min(kShakeMost, kShakePerDamage * static_cast<float>(damage)));
  };

  // The figure's model turns, not its body: turning the body, with its collider, every frame
  // cost the battle frame about a fifth of its time.
  for (game::stronghold& position : gm.stronghold) {
    engine::Transform* figure = position.Character ? position.Character->transform().Find("Figure") : nullptr;
    if (figure) figure->gameObject().AddComponent<game::PlayerTrackingScript>();
  }
}

}  // namespace

void PrepareArsenalPictures() { BloodRim(); }

const game::CombatStatsSO& BattleGunCatalogue() {
  static const game::CombatStatsSO catalogue = GunCatalog::Load();
  return catalogue;
}

void BuildPlayerArsenal(game::GM& gm, engine::Camera& eye, engine::Transform& hud, engine::Transform& controls) {
  // The guns in hand sit closer than the scenery's near plane.
  eye.nearClipPlane = 0.03f;
  OwnGuns(gm, eye);
  for (int i = 1; i < 4 && i < static_cast<int>(gm.stronghold.size()); ++i) FixedWeapon(gm, eye, i);
  PositionButtons(gm);
  Display(gm, hud, controls);

  // On an object of their own, so that the battle's start can hold them back until play.
  GameObject& keysObject = GameObject::Create("PlayerControls", eye.transform().parent());
  auto* keys = keysObject.AddComponent<PlayerControls>();
  keys->gm = &gm;
  keys->eye = &eye.transform();
  BuildAiming(gm, eye, hud);
  BuildSettingsAndLayouts(gm, hud.parent() ? *hud.parent() : hud, controls);
  keys->view = eye.GetComponent<game::MouseRotator>();
  if (auto* settings = engine::Object::FindObjectOfType<game::SettingLevel>(true)) {
    if (Transform* panel = settings->transform().parent()->Find("PanelSetting")) keys->settingsPanel = &panel->gameObject();
  }
  keys->medkit = &Item(gm, eye, FeaturesWeapon::Medkit);
  keys->ammoBox = &Item(gm, eye, FeaturesWeapon::Ammo);
  BuildMunitions(gm, eye, controls, *keys);
  Defender(gm, eye, hud);
}

}  // namespace content
