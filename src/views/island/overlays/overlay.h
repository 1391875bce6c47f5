#pragma once
// World-space overlays: pieces of interface that float over objects of the island on the overlay
// canvas. Every overlay derives from Overlay, which owns the common show and remove animation: its
// tweener plays forwards to show it and backwards to remove it, and the removal ends in the
// overlay's destruction.

#include <utility>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/ui/rect_transform.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {

// Set in the template.
struct OverlayParts {
  // None: the overlay shows and goes without animation.
  host::Ref<ui::tweening::Tweener> tweener{};
  // Read by tutorials that highlight the overlay.
  host::Ref<host::RectTransform> maskTransform{};
};

// How many times one end handler of an overlay is on the end event of the tweener it was put on.
// Stopping a tweener that surely holds none then skips the search, and the handler made only to
// compare with: every new overlay is stopped before its first show. It never counts fewer than
// there are, so a skip is always one that would have found nothing.
class EndHandlerTally {
 public:
  void Added(const ui::tweening::Tweener& tweener) {
    if (&tweener != _on) {
      _on = &tweener;
      _count = 0;
    }
    ++_count;
  }
  void Removed(const ui::tweening::Tweener& tweener) {
    if (&tweener == _on && _count > 0) --_count;
  }
  bool MayBeOn(const ui::tweening::Tweener& tweener) const { return _on != nullptr && (&tweener != _on || _count > 0); }

 private:
  const ui::tweening::Tweener* _on = nullptr;
  int _count = 0;
};

class Overlay : public host::Behaviour {
 public:
  explicit Overlay(OverlayParts parts = {}) : overlayParts(std::move(parts)) {}

  host::RectTransform* MaskTransform() const { return overlayParts.maskTransform.get(); }

  // Without a tweener OnOverlayShown runs at once and the object's active state stays as it is;
  // otherwise the object is activated and the tweener plays forwards.
  virtual void Show();
  // Without a tweener, or when the object is not active in the scene, destroys at once; otherwise
  // plays the tweener backwards and destroys at its end.
  virtual void Remove();

  OverlayParts overlayParts;

 protected:
  // Drops the end handlers and stops the tweener, back at its start pose.
  virtual void TryStopTweener();
  virtual void OnOverlayShown() {}
  // Destroys the overlay's object.
  virtual void OnOverlayRemoved();

  ui::tweening::Tweener* OverlayTweener() const { return overlayParts.tweener.get(); }

 private:
  void OnShowFinished(ui::tweening::Tweener& tweener);
  void OnRemoveFinished(ui::tweening::Tweener& tweener);

  EndHandlerTally _showHandler;
  EndHandlerTally _removeHandler;
};

}  // namespace fernwake::views
