/*
 * Presses and drags on-screen controls on a canvas and checks that they reach the same virtual
 * buttons and mouse axes as real devices. The fixture's press, move and release helpers also run
 * the world, and a reader behaviour records what its Update sees, which proves that touches arrive
 * before game code in the same frame. Several controls may hold one button.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchZone.h"
#include "engine/platform/Screen.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Input;

// What a weapon would read in its Update.
class FireReader : public engine::Behaviour {
 public:
  std::vector<bool> downs;
  std::vector<float> mouseX;
  // Stores one entry per frame, so a test can look at the value as it was during Update and not
  // only after the frame.
  void Update() override {
    downs.push_back(Input::GetButtonDown("Fire1"));
    mouseX.push_back(Input::GetAxis("Mouse X"));
  }
};

class TouchKitTest : public uitest::UiTest {
 protected:
  FireReader* reader = world.Create("Reader").AddComponent<FireReader>();

  template <typename T>
  T* Control(glm::vec2 center, glm::vec2 size = {200.f, 200.f}) {
    engine::GameObject& go = Element("Control", center, size);
    go.AddComponent<engine::ui::Image>();
    return go.AddComponent<T>();
  }
};

TEST_F(TouchKitTest, TouchButtonHoldsItsVirtualButtonWhilePressed) {
  auto* fire = Control<engine::TouchButton>({0.f, 0.f});
  auto* second = Control<engine::TouchButton>({500.f, 0.f});
  int downs = 0;
  fire->onDown.AddListener([&] { ++downs; });
  world.Frame();
  // Drops the entries of earlier frames, so the single value expected next belongs to the press.
  reader->downs.clear();

  Press(Screen({0.f, 0.f}), 0);
  EXPECT_EQ(reader->downs, (std::vector<bool>{true}));  // seen in the Update of the same frame
  EXPECT_TRUE(fire->isPressed());
  EXPECT_EQ(downs, 1);
  // Both controls drive "Fire1", which is already held, so the second finger causes no new down.
  Press(Screen({500.f, 0.f}), 1);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  Release(0);  // the other control still holds it
  EXPECT_TRUE(Input::GetButton("Fire1"));
  Release(1);
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  world.Frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));

  second->buttonName = "Reload";
  Press(Screen({500.f, 0.f}), 1);
  EXPECT_TRUE(Input::GetButtonDown("Reload"));
  second->gameObject().SetActive(false);  // switching the control off lets go
  world.Frame();
  EXPECT_TRUE(Input::GetButtonUp("Reload"));
  // The finger lifts from a control that already let go, and this must not disturb the button.
  Release(1);
  EXPECT_FALSE(Input::GetButton("Reload"));
}

TEST_F(TouchKitTest, TouchZoneDragsDriveTheMouseAxesInCanvasUnits) {
  engine::Screen::SetResolution(1280, 720);  // two thirds of the reference: a pixel is 1.5 units
  auto* zone = Control<engine::TouchZone>({0.f, 0.f}, {1000.f, 1000.f});
  zone->buttonName = "Use";
  const glm::vec2 start(640.f, 360.f);

  Press(start);
  EXPECT_TRUE(Input::GetButtonDown("Use"));
  MoveTo(start + glm::vec2(1.f, 0.f));  // from the first pixel, no drag threshold
  // One pixel is 1.5 canvas units, and the axis takes a tenth of that: 0.15.
  EXPECT_FLOAT_EQ(reader->mouseX.back(), 0.15f);
  // Measured from the last position, this is 20 pixels right and 10 down: 30 and -15 units, so 3
  // and -1.5 on the axes.
  MoveTo(start + glm::vec2(21.f, -10.f));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.5f);
  world.Frame();  // a finger at rest turns nothing
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
  EXPECT_TRUE(Input::GetButton("Use"));
  Release();
  EXPECT_TRUE(Input::GetButtonUp("Use"));
  EXPECT_FALSE(zone->isTouched());
}

}  // namespace
