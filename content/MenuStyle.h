#pragma once

#include <functional>
#include <string_view>

#include <glm/vec4.hpp>

#include "content/UiFactory.h"
#include "content/kit/Palette.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}
namespace game {
class SoundManager;
}

// The few widgets the main menu and its shops both build, in the game's palette.
namespace content::style {

// Indices of the menu's interface sounds.
enum Sfx { kClick = 0, kBack = 1, kOpen = 2, kError = 3, kChime = 6 };

// Plays interface sound `index`, then runs `then`; a sound manager gone by then is skipped.
std::function<void()> WithSound(engine::Ref<game::SoundManager> sounds, int index, std::function<void()> then = {});

// A button with parchment text and the menu's pressed and disabled shades; without a handler
// it does nothing until one is wired.
engine::ui::Button& MenuButton(engine::Transform& parent, std::string_view name, const ui::Box& box,
                               std::string_view label, glm::vec4 colour, std::function<void()> onClick,
                               int fontSize = 40);

// A right-to-left label that takes no pointer.
engine::ui::Text& Caption(engine::Transform& parent, std::string_view name, const ui::Box& box,
                          std::string_view text, int fontSize,
                          engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleRight,
                          glm::vec4 colour = kit::palette::kPaper);

}  // namespace content::style
