/*
 * Serves both directions with one routine by indexing vectors with along and across. It optionally
 * fits the group's length to the children, then measures them and moves a cursor along to place
 * them. Fitting comes first because the own and inner sizes read afterwards depend on it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::Rebuild() {
  const std::vector<RectTransform*> children = Children();
  if (children.empty()) return;
  const int along = vertical_ ? 1 : 0;
  const int across = 1 - along;
  // Sharing out a length that itself follows the children would be circular, so resizeToContent
  // switches the sharing off.
  const bool controlAlong = !resizeToContent && (vertical_ ? childControlHeight : childControlWidth);
  if (resizeToContent) {
    const glm::vec2 size = OwnSize();
    float total = along == 1 ? padding.top + padding.bottom : padding.left + padding.right;
    total += spacing * (static_cast<float>(children.size()) - 1.f);
    for (RectTransform* child : children) total += child->SizeWithin(size)[along];
    FitOwnLength(along, total);
  }
  const glm::vec2 own = OwnSize();
  const glm::vec2 inner = InnerSize(own);
  const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
  const float count = static_cast<float>(children.size());
  // An inner length of 320 with 3 children and spacing 10 gives (320 - 20) / 3 = 100 each.
  const float share = (inner[along] - spacing * (count - 1.f)) / count;

  std::vector<glm::vec2> sizes;
  float total = spacing * (count - 1.f);
  for (RectTransform* child : children) {
    glm::vec2 size = child->SizeWithin(own);
    if (controlAlong) size[along] = share;
    if (controlAcross) size[across] = inner[across];
    sizes.push_back(size);
    total += size[along];
  }

  const glm::vec2 align = AlignmentFractions();
  const glm::vec2 origin{padding.left, padding.top};
  // When the children overflow, the free space is negative and centred or end-aligned content
  // starts before the padding edge.
  float cursor = origin[along] + (inner[along] - total) * align[along];
  for (size_t i = 0; i < children.size(); ++i) {
    glm::vec2 topLeft;
    topLeft[along] = cursor;
    topLeft[across] = origin[across] + (inner[across] - sizes[i][across]) * align[across];
    Place(*children[i], topLeft, sizes[i]);
    cursor += sizes[i][along] + spacing;
  }
}

}  // namespace engine::ui
