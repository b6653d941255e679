/*
 * Builds the game's sound manager in a test world and checks how it is wired. The saved Music
 * switch decides which of its child audio sources play, the weapon sounds have to line up with the
 * gun catalog, and the first start fills in switches that are not yet saved. Each case gets a new
 * world, and the switches are written before the manager is built.
 */
#include <gtest/gtest.h>

#include "content/GameStart.h"
#include "content/GunCatalog.h"
#include "content/SoundLibrary.h"
#include "content/SoundSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/audio/SoundManager.h"

namespace {

// Children are found by position: 0 is the battle music and 1 the sea. Reordering them when
// building the manager would break these checks.
engine::AudioSource* Child(game::SoundManager& sounds, int index) {
  return sounds.transform().GetChild(index)->gameObject().GetComponent<engine::AudioSource>();
}

TEST(SoundSetup, MusicOffKeepsTheBattleMusicAndTheSeaSilent) {
  for (int music : {0, 1}) {
    SCOPED_TRACE(music);
    engine::testing::TestWorld world;
    world.Prefs().SetInt("Music", music);
    world.Prefs().SetInt("Effect", 1);
    game::SoundManager& sounds = content::BuildSoundManager();
    // Activation and one frame come before the first check, so that the sources have had their
    // chance to start.
    sounds.gameObject().SetActive(true);
    world.Frame();
    EXPECT_FALSE(Child(sounds, 0)->isPlaying());  // the battle music waits for the battle
    EXPECT_EQ(Child(sounds, 1)->isPlaying(), music == 1);
    // With Music at 0 even this explicit start has to stay silent.
    sounds.StartMusicBackground();
    EXPECT_EQ(Child(sounds, 0)->isPlaying(), music == 1);
  }
}

TEST(SoundSetup, GunSoundsFollowTheBattlesGunIndices) {
  engine::testing::TestWorld world;
  game::SoundManager& sounds = content::BuildSoundManager();
  const game::CombatStatsSO guns = content::GunCatalog::Load("guns.json");
  // Ten sounds for seven guns: indices 0 to 6 follow the catalog's order and 7 to 9 come after it.
  // A gun added to guns.json would shift into index 7 and needs a matching sound there.
  ASSERT_EQ(sounds.weaponSounds.size(), 10u);
  ASSERT_EQ(guns.GunDatas.size(), 7u);
  for (size_t i = 0; i < guns.GunDatas.size(); ++i) EXPECT_EQ(sounds.weaponSounds[i].nameGun, guns.GunDatas[i].displayName);
  EXPECT_EQ(sounds.weaponSounds[7].shootingSound, content::SoundLibrary::Get("machinegun_shot"));
  EXPECT_EQ(sounds.weaponSounds[8].shootingSound, content::SoundLibrary::Get("cannon_shot"));
  EXPECT_EQ(sounds.weaponSounds[9].nameGun, "Sniper");
  for (const game::WeaponSounds& gun : sounds.weaponSounds) EXPECT_NE(gun.shootingSound, nullptr) << gun.nameGun;
}

TEST(SoundSetup, AFreshInstallationHasMusicAndEffectsOnAndAChoiceStands) {
  engine::testing::TestWorld world;
  content::WriteFirstStartSwitches();
  // The fallback of -1 tells a key that was never written from one saved as 0.
  EXPECT_EQ(world.Prefs().GetInt("Music", -1), 1);
  EXPECT_EQ(world.Prefs().GetInt("Effect", -1), 1);
  world.Prefs().SetInt("Music", 0);
  // One key holds a choice and the other is missing, which shows that each is filled in on its
  // own.
  world.Prefs().DeleteKey("Effect");
  content::WriteFirstStartSwitches();
  EXPECT_EQ(world.Prefs().GetInt("Music", -1), 0);
  EXPECT_EQ(world.Prefs().GetInt("Effect", -1), 1);
}

}  // namespace
