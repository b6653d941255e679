#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The sounds of one gun.
struct WeaponSounds {
  std::string nameGun;
  engine::AudioClipPtr shootingSound;
  std::vector<engine::AudioClipPtr> reloadingSound;
  std::vector<engine::AudioClipPtr> midfireSound;
  engine::AudioClipPtr aimingSound;
};

// Plays the game's music, ambience and sound effects, one operation per sound event, under the
// stored "Music" and "Effect" switches. Its object has two children with audio sources: child 0
// plays the background music, child 1 the sea ambience.
class SoundManager : public engine::Behaviour {
 public:
  using Clip = engine::AudioClipPtr;
  using Clips = std::vector<engine::AudioClipPtr>;

  static constexpr const char* MUSIC_KEY = "Music";
  static constexpr const char* EFFECT_KEY = "Effect";

  std::vector<WeaponSounds> weaponSounds;
  engine::Ref<engine::AudioSource> source;  // the manager's own; looked up at start
  Clip Crouch;
  Clip changegun;
  Clip TankShot;
  int IndexSoundGun = 0;
  bool MusicBackGround = false;
  Clips MusicBackGroundClip;
  engine::Ref<engine::AudioSource> Source_PreGame;
  Clips MusicPreGameClip;
  engine::Ref<engine::AudioSource> SourceCutScene;
  Clips CutScene_Clip;
  bool MusicWater = false;
  Clips MusicWaterClip;
  Clips Shipairhorn;
  Clips Whistle;
  Clips CrowdShout;
  Clips MidGamePlay;
  Clips StartWavesDialog;
  bool EffectSound = false;
  Clips AirStrike_Mode;  // the call, then its follow-up
  int IndexSoundAirStrike = 0;
  engine::Ref<engine::AudioSource> Source_UI;
  Clips UI;
  Clips LoseGame;
  Clips LoseGame_music;
  Clips VictoryGame;
  Clips VictoryGame_music;

  void Start() override;

  void PlaySound_Shoot();
  void PlaySound_Aim();
  // Reload and mid-fire steps sound even with effects off.
  void PlaySound_MidFire(int index);
  void PlaySound_Reload(int index);
  void PlaySound_TankShot();
  void PlaySound_Crouch();
  void PlaySound_changeGun();
  // The call now, its follow-up once the call has played through.
  void PlaySound_AirStrik();
  void ShipPlaySound();
  void WhistlePlaySound();
  void CrowdShoutPlaySound();
  void MidGameplaySound();
  void StartWavesDialogSound();
  void UI_SFX(int index);
  // The end-of-battle voice (an effect), then its music whatever the switches say; the
  // background music stops.
  void LoseSound();
  void VictorySound();
  void CutScenePlay();
  void StartMusicBackground();
  void stop_Sound();
  void DamagePlaySound() {}
  void RefreshEffxtSound();

 private:
  const WeaponSounds* CurrentWeapon() const;
  engine::AudioSource* ChildSource(int index) const;
  void PlayEffect(const Clip& clip);
  void PlayRandomEffect(const Clips& clips);
  void EndOfBattle(const Clips& voice, const Clips& music);
};

}  // namespace game
