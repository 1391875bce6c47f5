#pragma once
// Reward lists: short scrolling rows of items inside popups that present their items one by one
// in an intro animation, the content snapping from item to item. A click on the animation overlay
// skips the intro; skipping and the natural end both go through FinishAnimation, which puts every
// item in its final state and raises AnimationFinishedEvent.
//
// Positions are content positions: GetDeltaPositionToCenter(i) brings item i to where item 0 rests
// with the content at (0, 0). The item pitch is the item template's Width (rows) or Height
// (columns); the list reads it from one copy of the template kept inactive under the list.
//
// The focus variant also snaps to the item nearest to the list's centre when a drag ends. Snapping
// moves the content itself, so lists that snap are authored without inertia.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "host/core/event.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/input/pointer_data.h"
#include "host/loop/host.h"
#include "host/math/curve.h"
#include "host/math/scalar.h"
#include "host/math/vector.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_view.h"
#include "ui/rewardlists/reward_scroll_rect_item.h"

namespace fernwake::ui {

template <class T>
  requires std::derived_from<T, RewardScrollRectItemBase>
class RewardsScrollRectBase : public host::ScrollView {
 public:
  using ItemList = std::vector<host::Ref<T>>;

  // Authored.
  std::optional<host::Template<T>> _itemTemplate;
  host::AnimationCurve _backToCenterSnapCurve;
  // Seconds before the first item animates, and between items.
  float _startDelay = 0;
  float _slideItemDelay = 0.2f;
  // The full-size click catcher shown during the intro; optional.
  host::Ref<host::GameObject> _animationOverlay;
  // Items side by side (a row) rather than one above the other.
  bool _horizontalList = true;

  const ItemList& Items() const { return _items; }
  host::Event<> AnimationFinishedEvent;

  void Initialize(ItemList items) {
    _items = std::move(items);
    for (auto& item : _items) {
      if (item) item->ResetAnimation(false);
    }
    SetAnimationOverlayActive(false);
  }

  virtual void Deinitialize() {
    for (auto& item : _items) {
      if (item) host::Destroy(item->gameObject());
    }
    _items.clear();
  }

  void StartAnimation() {
    StopAnimationRoutine();
    SetAnimationOverlayActive(true);
    host::Routine routine = AnimationRoutine();
    // Kept before the start: the first step may already finish the intro.
    _animationRoutine = routine;
    StartRoutine(std::move(routine));
  }

  // Bound to the overlay.
  void OnAnimationOverlayClicked() { FinishAnimation(); }

  virtual void FinishAnimation() {
    SetAnimationOverlayActive(false);
    StopAnimationRoutine();
    for (auto& item : _items) {
      if (item) item->ResetAnimation(true);
    }
    AnimationFinishedEvent.Raise();
  }

  host::Vector2 GetDeltaPositionToCenter(int index) {
    const float i = static_cast<float>(index);
    if (_horizontalList) return {-i * TemplateWidth(), 0};
    return {0, i * TemplateHeight()};
  }

  void SetAnimationOverlayActive(bool active) {
    if (_animationOverlay) _animationOverlay->SetActive(active);
  }

  bool IsAnimationRunning() const { return _animationRoutine && IsRunningRoutine(*_animationRoutine); }

 protected:
  virtual host::Routine AnimationRoutine() = 0;

  // Moves the content from where it is to the target along the curve (taken to run from 0 to 1
  // over the time of its last key) in `duration` seconds of the game's frame time.
  host::Routine SnapRoutine(host::Vector2 target, host::AnimationCurve curve, float duration) {
    const float curveLength = curve.keys().empty() ? 0.0f : curve.keys().back().time;
    const host::Vector2 start = ContentPosition();
    float time = 0;
    const float speed = curveLength / duration;
    while (time < curveLength) {
      time += host::Host::Get().clocks().deltaTime * speed;
      const float factor = host::Clamp01(curve.Evaluate(time));
      SetContentPosition(start + (target - start) * factor);
      co_yield host::NextFrame{};
    }
  }

  // Stops the routine held in `slot` and starts a new snap there.
  void StartSnap(std::optional<host::Routine>& slot, host::Vector2 target, const host::AnimationCurve& curve,
                 float duration) {
    StopSnap(slot);
    host::Routine routine = SnapRoutine(target, curve, duration);
    slot = routine;
    StartRoutine(std::move(routine));
  }
  void StopSnap(std::optional<host::Routine>& slot) {
    if (slot) StopRoutine(*slot);
    slot.reset();
  }
  void StartSnap(host::Vector2 target, const host::AnimationCurve& curve, float duration) {
    StartSnap(_snapRoutine, target, curve, duration);
  }
  void StopSnapRoutine() { StopSnap(_snapRoutine); }

  host::Vector2 ContentPosition() const { return content ? content->anchoredPosition() : host::Vector2{}; }
  void SetContentPosition(host::Vector2 position) {
    if (content) content->SetAnchoredPosition(position);
  }

  bool AnyItemAnimating() const {
    return std::any_of(_items.begin(), _items.end(), [](const host::Ref<T>& item) { return item && item->IsAnimating(); });
  }

  float TemplateWidth() {
    const T* item = TemplateItem();
    return item != nullptr ? item->Width() : 0.0f;
  }
  float TemplateHeight() {
    const T* item = TemplateItem();
    return item != nullptr ? item->Height() : 0.0f;
  }

  ItemList _items;

 private:
  // The template's copy that the pitch is read from: made once, inactive, never shown.
  const T* TemplateItem() {
    if (_templateItem) return _templateItem.get();
    if (!_itemTemplate) return nullptr;
    host::GameObject& holder = host::GameObject::Create("ItemTemplate", &gameObject());
    holder.SetActive(false);
    _templateItem = &host::Instantiate(*_itemTemplate, &holder);
    return _templateItem.get();
  }

  void StopAnimationRoutine() {
    if (_animationRoutine) StopRoutine(*_animationRoutine);
    _animationRoutine.reset();
  }

  std::optional<host::Routine> _snapRoutine;
  std::optional<host::Routine> _animationRoutine;
  host::Ref<T> _templateItem;
};

template <class T>
  requires std::derived_from<T, RewardScrollRectItemBase>
class FocusRewardsScrollRectBase : public RewardsScrollRectBase<T> {
  using Base = RewardsScrollRectBase<T>;

 public:
  static constexpr float FocusSnapDuration = 0.5f;

  // Authored.
  host::AnimationCurve _focusSnapCurve;

  // Raised when a drag ends and the list snaps to the item nearest to its centre.
  host::Event<> FocusedItemChangedEvent;

  // The active item nearest to the list's centre, or none.
  T* FocusedItem() const {
    const int index = GetClosestItemIndex();
    return index >= 0 ? this->_items[static_cast<size_t>(index)].get() : nullptr;
  }
  // Snaps to the item; no event. An item not in the list changes nothing.
  void SetFocusedItem(const T& item) {
    const auto it = std::find_if(this->_items.begin(), this->_items.end(),
                                 [&item](const host::Ref<T>& listed) { return listed.get() == &item; });
    if (it == this->_items.end()) return;
    SetFocusedItem(static_cast<int>(it - this->_items.begin()));
  }
  void SetFocusedItem(int index) {
    this->StartSnap(this->GetDeltaPositionToCenter(index), _focusSnapCurve, FocusSnapDuration);
  }

  void ResetScrollPosition() {
    const host::Vector2 position = this->ContentPosition();
    this->SetContentPosition({position.x, 0});
  }

  // The active item whose world position is nearest to the list's own; ties keep the first; -1
  // when no item is active.
  int GetClosestItemIndex() const {
    const host::Vector3 center = this->gameObject().transform().position();
    int closest = -1;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < this->_items.size(); ++i) {
      const T* item = this->_items[i].get();
      if (item == nullptr || !item->gameObject().activeInHierarchy()) continue;
      const float distance = host::Vector3::Distance(item->gameObject().transform().position(), center);
      if (closest < 0 || distance < best) {
        closest = static_cast<int>(i);
        best = distance;
      }
    }
    return closest;
  }

  void OnBeginDrag(host::PointerData& data) override {
    host::ScrollView::OnBeginDrag(data);
    this->StopSnapRoutine();
  }

  void OnEndDrag(host::PointerData& data) override {
    host::ScrollView::OnEndDrag(data);
    const int index = GetClosestItemIndex();
    if (index < 0) return;
    SetFocusedItem(index);
    FocusedItemChangedEvent.Raise();
  }
};

}  // namespace fernwake::ui
