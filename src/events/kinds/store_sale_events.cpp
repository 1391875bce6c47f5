/*
 * Supplies the end gates and shop requests of the two store sales. The shared organizer code
 * checks the event's kind and whether the shop is already requested, then lets the concrete
 * organizer build the request from a product name or a currency. Template bodies live here, so
 * they are instantiated here for both kinds.
 */
#include "events/kinds/store_sale_events.h"

#include <memory>
#include <string>

#include "app/popups/currency_iap_shop_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "events/conditions/condition_checkers.h"
#include "events/director/event_factory.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::events {

template <class T>
void StoreSaleEventOf<T>::Setup(const Dependencies& dependencies) {
  _popupManager = dependencies.PopupManager;
  // Without a popup manager neither gate is added, and the sale can end while a shop popup is
  // open.
  if (_popupManager == nullptr) return;
  this->TryEndConditions().AddCondition(
      MakeCondition<PopupClosedConditionChecker<app::CurrencyIAPShopPopupRequest>>(*_popupManager));
  this->TryEndConditions().AddCondition(
      MakeCondition<PopupClosedConditionChecker<app::GetMoreCurrencyIAPPopupRequest>>(*_popupManager));
}

// Must follow the definition of Setup, which the header only declares; a further specs type needs
// its own line here or its event fails to link.
template class StoreSaleEventOf<SingleIAPSaleEventSpecs>;
template class StoreSaleEventOf<CurrencyIAPSaleEventSpecs>;

template <class TSpecs, class TEvent>
app::PopupManager::RequestPtr StoreSaleEventOrganizerOf<TSpecs, TEvent>::ShopPopupRequest(EventBase& event) const {
  auto* sale = dynamic_cast<const TEvent*>(&event);
  if (sale == nullptr) return nullptr;
  // Only the currency shop itself blocks a request. A get-more-currency popup does not, although
  // it does hold back the end of the sale.
  if (_popupManager != nullptr && _popupManager->IsPopupRequested<app::CurrencyIAPShopPopupRequest>()) return nullptr;
  return ShopRequestFor(*sale);
}

template class StoreSaleEventOrganizerOf<SingleIAPSaleEventOrganizerSpecs, SingleIAPSaleEvent>;
template class StoreSaleEventOrganizerOf<CurrencyIAPSaleEventOrganizerSpecs, CurrencyIAPSaleEvent>;

app::PopupManager::RequestPtr SingleIAPSaleEventOrganizer::ShopRequestFor(const SingleIAPSaleEvent& event) const {
  return std::make_shared<app::CurrencyIAPShopPopupRequest>(event.GameProductName());
}

app::PopupManager::RequestPtr CurrencyIAPSaleEventOrganizer::ShopRequestFor(const CurrencyIAPSaleEvent& event) const {
  // Checked before building the request, so the null result means no popup for this sale, at its
  // start or at a load.
  if (!event.SellsBundles()) {
    host::EngineLog::Warning("CurrencyIAPSale Event '" + event.Identifier() + "': the currency shop has no tab for " +
                             foundation::EnumExtensions::EnumName(event.CurrencyType()) +
                             "; no shop popup is requested and no bundle is on sale");
    return nullptr;
  }
  return std::make_shared<app::CurrencyIAPShopPopupRequest>(std::optional<foundation::CurrencyType>(event.CurrencyType()));
}

void RegisterStoreSaleEventKinds() {
  EventFactory::RegisterTypes<SingleIAPSaleEventOrganizer, SingleIAPSaleEvent>();
  EventFactory::RegisterTypes<CurrencyIAPSaleEventOrganizer, CurrencyIAPSaleEvent>();
}

}  // namespace fernwake::events
