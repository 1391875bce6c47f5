/*
 * Fills the overlay kinds with live data and drives what they do until they go. Callers hand over
 * a process, texts, actions or a building through Initialize; the timer bars then poll their
 * process every frame, while the effects and the helicopter move on when a particle system or
 * tweener ends. Processes, the popup manager and the entrance building are held as plain pointers,
 * so their lifetimes matter here. Parts are checked before use, and a template without one loses
 * just that piece of the display or sequence.
 */
#include "views/island/overlays/overlay_kinds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "app/popups/generic_popup_request.h"
#include "foundation/text/localization.h"
#include "foundation/values/date_time.h"
#include "host/core/game_object.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/currency_sprite_collections.h"

namespace fernwake::views {

using foundation::Localization;
using foundation::LocalizedString;
using ui::tweening::Tweener;

namespace {

LocalizedString TimeLeftText(double seconds) {
  // The finite test comes first because NaN or infinity has no usable time span; both read as
  // zero, and so does an overrun such as -0.4 s.
  const double s = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
  return Localization::TimeSpan(foundation::TimeSpan::FromSeconds(s), true);
}

bool HasText(const LocalizedString& text) { return text != nullptr && !text->Translate().empty(); }

void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (host::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

// ---- ProgressOverlay ---------------------------------------------------------------------------

void ProgressOverlay::Initialize(const app::UpspeedableProcessBase& process) {
  // Takes the handler off the previous time group first; otherwise a second Initialize would leave
  // this overlay subscribed to a group it no longer remembers and could not unsubscribe from.
  Unsubscribe();
  _process = &process;
  _timeGroup = process.TimeGroup();
  if (_timeGroup != nullptr) {
    const_cast<foundation::IBaseTimeGroup*>(_timeGroup)->SubscribeScaleChanged({this, &ProgressOverlay::UpdateVisuals});
  }
  // The scale event reports changes only, so the current scale has to be drawn once by hand.
  UpdateVisuals();
  UpdateTimer();
}

void ProgressOverlay::Initialize(const app::UpspeedableProcessBase& process, float overlayOffset) {
  if (host::RectTransform* bar = parts.barRoot.get()) bar->SetAnchoredPosition({0, overlayOffset});
  Initialize(process);
}

void ProgressOverlay::UpdateTimer() {
  // Frames go on during the remove animation, after Remove has cleared the process; returning here
  // leaves the last fill and time on the bar.
  if (_process == nullptr) return;
  if (host::Image* progress = parts.progress.get()) progress->SetFillAmount(_process->CompletionPercentage());
  if (ui::VRNText* timer = parts.timer.get()) timer->SetLocalizedString(TimeLeftText(_process->TimeLeft()));
}

void ProgressOverlay::UpdateVisuals() {
  const double scale = _timeGroup != nullptr ? _timeGroup->Scale() : 1.0;
  // The integer part of the scale: 1.5 reads as 1 while the fast-forward icon shows.
  int64_t whole = 0;
  // Casting a double outside the int64 range is undefined, so the cast runs only strictly between
  // the two bounds, which lie just inside the limits of about 9.22e18. NaN and infinity keep the 0
  // set above; 2.7 gives 2, and 0.5 gives 0.
  if (std::isfinite(scale)) {
    whole = scale >= 9.2e18 ? std::numeric_limits<int64_t>::max()
            : scale <= -9.2e18 ? std::numeric_limits<int64_t>::min()
                               : static_cast<int64_t>(scale);
  }
  if (ui::VRNText* text = parts.multiplierText.get()) {
    text->SetLocalizedString(Localization::Format(Localization::Key("Xtimes"), {Localization::Integer(whole)}));
  }
  // Compares the unrounded scale, so 1.5 counts as fast although its multiplier reads 1; exactly 1
  // and anything slower use the default fill.
  const bool fast = scale > 1.0;
  SetActive(parts.fastForwardIcon, fast);
  if (host::Image* filler = parts.filler.get()) filler->SetSprite(fast ? parts.fastForwardFillSprite : parts.defaultFillSprite);
}

void ProgressOverlay::Remove() {
  // Both links are cut before the base call, because that call may destroy the object at once.
  Unsubscribe();
  _process = nullptr;
  Overlay::Remove();
}

void ProgressOverlay::Unsubscribe() {
  if (_timeGroup != nullptr) {
    const_cast<foundation::IBaseTimeGroup*>(_timeGroup)->UnsubscribeScaleChanged({this, &ProgressOverlay::UpdateVisuals});
  }
  // Clearing the pointer makes a repeated call harmless: Remove unsubscribes, and OnDestroy does
  // so again later.
  _timeGroup = nullptr;
}

// ---- ProfitProgressOverlay ---------------------------------------------------------------------

void ProfitProgressOverlay::Initialize(const island::IStackingProfitProcess& profitProcess) {
  // Unlike ProgressOverlay, this kind does not let go of its process in Remove, so the process is
  // still read each frame until the overlay is destroyed, the remove animation included.
  _profitProcess = &profitProcess;
  UpdateTimer();
}

void ProfitProgressOverlay::Initialize(const island::IStackingProfitProcess& profitProcess, float overlayOffset) {
  if (host::RectTransform* bar = parts.barRoot.get()) bar->SetAnchoredPosition({0, overlayOffset});
  Initialize(profitProcess);
}

void ProfitProgressOverlay::UpdateTimer() {
  if (_profitProcess == nullptr) return;
  if (host::Image* progress = parts.progress.get()) progress->SetFillAmount(_profitProcess->CompletionPercentage());
  if (ui::VRNText* timer = parts.timer.get()) timer->SetLocalizedString(TimeLeftText(_profitProcess->TimeLeft()));
}

// ---- ParticleOverlay ---------------------------------------------------------------------------

void ParticleOverlay::OnCreate() {
  // An effect that is already playing is left alone rather than started over.
  if (host::ParticleSystem* system = particles.get(); system != nullptr && system->isStopped()) system->Play();
}

void ParticleOverlay::OnFrame() {
  host::ParticleSystem* system = particles.get();
  // The system stays stopped while the remove animation plays. Without the flag every frame would
  // call Remove again, which stops and resets the tweener, and the animation would never reach its
  // end.
  if (_removing || system == nullptr || !system->isStopped()) return;
  _removing = true;
  Remove();
}

// ---- FoodToFeedingTrayOverlay ------------------------------------------------------------------

void FoodToFeedingTrayOverlay::Initialize(foundation::CurrencyType currencyType) {
  if (host::Image* image = parts.foodImage.get()) {
    image->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(currencyType, ui::CurrencySpriteSize::Large));
  }
  Tweener* tweener = parts.foodTweener.get();
  // This is the flight's own tweener, apart from the one that shows and removes the overlay.
  // Without it nothing here calls Remove, and the overlay stays until its owner does.
  if (tweener == nullptr) return;
  tweener->FinishedPlaying.Subscribe({this, &FoodToFeedingTrayOverlay::OnFoodTweenFinished});
  tweener->Play();
}

void FoodToFeedingTrayOverlay::OnFoodTweenFinished(Tweener& tweener) {
  tweener.FinishedPlaying.Unsubscribe({this, &FoodToFeedingTrayOverlay::OnFoodTweenFinished});
  Remove();
}

// ---- TitleOverlay ------------------------------------------------------------------------------

void TitleOverlay::Initialize(LocalizedString title, LocalizedString subtitle, LocalizedString boostText) {
  if (ui::VRNText* text = parts.title.get()) text->SetLocalizedString(std::move(title));
  if (ui::VRNText* text = parts.subtitle.get()) {
    // Tested before the text is moved away below; a moved-from text could no longer answer. The
    // boost follows the same order.
    const bool shown = HasText(subtitle);
    text->gameObject().SetActive(shown);
    if (shown) text->SetLocalizedString(std::move(subtitle));
  }
  const bool boosted = HasText(boostText);
  SetActive(parts.boostContainer, boosted);
  if (ui::VRNText* text = parts.boostText.get(); text != nullptr && boosted) text->SetLocalizedString(std::move(boostText));
}

// ---- buttons -----------------------------------------------------------------------------------

void OverlayButton::Initialize(bool active, OverlayAction onClick) {
  _onClick = std::move(onClick);
  if (ui::buttons::VRNButton* button = _buttonComponent.get()) button->SetInteractable(active);
}

void OverlayButton::OnClick() {
  // A button may be given no action, and calling an empty std::function throws. The active flag is
  // not tested here: it acts only through the button's interactable state.
  if (_onClick) _onClick();
}

void BuildingButtonsOverlay::Initialize(bool infoActive, OverlayAction info, bool moveActive, OverlayAction move,
                                        bool upgradeActive, OverlayAction upgrade, bool demolishActive,
                                        OverlayAction demolish) {
  // The row keeps nothing itself: each action moves into its button, and the action of a button
  // the template lacks is dropped.
  if (OverlayButton* b = parts.infoButton.get()) b->Initialize(infoActive, std::move(info));
  if (OverlayButton* b = parts.moveButton.get()) b->Initialize(moveActive, std::move(move));
  if (OverlayButton* b = parts.upgradeButton.get()) b->Initialize(upgradeActive, std::move(upgrade));
  if (OverlayButton* b = parts.demolishButton.get()) b->Initialize(demolishActive, std::move(demolish));
}

void ZooEntranceButtonsOverlay::Initialize(app::PopupManager& popupManager, island::IZooEntranceBuilding& building) {
  _popupManager = &popupManager;
  _building = &building;
  // The lifetime token lets Building() answer null once the building is gone, so a late click does
  // nothing with it. The popup manager has no such token and is trusted to outlive the row.
  _buildingLifetime = building.Lifetime();
}

void ZooEntranceButtonsOverlay::OnInfoButtonClicked() {
  if (island::IZooEntranceBuilding* building = Building(); building != nullptr && _popupManager != nullptr) {
    _popupManager->RequestSinglePopup(
        std::make_shared<island::ZooEntrancePopupRequest>(*building, island::ZooEntranceTabType::Info));
  }
  HideButtons();
}

void ZooEntranceButtonsOverlay::OnStyleButtonClicked() {
  if (island::IZooEntranceBuilding* building = Building(); building != nullptr && _popupManager != nullptr) {
    _popupManager->RequestSinglePopup(
        std::make_shared<island::ZooEntrancePopupRequest>(*building, island::ZooEntranceTabType::Style));
  }
  HideButtons();
}

void ZooEntranceButtonsOverlay::OnInventoryButtonClicked() {
  // Needs no building, so the notice is still requested after the entrance has gone; only the
  // hiding is then skipped.
  if (_popupManager != nullptr) _popupManager->RequestInActiveSequence(app::GenericPopupRequest::CreateWIPRequest());
  HideButtons();
}

void ZooEntranceButtonsOverlay::HideButtons() {
  // The row does not remove itself; the building is told to drop it and so stays in charge of
  // whether the row exists.
  if (island::IZooEntranceBuilding* building = Building()) building->UpdateZooEntranceButtonOverlay(false);
}

// ---- HelicopterOverlay -------------------------------------------------------------------------

void HelicopterOverlay::Show() {
  Overlay::Show();
  _state = HelicopterState::Arriving;
  UpdateVisuals();
  // A second Show during the arrival adds no second handler, so the arrival's end advances the
  // sequence once.
  if (Tweener* arriving = parts.arrivingTweener.get(); arriving != nullptr && !arriving->IsPlaying()) {
    arriving->FinishedPlaying.Subscribe({this, &HelicopterOverlay::OnArrivalFinished});
    arriving->Play();
  }
  SetActive(parts.crateObject, false);
  ui::AudioManager::PlayClip(ui::Clip::HelicopterSequence, false, 1.0f, 0.0f);
}

void HelicopterOverlay::OnArrivalFinished(Tweener& tweener) {
  tweener.FinishedPlaying.Unsubscribe({this, &HelicopterOverlay::OnArrivalFinished});
  _state = HelicopterState::DropCrate;
  UpdateVisuals();
  SetActive(parts.crateObject, true);
  // Each stage is started by the end of the one before it, so a missing tweener ends the chain at
  // that point and the later events are not raised.
  if (Tweener* drop = parts.dropCrateTweener.get()) {
    drop->FinishedPlaying.Subscribe({this, &HelicopterOverlay::OnDropFinished});
    drop->Play();
  }
}

void HelicopterOverlay::OnDropFinished(Tweener& tweener) {
  tweener.FinishedPlaying.Unsubscribe({this, &HelicopterOverlay::OnDropFinished});
  _state = HelicopterState::Leaving;
  UpdateVisuals();
  // The crate's wait and the departure run side by side, and either may end first: with a
  // departure of 1.5 s of real time, the completed event comes about 0.8 s before the crate event.
  // Listeners must not count on an order.
  StartRoutine(CrateRoutine());
  if (Tweener* leaving = parts.leavingTweener.get()) {
    leaving->FinishedPlaying.Subscribe({this, &HelicopterOverlay::OnLeavingFinished});
    leaving->Play();
  }
}

void HelicopterOverlay::OnLeavingFinished(Tweener& tweener) {
  tweener.FinishedPlaying.Unsubscribe({this, &HelicopterOverlay::OnLeavingFinished});
  HelicopterSequenceCompletedEvent.Raise();
}

host::Routine HelicopterOverlay::CrateRoutine() {
  if (host::ParticleSystem* dust = parts.dustParticles.get()) dust->Play();
  co_yield host::RealSeconds(CrateWaitSeconds);
  // The crate is hidden before the event goes out, so listeners can put something in its place at
  // once.
  SetActive(parts.crateObject, false);
  HelicopterCrateDroppedEvent.Raise();
}

void HelicopterOverlay::UpdateVisuals() {
  // Reads the state, so callers set it first. DropCrate and Leaving look the same: the payload
  // turns empty as soon as the arrival ends, when the separate crate object appears.
  SetActive(parts.fullPayloadObject, _state == HelicopterState::Arriving);
  SetActive(parts.emptyPayloadObject, _state != HelicopterState::Arriving);
}

}  // namespace fernwake::views
