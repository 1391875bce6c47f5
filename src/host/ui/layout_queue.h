#pragma once
// The layout rebuild queue. Marking a rectangle queues its layout root: the topmost of the chain
// of enabled layout groups above it (or the rectangle itself when it has a layout controller and
// no group above). The canvas update rebuilds every queued root at its layout stage, making the
// four layout calls over the root's tree in this order:
//   1. horizontal input  (children before parents)
//   2. vertical input    (children before parents)
//   3. horizontal placement (parents before children; self controllers before groups)
//   4. vertical placement   (parents before children)
// Inputs descend only through objects with layout elements or a layout group, placements only
// through objects with layout controllers: a group below a plain object is a root of its own.

#include "host/ui/canvas_update.h"
#include "host/core/object.h"

namespace host {

class RectTransform;

class LayoutQueue : public ICanvasElement {
 public:
  explicit LayoutQueue(RectTransform& root);

  static void MarkLayoutForRebuild(RectTransform& rect);
  // Runs the four calls over `root`'s tree now.
  static void ForceRebuildLayoutImmediate(RectTransform& root);

  RectTransform* root() const;

  // ICanvasElement
  void Rebuild(CanvasUpdate stage) override;
  Transform* elementTransform() const override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsElementDestroyed() const override;

 private:
  static void Rebuild(RectTransform& root);
  Ref<RectTransform> root_;
};

}  // namespace host
