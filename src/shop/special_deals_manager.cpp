/*
 * Runs timed deals from unlock to expiry or purchase. TryStartSpecialDeal picks the next deal; the
 * constructor, each level-up and the end of a cooldown call it. A running deal counts down in its
 * own routine and reports through StateChangedEvent, and the manager listens only to the active
 * deal and answers its end with a cooldown. Purchases enter through ConsumeProduct and change the
 * state only once the reward is collected. Serialize writes the deals and the cooldown back into
 * the restored nodes.
 */
#include "shop/special_deals_manager.h"

#include <algorithm>

#include "app/device/record_reads.h"
#include "app/popups/reward_popup_requests.h"
#include "app/telemetry/telemetry.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::shop {

using foundation::DateTime;
using foundation::TimeSpan;

namespace {

constexpr const char* Owner = "SpecialDealsManager";

DateTime UtcNow() { return foundation::TrustedClock::UtcNow(); }

// A stored time later than now plus the longest wait it may stand for reads as that bound, so a
// damaged date cannot hold deals off for good.
std::optional<DateTime> ReadBoundedTime(const persistence::StorageDictionary& node, std::string_view key,
                                        double maximumMinutes, const std::string& what) {
  std::optional<DateTime> stored = app::records::ReadDateTime(node, key, Owner);
  if (!stored) return std::nullopt;
  // With a limit of 60 minutes, a time stored 5 hours ahead comes back as one hour from now. A
  // time already past is returned unchanged and reads as over.
  const DateTime bound = UtcNow().AddMinutes(maximumMinutes);
  if (*stored > bound) {
    host::EngineLog::Warning("[SpecialDealsManager]: " + what + " lies beyond its longest duration; it ends at " +
                             bound.ToString() + " instead.");
    return bound;
  }
  return stored;
}

}  // namespace

SpecialDeal::SpecialDeal(const persistence::StorageDictionary& storage, const app::SpecialDealProperties& properties,
                         foundation::RoutineRunner& routineRunner, app::PopupManager& popupManager,
                         const app::Properties& balance, const economy::IPlayerLevel& playerLevel)
    : _storage(storage),
      _properties(properties),
      _routineRunner(routineRunner),
      _popupManager(popupManager),
      _balance(balance),
      _playerLevel(playerLevel) {
  const int32_t state = app::records::Read<int32_t>(_storage, StateKey, 0, Owner);
  // The number is checked before the cast: anything outside 0 to 2 is logged and leaves the deal
  // Inactive, the member's default.
  if (state < 0 || state > static_cast<int32_t>(State::Purchased)) {
    app::records::LogBadValue(Owner, "The deal '" + Identifier() + "' has the unknown state " + std::to_string(state) + ".");
  } else {
    _state = static_cast<State>(state);
  }
  _timesStarted = std::max(0, app::records::Read<int32_t>(_storage, TimesStartedKey, 0, Owner));
  // Only an Active deal reads an end time. If it is missing, the smallest date-time takes its
  // place, so the deal counts as run out and expires once Resume starts the routine.
  if (_state == State::Active) {
    _endTime = ReadBoundedTime(_storage, EndTimeKey, _properties.DurationInMinutes(), "The end of '" + Identifier() + "'")
                   .value_or(DateTime::MinValue());
  }
}

SpecialDeal::~SpecialDeal() { StopExpiryRoutine(); }

DateTime SpecialDeal::EndTime() const { return _endTime.value_or(DateTime::MinValue()); }

TimeSpan SpecialDeal::TimeLeft() const { return _endTime ? *_endTime - UtcNow() : TimeSpan::Zero(); }

bool SpecialDeal::HasTimeLeft() const { return TimeLeft() > TimeSpan::Zero(); }

// Each unlock level reached allows one start. With unlock levels 5, 10 and 20, a player at level
// 12 gets 2: a deal started twice then waits for level 20.
int32_t SpecialDeal::EligibleStartCount() const {
  const int32_t level = _playerLevel.Level();
  return static_cast<int32_t>(std::count_if(_properties.UnlockLevels().begin(), _properties.UnlockLevels().end(),
                                            [level](int32_t unlock) { return unlock <= level; }));
}

bool SpecialDeal::CanStart(bool hasPurchasedSpecialDeal) const {
  // One purchase closes off the other deals too, unless their availability is Always. The bought
  // deal cannot start again in either case, because Purchased is not Inactive.
  if (hasPurchasedSpecialDeal && _properties.AvailabilityType() != app::SpecialDealAvailabilityType::Always) return false;
  if (_state != State::Inactive) return false;
  return _timesStarted < EligibleStartCount();
}

// The end time and the start count are set before SetState raises its event, so listeners see a
// complete deal. Resume comes last because it does nothing unless the state is Active.
void SpecialDeal::Start() {
  _endTime = UtcNow().AddMinutes(_properties.DurationInMinutes());
  app::SpecialDealAnalytics::SpecialDealStarted(Identifier(), PriceIdentifier(), OriginalPriceIdentifier());
  ++_timesStarted;
  SetState(State::Active);
  Resume();
}

void SpecialDeal::Resume() {
  StopExpiryRoutine();
  if (_state != State::Active) return;
  _expiryRoutine = ExpiryRoutine();
  _routineRunner.StartRoutine(*_expiryRoutine);
}

host::Routine SpecialDeal::ExpiryRoutine() {
  while (HasTimeLeft()) co_yield host::NextFrame{};
  // The routine ends here: it forgets itself rather than being stopped from inside.
  _expiryRoutine.reset();
  Expire();
}

void SpecialDeal::StopExpiryRoutine() {
  if (!_expiryRoutine) return;
  host::Routine routine = std::move(*_expiryRoutine);
  _expiryRoutine.reset();
  _routineRunner.StopRoutine(routine);
}

void SpecialDeal::Expire() {
  StopExpiryRoutine();
  _endTime.reset();
  // Purchase also ends up here, with the state already Purchased: the routine and end time go, but
  // the deal is neither reported as expired nor made Inactive.
  if (_state != State::Active) return;
  app::SpecialDealAnalytics::SpecialDealExpired(Identifier(), PriceIdentifier(), OriginalPriceIdentifier());
  SetState(State::Inactive);
}

void SpecialDeal::Deactivate() {
  StopExpiryRoutine();
  _endTime.reset();
  _state = State::Inactive;
}

void SpecialDeal::Purchase(std::function<void()> consumedCallback) {
  // The gift box request is built with a callback that needs that same request. This shared holder
  // is filled once the request exists, and its weak pointer keeps the request from owning itself.
  auto giftBox = std::make_shared<std::weak_ptr<app::GiftBoxRewardPopupRequest>>();
  // The popups may outlive the deal, so both callbacks test this token before touching a member.
  // If the deal is gone, they return and consumedCallback does not run.
  std::weak_ptr<const void> alive = Lifetime();
  auto onContinue = [this, alive, giftBox, consumedCallback] {
    if (alive.expired()) return;
    auto onCollect = [this, alive, box = *giftBox, consumedCallback](const app::Reward&) {
      if (alive.expired()) return;
      if (auto request = box.lock()) {
        if (_popupManager.IsPopupRequested(request)) _popupManager.RemovePopupRequest(request, false);
      }
      // Must come before Expire, which would otherwise report a running deal as expired and make
      // it Inactive. For the active deal, this event also makes the manager begin the cooldown.
      SetState(State::Purchased);
      app::SpecialDealAnalytics::SpecialDealPurchased(Identifier(), PriceIdentifier(), OriginalPriceIdentifier());
      Expire();
      if (consumedCallback) consumedCallback();
    };
    _popupManager.RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
        Reward(), foundation::CurrenciesEarnedReason::SpecialDeal, foundation::WarehouseSource::SpecialDeal, _balance,
        false, std::move(onCollect), true, foundation::RewardHeaderTitleType::Congratulations, std::nullopt));
  };
  auto request = std::make_shared<app::GiftBoxRewardPopupRequest>(_properties.GiftBoxType(), std::move(onContinue),
                                                                  nullptr, false, false, std::nullopt, nullptr, false);
  *giftBox = request;
  _popupManager.RequestInActiveSequence(std::move(request));
}

void SpecialDeal::SetState(State state) {
  // Setting the same state again raises nothing. A new state is stored before the event, because
  // the manager's handler reads Active() while it runs.
  if (_state == state) return;
  _state = state;
  StateChangedEvent.Raise();
}

persistence::StorageDictionary SpecialDeal::Serialize() {
  _storage.Set(StateKey, static_cast<int32_t>(_state));
  _storage.Set(TimesStartedKey, _timesStarted);
  if (_endTime) {
    _storage.Set(EndTimeKey, *_endTime);
  } else {
    // The node may still hold the end time it was restored with, which would otherwise be saved
    // again after the deal ended.
    _storage.Remove(EndTimeKey);
  }
  return _storage;
}

SpecialDealsManager::SpecialDealsManager(persistence::StorageDictionary storage,
                                         foundation::RoutineRunner& routineRunner, const app::Properties& properties,
                                         app::PopupManager& popupManager, economy::IPlayerLevel& playerLevel,
                                         app::TutorialIntermediary& tutorialIntermediary)
    : _storage(std::move(storage)),
      _routineRunner(routineRunner),
      _properties(properties.SpecialDealsManagerProperties()),
      _popupManager(popupManager),
      _playerLevel(playerLevel),
      _tutorialIntermediary(tutorialIntermediary) {
  _specialDealNodes = app::records::Child(_storage, SpecialDealsKey, Owner);
  for (const app::SpecialDealProperties& entry : _properties.SpecialDeals()) {
    if (!entry.Enabled()) continue;
    auto deal = std::make_unique<SpecialDeal>(app::records::Child(_specialDealNodes, entry.Identifier(), Owner), entry,
                                              routineRunner, popupManager, properties, playerLevel);
    if (deal->Active()) {
      if (_activeSpecialDeal == nullptr) {
        // The pointer stays valid when the unique_ptr moves into the vector below. Subscribing
        // before Resume lets the manager hear the end of a deal that ran out while the game was
        // closed.
        SetActive(deal.get());
        deal->Resume();
      } else {
        // A damaged save: the first Active deal keeps running, the others wait for their turn.
        host::EngineLog::Warning("[SpecialDealsManager]: The deal '" + deal->Identifier() + "' is stored as active beside '" +
                                 _activeSpecialDeal->Identifier() + "'; it is set inactive.");
        deal->Deactivate();
      }
    }
    _specialDeals.push_back(std::move(deal));
  }
  _levelUp = host::EventSubscription<int32_t, int32_t>(_playerLevel.LevelUpEvent(),
                                                       [this](int32_t, int32_t) { TryStartSpecialDeal(); });
  _cooldownTime = ReadBoundedTime(_storage, CooldownTimeKey, _properties.DurationInMinutesBetweenSpecialDeals(),
                                  "The cooldown");
  if (_cooldownTime) StartCooldownRoutine();
  // Comes last because it depends on the restored deals and the cooldown. It also catches a start
  // that became possible without a level-up event in this session.
  TryStartSpecialDeal();
}

SpecialDealsManager::~SpecialDealsManager() {
  if (_cooldownRoutine) _routineRunner.StopRoutine(*_cooldownRoutine);
}

// Ends the manager's reactions to level-ups, the active deal and the cooldown. The deals stay, and
// each stops its own expiry routine when destroyed.
void SpecialDealsManager::Release() {
  _levelUp.Reset();
  _activeDealChanged.Reset();
  if (_cooldownRoutine) {
    host::Routine routine = std::move(*_cooldownRoutine);
    _cooldownRoutine.reset();
    _routineRunner.StopRoutine(routine);
  }
}

// Compares with the clock, so it turns false when the time is reached, even if CooldownRoutine has
// not cleared _cooldownTime yet.
bool SpecialDealsManager::OnCooldown() const { return _cooldownTime && *_cooldownTime > UtcNow(); }

TimeSpan SpecialDealsManager::CooldownTimeLeft() const {
  return _cooldownTime ? std::max(TimeSpan::Zero(), *_cooldownTime - UtcNow()) : TimeSpan::Zero();
}

bool SpecialDealsManager::HasPurchasedSpecialDeal() const {
  return std::any_of(_specialDeals.begin(), _specialDeals.end(), [](const auto& deal) { return deal->Purchased(); });
}

// Changes the deal and its subscription together, so events of a former deal cannot end the
// current one. Null leaves no subscription.
void SpecialDealsManager::SetActive(SpecialDeal* deal) {
  _activeSpecialDeal = deal;
  _activeDealChanged.Reset();
  if (deal != nullptr) {
    _activeDealChanged = host::EventSubscription<>(deal->StateChangedEvent, [this] { EvaluateActiveSpecialDeal(); });
  }
}

void SpecialDealsManager::TryStartSpecialDeal() {
  if (_activeSpecialDeal != nullptr || OnCooldown() || !_tutorialIntermediary.InitialTutorialFinished()) return;
  const bool purchased = HasPurchasedSpecialDeal();
  auto next = std::find_if(_specialDeals.begin(), _specialDeals.end(),
                           [purchased](const auto& deal) { return deal->CanStart(purchased); });
  if (next != _specialDeals.end()) {
    // Subscribed before Start so that no change is missed. The change to Active itself passes
    // through EvaluateActiveSpecialDeal without effect.
    SetActive(next->get());
    (*next)->Start();
    OpenActiveSpecialDeal();
  }
  // Raised even when no deal could start, so listeners also learn that a cooldown has ended. The
  // early return above raises nothing.
  SpecialDealStateChangedEvent.Raise();
}

void SpecialDealsManager::OpenActiveSpecialDeal() {
  if (_activeSpecialDeal == nullptr) return;
  _popupManager.RequestSinglePopup(std::make_shared<app::SpecialDealPopupRequest>(*_activeSpecialDeal));
}

void SpecialDealsManager::EvaluateActiveSpecialDeal() {
  // Expiry and purchase both leave Active, so both lead to the cooldown. With 1440 minutes between
  // deals, one that ends at noon on Monday holds the next off until noon on Tuesday.
  if (_activeSpecialDeal == nullptr || _activeSpecialDeal->Active()) return;
  SetActive(nullptr);
  _cooldownTime = UtcNow().AddMinutes(_properties.DurationInMinutesBetweenSpecialDeals());
  StartCooldownRoutine();
  SpecialDealStateChangedEvent.Raise();
}

void SpecialDealsManager::StartCooldownRoutine() {
  if (_cooldownRoutine) _routineRunner.StopRoutine(*_cooldownRoutine);
  _cooldownRoutine = CooldownRoutine();
  _routineRunner.StartRoutine(*_cooldownRoutine);
}

host::Routine SpecialDealsManager::CooldownRoutine() {
  while (OnCooldown()) co_yield host::NextFrame{};
  _cooldownRoutine.reset();
  _cooldownTime.reset();
  TryStartSpecialDeal();
}

bool SpecialDealsManager::ShouldConsumeProduct(const economy::ConsumableProduct& product) const {
  return product.Category() == app::StoreProductCategory::SpecialDeal;
}

// True means the popups were requested; consumed(true) follows when the reward is collected. On
// false, consumed is not called. The deal need not be active, so one that ran out during payment
// is still granted.
bool SpecialDealsManager::ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) {
  const std::string& name = product.Product().GameProductName;
  auto deal = std::find_if(_specialDeals.begin(), _specialDeals.end(),
                           [&name](const auto& d) { return d->PriceIdentifier() == name; });
  if (deal == _specialDeals.end()) {
    host::EngineLog::Error("Can't consume product '" + product.Title() +
                           "' because it could not be converted to a valid SpecialDeal.");
    return false;
  }
  if (!ShouldConsumeProduct(product)) {
    host::EngineLog::Error("Can't consume product '" + product.Title() +
                           "' because the product category is not handled as expected: " +
                           std::to_string(static_cast<int32_t>(product.Category())));
    return false;
  }
  (*deal)->Purchase([consumed] {
    if (consumed) consumed(true);
  });
  return true;
}

persistence::StorageDictionary SpecialDealsManager::Serialize() {
  for (const auto& deal : _specialDeals) _specialDealNodes.Set(deal->Identifier(), deal->Serialize());
  _storage.Set(SpecialDealsKey, _specialDealNodes);
  // A cooldown that has passed but is not cleared yet is still written, and reads as over on the
  // next load.
  if (_cooldownTime) {
    _storage.Set(CooldownTimeKey, *_cooldownTime);
  } else {
    _storage.Remove(CooldownTimeKey);
  }
  return _storage;
}

}  // namespace fernwake::shop
