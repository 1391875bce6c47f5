#pragma once
// What the views read of the shop and offers: the products a price button shows, the watcher of an
// offer's product and its old-price product, the VIP perk, the shop's running sales and the timed
// special deals. The shop subsystem implements these; until it lands only tests provide them.
// Also the building shop popup as the tutorials lead the player through it.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/records/building_properties.h"
#include "app/shop/store_purchase.h"
#include "foundation/routines/routine_action.h"
#include "foundation/values/date_time.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "host/ui/rect_transform.h"

namespace fernwake::ui {

// A store product as the views hold it; none while the store has not loaded it.
using StoreProductPtr = std::shared_ptr<const app::FERNStoreProduct>;

// Follows one offer product and its old-price product in the store.
class IAPWatcher {
 public:
  virtual ~IAPWatcher() = default;
  // The first store product matching the offer; none while the store has a loading error.
  virtual StoreProductPtr IAP() const = 0;
  // The same for the old-price product; none when the offer has none.
  virtual StoreProductPtr OldPriceIAP() const = 0;
  // (product, old-price product): when the watcher is enabled after the store has loaded, or when
  // the store finishes loading.
  host::Event<StoreProductPtr, StoreProductPtr> IAPsChangedEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class VIPGameManager {
 public:
  virtual ~VIPGameManager() = default;
  // The VIP subscription or its trial is active.
  virtual bool IsVIP() const = 0;
  // The VIP offer exists: the player may subscribe.
  virtual bool VIPEnabled() const = 0;
  // The player holds the paid subscription (not only the trial). Only the HUD's VIP button asks;
  // a manager that does not answer counts as not subscribed.
  virtual bool IsSubscribed() const { return false; }
  // Raised with the new state.
  host::Event<bool> IsVIPChangedEvent;
  // Expires with the object: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// The shop's sale events, as the currency bars show their banner.
class ShopManager {
 public:
  virtual ~ShopManager() = default;
  // True with the timer of a running currency sale for the currency, else of a running sale of one
  // of its bundles; false when none runs. The timer belongs to the shop.
  virtual bool TryGetAnyActiveSaleEventProcess(foundation::CurrencyType currencyType,
                                               foundation::IRoutineAction*& process) = 0;
  // A shop sale event changed state.
  host::Event<> EventStateChangedEvent;
};

// The look of a deal's HUD button.
enum class SpecialDealButtonType : int32_t { Default = 0 };

class ISpecialDeal {
 public:
  virtual ~ISpecialDeal() = default;
  // In its active state.
  virtual bool Active() const = 0;
  virtual SpecialDealButtonType ButtonType() const = 0;
  // The deal's end on the trusted clock.
  virtual foundation::DateTime EndTime() const = 0;
};

class ISpecialDealsManager {
 public:
  virtual ~ISpecialDealsManager() = default;
  // None while no deal runs.
  virtual ISpecialDeal* ActiveSpecialDeal() const = 0;
  // Requests the deal's popup for the active deal (a single popup); nothing without one.
  virtual void OpenActiveSpecialDeal() = 0;
  // The active deal changed.
  host::Event<> SpecialDealStateChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// The building shop popup's view, for the tutorial that leads a purchase through it. The masks are
// none when the popup does not show that tab or button.
class ITARNShopPopup {
 public:
  virtual ~ITARNShopPopup() = default;
  // The main tab shown; none before a tab was chosen.
  virtual std::optional<foundation::BuildingType> SelectedTab() const = 0;
  // The main tab holding the building type.
  virtual host::RectTransform* GetTabMask(foundation::BuildingType type) const = 0;
  // The shown content's sub-tab holding the type.
  virtual host::RectTransform* GetContentTabMask(foundation::BuildingType type) const = 0;
  // Selects the building in the shown content.
  virtual void ScrollToElement(const app::TARNBuildingProperties& building) = 0;
  // The info panel's buy button.
  virtual host::RectTransform* PurchaseButtonMaskTransform() const = 0;
  // The type of the sub-content shown, whenever it changes, and when shown.
  host::Event<foundation::BuildingType> ContentChangedEvent;
};

}  // namespace fernwake::ui
