#pragma once
// The cloud-save conflict popup: the game on this device and the one saved online side by side
// (level and save time), the player's choice, an extra warning when the chosen game has the lower
// level, and a confirmation. The choice goes to the cloud-save resolver, which closes the popup
// once it has carried it out; until then the popup cannot be closed. Cancelling a follow-up
// returns to the choice with both choices still offered.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/popups/cloud_conflict_popup_request.h"
#include "foundation/text/localized_string.h"
#include "foundation/values/date_time.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "popups/popup_template.h"
#include "popups/toggleable_interaction_popup.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

// One side of the comparison.
class CloudStorageConflictGroupView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::VRNText> _level;
  host::Ref<ui::VRNText> _date;

  void Initialize(int32_t level, const std::optional<foundation::DateTime>& date);
  // "(" + the long local date-time + ")"; the empty text without a date, which shows nothing
  // rather than a made-up one.
  static foundation::LocalizedString GetLocalizedDate(const std::optional<foundation::DateTime>& date);
};

class CloudStorageConflictPopup final : public popups::ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::CloudStorageConflictPopup;
  static constexpr const char* ScreenName = "cloud_storage_conflict";
  using ConflictResolutionCallback = app::CloudStorageConflictPopupRequest::ConflictResolutionCallback;

  // Authored.
  host::Ref<CloudStorageConflictGroupView> _local;
  host::Ref<CloudStorageConflictGroupView> _remote;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override;

  // The key of the warning shown before the confirmation: when the chosen game's level is lower
  // than the other's (the numbers compared as they are); none otherwise.
  static std::optional<std::string> LevelWarningKey(bool localChosen, int32_t localLevel, int32_t remoteLevel);

  void OnLocalClicked() { Choose(true); }
  void OnRemoteClicked() { Choose(false); }
  // The resolver has carried out the choice: forgets both choices and closes, interactable or not.
  void OnConflictCallback();

  static CloudStorageConflictPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;

 private:
  void Choose(bool local);
  void ShowLevelWarning(bool local);
  void ShowConfirmation(bool local);
  void RequestInOwnSequence(std::shared_ptr<app::PopupRequest> request);

  // Asked at each opening for the running game's level (the game may have been rebuilt).
  popups::PopupModel* _model = nullptr;
  // The choices of the request shown, kept until the resolver answers.
  std::weak_ptr<app::PopupRequest> _boundRequest;
  ConflictResolutionCallback _localAction;
  ConflictResolutionCallback _remoteAction;
  foundation::DateTime _localSaveTime;
  std::optional<foundation::DateTime> _remoteSaveTime;
  int32_t _localLevel = 0;
  int32_t _remoteLevel = 0;
};

}  // namespace fernwake::views
