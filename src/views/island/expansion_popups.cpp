/*
 * Shows what a land expansion still needs and lets the player shorten its timer. A requirement row
 * keeps a required and a current value, and the bar, button and checkmark are derived from that
 * pair; Initialize supplies the game state, after which Activate starts following the balance. The
 * speedup popup takes its process from the open request and redraws when the end time or the
 * active event changes. Closing and destroying share one teardown, which drops the subscriptions
 * and the process.
 */
#include "views/island/expansion_popups.h"

#include <cmath>

#include "app/popups/generic_popup_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "popups/popup_template.h"
#include "popups/template_parts.h"
#include "ui/collections/currency_sprite_collections.h"

namespace fernwake::views {

using foundation::CurrencyType;
using foundation::Localization;

// ---- ExpansionRequirementView ----

void ExpansionRequirementView::OnCreate() { SubscribeButton(); }

void ExpansionRequirementView::SubscribeButton() {
  // OnCreate and Initialize both come here, so a button assigned after creation is still wired.
  // The Active check keeps the second call from adding another handler, which would raise
  // BuyClickedEvent twice per click.
  if (ui::buttons::VRNButton* button = _buttonControl.get(); button != nullptr && !_buttonClicked.Active()) {
    _buttonClicked = host::EventSubscription<>::WhileAlive(*button, button->onClick,
                                                           {this, &ExpansionRequirementView::OnButtonPressed});
  }
}

void ExpansionRequirementView::Initialize(app::PopupManager* popupManager, economy::GameState* gameState) {
  // The old balance subscription belongs to the previous game state, so it goes before the
  // pointers change. Activate has to be called again to follow the new one.
  UnsubscribeEvents();
  SubscribeButton();
  _popupManager = popupManager;
  _gameState = gameState;
}

void ExpansionRequirementView::Activate() {
  UnsubscribeEvents();
  if (_gameState == nullptr) return;
  using Subscription = decltype(_balanceChanged);
  const Subscription::Handler handler{this, &ExpansionRequirementView::OnBalanceChanged};
  // With a popup manager the subscription is bound to that manager's lifetime. Without one there
  // is no lifetime to watch, so it stays until UnsubscribeEvents or OnDestroy resets it.
  _balanceChanged = _popupManager != nullptr ? Subscription::WhileAlive(_popupManager->Lifetime(), _gameState->BalanceChangedEvent, handler)
                                             : Subscription(_gameState->BalanceChangedEvent, handler);
}

void ExpansionRequirementView::UnsubscribeEvents() { _balanceChanged.Reset(); }

void ExpansionRequirementView::OnDestroy() {
  UnsubscribeEvents();
  _buttonClicked.Reset();
}

void ExpansionRequirementView::UpdateVisuals(const app::Currency& requiredCurrency, int64_t currentAmount,
                                             foundation::decimal eventMultiplier) {
  // This type is the key OnBalanceChanged later uses to read the balance. A currency that maps to
  // Unknown still shows its amounts here but is not updated by balance changes.
  _requiredCurrencyType = requiredCurrency.ToCurrencyType();
  _requiredValue = requiredCurrency.Value();
  _currentValue = currentAmount;
  if (_currencyContainer) _currencyContainer->SetActive(true);
  if (_appealLevelContainer) _appealLevelContainer->SetActive(false);
  if (_currencyIcon) {
    ui::SpritePtr sprite;
    if (_requiredCurrencyType != CurrencyType::Unknown) {
      sprite = ui::CurrencySpriteAssetCollection::GetCurrencySprite(_requiredCurrencyType, ui::CurrencySpriteSize::Medium);
    }
    // Unknown skips the lookup and so lands here too. The icon is then set to an empty sprite, so
    // a reused row does not keep the picture of its former currency.
    if (!sprite && !_loggedMissingIcon) {
      _loggedMissingIcon = true;
      host::EngineLog::Error("[ExpansionRequirementView] No icon for the required currency '" + requiredCurrency.Name() + "'");
    }
    _currencyIcon->SetSprite(sprite);
  }
  // A multiplier of 1 or more shows no badge. A multiplier of 0.75 does, and the text is built
  // from 0.75 - 1 = -0.25, so the reduction is passed as a negative fraction.
  const bool discounted = eventMultiplier < foundation::decimal(1);
  if (_discountBadgeRoot) _discountBadgeRoot->SetActive(discounted);
  if (discounted && _discountPercentageText) {
    _discountPercentageText->SetLocalizedString(
        Localization::Percentage((eventMultiplier - foundation::decimal(1)).ToSingle(), 0));
  }
  UpdateProgress();
}

void ExpansionRequirementView::UpdateVisuals(int32_t requiredAppealLevel, int32_t currentAppealLevel) {
  // Unknown marks the row as not tied to a currency, which makes OnBalanceChanged return early and
  // leave the level in _currentValue alone.
  _requiredCurrencyType = CurrencyType::Unknown;
  _requiredValue = requiredAppealLevel;
  _currentValue = currentAppealLevel;
  if (_currencyContainer) _currencyContainer->SetActive(false);
  if (_appealLevelContainer) _appealLevelContainer->SetActive(true);
  if (_appealLevelText) _appealLevelText->SetLocalizedString(Localization::Integer(requiredAppealLevel));
  _showingAppeal = true;
  if (_discountBadgeRoot) _discountBadgeRoot->SetActive(false);
  UpdateProgress();
}

void ExpansionRequirementView::UpdateProgress() {
  if (_progressBar) _progressBar->UpdateProgress(_currentValue, _requiredValue);
  // Reaching the requirement exactly counts as met: 500 of 500 shows the checkmark and hides the
  // button, while 499 of 500 does the reverse. Both come from the same flag, so they are not shown
  // together.
  const bool met = MeetsRequirement();
  if (_progressBarFillImage) _progressBarFillImage->SetSprite(met ? _progressBarFillSpriteFull : _progressBarFillSpriteNotFull);
  if (_button) _button->SetActive(!met);
  if (_checkmark) _checkmark->SetActive(met);
}

void ExpansionRequirementView::OnBalanceChanged(const app::Currencies&, const app::Currencies& newBalance,
                                                const economy::OptionalFlyingData&) {
  if (_requiredCurrencyType == CurrencyType::Unknown) return;
  // The new total replaces the stored value instead of a difference being added, so a missed
  // change cannot build up an error.
  _currentValue = newBalance.GetValue(_requiredCurrencyType);
  RequirementsMetChangedEvent.Raise();
  UpdateProgress();
}

void ExpansionRequirementView::OnButtonPressed() {
  // A level cannot be bought, so this row asks for the generic notice and does not raise
  // BuyClickedEvent. Without a popup manager the click has no effect.
  if (_showingAppeal) {
    if (_popupManager != nullptr) _popupManager->RequestInActiveSequence(app::GenericPopupRequest::CreateWIPRequest());
    return;
  }
  BuyClickedEvent.Raise();
}

// ---- SpeedupExpansionPopup ----

void SpeedupExpansionPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _timing = model.Timing();
  const app::Properties* properties = model.Properties();
  // Absent properties leave this null, and both readers of the flag take null as the video button
  // being off.
  _featureFlagProperties = properties != nullptr ? &properties->FeatureFlagProperties() : nullptr;
  _videoAdsManager = model.VideoAds2Manager();
  foundation::EventQuerier* querier = model.EventQuerier();
  // The query stays null without a querier; the popup then works as usual and keeps its normal
  // icon.
  _emergencyExpansionsEventQuery =
      querier != nullptr ? querier->GetEmergencyExpansionsEventByDiscountType(foundation::EmergencyExpansionsDiscountType::TimerDuration)
                         : nullptr;
}

void SpeedupExpansionPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<island::SpeedupExpansionPopupRequest>();
  // Without a process there is nothing to show a timer for, so the method leaves before binding or
  // subscribing. Deinitialize copes with that state because it checks each part it undoes.
  if (!request || !request->UpspeedableProcess()) return;
  _upspeedableProcess = request->UpspeedableProcess();
  if (_upspeedableProcessView && _timing != nullptr) {
    const bool videoEnabled = _featureFlagProperties != nullptr && _featureFlagProperties->SpeedupWithVideoButtonEnabled();
    // The callback holds a Ref, not a bare this, because the process view may call it after the
    // popup is destroyed. The open and closing checks stop it from starting a second close.
    host::Ref<SpeedupExpansionPopup> self(*this);
    _upspeedableProcessView->Initialize(
        *_timing, *_upspeedableProcess,
        [self] {
          if (self && self->IsOpen() && !self->IsClosing()) self->ClosePopup(!self->CanPlayCloseAnimation());
        },
        _videoAdsManager, PopupManager(), request->ParentPopupSequence(), foundation::SecondarySource::Expansion,
        videoEnabled);
  }
  UpdateVisuals();
  _endTimeChanged = host::EventSubscription<>::WhileAlive(*this, _upspeedableProcess->EndTimeChangedEvent,
                                                          {this, &SpeedupExpansionPopup::OnEndTimeChanged});
  // The flag pairs each subscription with one removal in Deinitialize, so opening the popup again
  // does not stack handlers on the query.
  if (_emergencyExpansionsEventQuery && !_subscribedToEvents) {
    _emergencyExpansionsEventQuery->SubscribeActiveEventChanged({this, &SpeedupExpansionPopup::OnActiveEventChanged});
    _subscribedToEvents = true;
  }
}

void SpeedupExpansionPopup::OnEndTimeChanged() { UpdateVisuals(); }
void SpeedupExpansionPopup::OnActiveEventChanged(const foundation::EventBase*) { UpdateVisuals(); }

std::optional<float> SpeedupExpansionPopup::TimerFactor(foundation::decimal multiplier) {
  // Worked values: 0.5 gives 2, 0.3 gives 3.33 and shows 3, and 0.4 gives 2.5 and shows 2, since
  // halves go to the even neighbour under the default rounding mode.
  const float m = multiplier.ToSingle();
  // The negated comparison also rejects NaN, for which every ordered comparison is false. A plain
  // m <= 0 would let it through.
  if (!(m > 0) || !std::isfinite(m)) return std::nullopt;
  const float factor = std::nearbyint(1.0f / m);
  // A tiny positive multiplier can pass the first test and still overflow to infinity when
  // inverted, so the result is checked as well.
  if (!std::isfinite(factor)) return std::nullopt;
  return factor;
}

// Recomputes everything from current state, so opening, a changed end time and a changed event can
// all call it in any order.
void SpeedupExpansionPopup::UpdateVisuals() {
  if (_watchVideoContainer) {
    const bool flag = _featureFlagProperties != nullptr && _featureFlagProperties->SpeedupWithVideoButtonEnabled();
    // The limit is inclusive: time left equal to the cutoff still offers the video. No process
    // counts as not enough time.
    const bool enoughTime =
        _upspeedableProcess && _upspeedableProcess->TimeLeft() >= UpspeedableProcessView::MinimumAdCutoffTimeSeconds;
    _watchVideoContainer->SetActive(flag && enoughTime);
  }
  const foundation::EmergencyExpansionsEvent* active =
      _emergencyExpansionsEventQuery ? _emergencyExpansionsEventQuery->ActiveEvent() : nullptr;
  // The badge draws the event's own picture, which only a live event with content has.
  const auto* shown = dynamic_cast<const ui::EventBase*>(active);
  std::optional<float> factor;
  // No event is a normal state and stays silent; only an event whose multiplier gives no factor is
  // logged.
  if (active != nullptr) {
    factor = TimerFactor(active->Specs().GetMultiplier(foundation::EmergencyExpansionsDiscountType::TimerDuration));
    if (!factor) host::EngineLog::Error("[SpeedupExpansionPopup] The timer event's multiplier is not a positive number");
  }
  // The badge needs both a picture and a usable factor. If either is missing the normal icon comes
  // back, so one of the two fills the same spot.
  const bool showBadge = shown != nullptr && factor.has_value();
  if (_timerEventBadge) {
    if (showBadge) {
      _timerEventBadge->Show(*shown, TimerDurationImageKey, *factor);
    } else {
      _timerEventBadge->Hide();
    }
  }
  if (_normalIconObject) _normalIconObject->SetActive(!showBadge);
}

// May run twice, on close and again on destroy. The second pass finds the flag cleared and the
// process released, so it does not unsubscribe again.
void SpeedupExpansionPopup::Deinitialize() {
  if (_timerEventBadge) _timerEventBadge->Hide();
  _endTimeChanged.Reset();
  if (_emergencyExpansionsEventQuery && _subscribedToEvents) {
    _emergencyExpansionsEventQuery->UnsubscribeActiveEventChanged({this, &SpeedupExpansionPopup::OnActiveEventChanged});
  }
  _subscribedToEvents = false;
  // The view was given the process by reference, so it lets go before the popup drops its own
  // shared pointer, which may be the last one.
  if (_upspeedableProcessView) _upspeedableProcessView->Deinitialize();
  _upspeedableProcess.reset();
}

void SpeedupExpansionPopup::OnPopupClosed() {
  // The popup's own bindings are undone before the base class handles the close, so no event can
  // redraw it from then on.
  Deinitialize();
  Popup::OnPopupClosed();
}

void SpeedupExpansionPopup::OnDestroy() {
  Deinitialize();
  Popup::OnDestroy();
}

// Assembles the object tree and fills the references that Initialize and OnPopupOpen rely on; it
// binds no process and no services.
SpeedupExpansionPopup& SpeedupExpansionPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("SpeedupExpansionPopup", {900, 900});
  auto& popup = frame.root.Add<SpeedupExpansionPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  namespace parts = popups::parts;
  parts::Label("Title", panel, {800, 90}, {0, 370}, "speedup");
  popup._normalIconObject = &parts::Element("ClockIcon", panel, {200, 200}, {0, 170});
  popup._normalIconObject->Add<host::Image>();
  // Same size and position as the clock icon, because UpdateVisuals swaps one for the other.
  host::GameObject& badgeObject = parts::Element("TimerEventBadge", panel, {200, 200}, {0, 170});
  host::GameObject& badgePicture = parts::Element("Picture", badgeObject, {200, 200});
  auto& eventImage = badgePicture.Add<ui::widgets::EventImage>(badgePicture.Add<host::Image>(), false);
  host::GameObject& multiplier = parts::Element("Multiplier", badgeObject, {100, 60}, {70, -70});
  popup._timerEventBadge = &badgeObject.Add<ui::widgets::EventBadge>(ui::widgets::EventBadgeSettings{
      .eventImage = &eventImage, .multplierBadge = &multiplier, .multiplierText = &parts::Label("Text", multiplier, {100, 60})});
  // Starts hidden, so the badge does not appear without content before the first UpdateVisuals.
  badgeObject.SetActive(false);

  host::GameObject& process = parts::Element("UpspeedableProcess", panel, {800, 400}, {0, -150});
  auto& view = process.Add<UpspeedableProcessView>();
  view._timeLeftText = &parts::Label("TimeLeft", process, {400, 70}, {0, 150});
  host::GameObject& cost = parts::Element("Cost", process, {240, 70}, {-200, -20});
  auto& costView = cost.Add<ui::CurrencyView>();
  costView._icon = &parts::Element("Icon", cost, {60, 60}, {-80, 0}).Add<host::Image>();
  costView._amountText = &parts::Label("Amount", cost, {160, 60}, {40, 0});
  view._upspeedCostView = &costView;
  auto& speedup = parts::Button("SpeedupButton", process, {300, 120}, {-200, -120}, "speedup");
  speedup.onClick.Subscribe({&view, &UpspeedableProcessView::OnSpeedupClicked});
  // The button sits inside this container, so UpdateVisuals can hide it by switching the container
  // alone.
  popup._watchVideoContainer = &parts::Element("WatchVideo", process, {300, 120}, {200, -120});
  ui::buttons::VRNButton& videoButton =
      parts::Button("Button", *popup._watchVideoContainer, {300, 120}, {0, 0}, "watch_video");
  host::GameObject& videoFace = videoButton.gameObject();
  auto& watchVideo =
      videoFace.Add<ui::buttons::WatchVideoButton>(ui::buttons::WatchVideoButtonSettings{.button = &videoButton});
  // A click asks the budget for an ad (or brings the no-video notice).
  videoButton.onClick.Subscribe({&watchVideo, &ui::buttons::WatchVideoButton::OnClicked});
  view._watchVideoButton = &watchVideo;
  popup._upspeedableProcessView = &view;
  return popup;
}

}  // namespace fernwake::views
