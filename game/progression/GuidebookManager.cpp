/*
 * Fills one shared detail panel from whichever entry list a button handler picks; Start has to
 * find all four panel parts before anything is shown.
 */
#include "game/progression/GuidebookManager.h"

#include "engine/core/Log.h"
#include "engine/text/Shape.h"

namespace game {

void GuidebookManager::Start() {
  if (!detailPanel || !detailImage || !detailText || !detailName) {
    engine::Log::Error("GuidebookManager: set detailPanel, detailImage, detailText and detailName, all four");
    return;
  }
  ready_ = true;
  detailPanel->SetActive(false);
}

void GuidebookManager::ShowDetail(const std::vector<GuideItem>& list, int index) {
  // The index is checked first, so a bad one is logged even when the panel is not set up.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::Log::Error("آرایه یا اندیس نامعتبر است!");
    return;
  }
  if (!ready_) return;
  const GuideItem& item = list[static_cast<size_t>(index)];
  detailImage->sprite = item.image;
  detailText->text = engine::text::Shape(item.description);
  detailName->text = engine::text::Shape(item.name);
  detailPanel->SetActive(true);
}

}  // namespace game
