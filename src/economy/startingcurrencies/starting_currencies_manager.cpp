/*
 * Restores or creates the two starting rewards, and settles them during construction when the
 * country code is not on the doubling list. Both constructors end in the one taking an earn
 * callback, which reads the rewards from the storage node it owns, so that node has to be
 * initialised first. In a listed country the rewards stay open until CollectAllCurrencies is
 * called; the collected flag, saved by Serialize, then blocks a second payment.
 */
#include "economy/startingcurrencies/starting_currencies_manager.h"

#include <algorithm>

#include "app/device/record_reads.h"
#include "app/native/native_bindings.h"
#include "economy/state/game_state.h"

namespace fernwake::economy {

namespace {

constexpr std::string_view kOwner = "StartingCurrenciesManager";
constexpr foundation::VideoSource kVideoSource = foundation::VideoSource::DoubleStartingCurrencies;
// The configured amount is the full one and the plain one is derived from it: with a CashValue of
// 500 the player gets 250 without doubling and 500 with it.
const foundation::decimal kMultiplier(2);

// The fresh amount comes through a callback so that the balance and the A/B test are consulted
// only when there is no usable stored reward. A restored reward keeps its stored amounts even if
// the configuration has changed since.
VideoMultipliedReward ReadOrCreate(const persistence::StorageDictionary& storage, std::string_view key,
                                   app::BaseVideoAdsManager& videos, app::GameEventSequenceManager& stepLog,
                                   const std::function<app::Currency()>& fresh) {
  if (storage.Contains(key)) {
    if (const auto node = app::records::OptionalChild(storage, key, kOwner)) {
      return VideoMultipliedReward(*node, videos, stepLog, kVideoSource);
    }
  }
  return VideoMultipliedReward(videos, stepLog, fresh(), kMultiplier, kVideoSource);
}

}  // namespace

StartingCurrenciesManager::StartingCurrenciesManager(persistence::StorageDictionary storage, GameState& gameState,
                                                     app::BaseVideoAdsManager& videoAds3Manager,
                                                     app::GameEventSequenceManager& stepLog,
                                                     const app::StartingCurrenciesProperties& properties,
                                                     app::LocalAbTestManager& localAbTestManager)
    : StartingCurrenciesManager(
          std::move(storage),
          [&gameState](const app::Currencies& currencies, foundation::CurrenciesEarnedReason reason, const void*) {
            gameState.EarnCurrencies(currencies, reason, FlyingCurrenciesData(nullptr, 1, 1));
          },
          videoAds3Manager, stepLog, properties, localAbTestManager) {}

StartingCurrenciesManager::StartingCurrenciesManager(persistence::StorageDictionary storage, CurrencyEarn earn,
                                                     app::BaseVideoAdsManager& videoAds3Manager,
                                                     app::GameEventSequenceManager& stepLog,
                                                     const app::StartingCurrenciesProperties& properties,
                                                     app::LocalAbTestManager& localAbTestManager)
    : _storage(std::move(storage)),
      _earn(std::move(earn)),
      _startingCashReward(ReadOrCreate(_storage, StartingCashKey, videoAds3Manager, stepLog,
                                       [&] { return app::Currency::CashCurrency(properties.CashValue()); })),
      _startingGoldReward(ReadOrCreate(_storage, StartingGoldKey, videoAds3Manager, stepLog,
                                       [&] {
                                         return app::Currency::GoldCurrency(
                                             localAbTestManager.GetValue(properties.StartingGoldAbTestProperties()));
                                       })),
      _hasCollectedAllCurrencies(app::records::Read<bool>(_storage, HasCollectedAllCurrenciesKey, false, kOwner)) {
  // Comes before the country check, so a collected game that is later opened in an unlisted
  // country is not paid again.
  if (_hasCollectedAllCurrencies) return;
  const std::vector<std::string>& countries = properties.DoubleWithVideoActiveInCountries();
  if (std::find(countries.begin(), countries.end(), app::NativeBindings::CountryCode()) != countries.end()) return;
  // False marks the doubling as not asked for by the player, so no step is logged. Both rewards
  // must be multiplied before the collection, which pays whatever Currency() returns at that
  // moment.
  _startingCashReward.MultiplyWithoutVideo(false);
  _startingGoldReward.MultiplyWithoutVideo(false);
  // This raises AwardedAllCurrenciesEvent inside the constructor, before anyone can subscribe;
  // later code can tell from HasCollectedAllCurrencies().
  CollectAllCurrencies();
}

void StartingCurrenciesManager::CollectAllCurrencies() {
  if (_hasCollectedAllCurrencies) return;
  // A damaged stored reward may hold no usable name; it adds nothing.
  app::Currencies currencies;
  for (const app::Currency* c : {&_startingCashReward.Currency(), &_startingGoldReward.Currency()}) {
    if (c->IsValid()) currencies = currencies + *c;
  }
  // Marked first, so an earn handler that asks again finds it collected.
  _hasCollectedAllCurrencies = true;
  if (_earn) _earn(currencies, foundation::CurrenciesEarnedReason::StartingCurrencies, nullptr);
  AwardedAllCurrenciesEvent.Raise();
}

// Writes into the kept node and returns it, so entries this class does not write survive a load
// and save.
persistence::StorageDictionary StartingCurrenciesManager::Serialize() {
  _storage.Set(StartingCashKey, _startingCashReward.Serialize());
  _storage.Set(StartingGoldKey, _startingGoldReward.Serialize());
  _storage.Set(HasCollectedAllCurrenciesKey, _hasCollectedAllCurrencies);
  return _storage;
}

}  // namespace fernwake::economy
