#pragma once
// The request of the building speed-up popup: a timed process's time left and gold price, the
// building it belongs to, and a cancel button. Filled by chained setters. Its view is the habitats
// subsystem's building speed-up popup, which builds on the framework's speed-up popup.

#include <memory>
#include <optional>
#include <string>

#include "app/currency/currency.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "app/processes/upspeedable_process.h"
#include "foundation/text/localized_string.h"
#include "host/math/text_anchor.h"
#include "host/render/sprite.h"

namespace fernwake::app {

class TARNBuildingProperties;

// What the speed-up is for.
enum class SpeedUpContext : int32_t { Construction = 0, Upgrade = 1, Demolish = 2 };

// Dismissable, with the modal background and the default HUD regions hidden.
class BuildingSpeedupPopupRequest final : public PopupRequest {
 public:
  // The process and the building's record must outlive the request. The placed building joins the
  // request with the buildings subsystem; the icon shows the record with the small icon, with its
  // background.
  BuildingSpeedupPopupRequest(UpspeedableProcessBase* upspeedableProcess,
                              const TARNBuildingProperties* buildingProperties, std::string analyticsScreenName,
                              std::shared_ptr<host::Sprite> smallIcon, bool hideRarityFrame)
      : PopupRequest(PopupTypes::TARNSpeedupPopup, false, true, true, false, false),
        UpspeedableProcess(upspeedableProcess),
        AnalyticsScreenName(std::move(analyticsScreenName)),
        IconSettings(buildingProperties, std::move(smallIcon), true),
        HideRarityFrame(hideRarityFrame) {}

  // The same, keeping the process alive while the request waits or shows: the owner may drop its
  // timer (finished, cancelled, the building gone) before the popup closes.
  BuildingSpeedupPopupRequest(std::shared_ptr<UpspeedableProcessBase> upspeedableProcess,
                              const TARNBuildingProperties* buildingProperties, std::string analyticsScreenName,
                              std::shared_ptr<host::Sprite> smallIcon, bool hideRarityFrame)
      : BuildingSpeedupPopupRequest(upspeedableProcess.get(), buildingProperties, std::move(analyticsScreenName),
                                    std::move(smallIcon), hideRarityFrame) {
    _ownedProcess = std::move(upspeedableProcess);
  }

  BuildingSpeedupPopupRequest& SetTexts(foundation::LocalizedString title, foundation::LocalizedString subtitle) {
    _title = std::move(title);
    _subtitle = std::move(subtitle);
    return *this;
  }
  BuildingSpeedupPopupRequest& SetCancelButton(foundation::LocalizedString text, foundation::LocalizedString upperText,
                                               ButtonSettings::Action action, std::shared_ptr<host::Sprite> icon,
                                               ButtonSettings::EventMultiplierFunction getEventMultiplier) {
    _cancelButton.emplace(std::move(text), host::TextAnchor::MiddleCenter, std::move(upperText), std::move(icon),
                          std::move(action), Currency::Invalid(), std::move(getEventMultiplier));
    return *this;
  }
  BuildingSpeedupPopupRequest& SetContext(SpeedUpContext context) {
    _context = context;
    return *this;
  }

  // Shown only while the process is set and can still be sped up.
  bool IsValid() const override { return UpspeedableProcess != nullptr && UpspeedableProcess->CanSpeedup(); }

  const foundation::LocalizedString& Title() const { return _title; }
  const foundation::LocalizedString& Subtitle() const { return _subtitle; }
  const std::optional<ButtonSettings>& CancelButton() const { return _cancelButton; }
  SpeedUpContext Context() const { return _context; }

  UpspeedableProcessBase* const UpspeedableProcess;
  const std::string AnalyticsScreenName;
  const app::IconSettings IconSettings;
  const bool HideRarityFrame;

 private:
  foundation::LocalizedString _title;
  foundation::LocalizedString _subtitle;
  std::optional<ButtonSettings> _cancelButton;
  SpeedUpContext _context = SpeedUpContext::Construction;
  std::shared_ptr<UpspeedableProcessBase> _ownedProcess;
};

}  // namespace fernwake::app
