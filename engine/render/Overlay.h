#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Subsystem.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle on the screen in pixels, from the top-left corner.
struct ScreenRect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

// Immediate-mode drawing over everything else: what components ask for during a frame is drawn
// at the end of that frame and forgotten at the start of the next one.
class Overlay : public Subsystem {
 public:
  enum class Align { Left, Center, Right };

  struct Command {
    enum class Kind { Rect, Texture, Text } kind = Kind::Rect;
    ScreenRect rect;
    glm::vec4 color{1.f};
    std::shared_ptr<Texture> texture;
    std::string text;  // drawn left to right as given: shape Persian text first
    float fontSize = 14.f;
    Align align = Align::Left;
  };

  static void DrawRect(ScreenRect rect, glm::vec4 color);
  static void DrawTexture(ScreenRect rect, const std::shared_ptr<Texture>& texture, glm::vec4 color = glm::vec4(1.f));
  // The text's top line sits at the rectangle's top, aligned inside it horizontally.
  static void DrawText(ScreenRect rect, std::string_view text, glm::vec4 color = glm::vec4(1.f),
                       float fontSize = 14.f, Align align = Align::Left);

  // Size in pixels of the screen drawn on, as the renderer last reported it.
  static float screenWidth();
  static float screenHeight();
  void SetScreenSize(float width, float height) {
    width_ = width;
    height_ = height;
  }

  const std::vector<Command>& commands() const { return commands_; }
  void SampleInput() override { commands_.clear(); }

 private:
  static Overlay& Current();
  std::vector<Command> commands_;
  float width_ = 1920.f;
  float height_ = 1080.f;
};

}  // namespace engine
