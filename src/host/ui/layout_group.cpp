/*
 * Collects the children a layout group places, holds the totals a derived group reports, and turns
 * edge distances into anchored positions. The horizontal input must run first, since it fills the
 * child list that later steps read. The stored totals are then answered as the group's own sizes,
 * for a parent group to read.
 */
#include "host/ui/layout_group.h"

#include "host/core/fast_cast.h"
#include "host/core/game_object.h"
#include "host/ui/canvas_update.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_transform.h"

namespace host {

RectTransform& LayoutGroup::rectTransform() const { return RectTransform::Ensure(gameObject()); }

void LayoutGroup::SetPadding(RectOffset padding) {
  if (padding == padding_) return;
  padding_ = padding;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  if (alignment == childAlignment_) return;
  childAlignment_ = alignment;
  SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (GameObject* child : gameObject().Children()) {
    if (!child->activeInHierarchy()) continue;
    auto* rect = FastCast<RectTransform>(&child->transform());
    // A switched-off ignorer does not count, so its object is still laid out.
    if (rect == nullptr || rect->layoutComponents().ignoresLayout()) continue;
    rectChildren_.push_back(rect);
  }
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int index = static_cast<int>(childAlignment_);
  // Anchor index 5, the right end of the middle row, gives 5 % 3 = 2, so 1.0 across, and 5 / 3 =
  // 1, so 0.5 down.
  return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float start = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
  const float paddingSum = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  // Width 200, padding 10 left and 20 right, required 100, centred: 10 + (200 - 100 - 30) x 0.5 =
  // 45. Content that does not fit makes the bracket negative, so a required 250 starts at -30,
  // outside the padding.
  return start + (RectSize(axis) - requiredSpaceWithoutPadding - paddingSum) * GetAlignmentOnAxis(axis);
}

float LayoutGroup::RectSize(int axis) const {
  const Rect r = rectTransform().rect();
  return axis == 0 ? r.width : r.height;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  // The size is read before the other overload moves the anchors, as a stretched child's size
  // depends on them.
  const Rect r = child.rect();
  SetChildAlongAxis(child, axis, pos, axis == 0 ? r.width : r.height);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // Upper-left anchors: x grows to the right from the left edge, y downwards from the top.
  if (child.anchorMin() != Vector2{0, 1}) child.SetAnchorMin({0, 1});
  if (child.anchorMax() != Vector2{0, 1}) child.SetAnchorMax({0, 1});
  Vector2 sizeDelta = child.sizeDelta();
  float& s = axis == 0 ? sizeDelta.x : sizeDelta.y;
  if (s != size) {
    s = size;
    child.SetSizeDelta(sizeDelta);
  }
  const Vector2 pivot = child.pivot();
  Vector2 anchored = child.anchoredPosition();
  if (axis == 0) {
    anchored.x = pos + size * pivot.x;
  } else {
    // Y grows upwards, hence the signs: pos 10, size 40 and pivot 0.5 give -10 - 20 = -30.
    anchored.y = -pos - size * (1 - pivot.y);
  }
  if (anchored != child.anchoredPosition()) child.SetAnchoredPosition(anchored);
}

bool LayoutGroup::isRootLayoutGroup() const {
  const GameObject* parent = gameObject().Parent();
  const auto* rect = parent != nullptr ? FastCast<const RectTransform>(&parent->transform()) : nullptr;
  return rect == nullptr || !rect->layoutComponents().hasEnabledGroup();
}

void LayoutGroup::SetDirty() {
  // Changes made while inactive are not lost: OnEnable marks the layout again.
  if (!isActiveAndEnabled()) return;
  // Queued during a rebuild, the canvas cycle keeps it for the next update.
  LayoutQueue::MarkLayoutForRebuild(rectTransform());
}

// Marks directly because SetDirty turns away a group that is no longer active and enabled.
void LayoutGroup::OnDisable() { LayoutQueue::MarkLayoutForRebuild(rectTransform()); }

void LayoutGroup::OnRectSizeChanged() {
  // A nested group is resized by its parent's placement, within a rebuild that already covers it.
  if (isRootLayoutGroup()) SetDirty();
}

}  // namespace host
