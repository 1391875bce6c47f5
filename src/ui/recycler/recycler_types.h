#pragma once
// The records of a virtualised list: an element with its own size, where each element sits in
// the content, and the content's size and anchor.

#include <memory>
#include <vector>

#include "host/math/rect.h"
#include "host/math/vector.h"

namespace fernwake::ui::recycler {

class IRecyclerElement {
 public:
  virtual ~IRecyclerElement() = default;
  // Width and height in canvas units.
  virtual host::Vector2 Size() const = 0;
};

class IRecyclerScrollRect {
 public:
  virtual ~IRecyclerScrollRect() = default;
};

namespace Enums {
enum class ScrollDirection { Horizontal = 0, Vertical = 1 };
enum class LayoutDirection { TopToBottom = 0, LeftToRight = 1 };
}  // namespace Enums

// Rects in content coordinates: origin at the content's pivot, y upwards.
template <class TElement>
struct RecyclerLayoutElement {
  std::shared_ptr<TElement> Element;
  host::Rect ElementRect;
  host::Rect CellRect;

  // Strict overlap: rects that only touch are apart; a rect of negative size counts with its
  // corners swapped.
  bool IsVisible(const host::Rect& viewport) const {
    const auto span = [](float a, float size, float& lo, float& hi) {
      lo = size < 0 ? a + size : a;
      hi = size < 0 ? a : a + size;
    };
    float ax0, ax1, ay0, ay1, bx0, bx1, by0, by1;
    span(ElementRect.x, ElementRect.width, ax0, ax1);
    span(ElementRect.y, ElementRect.height, ay0, ay1);
    span(viewport.x, viewport.width, bx0, bx1);
    span(viewport.y, viewport.height, by0, by1);
    return bx1 > ax0 && bx0 < ax1 && by1 > ay0 && by0 < ay1;
  }
};

template <class TElement>
struct RecyclerLayoutData {
  host::Vector2 Size;
  // The content's pivot and anchors.
  host::Vector2 Anchor;
  std::vector<RecyclerLayoutElement<TElement>> LayoutElements;

  // The element's lower-left corner measured from the content's lower-left corner.
  host::Vector2 GetPositionRelativeToContentBottomLeft(const RecyclerLayoutElement<TElement>& element) const {
    return {Size.x * Anchor.x + element.ElementRect.x, Size.y * Anchor.y + element.ElementRect.y};
  }
};

}  // namespace fernwake::ui::recycler
