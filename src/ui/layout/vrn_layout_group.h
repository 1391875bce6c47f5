#pragma once
// Layout groups that line their children up along one axis, optionally in reverse order.
//
// A group reports, along its direction, the sum of its children's sizes with the spacing between
// them and, across it, the largest child; both with the padding. Placing along the direction
// spreads the room between the children's min and preferred sizes, hands what is left over to the
// flexible children in proportion, and aligns the block by the child alignment when no child is
// flexible. With IsRtl the children are visited last to first, so the last child stands at the
// start edge.

#include "host/ui/layout_group.h"

namespace fernwake::ui::layout {

class VRNLayoutGroup : public host::LayoutGroup {
 public:
  virtual bool IsVertical() const = 0;
  virtual bool IsRtl() const = 0;

  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing);
  bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
  void SetChildForceExpandWidth(bool expand) { SetFlag(_childForceExpandWidth, expand); }
  bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
  void SetChildForceExpandHeight(bool expand) { SetFlag(_childForceExpandHeight, expand); }
  bool ChildControlWidth() const { return _childControlWidth; }
  void SetChildControlWidth(bool control) { SetFlag(_childControlWidth, control); }
  bool ChildControlHeight() const { return _childControlHeight; }
  void SetChildControlHeight(bool control) { SetFlag(_childControlHeight, control); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  struct ChildSizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  ChildSizes GetChildSizes(const host::RectTransform& child, int axis) const;
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);
  void SetFlag(bool& field, bool value);

  float _spacing = 0;
  bool _childForceExpandWidth = false;
  bool _childForceExpandHeight = false;
  bool _childControlWidth = true;
  bool _childControlHeight = true;
};

// Left to right in every language: rows whose code places or finds a child by its index (a
// reward list snaps item i to the centre at i pitches).
class HorizontalLayoutGroup : public VRNLayoutGroup {
 public:
  bool IsVertical() const override { return false; }
  bool IsRtl() const override { return false; }
};

// Left to right, or right to left for a language written that way.
class CultureHorizontalLayoutGroup : public VRNLayoutGroup {
 public:
  bool IsVertical() const override { return false; }
  bool IsRtl() const override;
};

// Right to left: the last child at the left edge.
class ReverseHorizontalLayoutGroup : public VRNLayoutGroup {
 public:
  bool IsVertical() const override { return false; }
  bool IsRtl() const override { return true; }
};

// Bottom to top: the last child at the top edge.
class ReverseVerticalLayoutGroup : public VRNLayoutGroup {
 public:
  bool IsVertical() const override { return true; }
  bool IsRtl() const override { return true; }
};

}  // namespace fernwake::ui::layout
