#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
struct Template;
}

namespace game {

// The statistics, effects and sounds of one soldier kind.
struct Enemies {
  std::string name;
  float speed = 3.5f;
  float Health = 100.f;
  int PowerDamage = 5;
  int WrongAccuracy = 3;
  float firingRate = 1.5f;
  float MaxDis_cover = 20.f;
  float MinDis_cover = 1.f;
  float Player_detection_distance = 200.f;
  float Min_Dis_Player = 2.f;
  const engine::Template* MuzleFlash = nullptr;  // templates outlive every battle
  std::vector<engine::AudioClipPtr> clip;        // the first is the shot
  std::vector<engine::AudioClipPtr> clipdead;    // death cries; the first is never played
  std::vector<engine::AudioClipPtr> clipTalk;
};

// The soldier kinds; a soldier's enemyIndex picks one.
class EnemyScriptable {
 public:
  std::vector<Enemies> enemys;
};

}  // namespace game
