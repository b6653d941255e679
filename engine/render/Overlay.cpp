/*
 * Queues draw commands in call order on the current engine's Overlay, where they stay until
 * SampleInput clears them; nothing is drawn here, and nothing is queued while the screen is not
 * shown.
 */
#include "engine/render/Overlay.h"

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

namespace engine {

Overlay& Overlay::Current() { return Engine::Current().Service<Overlay>(); }

float Overlay::screenWidth() { return Current().width_; }
float Overlay::screenHeight() { return Current().height_; }

void Overlay::DrawRect(ScreenRect rect, glm::vec4 color) {
  if (!Screen::shown()) return;  // no one would see it
  Command c;
  c.rect = rect;
  c.color = color;
  Current().commands_.push_back(std::move(c));
}

void Overlay::DrawTexture(ScreenRect rect, const std::shared_ptr<Texture>& texture, glm::vec4 color) {
  if (!texture || !Screen::shown()) return;
  Command c;
  c.kind = Command::Kind::Texture;
  c.rect = rect;
  c.color = color;
  // Sharing ownership keeps the texture alive until the queue is cleared, even if the caller drops
  // it.
  c.texture = texture;
  Current().commands_.push_back(std::move(c));
}

void Overlay::DrawText(ScreenRect rect, std::string_view text, glm::vec4 color, float fontSize, Align align) {
  if (!Screen::shown()) return;
  Command c;
  c.kind = Command::Kind::Text;
  c.rect = rect;
  c.color = color;
  // Copied because the command outlives this call, while the view may point at a temporary string.
  c.text = std::string(text);
  c.fontSize = fontSize;
  c.align = align;
  Current().commands_.push_back(std::move(c));
}

}  // namespace engine
