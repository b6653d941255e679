#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {

struct Particle {
  glm::vec3 position{0.f};  // world space
  glm::vec3 velocity{0.f};
  float age = 0.f;
  float lifetime = 1.f;
  float startSize = 1.f;
  float rotation = 0.f;  // degrees about the view axis
  float spin = 0.f;      // degrees per second

  float normalizedAge() const { return lifetime > 0.f ? age / lifetime : 1.f; }
};

// A burst of particles at a moment of the emitter's cycle.
struct ParticleBurst {
  float time = 0.f;
  int count = 10;
};

// Camera-facing particles for muzzle flashes, smoke and explosions. Particles live in world
// space once emitted and age in game time, so a paused game freezes them.
class ParticleSystem : public Behaviour {
 public:
  float duration = 1.f;  // length of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  int maxParticles = 500;

  glm::vec2 startLifetime{1.f, 1.f};  // random between x and y
  glm::vec2 startSpeed{2.f, 2.f};
  glm::vec2 startSize{0.5f, 0.5f};
  glm::vec2 startSpin{0.f, 0.f};
  float endSizeScale = 1.f;  // size at the end of life relative to the start
  glm::vec4 startColor{1.f};
  glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};

  float rateOverTime = 10.f;  // particles per second while playing
  std::vector<ParticleBurst> bursts;

  float coneAngle = 25.f;  // spread around forward in degrees; 180 emits in every direction
  float shapeRadius = 0.f;  // emit from inside a sphere of this radius
  glm::vec3 gravity{0.f};   // acceleration in m/s²
  float drag = 0.f;         // share of the speed lost per second

  bool additive = false;              // light-adding flashes and fire; false blends (smoke)
  std::shared_ptr<Texture> texture;   // none: a soft round dot

  void Play();
  void Stop(bool clear = false);
  void Clear();
  // Emits now, whether playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  // Playing or particles still in the air.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float cycleTime() const { return cycleTime_; }

  glm::vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Advances by dt seconds; Update calls it with the frame's game time.
  void Simulate(float dt);

  void Awake() override;
  void Update() override;

 private:
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.f;
  float emitDebt_ = 0.f;
  size_t nextBurst_ = 0;
};

}  // namespace engine
