#pragma once
// The question a timed animal or object purchase asks while no helicopter is free: buy instantly
// instead? It is answered exactly once: true from the instant button, false however else the
// popup goes, so that the purchase behind it always hears back.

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
  bool Answered() const { return _answered; }
  // Calls the callback the first time only; later answers are ignored.
  void Answer(bool buyInstantly) {
    if (_answered) return;
    _answered = true;
    if (auto callback = std::move(_onInstantCallback)) callback(buyInstantly);
  }

 private:
  foundation::LocalizedString _bodyText;
  app::Currency _instantCost;
  std::function<void(bool)> _onInstantCallback;
  bool _answered = false;
};

}  // namespace fernwake::habitats
