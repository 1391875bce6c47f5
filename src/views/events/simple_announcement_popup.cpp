/*
 * Fills the announcement popup from its request and ties its life to the content it shows. Opening
 * takes hold of the content and the click action, listens for the content becoming invalid, then
 * fills the countdown, banner and labels. A start click runs the action and closes, while lost
 * validity just closes. Closing and destruction both release the content, countdown and action, so
 * a later opening starts fresh.
 */
#include "views/events/simple_announcement_popup.h"

#include <utility>
#include <vector>

#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "popups/template_parts.h"
#include "views/events/event_title.h"

namespace fernwake::views {

using foundation::Localization;
namespace parts = popups::parts;

namespace {

const char* StartButtonKey(events::AnnouncementButtonType type) {
  return type == events::AnnouncementButtonType::PlayNow ? "play_now" : "show_me";
}

}  // namespace

void SimpleAnnouncementPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // Kept on the first call only: after an opening the image may carry an event's banner, which
  // must not be mistaken for the template's.
  if (_bannerImage && !_standInKept) {
    _standInBanner = _bannerImage->sprite();
    _standInKept = true;
  }
  // The Active check keeps a repeated Initialize from adding a second handler, which would handle
  // each tap twice.
  if (_startButton && !_startClicked.Active())
    _startClicked = host::EventSubscription<>::WhileAlive(*_startButton, _startButton->onClick,
                                                          [this] { OnStartButtonClicked(); });
}

void SimpleAnnouncementPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<events::SimpleAnnouncementPopupRequest>();
  // Drops what an earlier opening may have left, so its validity event can no longer close this
  // one.
  ForgetAsset();
  const backend::LoadedAsset* tracked = request ? Tracked(request->Content.get()) : nullptr;
  if (!request || !request->Content || (tracked != nullptr && !tracked->IsValid())) {
    // The event's content went while the request waited: nothing to announce.
    ClosePopup(true);
    return;
  }
  _loadedAsset = request->Content;
  _clickAction = request->ClickAction;
  // The popup holds the content, so the event outlives the subscription.
  if (tracked != nullptr)
    _validityChanged = host::EventSubscription<bool>(const_cast<backend::LoadedAsset*>(tracked)->AssetValidityChangedEvent,
                                                     [this](bool valid) { OnAssetValidityChanged(valid); });

  if (_timerView) {
    if (request->Countdown != nullptr) {
      _countdown.Bind(request->Countdown, request->CountdownOwner());
      // The view gets the guarded wrapper rather than the request's raw timer. If nothing is bound
      // after Bind, it gets null instead of a wrapper without a target.
      _timerView->Show(_countdown.Target() != nullptr ? &_countdown : nullptr, true);
    } else {
      _timerView->Hide(true);
    }
  }

  // What the content lacks keeps the built-in key (or the stand-in banner), and is named once.
  std::vector<std::string> missing;
  if (_bannerImage) {
    std::shared_ptr<host::Sprite> banner;
    std::string error;
    if (_loadedAsset->TryGetImage(BannerKey, banner, error) && banner) {
      _bannerImage->SetSprite(std::move(banner));
    } else {
      // Set explicitly, since the image may still show the banner of an earlier announcement.
      _bannerImage->SetSprite(_standInBanner);
      missing.emplace_back(BannerKey);
    }
  }
  // The pairs hold pointers to the label members, so one loop serves all three and skips a label
  // the template does not have.
  for (const auto& [label, key] : {std::pair{&_titleText, TitleKey}, std::pair{&_subtitleText, SubtitleKey},
                                   std::pair{&_descriptionText, DescriptionKey}}) {
    if (!*label) continue;
    // Style is not applied here, so the labels keep the template's look whatever the content asks
    // for.
    if (EventUtils::ApplyText(**label, key, _loadedAsset.get(), false)) continue;
    (*label)->SetLocalizedString(Localization::Key(key));
    missing.emplace_back(key);
  }
  if (!missing.empty()) {
    std::string names;
    // Joins the keys with commas: a missing banner and subtitle read "AnnouncementBanner,
    // Subtitle".
    for (const std::string& key : missing) names += (names.empty() ? "" : ", ") + key;
    host::EngineLog::Warning("[SimpleAnnouncementPopup] The event's content has no " + names);
  }
  if (_startButtonText) _startButtonText->SetLocalizedString(Localization::Key(StartButtonKey(request->ButtonType)));
}

void SimpleAnnouncementPopup::OnStartButtonClicked() {
  // A second tap while the popup closes would run the action again.
  if (!IsOpen() || IsClosing()) return;
  // Run from a copy, because closing clears _clickAction and the action may bring that about while
  // it is still running.
  std::function<void()> action = _clickAction;
  if (action) action();
  OnCloseClicked();
}

const backend::LoadedAsset* SimpleAnnouncementPopup::Tracked(const events::LoadedAsset* content) {
  return dynamic_cast<const backend::LoadedAsset*>(content);
}

void SimpleAnnouncementPopup::OnAssetValidityChanged(bool valid) {
  // Becoming valid needs no reaction, and a popup already closing must not be asked to close
  // again.
  if (valid || !IsOpen() || IsClosing()) return;
  OnCloseClicked();
}

// The subscription goes first: it listens to an event inside the content, which may be destroyed
// once this reference is released.
void SimpleAnnouncementPopup::ForgetAsset() {
  _validityChanged.Reset();
  _loadedAsset.reset();
}

// The timer view is hidden before the countdown is unbound, because it was given a pointer to
// _countdown. The start button's subscription stays, as it belongs to Initialize and not to a
// single opening.
void SimpleAnnouncementPopup::OnPopupClose(bool instant) {
  ForgetAsset();
  if (_timerView) _timerView->Hide(false);
  _countdown.Unbind();
  _clickAction = nullptr;
  Popup::OnPopupClose(instant);
}

// Repeats the release steps of OnPopupClose for a popup destroyed while still open. After a normal
// close they find nothing left to release.
void SimpleAnnouncementPopup::OnDestroy() {
  ForgetAsset();
  if (_timerView) _timerView->Deinit();
  _countdown.Unbind();
  _clickAction = nullptr;
  _startClicked.Reset();
  Popup::OnDestroy();
}

// ---- template (stand-in art) ----

SimpleAnnouncementPopup& SimpleAnnouncementPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("SimpleAnnouncementPopup", {900, 1300});
  auto& popup = frame.root.Add<SimpleAnnouncementPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  host::Image& banner = parts::Element("Banner", panel, {860, 480}, {0, 350}).Add<host::Image>();
  popup._bannerImage = &parts::WithSprite(banner, "SpecialDealBanner");
  popup._titleText = &parts::Label("Title", panel, {800, 90}, {0, 60});
  popup._subtitleText = &parts::Label("Subtitle", panel, {800, 60}, {0, -30});
  popup._descriptionText = &parts::Label("Description", panel, {800, 200}, {0, -170});
  ui::VRNText& timerLabel = parts::Label("Timer", panel, {400, 60}, {0, -320});
  // The timer view sits on the label's own object and writes its countdown into that label.
  popup._timerView = &timerLabel.gameObject().Add<ui::timers::RoutineActionView>(
      ui::timers::RoutineActionView::Settings{.timerLabel = &timerLabel});
  ui::buttons::VRNButton& start = parts::Button("StartButton", panel, {400, 130}, {0, -500}, "show_me");
  popup._startButton = &start;
  // Null when the button carries no text; OnPopupOpen checks for this before setting the caption.
  popup._startButtonText = start.texts().empty() ? nullptr : start.texts().front().get();
  auto& close = parts::Button("CloseButton", panel, {100, 100}, {400, 600}, "");
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  return popup;
}

popups::PopupTemplate SimpleAnnouncementPopup::Template() {
  return popups::PopupTemplate::Of<SimpleAnnouncementPopup>(&SimpleAnnouncementPopup::Build);
}

}  // namespace fernwake::views
