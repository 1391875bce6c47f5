#pragma once
// One step of a milestone event: a target of the event's points with a free and a gold-pass
// reward. It follows the player's balance by itself: reaching the target unlocks it (Pending),
// collecting both rewards completes it. It also prices the two ways to buy progress with gold.
//
// A reward's collection is confirmed by its popup. From the request until then the reward counts
// as collected (unsaved), so a second tap, the final collect or the event's end hand-out cannot pay
// it again while the popup waits.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localization.h"
#include "host/core/event.h"
#include "milestones/properties/milestones_event_properties.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {
class PopupManager;
class Properties;
}  // namespace fernwake::app
namespace fernwake::economy {
class GameState;
}  // namespace fernwake::economy

namespace fernwake::milestones {

enum class MilestonesEventMilestoneState : int32_t { Locked = 0, Pending = 1, Completed = 2 };

class MilestonesEventMilestoneReward final : public persistence::IStorable {
 public:
  static constexpr const char* IsCollectedKey = "IsCollected";

  MilestonesEventMilestoneReward() = default;
  // A wrong-kind "IsCollected" reads as false, logged.
  explicit MilestonesEventMilestoneReward(persistence::StorageDictionary storage);

  // Keeps everything; an empty reward is collected at once.
  void ResolveDependencies(app::Reward reward, foundation::VisualRarity visualRarity,
                           foundation::CurrenciesEarnedReason earnedReason, foundation::WarehouseSource warehouseSource,
                           app::PopupManager* popupManager, const app::Properties* properties,
                           std::function<bool()> canCollect, std::vector<foundation::CurrencyType> eventCurrencies);

  bool IsCollected() const { return _isCollected; }
  const app::Reward& Reward() const { return _reward; }
  foundation::VisualRarity VisualRarity() const { return _visualRarity; }
  bool IsValid() const { return !_reward.IsEmpty(); }
  bool IsValidAndCollected() const { return IsValid() && _isCollected; }
  // Not collected, no collection waiting for its popup, and the milestone allows it.
  bool CanCollectReward() const;
  // A collection was requested and its popup has not reported back.
  bool IsCollectRequested() const { return _collectRequested; }

  // Requests the receive-reward popup when the reward can be collected; its collection marks it.
  void TryCollect();
  // The reward without the event's own currencies.
  app::Reward GetSanitizedReward() const;
  bool TryGetSanitizedReward(app::Reward& reward) const;
  // The tooltip texts: the building, else the first currency; empty texts for an empty reward.
  std::pair<foundation::LocalizedString, foundation::LocalizedString> GetNameAndDescription() const;

  persistence::StorageDictionary Serialize() const override;

  host::Event<> RewardCollectedEvent;
  // Expires with the object: a popup's collect callback may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime; }

 private:
  void OnCollected();

  mutable persistence::StorageDictionary _storage;
  bool _isCollected = false;
  bool _collectRequested = false;
  app::Reward _reward;
  foundation::VisualRarity _visualRarity = foundation::VisualRarity::Common;
  foundation::CurrenciesEarnedReason _earnedReason = foundation::CurrenciesEarnedReason::LiveOpsEvent;
  foundation::WarehouseSource _warehouseSource = foundation::WarehouseSource::ZovUzidEvent;
  app::PopupManager* _popupManager = nullptr;
  const app::Properties* _properties = nullptr;
  std::function<bool()> _canCollect;
  std::vector<foundation::CurrencyType> _eventCurrencies;
  std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

class MilestonesEventMilestone final : public persistence::IStorable {
 public:
  static constexpr const char* IdentifierKey = "Identifier";
  static constexpr const char* StateKey = "State";
  static constexpr const char* FreeRewardKey = "FreeReward";
  static constexpr const char* GoldPassRewardKey = "GoldPassReward";

  // What the event hands each milestone at setup; every pointer outlives the milestone.
  struct Setup {
    economy::GameState* GameState = nullptr;
    app::PopupManager* PopupManager = nullptr;
    const app::Properties* Properties = nullptr;
    const MilestonesEventProperties* EventProperties = nullptr;
    const MilestonesEventMilestoneProperties* MilestoneProperties = nullptr;
    std::function<bool()> HasPurchasedGoldPassCheck;
    std::vector<foundation::CurrencyType> EventCurrencies;
    std::function<void(MilestonesEventMilestone&)> OpenSkipPopup;
  };

  explicit MilestonesEventMilestone(const Setup& setup);
  // A wrong-kind value reads as its default, and a "State" outside 0-2 as Locked, logged.
  explicit MilestonesEventMilestone(persistence::StorageDictionary storage);
  ~MilestonesEventMilestone() override;
  MilestonesEventMilestone(const MilestonesEventMilestone&) = delete;
  MilestonesEventMilestone& operator=(const MilestonesEventMilestone&) = delete;

  void ResolveDependencies(const Setup& setup);
  // Recomputes the state of a milestone that is not completed from the balance (no event), then
  // follows the balance and the rewards.
  void Initialize();
  void Release();

  const std::string& Identifier() const { return _identifier; }
  MilestonesEventMilestoneState State() const { return _state; }
  MilestonesEventMilestoneReward& FreePassReward() { return _freeReward; }
  const MilestonesEventMilestoneReward& FreePassReward() const { return _freeReward; }
  MilestonesEventMilestoneReward& GoldPassReward() { return _goldPassReward; }
  const MilestonesEventMilestoneReward& GoldPassReward() const { return _goldPassReward; }
  // The milestone's record.
  const milestones::MilestonesEventMilestoneProperties* Properties() const { return _record; }

  int64_t MilestoneTarget() const;
  int64_t OwnedMilestoneCurrencyAmount() const;
  std::string MilestoneCurrencyName() const;
  int64_t PreviousMilestoneAmount() const { return _previousMilestoneAmount; }
  bool MilestoneReached() const { return OwnedMilestoneCurrencyAmount() >= MilestoneTarget(); }
  bool PreviousMilestoneReached() const { return OwnedMilestoneCurrencyAmount() >= _previousMilestoneAmount; }
  // Reached with rewards waiting: 1 for an uncollected free reward plus 1 for a collectable
  // gold-pass reward; 0 while locked and once completed.
  int32_t UnclaimedRewards() const;
  bool ClaimedAnyReward() const { return _freeReward.IsValidAndCollected() || _goldPassReward.IsValidAndCollected(); }
  bool HasUnlockableReward() const;
  bool IsFinalMilestone() const;
  float CompletionPercentage() const;
  // The gold-pass reward if it can be collected, else the free one if it can, else none.
  const MilestonesEventMilestoneReward* BestCollectableReward() const;
  const app::Currency& SkipCost() const;
  // Skips need a positive span from the previous target.
  bool CanSkip() const;
  bool HasBoughtSkip() const { return _hasBoughtSkip; }
  // Gold for the points still missing after the event expired; at least 1.
  app::Currency LastChanceCost() const;

  // The views' collect button: both rewards of a Pending milestone.
  void Collect();
  // The sanitized rewards that can still be collected.
  app::Reward AddUnclaimedRewards() const;
  bool DidCollectCurrency(const std::string& name) const;
  void OpenSkipMilestonePopup();
  void SetBoughtSkip() { _hasBoughtSkip = true; }
  // (gold cost, points granted) of a skip now; the cost is at least 1.
  std::pair<app::Currency, app::Currency> GetCalculatedCostAndReward() const;

  persistence::StorageDictionary Serialize() const override;

  host::Event<MilestonesEventMilestone&> StateChangedEvent;
  host::Event<> ProgressChangedEvent;
  // A reward was collected without a state change.
  host::Event<MilestonesEventMilestone&> StateRefreshedEvent;

 private:
  void ApplySetup(const Setup& setup);
  void HandleBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance);
  void TryComplete();
  void SetState(MilestonesEventMilestoneState state);
  void Unsubscribe();

  mutable persistence::StorageDictionary _storage;
  std::string _identifier;
  MilestonesEventMilestoneState _state = MilestonesEventMilestoneState::Locked;
  MilestonesEventMilestoneReward _freeReward;
  MilestonesEventMilestoneReward _goldPassReward;
  const milestones::MilestonesEventMilestoneProperties* _record = nullptr;
  const MilestonesEventProperties* _eventProperties = nullptr;
  economy::GameState* _gameState = nullptr;
  std::function<bool()> _hasPurchasedGoldPassCheck;
  std::function<void(MilestonesEventMilestone&)> _openSkipPopup;
  int64_t _previousMilestoneAmount = 0;
  bool _hasBoughtSkip = false;
  uint64_t _balanceToken = 0;
  uint64_t _freeCollectedToken = 0;
  uint64_t _goldCollectedToken = 0;
  bool _subscribed = false;
};

}  // namespace fernwake::milestones

namespace fernwake::foundation {
template <>
struct EnumInfo<milestones::MilestonesEventMilestoneState> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, milestones::MilestonesEventMilestoneState> Values[] = {
      {"Locked", milestones::MilestonesEventMilestoneState::Locked},
      {"Pending", milestones::MilestonesEventMilestoneState::Pending},
      {"Completed", milestones::MilestonesEventMilestoneState::Completed}};
};
}  // namespace fernwake::foundation
