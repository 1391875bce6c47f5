#pragma once
// Turns the platform's safe area into four insets in screen pixels (left, right, top, bottom) and
// hands them to the subclass. Per axis it can be switched off, have authored margins subtracted
// (an inset never goes below 0), and mirror the left inset to the right (the bottom one to the
// top) when the safe area reaches the opposite edge. After Initialize it recomputes on every
// orientation change.

#include "host/core/component.h"
#include "host/math/rect.h"

namespace fernwake::ui::safearea {

struct SafeAreaSettings {
  bool horizontal = true;
  float leftMargin = 0, rightMargin = 0;
  bool applyHorizontalEqually = false;
  bool vertical = true;
  float bottomMargin = 0, topMargin = 0;
  bool applyVerticalEqually = false;
};

class SafeAreaHandler : public host::Behaviour {
 public:
  explicit SafeAreaHandler(SafeAreaSettings settings = {})
      : _horizontal(settings.horizontal),
        _leftMargin(settings.leftMargin),
        _rightMargin(settings.rightMargin),
        _applyHorizontalEqually(settings.applyHorizontalEqually),
        _vertical(settings.vertical),
        _bottomMargin(settings.bottomMargin),
        _topMargin(settings.topMargin),
        _applyVerticalEqually(settings.applyVerticalEqually) {}
  ~SafeAreaHandler() override;

  // Follows orientation changes from now on and computes the insets once.
  void Initialize();
  // Recomputes from the platform's current safe area.
  void Refresh();
  // Active: the safe area; inactive: the whole screen (no insets).
  void Toggle(bool active);
  // Computes and applies the insets of a rectangle in screen pixels (origin lower left).
  void UpdateSafeArea(host::Rect safeArea);

 protected:
  virtual void ApplySafeArea(float left, float right, float top, float bottom) = 0;
  void OnDestroy() override { Unsubscribe(); }

 private:
  void Unsubscribe();

  bool _horizontal;
  float _leftMargin, _rightMargin;
  bool _applyHorizontalEqually;
  bool _vertical;
  float _bottomMargin, _topMargin;
  bool _applyVerticalEqually;
  bool _subscribed = false;
};

}  // namespace fernwake::ui::safearea
