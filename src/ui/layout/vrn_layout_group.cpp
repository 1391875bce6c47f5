/*
 * Works in two passes per axis, where axis 0 is horizontal and 1 vertical. The calculation adds up
 * or maximises the children's sizes and stores the totals in the base group; the placement reads
 * them back to divide the actual size, so it must come after the calculation of the same axis.
 * Both passes take their figures from GetChildSizes, which keeps totals and placed sizes
 * consistent while the children stay unchanged.
 */
#include "ui/layout/vrn_layout_group.h"

#include <algorithm>

#include "foundation/text/localization.h"
#include "host/math/scalar.h"
#include "host/ui/rect_transform.h"

namespace fernwake::ui::layout {

void VRNLayoutGroup::SetSpacing(float spacing) {
  if (spacing == _spacing) return;
  _spacing = spacing;
  SetDirty();
}

void VRNLayoutGroup::SetFlag(bool& field, bool value) {
  if (field == value) return;
  field = value;
  SetDirty();
}

VRNLayoutGroup::ChildSizes VRNLayoutGroup::GetChildSizes(const host::RectTransform& child, int axis) const {
  const bool control = axis == 0 ? _childControlWidth : _childControlHeight;
  const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
  ChildSizes sizes;
  if (control) {
    const host::LayoutUtility::Sizes s = host::LayoutUtility::GetSizes(child, axis);
    sizes = {s.min, s.preferred, s.flexible};
  } else {
    // An uncontrolled child reports its present size as both min and preferred, so interpolating
    // between the two leaves it alone. Its flexible size stays 0 unless expansion is forced below.
    const host::Rect r = child.rect();
    sizes.min = sizes.preferred = axis == 0 ? r.width : r.height;
  }
  if (forceExpand) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

void VRNLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0);
}

void VRNLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }

void VRNLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }

void VRNLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

void VRNLayoutGroup::CalcAlongAxis(int axis) {
  const float p = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  // True when the axis is the group's own direction: a vertical group on axis 1 or a horizontal
  // one on axis 0.
  const bool along = IsVertical() == (axis == 1);
  float totalMin = p, totalPreferred = p, totalFlexible = 0;
  const auto& children = rectChildren();
  for (const host::RectTransform* child : children) {
    const ChildSizes s = GetChildSizes(*child, axis);
    if (along) {
      totalMin += s.min + _spacing;
      totalPreferred += s.preferred + _spacing;
      totalFlexible += s.flexible;
    } else {
      totalMin = std::max(s.min + p, totalMin);
      totalPreferred = std::max(s.preferred + p, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    }
  }
  // Every child added a spacing, one more than there are gaps: three children of 50 with spacing
  // 10 sum to 180 and are corrected to 170. An empty group added none, so none is taken off.
  if (along && !children.empty()) {
    totalMin -= _spacing;
    totalPreferred -= _spacing;
  }
  // A child may prefer less than its min; raising the total keeps the placement's divisor from
  // going negative.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void VRNLayoutGroup::SetChildrenAlongAxis(int axis) {
  const float size = RectSize(axis);
  const bool control = axis == 0 ? _childControlWidth : _childControlHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const float p = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  const bool along = IsVertical() == (axis == 1);
  const auto& children = rectChildren();
  const int count = static_cast<int>(children.size());
  const bool rtl = IsRtl();

  if (!along) {
    const float inner = size - p;
    for (int k = 0; k < count; ++k) {
      host::RectTransform& child = *children[static_cast<size_t>(rtl ? count - 1 - k : k)];
      // A flexible child asks for the full size and is cut to the room inside the padding. With
      // 100 inside, a preferred size of 80 gives 80, while a min of 120 gives 120 and overflows.
      const ChildSizes s = GetChildSizes(child, axis);
      // The lower bound wins when the two cross.
      const float required = std::max(s.min, std::min(inner, s.flexible > 0 ? size : s.preferred));
      const float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // The child keeps its size and moves within its slot: 60 wide in a slot of 100, at
        // alignment 0.5, it shifts by 20.
        const host::Rect r = child.rect();
        const float current = axis == 0 ? r.width : r.height;
        SetChildAlongAxis(child, axis, start + (required - current) * alignment);
      }
    }
    return;
  }

  const float totalMin = GetTotalMinSize(axis);
  const float totalPreferred = GetTotalPreferredSize(axis);
  const float totalFlexible = GetTotalFlexibleSize(axis);
  float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
  // The stored total includes the padding, while GetStartOffset is given the content alone, as in
  // the branch above.
  if (totalFlexible == 0 && size > totalPreferred) pos = GetStartOffset(axis, totalPreferred - p);
  // Equal totals would divide by zero, hence the test. With totals of 100 min and 200 preferred, a
  // size of 150 gives 0.5, so a child ranging from 20 to 60 gets 40. At size 260 with a flexible
  // total of 3, the multiplier is 20, and a child of flexible 2 gets 40 beyond its preferred size.
  const float lerp = totalMin == totalPreferred ? 0.0f : host::Clamp01((size - totalMin) / (totalPreferred - totalMin));
  const float multiplier = size > totalPreferred && totalFlexible > 0 ? (size - totalPreferred) / totalFlexible : 0.0f;
  for (int k = 0; k < count; ++k) {
    host::RectTransform& child = *children[static_cast<size_t>(rtl ? count - 1 - k : k)];
    const ChildSizes s = GetChildSizes(child, axis);
    const float childSize = s.min + (s.preferred - s.min) * lerp + s.flexible * multiplier;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const host::Rect r = child.rect();
      const float current = axis == 0 ? r.width : r.height;
      SetChildAlongAxis(child, axis, pos + (childSize - current) * alignment);
    }
    // Advances by the child's share, even if an uncontrolled child kept a different size.
    pos += childSize + _spacing;
  }
}

bool CultureHorizontalLayoutGroup::IsRtl() const {
  // Asked afresh on each placement, so a changed culture shows at the next layout; having no
  // culture counts as left to right.
  const foundation::Localization::CulturePtr culture = foundation::Localization::CurrentCulture();
  return culture != nullptr && culture->Info().isRightToLeft;
}

}  // namespace fernwake::ui::layout
