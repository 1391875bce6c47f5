#pragma once
// What the shop reads of the live events: the running sale of a currency or of one offer (with its
// end timer), whether a running event earns a currency type, and the event that does with the least
// time left. The live events implement it over their director (events/director/director_shop_events.h).

#include <optional>
#include <span>
#include <string_view>

#include "app/shop/store_purchase.h"
#include "foundation/routines/routine_action.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/event_query.h"
#include "host/core/event.h"

namespace fernwake::shop {

// One running sale as the shop sees it; `Process` is its end timer, none when it has none.
struct ShopSale {
  app::StoreProductSaleType SaleType = app::StoreProductSaleType::Default;
  foundation::IRoutineAction* Process = nullptr;
};

class IShopEvents {
 public:
  virtual ~IShopEvents() = default;
  // The running currency sale for that currency type whose sale type is the given one (any with
  // none); among several, the one with the least time left. `withProcess` counts only sales with
  // an end timer.
  virtual std::optional<ShopSale> FindCurrencySale(foundation::CurrencyType currencyType,
                                                   std::optional<app::StoreProductSaleType> saleType,
                                                   bool withProcess) const = 0;
  // The same for a sale of one offer, by its game product name.
  virtual std::optional<ShopSale> FindSingleSale(std::string_view gameProductName,
                                                 std::optional<app::StoreProductSaleType> saleType,
                                                 bool withProcess) const = 0;
  // A running event earns that currency type.
  virtual bool CanEarnEventCurrencyOfType(foundation::CurrencyType currencyType) const = 0;
  // The running event that earns one of the types with the least time left (none left counting as
  // 0 s); none when no event earns any.
  virtual const foundation::EventBase* FirstEventEarning(std::span<const foundation::CurrencyType> types) const = 0;
  // Whether that event earns the type.
  virtual bool EventEarns(const foundation::EventBase& event, foundation::CurrencyType currencyType) const = 0;

  host::Event<> EventAddedEvent;
  host::Event<> EventRemovedEvent;
};

}  // namespace fernwake::shop
