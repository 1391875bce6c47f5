/*
 * Binds pictures, texts and a countdown to a live event. EventImage does the shared work: binding
 * tries the sprite at once, and each download notice tries again through the same path, which ends
 * in switching the object on or off and raising an event. The badges and the banner switch their
 * own object on before filling it, and release the image before switching it off.
 */
#include "ui/widgets/event_image.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/text/localization.h"

namespace fernwake::ui::widgets {

using foundation::Localization;

// Raises IsShowingChangedEvent twice: once hidden from Deinitialize, once from UpdateImage with
// the result. With a null asset nothing is bound after the first step, so only a local image ends
// up showing.
void EventImage::Initialize(RequestableAsset* requestableAsset, std::string imageKey) {
  Deinitialize();
  _imageKey = std::move(imageKey);
  if (requestableAsset != nullptr) {
    _requestableAsset = host::LifetimePtr<RequestableAsset>(*requestableAsset);
    _assetDownloaded = decltype(_assetDownloaded)::WhileAlive(
        requestableAsset->Lifetime(), requestableAsset->AssetDownloadedEvent, {this, &EventImage::OnAssetDownloaded});
  }
  // Content that is already there shows now; otherwise the object stays hidden until
  // OnAssetDownloaded runs this again.
  UpdateImage();
}

void EventImage::Deinitialize() {
  ToggleImage(false);
  _imageKey.clear();
  _assetDownloaded.Reset();
  _requestableAsset.reset();
}

void EventImage::UpdateImage() {
  bool found = false;
  if (_useLocalImage) {
    found = true;
  } else if (RequestableAsset* requestable = _requestableAsset.get()) {
    std::shared_ptr<host::Sprite> sprite;
    if (const std::shared_ptr<const LoadedAsset> asset = requestable->LoadAsset()) {
      std::string error;
      // A failed lookup must not leave a sprite behind: null both clears the picture and counts as
      // not found.
      if (!asset->TryGetImage(_imageKey, sprite, error)) sprite = nullptr;
    }
    if (_image) _image->SetSprite(sprite);
    found = sprite != nullptr;
  }
  ToggleImage(found);
}

void EventImage::ToggleImage(bool active) {
  // Listeners that read IsShowing must see the new state, so the switch comes first. The event is
  // raised even when the state did not change.
  gameObject().SetActive(active);
  IsShowingChangedEvent.Raise();
}

void EventImage::OnAssetDownloaded(RequestableAsset&) { UpdateImage(); }

void EventImage::OnDestroy() {
  // Only the binding: the object is going anyway.
  _assetDownloaded.Reset();
  _requestableAsset.reset();
}

void EventBadge::Show(const EventBase& eventBase, const std::string& imageKey, float multiplier) {
  gameObject().SetActive(true);
  if (_s.eventImage) _s.eventImage->Initialize(eventBase.EventAsset(), imageKey);
  // A multiplier of 1 or less hides this part and leaves its text as it was; 2 shows it with the
  // text built from 2.
  const bool showMultiplier = multiplier > 1;
  if (_s.multplierBadge) _s.multplierBadge->SetActive(showMultiplier);
  if (showMultiplier && _s.multiplierText) {
    _s.multiplierText->SetLocalizedString(
        Localization::Format(Localization::Key("Xtimes"), {Localization::Integer(static_cast<int32_t>(multiplier))}));
  }
}

void EventBadge::Hide() {
  if (_s.eventImage) _s.eventImage->Deinitialize();
  gameObject().SetActive(false);
}

void EventBanner::Show(const EventBase& eventBase, const std::string& imageKey) {
  gameObject().SetActive(true);
  if (_s.eventImage) _s.eventImage->Initialize(eventBase.EventAsset(), imageKey);
  if (_s.timerView) _s.timerView->Show(eventBase.EventProcess(), false);
}

void EventBanner::Hide() {
  if (_s.eventImage) _s.eventImage->Deinitialize();
  if (_s.timerView) _s.timerView->Hide(false);
  gameObject().SetActive(false);
}

void EventBonusCurrencyBadge::Show(EventBase& eventBase, const app::Currency& currency) {
  // Releases the previous event's picture and subscription, so its end cannot hide a badge that
  // now shows another event.
  Deinitialize();
  gameObject().SetActive(true);
  if (_s.eventImage) {
    _s.eventImage->Initialize(eventBase.EventAsset(), RequestableAssetEventUtilities::GetCurrencyIconKey(
                                                          currency.Name(), CurrencySpriteSize::Medium));
  }
  if (_s.currencyAmountText) {
    _s.currencyAmountText->SetLocalizedString(
        Localization::Format(Localization::Key("plus"), {Localization::Integer(currency.Value())}));
  }
  _stateChanged = decltype(_stateChanged)::WhileAlive(eventBase.Lifetime(), eventBase.StateChangedEvent,
                                                      {this, &EventBonusCurrencyBadge::OnEventStateChanged});
}

void EventBonusCurrencyBadge::Hide() {
  Deinitialize();
  gameObject().SetActive(false);
}

void EventBonusCurrencyBadge::Deinitialize() {
  if (_s.eventImage) _s.eventImage->Deinitialize();
  _stateChanged.Reset();
}

void EventBonusCurrencyBadge::OnEventStateChanged(EventBase& eventBase) {
  // An expired event still shows its bonus; only an ended or cancelled one takes it away.
  const EventState state = eventBase.State();
  if (state == EventState::Ended || state == EventState::Cancelled) Hide();
}

void EventBonusCurrencyBadge::OnDestroy() { _stateChanged.Reset(); }

}  // namespace fernwake::ui::widgets
