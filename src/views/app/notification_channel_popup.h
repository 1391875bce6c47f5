#pragma once
// The notification channels the player may switch on and off, one check box each. The rows are
// built once, from the device's channels that show in the settings, and reused at every opening.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/native/native_bindings.h"
#include "app/popups/popup_types.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/scroll_view.h"
#include "popups/frame_rate_hold.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace popups;

class NotificationChannelPopupItemView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<host::GameObject> _checkMarkObject;

  void Initialize(std::shared_ptr<app::INotificationChannel> channel);
  // The channel's name and action, in the enabled or the disabled style, and the check mark while
  // enabled.
  void UpdateVisuals();
  // Bound to the check box: flips the channel.
  void OnCheckboxClicked();

  const std::shared_ptr<app::INotificationChannel>& NotificationChannel() const { return _notificationChannel; }

 private:
  std::shared_ptr<app::INotificationChannel> _notificationChannel;
};

class NotificationChannelPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::NotificationChannelPopup;
  static constexpr const char* ScreenName = "notification_channels";

  // Authored.
  host::Ref<host::ScrollView> _scrollRect;
  std::optional<host::Template<NotificationChannelPopupItemView>> _notificationChannelPopupItemViewTemplate;
  host::Ref<host::GameObject> _notificationChannelPopupItemViewContainer;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  // The base, then the rows.
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  const std::vector<host::Ref<NotificationChannelPopupItemView>>& ItemViews() const {
    return _notificationChannelPopupItemViews;
  }

  static NotificationChannelPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  std::vector<host::Ref<NotificationChannelPopupItemView>> _notificationChannelPopupItemViews;
  FrameRateHold _frameRate{app::FPSLimitRequestSource::NotificationChannelPopup};
};

}  // namespace fernwake::views
