/*
 * Declares one long-lived object that owns the wallets, both levels, the island totals and the
 * timers, all tied to one save node. Callers change it through named methods and watch it through
 * copies, read-only tracked references or the public events. The spend overloads are different
 * ways to state the same request: what to take and why, a gold limit, a callback and a store
 * purchase. Player level and zoo level share the private helpers Gain and LevelsAmount, which get
 * their thresholds as functions. Frame time enters through AddPlayTime.
 */
#pragma once
// The player's money and progress. Money moves only through EarnCurrencies and SpendCurrencies:
// each validates its amounts, puts them into (or takes them from) the first wallet that accepts
// each currency, and tells the rest of the game through events, the currency statistics and the
// gameplay step log. The game state also keeps the player level and zoo level (both rise inside an
// earn, before the experience or appeal reaches a wallet), the play-time counters, the sums over
// all islands, the time spent online and offline, and the once-per-version update popup.
//
// Built once per game on the save's "GameState" node; lives as long as the game.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/services/game_state_ports.h"
#include "app/shop/store_purchase.h"
#include "economy/tracked/tracked_property.h"
#include "economy/wallet/wallet.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"
#include "host/core/event.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::foundation {
// The header uses these collaborators only by reference, so declaring them is enough. Holding one
// by value or calling it inline here would need its full definition.
class RoutineRunner;
}
namespace fernwake::app {
class GameEventSequenceManager;
class GameStateProperties;
class MultiplierProperties;
class PopupManager;
}  // namespace fernwake::app

namespace fernwake::economy {

class GameStats;

// How a wallet change is shown: the object that earned the money (compared by identity only),
// the number of flyers (0..30) and the multiplier the flyer shows. The currency animator reads it.
struct FlyingCurrenciesData {
  static constexpr int32_t MaxAmountOfFlyingCurrencies = 30;
  static constexpr float DelayBetweenSameSourceFlyingCurrencies = 0.1f;

  // Clamps the flyer count into 0..30: -5 becomes 0, 12 stays 12 and 45 becomes 30. The
  // constructor is not explicit and every argument has a default, so a plain object pointer
  // converts to one flyer with multiplier 1.
  FlyingCurrenciesData(const void* earnSource = nullptr, int32_t amountOfFlyingCurrencies = 1, float multiplier = 1)
      : EarnSource(earnSource),
        AmountOfFlyingCurrencies(amountOfFlyingCurrencies < 0 ? 0
                                 : amountOfFlyingCurrencies > MaxAmountOfFlyingCurrencies
                                     ? MaxAmountOfFlyingCurrencies
                                     : amountOfFlyingCurrencies),
        Multiplier(multiplier) {}

  // Neither owned nor kept alive by this struct. Null, the default, means that no source was
  // given.
  const void* EarnSource;
  // The 0..30 range is set at construction only, so code that assigns this field later has to keep
  // the range itself.
  int32_t AmountOfFlyingCurrencies;
  float Multiplier;
};

using OptionalFlyingData = std::optional<FlyingCurrenciesData>;

// Each of the three bases contributes one override here: Serialize, SpendUpspeedCurrency and
// TrackNetworkConnectionState. Code that needs just one of these jobs can hold the game state
// through that base and stay independent of the rest.
class GameState final : public persistence::IStorable, public app::IUpspeedPayment, public app::INetworkTimeTracking {
 public:
  using EarnedReason = foundation::CurrenciesEarnedReason;
  using SpentReason = foundation::CurrenciesSpentReason;
  using SpendList = std::vector<std::pair<SpentReason, app::Currencies>>;

  static constexpr std::string_view StorageKey = "GameState";
  // Equal in text to StorageKey but a separate constant, so that the wallet identifier and the
  // save node's name are not tied to each other.
  static constexpr std::string_view GameStateWalletIdentifier = "GameState";
  static constexpr int32_t AnalyticsPopulationEmployeesThreshold = 25;
  static constexpr float MagicElevenSeconds = 11;
  // How long the update popup stays quiet for one version.
  static constexpr double UpdatePopupIntervalSeconds = 172800;

  // The texts from here on are part of the save format. If one is changed, the value in existing
  // saves stays behind under the old text and is no longer found.
  static constexpr std::string_view LevelKey = "Level";
  static constexpr std::string_view ZooAppealLevelKey = "ZooAppealLevel";
  static constexpr std::string_view TotalMinutesPlayedKey = "TotalMinutesPlayed";
  static constexpr std::string_view TotalFiveMinuteSessionsKey = "TotalFiveMinuteSessions";
  static constexpr std::string_view GlobalHappinessKey = "GlobalHappiness";
  static constexpr std::string_view GlobalPopulationKey = "GlobalPopulation";
  static constexpr std::string_view GlobalHousingKey = "GlobalHousing";
  static constexpr std::string_view GlobalEmployeesKey = "GlobalEmployees";
  static constexpr std::string_view GlobalJobsKey = "GlobalJobs";
  static constexpr std::string_view PopulationAbsDeltaKey = "PopulationAbsDelta";
  static constexpr std::string_view EmployeesAbsDeltaKey = "EmployeesAbsDelta";
  static constexpr std::string_view WalletsKey = "Wallets";
  static constexpr std::string_view LevelUpRewardKey = "LevelUpReward";
  // This key and the next start in lower case, unlike the others. The spelling is save data, so it
  // must not be aligned with its neighbours.
  static constexpr std::string_view ShownUpdatePopupVersionKey = "shownUpdatePopupVersion";
  static constexpr std::string_view ShownUpdatePopupTimestampKey = "shownUpdatePopupTimestamp";
  static constexpr std::string_view OnlineTimeKey = "OnlineTime";
  static constexpr std::string_view OfflineTimeKey = "OfflineTime";
  static constexpr std::string_view BackgroundTimeKey = "BackgroundTime";
  static constexpr std::string_view UndeterminedTimeKey = "UndeterminedTime";

  // Every collaborator must outlive the game state. The play-time routine starts on the runner.
  GameState(persistence::StorageDictionary storage, const app::MultiplierProperties& multiplierProperties,
            app::PopupManager& popupManager, foundation::RoutineRunner& routineRunner,
            const app::GameStateProperties& properties, app::GameEventSequenceManager& gameEventSequenceManager,
            GameStats& gameStats, BalanceCurrencies balanceCurrencies);
  ~GameState() override;
  // The object hands out references to its trackers and its wallet list, and its routine works on
  // this very instance. Deleting the copy operations also suppresses the implicit moves, so its
  // address stays fixed for its whole life.
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  persistence::StorageDictionary Serialize() const override;

  // ---- Money
  static const std::vector<std::string>& MoreCashGoldPopupCurrencies();

  // Returned by value: the caller gets a snapshot that later earns and spends do not change. Take
  // one before and one after a change to compare them.
  app::Currencies Balance() const;
  app::Currencies CurrenciesEarned() const;
  app::Currencies CurrenciesSpent() const;
  bool CanAfford(const app::Currency& price) const;
  bool CanAfford(const app::Currencies& price) const;

  // The default is an empty optional, meaning no flyer data at all. That differs from a default
  // FlyingCurrenciesData, which asks for one flyer with multiplier 1.
  void EarnCurrencies(const app::Currency& currency, EarnedReason reason, const OptionalFlyingData& flying = {});
  void EarnCurrencies(const app::Currencies& currencies, EarnedReason reason, const OptionalFlyingData& flying = {});

  // The central spend: every pair's set, taken in one step. The shop-popup flag has no effect.
  bool SpendCurrencies(const SpendList& spendList, int32_t maxGoldPrice, bool shopPopup,
                       app::PurchaseCallback callback = nullptr,
                       const std::optional<app::StorePurchase>& purchase = std::nullopt);
  bool SpendCurrencies(const app::Currency& currency, SpentReason reason, app::PurchaseCallback callback = nullptr);
  // Here the gold limit and the popup flag come before the reason. The overload for one currency
  // that also takes a purchase puts the reason first.
  bool SpendCurrencies(const app::Currency& currency, int32_t maxGoldPrice, bool shopPopup, SpentReason reason,
                       app::PurchaseCallback callback = nullptr);
  bool SpendCurrencies(const app::Currencies& currencies, SpentReason reason, app::PurchaseCallback callback = nullptr,
                       const std::optional<app::StorePurchase>& purchase = std::nullopt);
  bool SpendCurrencies(const app::Currencies& currencies, int32_t maxGoldPrice, bool shopPopup, SpentReason reason,
                       app::PurchaseCallback callback = nullptr,
                       const std::optional<app::StorePurchase>& purchase = std::nullopt);
  // Has no default arguments: callback and purchase must both be written out, even when they are
  // nullptr and std::nullopt. That keeps calls with fewer arguments on the shorter overloads.
  bool SpendCurrencies(const app::Currency& currency, SpentReason reason, int32_t maxGoldPrice, bool shopPopup,
                       app::PurchaseCallback callback, const std::optional<app::StorePurchase>& purchase);

  // Static, so the answer depends on the currencies passed in and not on the wallets or balance of
  // a game state. Use CanAfford to ask about the balance.
  static bool CanShowMoreCashGold(const app::Currencies& currencies);
  static bool CanShowMoreCashGold(const app::Currency& currency);
  void RemoveCurrency(std::string_view name);

  // ---- Wallets
  void CreateWallet(foundation::WalletType walletType, const std::string& ownerIdentifier);
  // A wallet is named by its type and its owner together, whereas WalletExists asks by type alone.
  // Removing a wallet ends the life of the object, so no Wallet pointer may be kept across this
  // call.
  void RemoveWallet(foundation::WalletType walletType, const std::string& ownerIdentifier);
  bool WalletExists(foundation::WalletType walletType) const;
  bool HasWalletForCurrency(foundation::CurrencyType type) const;
  // The const covers the list and its pointers, not the wallets behind them. The reference is
  // live, so adding or removing a wallet inside a loop over it invalidates the loop's iterators.
  const std::vector<std::unique_ptr<Wallet>>& Wallets() const { return _wallets; }

  // ---- Island totals
  const TrackedPropertyReadOnly<int32_t>& GlobalHappiness() const { return _globalHappiness; }
  const TrackedPropertyReadOnly<int32_t>& GlobalPopulation() const { return _globalPopulation; }
  const TrackedPropertyReadOnly<int32_t>& GlobalHousing() const { return _globalHousing; }
  const TrackedPropertyReadOnly<int32_t>& GlobalEmployees() const { return _globalEmployees; }
  const TrackedPropertyReadOnly<int32_t>& GlobalJobs() const { return _globalJobs; }
  // Returns the same field as the const overload, but typed as its read-only base. Writing is left
  // to AddGlobalHappiness and CorrectGlobalIslandStatsIfNeeded; the other four totals follow the
  // same pattern.
  TrackedPropertyReadOnly<int32_t>& GlobalHappiness() { return _globalHappiness; }
  TrackedPropertyReadOnly<int32_t>& GlobalPopulation() { return _globalPopulation; }
  TrackedPropertyReadOnly<int32_t>& GlobalHousing() { return _globalHousing; }
  TrackedPropertyReadOnly<int32_t>& GlobalEmployees() { return _globalEmployees; }
  TrackedPropertyReadOnly<int32_t>& GlobalJobs() { return _globalJobs; }
  int32_t PopulationAbsDelta() const { return _populationAbsDelta; }
  int32_t EmployeesAbsDelta() const { return _employeesAbsDelta; }
  // Takes a signed change and not a new total, as do the four methods after it. To go from 120 to
  // 115, pass -5.
  void AddGlobalPopulation(int32_t delta);
  void AddGlobalHousing(int32_t delta);
  void AddGlobalHappiness(int32_t delta);
  void AddGlobalEmployees(int32_t delta);
  void AddGlobalJobs(int32_t delta);
  // Takes full totals, not changes. The order is population, housing, happiness, employees, jobs,
  // which is not the order of the accessors above. All five are int32_t, so swapped arguments
  // still compile.
  void CorrectGlobalIslandStatsIfNeeded(int32_t population, int32_t housing, int32_t happiness, int32_t employees,
                                        int32_t jobs);
  float GetHappinessPercentage() const;

  // ---- Network time
  void TrackNetworkConnectionState(app::NetworkConnectionState state) override;
  int64_t TrackedOnlineTime() const { return _trackedOnlineTime; }
  int64_t TrackedOfflineTime() const { return _trackedOfflineTime; }
  int64_t TrackedBackgroundTime() const { return _trackedBackgroundTime; }
  int64_t TrackedUndeterminedTime() const { return _trackedUndeterminedTime; }

  // A speed-up's price, under its reason.
  bool SpendUpspeedCurrency(const app::Currency& price, SpentReason reason) override;

  // ---- Update popup
  void ShowUpdate();

  // ---- Player level
  int32_t Level() const { return _levelTracker.Value(); }
  TrackedPropertyReadOnly<int32_t>& LevelTracker() { return _levelTracker; }
  int32_t MaxLevel() const;
  // Tests with >= and not ==, so it also holds for a level above the maximum: level 52 with a
  // maximum of 50 counts as reached.
  bool ReachedMaxLevel() const { return Level() >= MaxLevel(); }
  float PercentageToMaxLevel() const;
  int64_t GetXpForLevel(int32_t level) const;
  float LevelProgress() const;
  int64_t GetRemainingXpForLevel() const;
  app::Currencies GetLevelReward(int32_t level) const;
  void EarnLevels(int64_t count);
  void VisuallyLevelledUp(int32_t level);
  // A reference to the live field, whose content can change as levels rise or the reward is given.
  // Copy it if the amounts are needed later.
  const app::Currencies& PendingLevelUpReward() const { return _pendingLevelUpReward; }

  // ---- Zoo level
  int32_t ZooLevel() const { return _zooLevelTracker.Value(); }
  TrackedPropertyReadOnly<int32_t>& ZooLevelTracker() { return _zooLevelTracker; }
  int32_t MaxZooLevel() const;
  // Asks MaxZooLevel on every call and caches nothing, so the answer always follows the current
  // maximum.
  bool ReachedMaxZooLevel() const { return ZooLevel() >= MaxZooLevel(); }
  float ZooLevelProgress() const;
  const app::GameStateProperties& Properties() const { return _properties; }
  int64_t GetAppealForZooLevel(int32_t level) const;
  int64_t GetRemainingAppealForNextZooLevel() const;
  app::Currencies GetAppealLevelReward(int32_t level) const;
  // Takes a decimal where EarnLevels takes a whole number, so a count such as 1.5 levels can be
  // stated.
  void EarnZooLevels(const foundation::decimal& count);

  // ---- Play time
  int32_t MinutesPlayedInThisSession() const { return _minutesPlayedInThisSession; }
  int32_t SecondsPlayedInThisSession() const { return _secondsPlayedInThisSession; }
  TrackedPropertyReadOnly<int64_t>& TotalMinutesPlayed() { return _totalMinutesPlayed; }
  TrackedPropertyReadOnly<int64_t>& TotalFiveMinuteSessions() { return _totalFiveMinuteSessions; }
  // The 11-second step of the play-time routine on its own.
  void SecondPlayed11();
  // One frame of the play-time routine, with its real delta in seconds.
  void AddPlayTime(float deltaSeconds);

  // ---- Events
  host::Event<const app::Currencies&, const app::Currencies&, const OptionalFlyingData&> BalanceChangedEvent;
  // The currencies arrive by reference, here and in the two events beside it. A listener that
  // needs them after its call returns has to copy them.
  host::Event<const app::Currencies&, EarnedReason> CurrenciesEarnedEvent;
  host::Event<const app::Currencies&> CurrenciesSpentEvent;
  host::Event<int32_t, int32_t> LevelUpEvent;
  host::Event<int32_t, int32_t> ZooLevelUpEvent;
  // Carries a single level, not the old and new pair of LevelUpEvent. It is raised apart from that
  // event, so a listener for the level change itself belongs there.
  host::Event<int32_t> VisuallyLevelledUpEvent;
  host::Event<int64_t, int64_t> MinutePlayedEvent;
  host::Event<> SecondsPlayedChangedEvent;

  // Does nothing but raise the event, like the other Fire methods: no balance, level or counter
  // changes here. The caller makes the change first and then passes the values from before and
  // after it.
  void FireBalanceChangedEvent(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                               const OptionalFlyingData& flying) {
    BalanceChangedEvent.Raise(oldBalance, newBalance, flying);
  }
  void FireCurrenciesEarnedEvent(const app::Currencies& currencies, EarnedReason reason) {
    CurrenciesEarnedEvent.Raise(currencies, reason);
  }
  void FireCurrenciesSpentEvent(const app::Currencies& currencies) { CurrenciesSpentEvent.Raise(currencies); }
  // The old level comes first: a rise from 4 to 5 is (4, 5). Both have the same type, so the
  // compiler does not notice a swap.
  void FireLevelUpEvent(int32_t oldLevel, int32_t newLevel) { LevelUpEvent.Raise(oldLevel, newLevel); }
  void FireZooLevelUpEvent(int32_t oldLevel, int32_t newLevel) { ZooLevelUpEvent.Raise(oldLevel, newLevel); }
  void FireVisuallyLevelledUpEvent(int32_t level) { VisuallyLevelledUpEvent.Raise(level); }
  void FireMinutePlayedEvent(int64_t oldMinutes, int64_t newMinutes) { MinutePlayedEvent.Raise(oldMinutes, newMinutes); }
  void FireSecondsPlayedChangedEvent() { SecondsPlayedChangedEvent.Raise(); }

 private:
  app::Currencies ProcessEarnedCurrencies(const app::Currencies& requested, EarnedReason reason);
  // The result is the part of the gain to add, which can differ from the argument. Callers must go
  // on with the returned amount.
  int64_t GainXp(int64_t gain);
  int64_t GainAppeal(int64_t gain);
  // What of a gain is added: levels rise while the total reaches the next threshold.
  static int64_t Gain(int64_t current, int64_t gain, const TrackedIntProperty& level, int32_t maxLevel,
                      const std::function<int64_t(int32_t)>& needed, const std::function<void()>& levelUp);
  // Has the shape of Gain's levelUp callback. Gain gets the level tracker by const reference, so
  // it can see a new level but not set one. The callback has to raise the level, or the next
  // threshold would stay the same.
  void LevelUp();
  void ZooLevelUp();
  void GivePendingLevelUpReward();
  void MinutePlayed();
  // The level stored under the key, clamped into 1..maxLevel (a value outside is logged as damaged).
  int32_t StoredLevel(std::string_view key, int32_t maxLevel) const;
  // The pointer is borrowed: the wallet belongs to _wallets and is valid only as long as its entry
  // there exists.
  Wallet* FindWallet(foundation::WalletType type) const;
  // The XP (or appeal) of `count` levels from the current progress, in decimal.
  static int64_t LevelsAmount(const std::function<int64_t(int32_t)>& needed, int32_t level, int32_t maxLevel,
                              int64_t amount, const foundation::decimal& count);
  // A member routine that works on this object's timers and counters, so it must not run on after
  // the object is gone.
  host::Routine PlayTimeRoutine();

  // C++ initialises members in the order declared here, whatever the order of the constructor's
  // arguments. The storage comes first, so it is ready for any later member that is read from it.
  persistence::StorageDictionary _storage;
  const app::MultiplierProperties& _multiplierProperties;
  GameStats& _gameStats;
  app::PopupManager& _popupManager;
  foundation::RoutineRunner& _routineRunner;
  const app::GameStateProperties& _properties;
  app::GameEventSequenceManager& _gameEventSequenceManager;
  BalanceCurrencies _balanceCurrencies;
  // The order matters, since the first wallet that accepts a currency gets it. Each wallet is
  // allocated on its own, so its address stays the same when the list grows.
  std::vector<std::unique_ptr<Wallet>> _wallets;
  app::Currencies _pendingLevelUpReward;
  // Starts at 1, the lower bound of StoredLevel, because level 0 does not exist. With a maximum of
  // 50, a stored 0 loads as 1 and a stored 60 as 50.
  TrackedIntProperty _levelTracker{1};
  TrackedIntProperty _zooLevelTracker{1};
  TrackedLongProperty _totalMinutesPlayed;
  TrackedLongProperty _totalFiveMinuteSessions;
  TrackedIntProperty _globalHappiness;
  TrackedIntProperty _globalPopulation;
  TrackedIntProperty _globalHousing;
  TrackedIntProperty _globalEmployees;
  TrackedIntProperty _globalJobs;
  int32_t _populationAbsDelta = 0;
  int32_t _employeesAbsDelta = 0;
  int64_t _trackedOnlineTime = 0;
  int64_t _trackedOfflineTime = 0;
  int64_t _trackedBackgroundTime = 0;
  int64_t _trackedUndeterminedTime = 0;
  // One timestamp serves all four time totals, so it has to move on as time is booked, or the same
  // stretch would count twice.
  foundation::DateTime _lastNetworkConnectionStateTimestamp;
  std::string _shownUpdatePopupVersion;
  // Belongs with the version above, as the quiet period applies to one version. Its length of
  // 172800 seconds is 2 * 86400, two days.
  double _shownUpdatePopupTimestamp = 0;
  // The session counters and the two timers below have no save key, so they start at 0 with each
  // new game state.
  int32_t _minutesPlayedInThisSession = 0;
  int32_t _secondsPlayedInThisSession = 0;
  // A float because frame deltas are fractions such as 0.016 seconds, which the whole-number
  // counters cannot hold.
  float _secondsTimer = 0;
  float _minuteTimerInSeconds = 0;
  // Empty until a routine is stored. Declared last and therefore destroyed first, before the
  // fields that the routine uses; keep it at the end.
  std::optional<host::Routine> _playTimeRoutine;
};

}  // namespace fernwake::economy
