/*
 * Chooses clips and plays them through several audio sources: the manager's own for effects, two
 * child sources for music and water, and separate ones for the pre-game, cut-scene and interface
 * sounds. Start reads the stored switches, then prepares the sources, so the other operations
 * expect it to have run. Gun sounds are looked up through IndexSoundGun, which GM sets when the
 * weapon changes. A missing source, clip or list entry leads to silence, not an error.
 */
#include "game/audio/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Timer.h"

namespace game {
namespace {

using Clip = SoundManager::Clip;
using Clips = SoundManager::Clips;

// With three clips, indices 0 to 2 give a clip, while -1 and 3 give null, which callers treat as
// nothing to play.
Clip ClipAt(const Clips& clips, int index) {
  if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
  return clips[static_cast<size_t>(index)];
}

// One clip drawn uniformly; none from an empty list.
Clip RandomClip(const Clips& clips) {
  if (clips.empty()) return nullptr;
  // The list size is passed as the upper bound, so the draw relies on Range excluding it: three
  // clips allow 0, 1 and 2.
  return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

// Plays now when the source can, and from then on whenever it is enabled.
void PlayWhenEnabled(engine::AudioSource& source, const Clip& clip) {
  // The clip is set before Play so that the new one sounds; playOnAwake covers a source that is
  // disabled now and enabled later.
  source.clip = clip;
  source.playOnAwake = true;
  if (source.isActiveAndEnabled()) source.Play();
}

}  // namespace

void SoundManager::Start() {
  // Must come first, because both music switches start as false and are tested below.
  RefreshEffxtSound();
  source = GetComponent<engine::AudioSource>();
  if (!source) return;

  if (MusicBackGround) {
    // Child 0 stays off with its track ready until the battle music starts.
    if (engine::AudioSource* music = ChildSource(0)) {
      music->gameObject().SetActive(false);
      if (Clip clip = RandomClip(MusicBackGroundClip)) music->clip = clip;
      music->loop = true;
    }
    if (Source_PreGame) {
      if (Clip clip = RandomClip(MusicPreGameClip)) PlayWhenEnabled(*Source_PreGame, clip);
    }
  }
  if (MusicWater) {
    engine::AudioSource* water = ChildSource(1);
    Clip clip = RandomClip(MusicWaterClip);
    if (water && clip) {
      water->clip = clip;
      water->loop = true;
      water->Play();
    }
  }
}

void SoundManager::RefreshEffxtSound() {
  const engine::Prefs& prefs = engine::Prefs::Current();
  MusicBackGround = prefs.GetInt(MUSIC_KEY, 0) != 0;
  // Water has no stored switch of its own and follows the music switch.
  MusicWater = MusicBackGround;
  EffectSound = prefs.GetInt(EFFECT_KEY, 0) != 0;
}

const WeaponSounds* SoundManager::CurrentWeapon() const {
  // GM writes a gun's index here, or 7 to 9 for the fixed positions, so weaponSounds has to follow
  // that order; an index past its end leaves the gun silent.
  if (IndexSoundGun < 0 || IndexSoundGun >= static_cast<int>(weaponSounds.size())) return nullptr;
  return &weaponSounds[static_cast<size_t>(IndexSoundGun)];
}

engine::AudioSource* SoundManager::ChildSource(int index) const {
  engine::Transform* child = transform().GetChild(index);
  return child ? child->gameObject().GetComponent<engine::AudioSource>() : nullptr;
}

void SoundManager::PlayEffect(const Clip& clip) {
  if (source && EffectSound && clip) source->PlayOneShot(clip);
}

void SoundManager::PlayRandomEffect(const Clips& clips) {
  // Tested before the draw so that no random number is used up when nothing could be heard.
  if (source && EffectSound) PlayEffect(RandomClip(clips));
}

void SoundManager::PlaySound_Shoot() {
  if (const WeaponSounds* gun = CurrentWeapon()) PlayEffect(gun->shootingSound);
}

void SoundManager::PlaySound_Aim() {
  if (const WeaponSounds* gun = CurrentWeapon()) PlayEffect(gun->aimingSound);
}

void SoundManager::PlaySound_MidFire(int index) {
  const WeaponSounds* gun = CurrentWeapon();
  if (!source || !gun) return;
  if (Clip clip = ClipAt(gun->midfireSound, index)) source->PlayOneShot(clip);
}

void SoundManager::PlaySound_Reload(int index) {
  const WeaponSounds* gun = CurrentWeapon();
  if (!source || !gun) return;
  if (Clip clip = ClipAt(gun->reloadingSound, index)) source->PlayOneShot(clip);
}

void SoundManager::PlaySound_TankShot() { PlayEffect(TankShot); }
void SoundManager::PlaySound_Crouch() { PlayEffect(Crouch); }
void SoundManager::PlaySound_changeGun() { PlayEffect(changegun); }

void SoundManager::PlaySound_AirStrik() {
  if (!source || !EffectSound || !ClipAt(AirStrike_Mode, IndexSoundAirStrike)) return;
  const Clip call = ClipAt(AirStrike_Mode, 0);
  const Clip followUp = ClipAt(AirStrike_Mode, 1);
  if (call) source->PlayOneShot(call);
  if (!followUp) return;
  // The delay is the call's own length, so a 2.5 s call starts the follow-up after 2.5 s, and a
  // missing call starts it with no delay. The source is tested again because it may be gone or
  // disabled by then.
  engine::Timer::After(*this, call ? call->length() : 0.f, [this, followUp] {
    if (source && source->isActiveAndEnabled()) source->PlayOneShot(followUp);
  });
}

void SoundManager::ShipPlaySound() { PlayRandomEffect(Shipairhorn); }
void SoundManager::WhistlePlaySound() { PlayRandomEffect(Whistle); }
void SoundManager::CrowdShoutPlaySound() { PlayRandomEffect(CrowdShout); }
void SoundManager::MidGameplaySound() { PlayRandomEffect(MidGamePlay); }
void SoundManager::StartWavesDialogSound() { PlayRandomEffect(StartWavesDialog); }

void SoundManager::UI_SFX(int index) {
  if (!EffectSound || !Source_UI) return;
  if (Clip clip = ClipAt(UI, index)) Source_UI->PlayOneShot(clip);
}

void SoundManager::EndOfBattle(const Clips& voice, const Clips& music) {
  PlayRandomEffect(voice);
  if (source) {
    if (Clip clip = RandomClip(music)) source->PlayOneShot(clip);
  }
  if (engine::AudioSource* background = ChildSource(0)) background->Stop();
}

void SoundManager::LoseSound() { EndOfBattle(LoseGame, LoseGame_music); }
void SoundManager::VictorySound() { EndOfBattle(VictoryGame, VictoryGame_music); }

void SoundManager::CutScenePlay() {
  // Cut-scene sound counts as music, so it obeys the music switch and not the effect switch.
  if (!MusicBackGround || !SourceCutScene) return;
  if (Clip clip = RandomClip(CutScene_Clip)) PlayWhenEnabled(*SourceCutScene, clip);
}

void SoundManager::StartMusicBackground() {
  if (!MusicBackGround) return;
  if (engine::AudioSource* music = ChildSource(0)) {
    // Start left this child off, so it is switched on before Play. A fresh draw replaces the track
    // chosen in Start; with an empty list the source keeps the clip it has.
    music->gameObject().SetActive(true);
    if (Clip clip = RandomClip(MusicBackGroundClip)) {
      music->clip = clip;
      music->loop = true;
      music->Play();
    }
  }
  if (SourceCutScene) SourceCutScene->Stop();
}

void SoundManager::stop_Sound() {
  if (source) source->Stop();
}

}  // namespace game
