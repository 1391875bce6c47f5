#pragma once
// The building speed-up popup: a building under construction, being demolished or being upgraded,
// with its picture in its rarity's frame, the timer with its gold price and, for construction and
// upgrade while a minute or more is left and the feature flag allows it, a video that halves the
// time left. A demolition shows the stop button instead and never the video.

#include <memory>
#include <string>

#include "app/ads/ads_manager.h"
#include "app/popups/popup_types.h"
#include "app/popups/speedup_popup_request.h"
#include "app/records/feature_flag_properties.h"
#include "foundation/time/timing.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "popups/base_info_popup.h"
#include "popups/generic_popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "views/app/upspeedable_process_view.h"

namespace fernwake::views {

class TARNSpeedupPopup final : public popups::BaseInfoPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::TARNSpeedupPopup;
  static constexpr const char* ScreenNamePrefix = "speedup_";

  // Authored.
  host::Ref<UpspeedableProcessView> _upspeedableProcessView;
  host::Ref<popups::GenericPopupImage> _popupImage;
  host::Ref<ui::buttons::VRNButton> _stopButton;
  host::Ref<host::GameObject> _videoButtonContainer;

  app::PopupType ViewType() const override { return Type; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  // The video container follows the flag, the context and the time left.
  void Refresh();
  // Whether the video may be offered: the flag on, construction or upgrade, at least 60 s left.
  static bool ShowsVideo(bool flagEnabled, app::SpeedUpContext context, double timeLeftSeconds);
  // Bound to the stop button (shown for demolitions): closes, then runs the request's cancel action.
  void OnStopClicked();

  const app::UpspeedableProcessBase* Process() const { return _process; }

  static TARNSpeedupPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void Deinitialize();

  const foundation::Timing* _timing = nullptr;
  const app::FeatureFlagProperties* _featureFlags = nullptr;
  app::BaseVideoAdsManager* _videoAdsManager = nullptr;
  app::UpspeedableProcessBase* _process = nullptr;
  app::SpeedUpContext _context = app::SpeedUpContext::Construction;
  host::EventSubscription<> _endTimeChanged;
};

}  // namespace fernwake::views
