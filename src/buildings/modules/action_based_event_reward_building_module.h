#pragma once
// The reward bubble of a live event on a building: a player action on the building may spawn one
// (the kind reports the action), and the press-up on the building collects it before any other
// module sees the press. The tap that ends the same press is swallowed, so the profit and popup
// modules do not act on it as well. At most one reward waits; it goes when collected, when its
// event ends (the reward's suspension) and when the building is released.
//
// Saved on its own node: the waiting reward under "CurrentReward", removed when none waits. Without
// the live events' roster a stored reward cannot be checked: it is kept and written back unchanged.

#include <memory>
#include <optional>

#include "app/currency/currency.h"
#include "buildings/ports/event_rewards.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/grid_tile.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class ActionBasedEventRewardBuildingModule final : public island::IBuildingInputModule,
                                                   public persistence::IStorable {
 public:
  static constexpr const char* CurrentRewardKey = "CurrentReward";

  // The spawner and the roster may be none (no live events); when given they must outlive the
  // module.
  ActionBasedEventRewardBuildingModule(persistence::StorageDictionary storage,
                                       IActionBasedEventRewardSpawner* spawner,
                                       IActionBasedEventRoster* eventRoster);
  ~ActionBasedEventRewardBuildingModule() override;
  ActionBasedEventRewardBuildingModule(const ActionBasedEventRewardBuildingModule&) = delete;
  ActionBasedEventRewardBuildingModule& operator=(const ActionBasedEventRewardBuildingModule&) = delete;

  const IActionBasedEventReward* CurrentReward() const { return _currentReward.get(); }

  // Only while no reward waits: asks the spawner for one. Raises RewardStateChangedEvent either way.
  void TrySpawnReward(foundation::ActionType action);
  // Forgets the waiting reward, if any.
  void ClearReward();
  // The building's release: the reward stops following its event.
  void Release();

  island::BuildingInputPriority Priority() const override {
    return island::BuildingInputPriority::ActionBasedEventRewardModule;
  }
  bool OnPressDown(host::Vector2) override { return false; }
  // Collects a waiting reward.
  bool OnPressUp() override;
  // Swallows the tap of the press that collected.
  bool OnPressed() override;
  bool OnLongPressed() override { return false; }
  bool OnDrag(host::Vector2) override { return false; }

  persistence::StorageDictionary Serialize() const override;

  // A reward appeared or went, or a spawn was tried.
  host::Event<> RewardStateChangedEvent;
  // What a collected reward paid; raised while the reward is still at hand.
  host::Event<const app::Currency&> RewardCollectedEvent;

 private:
  void SetReward(std::unique_ptr<IActionBasedEventReward> reward);
  void OnRewardSuspended();

  persistence::StorageDictionary _storage;
  IActionBasedEventRewardSpawner* _spawner;
  bool _isCollecting = false;
  std::unique_ptr<IActionBasedEventReward> _currentReward;
  // A reward let go from inside its own event stays alive until that raise is over.
  std::unique_ptr<IActionBasedEventReward> _retiredReward;
  // The stored reward node nobody could check, written back as it was.
  std::optional<persistence::StorageDictionary> _uncheckedReward;
};

}  // namespace fernwake::buildings
