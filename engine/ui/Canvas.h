#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

// The root of an interface. Over the screen (the default) it is laid out at a 1920 x 1080
// reference and scaled with the screen: the scale blends the width ratio and the height ratio
// (geometrically) by matchWidthOrHeight. Canvases draw in sortingOrder, higher on top. A
// canvas below another element counts as a plain element of the outer canvas.
//
// In world space the canvas is a flat rectangle in the scene (its RectTransform's sizeDelta,
// in canvas units, around its pivot), placed by its transform: one canvas unit is one scene
// unit times the transform's scale. It is drawn in the 3D pass, hidden by what stands in
// front of it, and takes no pointer events. With faceCamera the plane turns to the camera
// every frame instead of following the transform's rotation.
class Canvas : public Behaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  bool faceCamera = false;
  glm::vec2 referenceResolution{1920.f, 1080.f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }
  float scaleFactor() const;
  float ScaleFor(glm::vec2 screen) const;
  glm::vec2 size() const;  // the screen in canvas units
  bool isRootCanvas() const;

  // From the canvas plane (the points its elements report, y up, origin at the canvas pivot)
  // to the scene. cameraRotation turns a faceCamera canvas; without it the transform's
  // rotation holds.
  glm::mat4 PlaneToWorld(const glm::quat* cameraRotation = nullptr) const;
  // A point of the plane in the scene.
  glm::vec3 PlanePointToWorld(glm::vec2 planePoint, const glm::quat* cameraRotation = nullptr) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
