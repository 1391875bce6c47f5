/*
 * Ties a walker's balloon to its icon, in three variants: plain currency, event currency and
 * visitor quest. Each Initialize first forgets the former balloon, then takes a shared hold of the
 * new one, makes the icon clickable and tells the balloon that it is shown. A click turns off the
 * flag and the icon's touches before it calls into the game, so it goes through once. For the two
 * currency variants the payout comes back as an event that becomes flying currency; the quest
 * variant puts itself into the balloon as its BalloonView and plays the result given to
 * OnQuestCompleted.
 */
#include "views/walkers/walker_balloon_views.h"

#include <optional>
#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "ui/audio/audio_types.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/ports/content.h"

namespace fernwake::views {

namespace {

// The balloons' sounds are the interface's clips of the same values.
std::optional<ui::Clip> SoundOf(walkers::BalloonClip sound) { return static_cast<ui::Clip>(sound); }

host::Transform* PlingParent(const host::Ref<host::GameObject>& parent) {
  host::GameObject* object = parent.get();
  return object != nullptr ? &object->transform() : nullptr;
}

// With raycastTarget off the image is left out of pointer hit tests, so a used icon no longer
// catches touches.
void TakeTouches(const host::Ref<host::Image>& button, bool takes) {
  if (host::Image* image = button.get()) image->raycastTarget = takes;
}

}  // namespace

// ---------------------------------------------------------------- WalkerBalloonView

void WalkerBalloonView::Initialize(std::shared_ptr<walkers::WalkerBalloon> balloon, const foundation::Timing& timing,
                                   OverlayManager& overlayManager) {
  Forget();
  // A null balloon leaves the view emptied by Forget, and clicks are then ignored.
  if (balloon == nullptr) return;
  _balloon = std::move(balloon);
  _interactable = true;
  TakeTouches(parts.button, true);
  _plingParent = &overlayManager.gameObject();
  _collected = host::EventSubscription<const app::Currency&, const foundation::decimal&, walkers::BalloonClip>(
      _balloon->CurrenciesCollectedEvent, {this, &WalkerBalloonView::OnCurrenciesCollected});
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Initialize(_balloon.get());
  if (ui::PlingManager* plings = parts.plingManager.get()) plings->Initialize(timing);
  // The type decides only the sprite. One without a currency is logged and clears the image, but
  // the balloon is still shown and can be collected.
  std::optional<foundation::CurrencyType> currency;
  switch (_balloon->WalkerBalloonType()) {
    case app::WalkerBalloonType::Cash: currency = foundation::CurrencyType::Cash; break;
    case app::WalkerBalloonType::XP: currency = foundation::CurrencyType::XP; break;
    case app::WalkerBalloonType::BasicToken: currency = foundation::CurrencyType::BasicToken; break;
    default:
      host::EngineLog::Error("No sprite available for WalkerBalloonType '" +
                             foundation::EnumExtensions::EnumName(_balloon->WalkerBalloonType()) + "'.");
      break;
  }
  if (host::Image* image = parts.image.get()) {
    image->SetSprite(currency ? ui::CurrencySpriteAssetCollection::GetCurrencySprite(*currency, ui::CurrencySpriteSize::Large)
                              : nullptr);
  }
  // Comes last, so that whatever the balloon does in answer finds the view ready.
  _balloon->Shown();
}

void WalkerBalloonView::OnIconClicked() {
  if (!_interactable || _balloon == nullptr) return;
  // Turned off before Collect, so a second click, even one raised during the payout, cannot
  // collect twice. Only Initialize turns it on again.
  _interactable = false;
  TakeTouches(parts.button, false);
  // The balloon may end (and this icon go) while it pays.
  std::shared_ptr<walkers::WalkerBalloon> balloon = _balloon;
  balloon->Collect();
}

void WalkerBalloonView::OnCurrenciesCollected(const app::Currency& currency, const foundation::decimal& multiplier,
                                              walkers::BalloonClip sound) {
  if (ui::PlingManager* plings = parts.plingManager.get())
    plings->ShowCurrencyPlings(PlingParent(_plingParent), currency, multiplier, multiplier, SoundOf(sound));
}

// The animation source was given a raw pointer to the balloon, so it is released before the shared
// hold is dropped.
void WalkerBalloonView::Forget() {
  _collected.Reset();
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Deinitialize();
  _balloon.reset();
}

// ---------------------------------------------------------------- EventWalkerBalloonView

void EventWalkerBalloonView::Initialize(std::shared_ptr<walkers::EventWalkerBalloon> balloon,
                                        const foundation::Timing& timing, OverlayManager& overlayManager) {
  Forget();
  if (balloon == nullptr) return;
  // The action captures a raw pointer, since a shared one would keep the balloon alive for as long
  // as the base icon keeps the action. It is valid while _balloon holds the balloon, which
  // OnClicked checks before it passes the click on.
  walkers::EventWalkerBalloon* tapped = balloon.get();
  ButtonGridTileIcon::Initialize([tapped] { tapped->OnClicked(); });
  _balloon = std::move(balloon);
  _interactable = true;
  TakeTouches(parts.button, true);
  _plingParent = &overlayManager.gameObject();
  _balloon->Shown();
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Initialize(_balloon.get());
  if (ui::PlingManager* plings = parts.plingManager.get()) plings->Initialize(timing);
  if (ui::widgets::EventImage* image = parts.eventImage.get()) {
    // The balloon names its asset by the economy's type and the image takes the interface's. An
    // asset that is null or of another type comes out of the cast as null and is passed on as
    // that.
    auto* asset = dynamic_cast<ui::RequestableAsset*>(const_cast<economy::RequestableAsset*>(_balloon->EventAsset()));
    image->Initialize(asset, ui::RequestableAssetEventUtilities::GetCurrencyBalloonKey(_balloon->Reward().Name()));
  }
  _collected = host::EventSubscription<const app::Currency&, const foundation::decimal&, walkers::BalloonClip>(
      _balloon->CurrenciesCollectedEvent, {this, &EventWalkerBalloonView::OnCurrenciesCollected});
}

void EventWalkerBalloonView::OnClicked() {
  if (!_interactable || _balloon == nullptr) return;
  _interactable = false;
  TakeTouches(parts.button, false);
  // Keeps the balloon alive through the base click, whose action uses the raw pointer, even if
  // Forget drops _balloon meanwhile.
  std::shared_ptr<walkers::EventWalkerBalloon> balloon = _balloon;
  ButtonGridTileIcon::OnClicked();
}

void EventWalkerBalloonView::OnCurrenciesCollected(const app::Currency& currency, const foundation::decimal&,
                                                   walkers::BalloonClip sound) {
  ui::PlingManager* plings = parts.plingManager.get();
  // The asset is read from the balloon at payout, so once the balloon is forgotten nothing can
  // fly.
  if (plings == nullptr || _balloon == nullptr) return;
  auto* asset = dynamic_cast<ui::RequestableAsset*>(const_cast<economy::RequestableAsset*>(_balloon->EventAsset()));
  plings->ShowEventCurrencyPling(PlingParent(_plingParent), currency, asset, SoundOf(sound));
}

void EventWalkerBalloonView::Forget() {
  _collected.Reset();
  if (ui::CurrencyAnimationSource* source = parts.currencyAnimationSource.get()) source->Deinitialize();
  if (ui::widgets::EventImage* image = parts.eventImage.get()) image->Deinitialize();
  _balloon.reset();
}

}  // namespace fernwake::views

namespace fernwake::views {

// ---------------------------------------------------------------- VisitorQuestWalkerBalloonView

void VisitorQuestWalkerBalloonView::Initialize(std::shared_ptr<walkers::VisitorQuestWalkerBalloon> balloon,
                                               GridTileIconAction onClicked, const foundation::Timing& timing,
                                               island::BaseIsland& island, walkers::RoadAgent& roadAgent) {
  Forget();
  if (balloon == nullptr) return;
  ButtonGridTileIcon::Initialize(std::move(onClicked));
  // The raw pointer goes with the lifetime token beside it: QuestCompleted checks the token before
  // it touches the island.
  _island = &island;
  _islandLifetime = island.Lifetime();
  // The walker has no such token, so Remove and Forget must clear this pointer before the walker
  // can go.
  _roadAgent = &roadAgent;
  // Shown in the quest's popup too, which changes the gameplay mode.
  SetGameplayMask(island::GamePlayMode::Normal | island::GamePlayMode::VisitorQuestMode);
  _walkerBalloon = std::move(balloon);
  // A plain back pointer, which Forget takes back so that the balloon is not left pointing to a
  // view that is gone.
  _walkerBalloon->BalloonView = this;
  SetInteractable(true);
  if (ui::PlingManager* plings = parts.plingManager.get()) plings->Initialize(timing);
  _walkerBalloon->Shown();
}

// Keeps the flag that OnClicked checks and the image's touches in step.
void VisitorQuestWalkerBalloonView::SetInteractable(bool interactable) {
  _interactable = interactable;
  TakeTouches(parts.button, interactable);
}

void VisitorQuestWalkerBalloonView::OnClicked() {
  if (!_interactable || _walkerBalloon == nullptr) return;
  SetInteractable(false);
  // The quest may end (and its balloon with it) inside the click.
  std::shared_ptr<walkers::VisitorQuestWalkerBalloon> balloon = _walkerBalloon;
  ButtonGridTileIcon::OnClicked();
}

// Plays one result: further calls do nothing until Hide or Forget, and so a new Initialize, clears
// _resultStarted.
void VisitorQuestWalkerBalloonView::OnQuestCompleted(bool success, const app::Currency& reward) {
  if (_resultStarted) return;
  _resultStarted = true;
  if (!isActiveAndEnabled()) {
    // A hidden icon runs no routine: the result shows when it is seen, without the flight.
    SetInteractable(false);
    if (host::Image* icon = parts.icon.get()) icon->SetSprite(success ? parts.successSprite : parts.failedSprite);
    return;
  }
  host::Routine routine = QuestCompleted(success, reward);
  _questCompletedRoutine = routine;
  if (!StartRoutine(routine)) _questCompletedRoutine.reset();
}

// The reward is taken by value because the routine runs on after OnQuestCompleted has returned,
// when a reference might no longer be valid. A failure ends at once with its sprite; a success
// moves the camera to the visitor, waits as long as the scroll takes, and then shows the sprite
// and the flying reward.
host::Routine VisitorQuestWalkerBalloonView::QuestCompleted(bool success, app::Currency reward) {
  SetInteractable(false);
  if (!success) {
    if (host::Image* icon = parts.icon.get()) icon->SetSprite(parts.failedSprite);
    co_return;
  }
  // With the island or walker gone only the scroll is skipped; the wait stays, so the result
  // appears after the same time.
  if (_island != nullptr && !_islandLifetime.expired() && _roadAgent != nullptr) {
    _island->CameraOperator().ScrollTo(_roadAgent->Position(), CameraScrollSeconds);
  }
  co_yield host::RealSeconds{CameraScrollSeconds};
  if (host::Image* icon = parts.icon.get()) icon->SetSprite(parts.successSprite);
  if (ui::PlingManager* plings = parts.plingManager.get()) {
    // Without a parent of its own the flight starts from the icon's object.
    host::GameObject* parent = parts.plingParent.get();
    plings->ShowCurrencyPlings(parent != nullptr ? &parent->transform() : &gameObject().transform(), reward,
                               foundation::decimal(1), foundation::decimal(1), ui::Clip::CollectCoinsCash);
  }
}

void VisitorQuestWalkerBalloonView::StopResultRoutine() {
  if (_questCompletedRoutine) StopRoutine(*_questCompletedRoutine);
  _questCompletedRoutine.reset();
}

// The flag is cleared too, so an icon that is shown again can play a new result.
void VisitorQuestWalkerBalloonView::Hide() {
  ButtonGridTileIcon::Hide();
  StopResultRoutine();
  _resultStarted = false;
}

void VisitorQuestWalkerBalloonView::Remove() {
  // The walker let go of the balloon, and may go before the remove animation ends.
  StopResultRoutine();
  _roadAgent = nullptr;
  ButtonGridTileIcon::Remove();
}

// _resultStarted stays set, unlike in Hide, so a repeated call after the icon returns does not
// play the result again.
void VisitorQuestWalkerBalloonView::OnDisable() {
  StopResultRoutine();
  ButtonGridTileIcon::OnDisable();
}

void VisitorQuestWalkerBalloonView::OnDestroy() {
  Forget();
  ButtonGridTileIcon::OnDestroy();
}

void VisitorQuestWalkerBalloonView::Forget() {
  // Stopped first, as the routine reads the island and walker pointers cleared below.
  StopResultRoutine();
  _resultStarted = false;
  // Only if it still points here: when another view has taken over the balloon, that view's
  // pointer must stay.
  if (_walkerBalloon != nullptr && _walkerBalloon->BalloonView == this) _walkerBalloon->BalloonView = nullptr;
  _walkerBalloon.reset();
  _roadAgent = nullptr;
  _island = nullptr;
  _islandLifetime.reset();
}

}  // namespace fernwake::views
