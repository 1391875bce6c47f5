#pragma once
// The shop's view of the live events, read from the director's running events: the store sales of
// the two sale kinds (expired ones count until they end, so a purchase begun under a sale keeps
// its product), the event currencies each running event earns, and the director's additions and
// removals passed on.

#include <optional>
#include <span>
#include <string_view>

#include "events/director/event_director.h"
#include "host/core/event_subscription.h"
#include "shop/ports/shop_events.h"

namespace fernwake::events {

class DirectorShopEvents final : public shop::IShopEvents {
 public:
  explicit DirectorShopEvents(LiveEventDirector& director);
  ~DirectorShopEvents() override { Release(); }
  DirectorShopEvents(const DirectorShopEvents&) = delete;
  DirectorShopEvents& operator=(const DirectorShopEvents&) = delete;

  // A currency sale of neither cash nor gold is never answered: no bundle sells that currency.
  std::optional<shop::ShopSale> FindCurrencySale(foundation::CurrencyType currencyType,
                                                 std::optional<app::StoreProductSaleType> saleType,
                                                 bool withProcess) const override;
  std::optional<shop::ShopSale> FindSingleSale(std::string_view gameProductName,
                                               std::optional<app::StoreProductSaleType> saleType,
                                               bool withProcess) const override;
  bool CanEarnEventCurrencyOfType(foundation::CurrencyType currencyType) const override;
  const foundation::EventBase* FirstEventEarning(std::span<const foundation::CurrencyType> types) const override;
  bool EventEarns(const foundation::EventBase& event, foundation::CurrencyType currencyType) const override;

  // Stops passing the director's notices on; before the director is released.
  void Release();

 private:
  LiveEventDirector& _director;
  host::EventSubscription<IEventBase&> _added;
  host::EventSubscription<IEventBase&> _removed;
};

}  // namespace fernwake::events
