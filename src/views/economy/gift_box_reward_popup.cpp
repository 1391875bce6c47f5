/*
 * Runs one gift box opening from the drop to the continue action, and builds the view's object
 * tree and animator in code. OnPopupOpen copies the request into members and starts a delay
 * routine, plus a countdown routine when an ad guards the box. Two flags steer what follows:
 * _canOpen says whether the box may open yet, _boxOpened whether it has, and the click handlers
 * check them together with IsOpen. Opening leads through OpenRoutine to OnCollectButtonClicked,
 * where the continue callback is used up. Since one view can serve several requests in turn, code
 * that resumes after a callback or an ad works with the request it captured beforehand.
 */
#include "views/economy/gift_box_reward_popup.h"

#include <algorithm>
#include <array>

#include "app/services/fps_limiter.h"
#include "views/economy/template_parts.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {
using namespace economy;

using foundation::Localization;

namespace {

// Tolerates an unset reference, so a view authored without one of the optional objects still
// opens.
void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Ties an enum value to its trigger and to the controller state it leads to. SetAnimatorState uses
// the triggers and AnimatorController uses both strings, so each name here must match a state
// added there.
struct MappedState {
  GiftBoxRewardPopup::AnimatorState state;
  const char* trigger;
  const char* name;
};
constexpr std::array<MappedState, 3> kStates{{{GiftBoxRewardPopup::AnimatorState::Reset, "reset", "Hidden"},
                                              {GiftBoxRewardPopup::AnimatorState::Drop, "drop", "Drop"},
                                              {GiftBoxRewardPopup::AnimatorState::Open, "open", "Open"}}};

}  // namespace

void GiftBoxRewardPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // Initialize may run again on the same view; a second set of subscriptions would handle each
  // press twice.
  if (!_clicks.empty()) return;
  auto bind = [this](const host::Ref<ui::buttons::VRNButton>& button, host::Event<>::Handler handler) {
    if (button) _clicks.push_back(host::EventSubscription<>::WhileAlive(*button, button->onClick, std::move(handler)));
  };
  bind(_openButton, {this, &GiftBoxRewardPopup::OnOpenClicked});
  bind(_collectButton, {this, &GiftBoxRewardPopup::OnCollectButtonClicked});
  bind(_closeButton, {this, &GiftBoxRewardPopup::OnCloseClicked});
  // This press goes to the countdown component, not to the popup. The component is handed
  // OnRewardedInterstitialButtonClicked at each opening that has an ad.
  if (ui::buttons::WatchCountdownVideoButton* countdown = _countdownVideoButton.get()) {
    bind(_countdownVideoButtonButton, {countdown, &ui::buttons::WatchCountdownVideoButton::OnClicked});
  }
}

void GiftBoxRewardPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto gift = GetRequest<app::GiftBoxRewardPopupRequest>();
  if (!gift) return;
  app::FPSLimiter::PushUnlimitedFPSRequest(app::FPSLimitRequestSource::GiftBoxRewardPopup);
  _holdsFrameRate = true;

  const bool continued = HasContinued(gift);
  // A request that has already continued gets no callback, so pressing collect on its open box can
  // at most close a custom reward.
  _onContinueCallback = continued ? nullptr : gift->OnContinueCallback;
  _onCloseCallback = gift->OnCloseCallback;
  _adsManager = gift->RewardedInterstitialAdsManager;
  _hasRewardedInterstitial = gift->HasRewardedInterstitial;
  // This fallback must come before _canOpen is worked out: with the flag cleared, the box opens
  // like one without an ad instead of waiting for an ad that cannot be shown.
  if (_hasRewardedInterstitial && !_adsManager) {
    host::EngineLog::Error(
        "[GiftBoxRewardPopup] A gift box behind a rewarded interstitial came without its ad "
        "budget; it opens without the ad");
    _hasRewardedInterstitial = false;
  }
  // A request that continued had its box opened, behind its ad when it had one.
  _canOpen = continued || !_hasRewardedInterstitial;
  _boxOpened = continued;
  _countdown.Reset();
  // Only a box behind an ad offers the close button; a regular one has to be opened.
  if (_closeButton) _closeButton->gameObject().SetActive(_hasRewardedInterstitial);
  // SkipCountdown and a watched ad both disable this button, so a reused view has to enable it
  // again.
  if (_countdownVideoButtonButton) _countdownVideoButtonButton->SetInteractable(true);

  SetAnimatorState(continued ? AnimatorState::Open : AnimatorState::Drop);
  // An unknown box type clears both pictures, so the sprites of the previous gift do not stay on a
  // reused view.
  const bool known = ui::GiftBoxSettingsAssetCollection::ContainsAsset(gift->GiftBoxType);
  const auto settings = known ? ui::GiftBoxSettingsAssetCollection::GetAsset(gift->GiftBoxType) : nullptr;
  if (_boxTopImage) _boxTopImage->SetSprite(settings ? settings->TopSprite : nullptr);
  if (_boxBottomImage) _boxBottomImage->SetSprite(settings ? settings->BottomSprite : nullptr);
  if (_collectText) _collectText->gameObject().SetActive(!continued && !gift->OpenInstant);

  // A custom reward switches the ending: the continue action waits for a press on the box, and the
  // popup then closes itself.
  _autoClose = gift->CustomRewardType.has_value();
  if (_autoClose) {
    for (const auto& [type, custom] : _customRewardSettings) {
      if (type != *gift->CustomRewardType) continue;
      if (_customRewardImage) _customRewardImage->SetSprite(custom.Sprite);
      if (_customRewardHeaderText) _customRewardHeaderText->SetLocalizedString(Localization::Key(custom.HeaderKey));
      if (_customRewardText) _customRewardText->SetLocalizedString(Localization::Key(custom.LocalizationKey));
      break;
    }
  }
  SetActive(_customRewardObject, _autoClose);
  if (_customRewardHeaderText) _customRewardHeaderText->gameObject().SetActive(_autoClose);

  // The open button stays hidden while the box drops; OpenInstantRoutine or a watched ad brings it
  // up later.
  SetOpenButton(false);
  ShowSections();
  // An already opened box needs no delay, countdown or ad, so no routine starts for it.
  if (continued) return;

  _openInstantRoutine = OpenInstantRoutine(gift->OpenInstant);
  StartRoutine(*_openInstantRoutine);

  if (_hasRewardedInterstitial) {
    if (ui::buttons::WatchCountdownVideoButton* countdown = _countdownVideoButton.get()) {
      if (app::PopupManager* manager = PopupManager()) {
        countdown->Initialize(*_adsManager, *manager, [this] { OnRewardedInterstitialButtonClicked(); });
      }
      countdown->Show();
    }
    _countdownRoutine = CountdownRoutine();
    StartRoutine(*_countdownRoutine);
  }
}

// Clears the other two triggers as it sets one. Otherwise a trigger still pending, such as "reset"
// from a close just before a new opening, could fire after "drop" and hide the box.
void GiftBoxRewardPopup::SetAnimatorState(AnimatorState state) {
  host::Animator* animator = _openingAnimator.get();
  if (animator == nullptr) return;
  for (const MappedState& mapped : kStates) {
    if (mapped.state == state) {
      animator->SetTrigger(mapped.trigger);
    } else {
      animator->ResetTrigger(mapped.trigger);
    }
  }
}

void GiftBoxRewardPopup::SetOpenButton(bool on) {
  if (_openButton) _openButton->gameObject().SetActive(on);
}

// Exactly one of the two sections shows, depending on _canOpen, so call this after each change of
// that flag. Both are built at the same place and would overlap.
void GiftBoxRewardPopup::ShowSections() {
  SetActive(_rewardedInterstitialSection, !_canOpen);
  SetActive(_regalarSection, _canOpen);
}

// Waits 1.5 seconds by default, then opens the box or offers the button. While an ad is still due,
// neither happens: OnOpenClicked returns early and SetOpenButton gets false.
host::Routine GiftBoxRewardPopup::OpenInstantRoutine(bool openInstant) {
  co_yield host::Seconds{_openInstantDelay};
  if (openInstant) {
    OnOpenClicked();
  } else {
    SetOpenButton(_canOpen);
  }
}

void GiftBoxRewardPopup::OnOpenClicked() {
  if (!IsOpen() || _boxOpened || !_canOpen) return;
  // Set before the routine starts, so a second press or the instant opening cannot play the
  // sequence twice.
  _boxOpened = true;
  SetAnimatorState(AnimatorState::Open);
  SetOpenButton(false);
  if (_collectText) _collectText->gameObject().SetActive(false);
  _openRoutine = OpenRoutine();
  StartRoutine(*_openRoutine);
}

// The continue action comes 0.25 + 0.5 = 0.75 seconds after the opening starts. With a custom
// reward the routine ends after the wait and leaves collecting to the player.
host::Routine GiftBoxRewardPopup::OpenRoutine() {
  co_yield host::Seconds{ConfettiDelay};
  if (_confettiTemplate) {
    ui::SpawnedParticles& confetti =
        host::Instantiate(*_confettiTemplate, _confettiParent ? _confettiParent.get() : &gameObject());
    confetti.Play();
  }
  co_yield host::Seconds{ContinueDelay};
  if (!_autoClose) OnCollectButtonClicked();
}

void GiftBoxRewardPopup::OnCollectButtonClicked() {
  // Only an opened box has something to collect.
  if (!IsOpen() || !_boxOpened) return;
  // The continue action may show another gift box in this view: what follows is this request's.
  const std::shared_ptr<app::PopupRequest> shown = Request();
  const bool autoClose = _autoClose;
  // Emptied before it is called, so the action runs once. If the player presses the box 0.3
  // seconds after opening it, the call from OpenRoutine at 0.75 seconds finds nothing left to run.
  std::function<void()> next = std::move(_onContinueCallback);
  _onContinueCallback = nullptr;
  if (next) {
    // Recorded before the call because the action may itself close this request.
    // OnPopupRequestClosed then finds the entry and removes it; added afterwards, it would stay
    // behind.
    _continuedRequests.push_back(shown);
    next();
  }
  if (!autoClose) return;
  if (app::PopupManager* manager = PopupManager()) manager->ClosePopup(shown, !CanPlayCloseAnimation());
}

bool GiftBoxRewardPopup::HasContinued(const std::shared_ptr<app::PopupRequest>& request) const {
  return std::find(_continuedRequests.begin(), _continuedRequests.end(), request) != _continuedRequests.end();
}

// Forgetting the request here releases it and lets the same object start with a closed box if it
// is shown anew.
void GiftBoxRewardPopup::OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) {
  Popup::OnPopupRequestClosed(request, instant);
  std::erase(_continuedRequests, request);
}

void GiftBoxRewardPopup::OnCloseClicked() {
  if (!IsOpen()) return;
  // Runs ahead of the base handling because OnPopupClosed drops the callback. Taking it out first
  // keeps a second press from running it again.
  std::function<void()> close = std::move(_onCloseCallback);
  _onCloseCallback = nullptr;
  if (close) close();
  Popup::OnCloseClicked();
}

int32_t GiftBoxRewardPopup::CurrentSecondsLeft() const { return _countdown.SecondsLeft(_adsManager); }

// The countdown's end and a press on the video button both lead to ShowAd. This path drops its
// routine handle first, so a later StopCountdown has nothing to stop.
host::Routine GiftBoxRewardPopup::CountdownRoutine() {
  return _countdown.Run(_adsManager, _countdownVideoButton, [this] {
    _countdownRoutine.reset();
    ShowAd();
  });
}

void GiftBoxRewardPopup::StopCountdown() {
  if (_countdownRoutine) StopRoutine(*_countdownRoutine);
  _countdownRoutine.reset();
}

void GiftBoxRewardPopup::OnRewardedInterstitialButtonClicked() { SkipCountdown(); }

void GiftBoxRewardPopup::SkipCountdown() {
  if (!IsOpen() || _canOpen) return;
  if (_countdownVideoButtonButton) _countdownVideoButtonButton->SetInteractable(false);
  // Without this the countdown would run on and ask for a second ad when it ends.
  StopCountdown();
  ShowAd();
}

void GiftBoxRewardPopup::ShowAd() {
  if (!_adsManager) return;
  const host::Ref<GiftBoxRewardPopup> self(*this);
  const std::shared_ptr<app::PopupRequest> shown = Request();
  // The callback may come long after the press, so it holds a checked reference to the view and
  // the request the ad was meant for. An ad that was not watched leaves the box locked.
  _adsManager->ShowAd(
      [self, shown](bool watched) {
        // Closed meanwhile, or showing another gift by now.
        if (!self || self->Request() != shown || !watched) return;
        if (self->_countdownVideoButtonButton) self->_countdownVideoButtonButton->SetInteractable(false);
        self->_canOpen = true;
        // The delay routine has usually finished by now with the button hidden, so it must be
        // shown here. An instant box whose delay ran out during the ad also waits for this press.
        self->SetOpenButton(true);
        self->ShowSections();
      },
      _videoSource, foundation::SecondarySource::Unknown);
}

// Leaves _continuedRequests alone: a request covered by another gift in this view must still be
// known as continued when it shows again.
void GiftBoxRewardPopup::OnPopupClosed() {
  SetAnimatorState(AnimatorState::Reset);
  if (ui::buttons::WatchCountdownVideoButton* countdown = _countdownVideoButton.get()) {
    countdown->Hide();
    countdown->Deinitialize();
  }
  _openInstantRoutine.reset();
  _openRoutine.reset();
  _countdownRoutine.reset();
  _onContinueCallback = nullptr;
  _onCloseCallback = nullptr;
  _adsManager = nullptr;
  Popup::OnPopupClosed();
}

void GiftBoxRewardPopup::OnDestroy() {
  // Popped only if an opening pushed the request; a view that never showed a gift holds none.
  if (_holdsFrameRate) app::FPSLimiter::PopUnlimitedFPSRequest(app::FPSLimitRequestSource::GiftBoxRewardPopup);
  _holdsFrameRate = false;
  _clicks.clear();
  _continuedRequests.clear();
  _onContinueCallback = nullptr;
  _onCloseCallback = nullptr;
  _adsManager = nullptr;
  Popup::OnDestroy();
}

// ---- template ----

std::shared_ptr<const host::AnimatorController> GiftBoxRewardPopup::AnimatorController() {
  // Built on first use and shared by all views of this popup.
  static const std::shared_ptr<const host::AnimatorController> controller = [] {
    auto c = std::make_shared<host::AnimatorController>();
    c->name = "GiftBoxRewardPopup";
    c->AddState("Hidden", 0);
    c->AddState("Drop", 0.6f);
    // The 0.75 equals ConfettiDelay plus ContinueDelay, so keep the three in step when changing
    // one.
    c->AddState("Open", 0.75f);
    for (const MappedState& mapped : kStates) {
      c->AddTrigger(mapped.trigger);
      c->AddTransition({"", mapped.trigger, mapped.name});
    }
    c->SetDefaultState("Hidden");
    return std::shared_ptr<const host::AnimatorController>(std::move(c));
  }();
  return controller;
}

namespace {

host::Template<ui::SpawnedParticles> ConfettiTemplate() {
  return host::Template<ui::SpawnedParticles>("Confetti", []() -> ui::SpawnedParticles& {
    host::GameObject& root = host::GameObject::Create("Confetti");
    host::RectTransform::Ensure(root).SetSizeDelta({10, 10});
    auto& system = root.Add<host::ParticleSystem>();
    auto& particles = root.Add<ui::SpawnedParticles>();
    particles._particleSystems.emplace_back(&system);
    return particles;
  });
}

}  // namespace

GiftBoxRewardPopup& GiftBoxRewardPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("GiftBoxRewardPopup", {900, 1200});
  auto& popup = frame.root.Add<GiftBoxRewardPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;

  host::GameObject& box = parts::Element("Box", panel, {500, 500}, {0, 100});
  auto& animator = box.Add<host::Animator>();
  animator.SetController(AnimatorController());
  popup._openingAnimator = &animator;
  popup._boxBottomImage = &parts::Picture("BoxBottom", box, {400, 300}, {0, -80});
  popup._boxTopImage = &parts::Picture("BoxTop", box, {440, 200}, {0, 120});
  ui::VRNText* label = nullptr;
  // As large as the box element and without a text key, so the box itself takes the collect press.
  popup._collectButton = &parts::Button("CollectButton", box, label, {500, 500});
  popup._collectText = &parts::Label("CollectText", panel, {600, 70}, {0, -220}, "collect");

  host::GameObject& custom = parts::Element("CustomReward", panel, {700, 300}, {0, 100});
  popup._customRewardObject = &custom;
  popup._customRewardImage = &parts::Picture("CustomImage", custom, {200, 200}, {0, 40});
  popup._customRewardHeaderText = &parts::Label("CustomHeader", custom, {700, 70}, {0, 170});
  popup._customRewardText = &parts::Label("CustomText", custom, {700, 70}, {0, -110});
  custom.SetActive(false);
  popup._customRewardSettings = {
      {CustomRewardType::GoldPass, {nullptr, "gold_pass_reward_header", "gold_pass_reward_text"}}};

  host::GameObject& regular = parts::Element("RegularSection", panel, {800, 200}, {0, -420});
  popup._regalarSection = &regular;
  popup._openButton = &parts::Button("OpenButton", regular, label, {360, 120}, {0, 0}, "open");
  popup._openButton->gameObject().SetActive(false);

  host::GameObject& interstitial = parts::Element("RewardedInterstitialSection", panel, {800, 200}, {0, -420});
  popup._rewardedInterstitialSection = &interstitial;
  ui::VRNText* countdownLabel = nullptr;
  ui::buttons::VRNButton& countdownButton =
      parts::Button("CountdownVideoButton", interstitial, countdownLabel, {360, 120}, {0, 0}, "watch_video");
  // The settings point at children of the button, so those are created before the component is
  // added with them.
  ui::buttons::WatchCountdownVideoButtonSettings settings;
  settings.button = &countdownButton;
  settings.defaultIcon = &parts::Picture("VideoIcon", countdownButton.gameObject(), {60, 60}, {-130, 0}).gameObject();
  settings.spinnerIcon = &parts::Picture("Spinner", countdownButton.gameObject(), {60, 60}, {-130, 0}).gameObject();
  settings.startingCountdownText = &parts::Label("Countdown", countdownButton.gameObject(), {80, 60}, {130, 0});
  settings.progressBarMask = &parts::Picture("Progress", countdownButton.gameObject(), {360, 12}, {0, -54});
  popup._countdownVideoButton = &countdownButton.gameObject().Add<ui::buttons::WatchCountdownVideoButton>(settings);
  popup._countdownVideoButtonButton = &countdownButton;
  interstitial.SetActive(false);

  popup._confettiParent = &parts::Element("ConfettiParent", panel, {10, 10}, {0, 200});
  popup._confettiTemplate = ConfettiTemplate();

  popup._closeButton = &parts::Button("CloseButton", panel, label, {90, 90}, {400, 550});
  // Hidden until OnPopupOpen decides whether this gift may be closed.
  popup._closeButton->gameObject().SetActive(false);
  return popup;
}

popups::PopupTemplate GiftBoxRewardPopup::Template() {
  return popups::PopupTemplate::Of<GiftBoxRewardPopup>(&GiftBoxRewardPopup::Build);
}

}  // namespace fernwake::views
