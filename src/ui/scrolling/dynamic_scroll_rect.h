#pragma once
// A scroll view that springs (Elastic) only while its content overflows the viewport on a
// scrolling axis; otherwise it is Clamped and its content's x is pinned to a fraction of the
// viewport's width. Each actual switch of the movement type is reported.

#include "host/core/event.h"
#include "host/ui/scroll_view.h"

namespace fernwake::ui {

class DynamicScrollRect : public host::ScrollView {
 public:
  // Authored: the content's x as a fraction of the viewport's width when nothing overflows.
  float _horizontalAnchor = 0;

  void SetHorizontalAnchor(float fraction) { _horizontalAnchor = fraction; }

  host::Event<> MovementTypeChangedEvent;

 protected:
  void OnLateFrame() override;

 private:
  void SetMovementType(MovementType type);
};

}  // namespace fernwake::ui
