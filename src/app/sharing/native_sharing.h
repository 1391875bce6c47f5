#pragma once
// Share buttons (so far one, on the card pack screen) shown only while the feature flag, the
// button's balance switch and a platform share sheet allow it. Pressing one opens the generic
// work-in-progress notice. Around it: the screenshot events, and scene components that show or
// hide themselves for a screenshot.

#include <memory>
#include <string>

#include "app/popups/popup_manager.h"
#include "app/records/balance_groups.h"
#include "app/records/feature_flag_properties.h"
#include "app/sharing/native_sharing_port.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/routines/routine.h"

namespace fernwake::app {

// Static state, set once per game scene by its bootstrapper.
class NativeSharingView {
 public:
  NativeSharingView() = delete;
  static constexpr const char* ShareHeader = "Fernwake";

  // Keeps the feature flag and the button switches, creates the platform sharing object and takes
  // the store address from photo mode. The popup manager must outlive the state (until the next
  // Initialize).
  static void Initialize(const FeatureFlagProperties& featureFlagProperties,
                         const NativeSharingButtonProperties& buttonProperties,
                         const PhotoModeProperties& photoModeProperties, PopupManager& popupManager);

  static bool IsEnabled();
  // A type missing from the balance counts as off.
  static bool IsButtonEnabled(NativeSharingButtonType type);
  static const std::string& StoreDownloadURL();

  // Opens the work-in-progress notice in the active popup sequence; the text is not used yet.
  static void CreateAndShareScreenshot(const std::string& bodyText);
  // Shares a screenshot through the share sheet, with the screenshot events around it. Nothing
  // starts it yet: the share button goes to the notice above.
  static host::Routine ShareScreenshotRoutine(std::string bodyText);

  static host::Event<>& BeforeScreenshotEvent();
  static host::Event<>& AfterScreenshotEvent();

  // Forgets the state and the events' subscribers (for tests).
  static void ResetForTesting();
};

class NativeSharingButton : public host::Behaviour {
 public:
  NativeSharingButtonType _buttonType = NativeSharingButtonType::CardPack;
  // Bound to the button's click.
  void OnShareButtonClicked();

 protected:
  // Shown exactly when its button is enabled.
  void OnCreate() override;
};

class NativeSharingScreenshotToggle : public host::Behaviour {
 public:
  // Shown only in screenshots (true) or hidden in them (false).
  bool _activeInScreenshot = false;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void BeforeScreenshot();
  void AfterScreenshot();
};

}  // namespace fernwake::app
