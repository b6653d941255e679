/*
 * Drags a tilted model with simulated mouse motion and checks the heading after fixed frames of
 * 0.1 s. The turn is the negated product of axis value, speed and frame time, and applies while
 * the button is held.
 */
#include "game/arsenal/ModelRotator.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/TestWorld.h"

namespace game {
namespace {

// Heading in degrees: 0 along +z, positive towards +x. A tilt about the x axis does not change it.
float Yaw(const engine::GameObject& go) {
  const glm::vec3 f = go.transform().forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(ModelRotatorTest, TurnsAgainstTheDragOnlyWhileThePointerIsHeld) {
  engine::testing::TestWorld world;
  engine::InputSystem& input = engine::Input::system();
  engine::GameObject& model = world.Create("Mauser model");
  model.transform().Rotate({20.f, 0.f, 0.f});  // a tilted model still turns about the world's up
  model.AddComponent<ModelRotator>();
  world.Frame(0.1f);

  input.AddMouseMotion({10.f, 0.f});  // 1 on the axis, not held: no turn
  world.Frame(0.1f);
  EXPECT_NEAR(Yaw(model), 0.f, 1e-3f);

  input.SetKey(engine::KeyCode::Mouse0, true);
  input.AddMouseMotion({10.f, 0.f});
  world.Frame(0.1f);
  EXPECT_NEAR(Yaw(model), -10.f, 1e-3f);  // -(1 × 100 × 0.1)
  // An axis value of -2 turns the model by +20, from -10 to 10.
  input.AddMouseMotion({-20.f, 0.f});
  world.Frame(0.1f);
  EXPECT_NEAR(Yaw(model), 10.f, 1e-3f);
  // The height of the forward direction still matches the 20 degree tilt, so the turns were about
  // the world's up.
  EXPECT_NEAR(model.transform().forward().y, -std::sin(glm::radians(20.f)), 1e-4f);
}

}  // namespace
}  // namespace game
