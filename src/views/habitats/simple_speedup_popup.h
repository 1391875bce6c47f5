#pragma once
// The plain speed-up popup of a helicopter delivery (a habitat animal or object): a title, a body
// and the timer with its gold price. A paid speed-up, or the delivery's natural end, closes it. No
// video is offered here.

#include <memory>
#include <string>

#include "app/popups/popup_types.h"
#include "app/popups/simple_speedup_popup_request.h"
#include "foundation/time/timing.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "views/app/upspeedable_process_view.h"

namespace fernwake::views {

class SimpleSpeedupPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::SimpleSpeedupPopup;

  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _bodyText;
  host::Ref<ui::buttons::VRNButton> _cancelButton;
  host::Ref<UpspeedableProcessView> _upspeedableProcessView;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return _analyticsScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  static SimpleSpeedupPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void OnProcessFinished();

  const foundation::Timing* _timing = nullptr;
  std::string _analyticsScreenName;
  // Held while shown, so the process lives as long as the timer view reads it.
  std::shared_ptr<app::UpspeedableProcessBase> _process;
};

}  // namespace fernwake::views
