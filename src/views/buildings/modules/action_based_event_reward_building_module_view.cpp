/*
 * Shows a reward bubble on a building while its module holds a reward, and a pling with a sound
 * when that reward is collected. Initialize binds the view to one module and subscribes to its two
 * events; the state event adds or removes the bubble, the collected event plays the effects. The
 * module is reached through the building's lifetime token, so handlers find null instead of a dead
 * module once the building is gone.
 */
#include "views/buildings/modules/action_based_event_reward_building_module_view.h"

#include "buildings/ports/event_rewards.h"
#include "buildings/tarn_building.h"
#include "host/core/game_object.h"
#include "ui/audio/audio_manager.h"
#include "ui/ports/content.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

namespace {

// The reward's event art as the icon and pling read it; none when the event has none.
ui::RequestableAsset* EventAssetOf(const buildings::IActionBasedEventReward& reward) {
  // The cast goes from the economy type to the UI type at run time and gives null both for a
  // missing asset and for one of another kind. The const is dropped because the icon and the pling
  // take a mutable pointer.
  return dynamic_cast<ui::RequestableAsset*>(const_cast<economy::RequestableAsset*>(reward.EventAsset()));
}

}  // namespace

void ActionBasedEventRewardBuildingModuleView::Initialize(buildings::TARNBuilding& building,
                                                          buildings::ActionBasedEventRewardBuildingModule& module,
                                                          OverlayManager* overlayManager,
                                                          GridTileIconManager& iconManager,
                                                          ui::PlingManager* plingManager,
                                                          const island::IRequestableAssetEventUtilities* eventAssetKeys) {
  // Lets the view be bound again: the old module's handlers are dropped before the fields they
  // read are replaced.
  Unsubscribe();
  _module = &module;
  // Must be set before the subscriptions, which are tied to it, and before the first state update,
  // which gets the module through it.
  _lifetime = building.Lifetime();
  _eventAssetKeys = eventAssetKeys;
  _iconManager = &iconManager;
  _plingManager = plingManager;
  _plingParent = overlayManager != nullptr ? &overlayManager->gameObject().transform() : nullptr;
  if (ui::CurrencyAnimationSource* source = currencyAnimationSource.get()) source->Initialize(&module);
  _stateSubscription = host::EventSubscription<>::WhileAlive(_lifetime, module.RewardStateChangedEvent,
                                                             [this] { OnRewardStateChanged(); });
  _collectedSubscription = host::EventSubscription<const app::Currency&>::WhileAlive(
      _lifetime, module.RewardCollectedEvent, [this](const app::Currency& reward) { OnRewardCollected(reward); });
  // A reward may already be waiting when the view is bound, and no event would announce it, so the
  // state is read once here.
  OnRewardStateChanged();
}

ActionBasedEventRewardGridTileIcon* ActionBasedEventRewardBuildingModuleView::RewardIcon() const {
  return _rewardIcon.get();
}

// Compares the module's reward with the bubble rather than trusting the event to say what changed.
// Reward without bubble adds one, bubble without reward removes it, and otherwise nothing happens,
// so repeated calls do no harm.
void ActionBasedEventRewardBuildingModuleView::OnRewardStateChanged() {
  buildings::ActionBasedEventRewardBuildingModule* module = Module();
  GridTileIconManager* icons = _iconManager.get();
  if (module == nullptr || icons == nullptr) return;
  const buildings::IActionBasedEventReward* reward = module->CurrentReward();
  if (reward != nullptr && !_rewardIcon) {
    auto* icon = icons->SetIcon<ActionBasedEventRewardGridTileIcon>(GridTileIconType::ActionBasedEventReward,
                                                                    island::GamePlayMode::ActionBasedEventRewardFilter);
    // The handle stays empty here, so the next state change tries again.
    if (icon == nullptr) return;
    // The icon's actions hold a checked reference to the view instead of a bare this. Each tap or
    // drag first asks whether the view still exists and then whether its building does; if either
    // is gone the input is ignored.
    const host::Ref<ActionBasedEventRewardBuildingModuleView> self(this);
    auto module_of = [](const host::Ref<ActionBasedEventRewardBuildingModuleView>& view) {
      return view.get() != nullptr ? view.get()->Module() : nullptr;
    };
    icon->Initialize(
        _eventAssetKeys, EventAssetOf(*reward), reward->Reward().Name(),
        [self, module_of] {
          if (auto* m = module_of(self)) m->OnPressed();
        },
        [self, module_of](host::Vector2 position) {
          if (auto* m = module_of(self)) m->OnPressDown(position);
        },
        [self, module_of] {
          if (auto* m = module_of(self)) m->OnPressUp();
        },
        [self, module_of](host::Vector2 position) {
          if (auto* m = module_of(self)) m->OnDrag(position);
        });
    _rewardIcon = icon;
  } else if (reward == nullptr && _rewardIcon) {
    icons->RemoveIcon(GridTileIconType::ActionBasedEventReward);
    _rewardIcon = nullptr;
  }
}

void ActionBasedEventRewardBuildingModuleView::OnRewardCollected(const app::Currency& reward) {
  // Raised before the module forgets the reward: its event art is still at hand.
  buildings::ActionBasedEventRewardBuildingModule* module = Module();
  if (ui::PlingManager* plings = _plingManager.get(); plings != nullptr && module != nullptr) {
    const buildings::IActionBasedEventReward* current = module->CurrentReward();
    // The pling manager and module may be missing, in which case the pling is left out but the
    // sound below still plays. A reward already cleared costs the pling its event art, not its
    // amount.
    plings->ShowEventCurrencyPling(_plingParent.get(), reward, current != nullptr ? EventAssetOf(*current) : nullptr);
  }
  ui::AudioManager::PlayClip(ui::Clip::CollectCoinsCash, false, 1.0f, 0.0f);
}

void ActionBasedEventRewardBuildingModuleView::Unsubscribe() {
  _stateSubscription.Reset();
  _collectedSubscription.Reset();
}

void ActionBasedEventRewardBuildingModuleView::OnDestroy() {
  // Done first so that no state event can put the bubble back while the view is being taken down.
  Unsubscribe();
  // The bubble's actions reach into the module: it goes with the view.
  if (_rewardIcon) {
    if (GridTileIconManager* icons = _iconManager.get()) icons->RemoveIcon(GridTileIconType::ActionBasedEventReward);
    _rewardIcon = nullptr;
  }
  // Undoes the Initialize call that handed this source the module.
  if (ui::CurrencyAnimationSource* source = currencyAnimationSource.get()) source->Deinitialize();
}

}  // namespace fernwake::views
