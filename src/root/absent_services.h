#pragma once
// What the game holds in place of services whose subsystems have not landed, in the forms those
// services take when they have nothing to do: the events' content cannot be downloaded and the
// event-reward spawner spawns nothing. None of them changes what the player has.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/ports/event_rewards.h"
#include "buildings/ports/movie_theater.h"
#include "host/core/event.h"
#include "events/ports/requestable_assets.h"
#include "shop/ports/shop_events.h"
#include "ui/ports/live_events.h"

namespace fernwake::root {

// The events' downloadable content while no content server is in the build: none for an empty key,
// else a handle that never finishes downloading, as on a device that is offline.
class UnavailableRequestableAssets final : public events::RequestableAssets {
 public:
  std::unique_ptr<events::RequestableAsset> CreateAsset(const std::string& key,
                                                        std::optional<foundation::DateTime> expiry) override;
};

// Row 27 while the live events are absent: with no event running, no action spawns a reward.
class IdleEventRewardSpawner final : public buildings::IActionBasedEventRewardSpawner {
 public:
  std::unique_ptr<buildings::IActionBasedEventReward> TrySpawnReward(foundation::ActionType) override { return nullptr; }
};

// What the shop reads of the live events while they are absent: no sale runs and no event earns a
// currency, so every bundle sells its normal product and no bonus currency is granted.
class NoShopEvents final : public shop::IShopEvents {
 public:
  std::optional<shop::ShopSale> FindCurrencySale(foundation::CurrencyType, std::optional<app::StoreProductSaleType>,
                                                 bool) const override {
    return std::nullopt;
  }
  std::optional<shop::ShopSale> FindSingleSale(std::string_view, std::optional<app::StoreProductSaleType>,
                                               bool) const override {
    return std::nullopt;
  }
  bool CanEarnEventCurrencyOfType(foundation::CurrencyType) const override { return false; }
  const foundation::EventBase* FirstEventEarning(std::span<const foundation::CurrencyType>) const override {
    return nullptr;
  }
  bool EventEarns(const foundation::EventBase&, foundation::CurrencyType) const override { return false; }
};

}  // namespace fernwake::root
