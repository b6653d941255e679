/*
 * Packs the label's arguments into one entry and hands it to UiSystem, keeping nothing here.
 */
#include "engine/ui/Overlay.h"

#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Overlay::Label(Rect rect, std::string text, glm::vec4 color, int fontSize) {
  UiSystem::Get().AddOverlayLabel({rect, std::move(text), color, fontSize});
}

}  // namespace engine::ui
