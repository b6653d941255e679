#pragma once

namespace engine {

// An engine service with its place in the frame (physics, navigation, tweens, animation,
// camera rig, rendering, audio). Services are created on first use and live with the engine.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void SampleInput() {}
  // One fixed step: simulate, then deliver contacts.
  virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
  virtual void NavigationStep(float /*deltaTime*/) {}
  virtual void TweenStep(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
  virtual void AnimationStep(float /*deltaTime*/) {}
  virtual void CameraStep(float /*deltaTime*/) {}
  // Results of work finished off the main thread (HTTP replies), handed out on it.
  virtual void DeliverResults() {}
  // Rendering and audio, when a backend is attached.
  virtual void Present() {}
  // After the old scene's objects were destroyed and before the new one is built.
  virtual void OnSceneUnloaded() {}
  // After a scene builder ran.
  virtual void OnSceneLoaded() {}
};

}  // namespace engine
