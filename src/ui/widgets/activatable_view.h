#pragma once
// The base of views that code shows and hides (timers, watch-video buttons, tab views, the VIP
// animation). Show marks the view as showing and brings it up when it can be seen; Hide clears the
// mark and takes it down. The mark survives the object being switched off and on: disabling takes
// a showing view down (the mark stays), enabling brings it up again without asking CanShow.

#include "host/core/component.h"

namespace fernwake::ui::widgets {

class ActivatableView : public host::Behaviour {
 public:
  // Nothing when already showing. Otherwise marks showing and, when the view is live (enabled on an
  // object active in its hierarchy) and CanShow holds, runs ShowInternal; a view that is not live
  // yet comes up when it is enabled.
  void Show();
  // When showing: clears the mark, then HideInternal.
  void Hide();
  bool IsShowing() const { return _isShowing; }

 protected:
  virtual bool CanShow() const { return true; }
  virtual void ShowInternal() {}
  virtual void HideInternal() {}

  // Derived views that override these call them first.
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _isShowing = false;
};

}  // namespace fernwake::ui::widgets
