#pragma once
// Fits a rectangle to the safe area through its anchors (as fractions of the screen), starting at
// its first frame.

#include "host/core/object.h"
#include "host/ui/rect_transform.h"
#include "ui/safearea/safe_area_handler.h"

namespace fernwake::ui::safearea {

class SafeAreaRect : public SafeAreaHandler {
 public:
  // None: the rectangle of the handler's own object.
  explicit SafeAreaRect(host::RectTransform* rectTransform = nullptr, SafeAreaSettings settings = {})
      : SafeAreaHandler(settings), _rectTransform(rectTransform) {}

 protected:
  void OnFirstFrame() override { Initialize(); }
  void ApplySafeArea(float left, float right, float top, float bottom) override;

 private:
  host::Ref<host::RectTransform> _rectTransform;
};

}  // namespace fernwake::ui::safearea
