#pragma once
// Sits on a scroll view and reports when a drag of it begins and ends, so that what floats over the
// list (tooltips) can close.

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/input/event_handlers.h"

namespace fernwake::ui::tooltips {

class ScrollDragChecker : public host::Behaviour, public host::IBeginDragHandler, public host::IEndDragHandler {
 public:
  bool IsDragging() const { return _isDragging; }

  host::Event<> OnBeginDragEvent;
  host::Event<> OnEndDragEvent;

  void OnBeginDrag(host::PointerData& data) override;
  void OnEndDrag(host::PointerData& data) override;

 private:
  bool _isDragging = false;
};

}  // namespace fernwake::ui::tooltips
