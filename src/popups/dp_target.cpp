#include "popups/dp_target.h"

#include <algorithm>
#include <string>

#include "foundation/build/game_constants.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/screen.h"

namespace fernwake::popups {

void DPTarget::Initialize(const host::CanvasScaler& canvasScaler) {
  Apply(canvasScaler.ScaleFor({static_cast<float>(host::Screen::width()), static_cast<float>(host::Screen::height())}));
}

void DPTarget::Initialize(const ui::layout::VRNCanvasScaler& canvasScaler) { Apply(canvasScaler.CanvasScaleFactor()); }

host::Vector2 DPTarget::TouchAreaSize(float scaleFactor) const {
  const float size = static_cast<float>(foundation::VRNGameConstants::CurrentDPI()) * Multiplier / scaleFactor;
  const host::Rect target = _targetTransform ? _targetTransform->rect() : host::Rect{};
  // At least the element, at most the maximum; an element above the maximum keeps its own size.
  return {std::max(target.width, std::min(size, _maxSize.x)), std::max(target.height, std::min(size, _maxSize.y))};
}

void DPTarget::Apply(float scaleFactor) {
  host::RectTransform* self = _selfTransform.get();
  if (self == nullptr) return;
  if (!(scaleFactor > 0)) {
    // A size divided by this factor means nothing; the authored touch area stays.
    host::EngineLog::Error("[DPTarget] '" + gameObject().name + "': canvas scale factor " +
                           std::to_string(scaleFactor) + " is not positive; the touch area keeps its size");
    return;
  }
  const host::Vector2 size = TouchAreaSize(scaleFactor);
  self->SetSizeWithCurrentAnchors(host::RectTransform::Axis::Horizontal, size.x);
  self->SetSizeWithCurrentAnchors(host::RectTransform::Axis::Vertical, size.y);
}

}  // namespace fernwake::popups
