/*
 * Covers the desktop input backend in two layers, and is built only where desktop support is on.
 * The first tests call the translation functions directly with SDL codes, axis values and window
 * points. The others build synthetic SDL events, hand them to the backend and run world frames,
 * then read the result through the engine's input queries or through interface elements. Events
 * only queue changes, so a check has to come after a frame. Text input is switched on and off by
 * the backend's own Update, which the last test calls by hand.
 */
#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/desktop/SdlInput.h"
#include "engine/input/desktop/SdlTranslate.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
namespace desktop = engine::desktop;

TEST(SdlTranslateTest, KeysGoByTheirPlaceOnTheKeyboard) {
  // Two physical keys may share one meaning, as Escape and the back key do, and keys without a
  // meaning give None.
  const std::pair<SDL_Scancode, KeyCode> cases[] = {
      {SDL_SCANCODE_A, KeyCode::A},          {SDL_SCANCODE_W, KeyCode::W},
      {SDL_SCANCODE_Z, KeyCode::Z},          {SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDL_SCANCODE_9, KeyCode::Alpha9},     {SDL_SCANCODE_0, KeyCode::Alpha0},
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
      {SDL_SCANCODE_RETURN, KeyCode::Return}, {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
      {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace}, {SDL_SCANCODE_SPACE, KeyCode::Space},
      {SDL_SCANCODE_UP, KeyCode::UpArrow},   {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
      {SDL_SCANCODE_RSHIFT, KeyCode::RightShift}, {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
      {SDL_SCANCODE_F1, KeyCode::None},      {SDL_SCANCODE_UNKNOWN, KeyCode::None},
  };
  for (const auto& [scancode, key] : cases) EXPECT_EQ(desktop::KeyFromSdl(scancode), key) << scancode;
}

TEST(SdlTranslateTest, MouseButtonsControllerButtonsAndSticks) {
  EXPECT_EQ(desktop::MouseButtonFromSdl(SDL_BUTTON_LEFT), KeyCode::Mouse0);
  EXPECT_EQ(desktop::MouseButtonFromSdl(SDL_BUTTON_RIGHT), KeyCode::Mouse1);
  EXPECT_EQ(desktop::MouseButtonFromSdl(SDL_BUTTON_MIDDLE), KeyCode::Mouse2);
  EXPECT_EQ(desktop::MouseButtonFromSdl(SDL_BUTTON_X1), KeyCode::None);

  const std::pair<SDL_GameControllerButton, GamepadButton> buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},   {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
      {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
      {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back}, {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
  };
  for (const auto& [sdl, button] : buttons) EXPECT_EQ(desktop::PadButtonFromSdl(sdl), button) << sdl;
  // A button with no counterpart gives an empty optional, so a caller has to test the result
  // before using it.
  EXPECT_FALSE(desktop::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_GUIDE).has_value());

  EXPECT_EQ(desktop::PadAxisFromSdl(SDL_CONTROLLER_AXIS_RIGHTX), GamepadAxis::RightX);
  // SDL reports triggers as axes but the engine treats them as buttons. A trigger is therefore
  // None as an axis and has its own lookup, which in turn is empty for a stick.
  EXPECT_EQ(desktop::PadAxisFromSdl(SDL_CONTROLLER_AXIS_TRIGGERLEFT), GamepadAxis::None);
  EXPECT_EQ(desktop::PadTriggerFromSdl(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), GamepadButton::RightTrigger);
  EXPECT_FALSE(desktop::PadTriggerFromSdl(SDL_CONTROLLER_AXIS_LEFTX).has_value());
  // Up is positive; SDL's full range stays inside -1..1.
  EXPECT_FLOAT_EQ(desktop::PadAxisValue(SDL_CONTROLLER_AXIS_LEFTY, -32768), 1.f);
  // SDL's range is uneven, -32768 to 32767, yet both ends must come out as exactly one. The sign
  // turns for the vertical axes because SDL counts down as positive.
  EXPECT_FLOAT_EQ(desktop::PadAxisValue(SDL_CONTROLLER_AXIS_RIGHTY, 32767), -1.f);
  EXPECT_FLOAT_EQ(desktop::PadAxisValue(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1.f);
  EXPECT_FLOAT_EQ(desktop::PadAxisValue(SDL_CONTROLLER_AXIS_LEFTX, 0), 0.f);
}

TEST(SdlTranslateTest, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
  EXPECT_EQ(desktop::WindowToScreen({0.f, 0.f}, {1280, 720}, {1280, 720}), glm::vec2(0.f, 720.f));
  // SDL measures from the top and the engine from the bottom, so y becomes 720 - 700 = 20.
  EXPECT_EQ(desktop::WindowToScreen({100.f, 700.f}, {1280, 720}, {1280, 720}), glm::vec2(100.f, 20.f));
  // A HiDPI window: twice the pixels of its points.
  EXPECT_EQ(desktop::WindowToScreen({100.f, 50.f}, {640, 360}, {1280, 720}), glm::vec2(200.f, 620.f));
  // A movement is scaled by 2 and its y turned round, but the window height is not added as it is
  // for a position.
  EXPECT_EQ(desktop::WindowMotionToScreen({3.f, 4.f}, {640, 360}, {1280, 720}), glm::vec2(6.f, -8.f));
  // Finger places are fractions of the window: 0.25 of 1280 is 320, and 0.25 of 720 is 180 from
  // the top, so 540 from the bottom.
  EXPECT_EQ(desktop::FingerToScreen({0.25f, 0.25f}, {1280, 720}), glm::vec2(320.f, 540.f));
  EXPECT_EQ(desktop::FingerToScreen({1.f, 1.f}, {1280, 720}), glm::vec2(1280.f, 0.f));
}

// Synthetic SDL events through the backend into a running engine.
class SdlInputTest : public ::testing::Test {
 protected:
  // The backend is handed the input service of world_, which is why world_ is declared before
  // input_ and outlives it.
  SdlInputTest() : input_(world_.engine().Service<engine::InputSystem>(), nullptr) {
    engine::Screen::SetResolution(1280, 720);
    // Window and drawable have the same size here, so event coordinates differ from screen pixels
    // only in the direction of y.
    input_.SetSizes({1280, 720}, {1280, 720});
  }

  void Send(SDL_Event e) { input_.Handle(e); }
  // The last argument says which mouse sent the event; tests pass SDL_TOUCH_MOUSEID there to
  // imitate the one SDL derives from touches.
  void Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    Send(e);
  }
  void MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    Send(e);
  }
  // SDL sends further key-down events while a key is held, marked as repeats; the flag lets a test
  // produce them.
  void KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    Send(e);
  }
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Send(e);
  }
  void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and one byte is left uncopied, so the text always ends in a zero,
    // even when it is cut to fit.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    Send(e);
  }
  void PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    Send(e);
  }

  engine::testing::TestWorld world_;
  desktop::SdlInput input_;
};

TEST_F(SdlInputTest, TheWheelCountsItsNotchesForOneFrame) {
  struct Case {
    int y;
    Uint32 direction;
    float notches;
  };
  // A flipped wheel reports the opposite sign, so its 1 has to count as -1.
  for (Case c : {Case{1, SDL_MOUSEWHEEL_NORMAL, 1.f}, Case{-2, SDL_MOUSEWHEEL_NORMAL, -2.f},
                 Case{1, SDL_MOUSEWHEEL_FLIPPED, -1.f}}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = c.y;
    e.wheel.direction = c.direction;
    Send(e);
    world_.Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), c.notches) << c.y;
    // No wheel event comes before this frame, so a count left over from the last one would show.
    world_.Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), 0.f);
  }
}

TEST_F(SdlInputTest, MouseFeedsThePointerAndTheMouseAxes) {
  Motion(100, 700);
  MouseButton(SDL_BUTTON_LEFT, true, 100, 700);
  world_.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100.f, 20.f));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f) << "the first place is not a movement";

  // 30 pixels right and 10 up since the last position, of which the axes take a tenth: 3 and 1.
  Motion(130, 690);
  MouseButton(SDL_BUTTON_LEFT, false, 130, 690);
  MouseButton(SDL_BUTTON_RIGHT, true, 130, 690);
  world_.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetButton("Fire2"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.f);

  // The mouse SDL makes up from a finger is not the mouse.
  Motion(600, 100, SDL_TOUCH_MOUSEID);
  MouseButton(SDL_BUTTON_LEFT, true, 600, 100, SDL_TOUCH_MOUSEID);
  world_.Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The pointer keeps the real mouse's last place, 130 across and 720 - 690 = 30 up, not the place
  // of the made-up event.
  EXPECT_EQ(Input::mousePosition(), glm::vec2(130.f, 30.f));
}

TEST_F(SdlInputTest, FingersAreTouchesNumberedFromZeroAndNeverTheMouse) {
  // SDL's finger ids can be any number, so the backend gives out its own from 0 in order of
  // arrival: 9001 becomes 0 and 42 becomes 1.
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // the mouse as a finger: ignored
  world_.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(320.f, 540.f));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the first finger is the primary pointer";
  EXPECT_FALSE(Input::GetButton("Fire1")) << "but not the left mouse button";

  Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f);
  Finger(SDL_FINGERUP, 42, 0.5f, 0.5f);
  world_.Frame();
  // From 0.25 to 0.5 of a width of 1280 is 320 pixels.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(320.f, 0.f));
  EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Ended);
  // A new finger takes the free number.
  Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f);
  // The finger that ended in the last frame has left the list, so the count is 2 again and the
  // newcomer has number 1.
  world_.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(SdlInputTest, KeysControllerAndLosingTheFocus) {
  KeyEvent(SDL_SCANCODE_W, true);
  KeyEvent(SDL_SCANCODE_ESCAPE, true);
  // The trigger is an axis in SDL, and this far in it counts as pressed and drives "Fire1".
  PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 16384);
  world_.Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  // Only the direction is checked, since the amount also depends on the length of the frame.
  EXPECT_GT(Input::GetAxis("Mouse X"), 0.f);

  KeyEvent(SDL_SCANCODE_W, true, true);  // a repeat is no new press
  // A held trigger keeps sending new values; moving while past the press point must not fire a
  // second press.
  PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 31000);
  world_.Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));

  // Put down just before the focus goes, with no frame in between, so the backend has to end a
  // touch that no frame has shown yet.
  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  for (int i = 0; i < 3; ++i) world_.Frame();  // the finger's press and release show a frame each
  // The release events of held keys may go to another window, so losing the focus has to let go of
  // keys, trigger, stick and fingers, or they would stay down.
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, PointerReachesTheInterfaceAndTypingReachesTheFocusedField) {
  engine::GameObject& canvas = engine::GameObject::Create("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  engine::GameObject& button = engine::GameObject::Create("Button", &canvas.transform());
  button.AddComponent<engine::ui::Image>();
  int clicks = 0;
  button.AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
  auto* rect = button.GetComponent<engine::ui::RectTransform>();
  rect->sizeDelta = {400.f, 200.f};
  rect->SetAnchoredPosition({-500.f, 0.f});  // left of the middle of a 1920 x 1080 canvas

  engine::GameObject& entry = engine::GameObject::Create("Entry", &canvas.transform());
  entry.AddComponent<engine::ui::Image>();
  auto* field = entry.AddComponent<engine::ui::InputField>();
  engine::GameObject& label = engine::GameObject::Create("Text", &entry.transform());
  field->textComponent = label.AddComponent<engine::ui::Text>();
  entry.GetComponent<engine::ui::RectTransform>()->sizeDelta = {400.f, 100.f};
  entry.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({500.f, 0.f});
  world_.Frame();

  // The button is at (640 - 333, 360) of a 1280 x 720 window: SDL's y is the same from the top.
  MouseButton(SDL_BUTTON_LEFT, true, 307, 360);
  world_.Frame();
  // The canvas is drawn at two thirds of its size, so 500 units left of the middle are 333 pixels:
  // 640 - 333 = 307. Press and release need a frame each to make a click.
  MouseButton(SDL_BUTTON_LEFT, false, 307, 360);
  world_.Frame();
  EXPECT_EQ(clicks, 1);

  // If this were kept for later, it would turn up in front of the word expected below.
  Text("x");  // nobody is editing: not typed
  // The field's middle is 333 pixels right of the centre: 640 + 333 = 973.
  MouseButton(SDL_BUTTON_LEFT, true, 973, 360);
  world_.Frame();
  MouseButton(SDL_BUTTON_LEFT, false, 973, 360);
  // No frame has run since the release was sent, so the press alone gave the field its focus.
  // Update notices that and switches text input on, which has to come before the typing.
  input_.Update();
  EXPECT_TRUE(input_.textInput());
  Text("سلام");
  world_.Frame();
  EXPECT_EQ(field->text(), "سلام");
  KeyEvent(SDL_SCANCODE_BACKSPACE, true);
  world_.Frame();
  // Unlike a game key, which ignores repeats, an edited field acts on them. Two deletions take the
  // four-letter word to two letters, and each removes a whole letter although it is two bytes long
  // in UTF-8.
  KeyEvent(SDL_SCANCODE_BACKSPACE, true, true);  // held: deletes again
  world_.Frame();
  EXPECT_EQ(field->text(), "سل");
  KeyEvent(SDL_SCANCODE_BACKSPACE, false);
  // Return ends the editing in the next frame, and the Update after it sees that no field has the
  // focus and switches text input off.
  KeyEvent(SDL_SCANCODE_RETURN, true);
  world_.Frame();
  input_.Update();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(input_.textInput());
}

}  // namespace
#endif
