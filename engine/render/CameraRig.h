#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Camera;
class VirtualCamera;

// After LateUpdate, puts the main camera where the live virtual camera is. When the live camera
// changes it blends there over blendTime (eased in and out); then it adds the live camera's
// noise as shake. Without a live virtual camera the main camera is left alone.
class CameraRig : public Subsystem {
 public:
  float blendTime = 0.5f;

  static CameraRig& Get();
  // The enabled virtual camera of highest priority; the first made wins a tie.
  VirtualCamera* LiveCamera() const;
  Camera* mainCamera() const;
  std::vector<Camera*> cameras() const;  // enabled, by depth
  bool isBlending() const { return blending_; }

  void Register(Camera& camera);
  void Unregister(Camera& camera);
  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);

  void CameraStep(float deltaTime) override;

 private:
  struct Pose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;
  };

  RefList<Camera> cameras_;
  RefList<VirtualCamera> virtualCameras_;
  Ref<VirtualCamera> live_;
  Pose base_;  // last pose before the shake
  bool hasBase_ = false;
  Pose blendFrom_;
  float blendElapsed_ = 0.f;
  bool blending_ = false;
  double noiseTime_ = 0.0;
};

}  // namespace engine
