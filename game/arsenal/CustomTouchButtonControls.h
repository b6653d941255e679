#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The touch-button layout editor: while it is enabled, pressing the fire, reload, zoom or
// change-weapon button picks it up, it follows the pointer, and letting go stores where all
// four stand. The stored places are put back on the next start.
class CustomTouchButtonControls : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> shootButton;
  engine::Ref<engine::GameObject> reloadButton;
  engine::Ref<engine::GameObject> zoomButton;
  engine::Ref<engine::GameObject> changeWeaponButton;
  glm::vec3 shootButtonStart{0.f};
  glm::vec3 reloadButtonStart{0.f};
  glm::vec3 zoomButtonStart{0.f};
  glm::vec3 changeWeaponButtonStart{0.f};
  bool isDragging = false;
  engine::Ref<engine::GameObject> selectedButton;
  // Buttons are placed in screen points when they sit on a screen canvas; a camera turns the
  // pointer into a world point for buttons in the scene.
  bool screenSpace = true;
  // Presses pick buttons up only while editing; the stored places are put back either way.
  bool editing = true;

  void Start() override;
  void Update() override;

  void LoadButtonPositions();
  void SaveButtonPositions();
  void ResetButtonPositions();
  void StartDragging(engine::GameObject& button);

  // A button's place: the pivot in screen points on a screen canvas, else the world position.
  glm::vec3 PositionOf(const engine::GameObject& button) const;
  void Place(engine::GameObject& button, glm::vec3 position) const;

 private:
  struct Slot {
    engine::Ref<engine::GameObject>* button;
    glm::vec3* start;
    const char* keyX;
    const char* keyY;
  };
  std::array<Slot, 4> Slots();
  bool started_ = false;
};

}  // namespace game
