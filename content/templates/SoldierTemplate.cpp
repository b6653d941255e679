#include "content/templates/SoldierTemplate.h"

#include <string>

#include "content/SoldierCatalog.h"
#include "engine/audio/Synth.h"

namespace content::templates {
namespace {

// A short shout falling in pitch, voiced through a throat-like band.
engine::AudioClipPtr Cry(int index, float pitch, float fall, float seconds, float gain) {
  engine::Synth voice(seconds, engine::Synth::kDefaultFrequency, 100u + static_cast<uint32_t>(index));
  voice.Tone(0.f, seconds, gain, {engine::Wave::Saw, pitch, pitch * fall, 6.f, 0.03f},
             {0.02f, seconds * 0.3f, seconds * 0.3f, 0.05f});
  voice.Noise(0.f, seconds * 0.6f, gain * 0.15f, {0.01f, 0.f, seconds * 0.2f, 0.05f},
              engine::Filter{engine::FilterKind::BandPass, 1200.f, 0.f, 1.f});
  voice.Apply({engine::FilterKind::BandPass, 900.f, 600.f, 0.8f}).Normalize(0.8f * gain);
  return voice.Build("soldier_cry_" + std::to_string(index));
}

}  // namespace

const engine::Template& MuzzleFlash() {
  static const engine::Template flash{"MuzzleFlash", [](engine::GameObject& root) {
                                        root.transform().SetLocalScale(glm::vec3(0.3f));
                                      }};
  return flash;
}

const std::vector<engine::AudioClipPtr>& SoldierCries() {
  static const std::vector<engine::AudioClipPtr> cries{
      Cry(0, 180.f, 0.8f, 0.3f, 0.4f), Cry(1, 260.f, 0.6f, 0.8f, 1.f), Cry(2, 220.f, 0.5f, 1.0f, 1.f),
      Cry(3, 300.f, 0.7f, 0.7f, 1.f)};
  return cries;
}

std::shared_ptr<const game::EnemyScriptable> SoldierKinds() {
  static const auto kinds = std::make_shared<const game::EnemyScriptable>(content::SoldierCatalog::Load());
  return kinds;
}

}  // namespace content::templates
