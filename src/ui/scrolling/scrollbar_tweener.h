#pragma once
// Shows a scrollbar while its list moves and fades it out afterwards: every scroll puts the fade
// back at its start (the bar shown), moves the bar to the list's position and plays the fade
// again. Dragging the bar scrolls the list. The handle's size is kept within the authored limits.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/ui/canvas_group.h"
#include "host/ui/scroll_view.h"
#include "host/ui/scrollbar.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui {

class ScrollbarTweener : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::ScrollView> _scrollRect;
  host::Ref<host::Scrollbar> _scrollBar;
  // Fades the bar out.
  host::Ref<tweening::Tweener> _tweener;
  float _minHandleSize = 0;
  float _maxHandleSize = 1;
  host::Ref<host::CanvasGroup> _canvasGroup;
  bool _startHidden = true;

  // Bound to the scrollbar's value-changed event where the view is authored: the player drags the bar.
  void OnScrollBarValueChanged(float value);

 protected:
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  void OnScrollRectValueChanged(host::Vector2 position);
  void OnFadeFinished(tweening::Tweener& tweener);
  void ClampHandleSize();

  bool _updatingScrollBar = false;
  bool _subscribed = false;
};

}  // namespace fernwake::ui
