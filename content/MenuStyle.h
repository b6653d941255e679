#pragma once

#include <functional>
#include <string_view>

#include <glm/vec4.hpp>

#include "content/UiFactory.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}
namespace game {
class SoundManager;
}

// The look the main menu and its shops share: one palette and the few widgets both build.
namespace content::style {

// Period colours: dark walnut panels, parchment text, brass, field olive and a muted red.
inline constexpr glm::vec4 kWindow{0.10f, 0.085f, 0.06f, 0.92f};
inline constexpr glm::vec4 kStrip{0.07f, 0.06f, 0.045f, 0.85f};
inline constexpr glm::vec4 kRow{0.20f, 0.17f, 0.12f, 0.85f};
inline constexpr glm::vec4 kParchment{0.95f, 0.90f, 0.78f, 1.f};
inline constexpr glm::vec4 kBrass{0.93f, 0.76f, 0.36f, 1.f};
inline constexpr glm::vec4 kGold{1.f, 0.86f, 0.2f, 1.f};
inline constexpr glm::vec4 kOlive{0.33f, 0.38f, 0.20f, 1.f};
inline constexpr glm::vec4 kKhaki{0.46f, 0.40f, 0.25f, 1.f};
inline constexpr glm::vec4 kRed{0.62f, 0.16f, 0.12f, 1.f};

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
                          glm::vec4 colour = kParchment);

}  // namespace content::style
