/*
 * Connects HUD buttons and one banner to their feature managers. Initialize stores the
 * collaborators and subscribes to manager events; most handlers then read the current state back
 * from the manager or offer and redraw from it. The region buttons turn that state into show or
 * hide requests on the updater they are given, while the banner switches its own object on and off
 * around a timed routine. Feature managers sit behind lifetime handles that are fetched and
 * null-checked at use, so a late tap does nothing once a manager has gone. The build functions
 * fill the references that Initialize already draws through, so they come first.
 */
#include "views/hud/hud_feature_buttons.h"

#include <algorithm>

#include "app/popups/feature_popup_requests.h"
#include "app/popups/vip_popup_request.h"
#include "foundation/text/localization.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/presentation_collections.h"
#include "views/hud/hud_template_parts.h"

namespace fernwake::views {

namespace {

// Returns null when the character has no asset entry, and callers hand that null straight to
// SetSprite. The flag picks between the two pictures of one entry: true for the banner, false for
// the HUD button.
std::shared_ptr<host::Sprite> DialogCharacterSprite(foundation::DialogCharacterType character, bool banner) {
  const auto settings = ui::DialogCharacterAssetCollection::GetAsset(character);
  if (!settings) return nullptr;
  return banner ? settings->BannerSprite : settings->HUDButtonSprite;
}

}  // namespace

// ---- special deal ----

void HUDSpecialDealButtonView::VisualisationSettings::ApplySettings(ui::SpecialDealButtonType buttonType,
                                                                   host::Image& image) const {
  if (buttonType == _buttonType) image.SetSprite(_buttonSprite);
}

void HUDSpecialDealButtonView::Initialize(popups::HUDRegionUpdater& hudRegionUpdater,
                                          ui::ISpecialDealsManager& specialDealsManager) {
  _hudRegionUpdater = &hudRegionUpdater;
  _specialDealsManager = host::LifetimePtr<ui::ISpecialDealsManager>(specialDealsManager);
  // WhileAlive ties the subscription to the manager's lifetime, so it needs no unsubscribing when
  // the manager goes first; OnDestroy covers the other order, where the view goes first.
  _stateChanged = host::EventSubscription<>::WhileAlive(specialDealsManager.Lifetime(),
                                                        specialDealsManager.SpecialDealStateChangedEvent,
                                                        {this, &HUDSpecialDealButtonView::UpdateVisuals});
  // The event reports later changes only, so the present state is drawn once here. It comes last
  // because UpdateVisuals reads both members set above.
  UpdateVisuals();
}

// Runs at start and on each state event. It reads the deal afresh every time, and a vanished
// manager counts the same as no deal: the region is hidden and the countdown stopped.
void HUDSpecialDealButtonView::UpdateVisuals() {
  ui::ISpecialDealsManager* manager = _specialDealsManager.get();
  ui::ISpecialDeal* deal = manager != nullptr ? manager->ActiveSpecialDeal() : nullptr;
  if (deal != nullptr) {
    if (_hudRegionUpdater) _hudRegionUpdater->RequestShow(_hudRegionHideRequest);
    if (_specialDealImage) {
      // Every entry is offered the deal's type and only matching ones write the sprite. With two
      // entries of the same type the later one wins; with no match the image keeps the sprite it
      // had.
      for (const VisualisationSettings& settings : _buttonTypeSettings) {
        settings.ApplySettings(deal->ButtonType(), *_specialDealImage);
      }
    }
    if (_timerView) _timerView->StartTimer(deal->EndTime(), true, nullptr);
    return;
  }
  if (_hudRegionUpdater) _hudRegionUpdater->RequestHide(_hudRegionHideRequest, true);
  if (_timerView) _timerView->StopTimer();
}

void HUDSpecialDealButtonView::OnButtonClicked() {
  if (ui::ISpecialDealsManager* manager = _specialDealsManager.get()) manager->OpenActiveSpecialDeal();
}

void HUDSpecialDealButtonView::OnDestroy() {
  // The subscription goes before the manager handle, so UpdateVisuals can no longer be called on a
  // half-released view. The base class is torn down last.
  _stateChanged.Reset();
  _specialDealsManager.reset();
  HUDRegionElement::OnDestroy();
}

// ---- story chapter ----

void HUDStoryChapterButtonView::Initialize(popups::HUDRegionUpdater& hudRegionUpdater,
                                           ui::IStoryChaptersManager& storyChaptersManager) {
  _hudRegionUpdater = &hudRegionUpdater;
  _storyChaptersManager = host::LifetimePtr<ui::IStoryChaptersManager>(storyChaptersManager);
  _stateChanged = host::EventSubscription<>::WhileAlive(storyChaptersManager.Lifetime(),
                                                        storyChaptersManager.ChapterStateChangedEvent,
                                                        {this, &HUDStoryChapterButtonView::UpdateVisuals});
  // StartAttentionAnimation takes an active object for one that is already running and skips it. A
  // pulse object that the template left active would therefore never be started, so all of them
  // are switched off before the first draw.
  StopAttentionAnimation();
  UpdateVisuals();
}

// Redraws everything from the active task. No task hides the region and stops the pulse, leaving
// text, bar and face as they were, since the next task overwrites them.
void HUDStoryChapterButtonView::UpdateVisuals() {
  ui::IStoryChaptersManager* manager = _storyChaptersManager.get();
  ui::IStoryChapterTask* task = manager != nullptr ? ui::ActiveStoryTask(*manager) : nullptr;
  if (task == nullptr) {
    if (_hudRegionUpdater) _hudRegionUpdater->RequestHide(_hudRegionHideRequest, true);
    StopAttentionAnimation();
    return;
  }
  if (_hudRegionUpdater) _hudRegionUpdater->RequestShow(_hudRegionHideRequest);
  if (_progressText) _progressText->SetLocalizedString(foundation::Localization::Literal(task->CompletionProgress()));
  if (_progressBar) _progressBar->SetFillAmount(task->CompletionPercentage());
  if (_characterImage) _characterImage->SetSprite(DialogCharacterSprite(task->TaskGiver(), false));
  // Chapter events can repeat while the quests stay complete. Calling start again is harmless,
  // because tweeners whose objects are already active are left alone and the pulse does not jump
  // back to its beginning.
  if (task->QuestsCompleted()) {
    StartAttentionAnimation();
  } else {
    StopAttentionAnimation();
  }
}

// The object's active flag doubles as the running flag, so no separate state is kept. The object
// is activated before the tween is played on it.
void HUDStoryChapterButtonView::StartAttentionAnimation() {
  for (const auto& tweener : _attentionTweeners) {
    if (!tweener || tweener->gameObject().activeSelf()) continue;
    tweener->gameObject().SetActive(true);
    tweener->PlayFromStart();
  }
}

// Mirror of the start: the tween is reset while its object is still active, then the object is
// switched off, which marks it as ready to start again. Inactive ones are skipped, so repeated
// calls do nothing.
void HUDStoryChapterButtonView::StopAttentionAnimation() {
  for (const auto& tweener : _attentionTweeners) {
    if (!tweener || !tweener->gameObject().activeSelf()) continue;
    tweener->StopAndReset(false);
    tweener->gameObject().SetActive(false);
  }
}

void HUDStoryChapterButtonView::OnButtonClicked() {
  if (ui::IStoryChaptersManager* manager = _storyChaptersManager.get()) manager->OpenStoryChapterPopup();
}

void HUDStoryChapterButtonView::OnDestroy() {
  _stateChanged.Reset();
  _storyChaptersManager.reset();
  HUDRegionElement::OnDestroy();
}

// ---- task-completed banner ----

void HUDStoryChapterTaskCompletedBannerView::Initialize(app::PopupManager& popupManager,
                                                        app::DialogIntermediary& dialogManager,
                                                        ui::IStoryChaptersManager& storyChaptersManager,
                                                        app::TutorialIntermediary& tutorialManager) {
  _popupManager = &popupManager;
  // The popup manager is kept as a raw pointer, so this weak handle is what tells whether that
  // pointer may still be used. Check it before each dereference.
  _popupManagerLifetime = popupManager.Lifetime();
  _dialogManager = &dialogManager;
  _storyChaptersManager = host::LifetimePtr<ui::IStoryChaptersManager>(storyChaptersManager);
  _tutorialManager = &tutorialManager;
  _popupOpened = host::EventSubscription<std::shared_ptr<app::PopupRequest>>::WhileAlive(
      popupManager.Lifetime(), popupManager.PopupOpenedEvent,
      {this, &HUDStoryChapterTaskCompletedBannerView::OnPopupOpened});
  // The intermediaries live as long as the game, and so does the popup manager.
  _dialogChanged = host::EventSubscription<>::WhileAlive(popupManager.Lifetime(), dialogManager.DialogChangedEvent,
                                                         {this, &HUDStoryChapterTaskCompletedBannerView::TryShowBanner});
  // The dialog and chapter events both lead to TryShowBanner, which checks all its conditions
  // itself, so it does not matter which of them fires first.
  _chapterChanged = host::EventSubscription<>::WhileAlive(
      storyChaptersManager.Lifetime(), storyChaptersManager.ChapterStateChangedEvent,
      {this, &HUDStoryChapterTaskCompletedBannerView::TryShowBanner});
  // Nothing is shown from here, even if the task is already complete; the banner waits for the
  // next dialog or chapter event. The subscriptions call this object directly and are set up
  // before it is switched off.
  gameObject().SetActive(false);
}

// Shows the banner only when the active task has all quests done, the popup manager is alive, no
// dialog is scheduled and no banner is up. A scheduled dialog merely postpones it, as the dialog
// event calls this again.
void HUDStoryChapterTaskCompletedBannerView::TryShowBanner() {
  ui::IStoryChaptersManager* manager = _storyChaptersManager.get();
  ui::IStoryChapterTask* task = manager != nullptr ? ui::ActiveStoryTask(*manager) : nullptr;
  if (task == nullptr || !task->QuestsCompleted()) return;
  if (_popupManagerLifetime.expired() || _dialogManager == nullptr || _dialogManager->HasDialogScheduled()) return;
  if (_showBannerRoutine) return;
  // A banner still sliding out comes back in.
  _hideFinished.Reset();
  // The object must be active before StartRoutine below. The hide subscription was dropped just
  // before, since otherwise the end of the new slide-in would count as the end of the old
  // slide-out and switch the banner off.
  gameObject().SetActive(true);
  if (_characterImage) _characterImage->SetSprite(DialogCharacterSprite(task->TaskGiver(), true));
  _showBannerRoutine = ShowBannerRoutine();
  // The local copy keeps a handle for StartRoutine even if the member is reset from inside the
  // routine while it is being started.
  host::Routine routine = *_showBannerRoutine;
  // A refused start must clear the member. A leftover value would make IsShowing report true and
  // turn away every later attempt at the check above.
  if (!StartRoutine(routine)) _showBannerRoutine.reset();
}

// Plays the slide-in, arms the tap, waits, then hides. The wait starts together with the slide, so
// with the default _activeTime of 3 the slide-in is part of those 3 seconds.
host::Routine HUDStoryChapterTaskCompletedBannerView::ShowBannerRoutine() {
  if (_showTweener) {
    _showTweener->StopIfPlaying();
    _showTweener->PlayFromStart();
  }
  _clickAction = [this] { OpenPopupIfFree(); };
  co_yield host::Seconds{_activeTime};
  // Cleared before HideBanner, which stops whatever routine the member still holds; here that
  // would be the very routine now running.
  _showBannerRoutine.reset();
  HideBanner();
}

// The tap's action. It opens the chapter popup only when no popup is showing, no dialog is
// scheduled and no tutorial is active; otherwise it does nothing, and OnBannerClicked still hides
// the banner.
void HUDStoryChapterTaskCompletedBannerView::OpenPopupIfFree() {
  // The lifetime test comes first so that an expired manager is not dereferenced. It also covers
  // the dialog and tutorial pointers used next, which live as long as the popup manager.
  if (_popupManagerLifetime.expired() || _popupManager->IsShowingPopup()) return;
  if (_dialogManager->HasDialogScheduled()) return;
  if (_tutorialManager->HasActiveTutorial()) return;
  if (ui::IStoryChaptersManager* manager = _storyChaptersManager.get()) manager->OpenStoryChapterPopup();
}

// Reached from the timeout, from a tap and from an opened chapter popup. The click action marks a
// banner that is still up, so a second call during the slide-out returns early and does not
// restart the tween.
void HUDStoryChapterTaskCompletedBannerView::HideBanner() {
  if (_showBannerRoutine) {
    StopRoutine(*_showBannerRoutine);
    _showBannerRoutine.reset();
  }
  if (!_clickAction) return;
  _clickAction = nullptr;
  // Without a tweener, or inside an inactive hierarchy, the slide-out cannot be relied on to
  // finish, so the object is switched off at once instead of waiting for the event.
  if (!_showTweener || !gameObject().activeInHierarchy()) {
    gameObject().SetActive(false);
    return;
  }
  // Subscribed before PlayReverse, so a finish raised during that call is not missed.
  _hideFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
      *_showTweener, _showTweener->FinishedPlaying, {this, &HUDStoryChapterTaskCompletedBannerView::OnFinishedPlaying});
  _showTweener->StopIfPlaying();
  _showTweener->PlayReverse();
}

// Works once per hide. The same tweener also plays the slide-in, so a subscription left in place
// would switch the banner off as soon as it had next slid in.
void HUDStoryChapterTaskCompletedBannerView::OnFinishedPlaying(ui::tweening::Tweener&) {
  _hideFinished.Reset();
  gameObject().SetActive(false);
}

void HUDStoryChapterTaskCompletedBannerView::OnBannerClicked() {
  if (!_clickAction) return;
  // Taken before it runs: the popup it opens may hide the banner from inside.
  std::function<void()> action = _clickAction;
  // If the popup opens during this call, OnPopupOpened may already have hidden the banner. The
  // HideBanner that follows then finds no click action and returns.
  action();
  HideBanner();
}

// Reacts to the story-chapter popup only; other requests, and a null one, fail the cast and are
// ignored. While the tween is moving in either direction the banner is left to its timer, its tap
// or its running slide-out.
void HUDStoryChapterTaskCompletedBannerView::OnPopupOpened(std::shared_ptr<app::PopupRequest> request) {
  if (dynamic_cast<const app::StoryChapterPopupRequest*>(request.get()) == nullptr) return;
  if (_showTweener && _showTweener->IsPlaying()) return;
  HideBanner();
}

void HUDStoryChapterTaskCompletedBannerView::OnDestroy() {
  _popupOpened.Reset();
  _dialogChanged.Reset();
  _chapterChanged.Reset();
  _hideFinished.Reset();
  // The stored action captures this view and uses the pointers cleared below without null checks,
  // so it is dropped before them.
  _clickAction = nullptr;
  _popupManager = nullptr;
  _dialogManager = nullptr;
  _storyChaptersManager.reset();
  _tutorialManager = nullptr;
}

// ---- video button ----

void HUDVideoButtonView::Initialize(ui::IHUDVideoButtonManager& hudVideoButtonManager,
                                    popups::HUDRegionUpdater& hudRegionUpdater) {
  _hudVideoButtonManager = host::LifetimePtr<ui::IHUDVideoButtonManager>(hudVideoButtonManager);
  _hudRegionUpdater = &hudRegionUpdater;
  if (_currencyAnimationSource) _currencyAnimationSource->Initialize(&hudVideoButtonManager);
  _offerChanged = host::EventSubscription<ui::IHUDVideoButtonOffer*>::WhileAlive(
      hudVideoButtonManager.Lifetime(), hudVideoButtonManager.OfferChangedEvent,
      {this, &HUDVideoButtonView::OnOfferChanged});
  // The order matters: the subscription is in place first, then an offer that already exists is
  // drawn, and only then does timing start, so an offer raised by StartTiming reaches the view.
  OnOfferChanged(hudVideoButtonManager.CurrentOffer());
  hudVideoButtonManager.StartTiming();
}

void HUDVideoButtonView::OnOfferChanged(ui::IHUDVideoButtonOffer* offer) {
  if (offer != nullptr) {
    ShowOffer(*offer);
  } else {
    HideOffer();
  }
}

// Goes through HideOffer even when one offer directly replaces another. That stops the ring
// routine, which measures an offer's total time only once, at its start; left running, it would
// divide a 120-second offer by the old 60 seconds and stay full for the first minute.
void HUDVideoButtonView::ShowOffer(ui::IHUDVideoButtonOffer& offer) {
  HideOffer();
  _currentOffer = host::LifetimePtr<ui::IHUDVideoButtonOffer>(offer);
  _visibleChanged = host::EventSubscription<bool>::WhileAlive(offer.Lifetime(), offer.IsVisibleChangedEvent,
                                                              {this, &HUDVideoButtonView::ToggleVisibility});
  if (_currencyIcon) {
    _currencyIcon->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(offer.Reward(),
                                                                                  ui::CurrencySpriteSize::Special));
  }
  if (_videoIcon) _videoIcon->SetActive(!ui::RequireVideoConfirmation());
  // The event reports changes only, so the offer's present visibility is applied by hand. This
  // call also starts the timer, ring and pulse through UpdateVisuals.
  ToggleVisibility(offer.IsVisible());
}

// The offer is released before ToggleVisibility, so the UpdateVisuals inside it sees no offer and
// stops the ring. The countdown is stopped here because that branch does not touch it.
void HUDVideoButtonView::HideOffer() {
  _visibleChanged.Reset();
  _currentOffer.reset();
  if (_timerView) _timerView->StopTimer();
  ToggleVisibility(false);
}

// Changes only the region request. An offer that turns invisible is still held, so the ring and
// timer depend on the offer and on the component being active, not on this flag.
void HUDVideoButtonView::ToggleVisibility(bool visible) {
  if (_hudRegionUpdater) {
    if (visible) {
      _hudRegionUpdater->RequestShow(_hudRegionHideRequest);
    } else {
      _hudRegionUpdater->RequestHide(_hudRegionHideRequest, false);
    }
  }
  UpdateVisuals();
}

// Safe to repeat: the countdown is set again and the pulse restarts, but a ring routine that is
// already running is kept. Without an offer, or while inactive, it stops the ring and resets the
// pulse, and does nothing if no ring was running.
void HUDVideoButtonView::UpdateVisuals() {
  ui::IHUDVideoButtonOffer* offer = _currentOffer.get();
  if (offer != nullptr && isActiveAndEnabled()) {
    if (_timerView) _timerView->StartTimer(offer->ExpireTime(), true, nullptr);
    if (!_animateFillerRoutine) {
      _animateFillerRoutine = AnimateFillerRoutine();
      // As in the banner, the copy outlives a reset made by the routine itself, which happens when
      // the offer's total time is not positive.
      host::Routine routine = *_animateFillerRoutine;
      if (!StartRoutine(routine)) _animateFillerRoutine.reset();
    }
    if (_attentionTweener) {
      _attentionTweener->StopIfPlaying();
      _attentionTweener->PlayFromStart();
    }
    return;
  }
  if (_animateFillerRoutine) {
    StopRoutine(*_animateFillerRoutine);
    _animateFillerRoutine.reset();
    if (_attentionTweener) _attentionTweener->StopAndReset(false);
  }
}

host::Routine HUDVideoButtonView::AnimateFillerRoutine() {
  ui::IHUDVideoButtonOffer* offer = _currentOffer.get();
  // Measured once per routine. No offer, or an expiry not later than the start, gives zero or
  // less; the loop is then skipped, which also keeps the division below away from zero.
  const double total = offer != nullptr ? (offer->ExpireTime() - offer->StartTime()).TotalSeconds() : 0;
  // The ring keeps drawing after the offer has expired (empty), until the button stops it.
  while (total > 0) {
    // Fetched again on every pass, because the offer may have gone during the wait. The ring then
    // keeps its last drawing until UpdateVisuals stops the routine.
    offer = _currentOffer.get();
    if (offer != nullptr) {
      // The share of time left: a 60-second offer with 15 seconds to go gives 0.25, a quarter
      // ring. After expiry the value turns negative and the fill is clamped to 0.
      const float share =
          static_cast<float>((offer->ExpireTime() - foundation::TrustedClock::UtcNow()).TotalSeconds() / total);
      if (_fillImage) {
        _fillImage->SetFillAmount(std::clamp(share, 0.0f, 1.0f));
        _fillImage->SetColor(_fillerGradient.Evaluate(share));
      }
    }
    co_yield host::Seconds{RingRefreshSeconds};
  }
  if (_fillImage) _fillImage->SetFillAmount(0);
  // Lets IsRingRunning report false and allows a later UpdateVisuals to start a new ring.
  _animateFillerRoutine.reset();
}

void HUDVideoButtonView::OnClicked() {
  if (ui::IHUDVideoButtonOffer* offer = _currentOffer.get()) offer->WatchVideo();
}

// Brings the ring, timer and pulse back after the object was inactive. Before any offer is held
// the call has nothing to start or stop.
void HUDVideoButtonView::OnEnable() {
  HUDRegionElement::OnEnable();
  UpdateVisuals();
}

void HUDVideoButtonView::OnDisable() {
  UpdateVisuals();
  HUDRegionElement::OnDisable();
}

void HUDVideoButtonView::OnDestroy() {
  _offerChanged.Reset();
  // StopTiming needs the handle that is reset on the next line. The offer subscription is already
  // gone, so an offer change raised by stopping cannot reach the view.
  if (ui::IHUDVideoButtonManager* manager = _hudVideoButtonManager.get()) manager->StopTiming();
  _hudVideoButtonManager.reset();
  _visibleChanged.Reset();
  _currentOffer.reset();
  HUDRegionElement::OnDestroy();
}

// ---- VIP ----

void HUDVIPButton::Initialize(ui::VIPGameManager& vipGameManager, app::PopupManager& popupManager,
                              popups::HUDRegionUpdater& hudRegionUpdater) {
  _vipGameManager = host::LifetimePtr<ui::VIPGameManager>(vipGameManager);
  _popupManager = &popupManager;
  _popupManagerLifetime = popupManager.Lifetime();
  _hudRegionUpdater = &hudRegionUpdater;
  if (_vipAnimation) {
    _vipAnimation->Initialize(vipGameManager);
    _vipAnimation->Show();
  }
  // Placed once and never withdrawn: VIP features do not appear during a session.
  if (!vipGameManager.VIPEnabled()) hudRegionUpdater.RequestHide(_hudRegionHideRequest, false);
  _isVIPChanged = host::EventSubscription<bool>::WhileAlive(vipGameManager.Lifetime(), vipGameManager.IsVIPChangedEvent,
                                                            {this, &HUDVIPButton::OnIsVIPChanged});
  if (_normalRoot) _normalRoot->SetActive(true);
}

// The normal root stays on whichever way the flag changes; the argument is not looked at.
void HUDVIPButton::OnIsVIPChanged(bool) {
  if (_normalRoot) _normalRoot->SetActive(true);
}

// A tap does nothing for a player who is not subscribed, or once either manager has gone.
void HUDVIPButton::OnClicked() {
  ui::VIPGameManager* manager = _vipGameManager.get();
  if (manager == nullptr || !manager->IsSubscribed() || _popupManagerLifetime.expired()) return;
  _popupManager->RequestSinglePopup(std::make_shared<app::VIPPopupRequest>(false, true, nullptr));
}

void HUDVIPButton::OnDestroy() {
  _isVIPChanged.Reset();
  _vipGameManager.reset();
  HUDRegionElement::OnDestroy();
}

// ---- templates: stand-in art, every authored reference wired ----

namespace {

// The element's root with its show and hide tween.
template <class T>
T& ElementRoot(const char* name, host::Vector2 size) {
  // The show and hide tween scales the root itself. Attention pulses in the templates below get a
  // child object of their own, so the two never write to the same transform.
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform::Ensure(root).SetSizeDelta(size);
  T& element = root.Add<T>();
  element._buttonTweener = &parts::ScaleTweener("ShowHide", root, root.transform(), 0.0f, 1.0f, 0.25f);
  return element;
}

// A plain countdown label.
ui::timers::DateTimeTimerView& Timer(host::GameObject& parent, host::Vector2 position) {
  host::GameObject& object = parts::Element("Timer", parent, {160, 40}, position);
  ui::VRNText& label = parts::Label("Label", object, {160, 40});
  return object.Add<ui::timers::DateTimeTimerView>(ui::timers::TimerViewSettings{.timerLabel = &label});
}

// T is deduced from both the target and the method pointer, so the handler must be declared in the
// view class itself; a method inherited from a base would not match. Call it before adding
// pictures, which are meant to lie on top.
template <class T>
ui::buttons::VRNButton& ClickArea(host::GameObject& parent, host::Vector2 size, T& target, void (T::*onClick)(),
                                  std::string_view spriteKey = {}) {
  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& button = parts::Button("Button", parent, label, size, {0, 0}, {}, spriteKey);
  button.onClick.Subscribe({&target, onClick});
  return button;
}

}  // namespace

host::Template<HUDSpecialDealButtonView> HUDSpecialDealButtonView::Template() {
  return host::Template<HUDSpecialDealButtonView>("HUDSpecialDealButton", &HUDSpecialDealButtonView::Build);
}

HUDSpecialDealButtonView& HUDSpecialDealButtonView::Build() {
  auto& view = ElementRoot<HUDSpecialDealButtonView>("HUDSpecialDealButton", {140, 160});
  host::GameObject& root = view.gameObject();
  ClickArea(root, {140, 140}, view, &HUDSpecialDealButtonView::OnButtonClicked, "HUDSpecialDealButton");
  // The picture lies over the click area: it lets a tap through to it.
  host::Image& image = parts::Picture("DealImage", root, {120, 120}, {0, 10}, "HUDSpecialDealIcon");
  image.raycastTarget = false;
  view._specialDealImage = &image;
  view._timerView = &Timer(root, {0, -70});
  // The only entry carries the sprite the picture already has, so a Default deal leaves the look
  // unchanged and any other type matches nothing.
  view._buttonTypeSettings = {VisualisationSettings{ui::SpecialDealButtonType::Default, image.sprite()}};
  return view;
}

host::Template<HUDStoryChapterButtonView> HUDStoryChapterButtonView::Template() {
  return host::Template<HUDStoryChapterButtonView>("HUDStoryChapterButton", &HUDStoryChapterButtonView::Build);
}

HUDStoryChapterButtonView& HUDStoryChapterButtonView::Build() {
  auto& view = ElementRoot<HUDStoryChapterButtonView>("HUDStoryChapterButton", {140, 170});
  host::GameObject& root = view.gameObject();
  // Stand-in faces until the running task's giver is shown.
  ClickArea(root, {140, 140}, view, &HUDStoryChapterButtonView::OnButtonClicked, "DialogIlvenaRing");
  // The pictures lie over the click area: they let a tap through to it.
  view._characterImage = &parts::Picture("Character", root, {110, 110}, {0, 15}, "DialogIlvenaHudButton");
  view._characterImage->raycastTarget = false;
  host::Image& bar = parts::Picture("ProgressBar", root, {130, 24}, {0, -60}, "HUDLevelBar");
  // UpdateVisuals drives this bar through SetFillAmount, which needs the Filled type.
  bar.SetType(host::Image::Type::Filled);
  bar.raycastTarget = false;
  view._progressBar = &bar;
  view._progressText = &parts::Label("Progress", root, {130, 30}, {0, -60});
  // The area returned by MaskTransform, 10 units wider and taller than the 140 by 170 root.
  view._maskTransform = &host::RectTransform::Ensure(parts::Element("Mask", root, {150, 180}));
  host::GameObject& pulse = parts::Element("Pulse", root, {140, 140});
  view._attentionTweeners = {host::Ref<ui::tweening::Tweener>(
      &parts::ScaleTweener("Attention", pulse, pulse.transform(), 1.0f, 1.15f, 0.4f, true))};
  return view;
}

host::Template<HUDStoryChapterTaskCompletedBannerView> HUDStoryChapterTaskCompletedBannerView::Template() {
  return host::Template<HUDStoryChapterTaskCompletedBannerView>("HUDStoryChapterTaskCompletedBanner",
                                                                &HUDStoryChapterTaskCompletedBannerView::Build);
}

HUDStoryChapterTaskCompletedBannerView& HUDStoryChapterTaskCompletedBannerView::Build() {
  host::GameObject& root = host::GameObject::Create("HUDStoryChapterTaskCompletedBanner");
  host::RectTransform::Ensure(root).SetSizeDelta({600, 160});
  auto& view = root.Add<HUDStoryChapterTaskCompletedBannerView>();
  // The tween scales this panel while SetActive works on the root that holds the view, so sliding
  // and switching off stay separate.
  host::GameObject& panel = parts::Element("Panel", root, {600, 160});
  ClickArea(panel, {600, 160}, view, &HUDStoryChapterTaskCompletedBannerView::OnBannerClicked, "DialogIlvenaBanner");
  view._characterImage = &parts::Picture("Character", panel, {140, 140}, {-220, 0}, "DialogIlvenaFull");
  view._characterImage->raycastTarget = false;  // a tap on the face opens the chapter too
  view._showTweener = &parts::ScaleTweener("Show", root, panel.transform(), 0.0f, 1.0f, 0.3f);
  return view;
}

host::Template<HUDVideoButtonView> HUDVideoButtonView::Template() {
  return host::Template<HUDVideoButtonView>("HUDVideoButton", []() -> HUDVideoButtonView& {
    auto& view = ElementRoot<HUDVideoButtonView>("HUDVideoButton", {140, 170});
    host::GameObject& root = view.gameObject();
    ClickArea(root, {140, 140}, view, &HUDVideoButtonView::OnClicked, "HUDSpecialDealButton");
    // The pictures lie over the click area: they let a tap through to it.
    host::Image& ring = parts::Picture("Ring", root, {140, 140}, {0, 15}, "FillBarCommon");
    ring.SetType(host::Image::Type::Filled);
    ring.raycastTarget = false;
    view._fillImage = &ring;
    // The ring's share is used as the gradient position: 1 is a full green ring, and the colour
    // turns to red as it drains towards 0.
    view._fillerGradient.SetKeys({host::GradientColorKey{host::Color{0.9f, 0.2f, 0.2f, 1}, 0},
                                  host::GradientColorKey{host::Color{0.3f, 0.9f, 0.3f, 1}, 1}},
                                 {});
    view._currencyIcon = &parts::Picture("CurrencyIcon", root, {90, 90}, {0, 15}, "HUDSpecialDealIcon");
    view._currencyIcon->raycastTarget = false;
    host::Image& videoIcon = parts::Picture("VideoIcon", root, {50, 50}, {45, 55}, "VideoSmallest");
    videoIcon.raycastTarget = false;
    view._videoIcon = &videoIcon.gameObject();
    view._timerView = &Timer(root, {0, -70});
    view._currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
    host::GameObject& pulse = parts::Element("Pulse", root, {140, 140});
    view._attentionTweener = &parts::ScaleTweener("Attention", pulse, pulse.transform(), 1.0f, 1.1f, 0.5f, true);
    return view;
  });
}

host::Template<HUDVIPButton> HUDVIPButton::Template() {
  return host::Template<HUDVIPButton>("HUDVIPButton", &HUDVIPButton::Build);
}

HUDVIPButton& HUDVIPButton::Build() {
  auto& view = ElementRoot<HUDVIPButton>("HUDVIPButton", {140, 140});
  host::GameObject& root = view.gameObject();
  ClickArea(root, {140, 140}, view, &HUDVIPButton::OnClicked, "HUDVIPButton");
  // The badge is a child of this object, so the SetActive calls on _normalRoot switch the badge
  // along with it.
  view._normalRoot = &parts::Element("Normal", root, {140, 140});
  // The badge lies over the click area: it lets a tap through to it.
  host::Image& badge = parts::Picture("VIPAnimation", *view._normalRoot, {120, 120}, {0, 0}, "HUDVIPBadge");
  badge.raycastTarget = false;
  // The stand-in badge is the one frame, VIP or not.
  const foundation::SharedSpriteList frames = foundation::MakeSpriteList({badge.sprite()});
  // Created before the VIP animation, whose settings take its address.
  auto& animated = badge.gameObject().Add<foundation::AnimatedSpriteImage>(
      foundation::AnimatedSpriteSettings{.sprites = frames}, host::Ref<host::Image>(&badge));
  view._vipAnimation = &badge.gameObject().Add<ui::widgets::VIPAnimation>(ui::widgets::VIPAnimationSettings{
      .animatedSpriteImage = &animated, .vipAnimation = frames, .noVIPAnimation = frames});
  return view;
}

}  // namespace fernwake::views
