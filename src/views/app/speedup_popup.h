#pragma once
// The framework's speed-up popup: a timed process's time left and gold price, its building's
// picture and a cancel button. While open it follows the process once per frame and closes itself
// when the process stops waiting. The building speed-up popup of the habitats subsystem builds on
// it; no request opens this one itself.

#include <memory>
#include <string>

#include "app/popups/popup_types.h"
#include "app/popups/speedup_popup_request.h"
#include "app/processes/upspeedable_process.h"
#include "foundation/time/timing.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "popups/generic_popup.h"
#include "popups/popup.h"
#include "ui/currency/currency_views.h"
#include "ui/text/vrn_text.h"
#include "views/app/upspeedable_process_view.h"

namespace fernwake::views {

class SpeedupPopup : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::SpeedupPopup;
  static constexpr const char* ScreenNamePrefix = "speedup_";
  static constexpr const char* BodyKey = "building_speedup";

  // Authored.
  host::Ref<ui::VRNText> _titleLabel;
  host::Ref<ui::VRNText> _subtitleLabel;
  host::Ref<ui::VRNText> _bodyLabel;
  host::Ref<ui::VRNText> _timerLabel;
  host::Ref<ui::CurrencyView> _speedupCurrencyView;
  popups::GenericPopupButton _redButton;
  host::Ref<popups::GenericPopupImage> _genericPopupImage;
  host::Ref<UpspeedableProcessView> _upspeedableProcessView;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return _analyticsScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  // Bound to the red button: closes the popup, then runs the request's cancel action once.
  void OnCancelClicked();
  // The time left (whole seconds, halves to even) and the price while the process waits; once it
  // no longer does, hides the timer and closes the popup.
  void OnUpdateUpspeedableProcess(app::UpspeedableProcessBase& process);

  // The whole seconds shown for a time left: halves go to the even neighbour, and what is not a
  // finite, non-negative time shows as 0 (at most 10^9 s).
  static double ShownSeconds(double timeLeft);

  static SpeedupPopup& Build();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  foundation::Timing* _timing = nullptr;
  std::string _analyticsScreenName = ScreenNamePrefix;
  app::ButtonSettings::Action _cancelButtonAction;
  host::EventSubscription<> _cancelClicked;
};

}  // namespace fernwake::views
