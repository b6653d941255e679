/*
 * Hands hits and misses to a battle weapon and identifies the effect each leaves by the name of
 * the object that appears in the world. Most hits are filled in by hand and passed to HandleHit,
 * so no ray has to find the collider; the last test fires real rays into a world without
 * colliders. The helpers build the weapon and the struck surfaces, and each case runs in its own
 * test world, so that an effect from one case cannot be counted in the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Visuals.h"
#include "content/kit/Palette.h"
#include "content/models/GunModels.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "game/arsenal/Weapon.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"

namespace {

using engine::GameObject;

// EffectLeft sees only the names listed here; an effect with a new name has to be added, or a
// stray one goes unnoticed.
constexpr const char* kEffects[] = {"SandSpurt", "SplashEffect", "HitEffect", "ChipsEffect", "SparksEffect"};

// The one effect a hit left behind, or "" when none or more than one.
std::string EffectLeft() {
  std::string found;
  for (const char* name : kEffects) {
    if (!GameObject::Find(name)) continue;
    // A second match gives the empty string, so a case that expects one effect also fails when the
    // right effect comes with another.
    if (!found.empty()) return "";
    found = name;
  }
  return found;
}

// A battle weapon, dressed as the battle dresses it, pointing along +Z from the eye's height.
game::Weapon& BattleWeapon() {
  // Created inactive, so that the fields and hit effects are in place before the object is
  // switched on at the end.
  GameObject& object = GameObject::Create("Weapon", nullptr, false);
  auto* weapon = object.AddComponent<game::Weapon>();
  weapon->playerInput = false;
  weapon->aimFrom = &object.transform();
  weapon->accuracy = 100.f;
  content::models::DressHits(*weapon);
  object.transform().SetPosition({0.f, 2.f, 0.f});
  object.SetActive(true);
  return *weapon;
}

// A box collider of a surface, its root given by `make` (tag, components).
engine::Collider& Surface(const std::function<GameObject&()>& make, const char* colliderTag = nullptr) {
  GameObject& root = make();
  GameObject& part = GameObject::Create("Part", &root.transform());
  if (colliderTag) part.tag = colliderTag;
  return *part.AddComponent<engine::BoxCollider>();
}

GameObject& Tagged(const char* tag) {
  GameObject& go = GameObject::Create("Thing");
  go.tag = tag;
  return go;
}

TEST(BulletHitTest, EachSurfaceThrowsUpItsOwnEffect) {
  struct Case {
    const char* what;
    std::function<engine::Collider&()> surface;
    glm::vec3 point;
    const char* effect;
  };
  // Returns a builder instead of a collider, because the table is filled before any test world of
  // the loop exists. The root is named "Ground" whatever the tag, so the name tells nothing about
  // the surface. The first two cases share the tag "Ground" too and differ only in the point: z =
  // 40 gives sand, 3 units past the shoreline gives a splash.
  auto onGround = [](const char* tag) { return [tag]() -> engine::Collider& { return Surface([] ( ) -> GameObject& { return GameObject::Create("Ground"); }, tag); }; };
  const Case cases[] = {
      {"sand", onGround("Ground"), {0.f, 0.f, 40.f}, "SandSpurt"},
      {"the shallows past the shoreline", onGround("Ground"), {0.f, 0.f, content::visuals::kShoreline + 3.f}, "SplashEffect"},
      {"the sea", onGround("water"), {0.f, -0.4f, 150.f}, "SplashEffect"},
      {"a soldier's hit zone", onGround("HeadHit"), {0.f, 2.f, 30.f}, "HitEffect"},
      {"a defender", [] () -> engine::Collider& { return Surface([]() -> GameObject& { return Tagged("NPCPlayer"); }); }, {0.f, 1.f, 3.f}, "HitEffect"},
      {"the stone wall", onGround("StoneWall"), {0.f, 1.f, 2.5f}, "ChipsEffect"},
      {"a bunker's concrete", onGround(nullptr), {0.f, 1.f, 0.5f}, "ChipsEffect"},
      {"sandbags", onGround("Sandbags"), {0.f, 0.5f, 20.f}, "ChipsEffect"},
      {"a tank's hull", [] () -> engine::Collider& {
         // The root stays inactive throughout, and the large health keeps a single hit from using
         // it up.
         return Surface([]() -> GameObject& {
           GameObject& tank = GameObject::Create("Tank", nullptr, false);
           tank.AddComponent<game::TankEnemy>()->health = 1e6f;
           return tank;
         }, "BodyHit");
       }, {0.f, 1.f, 30.f}, "SparksEffect"},
      {"an aeroplane", [] () -> engine::Collider& {
         return Surface([]() -> GameObject& {
           GameObject& plane = GameObject::Create("Plane", nullptr, false);
           plane.AddComponent<game::PlaneEnemy>()->health = 1e6f;
           return plane;
         });
       }, {0.f, 20.f, 60.f}, "SparksEffect"},
  };
  for (const Case& c : cases) {
    engine::testing::TestWorld world;
    game::Weapon& weapon = BattleWeapon();
    engine::RaycastHit hit;
    // The surface is built here, inside this case's world.
    hit.collider = &c.surface();
    hit.point = c.point;
    hit.normal = {0.f, 1.f, 0.f};
    weapon.HandleHit(hit);
    world.Frame();
    EXPECT_EQ(EffectLeft(), c.effect) << c.what;
    GameObject* effect = GameObject::Find(c.effect);
    // The missing effect has already been reported by the check above; skipping on avoids a null
    // pointer and lets the other cases run.
    if (!effect) continue;
    EXPECT_NEAR(glm::distance(effect->transform().position(), c.point), 0.f, 1e-4f) << c.what;
  }
}

// Stone and sandbags both chip; the chips are the colour of what was struck.
TEST(BulletHitTest, ChipsTakeTheColourOfWhatWasStruck) {
  for (auto [tag, colour] : {std::pair{"StoneWall", content::kit::palette::kStone}, {"Sandbags", content::kit::palette::kSandbag}}) {
    engine::testing::TestWorld world;
    game::Weapon& weapon = BattleWeapon();
    engine::RaycastHit hit;
    hit.collider = &Surface([] () -> GameObject& { return GameObject::Create("Cover"); }, tag);
    hit.point = {0.f, 0.5f, 10.f};
    weapon.HandleHit(hit);
    // This looks for the object named "Chips", which holds the particle system, and not for
    // "ChipsEffect", the name that EffectLeft searches for.
    GameObject* chips = GameObject::Find("Chips");
    ASSERT_NE(chips, nullptr) << tag;
    EXPECT_EQ(chips->GetComponent<engine::ParticleSystem>()->startColor, colour) << tag;
  }
}

// A shot that meets nothing falls into the sea past the shoreline and splashes there; short of
// the shoreline (over land the colliders did not cover) or rising, it leaves nothing.
TEST(BulletHitTest, AMissFallsIntoTheSeaOnlyPastTheShoreline) {
  struct Case {
    const char* what;
    glm::vec3 aim;
    bool splash;
  };
  // The eye is at height 2 and both downward aims lie at sea level, so the line of fire meets the
  // sea's surface at the aim point itself. That is why the aim can serve as the expected place of
  // the splash.
  const float level = content::visuals::kSeaLevel;
  const float far = content::visuals::kShoreline + 60.f;
  const Case cases[] = {
      {"down into the sea", {0.f, level, far}, true},
      {"down short of the shoreline", {0.f, level, content::visuals::kShoreline - 20.f}, false},
      {"up into the sky", {0.f, 30.f, far}, false},
  };
  for (const Case& c : cases) {
    engine::testing::TestWorld world;
    game::Weapon& weapon = BattleWeapon();
    weapon.range = 400.f;
    weapon.transform().LookAt(c.aim);
    glm::vec3 end{0.f};
    // The listener keeps the end point that the shot reports, to compare it with the splash below.
    weapon.onShot.AddListener([&](glm::vec3, glm::vec3 to) { end = to; });
    weapon.ShootRaycast();
    world.Frame();
    GameObject* splash = GameObject::Find("SplashEffect");
    EXPECT_EQ(splash != nullptr, c.splash) << c.what;
    if (c.splash && splash) {
      EXPECT_NEAR(glm::distance(splash->transform().position(), c.aim), 0.f, 0.05f) << c.what;
      EXPECT_NEAR(glm::distance(end, c.aim), 0.f, 0.05f) << "the tracer ends at the splash";
    }
    // An empty result alone could also mean two effects, so the direct search for the splash above
    // is needed beside it.
    EXPECT_EQ(EffectLeft(), c.splash ? "SplashEffect" : "") << c.what;
  }
}

}  // namespace
