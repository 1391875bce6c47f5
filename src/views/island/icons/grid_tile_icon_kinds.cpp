/*
 * Fills the island's icons from game data and, for a few of them, keeps the picture in step
 * afterwards. The part references are looked up at each use and skipped when empty, so an icon
 * with a part left out still works without it. Most button icons hand their click action to the
 * base class first and then write sprites, texts or amounts into their parts. The quest and zoo
 * icons then follow events through subscriptions bound to the lifetime of their source, while
 * sprite animations and countdowns advance in OnFrame. The opening banner takes the longest path:
 * Remove starts a routine that plays the celebration and finally destroys the object.
 */
#include "views/island/icons/grid_tile_icon_kinds.h"

#include <algorithm>
#include <utility>

#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/loop/host.h"
#include "persistence/clock/anti_cheat_date_time.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::views {

using foundation::Localization;
using ui::tweening::Tweener;

namespace {
void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (host::GameObject* o = object.get()) o->SetActive(active);
}
void Play(const host::Ref<host::ParticleSystem>& particles) {
  if (host::ParticleSystem* p = particles.get()) p->Play();
}
// A missing particle system counts as finished, so the banner's closing loop cannot wait forever
// on a part the template leaves empty. One that exists counts as playing until it reports itself
// stopped.
bool IsPlaying(const host::Ref<host::ParticleSystem>& particles) {
  host::ParticleSystem* p = particles.get();
  return p != nullptr && !p->isStopped();
}
}  // namespace

void BalloonWithImageGridTileIcon::Initialize(std::shared_ptr<host::Sprite> sprite, bool interactable) {
  // Only the balloon's touch flag is set here; the icon image keeps whatever its template gave it.
  if (host::Image* balloon = parts.balloon.get()) balloon->raycastTarget = interactable;
  if (host::Image* icon = parts.icon.get()) icon->SetSprite(std::move(sprite));
}

void LevelGridTileIcon::Initialize(int level) {
  if (ui::widgets::LevelLabelView* label = levelLabelView.get()) label->Initialize(level);
}

void ProfitGridTileIcon::Initialize(foundation::CurrencyType currencyType, GridTileIconAction action) {
  ButtonGridTileIcon::Initialize(std::move(action));
  if (ui::CurrencyIconView* view = currencyIconView.get()) view->Initialize(currencyType);
}

// ---- pressable icons ----

void PressableButtonGridTileIcon::SetPressActions(IconPositionAction onPressDown, GridTileIconAction onPressUp,
                                                  IconPositionAction onDrag) {
  // All three are replaced together, so a reused icon cannot keep one action of its former owner.
  // Any of them may be empty, as the handlers test before calling.
  _onPressDown = std::move(onPressDown);
  _onPressUp = std::move(onPressUp);
  _onDrag = std::move(onDrag);
}

void PressableButtonGridTileIcon::OnPointerDown(host::PointerData& data) {
  if (_onPressDown) _onPressDown(data.position);
}

// The pointer data is ignored because the release action takes no position.
void PressableButtonGridTileIcon::OnPointerUp(host::PointerData&) {
  if (_onPressUp) _onPressUp();
}

void PressableButtonGridTileIcon::OnDrag(host::PointerData& data) {
  if (_onDrag) _onDrag(data.position);
}

void MultiTapCollectGridTileIcon::Initialize(foundation::CurrencyType currencyType, int64_t stackAmount,
                                             GridTileIconAction onClick, IconPositionAction onPressDown,
                                             GridTileIconAction onPressUp, IconPositionAction onDrag) {
  ButtonGridTileIcon::Initialize(std::move(onClick));
  SetPressActions(std::move(onPressDown), std::move(onPressUp), std::move(onDrag));
  ui::CurrencyView* view = parts.currencyView.get();
  if (view != nullptr) view->Initialize(currencyType, stackAmount);
  // Asked only after the view has its amount, since the threshold is judged on that amount.
  // Without a currency view the banner is switched off and does not stay as the template or an
  // earlier use left it.
  SetActive(parts.bannerObject, view != nullptr && view->IsShowThresholdMet());
}

void ActionBasedEventRewardGridTileIcon::Initialize(const island::IRequestableAssetEventUtilities* keys,
                                                    ui::RequestableAsset* eventAsset, const std::string& currencyName,
                                                    GridTileIconAction onClick, IconPositionAction onPressDown,
                                                    GridTileIconAction onPressUp, IconPositionAction onDrag) {
  // Click and press actions are set before the picture, so the icon reacts to touches even when
  // the code below returns early for want of an image or keys.
  ButtonGridTileIcon::Initialize(std::move(onClick));
  SetPressActions(std::move(onPressDown), std::move(onPressUp), std::move(onDrag));
  ui::widgets::EventImage* image = balloonImage.get();
  if (image == nullptr) return;
  // Deinitialize runs here too, and not just a return, because an icon initialized before may
  // still be tied to an earlier event's asset.
  if (keys == nullptr) {
    image->Deinitialize();
    return;
  }
  image->Initialize(eventAsset, keys->GetCurrencyBalloonKey(currencyName));
}

// The image lets go of the event asset before the base class takes the icon away.
void ActionBasedEventRewardGridTileIcon::Remove() {
  if (ui::widgets::EventImage* image = balloonImage.get()) image->Deinitialize();
  PressableButtonGridTileIcon::Remove();
}

// Covers an icon destroyed without Remove. After a Remove this is a second Deinitialize on the
// same image, so that call has to tolerate repetition.
void ActionBasedEventRewardGridTileIcon::OnDestroy() {
  if (ui::widgets::EventImage* image = balloonImage.get()) image->Deinitialize();
}

// ---- FlowerWateringGridTileIcon ----

void FlowerWateringGridTileIcon::Show() {
  // A repeated Show would otherwise restart the particles and the sound over the ones already
  // running.
  if (IsShowing()) return;
  Tweener* can = parts.wateringCanTweener.get();
  if (can != nullptr && !can->IsPlaying()) can->Play();
  Play(parts.waterParticles);
  ui::AudioManager::PlayClip(ui::Clip::WaterPlants, false, 1.0f, 0.0f);
  GridTileIcon::Show();
  if (can != nullptr) {
    // Unsubscribing first keeps the handler registered once at most; registered twice, one
    // finished tween would run the completed action two times.
    can->FinishedPlaying.Unsubscribe({this, &FlowerWateringGridTileIcon::OnWateringFinished});
    can->FinishedPlaying.Subscribe({this, &FlowerWateringGridTileIcon::OnWateringFinished});
  }
}

// Once hidden, the icon no longer listens to the can, so a tween that finishes later does not run
// the completed action.
void FlowerWateringGridTileIcon::Hide() {
  GridTileIcon::Hide();
  if (Tweener* can = parts.wateringCanTweener.get()) {
    can->FinishedPlaying.Unsubscribe({this, &FlowerWateringGridTileIcon::OnWateringFinished});
  }
}

void FlowerWateringGridTileIcon::OnWateringFinished(Tweener&) {
  if (_completedAction) _completedAction();
}

// ---- VisitorQuestPendingGridTileIcon ----

void VisitorQuestPendingGridTileIcon::Initialize(island::IVisitorQuestManager& visitorQuestManager,
                                                 GridTileIconAction action) {
  ButtonGridTileIcon::Initialize(std::move(action));
  // Ends the link to the former manager before the pointer is replaced. Initialize does not
  // subscribe by itself; OnOverlayShown does that.
  _questSubscription.Reset();
  _visitorQuestManager = host::LifetimePtr<island::IVisitorQuestManager>(visitorQuestManager);
  UpdateSprite();
}

// Subscribes only while the overlay is shown. The closing UpdateSprite is needed because a quest
// may have started or ended while the icon was hidden and no handler was listening.
void VisitorQuestPendingGridTileIcon::OnOverlayShown() {
  _questSubscription.Reset();
  if (island::IVisitorQuestManager* manager = _visitorQuestManager.get()) {
    _questSubscription = host::EventSubscription<>::WhileAlive(manager->Lifetime(), manager->ActiveVisitorQuestChangedEvent,
                                                               {this, &VisitorQuestPendingGridTileIcon::UpdateSprite});
  }
  UpdateSprite();
}

void VisitorQuestPendingGridTileIcon::OnIconHidden() {
  _questSubscription.Reset();
  ButtonGridTileIcon::OnIconHidden();
}

void VisitorQuestPendingGridTileIcon::UpdateSprite() {
  host::Image* image = parts.icon.get();
  if (image == nullptr) return;
  island::IVisitorQuestManager* manager = _visitorQuestManager.get();
  // A manager that is gone reads as no active quest, so the pending sprite is shown.
  const bool active = manager != nullptr && manager->ActiveVisitorQuest() != nullptr;
  image->SetSprite(active ? parts.activeSprite : parts.pendingSprite);
}

// ---- XYAmountButtonGridTileIcon ----

void XYAmountButtonGridTileIcon::Initialize(int x, int y, std::shared_ptr<host::Sprite> sprite,
                                            bool showWhileTilesHidden, GridTileIconAction action) {
  ButtonGridTileIcon::Initialize(std::move(action));
  _showWhileTilesHidden = showWhileTilesHidden;
  if (ui::VRNText* text = parts.amountText.get()) {
    // With x = 3 and y = 5 the text becomes 3/5, each number formatted by Localization first. The
    // braces in int32_t{x} make the compiler reject a narrowing conversion.
    text->SetLocalizedString(Localization::Format(std::string("{0}/{1}"), {Localization::Integer(int32_t{x}),
                                                                            Localization::Integer(int32_t{y})}));
  }
  if (host::Image* icon = parts.icon.get()) icon->SetSprite(std::move(sprite));
}

// ---- ZooEntranceCollectPartialGridTileIcon ----

void ZooEntranceCollectPartialGridTileIcon::Initialize(island::IProfitBuildingModule& zooEntranceProfitModule,
                                                       GridTileIconAction action) {
  ButtonGridTileIcon::Initialize(std::move(action));
  // Re-initialising drops the earlier subscription first, so the icon never hears a change twice.
  _profitSubscription.Reset();
  _zooEntranceProfitModule = host::LifetimePtr<island::IProfitBuildingModule>(zooEntranceProfitModule);
  // Unlike the quest icon, this one stays subscribed while hidden, until OnDestroy or the next
  // Initialize.
  _profitSubscription = host::EventSubscription<>::WhileAlive(
      zooEntranceProfitModule.Lifetime(), zooEntranceProfitModule.AvailableProfitChangedEvent,
      {this, &ZooEntranceCollectPartialGridTileIcon::UpdateFill});
  // The event tells of changes only, so the starting value has to be read here.
  UpdateFill();
}

void ZooEntranceCollectPartialGridTileIcon::UpdateFill() {
  island::IProfitBuildingModule* module = _zooEntranceProfitModule.get();
  host::Image* fill = profitFillImage.get();
  // When the module is gone the fill keeps its last value.
  if (module != nullptr && fill != nullptr) fill->SetFillAmount(module->CurrentProfitPercentFraction());
}

// ---- AnimatedSpriteImage ----

void AnimatedSpriteImage::Play() {
  // Starts over even in mid-play. With no frames _playing stays false and ShowFrame(0) does
  // nothing, so OnFrame has no work.
  _time = 0;
  _playing = FrameCount() > 0;
  ShowFrame(0);
}

void AnimatedSpriteImage::OnFrame() {
  if (!_playing) return;
  _time += host::Host::Get().clocks().deltaTime;
  // Truncation picks the frame: at 12 frames per second, 0.25 s gives frame 3. A rate of zero or
  // less yields FrameCount(), which ends the animation on its last frame at the next update.
  const int frame = _framesPerSecond > 0 ? static_cast<int>(_time * _framesPerSecond) : FrameCount();
  // Six frames at 12 per second end at 0.5 s, where the frame number is 6. The last one, index 5,
  // is shown explicitly because a long delta may have skipped it.
  if (frame >= FrameCount()) {
    ShowFrame(FrameCount() - 1);
    _playing = false;
    return;
  }
  ShowFrame(frame);
}

void AnimatedSpriteImage::ShowFrame(int index) {
  host::Image* image = _image.get();
  if (image == nullptr || !_frames || index < 0 || index >= FrameCount()) return;
  image->SetSprite((*_frames)[static_cast<size_t>(index)]);
}

// ---- OpeningBannerGridTileIcon ----

void OpeningBannerGridTileIcon::Initialize(bool showFireworks, GridTileIconAction action) {
  _showFireworks = showFireworks;
  ButtonGridTileIcon::Initialize(std::move(action));
}

void OpeningBannerGridTileIcon::Show() {
  if (IsShowing()) return;
  if (Tweener* ready = parts.buildingReadyIconTweener.get()) ready->PlayFromStart();
  ButtonGridTileIcon::Show();
}

void OpeningBannerGridTileIcon::Remove() {
  // The celebration is a routine and cannot play on an inactive object, so the icon is destroyed
  // at once.
  if (!gameObject().activeInHierarchy()) {
    host::DestroyNow(gameObject());
    return;
  }
  // Outlive the building's holder: the celebration plays on the overlay canvas.
  if (host::Transform* holder = gameObject().transform().parent()) gameObject().transform().SetParent(holder->parent(), true);
  if (_celebrating) StopRoutine(_grandOpening);
  _grandOpening = GrandOpening();
  StartRoutine(_grandOpening);
  if (Tweener* ready = parts.buildingReadyIconTweener.get()) ready->PlayReverseFromEnd();
}

void OpeningBannerGridTileIcon::OnDisable() {
  // Hidden mid-celebration: the routine stopped with the disable, so nothing would end it.
  if (_celebrating) {
    _celebrating = false;
    host::Destroy(gameObject());
  }
}

host::Routine OpeningBannerGridTileIcon::GrandOpening() {
  _celebrating = true;
  if (host::Graphic* target = parts.raycastTarget.get()) target->raycastTarget = false;
  // The pause is the scissors' frame count over their rate, so 6 frames at 12 per second wait 0.5
  // s. Without scissors, or with a rate of zero, it stays 0 and the banner splits right after the
  // yield.
  float wait = 0;
  if (AnimatedSpriteImage* scissors = parts.scissorsAnimation.get()) {
    scissors->Play();
    if (scissors->FramesPerSecond() > 0) wait = static_cast<float>(scissors->FrameCount()) / scissors->FramesPerSecond();
  }
  if (Tweener* t = parts.scissorsTweener.get()) t->PlayFromStart();
  co_yield host::Seconds(wait);

  // The whole banner gives way to its split version in one step, with no yield between, so no
  // frame shows both or neither.
  SetActive(parts.background, false);
  SetActive(parts.banner, false);
  SetActive(parts.balloonsLeft, false);
  SetActive(parts.balloonsRight, false);
  SetActive(parts.bannerSplit, true);
  Play(parts.confettiParticles);
  if (AnimatedSpriteImage* a = parts.bannerLeftAnimation.get()) a->Play();
  if (AnimatedSpriteImage* a = parts.bannerRightAnimation.get()) a->Play();
  if (Tweener* t = parts.bannerSplitTweener.get()) t->PlayFromStart();
  Play(parts.balloonsLeftParticles);
  Play(parts.balloonsRightParticles);
  if (_showFireworks) Play(parts.fireworkParticles);
  for (;;) {
    // Looked up anew on each pass, since the tweener may be destroyed between two frames.
    // Confetti, fireworks and the two banner animations are not waited for.
    Tweener* split = parts.bannerSplitTweener.get();
    const bool busy = IsPlaying(parts.balloonsLeftParticles) || IsPlaying(parts.balloonsRightParticles) ||
                      (split != nullptr && split->IsPlaying());
    if (!busy) break;
    co_yield host::NextFrame{};
  }
  // Cleared before the destroy, so the OnDisable that comes with it does not ask for a second one.
  _celebrating = false;
  host::Destroy(gameObject());
}

// ---- UnlockAtLevelOverlay, CountdownOverlay ----

void UnlockAtLevelOverlay::Initialize(int unlockLevel, GridTileIconAction action) {
  ButtonGridTileIcon::Initialize(std::move(action));
  if (ui::VRNText* text = levelText.get()) text->SetLocalizedString(Localization::Integer(int32_t{unlockLevel}));
}

void CountdownOverlay::OnFrame() {
  ui::VRNText* text = timerText.get();
  // Until an end time is set the text stays as the template has it. Afterwards it is rewritten
  // each frame: an end 90 seconds ahead of the clock shows a span of 90 seconds.
  if (text == nullptr || !_endTime) return;
  text->SetLocalizedString(Localization::TimeSpan(*_endTime - persistence::ACDT::AntiCheatDateTime::UtcNow(), false));
}

}  // namespace fernwake::views
