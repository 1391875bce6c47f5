#pragma once
// The bubble of a live event's reward waiting on a building: shown in every mode of the reward
// filter, its taps, presses and drags go to the module, whose press-up collects it. The collected
// reward shows as the event's currency pling.

#include <memory>

#include "app/currency/currency.h"
#include "buildings/modules/action_based_event_reward_building_module.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "island/ports/island_life.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/plings/pling_manager.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class ActionBasedEventRewardGridTileIcon;
class GridTileIconManager;
class OverlayManager;

class ActionBasedEventRewardBuildingModuleView : public host::Behaviour {
 public:
  // Set in the template: where the reward's currency flies from; may be absent.
  host::Ref<ui::CurrencyAnimationSource> currencyAnimationSource;

  // The building owns the module and may go before the view. Without the keys of the event art
  // the bubble shows no picture.
  void Initialize(buildings::TARNBuilding& building, buildings::ActionBasedEventRewardBuildingModule& module,
                  OverlayManager* overlayManager, GridTileIconManager& iconManager, ui::PlingManager* plingManager,
                  const island::IRequestableAssetEventUtilities* eventAssetKeys = nullptr);
  void Unsubscribe();
  ActionBasedEventRewardGridTileIcon* RewardIcon() const;

 protected:
  void OnDestroy() override;

 private:
  buildings::ActionBasedEventRewardBuildingModule* Module() const { return _lifetime.expired() ? nullptr : _module; }
  void OnRewardStateChanged();
  void OnRewardCollected(const app::Currency& reward);

  buildings::ActionBasedEventRewardBuildingModule* _module = nullptr;
  std::weak_ptr<const void> _lifetime;
  const island::IRequestableAssetEventUtilities* _eventAssetKeys = nullptr;
  host::Ref<GridTileIconManager> _iconManager;
  host::Ref<ui::PlingManager> _plingManager;
  host::Ref<host::Transform> _plingParent;
  host::Ref<ActionBasedEventRewardGridTileIcon> _rewardIcon;
  host::EventSubscription<> _stateSubscription;
  host::EventSubscription<const app::Currency&> _collectedSubscription;
};

}  // namespace fernwake::views
