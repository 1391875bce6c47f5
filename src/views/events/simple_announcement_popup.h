#pragma once
// The announcement of a live event before or at its start: the banner, title, subtitle and
// description of the event's downloaded content, the countdown the organizer hands over and a
// start button. The content client may give the content up while the popup shows (its download
// expired, the event went): the popup then closes itself, as it has nothing left to show, and a
// request whose content was given up before its turn closes at once.

#include <functional>
#include <memory>
#include <string>

#include "backend/content/loaded_asset.h"
#include "events/requests/simple_announcement_popup_request.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/ui/image.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/routine_action_view.h"
#include "views/hud/guarded_routine_action.h"

namespace fernwake::views {

class SimpleAnnouncementPopup final : public popups::Popup {
 public:
  using AnnouncementType = events::SimpleAnnouncementPopupRequest::AnnouncementType;
  static constexpr app::PopupType Type = events::SimpleAnnouncementPopupType;
  static constexpr const char* ScreenName = "simple_event_announcement";
  static constexpr const char* BannerKey = "AnnouncementBanner";
  static constexpr const char* TitleKey = "Title";
  static constexpr const char* SubtitleKey = "Subtitle";
  static constexpr const char* DescriptionKey = "Description";

  // Authored.
  host::Ref<host::Image> _bannerImage;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _subtitleText;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<ui::timers::RoutineActionView> _timerView;
  host::Ref<ui::buttons::VRNButton> _startButton;
  host::Ref<ui::VRNText> _startButtonText;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnStartButtonClicked();
  // The content shown now; none while closed.
  const events::LoadedAsset* ShownContent() const { return _loadedAsset.get(); }

  static SimpleAnnouncementPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  void OnAssetValidityChanged(bool valid);
  // The content client's content tells when it is given up; other content stays valid.
  static const backend::LoadedAsset* Tracked(const events::LoadedAsset* content);
  void ForgetAsset();

  std::shared_ptr<const events::LoadedAsset> _loadedAsset;
  std::function<void()> _clickAction;
  GuardedRoutineAction _countdown;
  host::EventSubscription<bool> _validityChanged;
  host::EventSubscription<> _startClicked;
  // The template's banner, shown when the content has none.
  std::shared_ptr<host::Sprite> _standInBanner;
  bool _standInKept = false;
};

}  // namespace fernwake::views
