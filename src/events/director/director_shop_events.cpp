/*
 * Answers the shop's questions by searching the director's events at the moment of each call; no
 * result is cached here. A sale lookup combines the sale kind's own test with a shared filter and
 * turns the event found into a ShopSale. Additions and removals are raised again without the
 * event, so a listener has to query again to learn what changed.
 */
#include "events/director/director_shop_events.h"

#include <algorithm>

#include "events/kinds/store_sale_events.h"
#include "foundation/text/enum_extensions.h"

namespace fernwake::events {
namespace {

// With saleType empty and withProcess false every sale passes, leaving the caller's own currency
// or product test to decide.
template <class E>
bool Matches(const E& sale, std::optional<app::StoreProductSaleType> saleType, bool withProcess) {
  if (withProcess && sale.EventProcess() == nullptr) return false;
  return !saleType || foundation::EnumExtensions::Contains(sale.EventSaleType(), *saleType);
}

template <class E>
std::optional<shop::ShopSale> AsSale(const E* sale) {
  // No matching event becomes an empty optional. A sale that is found may still carry a null
  // process when the lookup ran with withProcess false.
  if (sale == nullptr) return std::nullopt;
  return shop::ShopSale{sale->EventSaleType(), sale->EventProcess()};
}

}  // namespace

DirectorShopEvents::DirectorShopEvents(LiveEventDirector& director)
    : _director(director),
      _added(director.EventAddedEvent, [this](IEventBase&) { EventAddedEvent.Raise(); }),
      _removed(director.EventRemovedEvent, [this](IEventBase&) { EventRemovedEvent.Raise(); }) {}

void DirectorShopEvents::Release() {
  _added.Reset();
  _removed.Reset();
}

std::optional<shop::ShopSale> DirectorShopEvents::FindCurrencySale(foundation::CurrencyType currencyType,
                                                                   std::optional<app::StoreProductSaleType> saleType,
                                                                   bool withProcess) const {
  return AsSale(_director.GetEvent<CurrencyIAPSaleEvent>([&](const CurrencyIAPSaleEvent& sale) {
    return sale.SellsBundles() && sale.CurrencyType() == currencyType && Matches(sale, saleType, withProcess);
  }));
}

std::optional<shop::ShopSale> DirectorShopEvents::FindSingleSale(std::string_view gameProductName,
                                                                 std::optional<app::StoreProductSaleType> saleType,
                                                                 bool withProcess) const {
  return AsSale(_director.GetEvent<SingleIAPSaleEvent>([&](const SingleIAPSaleEvent& sale) {
    return sale.GameProductName() == gameProductName && Matches(sale, saleType, withProcess);
  }));
}

bool DirectorShopEvents::CanEarnEventCurrencyOfType(foundation::CurrencyType currencyType) const {
  return _director.HasEvent(
      [currencyType](const EventBase& event) { return event.CanEarnEventCurrencyOfType(currencyType); });
}

const foundation::EventBase* DirectorShopEvents::FirstEventEarning(
    std::span<const foundation::CurrencyType> types) const {
  // The search goes event by event, so the order of types gives no priority between events. An
  // empty span matches no event.
  return _director.GetEvent<EventBase>([types](const EventBase& event) {
    return std::any_of(types.begin(), types.end(),
                       [&event](foundation::CurrencyType type) { return event.CanEarnEventCurrencyOfType(type); });
  });
}

bool DirectorShopEvents::EventEarns(const foundation::EventBase& event, foundation::CurrencyType currencyType) const {
  // An event that is not this module's EventBase earns nothing here. Whether the event is still in
  // the director's list is not checked.
  auto* running = dynamic_cast<const EventBase*>(&event);
  return running != nullptr && running->CanEarnEventCurrencyOfType(currencyType);
}

}  // namespace fernwake::events
