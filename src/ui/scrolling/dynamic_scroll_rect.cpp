/*
 * Compares content and viewport sizes every late frame, then picks the movement type and, without
 * overflow, pins the content's x.
 */
#include "ui/scrolling/dynamic_scroll_rect.h"

#include "host/ui/rect_transform.h"

namespace fernwake::ui {

void DynamicScrollRect::OnLateFrame() {
  host::ScrollView::OnLateFrame();
  if (!content) return;
  const host::RectTransform& view = viewRect();
  const host::Rect contentRect = content->rect();
  const host::Rect viewportRect = view.rect();
  // Strictly greater: content exactly as wide as the viewport stays Clamped.
  const bool overflow = (horizontal && contentRect.width > viewportRect.width) ||
                        (vertical && contentRect.height > viewportRect.height);
  if (overflow) {
    SetMovementType(MovementType::Elastic);
    return;
  }
  SetMovementType(MovementType::Clamped);
  const host::Vector2 position = content->anchoredPosition();
  const float pinnedX = _horizontalAnchor * view.sizeDelta().x;
  if (position.x != pinnedX) content->SetAnchoredPosition({pinnedX, position.y});
}

void DynamicScrollRect::SetMovementType(MovementType type) {
  // Runs every frame, so this return keeps the event to real switches.
  if (movementType == type) return;
  movementType = type;
  MovementTypeChangedEvent.Raise();
}

}  // namespace fernwake::ui
