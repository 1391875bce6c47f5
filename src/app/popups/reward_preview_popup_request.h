#pragma once
// The detail view of one reward: a building, a currency or card (with the balance data that knows
// the cards), or a walker. Dismissable, over the popup that opened it without a background of its
// own, with every HUD region hidden.

#include <optional>

#include "app/currency/currency.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "app/properties/properties.h"
#include "app/records/building_properties.h"
#include "app/records/walker_properties.h"

namespace fernwake::app {

// The records are the balance data's and must outlive the request. A request without any of the
// three forms opens an empty preview, which says so in the log.
class RewardPreviewPopupRequest final : public PopupRequest {
 public:
  RewardPreviewPopupRequest(const TARNBuildingProperties* buildingProperties, bool enqueue)
      : RewardPreviewPopupRequest(buildingProperties, std::nullopt, nullptr, nullptr, enqueue) {}
  RewardPreviewPopupRequest(Currency currencyType, const app::Properties* currencyProperties, bool enqueue)
      : RewardPreviewPopupRequest(nullptr, std::move(currencyType), currencyProperties, nullptr, enqueue) {}
  RewardPreviewPopupRequest(const app::WalkerProperties* walkerProperties, bool enqueue)
      : RewardPreviewPopupRequest(nullptr, std::nullopt, nullptr, walkerProperties, enqueue) {}

  const TARNBuildingProperties* const BuildingProperties;
  const std::optional<Currency> CurrencyType;
  const app::Properties* const CurrencyProperties;
  const app::WalkerProperties* const WalkerProperties;

 private:
  RewardPreviewPopupRequest(const TARNBuildingProperties* building, std::optional<Currency> currency,
                            const app::Properties* properties, const app::WalkerProperties* walker, bool enqueue)
      : PopupRequest(PopupTypes::RewardPreviewPopup, enqueue, true, false, false, false, HUDRegionFlags::All),
        BuildingProperties(building),
        CurrencyType(std::move(currency)),
        CurrencyProperties(properties),
        WalkerProperties(walker) {}
};

}  // namespace fernwake::app
