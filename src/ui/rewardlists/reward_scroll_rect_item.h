#pragma once
// The items of the reward lists: the base a list measures and animates, and the usual item that
// slides in with a sound and can be scaled by its distance from the list's centre.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/transform.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui {

class RewardScrollRectItemBase : public host::Behaviour {
 public:
  // The item pitch: the preferred size of the layout element on the item's object; 0 without one.
  float Width() const;
  float Height() const;

  virtual bool IsAnimating() const { return false; }
  virtual void AnimateIn() {}
  virtual void ResetAnimation(bool resetToEnd) { (void)resetToEnd; }
};

class RewardScrollRectItem : public RewardScrollRectItemBase {
 public:
  // Authored.
  host::Ref<tweening::Tweener> _slideInTweener;
  // The part of the item that SetScale scales.
  host::Ref<host::Transform> _scaleContainer;

  bool IsAnimating() const override;
  void AnimateIn() override;
  void ResetAnimation(bool resetToEnd) override;
  void SetScale(float scale);
};

}  // namespace fernwake::ui
