#pragma once
// What an element tells the layout about its size on each axis: minimum, preferred and flexible
// size (a value below 0 means "no answer", and a flexible size of 0 takes no extra room), and a
// priority among several such answers on one object (the highest wins). Texts and images answer
// it; layout groups read it. The layout first asks every element for its horizontal input, then
// for its vertical input.
//
// LayoutElement is the component that overrides those answers by hand, or takes its object out
// of its parent group's layout (ignore layout).

#include <vector>

#include "host/core/component.h"

namespace host {

class GameObject;
class RectTransform;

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

// Something that can take its object out of the parent group's layout.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

// What places rectangles: a group places its children, a self controller its own rectangle. The
// layout calls the horizontal placement before the vertical one.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public ILayoutController {};
class ILayoutSelfController : public ILayoutController {};

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore);

  // Every size starts unset (-1), so the other elements on the object answer.
  float minWidth() const override { return minWidth_; }
  float preferredWidth() const override { return preferredWidth_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return layoutPriority_; }

  // Each setter marks the layout for rebuild when the value changes.
  void SetMinWidth(float v) { Set(minWidth_, v); }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
  void SetLayoutPriority(int priority);

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void SetDirty();

 private:
  void Set(float& field, float value);

  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int layoutPriority_ = 1;
};

// The layout components of one object, found once and kept by its rect transform until the
// object's components change. Whether each is enabled is read at the time of use.
struct LayoutComponents {
  template <class I>
  struct Entry {
    I* part;
    const Behaviour* behaviour;  // none for a component that is no behaviour: always on
    bool on() const { return behaviour == nullptr || behaviour->isActiveAndEnabled(); }
  };
  std::vector<Entry<ILayoutElement>> elements;
  // Self controllers first.
  std::vector<Entry<ILayoutController>> controllers;
  std::vector<Entry<ILayoutGroup>> groups;
  std::vector<Entry<ILayoutIgnorer>> ignorers;

  bool hasEnabledGroup() const;
  bool hasEnabledController() const;
  bool ignoresLayout() const;

  // Builds the lists for an object.
  explicit LayoutComponents(const GameObject& object);
};

// The sizes the layout reads for an object: over its enabled layout elements, the answer of the
// highest priority (the largest answer among equals; answers below 0 do not count).
class LayoutUtility {
 public:
  LayoutUtility() = delete;

  struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  // Axis 0 is horizontal, 1 vertical. The preferred size is at least the minimum size. One pass
  // over the object's elements: the way to read more than one size.
  static Sizes GetSizes(const RectTransform& rect, int axis);
  static float GetMinSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).min; }
  static float GetPreferredSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }
  static float GetFlexibleSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).flexible; }

  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

  // The answer of `property` by priority, `fallback` when no element answers; `source` (if given)
  // gets the element whose answer won.
  template <class F>
  static float GetLayoutProperty(const RectTransform& rect, F&& property, float fallback,
                                 ILayoutElement** source = nullptr);
};

}  // namespace host

#include "host/ui/layout_utility_impl.h"
