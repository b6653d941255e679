/*
 * Tracks the registered cameras and virtual cameras, picks one main and one live from them, and
 * moves the main one each CameraStep. A step takes the live camera's pose as target, blends
 * towards it after a switch, stores the result in base_, and adds shake last. The live camera,
 * base pose and blend progress carry over between steps, so a switch can start from where the view
 * last was.
 */
#include "engine/render/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {

// Creation order: the object's, then the component's.
template <typename T>
bool MadeBefore(const T* a, const T* b) {
  const uint64_t oa = a->gameObject().instanceId();
  const uint64_t ob = b->gameObject().instanceId();
  // Ids are compared as age, the lower one being the older; this settles ties the same way
  // whatever the list order.
  return oa != ob ? oa < ob : a->instanceId() < b->instanceId();
}

// The order cameras draw in: by depth, then as they were made.
bool DrawsBefore(const Camera* a, const Camera* b) {
  return a->depth != b->depth ? a->depth < b->depth : MadeBefore(a, b);
}

// Smooth noise in [-1, 1]: three sines of unrelated frequencies, phased per channel.
float Noise(double time, int channel) {
  constexpr double kTau = 6.283185307179586;
  const double phase = channel * 1.7;
  // The weights 0.5, 0.3 and 0.2 add up to 1, which is what keeps the sum within [-1, 1].
  return static_cast<float>(0.5 * std::sin(kTau * time + phase) + 0.3 * std::sin(kTau * 2.31 * time + 2.0 * phase) +
                            0.2 * std::sin(kTau * 4.7 * time + 3.0 * phase));
}

}  // namespace

CameraRig& CameraRig::Get() { return Engine::Current().Service<CameraRig>(); }

void CameraRig::Register(Camera& camera) { cameras_.Add(camera); }
void CameraRig::Unregister(Camera& camera) { cameras_.Remove(camera); }
void CameraRig::Register(VirtualCamera& camera) { virtualCameras_.Add(camera); }
void CameraRig::Unregister(VirtualCamera& camera) { virtualCameras_.Remove(camera); }

std::vector<Camera*> CameraRig::cameras() const {
  std::vector<Camera*> list;
  for (const Ref<Camera>& c : cameras_.refs()) {
    if (c && c->isActiveAndEnabled()) list.push_back(c.get());
  }
  std::sort(list.begin(), list.end(), DrawsBefore);
  return list;
}

// The first of cameras() tagged "MainCamera", found without building the list: it is asked
// several times a frame.
Camera* CameraRig::mainCamera() const {
  Camera* best = nullptr;
  for (const Ref<Camera>& ref : cameras_.refs()) {
    Camera* c = ref.get();
    if (!c || !c->CompareTag("MainCamera") || !c->isActiveAndEnabled()) continue;
    if (!best || DrawsBefore(c, best)) best = c;
  }
  return best;
}

VirtualCamera* CameraRig::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : virtualCameras_.refs()) {
    VirtualCamera* v = ref.get();
    if (!v || !v->isActiveAndEnabled()) continue;
    if (!best || v->priority > best->priority || (v->priority == best->priority && MadeBefore(v, best))) best = v;
  }
  return best;
}

void CameraRig::CameraStep(float deltaTime) {
  Camera* camera = mainCamera();
  VirtualCamera* live = LiveCamera();
  if (!camera || !live) {
    // Forgetting the base pose means that once both cameras are there again, the view jumps to the
    // target instead of blending from a stale place.
    live_ = live;
    hasBase_ = false;
    blending_ = false;
    return;
  }
  const Pose target{live->transform().position(), live->transform().rotation(), live->fieldOfView};
  if (live != live_.get()) {
    // A blend needs a previous live camera, a stored pose and a positive blendTime; otherwise the
    // switch is a cut.
    blending_ = live_ && hasBase_ && blendTime > 0.f;
    // If a blend is interrupted, base_ holds its half-way pose, so the new one continues from
    // there without a jump.
    blendFrom_ = base_;
    blendElapsed_ = 0.f;
    live_ = live;
  }
  Pose pose = target;
  if (blending_) {
    blendElapsed_ += deltaTime;
    const float t = blendElapsed_ / blendTime;
    if (t >= 1.f) {
      blending_ = false;
    } else {
      // With blendTime 0.5 and 0.125 s elapsed, t is 0.25 and eased about 0.156. The target is
      // read anew each step, so the blend follows a moving virtual camera.
      const float eased = t * t * (3.f - 2.f * t);
      pose.position = math::Lerp(blendFrom_.position, target.position, eased);
      pose.rotation = math::Slerp(blendFrom_.rotation, target.rotation, eased);
      pose.fieldOfView = math::Lerp(blendFrom_.fieldOfView, target.fieldOfView, eased);
    }
  }
  // Stored before the noise is added; otherwise a later blend would start from a shaken pose.
  base_ = pose;
  hasBase_ = true;

  glm::vec3 position = pose.position;
  glm::quat rotation = pose.rotation;
  if (live->noise && live->noise->amplitudeGain != 0.f) {
    const CameraNoise& n = *live->noise;
    // Accumulating scaled time, rather than multiplying total time by the frequency, keeps the
    // shake continuous when a gain changes.
    noiseTime_ += static_cast<double>(deltaTime) * n.frequency * n.frequencyGain;
    const glm::vec3 offset{Noise(noiseTime_, 0), Noise(noiseTime_, 1), Noise(noiseTime_, 2)};
    const glm::vec3 turn{Noise(noiseTime_, 3), Noise(noiseTime_, 4), Noise(noiseTime_, 5)};
    // The offset is along the camera's unshaken axes, so this has to come before rotation is
    // changed.
    position += rotation * (offset * n.positionAmplitude * n.amplitudeGain);
    rotation = rotation * math::Euler(turn * n.rotationAmplitude * n.amplitudeGain);
  }
  camera->transform().SetPositionAndRotation(position, rotation);
  camera->fieldOfView = pose.fieldOfView;
}

}  // namespace engine
