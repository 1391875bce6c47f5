/*
 * Runs a gift shop round as a state machine: PreStart, ChooseGift, GiftChosen, ShowReward,
 * OpenOtherBoxes, ShowOtherRewards and back to PreStart. The public step methods check the current
 * state first and ignore a call that comes out of turn, then change it through SetState, which
 * raises the change event. Only the step to OpenOtherBoxes goes another way: it is made by
 * OnRewardCollected, at the end of the popup chain that RequestRewardPopups starts. Restore feeds
 * a saved round into the same machine, and Serialize writes it back.
 */
#include "ads/rewarded/gift_shop_manager.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "app/popups/reward_popup_requests.h"
#include "foundation/collections/list_operations.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::ads {
namespace {

using buildings::GiftShopState;
using foundation::DateTime;

constexpr const char* Prefix = "[GiftShopManager] ";
// Ends a draw whose passes keep adding nothing by chance (only a balance whose every diversity
// range starts at 0 can do so).
constexpr int MaxDrawPasses = 1000;

DateTime Now() { return foundation::TrustedClock::UtcNow(); }

// Gives null both for a storage without a map and for a missing key, so Restore can tell a value
// that was never saved (default, no log) from one of the wrong kind (logged). The pointer leads
// into the storage's own map and is good only while that entry stays.
const persistence::SaveValue* Stored(const persistence::StorageDictionary& storage, std::string_view key) {
  const auto& map = storage.InternalDictionary();
  if (!map) return nullptr;
  auto found = map->find(key);
  return found == map->end() ? nullptr : &found->second;
}

// A value from min to max, both included.
int32_t DrawInclusive(foundation::IRandomProvider& random, int32_t min, int32_t max) {
  // Equal or swapped bounds give min and use up no random number: 5 to 5 is 5.
  if (max <= min) return min;
  // Range leaves out its upper bound, so the normal case below passes max + 1. At the largest
  // int32 that sum would overflow; here a value below max is drawn, and a second draw of 0 or 1
  // decides between it and max.
  if (max == std::numeric_limits<int32_t>::max()) {
    const int32_t drawn = random.Range(min, max);
    return random.Range(0, 2) == 0 ? drawn : max;
  }
  return random.Range(min, max + 1);
}

// The chance counts only as zero or not zero; it does not weigh the items against each other. How
// many boxes an item can fill comes from its diversity range.
bool CanDraw(const app::GiftShopCurrencyItem& item) {
  return !app::RewardItemProperties::ApproximatelyEqual(item.Chance, 0.0f) && item.MaxDiversityAmount >= 1;
}

}  // namespace

GiftShopManager::GiftShopManager(const app::GiftShopManagerProperties& giftShopManagerProperties,
                                 persistence::StorageDictionary storage, economy::GameState& gameState,
                                 app::PopupManager& popupManager, const app::Properties& properties,
                                 economy::GameStats& gameStats, foundation::IRandomProvider& random,
                                 shop::IGameSaver* saver)
    : _giftShopManagerProperties(giftShopManagerProperties),
      _storage(std::move(storage)),
      _gameState(gameState),
      _gameStats(gameStats),
      _popupManager(popupManager),
      _properties(properties),
      _random(random),
      _saver(saver),
      _lastAdWatched(DateTime::MinValue()) {
  // Runs in the body, once the members are set, because it may draw from _random and reads
  // _properties. The MinValue given to _lastAdWatched makes the time since the last free round
  // huge, so a new save has no cooldown to wait for.
  Restore();
}

GiftShopManager::~GiftShopManager() = default;

// The order matters. The rewards come first because the chosen index is checked against their
// number, and the state comes last because entering ShowReward at once requests popups for the
// chosen reward.
void GiftShopManager::Restore() {
  // The rewards: six readable ones, or six new ones.
  if (const persistence::SaveValue* stored = Stored(_storage, CurrentRewardsKey)) {
    // Filled apart from _currentRewards and moved over only when all six could be read, so a
    // half-read list never becomes the round's rewards.
    std::vector<app::Reward> rewards;
    bool readable = false;
    if (const persistence::SaveList* list = stored->AsList()) {
      readable = true;
      for (const persistence::SaveValue& item : list->items) {
        const persistence::SaveValue::MapPtr* map = item.MapHandle();
        if (!map || !*map) {
          readable = false;
          break;
        }
        try {
          rewards.emplace_back(persistence::StorageDictionary(*map), _properties.BuildingPropertiesList());
        } catch (const std::exception& error) {
          host::EngineLog::Error(std::string(Prefix) + "A stored reward cannot be read: " + error.what());
          readable = false;
          break;
        }
      }
    }
    if (readable && rewards.size() == static_cast<size_t>(RewardAmount)) {
      _currentRewards = std::move(rewards);
    } else {
      host::EngineLog::Error(std::string(Prefix) + "\"" + CurrentRewardsKey +
                             "\" does not hold six readable rewards; six new ones are drawn");
      _currentRewards = GenerateRewards();
    }
  } else {
    _currentRewards = GenerateRewards();
  }

  if (const persistence::SaveValue* stored = Stored(_storage, ChosenGiftIndexKey)) {
    const int32_t* index = stored->If<int32_t>();
    if (index && *index >= -1 && *index < RewardAmount) {
      _chosenGiftIndex = *index;
    } else {
      host::EngineLog::Error(std::string(Prefix) + "\"" + ChosenGiftIndexKey +
                             "\" is not a box index from 0 to 5; no box is chosen");
      _chosenGiftIndex = -1;
    }
  }
  // The check above allows 0 to 5 even when the balance gave no rewards at all; with an empty list
  // a stored 3 becomes -1 here.
  if (_chosenGiftIndex >= static_cast<int32_t>(_currentRewards.size())) _chosenGiftIndex = -1;

  if (const persistence::SaveValue* stored = Stored(_storage, LastAdWatchedFreeRoundKey)) {
    const int64_t* binary = stored->If<int64_t>();
    std::optional<DateTime> time = binary ? DateTime::TryFromBinary(*binary) : std::nullopt;
    if (!time) {
      host::EngineLog::Error(std::string(Prefix) + "\"" + LastAdWatchedFreeRoundKey +
                             "\" is not a date-time; no free round is remembered");
    } else if (*time > Now()) {
      host::EngineLog::Warning(std::string(Prefix) + "\"" + LastAdWatchedFreeRoundKey +
                               "\" lies in the future; read as now");
      _lastAdWatched = Now();
    } else {
      _lastAdWatched = *time;
    }
  }

  GiftShopState state = GiftShopState::PreStart;
  if (const persistence::SaveValue* stored = Stored(_storage, StateKey)) {
    const int32_t* value = stored->If<int32_t>();
    if (value && *value >= static_cast<int32_t>(GiftShopState::PreStart) &&
        *value <= static_cast<int32_t>(GiftShopState::ShowOtherRewards)) {
      state = static_cast<GiftShopState>(*value);
    } else {
      host::EngineLog::Error(std::string(Prefix) + "\"" + StateKey + "\" is not a round state; read as PreStart");
    }
  }
  // A stored PreStart equals the initial state, so SetState returns at once and the restored
  // rewards stay. ChooseGift and GiftChosen also keep them, and the round goes on where it was
  // left.
  SetState(state, true);
}

bool GiftShopManager::IsEnabled() const {
  // A balance can list reward items and still fill no box, so the drawn rewards are checked
  // besides the item count.
  return _gameState.Level() >= _giftShopManagerProperties.UnlockLevel() &&
         _properties.FeatureFlagProperties().GiftShopEnabled() && _giftShopManagerProperties.RewardItemCount() > 0 &&
         !_currentRewards.empty();
}

bool GiftShopManager::CanAffordRound() const { return _gameState.CanAfford(GiftCost()); }

DateTime GiftShopManager::GetNextFreeRoundTime() const {
  const DateTime now = Now();
  const double since = (now - _lastAdWatched).TotalSeconds();
  // With a cooldown of 600 seconds and the last free round 200 seconds ago, 400 are left; after
  // 700 seconds the difference of -100 is raised to 0 and the result is now, never a time in the
  // past.
  const double left = std::max(0.0, static_cast<double>(AdWatchCooldownTimeseconds()) - since);
  return now.AddSeconds(left);
}

bool GiftShopManager::CanWatchAd() const {
  return IsAdButtonEnabled() && (GetNextFreeRoundTime() - Now()).TotalSeconds() <= 0;
}

// Returns either exactly six rewards or none, and leaves _currentRewards to the caller. Whole
// passes over the items are repeated until there are at least six: two items that give one and two
// rewards per pass reach six after two passes.
std::vector<app::Reward> GiftShopManager::GenerateRewards() {
  const auto& items = _giftShopManagerProperties.CurrencyItems();
  if (_giftShopManagerProperties.RewardItemCount() == 0) return {};
  // Without this test, a balance whose items all have a chance of zero would run through every
  // pass before it was reported.
  if (std::none_of(items.begin(), items.end(), CanDraw)) {
    host::EngineLog::Error(std::string(Prefix) +
                           "No reward item can fill a gift box (no currency item with a chance and a diversity of at "
                           "least 1); the gift shop has no rewards");
    return {};
  }
  std::vector<app::Reward> rewards;
  for (int pass = 0; rewards.size() < static_cast<size_t>(RewardAmount); ++pass) {
    if (pass == MaxDrawPasses) {
      host::EngineLog::Error(std::string(Prefix) + "The reward items gave only " + std::to_string(rewards.size()) +
                             " rewards in " + std::to_string(MaxDrawPasses) + " passes; the gift shop has no rewards");
      return {};
    }
    for (const app::GiftShopCurrencyItem& item : items) {
      if (app::RewardItemProperties::ApproximatelyEqual(item.Chance, 0.0f)) continue;
      const int32_t count = DrawInclusive(_random, item.MinDiversityAmount, item.MaxDiversityAmount);
      for (int32_t i = 0; i < count; ++i) {
        // The amount is drawn for each reward anew, so two boxes filled by the same item can hold
        // different amounts.
        rewards.emplace_back(app::Currency(item.Currency, DrawInclusive(_random, item.MinAmount, item.MaxAmount)));
      }
    }
  }
  // Shuffled before the cut: the last pass may overshoot, say to eight, and cutting first would
  // always drop the rewards of the items listed last.
  foundation::ShuffleNonAlloc(rewards, &_random);
  rewards.resize(RewardAmount);
  return rewards;
}

void GiftShopManager::StartRound(bool isUsingTickets) {
  if (!IsEnabled() || _currentState != GiftShopState::PreStart) return;
  if (isUsingTickets) {
    if (!CanAffordRound()) return;
    // The spend itself decides, not the check before it: the state moves on only after the payment
    // has gone through, so a failed one leaves the shop in PreStart.
    if (!_gameState.SpendCurrencies(GiftCost(), foundation::CurrenciesSpentReason::GiftShopPurchaseGift)) {
      host::EngineLog::Error("Trying to purchase a gift in the gift shop without having enough tickets");
      return;
    }
    _gameStats.Buildings().PlayedInGiftShop();
    SetState(GiftShopState::ChooseGift, false);
    // The tickets are gone: the round they bought must survive a quit.
    SaveNow();
    return;
  }
  // A free round only once the cooldown has passed, whoever asks.
  if (!CanWatchAd()) return;
  _gameStats.Buildings().PlayedInGiftShop();
  SetState(GiftShopState::ChooseGift, false);
  // Only a free round restarts the cooldown; the ticket branch has returned before this line.
  _lastAdWatched = Now();
}

void GiftShopManager::ChooseGift(int32_t giftIndex) {
  if (_currentState != GiftShopState::ChooseGift) return;
  // A box that is not there would leave the round chosen with no reward to show, and the tickets
  // that bought it lost.
  if (giftIndex < 0 || giftIndex >= static_cast<int32_t>(_currentRewards.size())) {
    host::EngineLog::Error(std::string(Prefix) + "There is no gift box " + std::to_string(giftIndex) +
                           " to choose; the round waits for a box");
    return;
  }
  // Set before the state changes, so that listeners of the event already find the chosen box.
  _chosenGiftIndex = giftIndex;
  SetState(GiftShopState::GiftChosen, false);
}

void GiftShopManager::ShowReward() {
  // Only the chosen box's reward, once: the popup asks after its opening animation, and a late or
  // repeated call would show (and pay) a collected reward again.
  if (_currentState != GiftShopState::GiftChosen) return;
  SetState(GiftShopState::ShowReward, false);
}

void GiftShopManager::OnOtherBoxesOpened() {
  // The other boxes open once the chosen reward is collected; earlier, the reward popups still
  // wait, and a collect from them would no longer end the round.
  if (_currentState != GiftShopState::OpenOtherBoxes) return;
  SetState(GiftShopState::ShowOtherRewards, false);
}

void GiftShopManager::TryCompleteRound() {
  // Accepts both states, so the round can also end before the other boxes are reported open. In
  // PreStart it does nothing, which keeps a repeated call from drawing the rewards again.
  if (_currentState != GiftShopState::OpenOtherBoxes && _currentState != GiftShopState::ShowOtherRewards) return;
  SetState(GiftShopState::PreStart, false);
}

void GiftShopManager::SetState(GiftShopState state, bool setFromStorage) {
  // This test must come before the mapping below. A stored ShowOtherRewards differs from the
  // initial PreStart, gets past it, and is then turned into PreStart, whose branch draws new
  // rewards. With the mapping first, it would return here and keep boxes the player has already
  // seen.
  if (state == _currentState) return;
  if (setFromStorage && (state == GiftShopState::OpenOtherBoxes || state == GiftShopState::ShowOtherRewards)) {
    state = GiftShopState::PreStart;
  }
  switch (state) {
    case GiftShopState::PreStart:
      // Rewards and index are replaced before the event, so listeners never see the old round's
      // boxes in the new PreStart.
      _currentRewards = GenerateRewards();
      _chosenGiftIndex = -1;
      _currentState = GiftShopState::PreStart;
      FireStateChangedEvent();
      return;
    case GiftShopState::ChooseGift:
    case GiftShopState::GiftChosen:
    case GiftShopState::ShowOtherRewards:
      _currentState = state;
      FireStateChangedEvent();
      return;
    case GiftShopState::ShowReward:
      RequestRewardPopups(setFromStorage);
      _currentState = GiftShopState::ShowReward;
      FireStateChangedEvent();
      return;
    case GiftShopState::OpenOtherBoxes:
      // Entered only by collecting the reward.
      return;
  }
}

// Shows two popups in turn: the gift box first, and from its continue the one that hands out the
// reward, whose collect ends in OnRewardCollected.
void GiftShopManager::RequestRewardPopups(bool restored) {
  if (_chosenGiftIndex < 0 || _chosenGiftIndex >= static_cast<int32_t>(_currentRewards.size())) return;
  const uint64_t round = ++_round;
  // A copy, because the callbacks run later, when a new draw may have replaced _currentRewards.
  const app::Reward reward = _currentRewards[static_cast<size_t>(_chosenGiftIndex)];
  std::weak_ptr<bool> alive = _alive;
  auto onContinue = [this, alive, round, restored, reward] {
    // The popups can outlive the manager. The alive flag is tested first because _round is itself
    // a member and must not be read once the manager is gone. A callback that carries round 1 does
    // nothing once _round is 2.
    if (alive.expired() || round != _round) return;
    // The gift box's continue may come twice; one reward popup is enough.
    if (auto pending = _receiveReward.lock(); pending && _popupManager.IsPopupRequested(pending)) return;
    auto receive = std::make_shared<app::ReceiveRewardPopupRequest>(
        reward, foundation::CurrenciesEarnedReason::GiftShop, foundation::WarehouseSource::GiftShop, _properties,
        false,
        [this, alive, round, restored](const app::Reward&) {
          if (!alive.expired()) OnRewardCollected(round, restored);
        },
        true, foundation::RewardHeaderTitleType::Default, std::nullopt);
    // Remembered before the move below empties receive. Only a weak pointer is kept, so the
    // manager does not keep a finished popup in memory.
    _receiveReward = receive;
    _popupManager.RequestInActiveSequence(std::move(receive));
  };
  auto giftBox = std::make_shared<app::GiftBoxRewardPopupRequest>(foundation::GiftBoxType::BlueYellow,
                                                                  std::move(onContinue), nullptr, false, true,
                                                                  std::nullopt, nullptr, false);
  _giftBox = giftBox;
  _popupManager.RequestInActiveSequence(std::move(giftBox));
}

void GiftShopManager::OnRewardCollected(uint64_t round, bool restored) {
  // The first collect moves the state on, so a second one of the same round stops here. The state
  // must also change before the save at the end: a saved ShowReward would make Restore request the
  // popups again.
  if (round != _round || _currentState != GiftShopState::ShowReward) return;
  if (auto giftBox = _giftBox.lock()) _popupManager.ClosePopup(giftBox, true);
  _giftBox.reset();
  _receiveReward.reset();
  if (restored) {
    // The player has seen which box held this reward: the next round gets new ones.
    SetState(GiftShopState::PreStart, false);
  } else {
    // Set directly, since SetState does nothing for this state. The rewards stay untouched,
    // because the other boxes still have to show them.
    _currentState = GiftShopState::OpenOtherBoxes;
    FireStateChangedEvent();
  }
  // The reward is paid: a quit before the next autosave must not show it again.
  SaveNow();
}

persistence::StorageDictionary GiftShopManager::Serialize() {
  _storage.Set(StateKey, static_cast<int32_t>(_currentState));
  if (_currentRewards.empty()) {
    // _storage keeps its entries between saves, so an old list has to be taken out. With the key
    // missing, Restore draws quietly; an empty list would be logged as not holding six rewards.
    _storage.Remove(CurrentRewardsKey);
  } else {
    _storage.Set(CurrentRewardsKey, _currentRewards);
  }
  _storage.Set(ChosenGiftIndexKey, _chosenGiftIndex);
  _storage.Set(LastAdWatchedFreeRoundKey, _lastAdWatched);
  return _storage;
}

void GiftShopManager::SaveNow() {
  if (_saver != nullptr) _saver->SaveNow();
}

}  // namespace fernwake::ads
