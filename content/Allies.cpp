/*
 * Puts working guns and the components that fire them on the figures at stronghold positions 1 to
 * 3. ManAllies loads the tables once into a component on a scene object, then passes each figure
 * it finds to Arm with the kind for its position. Arm switches the figure off, builds gun, weapon,
 * motion, Friend and gunner under it, and restores its active state last. Each Friend gets the
 * address of the shared tables, so the object holding them must stay as long as the allies do.
 */
#include "content/Allies.h"

#include <string>

#include "content/AllyCatalog.h"
#include "content/Layers.h"
#include "content/models/GunModels.h"
#include "content/models/GunMotion.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/enemies/AllyGunner.h"
#include "game/enemies/Friend.h"

namespace content {
namespace {

using engine::GameObject;
using game::AllyGunner;
using game::FeaturesWeapon;
using models::GunLook;

struct AllyKind {
  const char* type;
  AllyGunner::Work work;
  GunLook look;
  FeaturesWeapon features;
  glm::vec3 hold;     // the gun's pivot, from the figure's eye
  float tracerSpeed;  // the cannon's ball flies slow enough to follow
};

// By position index 1 .. 3.
constexpr AllyKind kKinds[] = {
    {"MachineGunner", AllyGunner::Work::MachineGunner, GunLook::MachineGun, FeaturesWeapon::MachinGun,
     {0.f, -0.15f, 0.55f}, 260.f},
    {"Cannon", AllyGunner::Work::Cannon, GunLook::Cannon, FeaturesWeapon::Asullt, {0.9f, -0.2f, 0.6f}, 70.f},
    {"Sniper", AllyGunner::Work::Sniper, GunLook::SniperRifle, FeaturesWeapon::Sniper, {0.18f, -0.12f, 0.3f},
     320.f},
};

void Arm(game::GM& gm, GameObject& figure, const AllyKind& kind, int index, game::FriendsStatsSO& tables) {
  const bool wasActive = figure.activeSelf();
  figure.SetActive(false);  // everything is in place before the ally first comes on

  // Pivot and visible gun are separate objects: the gunner and the weapon's aimFrom get the pivot,
  // while weaponModel is the child.
  GameObject& barrel = GameObject::Create("AllyGun", &figure.transform());
  barrel.transform().SetLocalPosition(kind.hold);
  GameObject& model = GameObject::Create("Model", &barrel.transform());
  engine::Transform& muzzle = models::BuildGun(model.transform(), kind.look);

  auto* weapon = barrel.AddComponent<game::Weapon>();
  weapon->Features = kind.features;
  weapon->auto_ = game::Auto::Full;  // the ally holds its trigger; the rate spaces the shots
  weapon->infiniteAmmo = true;
  weapon->range = 300.f;  // past the beach's end; a shorter sweep costs less per shot
  weapon->showCrosshair = false;
  weapon->weaponModel = &model;
  weapon->muzzleEffectsPosition = &muzzle;
  weapon->raycastStartSpot = &muzzle;
  weapon->muzzleEffects = {&models::MuzzleFlash()};
  models::DressHits(*weapon);
  // Clears the player's bit from the default mask, so an ally's shots pass through the player.
  weapon->hitLayers = engine::Physics::DefaultRaycastLayers & ~(1 << kPlayerLayer);
  weapon->recoilKickBackMin = 0.02f;
  weapon->recoilKickBackMax = 0.05f;
  weapon->recoilRotationMin = 0.5f;
  weapon->recoilRotationMax = 1.5f;
  weapon->recoilRecoveryRate = 8.f;
  weapon->GameManager = &gm;
  weapon->playerInput = false;
  weapon->aimFrom = &barrel.transform();

  auto* motion = barrel.AddComponent<models::GunMotion>();
  motion->weapon = weapon;
  motion->tracerSpeed = kind.tracerSpeed;

  auto* ally = figure.AddComponent<game::Friend>();
  ally->friendType = kind.type;
  ally->friendsStats = &tables;

  auto* gunner = figure.AddComponent<AllyGunner>();
  gunner->work = kind.work;
  gunner->positionIndex = index;
  gunner->gm = &gm;
  gunner->ally = ally;
  gunner->weapon = weapon;
  gunner->barrel = &barrel.transform();
  // Sight uses the same mask as the shots, so the two agree on which layers block them.
  gunner->sightLayers = weapon->hitLayers;
  figure.SetActive(wasActive);
}

}  // namespace

void ManAllies(game::GM& gm) {
  GameObject& holder = GameObject::Create("AllyTables");
  auto* tables = holder.AddComponent<AllyTables>();
  tables->tables = AllyCatalog::Load();
  // Position 0 is not armed here, and the size test covers a short list: with three strongholds
  // only 1 and 2 are visited.
  for (int index = 1; index <= 3 && index < static_cast<int>(gm.stronghold.size()); ++index) {
    GameObject* figure = gm.stronghold[static_cast<size_t>(index)].Character.get();
    if (!figure) continue;
    Arm(gm, *figure, kKinds[index - 1], index, tables->tables);
  }
}

}  // namespace content
