/*
 * Latches a flag at the post-layout stage for EnsureLayout to read. Only Disable clears it, so
 * calling Enable again without Disable keeps the earlier answer.
 */
#include "ui/layout/layout_rebuilder.h"

#include "host/ui/canvas.h"

namespace fernwake::ui::layout {

LayoutRebuilder::~LayoutRebuilder() { host::CanvasUpdateRegistry::Unregister(*this); }

void LayoutRebuilder::Enable() { host::CanvasUpdateRegistry::RegisterForLayoutRebuild(*this); }

void LayoutRebuilder::Disable() {
  host::CanvasUpdateRegistry::Unregister(*this);
  _hasRebuiltLayout = false;
}

void LayoutRebuilder::Rebuild(host::CanvasUpdate stage) {
  if (stage == host::CanvasUpdate::PostLayout) _hasRebuiltLayout = true;
}

void LayoutRebuilder::EnsureLayout() {
  // The second test keeps a call made during a rebuild from starting another update inside it.
  if (!_hasRebuiltLayout && !host::CanvasUpdateRegistry::IsRebuildingLayout()) host::Canvas::ForceUpdateCanvases();
}

}  // namespace fernwake::ui::layout
