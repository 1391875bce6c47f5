#pragma once
// What an element tells the layout about its size on each axis: minimum, preferred and flexible
// size (a flexible size of 0 or below takes no extra room), and a priority among several such
// answers on one object (the highest wins). Texts and images answer it; layout groups read it.
// The layout first asks every element for its horizontal input, then for its vertical input.

namespace host {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;

  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;

  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  virtual int layoutPriority() const = 0;
};

}  // namespace host
