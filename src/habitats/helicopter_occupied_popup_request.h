#pragma once
// The question a timed animal or object purchase asks while no helicopter is free: buy instantly
// instead? The popup's view belongs to the habitat popups; until it lands the view side closes the
// request at once without an answer, so nothing is bought and nothing is spent.

#include <functional>
#include <string_view>
#include <utility>

#include "app/currency/currency.h"
#include "app/popups/popup_request.h"
#include "foundation/text/localized_string.h"

namespace fernwake::habitats {

namespace HabitatPopupTypes {
inline constexpr app::PopupType HelicopterOccupiedPopup{"HelicopterOccupiedPopup"};
}  // namespace HabitatPopupTypes

// Not enqueued, dismissable, over the modal background, hiding no HUD region.
class HelicopterOccupiedPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "helicopter_occupied";
  // The body text's key, formatted with the name of what is bought.
  static constexpr const char* BodyTextKey = "helicopter_occupied_add_instant_x";

  // The callback gets true when the player buys instantly, false when they decline.
  HelicopterOccupiedPopupRequest(foundation::LocalizedString bodyText, app::Currency instantCost,
                                 std::function<void(bool)> onInstantCallback)
      : PopupRequest(HabitatPopupTypes::HelicopterOccupiedPopup, false, true, true, false, false,
                     app::HUDRegionFlags{}),
        _bodyText(std::move(bodyText)),
        _instantCost(std::move(instantCost)),
        _onInstantCallback(std::move(onInstantCallback)) {}

  const foundation::LocalizedString& BodyText() const { return _bodyText; }
  const app::Currency& InstantCost() const { return _instantCost; }
  const std::function<void(bool)>& OnInstantCallback() const { return _onInstantCallback; }

 private:
  foundation::LocalizedString _bodyText;
  app::Currency _instantCost;
  std::function<void(bool)> _onInstantCallback;
};

}  // namespace fernwake::habitats
