/*
 * SetFillAmount ignores NaN, which would pass through the clamp, and limits other values to 0..1.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) return;
  fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

}  // namespace engine::ui
