#pragma once
// The base of the layout groups: a component that places its object's children.
//
// It keeps the padding, the child alignment and the list of the active layout children (children
// active in the hierarchy with a rect transform and not ignoring layout, in sibling order, taken
// when the horizontal input is calculated). A derived group answers the four layout calls: its
// horizontal and vertical input (reporting its own min, preferred and flexible size per axis with
// SetLayoutInputForAxis) and its horizontal and vertical placement (placing children with
// SetChildAlongAxis).
//
// Arithmetic the derived groups share:
// - alignment on an axis: horizontal (anchor index mod 3) x 0.5, vertical (anchor index div 3)
//   x 0.5, with the text anchors numbered upper-left 0 to lower-right 8;
// - start offset for a required size s on an axis: padding start (left or top) + (own size - s -
//   padding sum on that axis) x alignment on that axis;
// - placing a child: anchored to the group's upper-left corner, at a distance from the left
//   (axis 0) or top (axis 1) edge, optionally with a size.
//
// The group marks its layout for rebuild when enabled or disabled, when its padding or alignment
// changes, when its children change and when its rectangle's size changes while it is the
// outermost group.

#include <vector>

#include "host/core/component.h"
#include "host/math/rect.h"
#include "host/math/text_anchor.h"
#include "host/ui/layout_element.h"

namespace host {

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset padding);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment);

  RectTransform& rectTransform() const;
  // As of the last horizontal input.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  // The base collects the layout children; derived groups call it first.
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override = 0;

  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }
  int layoutPriority() const override { return 0; }

  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }

  float GetAlignmentOnAxis(int axis) const;
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;

  // Marks the layout for rebuild (later, when a layout rebuild is running now).
  void SetDirty();

 protected:
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Anchors the child at the group's upper-left corner and puts it `pos` from the left or top
  // edge, keeping its size or giving it `size`.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  // The group's own size on an axis.
  float RectSize(int axis) const;
  // Whether no enabled layout group is on the parent object.
  bool isRootLayoutGroup() const;

  void OnEnable() override { SetDirty(); }
  void OnDisable() override;
  void OnRectSizeChanged() override;
  void OnChildrenChanged() override { SetDirty(); }

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> rectChildren_;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

}  // namespace host
