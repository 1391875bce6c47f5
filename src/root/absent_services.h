#pragma once
// What the game holds in place of services whose subsystems have not landed, in the forms those
// services take when they have nothing to do: the events' content cannot be downloaded; local notifications may not be scheduled on any channel. None of them changes what the player has.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/ports/movie_theater.h"
#include "host/core/event.h"
#include "island/ports/notifications.h"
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

// Row 29 while device integration is absent: no channel may schedule, so the providers registered
// here are kept but never asked.
class UnschedulableLocalNotifications final : public island::ILocalNotificationManager {
 public:
  bool CanScheduleNotifications(island::NotificationChannelId) const override { return false; }
  void RegisterNotificationProvider(island::INotificationProvider* provider) override;
  void UnregisterNotificationProvider(island::INotificationProvider* provider) override;
  const std::vector<island::INotificationProvider*>& Providers() const { return _providers; }

 private:
  std::vector<island::INotificationProvider*> _providers;
};

}  // namespace fernwake::root
