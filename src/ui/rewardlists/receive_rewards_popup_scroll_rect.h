#pragma once
// The list of the receive-reward popup: one item per part of the reward, made from the item
// template under the content. Its intro snaps to each item as it slides in and ends on the middle
// item; while scaling is on, every item is scaled by its horizontal distance from the list's centre.
//
// The item is the popup's own (it shows a currency, a building or a walker): any list item that can
// be filled from a reward part and scaled.

#include <concepts>
#include <vector>

#include "app/properties/properties.h"
#include "economy/rewards/reward_item_data.h"
#include "host/core/log.h"
#include "host/math/curve.h"
#include "host/routines/routine.h"
#include "ui/rewardlists/rewards_scroll_rect.h"

namespace fernwake::ui {

template <class TItem>
concept ReceiveRewardsListItem =
    std::derived_from<TItem, RewardScrollRectItemBase> &&
    requires(TItem& item, const economy::RewardItemData& data, const app::Properties& properties, float scale) {
      item.Initialize(data, properties);
      item.SetScale(scale);
    };

template <ReceiveRewardsListItem TItem>
class ReceiveRewardsPopupScrollRect : public FocusRewardsScrollRectBase<TItem> {
  using Base = FocusRewardsScrollRectBase<TItem>;

 public:
  static constexpr float SnapDuration = 0.5f;

  // Authored.
  host::AnimationCurve _itemScaleCurve;
  host::AnimationCurve _slideInSnapCurve;
  bool _scaleItems = false;

  void Initialize(const std::vector<economy::RewardItemData>& itemDatas, const app::Properties& properties) {
    typename Base::ItemList items;
    if (!this->_itemTemplate || !this->content) {
      if (!itemDatas.empty())
        host::EngineLog::Error("[ReceiveRewardsPopupScrollRect] '" + this->gameObject().name +
                               "' has no item template or content to list the reward in");
    } else {
      for (const economy::RewardItemData& data : itemDatas) {
        TItem& item = host::Instantiate(*this->_itemTemplate, &this->content->gameObject());
        item.Initialize(data, properties);
        items.emplace_back(&item);
      }
    }
    Base::Initialize(std::move(items));
  }

  void FinishAnimation() override {
    if (!this->_items.empty()) {
      const int middle = static_cast<int>(this->_items.size()) / 2;
      this->StartSnap(_slideInSnapRoutine, this->GetDeltaPositionToCenter(middle), this->_backToCenterSnapCurve,
                      SnapDuration);
    }
    Base::FinishAnimation();
  }

 protected:
  host::Routine AnimationRoutine() override {
    if (this->_items.empty()) {
      co_yield host::Seconds{this->_startDelay};
      FinishAnimation();
      co_return;
    }
    co_yield host::NextFrame{};
    this->SetContentPosition({0, 0});
    co_yield host::Seconds{this->_startDelay};
    for (size_t i = 0; i < this->_items.size(); ++i) {
      const host::Ref<TItem> item = this->_items[i];
      if (item) item->AnimateIn();
      this->StartSnap(_slideInSnapRoutine, this->GetDeltaPositionToCenter(static_cast<int>(i)), _slideInSnapCurve,
                      SnapDuration);
      while (item && item->IsAnimating()) co_yield host::NextFrame{};
      co_yield host::Seconds{this->_slideItemDelay};
    }
    FinishAnimation();
  }

  void OnLateFrame() override {
    Base::OnLateFrame();
    if (!_scaleItems) return;
    const float centerX = this->gameObject().transform().position().x;
    for (const auto& item : this->_items) {
      if (!item) continue;
      item->SetScale(_itemScaleCurve.Evaluate(std::fabs(item->gameObject().transform().position().x - centerX)));
    }
  }

 private:
  std::optional<host::Routine> _slideInSnapRoutine;
};

}  // namespace fernwake::ui
