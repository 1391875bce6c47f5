#pragma once
// A new game's Cash and Gold, paid once. Cash comes from the balance, Gold from a local A/B test.
// In the countries the balance lists, the player may double them with a video in the
// starting-currencies popup; everywhere else the doubled amounts are paid when the game is built.

#include <string_view>

#include "app/abtests/local_ab_test_manager.h"
#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/startingcurrencies/starting_currencies_properties.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/rewards/video_multiplied_reward.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

class GameState;

class StartingCurrenciesManager {
 public:
  static constexpr std::string_view StartingCashKey = "StartingCash";
  static constexpr std::string_view StartingGoldKey = "StartingGold";
  static constexpr std::string_view HasCollectedAllCurrenciesKey = "HasCollectedAllCurrencies";

  StartingCurrenciesManager(persistence::StorageDictionary storage, GameState& gameState,
                            app::BaseVideoAdsManager& videoAds3Manager, app::GameEventSequenceManager& stepLog,
                            const app::StartingCurrenciesProperties& properties,
                            app::LocalAbTestManager& localAbTestManager);
  // `earn` stands for the game state's earn. The rewards and the flag are restored or made new; when not
  // yet collected outside the listed countries, both are doubled and paid at once.
  StartingCurrenciesManager(persistence::StorageDictionary storage, CurrencyEarn earn,
                            app::BaseVideoAdsManager& videoAds3Manager, app::GameEventSequenceManager& stepLog,
                            const app::StartingCurrenciesProperties& properties,
                            app::LocalAbTestManager& localAbTestManager);

  VideoMultipliedReward& StartingCashReward() { return _startingCashReward; }
  VideoMultipliedReward& StartingGoldReward() { return _startingGoldReward; }
  bool HasCollectedAllCurrencies() const { return _hasCollectedAllCurrencies; }
  void SetHasCollectedAllCurrencies(bool collected) { _hasCollectedAllCurrencies = collected; }

  // Pays both rewards' current amounts in one earn, once.
  void CollectAllCurrencies();

  persistence::StorageDictionary Serialize();

  host::Event<> AwardedAllCurrenciesEvent;

 private:
  persistence::StorageDictionary _storage;
  CurrencyEarn _earn;
  VideoMultipliedReward _startingCashReward;
  VideoMultipliedReward _startingGoldReward;
  bool _hasCollectedAllCurrencies;
};

}  // namespace fernwake::economy
