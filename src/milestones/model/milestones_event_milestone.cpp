/*
 * Follows the player's balance to switch a milestone between Locked and Pending, and pays its two
 * rewards through popups until both are collected. Setup has to come first, by constructor or
 * ResolveDependencies, and Initialize after it, since the state is computed from the records and
 * the game state handed over there. A tap runs from Collect through TryCollect to a popup request;
 * the popup's callback comes back through OnCollected and RewardCollectedEvent to TryComplete,
 * which sets Completed. Each reward asks the milestone through a callback whether it may be
 * collected. Percentages and prices are worked out on each call from the current balance.
 */
#include "milestones/model/milestones_event_milestone.h"

#include <algorithm>
#include <exception>

#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::milestones {
namespace {

constexpr const char* kOwner = "[MilestonesEventMilestone] ";

// Reads one saved value without letting a failed read escape: the exception is logged with the
// owner and the key, and loading goes on with the fallback. The constructors depend on this, as an
// exception there would leave no object at all.
template <class T>
T ReadOr(const persistence::StorageDictionary& storage, const char* key, T fallback, const std::string& owner) {
  try {
    return storage.Get<T>(key, fallback);
  } catch (const std::exception& error) {
    host::EngineLog::Error(kOwner + owner + ": \"" + key + "\" " + error.what() + "; it reads as its default");
    return fallback;
  }
}

// Gives the child node for one reward. An absent node, or one whose read throws, is replaced by an
// empty one under the same key, so the reward then starts as not collected.
persistence::StorageDictionary ChildOrNew(persistence::StorageDictionary& storage, const char* key) {
  std::optional<persistence::StorageDictionary> node;
  try {
    if (storage.TryGetStorageDict(key, node) && node) return *node;
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string(kOwner) + "\"" + key + "\" " + error.what() + "; a new reward takes its place");
  }
  storage.Set(key, persistence::StorageDictionary());
  return storage.GetStorageDict(key);
}

}  // namespace

// ---- MilestonesEventMilestoneReward

MilestonesEventMilestoneReward::MilestonesEventMilestoneReward(persistence::StorageDictionary storage)
    : _storage(std::move(storage)) {
  _isCollected = ReadOr<bool>(_storage, IsCollectedKey, false, "reward");
}

// Called again on each setup, so it replaces the reward and the callback but keeps the saved
// _isCollected; only an empty reward changes that flag.
void MilestonesEventMilestoneReward::ResolveDependencies(app::Reward reward, foundation::VisualRarity visualRarity,
                                                         foundation::CurrenciesEarnedReason earnedReason,
                                                         foundation::WarehouseSource warehouseSource,
                                                         app::PopupManager* popupManager,
                                                         const app::Properties* properties,
                                                         std::function<bool()> canCollect,
                                                         std::vector<foundation::CurrencyType> eventCurrencies) {
  _reward = std::move(reward);
  _visualRarity = visualRarity;
  _earnedReason = earnedReason;
  _warehouseSource = warehouseSource;
  _popupManager = popupManager;
  _properties = properties;
  _canCollect = std::move(canCollect);
  _eventCurrencies = std::move(eventCurrencies);
  // Nothing to hand out: a milestone with one empty reward completes on the other alone.
  if (_reward.IsEmpty()) _isCollected = true;
}

// The callback is asked last and has to be set: before ResolveDependencies there is none, and the
// answer is false.
bool MilestonesEventMilestoneReward::CanCollectReward() const {
  return !_isCollected && !_collectRequested && _canCollect && _canCollect();
}

// Marks the request before handing it to the popup manager, so that a second call stops at
// CanCollectReward. Nothing is marked as collected here; that waits for the popup's callback.
void MilestonesEventMilestoneReward::TryCollect() {
  if (!CanCollectReward() || _popupManager == nullptr || _properties == nullptr) return;
  _collectRequested = true;
  // The callback captures a raw this, so it also carries a weak pointer to _lifetime and does
  // nothing once the reward object is destroyed.
  std::weak_ptr<const void> alive = _lifetime;
  _popupManager->RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
      _reward, _earnedReason, _warehouseSource, *_properties, false,
      [this, alive](const app::Reward&) {
        if (!alive.expired()) OnCollected();
      },
      true, foundation::RewardHeaderTitleType::Default, std::nullopt));
}

// The first report wins and a repeated one returns early, so RewardCollectedEvent is not raised
// twice for one reward. The flags are set before the event because its listener, TryComplete,
// reads IsCollected at once.
void MilestonesEventMilestoneReward::OnCollected() {
  if (_isCollected) return;
  _isCollected = true;
  _collectRequested = false;
  RewardCollectedEvent.Raise();
}

// Only the currencies are filtered, by the names of the event's currency types; buildings and
// walkers pass through unchanged.
app::Reward MilestonesEventMilestoneReward::GetSanitizedReward() const {
  std::vector<std::string> names;
  names.reserve(_eventCurrencies.size());
  for (foundation::CurrencyType type : _eventCurrencies) names.push_back(foundation::EnumExtensions::ToCurrencyString(type));
  return app::Reward(_reward.Currencies().Filter(names), _reward.Buildings(), _reward.Walkers());
}

// The output is written even when the result is false, which happens when nothing but the event's
// own currencies was in the reward.
bool MilestonesEventMilestoneReward::TryGetSanitizedReward(app::Reward& reward) const {
  reward = GetSanitizedReward();
  return !reward.IsEmpty();
}

std::pair<foundation::LocalizedString, foundation::LocalizedString> MilestonesEventMilestoneReward::GetNameAndDescription()
    const {
  using foundation::Localization;
  namespace ext = foundation::EnumExtensions;
  // A building takes precedence over currencies, and only the first one is described. A reward
  // with walkers alone gets past this branch and ends with the empty texts below.
  if (!_reward.Buildings().empty()) {
    const app::TARNBuildingProperties* building = _reward.Buildings().front();
    foundation::LocalizedString description =
        ext::ToLocalizedString(building->BuildingRarity(), ext::ToLocalizedString(building->BuildingType(), false));
    if (building->Availability() == foundation::BuildingAvailability::Nowhere)
      description = Localization::Format(Localization::Key("exclusive_x"), {description});
    return {building->LocalizedName(), std::move(description)};
  }
  // Empty entries are dropped first, so that index 0 is a currency the player really receives.
  const app::Currencies currencies = _reward.Currencies().WithoutEmpty();
  if (currencies.KeyCount() == 0) return {Localization::EmptyLocalizedString(), Localization::EmptyLocalizedString()};
  const app::Currency first = currencies.GetCurrency(0);
  const foundation::CurrencyType type = first.ToCurrencyType();
  // A card is named after its own record, found by comparing the record's base key with the
  // currency's name. If no record matches, the loop falls through to the general currency texts at
  // the end.
  if (type == foundation::CurrencyType::Card && _properties != nullptr) {
    for (const app::CardProperties& card : _properties->AllCardProperties()) {
      if (card.BaseKey() != first.Name()) continue;
      foundation::LocalizedString cards = Localization::PluralKey("card", first.Value());
      // Adds the rarity of the card's animal to the "card" text; without a matching animal the
      // plain text stays.
      for (const app::AnimalProperties& animal : _properties->AllAnimalProperties())
        if (animal.AnimalType() == card.AnimalType()) {
          cards = ext::ToLocalizedString(animal.AnimalRarity(), cards);
          break;
        }
      return {Localization::Key(card.StringReference()), std::move(cards)};
    }
  }
  return {ext::ToLocalization(type, first.Value() != 1), ext::ToLocalizedTooltipString(type)};
}

// Stores the confirmed collection only. A request still waiting for its popup is not written, so
// after a reload the reward can be collected again.
persistence::StorageDictionary MilestonesEventMilestoneReward::Serialize() const {
  _storage.Set(IsCollectedKey, _isCollected);
  return _storage;
}

// ---- MilestonesEventMilestone

MilestonesEventMilestone::MilestonesEventMilestone(const Setup& setup)
    : _freeReward(ChildOrNew(_storage, FreeRewardKey)), _goldPassReward(ChildOrNew(_storage, GoldPassRewardKey)) {
  if (setup.MilestoneProperties != nullptr) _identifier = setup.MilestoneProperties->Identifier();
  ApplySetup(setup);
}

// Both rewards take their nodes out of _storage, so _storage has to stay declared before them in
// the class: members are initialized in declaration order. The result has no records or game state
// until ResolveDependencies is called.
MilestonesEventMilestone::MilestonesEventMilestone(persistence::StorageDictionary storage)
    : _storage(std::move(storage)),
      _freeReward(ChildOrNew(_storage, FreeRewardKey)),
      _goldPassReward(ChildOrNew(_storage, GoldPassRewardKey)) {
  _identifier = ReadOr<std::string>(_storage, IdentifierKey, std::string(), "milestone");
  const int32_t state = ReadOr<int32_t>(_storage, StateKey, 0, _identifier);
  // The range is checked before the cast, so that _state holds nothing but a named enumerator. For
  // example, a saved 3 becomes Locked, while 2 becomes Completed, the one state that Initialize
  // does not recompute.
  if (state < 0 || state > 2) {
    host::EngineLog::Error(kOwner + _identifier + ": unknown \"State\" " + std::to_string(state) + "; it reads as Locked");
    _state = MilestonesEventMilestoneState::Locked;
  } else {
    _state = static_cast<MilestonesEventMilestoneState>(state);
  }
}

MilestonesEventMilestone::~MilestonesEventMilestone() { Unsubscribe(); }

void MilestonesEventMilestone::ResolveDependencies(const Setup& setup) { ApplySetup(setup); }

// Shared by the first setup and by ResolveDependencies on a loaded milestone. It changes neither
// _state nor _identifier, so a loaded milestone keeps its saved identifier. Unsubscribe later uses
// the _gameState stored here, so the game state must stay the same between Initialize and Release.
void MilestonesEventMilestone::ApplySetup(const Setup& setup) {
  _gameState = setup.GameState;
  _eventProperties = setup.EventProperties;
  _record = setup.MilestoneProperties;
  _hasPurchasedGoldPassCheck = setup.HasPurchasedGoldPassCheck;
  _openSkipPopup = setup.OpenSkipPopup;
  const auto earnedReason = _eventProperties ? _eventProperties->CurrenciesRewardEarnedReason()
                                             : foundation::CurrenciesEarnedReason::LiveOpsEvent;
  const auto warehouseSource =
      _eventProperties ? _eventProperties->WarehouseSource() : foundation::WarehouseSource::ZovUzidEvent;
  // Without a record both rewards are empty and therefore count as collected. The free reward
  // needs only the Pending state; the gold-pass reward also needs the purchase check, which is
  // asked anew each time, so a pass bought later takes effect without another setup.
  _freeReward.ResolveDependencies(_record ? _record->FreeReward() : app::Reward(), foundation::VisualRarity::Common,
                                  earnedReason, warehouseSource, setup.PopupManager, setup.Properties,
                                  [this] { return _state == MilestonesEventMilestoneState::Pending; },
                                  setup.EventCurrencies);
  _goldPassReward.ResolveDependencies(
      _record ? _record->GoldPassReward() : app::Reward(), foundation::VisualRarity::Rare, earnedReason, warehouseSource,
      setup.PopupManager, setup.Properties,
      [this] {
        return _state == MilestonesEventMilestoneState::Pending && _hasPurchasedGoldPassCheck &&
               _hasPurchasedGoldPassCheck();
      },
      setup.EventCurrencies);
  // The record is found by its address, so it must point into this event's own Milestones() list;
  // a copy with equal values would leave the amount at 0. With targets 100 and 300, the second
  // milestone gets 100. The loop starts at 1 because the first has no predecessor and keeps 0.
  _previousMilestoneAmount = 0;
  if (_eventProperties != nullptr && _record != nullptr) {
    const auto& records = _eventProperties->Milestones();
    for (size_t i = 1; i < records.size(); ++i)
      if (&records[i] == _record) _previousMilestoneAmount = records[i - 1].Milestone();
  }
}

// Computes the state before subscribing, since the balance may have changed while nothing was
// listening; a saved Locked or Pending is overwritten. Repeated calls recompute the state but
// subscribe only once, thanks to _subscribed.
void MilestonesEventMilestone::Initialize() {
  if (_state != MilestonesEventMilestoneState::Completed)
    _state = MilestoneReached() ? MilestonesEventMilestoneState::Pending : MilestonesEventMilestoneState::Locked;
  if (_subscribed || _gameState == nullptr) return;
  _subscribed = true;
  _balanceToken = _gameState->BalanceChangedEvent.Subscribe(
      host::Delegate<void(const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&)>::Keyed(
          this, "balance",
          [this](const app::Currencies& oldBalance, const app::Currencies& newBalance, const economy::OptionalFlyingData&) {
            HandleBalanceChanged(oldBalance, newBalance);
          }));
  _freeCollectedToken =
      _freeReward.RewardCollectedEvent.Subscribe(host::Delegate<void()>::Keyed(this, "free", [this] { TryComplete(); }));
  _goldCollectedToken =
      _goldPassReward.RewardCollectedEvent.Subscribe(host::Delegate<void()>::Keyed(this, "gold", [this] { TryComplete(); }));
}

void MilestonesEventMilestone::Release() { Unsubscribe(); }

// Release and the destructor both come here, and _subscribed makes the second call do nothing. The
// delegates capture this, so they have to be gone before the object is.
void MilestonesEventMilestone::Unsubscribe() {
  if (!_subscribed) return;
  _subscribed = false;
  if (_gameState != nullptr) _gameState->BalanceChangedEvent.Unsubscribe(_balanceToken);
  _freeReward.RewardCollectedEvent.Unsubscribe(_freeCollectedToken);
  _goldPassReward.RewardCollectedEvent.Unsubscribe(_goldCollectedToken);
}

int64_t MilestonesEventMilestone::MilestoneTarget() const { return _record ? _record->Milestone() : 0; }

std::string MilestonesEventMilestone::MilestoneCurrencyName() const {
  return _eventProperties ? _eventProperties->MilestoneCurrency() : std::string();
}

int64_t MilestonesEventMilestone::OwnedMilestoneCurrencyAmount() const {
  return _gameState ? _gameState->Balance().GetValue(MilestoneCurrencyName()) : 0;
}

// The free reward needs no further check because the state is already known to be Pending. The
// gold-pass reward goes through CanCollectReward, so it is not counted without a purchased pass. A
// reward whose popup is waiting counts as 0.
int32_t MilestonesEventMilestone::UnclaimedRewards() const {
  if (_state != MilestonesEventMilestoneState::Pending) return 0;
  const bool freeWaiting = !_freeReward.IsCollected() && !_freeReward.IsCollectRequested();
  return (freeWaiting ? 1 : 0) + (_goldPassReward.CanCollectReward() ? 1 : 0);
}

// Says whether reaching the target would give the player something: empty rewards do not count,
// and the gold-pass one counts only with the pass.
bool MilestonesEventMilestone::HasUnlockableReward() const {
  if (_state != MilestonesEventMilestoneState::Locked) return false;
  return _freeReward.IsValid() ||
         (_goldPassReward.IsValid() && _hasPurchasedGoldPassCheck && _hasPurchasedGoldPassCheck());
}

// Compares addresses as ApplySetup does, so a milestone whose record lies outside the event's list
// is never the final one.
bool MilestonesEventMilestone::IsFinalMilestone() const {
  return _eventProperties != nullptr && _record != nullptr && !_eventProperties->Milestones().empty() &&
         &_eventProperties->Milestones().back() == _record;
}

// Measures progress from the previous target, not from zero. With targets 100 and 300 and 150
// points owned, it is (150 - 100) / (300 - 100) = 0.25. Below 100 points it is 0, and a milestone
// that is no longer Locked reports 1 whatever the balance.
float MilestonesEventMilestone::CompletionPercentage() const {
  if (_state != MilestonesEventMilestoneState::Locked) return 1.0f;
  const int64_t owned = OwnedMilestoneCurrencyAmount();
  if (owned < _previousMilestoneAmount) return 0.0f;
  const int64_t span = MilestoneTarget() - _previousMilestoneAmount;
  // No span of its own (a target shared with the one before): all or nothing.
  if (span <= 0) return owned >= MilestoneTarget() ? 1.0f : 0.0f;
  const float ratio = static_cast<float>(owned - _previousMilestoneAmount) / static_cast<float>(span);
  return std::clamp(ratio, 0.0f, 1.0f);
}

const MilestonesEventMilestoneReward* MilestonesEventMilestone::BestCollectableReward() const {
  if (_goldPassReward.CanCollectReward()) return &_goldPassReward;
  if (_freeReward.CanCollectReward()) return &_freeReward;
  return nullptr;
}

const app::Currency& MilestonesEventMilestone::SkipCost() const {
  return _record ? _record->SkipCost() : app::Currency::Invalid();
}

// The previous target must be reached first, so milestones are skipped in order. That also keeps
// the ratio in GetCalculatedCostAndReward at 1 or less, as the missing points then cannot exceed
// the span.
bool MilestonesEventMilestone::CanSkip() const {
  return _eventProperties != nullptr && _eventProperties->CanSkipMilestones() &&
         _state == MilestonesEventMilestoneState::Locked && PreviousMilestoneReached() && SkipCost().IsValid() &&
         MilestoneTarget() - _previousMilestoneAmount > 0;
}

// Prices the missing points one by one, without regard to the previous target or SkipCost. With
// 150 points missing at 0.1 gold each it is 15; with 2 missing, 0.2 rounds to 0 and the minimum
// makes it 1. The minimum also applies when the target is already reached or no event properties
// are set.
app::Currency MilestonesEventMilestone::LastChanceCost() const {
  const foundation::decimal price =
      _eventProperties ? _eventProperties->MilestoneCurrencyToGoldPrice() : foundation::decimal(0);
  const int64_t missing = MilestoneTarget() - OwnedMilestoneCurrencyAmount();
  const int64_t gold = app::Currency::Multiply(missing, price, foundation::RoundingMethod::Nearest);
  return app::Currency::GoldCurrency(std::max<int64_t>(1, gold));
}

std::pair<app::Currency, app::Currency> MilestonesEventMilestone::GetCalculatedCostAndReward() const {
  const int64_t target = MilestoneTarget();
  const int64_t owned = OwnedMilestoneCurrencyAmount();
  const int64_t span = target - _previousMilestoneAmount;
  const app::Currency& skip = SkipCost();
  // Without a span there is nothing to scale by; a skip is not offered then (CanSkip).
  const foundation::decimal ratio =
      span > 0 ? foundation::decimal(static_cast<long long>(target - owned)) / foundation::decimal(static_cast<long long>(span))
               : foundation::decimal(1);
  const int64_t cost = std::max<int64_t>(1, app::Currency::Multiply(skip.Value(), ratio, foundation::RoundingMethod::Ceiling));
  return {app::Currency(skip.Name(), cost), app::Currency(MilestoneCurrencyName(), target - owned)};
}

// Changes to other currencies are ignored. With a target of 300, going from 280 to 310 makes the
// milestone Pending, and dropping to 290 locks it again; Completed is left alone. Rewards already
// collected stay marked through such a drop, so reaching the target again does not pay them twice.
void MilestonesEventMilestone::HandleBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance) {
  const app::Currencies difference = newBalance - oldBalance;
  if (!difference.Contains(MilestoneCurrencyName())) return;
  // Raised before the state is compared, so its listeners still see the old state when this change
  // crosses the target.
  ProgressChangedEvent.Raise();
  const bool reached = MilestoneReached();
  if (_state == MilestonesEventMilestoneState::Pending && !reached) {
    SetState(MilestonesEventMilestoneState::Locked);
  } else if (_state == MilestonesEventMilestoneState::Locked && reached) {
    SetState(MilestonesEventMilestoneState::Pending);
  }
}

// Stores the state before raising the event, so listeners that ask State() get the new one.
// Initialize sets _state directly instead, to stay silent.
void MilestonesEventMilestone::SetState(MilestonesEventMilestoneState state) {
  _state = state;
  StateChangedEvent.Raise(*this);
}

void MilestonesEventMilestone::Collect() {
  if (_state != MilestonesEventMilestoneState::Pending) {
    host::EngineLog::Warning("Cannot collect '" + _identifier + "' because it's in the '" +
                             foundation::EnumExtensions::EnumName(_state) + "' state.");
    return;
  }
  _freeReward.TryCollect();
  _goldPassReward.TryCollect();
  // Needed for a milestone whose rewards are both already collected or empty: no popup will report
  // back, so nothing else would complete it. While popups are still open it only raises
  // StateRefreshedEvent.
  TryComplete();
}

// Runs on each confirmed reward and at the end of Collect. Both rewards must be collected, so
// without the gold pass a milestone with a gold-pass reward stays Pending after its free reward is
// taken. If the balance fell below the target while a popup was open, the reward stays collected
// but the milestone does not complete here.
void MilestonesEventMilestone::TryComplete() {
  if (_state != MilestonesEventMilestoneState::Pending) {
    host::EngineLog::Warning("Cannot collect '" + _identifier + "' because it's in the '" +
                             foundation::EnumExtensions::EnumName(_state) + "' state.");
    return;
  }
  if (_freeReward.IsCollected() && _goldPassReward.IsCollected()) {
    SetState(MilestonesEventMilestoneState::Completed);
  } else {
    StateRefreshedEvent.Raise(*this);
  }
}

// Only adds up; it marks nothing as collected. Rewards waiting for their popup are left out by
// CanCollectReward, and outside Pending the sum is empty.
app::Reward MilestonesEventMilestone::AddUnclaimedRewards() const {
  app::Reward sum;
  if (_freeReward.CanCollectReward()) sum = sum + _freeReward.GetSanitizedReward();
  if (_goldPassReward.CanCollectReward()) sum = sum + _goldPassReward.GetSanitizedReward();
  return sum;
}

// Looks at the full rewards, not the sanitized ones, so the event's own currencies are found too.
bool MilestonesEventMilestone::DidCollectCurrency(const std::string& name) const {
  return (_freeReward.IsCollected() && _freeReward.Reward().Currencies().Contains(name)) ||
         (_goldPassReward.IsCollected() && _goldPassReward.Reward().Currencies().Contains(name));
}

void MilestonesEventMilestone::OpenSkipMilestonePopup() {
  if (CanSkip() && _openSkipPopup) _openSkipPopup(*this);
}

// Takes the rewards' nodes afresh, so each call reflects their current flags. _storage is mutable
// because this const method writes the values into it before returning it.
persistence::StorageDictionary MilestonesEventMilestone::Serialize() const {
  _storage.Set(StateKey, static_cast<int32_t>(_state));
  _storage.Set(IdentifierKey, _identifier);
  _storage.Set(FreeRewardKey, _freeReward.Serialize());
  _storage.Set(GoldPassRewardKey, _goldPassReward.Serialize());
  return _storage;
}

}  // namespace fernwake::milestones
