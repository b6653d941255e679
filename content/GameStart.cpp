/*
 * Brings the game up in a fixed order and writes finished waves as JSON. StartGame prepares the
 * sound cache, the sound switches and the loading mode, registers the scenes and looks the name
 * up, then loads scene 0 and requests the named scene on top of it. WaveLog works apart from this:
 * it is polled, finds the wave director by itself and remembers the one it last reported, so one
 * director gives one line.
 */
#include "content/GameStart.h"

#include <nlohmann/json.hpp>

#include "content/BattleStart.h"
#include "content/Scenes.h"
#include "content/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "game/audio/SoundManager.h"
#include "game/battle/SceneLoader.h"
#include "game/battle/WaveManager.h"

namespace content {

void WriteFirstStartSwitches() {
  engine::Prefs& prefs = engine::Prefs::Current();
  bool wrote = false;
  // Only keys that are absent: a player's choice, or the menu's own first start, stands.
  for (const char* key : {game::SoundManager::MUSIC_KEY, game::SoundManager::EFFECT_KEY}) {
    if (prefs.HasKey(key)) continue;
    prefs.SetInt(key, 1);
    wrote = true;
  }
  if (wrote) prefs.Save();
}

bool StartGame(std::string_view scene, bool inBackground) {
  SoundLibrary::SetCacheDirectory(engine::Engine::Current().dataDirectory());
  WriteFirstStartSwitches();
  BattleStart().loadInBackground = inBackground;
  RegisterScenes();
  // Looked up before any load, so an unknown name returns false with no scene opened.
  const int index = engine::SceneManager::IndexOf(scene);
  if (index < 0) {
    engine::Log::Error("There is no scene \"{}\"", scene);
    return false;
  }
  engine::SceneManager::LoadScene(0);
  // Carries out the menu's load here and now, so the managers it creates exist before the next
  // scene is requested.
  engine::SceneManager::ProcessPendingLoad();
  if (index == 0) return true;
  if (inBackground) {
    game::SceneLoader::Load(index);  // behind the menu's loading panel
  } else {
    engine::SceneManager::LoadScene(index);
  }
  return true;
}

void WaveLog::Poll(std::ostream& out) {
  // Looked up again only when the director went (a scene load) and objects have changed since.
  if (!director_ && searchedVersion_ != engine::Engine::Current().hierarchyVersion()) {
    searchedVersion_ = engine::Engine::Current().hierarchyVersion();
    director_ = engine::Object::FindObjectOfType<game::WaveManager>();
  }
  game::WaveManager* waves = director_ && director_->gameObject().activeInHierarchy() ? director_.get() : nullptr;
  // A director without its rewards processed or its result set is left for a later poll.
  if (!waves || reported_ == waves || !waves->rewardsAlreadyProcessed || !waves->currentWaveResult) return;
  reported_ = waves;
  const game::WaveResult& r = *waves->currentWaveResult;
  // Starts as an object so that a wave without kills prints {} and not null.
  nlohmann::json kills = nlohmann::json::object();
  for (const game::WaveKillStat& stat : r.killStats) {
    if (stat.killCount > 0) kills[stat.enemyName] = stat.killCount;
  }
  // Coins and experience are sums: 120 from kills and a completion reward of 50 give 170.
  out << nlohmann::json{{"wave", r.waveNumber},
                        {"victory", r.isVictory},
                        {"score", r.totalScore},
                        {"coins", r.totalCoinsFromKills + r.waveCompletionReward},
                        {"experience", r.totalExperienceFromKills + r.waveCompletionExperience},
                        {"kills", kills},
                        {"time", engine::Time::time()}}
             .dump()
      << std::endl;
}

}  // namespace content
