#pragma once
// What the extended game-API form reads of the running game and of the backend's sign-in. The
// composition root implements it over the game's state, statistics and islands and over whatever
// backend client exists; app never includes those libraries.

#include <cstdint>
#include <optional>
#include <string>

#include "app/currency/currency.h"

namespace fernwake::app {

// The player's progress, as the game holds it at the moment of reading.
struct ExtendedRequestProgress {
  Currencies Balance;  // "XP", "Cash" and "Gold" are read from it
  int32_t Level = 0;
  Currencies CurrenciesSpent;
  int64_t TotalMinutesPlayed = 0;
  int32_t NumberOfTimesPlayed = 0;
  // The spending statistics whose "Gold" amounts are sent.
  Currencies SpentCashBuildings;
  Currencies SpentMoreCashGoldPopup;
  Currencies SpentCraneHire;
  Currencies SpentExpansions;
  Currencies SpentGoldBuildings;
  Currencies SpentSpeedups;
  Currencies SpentUpgradeSpeedups;
  Currencies SpentBuildSpeedups;
  Currencies SpentDemolishSpeedups;
  Currencies SpentInstantBuild;
  Currencies SpentInstantUpgrades;
  int32_t ExpansionsPurchasedWithGold = 0;
  int32_t ExpansionsPurchasedWithCash = 0;
  int32_t VideosWatched = 0;
  int32_t IslandsUnlocked = 0;
  bool WeatherFeatureActive = false;
};

// The signed-in backend account, as the backend client caches it.
struct ExtendedRequestAccount {
  std::string DisplayName;
  std::string UserId;
};

class IExtendedRequestFacts {
 public:
  virtual ~IExtendedRequestFacts() = default;
  virtual ExtendedRequestProgress Progress() const = 0;
  // The backend session is signed in; false while no backend sign-in exists.
  virtual bool IsAuthenticated() const = 0;
  // The cached master account; none while there is none.
  virtual std::optional<ExtendedRequestAccount> CachedMasterAccount() const = 0;
};

}  // namespace fernwake::app
