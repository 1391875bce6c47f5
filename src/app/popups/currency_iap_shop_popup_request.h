#pragma once
// The currency shop, opened on a currency's tab or on one product. The shop brings its popup; until
// then the view side has no template for it and closes the request at once, like any request
// without a view.

#include <optional>
#include <string>
#include <utility>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// Dismissable, over the modal background, hides every HUD region.
class CurrencyIAPShopPopupRequest final : public PopupRequest {
 public:
  // None: the shop's first tab.
  explicit CurrencyIAPShopPopupRequest(std::optional<foundation::CurrencyType> tab = std::nullopt)
      : PopupRequest(PopupTypes::CurrencyIAPShopPopup, false, true, true, false, false, HUDRegionFlags::All),
        _tab(tab) {}
  // On the product of that game product name.
  explicit CurrencyIAPShopPopupRequest(std::string gameProductName)
      : PopupRequest(PopupTypes::CurrencyIAPShopPopup, false, true, true, false, false, HUDRegionFlags::All),
        _gameProductName(std::move(gameProductName)) {}

  const std::optional<foundation::CurrencyType>& Tab() const { return _tab; }
  const std::optional<std::string>& GameProductName() const { return _gameProductName; }

 private:
  std::optional<foundation::CurrencyType> _tab;
  std::optional<std::string> _gameProductName;
};

}  // namespace fernwake::app
