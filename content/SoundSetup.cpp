/*
 * Assembles the sound manager's object tree and fills its clip fields by name from the sound
 * library. The two looping child sources come first, then the manager and its own two sources on
 * the root, then the gun table and the lists for music and single events. A name used in several
 * places gives one shared clip, synthesised or found on its first request. The root is created
 * inactive, so nothing runs before the caller activates it.
 */
#include "content/SoundSetup.h"

#include "content/SoundLibrary.h"
#include "engine/audio/AudioSource.h"

namespace content {
namespace {

// An unknown name does not stop the build: the field it was meant for is left null.
engine::AudioClipPtr Sound(std::string_view name) { return SoundLibrary::Get(name); }

engine::AudioSource& LoopingChild(engine::GameObject& parent, std::string_view name, std::string_view clip) {
  engine::GameObject& child = engine::GameObject::Create(name, &parent.transform());
  auto* source = child.AddComponent<engine::AudioSource>();
  source->clip = Sound(clip);
  source->loop = true;
  // The manager starts them under the "Music" switch; on their own they would play regardless.
  source->playOnAwake = false;
  return *source;
}

}  // namespace

game::SoundManager& BuildSoundManager() {
  engine::GameObject& root = engine::GameObject::Create("SoundManager", nullptr, false);
  // The order of these two calls fixes the child indices: Music has to be created first to be
  // child 0, with Sea as child 1.
  LoopingChild(root, "Music", "music_battle_loop").volume = 0.5f;
  LoopingChild(root, "Sea", "sea_ambience_loop").volume = 0.6f;
  auto* sounds = root.AddComponent<game::SoundManager>();
  sounds->source = root.AddComponent<engine::AudioSource>();
  sounds->Source_UI = root.AddComponent<engine::AudioSource>();

  // Indexed like the battle's gun list: the seven guns, then 7 the machine gun, 8 the cannon and
  // 9 the sniper rifle of the positions.
  const game::WeaponSounds bolt{"", Sound("rifle_shot"), {Sound("reload_bolt_open"), Sound("reload_bolt_close")},
                                {Sound("reload_bolt_open"), Sound("reload_bolt_close")}, Sound("aim_raise")};
  const game::WeaponSounds magazine{"", Sound("machinegun_shot"),
                                    {Sound("reload_magazine_out"), Sound("reload_magazine_in")}, {},
                                    Sound("aim_raise")};
  // The template comes in by value, so each gun gets its own copy and bolt and magazine stay
  // unchanged. A null shot keeps the template's: the MP18 swaps in pistol_shot but keeps the
  // magazine reload, while the Lewis Gun keeps machinegun_shot.
  auto named = [](game::WeaponSounds sounds, std::string name, engine::AudioClipPtr shot = nullptr) {
    sounds.nameGun = std::move(name);
    if (shot) sounds.shootingSound = std::move(shot);
    return sounds;
  };
  // Position is the key here, so a gun inserted in the middle would shift all those after it;
  // "MachineGunner" is the eighth entry and so number 7.
  sounds->weaponSounds = {
      named(bolt, "vz. 24  (Rifle)"),
      {"Gasser Revolver (Pistol)", Sound("pistol_shot"), {Sound("reload_round_in")}, {}, Sound("aim_raise")},
      named(bolt, "Mauser Gewehr 98 (Rifle)"),
      named(bolt, "Lee\u2013Enfield Mk III (Rifle)"),
      {"Winchester 1897 (Shotgun)", Sound("rifle_shot"), {Sound("reload_round_in")}, {}, Sound("aim_raise")},
      named(magazine, "MP18 (Submachine Gun)", Sound("pistol_shot")),
      named(magazine, "Lewis Gun (Machine Gun)"),
      named(magazine, "MachineGunner"),
      {"Cannon", Sound("cannon_shot"), {Sound("reload_round_in")}, {}, Sound("aim_raise")},
      named(bolt, "Sniper"),
  };
  sounds->Crouch = Sound("crouch");
  sounds->changegun = Sound("gun_change");
  sounds->TankShot = Sound("tank_shot");
  sounds->MusicBackGroundClip = {Sound("music_battle_loop")};
  sounds->MusicPreGameClip = {Sound("music_pregame_loop")};
  sounds->CutScene_Clip = {Sound("music_cutscene")};
  sounds->MusicWaterClip = {Sound("sea_ambience_loop")};
  sounds->Shipairhorn = {Sound("ship_horn")};
  sounds->Whistle = {Sound("whistle")};
  sounds->CrowdShout = {Sound("crowd_shout")};
  sounds->MidGamePlay = {Sound("distant_artillery")};
  sounds->StartWavesDialog = {Sound("bugle_call")};
  sounds->AirStrike_Mode = {Sound("airstrike_call"), Sound("airstrike_run")};
  // Clips are appended in the library's order so that the indices match its numbers. A null clip
  // is still pushed, which keeps the later ones in place.
  for (std::string_view name : SoundLibrary::UiSounds()) sounds->UI.push_back(Sound(name));
  sounds->LoseGame = {Sound("defeat_sting")};
  sounds->LoseGame_music = {Sound("defeat_music")};
  sounds->VictoryGame = {Sound("victory_sting")};
  sounds->VictoryGame_music = {Sound("victory_music")};
  return *sounds;
}

}  // namespace content
