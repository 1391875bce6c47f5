#pragma once
// Watches the canvas update for one transform: tells whether a layout pass has reached its
// post-layout stage since it was enabled, and forces a canvas update when none has, so rect sizes
// read afterwards are laid out.

#include "host/core/object.h"
#include "host/core/transform.h"
#include "host/ui/canvas_update.h"

namespace fernwake::ui::layout {

class LayoutRebuilder final : public host::ICanvasElement {
 public:
  explicit LayoutRebuilder(host::Transform& transform) : transform(&transform) {}
  ~LayoutRebuilder() override;
  LayoutRebuilder(const LayoutRebuilder&) = delete;
  LayoutRebuilder& operator=(const LayoutRebuilder&) = delete;

  // Registers for the next layout rebuild of the canvases.
  void Enable();
  // Unregisters and forgets the last pass.
  void Disable();
  // Updates every canvas now unless a pass has run since Enable or a layout rebuild is running.
  void EnsureLayout();
  bool HasRebuiltLayout() const { return _hasRebuiltLayout; }

  void Rebuild(host::CanvasUpdate stage) override;
  host::Transform* elementTransform() const override { return transform.get(); }
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsElementDestroyed() const override { return transform == nullptr; }

 private:
  host::Ref<host::Transform> transform;
  bool _hasRebuiltLayout = false;
};

}  // namespace fernwake::ui::layout
