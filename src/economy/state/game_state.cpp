/*
 * Keeps the player's money, the levels driven by XP and Appeal, the island totals and the played
 * time, and restores and saves them through one storage node. Money lives in wallets and the
 * balance is their sum. An earn first passes through ProcessEarnedCurrencies, which raises levels
 * and caps the gain, then reaches the wallets, and after that the statistics, events and
 * analytics. A spend is checked as a whole before a wallet is charged. Level thresholds are
 * totals, so XP and Appeal are not reset on a level-up. Play time comes from a routine that the
 * destructor stops.
 */
#include "economy/state/game_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/device/record_reads.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/records/game_state_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/telemetry/telemetry.h"
#include "economy/stats/game_stats.h"
#include "economy/stored_reads.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "foundation/build/game_constants.h"
#include "host/core/log.h"
#include "host/loop/app.h"
#include "host/loop/host.h"

namespace fernwake::economy {

using app::Currencies;
using app::Currency;
using foundation::decimal;
using foundation::Localization;
namespace EE = foundation::EnumExtensions;

namespace {

constexpr std::string_view kOwner = "GameState";
constexpr std::string_view kXP = "XP";
constexpr std::string_view kAppeal = "Appeal";
constexpr std::string_view kCash = "Cash";

template <class E>
std::string Name(E value) {
  return EE::EnumName(value);
}

// "Cash 250, Gold 1": the wallet changes in the log, so that a played session can be read back.
std::string Listed(const Currencies& currencies) {
  std::string text;
  currencies.ProcessCurrencies([&](const Currency& currency) {
    text += (text.empty() ? "" : ", ") + currency.Name() + " " + std::to_string(currency.Value());
  });
  return text;
}

// A sum overflows only when both numbers have the same sign, so the sign of b alone tells which
// limit to return: INT64_MAX + 5 gives INT64_MAX.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? INT64_MAX : INT64_MIN;
}

// |delta| as a wrapping counter step (the magnitude of the int minimum wraps to itself).
int32_t AbsoluteStep(int32_t delta) { return delta < 0 ? WrappingSubtract<int32_t>(0, delta) : delta; }

// Sums movement, not the net change: +5 followed by -3 adds 8. The counter may reach the
// threshold; a step that takes it above puts it back to 0, and the excess is not carried over.
void AddAbsDelta(int32_t& counter, int32_t delta) {
  counter = WrappingAdd(counter, AbsoluteStep(delta));
  if (counter > GameState::AnalyticsPopulationEmployeesThreshold) counter = 0;
}

}  // namespace

// The load order matters. The levels and wallets must be in place before GivePendingLevelUpReward,
// because paying it goes through EarnCurrencies, which reads the levels and needs a wallet to
// credit. The play-time routine starts last, when the fields it changes have been loaded.
GameState::GameState(persistence::StorageDictionary storage, const app::MultiplierProperties& multiplierProperties,
                     app::PopupManager& popupManager, foundation::RoutineRunner& routineRunner,
                     const app::GameStateProperties& properties,
                     app::GameEventSequenceManager& gameEventSequenceManager, GameStats& gameStats,
                     BalanceCurrencies balanceCurrencies)
    : _storage(std::move(storage)),
      _multiplierProperties(multiplierProperties),
      _gameStats(gameStats),
      _popupManager(popupManager),
      _routineRunner(routineRunner),
      _properties(properties),
      _gameEventSequenceManager(gameEventSequenceManager),
      _balanceCurrencies(std::move(balanceCurrencies)) {
  using app::records::Read;
  // A level outside its table (a damaged save) would make the next gain climb one level at a time
  // through billions of steps; it is brought into the table here, once.
  _levelTracker.UpdateValue(StoredLevel(LevelKey, _properties.MaxLevel()));
  app::UserProperties::SetLevel(Level());
  _zooLevelTracker.UpdateValue(StoredLevel(ZooAppealLevelKey, _properties.MaxZooLevel()));
  app::UserProperties::SetZooLevel(ZooLevel());

  _totalMinutesPlayed.UpdateValue(Read<int64_t>(_storage, TotalMinutesPlayedKey, 0, kOwner));
  _totalFiveMinuteSessions.UpdateValue(Read<int64_t>(_storage, TotalFiveMinuteSessionsKey, 0, kOwner));
  _globalHappiness.UpdateValue(Read<int32_t>(_storage, GlobalHappinessKey, 0, kOwner));
  _globalPopulation.UpdateValue(Read<int32_t>(_storage, GlobalPopulationKey, 0, kOwner));
  _globalHousing.UpdateValue(Read<int32_t>(_storage, GlobalHousingKey, 0, kOwner));
  _globalEmployees.UpdateValue(Read<int32_t>(_storage, GlobalEmployeesKey, 0, kOwner));
  _globalJobs.UpdateValue(Read<int32_t>(_storage, GlobalJobsKey, 0, kOwner));
  _populationAbsDelta = Read<int32_t>(_storage, PopulationAbsDeltaKey, 0, kOwner);
  _employeesAbsDelta = Read<int32_t>(_storage, EmployeesAbsDeltaKey, 0, kOwner);
  for (persistence::StorageDictionary& node : stored::ReadNodes(_storage, WalletsKey, kOwner))
    _wallets.push_back(std::make_unique<Wallet>(std::move(node), _balanceCurrencies));
  _pendingLevelUpReward = stored::ReadCurrencies(_storage, LevelUpRewardKey, kOwner);
  _shownUpdatePopupVersion = Read<std::string>(_storage, ShownUpdatePopupVersionKey, std::string(), kOwner);
  _shownUpdatePopupTimestamp = Read<double>(_storage, ShownUpdatePopupTimestampKey, 0.0, kOwner);

  // On a save that holds this wallet type only the owner is added; in a new game this makes the
  // first wallet, without which earnings would have nowhere to go.
  CreateWallet(foundation::WalletType::GameState, std::string(GameStateWalletIdentifier));
  GivePendingLevelUpReward();

  _trackedOnlineTime = Read<int64_t>(_storage, OnlineTimeKey, 0, kOwner);
  _trackedOfflineTime = Read<int64_t>(_storage, OfflineTimeKey, 0, kOwner);
  _trackedBackgroundTime = Read<int64_t>(_storage, BackgroundTimeKey, 0, kOwner);
  _trackedUndeterminedTime = Read<int64_t>(_storage, UndeterminedTimeKey, 0, kOwner);
  // Counting restarts at load, so the time between two sessions is credited to no connection
  // state.
  _lastNetworkConnectionStateTimestamp = foundation::TrustedClock::UtcNow();

  _playTimeRoutine = PlayTimeRoutine();
  _routineRunner.StartRoutine(*_playTimeRoutine);
}

// A missing level reads as 1. The upper limit is at least 1 because std::clamp requires low <=
// high, so a MaxLevel of 0 still gives 1. With a maximum of 100, a stored 0 becomes 1 and a stored
// 250 becomes 100.
int32_t GameState::StoredLevel(std::string_view key, int32_t maxLevel) const {
  const int32_t stored = app::records::Read<int32_t>(_storage, key, 1, kOwner);
  const int32_t level = std::clamp(stored, 1, std::max(1, maxLevel));
  if (level != stored)
    host::EngineLog::Error("[GameState]: the stored \"" + std::string(key) + "\" " + std::to_string(stored) +
                           " is outside 1.." + std::to_string(std::max(1, maxLevel)) + " and is damaged; " +
                           std::to_string(level) + " is used.");
  return level;
}

GameState::~GameState() {
  // The routine points at this object; the runner may outlive it.
  if (_playTimeRoutine) _routineRunner.StopRoutine(*_playTimeRoutine);
}

// Starts from a copy of the loaded node, so entries that this class does not write are kept. A
// value the constructor reads must also be set here under the same key, or it would fall back to
// its loaded state at the next start.
persistence::StorageDictionary GameState::Serialize() const {
  persistence::StorageDictionary node = _storage;
  node.Set(LevelKey, Level());
  node.Set(ZooAppealLevelKey, ZooLevel());
  node.Set(TotalMinutesPlayedKey, _totalMinutesPlayed.Value());
  node.Set(TotalFiveMinuteSessionsKey, _totalFiveMinuteSessions.Value());
  node.Set(GlobalHappinessKey, _globalHappiness.Value());
  node.Set(GlobalPopulationKey, _globalPopulation.Value());
  node.Set(GlobalHousingKey, _globalHousing.Value());
  node.Set(GlobalEmployeesKey, _globalEmployees.Value());
  node.Set(GlobalJobsKey, _globalJobs.Value());
  node.Set(PopulationAbsDeltaKey, _populationAbsDelta);
  node.Set(EmployeesAbsDeltaKey, _employeesAbsDelta);
  node.Set(WalletsKey, _wallets);
  node.Set(LevelUpRewardKey, _pendingLevelUpReward.Serialize());
  node.Set(ShownUpdatePopupVersionKey, _shownUpdatePopupVersion);
  node.Set(ShownUpdatePopupTimestampKey, _shownUpdatePopupTimestamp);
  node.Set(OnlineTimeKey, _trackedOnlineTime);
  node.Set(OfflineTimeKey, _trackedOfflineTime);
  node.Set(BackgroundTimeKey, _trackedBackgroundTime);
  node.Set(UndeterminedTimeKey, _trackedUndeterminedTime);
  return node;
}

// ---------------------------------------------------------------- money

const std::vector<std::string>& GameState::MoreCashGoldPopupCurrencies() {
  static const std::vector<std::string> names{"Gold", "Cash"};
  return names;
}

Currencies GameState::Balance() const {
  Currencies sum;
  for (const auto& wallet : _wallets) sum = sum + wallet->Balance();
  return sum;
}

Currencies GameState::CurrenciesEarned() const {
  Currencies sum;
  for (const auto& wallet : _wallets) sum = sum + wallet->Earned();
  return sum;
}

Currencies GameState::CurrenciesSpent() const {
  Currencies sum;
  for (const auto& wallet : _wallets) sum = sum + wallet->Spent();
  return sum;
}

// Only the price's own currency is looked at, and holding exactly the price is enough, since 0 is
// left.
bool GameState::CanAfford(const Currency& price) const {
  return (Balance() - price).GetValue(price.Name()) >= 0;
}

bool GameState::CanAfford(const Currencies& price) const { return Balance().MissingCurrencies(price).KeyCount() == 0; }

void GameState::EarnCurrencies(const Currency& currency, EarnedReason reason, const OptionalFlyingData& flying) {
  if (!currency.IsValid()) {
    host::EngineLog::Error("Earned an invalid currency (" + currency.ToString() + ") from " + Name(reason) + ".");
    return;
  }
  EarnCurrencies(Currencies{currency}, reason, flying);
}

// Two versions of the amount are used. The processed one, capped and without negatives, goes to
// the wallets and the balance event; the requested one goes to the statistics, the earned event
// and analytics. At the top level an earn of 50 XP thus credits 0 but is still reported as 50.
void GameState::EarnCurrencies(const Currencies& requested, EarnedReason reason, const OptionalFlyingData& flying) {
  // Level-ups happen inside this call, while the wallets still hold the old amounts, so a level-up
  // listener reads the XP balance from before the gain.
  const Currencies processed = ProcessEarnedCurrencies(requested, reason);
  if (!processed.IsEmpty()) {
    const Currencies oldBalance = Balance();
    processed.ProcessCurrencies([&](const Currency& currency) {
      // The first wallet that accepts the currency ends the search. The return leaves only the
      // visitor, and the walk goes on with the next currency.
      for (const auto& wallet : _wallets)
        if (wallet->EarnCurrency(currency)) return;
      host::EngineLog::Error("There is no available wallet for currency '" + currency.Name() +
                             "' so its value has been lost");
    });
    host::EngineLog::Log("[GameState] Earned " + Listed(processed) + " (" + Name(reason) + ")");
    FireBalanceChangedEvent(oldBalance, Balance(), flying);
  }
  _gameStats.CurrenciesEarned().CurrenciesEarned(requested, reason, Balance());
  if (reason == EarnedReason::LevelUp) {
    // What is collected settles at most what is pending: a reward paid larger than the one stored
    // (the cash multiplier changed in between) must not leave a debt against a later level's reward.
    requested.ProcessCurrencies([&](const Currency& currency) {
      // With 100 Cash pending, collecting 150 leaves 0 and collecting 40 leaves 60. Currencies
      // with nothing pending are passed over.
      const int64_t pending = _pendingLevelUpReward.GetValue(currency.Name());
      if (pending <= 0 || currency.Value() <= 0) return;
      _pendingLevelUpReward.SetValue(currency.Name(), pending - std::min(pending, currency.Value()));
    });
  }
  FireCurrenciesEarnedEvent(requested, reason);
  requested.ProcessCurrencies(
      [&](const Currency& currency) { _gameEventSequenceManager.LogCurrencyEarned(currency, reason); });
}

// Not a pure calculation: GainXp and GainAppeal raise the levels while they work out the amount to
// credit, so this must run exactly once for each earn. Negative amounts are dropped last, after
// both gains have been replaced by their capped values.
Currencies GameState::ProcessEarnedCurrencies(const Currencies& requested, EarnedReason reason) {
  Currencies copy = requested;
  if (copy.Contains(Currency::InvalidCurrency)) {
    host::EngineLog::Error("Earned an invalid currency (" + requested.ToString() + ") from " + Name(reason) + ". '" +
                           std::string(Currency::InvalidCurrency) + "' will be removed.");
    copy.Remove(Currency::InvalidCurrency);
  }
  if (copy.Contains(kXP)) copy.SetValue(kXP, GainXp(copy.GetValue(kXP)));
  if (copy.Contains(kAppeal)) copy.SetValue(kAppeal, GainAppeal(copy.GetValue(kAppeal)));
  if (copy.ContainsNegative())
    host::EngineLog::Error("Earned a negative currency (" + requested.ToString() + " from " + Name(reason) +
                           ". The negative currency will be removed.");
  return copy.WithoutNegative();
}

// All or nothing. An invalid or negative entry ends the call with an error and without a callback.
// A shortage also returns false, but there the callback travels with the popup request when one is
// made.
bool GameState::SpendCurrencies(const SpendList& spendList, int32_t maxGoldPrice, bool /*shopPopup*/,
                                app::PurchaseCallback callback, const std::optional<app::StorePurchase>& purchase) {
  Currencies total;
  for (const auto& [reason, set] : spendList) {
    if (set.Contains(Currency::InvalidCurrency)) {
      host::EngineLog::Error("Player is trying to spent invalid currencies on " + Name(reason));
      return false;
    }
    if (set.ContainsNegative()) {
      host::EngineLog::Error("Player is trying to spend negative currencies on " + Name(reason));
      return false;
    }
    total = total + set;
  }
  // The entries are summed first because each could be affordable alone: two entries of 60 Cash
  // against a balance of 100 leave 20 missing.
  const Currencies missing = Balance().MissingCurrencies(total);
  if (missing.KeyCount() > 0) {
    // A positive maxGoldPrice permits the popup for whatever is missing; with 0, every missing
    // currency must be Gold or Cash.
    if (maxGoldPrice > 0 || CanShowMoreCashGold(missing))
      _popupManager.RequestInActiveSequence(std::make_shared<app::GetMoreCurrencyIAPPopupRequest>(total, callback));
    else
      host::EngineLog::Error("Missing currencies is not supported for currency '" + missing.ToString() + "'.");
    return false;
  }
  const Currencies oldBalance = Balance();
  total.ProcessCurrencies([&](const Currency& currency) {
    for (const auto& wallet : _wallets)
      if (wallet->SpendCurrency(currency)) return;
  });
  // Fired after the wallets are charged but before the statistics are updated, so a listener sees
  // the new balance beside the old spending figures.
  FireCurrenciesSpentEvent(total);
  for (const auto& [reason, set] : spendList) {
    if (!set.IsEmpty()) host::EngineLog::Log("[GameState] Spent " + Listed(set) + " (" + Name(reason) + ")");
    _gameStats.CurrenciesSpent().CurrenciesSpent(set, reason);
    set.ProcessCurrencies(
        [&, r = reason](const Currency& currency) { _gameEventSequenceManager.LogCurrencySpent(currency, r); });
  }
  FireBalanceChangedEvent(oldBalance, Balance(), FlyingCurrenciesData(nullptr, 1, 1));
  // Called last, so the callback finds the balance and statistics up to date and may start another
  // spend.
  if (callback) callback(true, total, purchase);
  return true;
}

bool GameState::SpendCurrencies(const Currency& currency, SpentReason reason, app::PurchaseCallback callback) {
  return SpendCurrencies(currency, reason, 0, false, std::move(callback), std::nullopt);
}

bool GameState::SpendCurrencies(const Currency& currency, int32_t maxGoldPrice, bool shopPopup, SpentReason reason,
                                app::PurchaseCallback callback) {
  return SpendCurrencies(currency, reason, maxGoldPrice, shopPopup, std::move(callback), std::nullopt);
}

bool GameState::SpendCurrencies(const Currencies& currencies, SpentReason reason, app::PurchaseCallback callback,
                                const std::optional<app::StorePurchase>& purchase) {
  return SpendCurrencies(SpendList{{reason, currencies}}, 0, false, std::move(callback), purchase);
}

bool GameState::SpendCurrencies(const Currencies& currencies, int32_t maxGoldPrice, bool shopPopup, SpentReason reason,
                                app::PurchaseCallback callback, const std::optional<app::StorePurchase>& purchase) {
  return SpendCurrencies(SpendList{{reason, currencies}}, maxGoldPrice, shopPopup, std::move(callback), purchase);
}

bool GameState::SpendCurrencies(const Currency& currency, SpentReason reason, int32_t maxGoldPrice, bool shopPopup,
                                app::PurchaseCallback callback, const std::optional<app::StorePurchase>& purchase) {
  // A one-entry set: an empty name cannot form one, and counts as the invalid currency.
  const Currency entry = currency.Name().empty() ? Currency::Invalid() : currency;
  // An invalid entry is sent on rather than refused here, so the check shared by all spends logs
  // the error and returns false.
  return SpendCurrencies(SpendList{{reason, Currencies{entry}}}, maxGoldPrice, shopPopup, std::move(callback),
                         purchase);
}

bool GameState::SpendUpspeedCurrency(const Currency& price, SpentReason reason) {
  return SpendCurrencies(price, reason);
}

// One unsupported currency is enough to refuse: Gold and XP missing together give false. An empty
// set gives true, but SpendCurrencies asks only when something is missing.
bool GameState::CanShowMoreCashGold(const Currencies& currencies) {
  bool all = true;
  currencies.ProcessCurrencies([&](const Currency& currency) { all = all && CanShowMoreCashGold(currency); });
  return all;
}

bool GameState::CanShowMoreCashGold(const Currency& currency) {
  const auto& names = MoreCashGoldPopupCurrencies();
  return std::find(names.begin(), names.end(), currency.Name()) != names.end();
}

void GameState::RemoveCurrency(std::string_view name) {
  for (const auto& wallet : _wallets) wallet->RemoveCurrency(name);
}

// ---------------------------------------------------------------- wallets

Wallet* GameState::FindWallet(foundation::WalletType type) const {
  // The pointer stays owned by _wallets and is valid only until RemoveWallet erases that wallet.
  for (const auto& wallet : _wallets)
    if (wallet->WalletType() == type) return wallet.get();
  return nullptr;
}

// Wallets are shared by type: a second owner joins the existing wallet and its money instead of
// getting a separate one.
void GameState::CreateWallet(foundation::WalletType walletType, const std::string& ownerIdentifier) {
  if (Wallet* wallet = FindWallet(walletType)) {
    wallet->AddOwner(ownerIdentifier);
    return;
  }
  _wallets.push_back(std::make_unique<Wallet>(walletType, ownerIdentifier, _balanceCurrencies));
}

// The wallet goes when its last owner leaves, and its content goes with it: Balance(),
// CurrenciesEarned() and CurrenciesSpent() no longer include it, and no balance event is fired
// here.
void GameState::RemoveWallet(foundation::WalletType walletType, const std::string& ownerIdentifier) {
  Wallet* wallet = FindWallet(walletType);
  if (!wallet) {
    host::EngineLog::Error("Wallet '" + Name(walletType) + "' for owner '" + ownerIdentifier +
                           "' can't be removed because it doesn't exist");
    return;
  }
  wallet->RemoveOwner(ownerIdentifier);
  if (!wallet->HasOwners())
    std::erase_if(_wallets, [wallet](const std::unique_ptr<Wallet>& w) { return w.get() == wallet; });
}

bool GameState::WalletExists(foundation::WalletType walletType) const { return FindWallet(walletType) != nullptr; }

bool GameState::HasWalletForCurrency(foundation::CurrencyType type) const {
  return std::any_of(_wallets.begin(), _wallets.end(),
                     [type](const std::unique_ptr<Wallet>& w) { return w->DoesSupportCurrency(type); });
}

// ---------------------------------------------------------------- island totals

void GameState::AddGlobalPopulation(int32_t delta) {
  _globalPopulation.Increment(delta);
  AddAbsDelta(_populationAbsDelta, delta);
}
void GameState::AddGlobalHousing(int32_t delta) { _globalHousing.Increment(delta); }
void GameState::AddGlobalHappiness(int32_t delta) { _globalHappiness.Increment(delta); }
void GameState::AddGlobalEmployees(int32_t delta) {
  _globalEmployees.Increment(delta);
  AddAbsDelta(_employeesAbsDelta, delta);
}
void GameState::AddGlobalJobs(int32_t delta) { _globalJobs.Increment(delta); }

void GameState::CorrectGlobalIslandStatsIfNeeded(int32_t population, int32_t housing, int32_t happiness,
                                                 int32_t employees, int32_t jobs) {
  // Writes only on a difference, so matching totals cause neither a warning nor an update. The
  // movement counters kept by AddAbsDelta are left alone.
  const auto correct = [](TrackedIntProperty& total, int32_t sum, const char* name) {
    if (total.Value() == sum) return;
    host::EngineLog::Warning(std::string("Global ") + name + " value is incorrect. Correcting...");
    total.UpdateValue(sum);
  };
  correct(_globalPopulation, population, "population");
  correct(_globalHousing, housing, "housing");
  correct(_globalHappiness, happiness, "happiness");
  correct(_globalEmployees, employees, "employees");
  correct(_globalJobs, jobs, "jobs");
}

float GameState::GetHappinessPercentage() const {
  // Without housing the division is impossible and the result is 1. Otherwise 30 happiness over 40
  // housing gives 0.75, -5 over 40 gives 0, and there is no upper limit: 60 over 40 gives 1.5.
  if (_globalHousing.Value() == 0) return 1.0f;
  return std::max(0.0f, static_cast<float>(_globalHappiness.Value()) / static_cast<float>(_globalHousing.Value()));
}

// ---------------------------------------------------------------- network time

void GameState::TrackNetworkConnectionState(app::NetworkConnectionState state) {
  // The time since the previous call is credited to the state passed now, so the argument stands
  // for the state that has just been running. Integer division cuts it to whole seconds: 2.9 s
  // counts as 2.
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  const int64_t seconds = (now - _lastNetworkConnectionStateTimestamp).Ticks() / foundation::TimeSpan::TicksPerSecond;
  switch (state) {
    case app::NetworkConnectionState::Online: Raise(_trackedOnlineTime, seconds); break;
    case app::NetworkConnectionState::Offline: Raise(_trackedOfflineTime, seconds); break;
    case app::NetworkConnectionState::Background: Raise(_trackedBackgroundTime, seconds); break;
    case app::NetworkConnectionState::Undetermined: Raise(_trackedUndeterminedTime, seconds); break;
    default:
      host::EngineLog::Warning("NetworkConnectionState '" + std::to_string(static_cast<int32_t>(state)) +
                               "' is not being tracked");
  }
  // Moved for untracked states too, so that their time is not credited to the next tracked one.
  _lastNetworkConnectionStateTimestamp = now;
  app::UserProperties::SetTrackedTimeUserProperties(_trackedOnlineTime, _trackedOfflineTime);
}

// ---------------------------------------------------------------- update popup

void GameState::ShowUpdate() {
  const double now = foundation::Timing::UtcNow();
  const std::string version = foundation::VRNGameConstants::GameVersion;
  // The same version asks again only after the interval, while a different version asks at once.
  // Both values are saved, so the rule also holds across restarts.
  if (_shownUpdatePopupVersion == version && now - _shownUpdatePopupTimestamp < UpdatePopupIntervalSeconds) return;
  _shownUpdatePopupVersion = version;
  _shownUpdatePopupTimestamp = now;
  auto request = std::make_shared<app::GenericPopupRequest>("update_available", true);
  // The popup cannot be dismissed, so the choice is left to its two buttons. The address is looked
  // up when the green one is pressed, not when the popup is built.
  request->SetDismissable(false)
      .SetTexts(Localization::Key("update_available"), Localization::Key("update_older_version"), nullptr, nullptr)
      .SetGreenButton(Localization::Key("update_go"), nullptr,
                      [] { host::Application::OpenURL(foundation::VRNGameConstants::Settings().UpdateUrl); })
      .SetRedButton(Localization::Key("not_now"));
  _popupManager.RequestSinglePopup(request);
}

// ---------------------------------------------------------------- player level

int32_t GameState::MaxLevel() const { return _properties.MaxLevel(); }

float GameState::PercentageToMaxLevel() const {
  return MaxLevel() == 0 ? 1.0f : static_cast<float>(Level()) / static_cast<float>(MaxLevel());
}

// The value is a total counted from the start, not the step from the previous level. A level
// without an entry gives 0.
int64_t GameState::GetXpForLevel(int32_t level) const {
  const app::LevelProperties* entry = _properties.GetLevelProperties(level);
  return entry ? entry->XpNeeded() : 0;
}

namespace {

// Gives the share of the way between two thresholds: 150 between 100 and 300 is 0.25. Converting
// to double before subtracting avoids integer overflow. Equal thresholds divide by 0: an amount
// above them gives infinity, clamped to 1, and an amount equal to them gives NaN, which std::clamp
// would let through and which therefore becomes 0 first.
float Progress(int64_t amount, int64_t from, int64_t to) {
  const double span = static_cast<double>(to) - static_cast<double>(from);
  const double value = (static_cast<double>(amount) - static_cast<double>(from)) / span;
  if (std::isnan(value)) return 0.0f;
  return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

}  // namespace

float GameState::LevelProgress() const {
  if (ReachedMaxLevel()) return 1.0f;
  return Progress(Balance().GetValue(kXP), GetXpForLevel(Level()), GetXpForLevel(Level() + 1));
}

// With 420 XP held and the next level at 500 this gives 80.
int64_t GameState::GetRemainingXpForLevel() const {
  return SaturatingAdd(GetXpForLevel(Level() + 1), -Balance().GetValue(kXP));
}

// The multiplier is read at the time of the call and touches only Cash, so the same level can give
// a different amount later. An unknown level gives an empty reward.
Currencies GameState::GetLevelReward(int32_t level) const {
  const app::LevelProperties* entry = _properties.GetLevelProperties(level);
  if (!entry) return {};
  return entry->Reward().Multiply(kCash, _multiplierProperties.GetMultiplier(foundation::MultiplierType::LevelUpCashReward));
}

int64_t GameState::GainXp(int64_t gain) {
  return Gain(Balance().GetValue(kXP), gain, _levelTracker, MaxLevel(), [this](int32_t l) { return GetXpForLevel(l); },
              [this] { LevelUp(); });
}

// Returns how much of the gain may be credited and raises the level on the way. The sum current +
// gain is compared with one threshold after another and is never reduced. At level 1 with 80 held,
// a gain of 250 and levels 2, 3 and 4 at 100, 300 and 600, the sum 330 passes two levels and the
// whole 250 is returned. If level 3 is the last, 300 - 80 = 220 is returned and 30 is dropped.
int64_t GameState::Gain(int64_t current, int64_t gain, const TrackedIntProperty& level, int32_t maxLevel,
                        const std::function<int64_t(int32_t)>& needed, const std::function<void()>& levelUp) {
  if (level.Value() >= maxLevel) return 0;
  while (true) {
    const int64_t need = needed(level.Value() + 1);
    if (need > SaturatingAdd(current, gain)) return gain;
    // The level argument refers to the live tracker, and levelUp has to raise it; otherwise the
    // loop would test the same threshold for ever.
    levelUp();
    // At the last level the balance ends exactly at its threshold.
    if (level.Value() >= maxLevel) return SaturatingAdd(need, -current);
  }
}

void GameState::LevelUp() {
  if (Level() >= MaxLevel()) {
    host::EngineLog::Warning("Can't level up because the maximum level has been reached already.");
    return;
  }
  const Currencies reward = GetLevelReward(Level() + 1);
  const int32_t oldLevel = Level();
  _levelTracker.Increment(1);
  app::UserProperties::SetLevel(Level());
  _gameStats.LevelUp(Level(), _totalMinutesPlayed.Value());
  FireLevelUpEvent(oldLevel, Level());
  // Only noted here, not paid: an earn with the reason LevelUp settles it, or
  // GivePendingLevelUpReward pays it at the next start. The level-up event has already fired, so
  // its listeners do not find this reward among the pending ones yet.
  _pendingLevelUpReward = _pendingLevelUpReward + reward;
}

void GameState::GivePendingLevelUpReward() {
  if (_pendingLevelUpReward.IsEmpty()) return;
  // A copy is needed because the LevelUp branch of EarnCurrencies lowers the member while it walks
  // the amounts it was given.
  const Currencies pending = _pendingLevelUpReward;
  EarnCurrencies(pending, EarnedReason::LevelUp, FlyingCurrenciesData(nullptr, 1, 1));
  _pendingLevelUpReward = Currencies();
}

void GameState::VisuallyLevelledUp(int32_t level) { FireVisuallyLevelledUpEvent(level); }

int64_t GameState::LevelsAmount(const std::function<int64_t(int32_t)>& needed, int32_t level, int32_t maxLevel,
                                int64_t amount, const decimal& count) {
  // The progress is kept as the fraction progress / den of the XP amounts themselves, and every
  // product is formed before its division, so a whole number of XP comes out whole (a third of a
  // span of 3 is exactly 1): a rounded progress would make the final rounding up add one XP.
  try {
    // Takes 64 bits so that level + 1 and next + 1 cannot overflow before they are clamped to the
    // int32_t range.
    const auto at = [&](int64_t k) {
      return decimal(needed(static_cast<int32_t>(std::clamp<int64_t>(k, INT32_MIN, INT32_MAX))));
    };
    const decimal span = at(static_cast<int64_t>(level) + 1) - at(level);
    decimal progress;
    decimal den = 1;
    // The position inside the level has three cases. At the last level it counts as full. On a
    // normal span it is the amount above the threshold, limited to the span. A span of 0 or less
    // cannot serve as a divisor, so the level is either full or empty and den stays 1.
    if (level >= maxLevel) {
      progress = 1;
    } else if (span > decimal(0)) {
      progress = std::clamp(decimal(amount) - at(level), decimal(0), span);
      den = span;
    } else {
      progress = decimal(amount) - at(level) > decimal(0) ? 1 : 0;
    }
    const decimal left = den - progress;  // (1 - p) × den
    decimal total;
    // In the example den is 200, progress 50 and left 150. The product 1.5 × 200 = 300 covers
    // that, so rest is 150, no whole level fits, and the last part is 300 × 150 / 200 = 225. With
    // a count of 0.5 the product 100 is below 150, and the answer is simply 200 × 0.5 = 100.
    if (count * den >= left) {
      const decimal first = span * left / den;
      const decimal rest = count * den - left;  // r × den
      const decimal wholeLevels = decimal::Floor(rest / den);
      const decimal fraction = rest - wholeLevels * den;  // f × den
      const int64_t w = std::min<int64_t>(wholeLevels.ToInt64(), static_cast<int64_t>(maxLevel) + 2);
      const int64_t next = static_cast<int64_t>(level) + 1 + w;
      const decimal whole = at(next) - at(static_cast<int64_t>(level) + 1);
      const decimal nextSpan = at(next + 1) - at(next);
      total = first + whole + nextSpan * fraction / den;
    } else {
      total = span * count;
    }
    // Rounded up, because only whole units can be credited and rounding down could stop just short
    // of the requested level.
    return decimal::Ceiling(total).ToInt64();
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[GameState]: the amount of ") + count.ToString() +
                           " levels is out of range: " + e.what());
    return 0;
  }
}

// The amount takes the normal earn path, where Gain raises the levels. The reason is
// LevelUpCurrency because LevelUp would treat the earn as the collection of a pending reward.
void GameState::EarnLevels(int64_t count) {
  const int64_t xp = LevelsAmount([this](int32_t l) { return GetXpForLevel(l); }, Level(), MaxLevel(),
                                  Balance().GetValue(kXP), decimal(static_cast<long long>(count)));
  EarnCurrencies(Currency(std::string(kXP), xp), EarnedReason::LevelUpCurrency, FlyingCurrenciesData(nullptr, 1, 1));
}

// ---------------------------------------------------------------- zoo level

int32_t GameState::MaxZooLevel() const { return _properties.MaxZooLevel(); }

float GameState::ZooLevelProgress() const {
  if (ReachedMaxZooLevel()) return 1.0f;
  return Progress(Balance().GetValue(kAppeal), GetAppealForZooLevel(ZooLevel()), GetAppealForZooLevel(ZooLevel() + 1));
}

int64_t GameState::GetAppealForZooLevel(int32_t level) const {
  const app::ZooLevelProperties* entry = _properties.GetZooLevelProperties(level);
  return entry ? entry->AppealNeeded() : 0;
}

int64_t GameState::GetRemainingAppealForNextZooLevel() const {
  return SaturatingAdd(GetAppealForZooLevel(ZooLevel() + 1), -Balance().GetValue(kAppeal));
}

// Zoo levels share the LevelUpCashReward multiplier with player levels, so changing it affects
// both.
Currencies GameState::GetAppealLevelReward(int32_t level) const {
  const app::ZooLevelProperties* entry = _properties.GetZooLevelProperties(level);
  if (!entry) return {};
  return entry->Reward().Multiply(kCash, _multiplierProperties.GetMultiplier(foundation::MultiplierType::LevelUpCashReward));
}

int64_t GameState::GainAppeal(int64_t gain) {
  return Gain(Balance().GetValue(kAppeal), gain, _zooLevelTracker, MaxZooLevel(),
              [this](int32_t l) { return GetAppealForZooLevel(l); }, [this] { ZooLevelUp(); });
}

// Unlike LevelUp, this adds nothing to the pending reward and leaves the game statistics alone; it
// moves the level, reports it and fires the event.
void GameState::ZooLevelUp() {
  if (ZooLevel() >= MaxZooLevel()) {
    host::EngineLog::Warning("Can't level up zoo because the maximum zoo level has been reached already.");
    return;
  }
  const int32_t oldLevel = ZooLevel();
  _zooLevelTracker.Increment(1);
  app::UserProperties::SetZooLevel(ZooLevel());
  FireZooLevelUpEvent(oldLevel, ZooLevel());
}

void GameState::EarnZooLevels(const decimal& count) {
  const int64_t appeal = LevelsAmount([this](int32_t l) { return GetAppealForZooLevel(l); }, ZooLevel(), MaxZooLevel(),
                                      Balance().GetValue(kAppeal), count);
  EarnCurrencies(Currency(std::string(kAppeal), appeal), EarnedReason::LevelUpCurrency,
                 FlyingCurrenciesData(nullptr, 1, 1));
}

// ---------------------------------------------------------------- play time

void GameState::SecondPlayed11() {
  _secondsPlayedInThisSession = WrappingAdd(_secondsPlayedInThisSession, static_cast<int32_t>(MagicElevenSeconds));
  FireSecondsPlayedChangedEvent();
}

void GameState::MinutePlayed() {
  const int32_t oldMinutes = _minutesPlayedInThisSession;
  _totalMinutesPlayed.Increment(1);
  _minutesPlayedInThisSession = WrappingAdd(_minutesPlayedInThisSession, 1);
  // Tested for equality, so a session is counted once, at its fifth minute, and not again in later
  // minutes.
  if (_minutesPlayedInThisSession == 5) _totalFiveMinuteSessions.Increment(1);
  _gameEventSequenceManager.MinutePlayed();
  FireMinutePlayedEvent(oldMinutes, _minutesPlayedInThisSession);
}

// Two independent timers collect the frame times, and fmod keeps the remainder: 61.5 s counts a
// minute and leaves 1.5 s. Each call counts at most one minute, so a single frame of 130 s also
// counts one and leaves 10 s.
void GameState::AddPlayTime(float deltaSeconds) {
  _secondsTimer += deltaSeconds;
  _minuteTimerInSeconds += deltaSeconds;
  if (_secondsTimer > MagicElevenSeconds) {
    SecondPlayed11();
    _secondsTimer = std::fmod(_secondsTimer, MagicElevenSeconds);
  }
  if (_minuteTimerInSeconds > 60.0f) {
    MinutePlayed();
    _minuteTimerInSeconds = std::fmod(_minuteTimerInSeconds, 60.0f);
  }
}

// The loop has no end of its own. It yields before reading the clock, so each delta it adds
// belongs to a frame it has waited for.
host::Routine GameState::PlayTimeRoutine() {
  while (true) {
    co_yield host::NextFrame{};
    AddPlayTime(host::Host::Get().clocks().unscaledDeltaTime);
  }
}

}  // namespace fernwake::economy
