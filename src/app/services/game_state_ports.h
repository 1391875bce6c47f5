#pragma once
// What the app's timed processes and the connectivity probe need from the player's game state,
// which lives in the economy library above this one. The game state implements both.

#include <cstdint>

#include "app/currency/currency.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

enum class NetworkConnectionState : int32_t { Undetermined = 0, Online = 1, Offline = 2, Background = 3 };

// Pays a speed-up: one currency (gold) under one reason; true when the money was taken. A price
// the player cannot pay asks for the get-more-currency popup and gives false.
class IUpspeedPayment {
 public:
  virtual ~IUpspeedPayment() = default;
  virtual bool SpendUpspeedCurrency(const Currency& price, foundation::CurrenciesSpentReason reason) = 0;
};

// Credits the time since the previous report to the given state.
class INetworkTimeTracking {
 public:
  virtual ~INetworkTimeTracking() = default;
  virtual void TrackNetworkConnectionState(NetworkConnectionState state) = 0;
};

}  // namespace fernwake::app
