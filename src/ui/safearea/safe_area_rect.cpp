#include "ui/safearea/safe_area_rect.h"

#include "host/core/game_object.h"
#include "host/loop/screen.h"

namespace fernwake::ui::safearea {

void SafeAreaRect::ApplySafeArea(float left, float right, float top, float bottom) {
  const float w = static_cast<float>(host::Screen::width());
  const float h = static_cast<float>(host::Screen::height());
  // A screen without a size has no fractions to anchor by.
  if (!(w > 0) || !(h > 0)) return;
  host::RectTransform& rect = _rectTransform != nullptr ? *_rectTransform : host::RectTransform::Ensure(gameObject());
  rect.SetAnchorMin({left / w, bottom / h});
  rect.SetAnchorMax({1 - right / w, 1 - top / h});
}

}  // namespace fernwake::ui::safearea
