#pragma once
// The list of the level-up popup: one card per building, road or plaza building unlocked at the
// new level. Its intro starts scrolled towards the end of the list (never past its start), lets
// the cards slide in one after another without waiting for each, and then snaps back to the start,
// switches horizontal scrolling on (the view is authored with it off) and shows the scrollbar.
//
// The card is the popup's own: any list item with the three fillings below.

#include <algorithm>
#include <concepts>
#include <string>
#include <vector>

#include "app/records/building_properties.h"
#include "app/records/grid_tile_properties.h"
#include "host/core/log.h"
#include "host/routines/routine.h"
#include "host/ui/rect_transform.h"
#include "ui/rewardlists/rewards_scroll_rect.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui {

template <class TItem>
concept LevelUpListItem =
    std::derived_from<TItem, RewardScrollRectItemBase> &&
    requires(TItem& item, int level, const app::TARNBuildingProperties& building, bool isExtraBuilding,
             const app::RoadProperties& road, const app::ZooEntrancePlazaBuildingProperties& plazaBuilding) {
      item.Initialize(level, building, isExtraBuilding);
      item.Initialize(road);
      item.Initialize(plazaBuilding);
    };

template <LevelUpListItem TItem>
class LevelUpPopupScrollRect : public RewardsScrollRectBase<TItem> {
  using Base = RewardsScrollRectBase<TItem>;

 public:
  static constexpr float LastItemFocusOffset = 75;
  static constexpr float SnapDuration = 0.5f;

  // Authored.
  // The visible viewport; its width sets where the intro starts.
  host::Ref<host::RectTransform> _mask;
  // Shows the scrollbar after the intro; optional.
  host::Ref<tweening::Tweener> _scrollbarTweener;

  void Initialize(int level, const std::vector<const app::TARNBuildingProperties*>& newBuildings,
                  const std::vector<const app::RoadProperties*>& newRoads,
                  const std::vector<const app::TARNBuildingProperties*>& extraBuildings,
                  const std::vector<const app::ZooEntrancePlazaBuildingProperties*>& unlockedPlazaBuildings) {
    typename Base::ItemList items;
    if (!this->_itemTemplate || !this->content) {
      host::EngineLog::Error("[LevelUpPopupScrollRect] '" + this->gameObject().name +
                             "' has no item template or content to list the unlocks in");
      Base::Initialize(std::move(items));
      return;
    }
    const auto add = [&](auto&& fill) {
      TItem& item = host::Instantiate(*this->_itemTemplate, &this->content->gameObject());
      fill(item);
      items.emplace_back(&item);
    };
    for (const auto* building : newBuildings) {
      if (Listable(building)) add([&](TItem& item) { item.Initialize(level, *building, false); });
    }
    for (const auto* road : newRoads) {
      if (Listable(road)) add([&](TItem& item) { item.Initialize(*road); });
    }
    for (const auto* building : extraBuildings) {
      if (Listable(building)) add([&](TItem& item) { item.Initialize(level, *building, true); });
    }
    for (const auto* plazaBuilding : unlockedPlazaBuildings) {
      if (Listable(plazaBuilding)) add([&](TItem& item) { item.Initialize(*plazaBuilding); });
    }
    Base::Initialize(std::move(items));
  }

  void Deinitialize() override {
    Base::Deinitialize();
    if (_scrollbarTweener) _scrollbarTweener->StopAndReset(false);
  }

  void FinishAnimation() override {
    this->horizontal = true;
    if (_scrollbarTweener) _scrollbarTweener->Play();
    if (!this->_items.empty()) this->StartSnap({0, 0}, this->_backToCenterSnapCurve, SnapDuration);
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
    const float maskWidth = _mask ? _mask->rect().width : 0.0f;
    const host::Vector2 last = this->GetDeltaPositionToCenter(static_cast<int>(this->_items.size()) - 1);
    const host::Vector2 position = this->ContentPosition();
    this->SetContentPosition({std::min(0.0f, last.x + maskWidth * 0.5f - LastItemFocusOffset), position.y});
    co_yield host::Seconds{this->_startDelay};
    for (size_t i = 0; i < this->_items.size(); ++i) {
      if (const host::Ref<TItem> item = this->_items[i]) item->AnimateIn();
      co_yield host::Seconds{this->_slideItemDelay};
    }
    while (this->AnyItemAnimating()) co_yield host::NextFrame{};
    FinishAnimation();
  }

 private:
  // A missing record is a fault of the caller: it gets no card.
  template <class TRecord>
  bool Listable(const TRecord* record) const {
    if (record != nullptr) return true;
    host::EngineLog::Error("[LevelUpPopupScrollRect] '" + this->gameObject().name + "' was given no record for a card");
    return false;
  }
};

}  // namespace fernwake::ui
