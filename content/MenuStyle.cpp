/*
 * Builds the menu's widgets through the `ui` factory, then overrides their colours and text
 * settings and returns a reference so callers can adjust them further.
 */
#include "content/MenuStyle.h"

#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"

namespace content::style {

using namespace kit::palette;

// The closure keeps its own copies, so it can outlive this call. The two checks are separate:
// without a sound manager, `then` still runs.
std::function<void()> WithSound(engine::Ref<game::SoundManager> sounds, int index, std::function<void()> then) {
  return [sounds, index, then] {
    if (sounds) sounds->UI_SFX(index);
    if (then) then();
  };
}

engine::ui::Button& MenuButton(engine::Transform& parent, std::string_view name, const ui::Box& box,
                               std::string_view label, glm::vec4 colour, std::function<void()> onClick,
                               int fontSize) {
  if (!onClick) onClick = [] {};  // wired later, or not at all
  engine::GameObject& go = ui::Button(parent, name, box, label, colour, std::move(onClick));
  auto* button = go.GetComponent<engine::ui::Button>();
  button->colors.pressedColor = {0.70f, 0.66f, 0.58f, 1.f};
  button->colors.disabledColor = {0.55f, 0.55f, 0.55f, 0.6f};
  // This lookup relies on the factory naming the button's text child "Label"; a rename there must
  // be matched here.
  auto* text = go.transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>();
  text->fontSize = fontSize;
  text->color = kPaper;
  // The text lies over the button, so it leaves the pointer to it.
  text->raycastTarget = false;
  return *button;
}

engine::ui::Text& Caption(engine::Transform& parent, std::string_view name, const ui::Box& box,
                          std::string_view text, int fontSize, engine::ui::TextAnchor anchor, glm::vec4 colour) {
  engine::ui::Text& label = ui::Label(parent, name, box, text, fontSize, anchor, colour);
  label.raycastTarget = false;
  label.rightToLeft = true;
  return label;
}

}  // namespace content::style
