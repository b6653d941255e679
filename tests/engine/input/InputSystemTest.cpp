/*
 * Feeds raw key, mouse, gamepad and touch changes into the input service and reads them back
 * through the static queries that game code uses. Changes wait until a world frame samples them,
 * so each step sets some input, runs a frame and then compares held, down and up. Buttons and axes
 * are checked as mixtures of several devices, and the pointer as the mouse or a finger.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::Input;
using engine::InputSystem;
using engine::KeyCode;

class InputSystemTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  InputSystem& input = world.engine().Service<InputSystem>();

  // One reading of a control. Comparing all three flags together also catches a press that wrongly
  // shows as a release in the same frame.
  struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
  };
  static Seen Key(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
  static Seen Button(const char* name) {
    return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)};
  }
};

TEST_F(InputSystemTest, KeysAreHeldPressedAndReleasedOverFrames) {
  input.SetKey(KeyCode::Space, true);
  EXPECT_EQ(Key(KeyCode::Space), (Seen{false, false, false}));  // not before the frame samples it
  world.Frame();
  EXPECT_EQ(Key(KeyCode::Space), (Seen{true, true, false}));
  world.Frame();
  EXPECT_EQ(Key(KeyCode::Space), (Seen{true, false, false}));
  input.SetKey(KeyCode::Space, false);
  world.Frame();
  EXPECT_EQ(Key(KeyCode::Space), (Seen{false, false, true}));
  world.Frame();
  EXPECT_EQ(Key(KeyCode::Space), (Seen{false, false, false}));

  // A tap between two frames is seen as a press, then a release.
  input.SetKey(KeyCode::Escape, true);
  // Both changes arrive before any frame, so the release is kept back for the next one; applied at
  // once, the tap would never be seen.
  input.SetKey(KeyCode::Escape, false);
  world.Frame();
  EXPECT_EQ(Key(KeyCode::Escape), (Seen{true, true, false}));
  world.Frame();
  EXPECT_EQ(Key(KeyCode::Escape), (Seen{false, false, true}));
}

TEST_F(InputSystemTest, DesktopMapDrivesTheVirtualButtons) {
  struct Case {
    KeyCode key;
    const char* button;
  };
  // Each case goes through press, hold and release, so it leaves its button up for the next.
  for (const Case c : {Case{KeyCode::Mouse0, "Fire1"}, Case{KeyCode::Mouse1, "Fire2"}, Case{KeyCode::E, "Use"},
                       Case{KeyCode::R, "Reload"}}) {
    SCOPED_TRACE(c.button);
    input.SetKey(c.key, true);
    world.Frame();
    EXPECT_EQ(Button(c.button), (Seen{true, true, false}));
    world.Frame();
    EXPECT_EQ(Button(c.button), (Seen{true, false, false}));
    input.SetKey(c.key, false);
    world.Frame();
    EXPECT_EQ(Button(c.button), (Seen{false, false, true}));
  }
  input.SetGamepadButton(engine::GamepadButton::RightTrigger, true);
  input.SetGamepadButton(engine::GamepadButton::Back, true);  // the back key
  world.Frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  input.SetGamepadButton(engine::GamepadButton::RightShoulder, true);  // change gun
  input.SetGamepadButton(engine::GamepadButton::DPadLeft, true);       // the machine gun's position
  world.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha2));
  EXPECT_FALSE(Input::GetKey(KeyCode::Alpha1));

  // Asked twice on purpose: an unknown button reads as not held, and the count below shows that
  // only the first request is logged.
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));
  int warnings = 0;
  // The comparison adds 1 for a matching line and 0 for any other.
  for (const auto& line : engine::Log::Captured()) warnings += line.text == "Input button \"Jump\" is not set up";
  EXPECT_EQ(warnings, 1);
}

TEST_F(InputSystemTest, AxesFromKeysMouseAndStick) {
  input.SetKey(KeyCode::D, true);
  input.SetKey(KeyCode::UpArrow, true);
  // The pointer starts at the origin, so this is a move of 100 and 50 pixels, read as 10 and 5.
  input.SetMousePosition({100.f, 50.f});
  world.Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.f);  // a tenth of the pixels moved this frame
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 5.f);

  // D is still down and gives 1, A gives -1, and the sum is 0.
  input.SetKey(KeyCode::A, true);  // both ways cancel
  // Relative motion uses the same tenth: -3 pixels read as -0.3.
  input.AddMouseMotion({-3.f, 0.f});
  world.Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -0.3f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.f);  // movement counts for its frame only

  input.SetKey(KeyCode::D, false);
  input.SetKey(KeyCode::A, false);
  input.SetGamepadAxis(engine::GamepadAxis::LeftX, -0.5f);
  input.SetGamepadAxis(engine::GamepadAxis::LeftY, 0.1f);  // inside the dead zone
  input.SetGamepadAxis(engine::GamepadAxis::RightX, 1.f);
  // The frame length matters for the stick: fully over for 0.1 seconds gives 15, which is 150 per
  // second. Mouse movement is not scaled by time.
  world.Frame(0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);  // the up arrow is still held
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 15.f);  // a stick turns at a rate per second
}

TEST_F(InputSystemTest, PrimaryPointerIsTheMouseOrTheFirstFinger) {
  input.SetMousePosition({10.f, 20.f});
  input.SetKey(KeyCode::Mouse0, true);
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10.f, 20.f));
  input.SetKey(KeyCode::Mouse0, false);
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // The 3 is the finger's id, while GetTouch takes a place in the list, so this finger is found at
  // 0.
  input.TouchDown(3, {300.f, 400.f});
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
  input.TouchMove(3, {310.f, 400.f});
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(310.f, 400.f));
  // The delta covers one frame: from 300 to 310 across and nothing up or down.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10.f, 0.f));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);  // fingers turn the view through a touch zone
  input.TouchUp(3);
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A lifted finger stays in the list for one frame as Ended and is gone in the next, so code that
  // polls once a frame can see the end.
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  world.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
