#include "engine/input/InputMap.h"

namespace engine {

InputMap InputMap::Desktop() {
  using K = KeyCode;
  using B = GamepadButton;
  InputMap map;
  map.buttons = {
      {"Fire1", {K::Mouse0}, {B::RightTrigger}},
      {"Fire2", {K::Mouse1}, {B::LeftTrigger}},
      {"Use", {K::E}, {B::North}},
      {"Reload", {K::R}, {B::West}},
  };
  AxisBinding horizontal{.name = "Horizontal", .negative = K::A, .positive = K::D,
                         .altNegative = K::LeftArrow, .altPositive = K::RightArrow,
                         .pad = GamepadAxis::LeftX};
  AxisBinding vertical{.name = "Vertical", .negative = K::S, .positive = K::W,
                       .altNegative = K::DownArrow, .altPositive = K::UpArrow,
                       .pad = GamepadAxis::LeftY};
  AxisBinding mouseX{.name = "Mouse X", .pointer = PointerAxis::X, .pad = GamepadAxis::RightX, .padScale = 150.f};
  AxisBinding mouseY{.name = "Mouse Y", .pointer = PointerAxis::Y, .pad = GamepadAxis::RightY, .padScale = 150.f};
  map.axes = {horizontal, vertical, mouseX, mouseY};
  // In battle the right shoulder changes gun and the pad's arrows pick a position by where it
  // lies on the line (up the rifle's, left the machine gun's, down the field gun's, right the
  // sniper's); the same arrows walk menus and panels like the arrow keys.
  map.padKeys = {{B::Back, K::Escape},        {B::East, K::Escape},          {B::South, K::Space},
                 {B::RightShoulder, K::Q},    {B::DPadUp, K::Alpha1},        {B::DPadLeft, K::Alpha2},
                 {B::DPadDown, K::Alpha3},    {B::DPadRight, K::Alpha4},     {B::DPadUp, K::UpArrow},
                 {B::DPadDown, K::DownArrow}, {B::DPadLeft, K::LeftArrow},   {B::DPadRight, K::RightArrow}};
  return map;
}

}  // namespace engine
