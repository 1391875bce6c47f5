/*
 * Answers the request form's questions by reading live objects at the moment of the call. Progress
 * fills one plain struct from the game's state, statistics and islands manager, while
 * CachedMasterAccount goes to the backend client for its cached user data. The class stores just
 * the two links it was given, so repeated calls can give different answers as the game moves on.
 */
#include "root/game_request_facts.h"

#include "root/game.h"

namespace fernwake::root {

app::ExtendedRequestProgress GameRequestFacts::Progress() const {
  economy::GameState& state = _game.GameState();
  economy::GameStats& stats = _game.GameStats();
  economy::CurrenciesSpentStats& spent = stats.CurrenciesSpent();
  island::IslandsManager& islands = _game.IslandsManager();
  app::ExtendedRequestProgress progress;
  progress.Balance = state.Balance();
  progress.Level = state.Level();
  // The total comes from the game state, whereas the amounts by purpose below come from the
  // statistics' own record: two separate sources.
  progress.CurrenciesSpent = state.CurrenciesSpent();
  progress.TotalMinutesPlayed = state.TotalMinutesPlayed().Value();
  progress.NumberOfTimesPlayed = stats.NumberOfTimesPlayed().Value();
  progress.SpentCashBuildings = spent.CurrenciesSpentCashBuildings();
  progress.SpentMoreCashGoldPopup = spent.CurrenciesSpentMoreCashGoldPopup();
  progress.SpentCraneHire = spent.CurrenciesSpentCraneHire();
  progress.SpentExpansions = spent.CurrenciesSpentExpansions();
  progress.SpentGoldBuildings = spent.CurrenciesSpentGoldBuildings();
  progress.SpentSpeedups = spent.CurrenciesSpentSpeedups();
  progress.SpentUpgradeSpeedups = spent.CurrenciesSpentUpgradeSpeedups();
  progress.SpentBuildSpeedups = spent.CurrenciesSpentBuildSpeedups();
  progress.SpentDemolishSpeedups = spent.CurrenciesSpentDemolishSpeedups();
  progress.SpentInstantBuild = spent.CurrenciesSpentInstantBuild();
  progress.SpentInstantUpgrades = spent.CurrenciesSpentInstantUpgrades();
  progress.ExpansionsPurchasedWithGold = stats.Islands().NumberOfExpansionsPurchasedWithGold();
  progress.ExpansionsPurchasedWithCash = stats.Islands().NumberOfExpansionsPurchasedWithCash();
  progress.VideosWatched = stats.Ads().NumberOfVideosWatched();
  progress.IslandsUnlocked = islands.IslandsUnlocked();
  progress.WeatherFeatureActive = islands.WeatherSystemPerformanceListener().IsFeatureActive();
  return progress;
}

std::optional<app::ExtendedRequestAccount> GameRequestFacts::CachedMasterAccount() const {
  // A missing client and a client without cached data give the same empty result, so callers can't
  // tell them apart.
  if (_havrelServer == nullptr) return std::nullopt;
  std::optional<persistence::MasterAccountUserData> data = _havrelServer->CachedMasterAccountUserData();
  if (!data) return std::nullopt;
  return app::ExtendedRequestAccount{data->DisplayName, data->UserId};
}

}  // namespace fernwake::root
