#pragma once
// A virtualised list or grid on the scroll view: the content holds one layout record per element
// but only the element views that overlap the viewport. Views that scroll out go back to a
// first-in first-out pool and are reused for elements that scroll in; the list never destroys
// them. The layout is computed once per element list (see RecyclerScrollRectLayoutUtility); a
// scroll step costs one overlap test per element and a bind per newly shown element.
//
// A concrete list derives from it and binds an element to a view (InitializeElementView) and
// unbinds it (DeinitializeElementView). The content is pinned at its top (vertical lists) or
// left (horizontal ones); a content smaller than the viewport sits in it by the content
// alignment and does not scroll. Calls that need elements before Initialize log a warning and do
// nothing.

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/values/friendly_type_name.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/math/rect.h"
#include "host/math/scalar.h"
#include "host/math/text_anchor.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_view.h"
#include "ui/recycler/recycler_scroll_rect_layout_utility.h"
#include "ui/recycler/recycler_types.h"
#include "ui/recycler/utilities.h"

namespace fernwake::ui::recycler {

// What a list is authored with. The scroll view's content, viewport and axis flags are part of
// it, as the list remembers the axis flags when it is created.
template <class TElementView>
struct RecyclerScrollRectSettings {
  host::RectTransform* content = nullptr;
  host::RectTransform* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  Enums::ScrollDirection scrollDirection = Enums::ScrollDirection::Horizontal;
  Enums::LayoutDirection layoutDirection = Enums::LayoutDirection::TopToBottom;
  host::TextAnchor contentAlignment = host::TextAnchor::MiddleCenter;
  int columns = 1;
  host::RectOffset padding{};
  host::Vector2 spacing{};
  // Made under the content when the pool is empty.
  std::optional<host::Template<TElementView>> viewTemplate{};
  host::TextAnchor elementAlignment = host::TextAnchor::MiddleCenter;
  bool forceExpand = false;
};

template <class TElement, class TElementView>
class RecyclerScrollRect : public host::ScrollView, public IRecyclerScrollRect {
  static_assert(std::is_base_of_v<IRecyclerElement, TElement>, "elements are recycler elements");
  static_assert(std::is_base_of_v<host::Component, TElementView>, "views are components");

 public:
  using ElementPtr = std::shared_ptr<TElement>;
  using ElementList = std::vector<ElementPtr>;
  using ScrollToElementEventHandler = std::function<void()>;

  explicit RecyclerScrollRect(RecyclerScrollRectSettings<TElementView> settings)
      : _scrollDirection(settings.scrollDirection),
        _layoutDirection(settings.layoutDirection),
        _contentAlignment(settings.contentAlignment),
        _columns(settings.columns),
        _padding(settings.padding),
        _spacing(settings.spacing),
        _viewTemplate(std::move(settings.viewTemplate)),
        _elementAlignment(settings.elementAlignment),
        _forceExpand(settings.forceExpand) {
    content = settings.content;
    viewport = settings.viewport;
    horizontal = settings.horizontal;
    vertical = settings.vertical;
  }

  const std::optional<ElementList>& Elements() const { return _elements; }
  bool IsInitialized() const { return _elements.has_value(); }
  const std::optional<RecyclerLayoutData<TElement>>& LayoutData() const { return _layoutData; }
  // The view shown for an element index, or none.
  TElementView* VisibleView(int index) const {
    const auto it = _visibleElementViews.find(index);
    return it != _visibleElementViews.end() ? it->second.get() : nullptr;
  }
  size_t VisibleViewCount() const { return _visibleElementViews.size(); }
  size_t PooledViewCount() const { return _objectPool.size(); }
  bool ScrollingAllowed() const { return _scrollingAllowed; }
  bool ScrollingEnabled() const { return _scrollingEnabled; }
  int Columns() const { return _columns; }

  void Initialize(ElementList elements) {
    Deinitialize();
    _elements = std::move(elements);
    UpdateLayout();
  }

  virtual void Deinitialize() {
    StopScrollRoutine();
    _elements.reset();
    _layoutData.reset();
    for (auto& [index, view] : _visibleElementViews) {
      if (view == nullptr) continue;
      DeinitializeElementView(*view);
      Pool(*view);
    }
    _visibleElementViews.clear();
  }

  void ToggleScrolling(bool active) {
    _scrollingEnabled = active;
    ApplyAxisFlags();
  }

  // Scrolls at once; the element's view when it is shown afterwards.
  TElementView* ScrollToElement(const ElementPtr& element) {
    if (!IsInitialized()) {
      WarnNotInitialized("ScrollToElement");
      return nullptr;
    }
    return ScrollToElement(IndexOf(element));
  }

  TElementView* ScrollToElement(int index) {
    if (!IsInitialized()) {
      WarnNotInitialized("ScrollToElement");
      return nullptr;
    }
    if (_elements->empty()) return nullptr;
    StopScrollRoutine();
    index = ClampIndex(index);
    ScrollToNormalizedPosition(NormalizedPositionOf(index));
    return VisibleView(index);
  }

  void ScrollToElementOverTime(const ElementPtr& element, float duration, ScrollToElementEventHandler callback = {}) {
    if (!IsInitialized()) {
      WarnNotInitialized("ScrollToElementOverTime");
      return;
    }
    ScrollToElementOverTime(IndexOf(element), duration, std::move(callback));
  }

  void ScrollToElementOverTime(int index, float duration, ScrollToElementEventHandler callback = {}) {
    if (!IsInitialized()) {
      WarnNotInitialized("ScrollToElementOverTime");
      return;
    }
    if (_elements->empty()) return;
    index = ClampIndex(index);
    const host::Vector2 target = NormalizedPositionOf(index);
    StopScrollRoutine();
    host::Routine routine = ScrollOverTime(normalizedPosition(), target, duration, std::move(callback));
    // Set before the start: the first step may already finish and forget it.
    _scrollRoutine = routine;
    StartRoutine(routine);
  }

  // The authored padding plus extra insets (the safe area), side by side.
  void UpdateDynamicPadding(host::RectOffset extra) {
    _dynamicPadding = host::RectOffset{_padding.left + extra.left, _padding.right + extra.right,
                                       _padding.top + extra.top, _padding.bottom + extra.bottom};
    if (IsInitialized()) UpdateLayout();
  }

  void SetColumns(int columns) {
    _columns = columns;
    if (IsInitialized()) {
      ElementList elements = *_elements;
      Initialize(std::move(elements));
    }
  }

  using host::ScrollView::EnsureLayoutHasRebuilt;

 protected:
  virtual void InitializeElementView(TElementView& view, const ElementPtr& element) = 0;
  virtual void DeinitializeElementView(TElementView& view) = 0;

  void OnCreate() override {
    host::ScrollView::OnCreate();
    _isHorizontal = horizontal;
    _isVertical = vertical;
  }

  // Every move of the content shows and hides views.
  void SetContentAnchoredPosition(host::Vector2 position) override {
    host::ScrollView::SetContentAnchoredPosition(position);
    UpdateVisibleElements();
  }

  void UpdateVisibleElements() {
    if (!IsInitialized() || !_layoutData || content == nullptr) return;
    EnsureLayoutHasRebuilt();
    const host::Rect viewport = viewRect().rect();
    const host::Vector3 offset = content->localPosition();
    const host::Rect view{viewport.x - offset.x, viewport.y - offset.y, viewport.width, viewport.height};

    bool changed = false;
    const auto& layoutElements = _layoutData->LayoutElements;
    // Both run in element order: walk the shown views alongside.
    auto shown = _visibleElementViews.begin();
    for (size_t i = 0; i < layoutElements.size(); ++i) {
      const int index = static_cast<int>(i);
      const bool isShown = shown != _visibleElementViews.end() && shown->first == index;
      const bool visible = layoutElements[i].IsVisible(view);
      if (isShown && !visible) {
        if (TElementView* v = shown->second.get()) {
          DeinitializeElementView(*v);
          Pool(*v);
        }
        const auto next = std::next(shown);
        _spareNodes.push_back(_visibleElementViews.extract(shown));
        _spareNodes.back().mapped() = nullptr;
        shown = next;
        changed = true;
      } else if (!isShown && visible) {
        if (TElementView* v = TakeView()) {
          if (_spareNodes.empty()) {
            _visibleElementViews.emplace_hint(shown, index, host::Ref<TElementView>(v));
          } else {
            auto node = std::move(_spareNodes.back());
            _spareNodes.pop_back();
            node.key() = index;
            node.mapped() = host::Ref<TElementView>(v);
            _visibleElementViews.insert(shown, std::move(node));
          }
          Place(*v, layoutElements[i]);
          changed = true;
        }
      } else if (isShown) {
        ++shown;
      }
    }
    // Shown views stand in element order among the content's children.
    if (changed) {
      for (auto& [index, view] : _visibleElementViews) {
        if (view != nullptr) view->gameObject().transform().SetAsLastSibling();
      }
    }
  }

 private:
  void UpdateLayout() {
    const host::RectOffset padding = _dynamicPadding.value_or(_padding);
    _layoutData = RecyclerScrollRectLayoutUtility<TElement>::CalculateLayout(
        *_elements, _scrollDirection, _layoutDirection, _contentAlignment, _columns, padding, _spacing,
        _elementAlignment, _forceExpand);
    EnsureLayoutHasRebuilt();
    InitializeContentTransform(_layoutData->Size, _layoutData->Anchor);
    // A new padding moves the elements: views that stay shown follow (they keep their binding).
    for (auto& [index, view] : _visibleElementViews) {
      if (view != nullptr) PlaceRect(*view, _layoutData->LayoutElements[static_cast<size_t>(index)]);
    }
    UpdateVisibleElements();
    SetDirty();
  }

  void InitializeContentTransform(host::Vector2 size, host::Vector2 anchor) {
    if (content == nullptr) return;
    content->SetPivot(anchor);
    content->SetAnchorMin(anchor);
    content->SetAnchorMax(anchor);
    content->SetSizeDelta(size);
    const host::Rect view = viewRect().rect();
    _scrollingAllowed = (_isHorizontal && size.x >= view.width) || (_isVertical && size.y >= view.height);
    ApplyAxisFlags();
    if (!_scrollingAllowed) {
      const host::Vector2 point = Utilities::TextAnchorToAnchor(_contentAlignment);
      content->SetAnchoredPosition({(point.x - anchor.x) * (view.width - size.x), (point.y - anchor.y) * (view.height - size.y)});
    }
  }

  void ApplyAxisFlags() {
    const bool on = _scrollingAllowed && _scrollingEnabled;
    horizontal = on && _isHorizontal;
    vertical = on && _isVertical;
  }

  // Brings the element's lower-left corner to the viewport's as far as the content allows.
  host::Vector2 NormalizedPositionOf(int index) {
    EnsureLayoutHasRebuilt();
    const RecyclerLayoutData<TElement>& data = *_layoutData;
    const host::Vector2 p = data.GetPositionRelativeToContentBottomLeft(data.LayoutElements[static_cast<size_t>(index)]);
    const host::Rect view = viewRect().rect();
    // Content exactly as long as the viewport has no room to scroll: 0 on that axis.
    const auto axis = [](float position, float hidden) { return hidden == 0 ? 0.0f : host::Clamp01(position / hidden); };
    return {axis(p.x, data.Size.x - view.width), axis(p.y, data.Size.y - view.height)};
  }

  void ScrollToNormalizedPosition(host::Vector2 target) {
    SetVelocity({});
    SetNormalizedPosition(target);
    UpdateVisibleElements();
  }

  host::Routine ScrollOverTime(host::Vector2 from, host::Vector2 target, float duration, ScrollToElementEventHandler callback) {
    float t = 0;
    while (t < duration) {
      t += host::Host::Get().clocks().deltaTime;
      const float k = host::Clamp01(t / duration);
      ScrollToNormalizedPosition({from.x + (target.x - from.x) * k, from.y + (target.y - from.y) * k});
      co_yield host::NextFrame{};
    }
    _scrollRoutine.reset();
    ScrollToNormalizedPosition(target);
    UpdateVisibleElements();
    if (callback) callback();
  }

  void StopScrollRoutine() {
    if (!_scrollRoutine) return;
    StopRoutine(*_scrollRoutine);
    _scrollRoutine.reset();
  }

  int IndexOf(const ElementPtr& element) const {
    const auto it = std::find(_elements->begin(), _elements->end(), element);
    return it == _elements->end() ? -1 : static_cast<int>(it - _elements->begin());
  }
  int ClampIndex(int index) const { return std::clamp(index, 0, static_cast<int>(_elements->size()) - 1); }

  void WarnNotInitialized(const char* context) const {
    host::EngineLog::Warning(std::string("Failed ") + context + ", since this " + foundation::GetFriendlyName(typeid(*this)) +
                             " is not yet initialized!");
  }

  // The oldest pooled view, or a new one under the content; activated.
  TElementView* TakeView() {
    while (!_objectPool.empty()) {
      host::Ref<TElementView> view = std::move(_objectPool.front());
      _objectPool.erase(_objectPool.begin());
      if (view == nullptr) continue;  // destroyed from outside while parked
      view->gameObject().SetActive(true);
      return view.get();
    }
    if (!_viewTemplate || content == nullptr) {
      host::EngineLog::Error("[RecyclerScrollRect] " + foundation::GetFriendlyName(typeid(*this)) +
                             " has no view template to show an element with");
      return nullptr;
    }
    TElementView& view = host::Instantiate(*_viewTemplate, &content->gameObject());
    view.gameObject().SetActive(true);
    return &view;
  }

  void Pool(TElementView& view) {
    view.gameObject().SetActive(false);
    _objectPool.emplace_back(&view);
  }

  void Place(TElementView& view, const RecyclerLayoutElement<TElement>& element) {
    PlaceRect(view, element);
    InitializeElementView(view, element.Element);
  }

  void PlaceRect(TElementView& view, const RecyclerLayoutElement<TElement>& element) {
    host::RectTransform& rect = host::RectTransform::Ensure(view.gameObject());
    rect.SetPivot({0, 0});
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta(element.ElementRect.size());
    rect.SetLocalPosition({element.ElementRect.x, element.ElementRect.y, 0});
  }

  Enums::ScrollDirection _scrollDirection;
  Enums::LayoutDirection _layoutDirection;
  host::TextAnchor _contentAlignment;
  int _columns;
  host::RectOffset _padding;
  host::Vector2 _spacing;
  std::optional<host::Template<TElementView>> _viewTemplate;
  host::TextAnchor _elementAlignment;
  bool _forceExpand;
  std::optional<host::RectOffset> _dynamicPadding;
  std::optional<RecyclerLayoutData<TElement>> _layoutData;
  // Oldest first. A vector, not a deque: a deque cycling through its blocks allocates as a list
  // scrolls, and the pool holds a handful of views.
  std::vector<host::Ref<TElementView>> _objectPool;
  std::map<int, host::Ref<TElementView>> _visibleElementViews;
  // Entries of views that scrolled out, kept for the views that scroll in: a scrolling frame
  // allocates nothing.
  std::vector<typename std::map<int, host::Ref<TElementView>>::node_type> _spareNodes;
  bool _scrollingAllowed = false;
  bool _scrollingEnabled = true;
  bool _isHorizontal = false;
  bool _isVertical = false;
  std::optional<host::Routine> _scrollRoutine;
  std::optional<ElementList> _elements;
};

}  // namespace fernwake::ui::recycler
