/*
 * Decides whether the share buttons show, answers their clicks and raises the events around a
 * screenshot. One static SharingState, filled by Initialize, holds what the view's static methods
 * read, so a factory has to be installed before Initialize, and Initialize has to run before a
 * button is created. A click goes through CreateAndShareScreenshot to the popup manager, while
 * ShareScreenshotRoutine raises the two events that the toggles subscribe to.
 */
#include "app/sharing/native_sharing.h"

#include <cstdio>
#include <map>

#include "app/popups/generic_popup_request.h"
#include "foundation/values/date_time.h"
#include "host/core/game_object.h"

namespace fernwake::app {

namespace {

// Built on first use, so InstallFactory also works while other static objects are still starting
// up. It starts empty, which CreateNativeSharing answers with null.
NativeSharing::Factory& InstalledFactory() {
  static NativeSharing::Factory factory;
  return factory;
}

struct SharingState {
  std::unique_ptr<INativeSharing> nativeSharing;
  std::map<NativeSharingButtonType, bool> buttonsEnabledStatus;
  bool featureFlag = false;
  PopupManager* popupManager = nullptr;
  std::string storeDownloadURL;
};

SharingState& State() {
  static SharingState state;
  return state;
}

}  // namespace

std::unique_ptr<INativeSharing> NativeSharing::CreateNativeSharing() {
  const Factory& factory = InstalledFactory();
  return factory ? factory() : nullptr;
}

// Takes effect at the next Initialize; a sharing object already created stays in use.
void NativeSharing::InstallFactory(Factory factory) { InstalledFactory() = std::move(factory); }

void NativeSharingView::Initialize(const FeatureFlagProperties& featureFlagProperties,
                                   const NativeSharingButtonProperties& buttonProperties,
                                   const PhotoModeProperties& photoModeProperties, PopupManager& popupManager) {
  SharingState& s = State();
  // The balance does not change while a game runs: the flag's value is kept, not the group.
  s.featureFlag = featureFlagProperties.NativeSharingButtonsEnabled();
  s.nativeSharing = NativeSharing::CreateNativeSharing();
  s.storeDownloadURL = photoModeProperties.DownloadURL();
  // Drops the switches of an earlier Initialize, so a type the new balance no longer names counts
  // as off.
  s.buttonsEnabledStatus.clear();
  for (const auto& [type, enabled] : buttonProperties.ButtonEnabledStatus()) s.buttonsEnabledStatus[type] = enabled;
  s.popupManager = &popupManager;
}

bool NativeSharingView::IsEnabled() { return State().nativeSharing != nullptr && State().featureFlag; }

bool NativeSharingView::IsButtonEnabled(NativeSharingButtonType type) {
  if (!IsEnabled()) return false;
  auto it = State().buttonsEnabledStatus.find(type);
  return it != State().buttonsEnabledStatus.end() && it->second;
}

const std::string& NativeSharingView::StoreDownloadURL() { return State().storeDownloadURL; }

void NativeSharingView::CreateAndShareScreenshot(const std::string&) {
  if (State().popupManager == nullptr) return;  // not initialised: no button can be shown
  State().popupManager->RequestInActiveSequence(GenericPopupRequest::CreateWIPRequest());
}

// The text is taken by value, so the routine's frame owns it across the yield. Without a sharing
// object both events are still raised, one right after the other.
host::Routine NativeSharingView::ShareScreenshotRoutine(std::string bodyText) {
  BeforeScreenshotEvent().Raise();
  if (INativeSharing* sharing = State().nativeSharing.get())
    co_yield sharing->CreateAndShareScreenshotFromScreenRoutine(ShareHeader, bodyText);
  AfterScreenshotEvent().Raise();
}

host::Event<>& NativeSharingView::BeforeScreenshotEvent() {
  static host::Event<> event;
  return event;
}

host::Event<>& NativeSharingView::AfterScreenshotEvent() {
  static host::Event<> event;
  return event;
}

void NativeSharingView::ResetForTesting() {
  State() = SharingState();
  BeforeScreenshotEvent().Clear();
  AfterScreenshotEvent().Clear();
}

// Asked once, at creation: a later Initialize does not show or hide a button that already exists.
void NativeSharingButton::OnCreate() { gameObject().SetActive(NativeSharingView::IsButtonEnabled(_buttonType)); }

void NativeSharingButton::OnShareButtonClicked() {
  // The device's local time in the short time form.
  const foundation::DateTime now = foundation::DateTime::Now();
  // The remainders stay between -99 and 99, so the longest text, "-99:-99", just fits the 8 bytes
  // with its terminator. Five past nine gives "09:05".
  char body[8];
  std::snprintf(body, sizeof body, "%02d:%02d", now.Hour() % 100, now.Minute() % 100);
  NativeSharingView::CreateAndShareScreenshot(body);
}

void NativeSharingScreenshotToggle::OnCreate() {
  NativeSharingView::BeforeScreenshotEvent().Subscribe(
      host::Delegate<void()>(this, &NativeSharingScreenshotToggle::BeforeScreenshot));
  NativeSharingView::AfterScreenshotEvent().Subscribe(
      host::Delegate<void()>(this, &NativeSharingScreenshotToggle::AfterScreenshot));
  // A screenshot-only object starts hidden; the other kind keeps the state it was created with.
  if (_activeInScreenshot) gameObject().SetActive(false);
}

// The events are static and outlive the component, so its delegates must go before its address
// turns stale.
void NativeSharingScreenshotToggle::OnDestroy() {
  NativeSharingView::BeforeScreenshotEvent().Unsubscribe(
      host::Delegate<void()>(this, &NativeSharingScreenshotToggle::BeforeScreenshot));
  NativeSharingView::AfterScreenshotEvent().Unsubscribe(
      host::Delegate<void()>(this, &NativeSharingScreenshotToggle::AfterScreenshot));
}

void NativeSharingScreenshotToggle::BeforeScreenshot() { gameObject().SetActive(_activeInScreenshot); }
void NativeSharingScreenshotToggle::AfterScreenshot() { gameObject().SetActive(!_activeInScreenshot); }

}  // namespace fernwake::app
