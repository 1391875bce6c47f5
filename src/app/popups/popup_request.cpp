/*
 * Stores the settings that popup requests share and answers push-message data with a logged
 * warning and a null request.
 */
#include "app/popups/popup_request.h"

#include "host/core/log.h"
#include "host/text/culture.h"

namespace fernwake::app {

// The bools are positional, in another order than the members: true, false, true, false, false
// means enqueued, not dismissable, over the modal background.
PopupRequest::PopupRequest(app::PopupType popupType, bool enqueue, bool dismissable, bool showModalBackground,
                           bool firstInQueue, bool fastDisappear, std::optional<HUDRegionFlags> hiddenHudRegions)
    : _popupType(popupType),
      _enqueue(enqueue),
      _fastDisappear(fastDisappear),
      _firstInQueue(firstInQueue),
      _dismissable(dismissable),
      _showModalBackground(showModalBackground),
      _hiddenHudRegion(HUDRegionHideRequestSource::Popup, hiddenHudRegions.value_or(GetDefaultHUDRegionFlags())) {}

std::shared_ptr<PopupRequest> PopupRequest::ParseFromFirebaseMessage(const OrderedMap<std::string, std::string>& data) {
  for (const auto& [key, value] : data) {
    // The match is exact and case-sensitive; lower-casing below touches only the logged value.
    if (key != PopupTypeKey) continue;
    host::EngineLog::Warning("No PopupRequest found for " + host::Cultures::ToLower(value, "") +
                             ". Did you forget to add it?");
    return nullptr;
  }
  host::EngineLog::Warning("Could not find popup in firebase message.");
  return nullptr;
}

}  // namespace fernwake::app
