#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A 1920 x 1080 screen with one canvas (scale 1, so canvas units are screen points) and
// helpers to build elements and to press the screen.
class UiTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::InputSystem& input = world.engine().Service<engine::InputSystem>();
  engine::GameObject& canvasObject = world.Create("Canvas");
  engine::ui::Canvas* canvas = canvasObject.AddComponent<engine::ui::Canvas>();

  // An element centred at `center` (canvas units, from the canvas centre) of that size.
  engine::GameObject& Element(std::string_view name, engine::GameObject& parent, glm::vec2 center,
                              glm::vec2 size = {100.f, 100.f}) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent.transform());
    auto* rt = go.AddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(center);
    return go;
  }
  engine::GameObject& Element(std::string_view name, glm::vec2 center, glm::vec2 size = {100.f, 100.f}) {
    return Element(name, canvasObject, center, size);
  }
  // A screen point from canvas-centre coordinates on the 1920 x 1080 screen.
  static glm::vec2 Screen(glm::vec2 fromCenter) { return glm::vec2(960.f, 540.f) + fromCenter; }

  void Press(glm::vec2 screenPoint, int finger = 0) {
    input.TouchDown(finger, screenPoint);
    world.Frame();
  }
  void MoveTo(glm::vec2 screenPoint, int finger = 0) {
    input.TouchMove(finger, screenPoint);
    world.Frame();
  }
  void Release(int finger = 0) {
    input.TouchUp(finger);
    world.Frame();
  }
  void Tap(glm::vec2 screenPoint) {
    Press(screenPoint);
    Release();
  }
};

}  // namespace uitest
