#pragma once
// The request of the content pack popup: the pack, whether its sale prices show without a running
// event, and the one variant to show instead of all of them (deep links). The records are the
// balance's, which outlive every popup.

#include "app/popups/popup_request.h"
#include "app/records/content_pack_properties.h"

namespace fernwake::app {

namespace PopupTypes {
inline constexpr PopupType ContentPackPopup{"ContentPackPopup"};
}  // namespace PopupTypes

// Not enqueued, dismissable, over the modal background.
class ContentPackPopupRequest final : public PopupRequest {
 public:
  explicit ContentPackPopupRequest(const ContentPackProperties* contentPackProperties, bool forceASale = false,
                                   const ContentPackVariantProperties* specificVariantProperties = nullptr)
      : PopupRequest(PopupTypes::ContentPackPopup, false, true, true, false, false),
        ContentPackProperties(contentPackProperties),
        ForceASale(forceASale),
        SpecificVariantProperties(specificVariantProperties) {}

  // A request without a pack has nothing to show.
  bool IsValid() const override { return ContentPackProperties != nullptr; }

  const app::ContentPackProperties* const ContentPackProperties;
  const bool ForceASale;
  // None: every variant that is not hidden.
  const ContentPackVariantProperties* const SpecificVariantProperties;
};

}  // namespace fernwake::app
