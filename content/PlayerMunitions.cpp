#include "content/PlayerMunitions.h"

#include <string>

#include "content/Layers.h"
#include "content/PlayerControls.h"
#include "content/UiFactory.h"
#include "content/kit/Palette.h"
#include "content/models/Munitions.h"
#include "content/templates/MachineTemplates.h"
#include "engine/core/Timer.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchButton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/arsenal/BackpackController.h"
#include "game/arsenal/CannonController.h"
#include "game/arsenal/DrawProjection.h"
#include "game/arsenal/GrenadeBringUp.h"
#include "game/arsenal/HandThrowRotation.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/profile/PlayerDataManager.h"

namespace content {
namespace {

using namespace kit::palette;
using engine::GameObject;
using engine::Transform;
using game::FeaturesWeapon;
using game::Weapon;


// While an item is in hand the battle display counts it, as it does a gun.
class HeldItem : public engine::Behaviour {
 public:
  engine::Ref<game::GM> gm;
  void OnEnable() override {
    if (!gm) return;
    gm->currentActiveWeapon = GetComponent<Weapon>();
    gm->UpdateAmmoUI();
  }
};

// The throw of the first hand in view, as the weapon asks for it.
void ThrowHook(Weapon& weapon) {
  weapon.PlayThrowMotion = [] {
    for (game::HandThrowRotation* swing : engine::Object::FindObjectsOfType<game::HandThrowRotation>()) {
      if (swing->enabled()) {
        swing->PlayThrowMotion();
        return;
      }
    }
  };
}

// A launcher on the object, throwing the template from a point that looks along `aim`.
game::CannonController& Launcher(GameObject& object, Transform& from, const engine::Template& ball, float power,
                                 glm::vec3 aim) {
  GameObject& shot = GameObject::Create("ShotPoint", &from);
  // The launcher throws along the point's up direction.
  shot.transform().SetLocalEulerAngles(aim);
  auto* launcher = object.AddComponent<game::CannonController>();
  launcher->Cannonball = &ball;
  launcher->ShotPoint = &shot.transform();
  launcher->BlastPower = power;
  launcher->rotationSpeed = 0.f;  // hands are turned with the view
  if (auto* weapon = object.GetComponent<Weapon>()) {
    weapon->ShootinCannon = [ref = engine::Ref<game::CannonController>(*launcher)] {
      if (ref) ref->ShootinCannon();
    };
  }
  return *launcher;
}

void FieldCannon(game::GM& gm) {
  if (gm.stronghold.size() < 3 || !gm.stronghold[2].ClassGuns) return;
  Weapon* cannon = gm.stronghold[2].ClassGuns->GetComponentInChildren<Weapon>(true);
  if (!cannon || !cannon->raycastStartSpot) return;
  GameObject& object = cannon->gameObject();
  // The ball leaves a little above the barrel's line, so that a level view reaches the beach.
  game::CannonController& launcher =
      Launcher(object, *cannon->raycastStartSpot, models::CannonBall(), 42.f, {82.f, 0.f, 0.f});
  launcher.rotationSpeed = 30.f;
  launcher.ExplotionCannon = &templates::GunBlast();
  // The battle display's ring shows the cannon's reload already.
  auto* line = object.AddComponent<engine::ui::LineRenderer>();
  line->startColor = {1.f, 0.86f, 0.35f, 0.9f};
  line->endColor = {1.f, 0.5f, 0.2f, 0.35f};
  line->startWidth = 0.05f;
  line->endWidth = 0.5f;
  auto* preview = object.AddComponent<game::DrawProjection>();
  preview->cannonController = &launcher;
  preview->lineRenderer = line;
  // Ends on the enemy, the water or just under the sand. The preview's 2 m sphere would meet
  // the ground at the muzzle already, so it looks for a floor of its own 2.5 m down instead.
  GameObject& floor = GameObject::Create("ArcFloor", nullptr, false);
  floor.layer = kArcFloorLayer;
  floor.transform().SetPosition({0.f, -3.f, 40.f});
  auto* slab = floor.AddComponent<engine::BoxCollider>();
  slab->isTrigger = true;  // no obstacle in the navigation bake either
  slab->size = {400.f, 1.f, 400.f};
  for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(kArcFloorLayer, layer);
  floor.SetActive(true);
  preview->CollidableLayers = (1 << kEnemyLayer) | (1 << kTankLayer) | (1 << 4) | (1 << kArcFloorLayer);
}

// An item in hand at the first position, raised into view when the backpack shows it.
GameObject& ItemHand(game::GM& gm, engine::Camera& eye, std::string_view name, FeaturesWeapon kind, int look) {
  GameObject& object = GameObject::Create(name, &gm.stronghold[0].ClassGuns->transform(), false);
  const glm::vec3 up{0.16f, -0.2f, 0.38f};
  object.transform().SetLocalPosition(up + glm::vec3(0.f, -0.35f, 0.f));
  object.transform().SetLocalEulerAngles({-15.f, -10.f, 0.f});
  GameObject& model = GameObject::Create("Model", &object.transform());
  models::BuildThrowable(model.transform(), look);
  auto* raise = object.AddComponent<game::GrenadeBringUp>();
  raise->localUpOffset = up;
  raise->localDownOffset = up + glm::vec3(0.f, -0.35f, 0.f);
  object.AddComponent<game::HandThrowRotation>();
  auto* item = object.AddComponent<Weapon>();
  item->Features = kind;
  item->type = kind == FeaturesWeapon::Airstrike ? game::WeaponType::Projectile : game::WeaponType::Beam;
  item->auto_ = game::Auto::Semi;
  item->rateOfFire = 0.5f;  // one throw per launcher reload
  item->reloadTime = 2.f;
  item->weaponModel = &model;
  item->mainCamera = &eye;
  item->recoil = false;
  item->showCrosshair = false;
  item->GameManager = &gm;
  ThrowHook(*item);
  object.AddComponent<HeldItem>()->gm = &gm;
  return object;
}

engine::ui::Text& ItemButton(Transform& panel, std::string_view name, int row, std::string_view label,
                             engine::Ref<engine::ui::Button>& button) {
  const ui::Box box{{0.f, 1.f}, {0.f, 1.f}, {210.f, -60.f - 104.f * static_cast<float>(row)}, {400.f, 92.f}};
  GameObject& object = ui::Button(panel, name, box, label, kButton, [] {});
  button = object.GetComponent<engine::ui::Button>();
  // The stock sits at the left end of the row.
  engine::ui::Image& badge =
      ui::Panel(object.transform(), "Badge", {{0.f, 0.5f}, {0.f, 0.5f}, {48.f, 0.f}, {70.f, 64.f}}, {0, 0, 0, 0.45f});
  badge.raycastTarget = false;
  engine::ui::Text& count = ui::Label(badge.transform(), "Count", ui::kFill, "0", 36, engine::ui::TextAnchor::MiddleCenter, kGold);
  count.raycastTarget = false;
  return count;
}

}  // namespace

game::BackpackController& BuildMunitions(game::GM& gm, engine::Camera& eye, Transform& controls, PlayerControls& keys) {
  FieldCannon(gm);

  GameObject& grenade = ItemHand(gm, eye, "GrenadeItem", FeaturesWeapon::Grenade, 0);
  GameObject& gas = ItemHand(gm, eye, "GasItem", FeaturesWeapon::Gas, 1);
  GameObject& airstrike = ItemHand(gm, eye, "AirstrikeItem", FeaturesWeapon::Airstrike, 2);
  Launcher(grenade, grenade.transform(), models::HandGrenade(), 16.f, {55.f, 0.f, 0.f});
  Launcher(gas, gas.transform(), models::GasGrenade(), 16.f, {55.f, 0.f, 0.f});
  // The bombers aim at the middle of the beach whichever position calls them.
  GameObject& target = GameObject::Create("AirstrikePoint");
  target.transform().SetPosition({0.f, 0.f, 42.f});
  Weapon* strike = airstrike.GetComponent<Weapon>();
  strike->projectile = &models::Airstrike();
  strike->projectileSpawnSpot = &target.transform();
  strike->makeMuzzleEffects = false;

  // The panel: a button opens it, five items with the stock on each, and the way back.
  GameObject& root = GameObject::Create("Backpack", &controls, false);
  auto* pack = root.AddComponent<game::BackpackController>();
  pack->gamemanager = &gm;
  GameObject& open = ui::Button(controls, "Btn_BackPack", {{0, 0}, {0, 0}, {130, 300}, {200, 110}}, "کوله‌پشتی",
                                kButton, [] {});
  pack->backpackButton = open.GetComponent<engine::ui::Button>();
  gm.Btn_BackPack = &open;
  engine::ui::Image& panel = ui::Panel(controls, "ItemPanel", {{0, 0}, {0, 0}, {440, 560}, {440, 560}}, {0.08f, 0.07f, 0.05f, 0.85f});
  pack->itemPanel = &panel.gameObject();
  pack->bombCountText = &ItemButton(panel.transform(), "Airstrike", 0, "بمباران هوایی", pack->bombButton);
  pack->grenadeCountText = &ItemButton(panel.transform(), "Grenade", 1, "نارنجک", pack->grenadeButton);
  pack->mustardGasCountText = &ItemButton(panel.transform(), "MustardGas", 2, "گاز خردل", pack->mustardGasButton);
  pack->medkitCountText = &ItemButton(panel.transform(), "Medkit", 3, "کمک‌های اولیه", pack->medkitButton);
  pack->ammoPackCountText = &ItemButton(panel.transform(), "AmmoPack", 4, "جعبه مهمات", pack->ammoPackButton);
  GameObject& close = ui::Button(controls, "CloseButton", {{0, 0}, {0, 0}, {130, 430}, {200, 110}}, "بازگشت",
                                 kButton, [] {});
  pack->CloseButton = close.GetComponent<engine::ui::Button>();
  engine::ui::Image& blocker = ui::Panel(controls, "Panel_Disable_Screen", ui::kFill, {0.f, 0.f, 0.f, 0.01f}, false);
  pack->Panel_Disable_Screen = &blocker.gameObject();

  // The throw button of the item mode: fire for the hand in view.
  engine::ui::Image& throwButton =
      ui::Panel(controls, "Throw", {{1, 0}, {1, 0}, {-160, 430}, {210, 210}}, {0.45f, 0.2f, 0.12f, 0.9f}, false);
  throwButton.gameObject().AddComponent<engine::TouchButton>()->buttonName = "Fire1";
  ui::Label(throwButton.transform(), "Label", ui::kFill, "پرتاب", 34).raycastTarget = false;
  if (gm.UIButtonsGuns.size() < 6) gm.UIButtonsGuns.resize(6);
  gm.UIButtonsGuns[5] = &throwButton.gameObject();

  pack->GrenadeItemObject = &grenade;
  pack->GasItemObject = &gas;
  pack->AirstrikeItemObject = &airstrike;
  pack->MedKitItemObject = keys.medkit ? &keys.medkit->gameObject() : nullptr;
  pack->AmmoItemObject = keys.ammoBox ? &keys.ammoBox->gameObject() : nullptr;
  engine::Ref<game::BackpackController> ref(*pack);
  for (Weapon* item : {grenade.GetComponent<Weapon>(), gas.GetComponent<Weapon>(), strike}) {
    item->UpdateItemTexts = [ref] {
      if (ref) ref->UpdateItemTexts();
    };
    item->BackToGun = [ref] {
      if (ref) ref->BackToGun();
    };
  }
  // The medical kit and the ammunition box do their work at once: one use, then the gun.
  for (const engine::Ref<Weapon>& item : {keys.medkit, keys.ammoBox}) {
    if (!item) continue;
    ThrowHook(*item);
    item->gameObject().AddComponent<HeldItem>()->gm = &gm;
    item->BackToGun = [ref] {
      if (ref) ref->BackToGun();
    };
    item->UpdateItemTexts = [ref] {
      if (!ref) return;
      ref->UpdateItemTexts();
      engine::Timer::After(*ref, 0.5f, [ref] {
        if (ref && ref->CloseButton && ref->CloseButton->gameObject().activeSelf()) ref->BackToGun();
      });
    };
  }
  keys.backpack = pack;
  gm.BackpackItemIsOn = [ref] { return ref && ref->itemIsOn; };
  gm.BackToGunForce = [ref] {
    if (ref) ref->BackToGunForce();
  };
  root.SetActive(true);
  return *pack;
}

}  // namespace content
