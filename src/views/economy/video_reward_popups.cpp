/*
 * Runs two popups: one multiplies a reward and collects it, the other asks whether to watch a
 * video. In the first, the video path (OnMultiplyClicked) and the VIP path (OnInstantClicked) meet
 * in OnMultiplySuccess, which redraws the buttons and starts the counting animation. Collecting
 * plays its own routine, runs the requester's action and then closes the popup. _reward and
 * _onCollect belong to one opening: OnPopupOpen sets them and OnPopupClosed drops them, so late
 * answers and clicks have to check them first. The second popup holds a callback in the same way
 * and runs it after a click on its watch button.
 */
#include "views/economy/video_reward_popups.h"

#include "app/popups/vip_popup_request.h"
#include "views/economy/template_parts.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/fluttering/fluttering_image.h"
#include "ui/particles/particles_asset_collection.h"
#include "ui/particles/spawned_particles.h"

namespace fernwake::views {
using namespace economy;

using foundation::Localization;

namespace {

// Lets the callers below switch optional parts without testing each reference.
void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

ui::SpritePtr LargeSprite(const app::Currency& currency) {
  return ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, ui::CurrencySpriteSize::Large);
}

}  // namespace

// ---- collecting a video-multiplied reward ----

void CollectVideoMultipliedRewardPopup::Initialize(popups::PopupModel& model,
                                                   const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _vipGameManager = model.VIPGameManager();
  if (_vipGameManager != nullptr) {
    // Without a VIP manager the animations are left uninitialized.
    for (const auto& animation : _vipAnimations) {
      if (animation) animation->Initialize(*_vipGameManager);
    }
  }
  if (_flutteringImageSystem) {
    if (const foundation::Timing* timing = model.Timing()) _flutteringImageSystem->Initialize(*timing);
  }
  // Comes after the animations and the fluttering, which are set up on every call; the buttons are
  // bound once, or one click would run its handler several times.
  if (!_clicks.empty()) return;
  // Skips buttons that aren't set, so a template may leave some out.
  auto bind = [this](const host::Ref<host::Button>& button, host::Event<>::Handler handler) {
    if (button) _clicks.push_back(host::EventSubscription<>::WhileAlive(*button, button->onClick, std::move(handler)));
  };
  for (const auto& button : _collectButtons) bind(button, {this, &CollectVideoMultipliedRewardPopup::OnCollectClicked});
  for (const auto& button : _instantButtons) bind(button, {this, &CollectVideoMultipliedRewardPopup::OnInstantClicked});
  bind(_closeButton, {this, &CollectVideoMultipliedRewardPopup::OnCloseClicked});
  if (ui::buttons::WatchVideoButton* watch = _nonVipWatchVideoButton.get()) {
    // The click passes through the watch button's component, which calls OnMultiplyClicked through
    // the callback given to it in OnPopupOpen.
    bind(_watchVideoButtonButton, {watch, &ui::buttons::WatchVideoButton::OnClicked});
  }
}

void CollectVideoMultipliedRewardPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  ToggleableInteractionPopup::OnPopupOpen(request);
  auto collect = GetRequest<CollectVideoMultipliedRewardPopupRequest>();
  // Another kind of request leaves both members null. The click handlers test _reward, so the
  // popup can then be closed but does nothing else.
  _reward = collect ? collect->VideoMultipliedReward : nullptr;
  _onCollect = collect ? collect->OnCollect : nullptr;
  if (!_reward) {
    host::EngineLog::Error("[CollectVideoMultipliedRewardPopup] Opened without a reward");
    return;
  }

  if (ui::buttons::WatchVideoButton* watch = _nonVipWatchVideoButton.get()) {
    if (app::PopupManager* manager = PopupManager()) {
      watch->Initialize(_reward->VideoAdsManager(), *manager, [this] { OnMultiplyClicked(); });
    }
    watch->Show();
  }

  UpdateLook();
  const app::Currency& currency = _reward->Currency();
  if (_collectIcon) {
    // A currency without a suitcase picture clears the icon, so the one from an earlier reward
    // doesn't stay.
    const auto suitcase = ui::CurrencySpriteAssetCollection::GetCurrencyIapVisualisation(
        currency.ToCurrencyType(), ui::IapVisualisationType::Suitcase);
    _collectIcon->SetSprite(suitcase ? suitcase->Sprite : nullptr);
  }
  if (_currencyIcon) _currencyIcon->SetSprite(LargeSprite(currency));
  ShowAmount(currency.Value());

  if (_badgeText) {
    _badgeText->SetLocalizedString(
        Localization::Format(Localization::Key(BadgeKey), {Localization::Integer(_reward->Multiplier())}));
  }
  // A reward can arrive multiplied already, for example when the popup is opened again for it. The
  // doubling is then replayed from the undoubled amount: a reward of 400 with multiplier 2 counts
  // from 200 to 400.
  if (_reward->IsMultiplied()) {
    StartDoubleAnimation(_reward->DividedCurrency().Value(), _reward->Currency().Value());
  } else {
    // The badge stays hidden until DoubleRewardAnimationRoutine shows it at its end.
    SetActive(_badgeObject, false);
  }

  UpdateLook();
  for (const auto& animation : _vipAnimations) {
    if (animation) animation->Show();
  }
}

// Derives the visible buttons from two facts, multiplied and VIP. A multiplied reward shows the
// big green button. Otherwise a VIP sees the instant double and a blue button that can't be
// pressed, and other players see the video button and a working blue one. It changes no reward, so
// it can be called as often as needed.
void CollectVideoMultipliedRewardPopup::UpdateLook() {
  if (!_reward) return;
  if (_flutteringImageSystem) _flutteringImageSystem->Play(_reward->Currency().Name());
  const bool multiplied = _reward->IsMultiplied();
  const bool vip = IsVIP();
  // Depends on VIPEnabled alone, so this group doesn't change when the reward is multiplied.
  SetActive(_becomeVipGroup, VIPEnabled());
  SetActive(_vipDoubleGroup, !multiplied && vip);
  SetActive(_nonVipDoubleGroup, !multiplied && !vip);
  if (ui::buttons::VRNButton* blue = _blueCollectButton.get()) {
    blue->gameObject().SetActive(!multiplied);
    blue->SetInteractable(!multiplied && !vip);
  }
  SetActive(_bigGreenCollectButton, multiplied);
}

void CollectVideoMultipliedRewardPopup::ShowAmount(int64_t amount) {
  if (_currencyAmount) _currencyAmount->SetLocalizedString(Localization::Integer(amount));
}

void CollectVideoMultipliedRewardPopup::OnMultiplyClicked() {
  if (!IsOpen() || !_reward || _reward->IsMultiplied()) return;
  // The reward shows no video while its budget cannot: no answer would ever turn the buttons back
  // on, and the popup could not be closed.
  if (!_reward->VideoAdsManager().CanShowAd()) return;
  SetInteractable(false);
  // Read before the video, because the reward's own amount changes: at success the same call
  // returns the new value, so 200 kept here and 400 read there give the animation both ends.
  const int64_t from = _reward->Currency().Value();
  const host::Ref<CollectVideoMultipliedRewardPopup> self(*this);
  // Held so that the reward lives until the video answers and can be compared with the one on show
  // by then.
  const std::shared_ptr<VideoMultipliedReward> reward = _reward;
  _reward->MultiplyWithVideo([self, reward, from](bool success) {
    // Closed while the video played, or showing another reward by now.
    if (!self || !self->IsOpen() || self->_reward != reward) return;
    if (success) {
      self->OnMultiplySuccess(from, reward->Currency().Value());
    } else {
      self->OnMultiplyFailed();
    }
    self->SetInteractable(true);
  });
}

// Both instant buttons come here, and the player's VIP state, not the button pressed, picks the
// path: a VIP doubles on the spot, anyone else is led to the VIP offer.
void CollectVideoMultipliedRewardPopup::OnInstantClicked() {
  // The Interactable check also stops this path while a video or a collect has switched the
  // buttons off.
  if (!IsOpen() || !_reward || !Interactable()) return;
  if (IsVIP()) {
    // A second click must not multiply the amount again.
    if (_reward->IsMultiplied()) return;
    // Taken before the multiplication, since the animation needs the old amount as its start.
    const int64_t from = _reward->Currency().Value();
    _reward->MultiplyWithoutVideo(true);
    if (_blueCollectButton) _blueCollectButton->gameObject().SetActive(false);
    SetActive(_bigGreenCollectButton, true);
    OnMultiplySuccess(from, _reward->Currency().Value());
    return;
  }
  app::PopupManager* manager = PopupManager();
  if (manager == nullptr) return;
  // The VIP offer first; this popup comes back after it with the same reward.
  auto again =
      std::make_shared<CollectVideoMultipliedRewardPopupRequest>(_reward, _onCollect, true, Request()->Dismissable());
  // The request for this popup travels inside the VIP request, with the collect action in it, so
  // the player can still collect after the offer.
  auto vip = std::make_shared<app::VIPPopupRequest>(true, true, std::move(again));
  // Queued before the popups close, so the sequence already has its next step. The close drops
  // _onCollect without running it, and the new request carries the action on.
  manager->RequestInSequence(Request()->ParentPopupSequence(), std::move(vip));
  manager->CloseAllOpenPopups(false);
}

void CollectVideoMultipliedRewardPopup::OnCollectClicked() {
  // A click during the collect animation is ignored; a second routine would play the effects again
  // and replace the handle of the first.
  if (!IsOpen() || !_reward || IsRunningCollectAnimation()) return;
  SetInteractable(false);
  _collectRoutine = CollectAnimationRoutine();
  StartRoutine(*_collectRoutine);
}

void CollectVideoMultipliedRewardPopup::OnCloseClicked() {
  if (!IsOpen()) return;
  // Closing a multiplied reward still collects it, while an unmultiplied one is left uncollected.
  // The action has to run before the base call, because OnPopupClosed clears it.
  if (_reward && _reward->IsMultiplied()) RunCollectActionOnce();
  ToggleableInteractionPopup::OnCloseClicked();
}

void CollectVideoMultipliedRewardPopup::OnMultiplySuccess(int64_t from, int64_t to) {
  UpdateLook();
  // An animation already under way is left to finish instead of starting over from the old amount.
  if (!IsRunningDoubleAnimation()) StartDoubleAnimation(from, to);
}

void CollectVideoMultipliedRewardPopup::OnMultiplyFailed() {
  SetInteractable(true);
  UpdateLook();
}

bool CollectVideoMultipliedRewardPopup::IsRunningDoubleAnimation() const {
  // The handle stays set after the routine has finished, so having one isn't enough; the routine
  // itself must be asked.
  return _doubleRoutine && IsRunningRoutine(*_doubleRoutine);
}

bool CollectVideoMultipliedRewardPopup::IsRunningCollectAnimation() const {
  return _collectRoutine && IsRunningRoutine(*_collectRoutine);
}

void CollectVideoMultipliedRewardPopup::RunCollectActionOnce() {
  // The action is taken out and the member cleared before the call, so it runs once even if it
  // leads back here by closing the popup. The explicit null is needed because a moved-from
  // std::function isn't guaranteed to be empty.
  std::function<void()> collect = std::move(_onCollect);
  _onCollect = nullptr;
  if (collect) collect();
}

void CollectVideoMultipliedRewardPopup::StartDoubleAnimation(int64_t from, int64_t to) {
  // One counting animation at a time; two would write different amounts into the same text.
  if (_doubleRoutine) StopRoutine(*_doubleRoutine);
  _doubleRoutine = DoubleRewardAnimationRoutine(from, to);
  StartRoutine(*_doubleRoutine);
}

host::Routine CollectVideoMultipliedRewardPopup::DoubleRewardAnimationRoutine(int64_t startValue,
                                                                              int64_t doubledValue) {
  UpdateLook();
  // The reward already holds the multiplied amount, and OnPopupOpen may have shown it, so the text
  // is set back before the counting starts.
  ShowAmount(startValue);
  co_yield host::Seconds{0.2};
  // Without a number tweener the text jumps straight to the final amount, and the rest of the
  // animation follows as usual.
  if (ui::NumberTweenHelper* number = _discountTextTweener.get()) {
    number->TweenTo(foundation::decimal(startValue), foundation::decimal(doubledValue));
    while (number->Running()) co_yield host::NextFrame{};
  } else {
    ShowAmount(doubledValue);
  }
  if (_collectTweener) {
    _collectTweener->StopAndReset(false);
    _collectTweener->Play();
  }
  co_yield host::Seconds{0.2};
  // The badge comes last, and it is activated before its tweener starts so that the growth can be
  // seen.
  SetActive(_badgeObject, true);
  if (_badgeTweener) {
    _badgeTweener->StopAndReset(false);
    _badgeTweener->Play();
  }
}

// The reward is collected at the end of the show, not at the click. With the template's tween of
// 0.3 seconds and the pause of 0.5, that is about 0.8 seconds later.
host::Routine CollectVideoMultipliedRewardPopup::CollectAnimationRoutine() {
  if (_reward) {
    if (ui::ParticlesTemplatePtr particles =
            ui::ParticlesAssetCollection::GetCurrencyRewardParticles(_reward->Currency())) {
      // The effect appears at the collect icon, or at the popup itself when there is none.
      host::Transform* at = _collectIcon ? &_collectIcon->gameObject().transform() : &gameObject().transform();
      ui::SpawnedParticles& effect = host::Instantiate(*particles, at);
      effect.gameObject().transform().SetPosition(at->position());
      effect.Play();
    }
  }
  ui::AudioManager::PlayClip(ui::Clip::QuestComplete, false, 1.0f, 0.0f);
  if (_collectParticles) _collectParticles->Play();
  if (ui::tweening::Tweener* tweener = _collectTweener.get()) {
    tweener->StopAndReset(false);
    tweener->Play();
    while (tweener->IsPlaying()) co_yield host::NextFrame{};
  }
  co_yield host::Seconds{0.5};
  // Has to come before the close, since OnPopupClosed clears the action.
  RunCollectActionOnce();
  // Must stay the last step: closing leads to OnPopupClosed, which stops and drops this very
  // routine.
  ForceClose();
}

void CollectVideoMultipliedRewardPopup::OnPopupClosed() {
  // The routines stop before the reward is dropped, so none of them goes on against an empty popup
  // or runs the collect action later.
  if (_doubleRoutine) StopRoutine(*_doubleRoutine);
  _doubleRoutine.reset();
  if (_collectRoutine) StopRoutine(*_collectRoutine);
  _collectRoutine.reset();
  SetActive(_badgeObject, false);
  if (_flutteringImageSystem) _flutteringImageSystem->Stop();
  if (_discountTextTweener) _discountTextTweener->StopTweening();
  if (ui::buttons::WatchVideoButton* watch = _nonVipWatchVideoButton.get()) {
    watch->Hide();
    watch->Deinitialize();
  }
  // A video still playing finds a different reward here when it answers, and its callback returns
  // without touching the popup.
  _reward = nullptr;
  // Cleared without being run: whoever wants the reward collected must have called
  // RunCollectActionOnce before the close.
  _onCollect = nullptr;
  for (const auto& animation : _vipAnimations) {
    if (animation) animation->Hide();
  }
  ToggleableInteractionPopup::OnPopupClosed();
}

void CollectVideoMultipliedRewardPopup::OnDestroy() {
  _clicks.clear();
  _reward = nullptr;
  _onCollect = nullptr;
  ToggleableInteractionPopup::OnDestroy();
}

namespace {

// Hands back two things: the component that handles the video as the result, and through button
// the plain button, whose clicks the popup binds and which it lists among its buttons.
ui::buttons::WatchVideoButton& BuildWatchVideoButton(host::GameObject& parent, host::Button*& button) {
  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& vrn = parts::Button("WatchVideoButton", parent, label, {360, 120}, {0, 0}, "double");
  button = &vrn;
  ui::buttons::WatchVideoButtonSettings settings;
  settings.button = &vrn;
  settings.defaultIcon = &parts::Picture("VideoIcon", vrn.gameObject(), {60, 60}, {-130, 0}).gameObject();
  host::GameObject& spinner = parts::Picture("Spinner", vrn.gameObject(), {60, 60}, {-130, 0}).gameObject();
  // Hidden from the start, so it doesn't lie over the video icon, which has the same place and
  // size.
  spinner.SetActive(false);
  settings.spinnerIcon = &spinner;
  settings.defaultText = &label->gameObject();
  return vrn.gameObject().Add<ui::buttons::WatchVideoButton>(settings);
}

ui::FlutteringImageTemplate FlutteringIcon(ui::FlutteringImageType type, foundation::CurrencyType currency) {
  // The object is built by the lambda when the template is instantiated, after this function has
  // returned, so currency is captured by value.
  auto icon = std::make_shared<const host::Template<ui::FlutteringImage>>(
      "FlutteringIcon", [currency]() -> ui::FlutteringImage& {
        host::GameObject& object = host::GameObject::Create("FlutteringIcon");
        host::RectTransform::Ensure(object).SetSizeDelta({80, 80});
        auto& image = object.Add<host::Image>();
        image.SetSprite(
            ui::CurrencySpriteAssetCollection::ContainsAsset(currency)
                ? ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, ui::CurrencySpriteSize::Medium)
                : nullptr);
        auto& fluttering = object.Add<ui::ScaleFlutteringImage>();
        fluttering._image = &image;
        return fluttering;
      });
  return {std::move(icon), type};
}

}  // namespace

CollectVideoMultipliedRewardPopup& CollectVideoMultipliedRewardPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("CollectVideoMultipliedRewardPopup", {900, 1100});
  auto& popup = frame.root.Add<CollectVideoMultipliedRewardPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;

  host::GameObject& flutter = parts::Element("Fluttering", panel, {900, 1100});
  auto& system = flutter.Add<ui::FlutteringImageSystem>();
  using FT = ui::FlutteringImageType;
  using CT = foundation::CurrencyType;
  // UpdateLook picks what flutters by the currency's name; these six kinds have an icon here.
  system._flutteringImageTemplates = {FlutteringIcon(FT::Cash, CT::Cash),
                                      FlutteringIcon(FT::Gold, CT::Gold),
                                      FlutteringIcon(FT::XP, CT::XP),
                                      FlutteringIcon(FT::BasicToken, CT::BasicToken),
                                      FlutteringIcon(FT::ExploreToken, CT::ExploreToken),
                                      FlutteringIcon(FT::WildToken, CT::WildToken)};
  popup._flutteringImageSystem = &system;

  parts::Label("Title", panel, {700, 90}, {0, 460}, "collect");
  popup._collectIcon = &parts::Picture("CollectIcon", panel, {260, 260}, {0, 200});
  popup._currencyIcon = &parts::Picture("CurrencyIcon", panel, {120, 120}, {-120, 20});
  ui::VRNText& amount = parts::Label("Amount", panel, {300, 90}, {80, 20});
  popup._currencyAmount = &amount;
  // Writes to the same text as ShowAmount, so the counting and the direct setting share one label.
  auto& number = amount.gameObject().Add<ui::NumberTweenHelper>();
  number._text = &amount;
  popup._discountTextTweener = &number;
  popup._collectParticles = &parts::Element("CollectParticles", panel, {10, 10}, {0, 200}).Add<host::ParticleSystem>();
  // Used by both animations: it bumps the icon after the counting and again on collecting, where
  // the routine waits for it to end.
  popup._collectTweener =
      &parts::ScaleTweener("CollectTween", panel, popup._collectIcon->gameObject().transform(), 1.2f, 1.0f, 0.3f);

  host::GameObject& badge = parts::Element("Badge", panel, {120, 80}, {170, 300});
  badge.Add<host::Image>();
  popup._badgeObject = &badge;
  popup._badgeText = &parts::Label("BadgeText", badge, {120, 80});
  // The tweener sits under the panel and not under the badge, so hiding the badge doesn't
  // deactivate the tweener's own object.
  popup._badgeTweener = &parts::ScaleTweener("BadgeTween", panel, badge.transform(), 0.0f, 1.0f, 0.25f);
  badge.SetActive(false);

  ui::VRNText* label = nullptr;
  host::GameObject& nonVip = parts::Element("NonVIPDouble", panel, {700, 140}, {0, -160});
  host::Button* watchButton = nullptr;
  popup._nonVipWatchVideoButton = &BuildWatchVideoButton(nonVip, watchButton);
  popup._watchVideoButtonButton = watchButton;
  popup._nonVipDoubleGroup = &nonVip;

  // Has the same place and size as the video group; UpdateLook shows at most one of the two, as
  // one needs a VIP and the other a player who isn't.
  host::GameObject& vipDouble = parts::Element("VIPDouble", panel, {700, 140}, {0, -160});
  ui::buttons::VRNButton& doubleNow = parts::Button("DoubleNowButton", vipDouble, label, {360, 120}, {0, 0}, "double");
  popup._vipDoubleGroup = &vipDouble;

  host::GameObject& becomeVip = parts::Element("BecomeVIP", panel, {700, 120}, {0, -300});
  ui::buttons::VRNButton& becomeVipButton =
      parts::Button("BecomeVIPButton", becomeVip, label, {360, 100}, {0, 0}, "become_vip");
  auto& vipAnimation = parts::Element("VIPAnimation", becomeVip, {80, 80}, {-220, 0}).Add<ui::widgets::VIPAnimation>();
  popup._vipAnimations.emplace_back(&vipAnimation);
  popup._becomeVipGroup = &becomeVip;

  ui::buttons::VRNButton& blue = parts::Button("CollectButton", panel, label, {360, 120}, {0, -440}, "collect");
  popup._blueCollectButton = &blue;
  ui::buttons::VRNButton& green = parts::Button("BigCollectButton", panel, label, {460, 140}, {0, -440}, "collect");
  // Shares its position with the blue button. The green one starts hidden, and UpdateLook swaps
  // them once the reward is multiplied.
  green.gameObject().SetActive(false);
  popup._bigGreenCollectButton = &green.gameObject();

  ui::VRNText* closeLabel = nullptr;
  ui::buttons::VRNButton& close = parts::Button("CloseButton", panel, closeLabel, {90, 90}, {400, 500});
  popup._closeButton = &close;

  popup._collectButtons = {host::Ref<host::Button>(blue), host::Ref<host::Button>(green)};
  popup._instantButtons = {host::Ref<host::Button>(doubleNow), host::Ref<host::Button>(becomeVipButton)};
  popup._buttons = {host::Ref<host::Selectable>(blue), host::Ref<host::Selectable>(green),
                    host::Ref<host::Selectable>(*watchButton), host::Ref<host::Selectable>(doubleNow),
                    host::Ref<host::Selectable>(becomeVipButton)};
  return popup;
}

popups::PopupTemplate CollectVideoMultipliedRewardPopup::Template() {
  return popups::PopupTemplate::Of<CollectVideoMultipliedRewardPopup>(&CollectVideoMultipliedRewardPopup::Build);
}

// ---- the watch-video question ----

void WatchVideoAdConfirmationPopup::Initialize(popups::PopupModel& model,
                                               const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  if (_watchButton && !_watchClicked.Active()) {
    _watchClicked = host::EventSubscription<>::WhileAlive(*_watchButton, _watchButton->onClick,
                                                          {this, &WatchVideoAdConfirmationPopup::OnWatchClicked});
  }
  if (_closeButton && !_closeClicked.Active()) {
    // The cast makes the object match the class named in the method pointer, so the click runs the
    // base popup's plain close.
    _closeClicked = host::EventSubscription<>::WhileAlive(
        *_closeButton, _closeButton->onClick, {static_cast<popups::Popup*>(this), &popups::Popup::OnCloseClicked});
  }
}

void WatchVideoAdConfirmationPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto question = GetRequest<app::WatchVideoAdConfirmationPopupRequest>();
  // Taken anew for each question; null when the request is of another kind, and then a click on
  // the watch button just closes the popup.
  _callback = question ? question->Callback : nullptr;
  if (!question) return;
  if (_rewardText) {
    _rewardText->SetLocalizedString(
        foundation::EnumExtensions::ToLocalization(question->Reward.ToCurrencyType(), true));
  }
  if (_rewardImage) _rewardImage->SetSprite(LargeSprite(question->Reward));
}

void WatchVideoAdConfirmationPopup::OnWatchClicked() {
  if (!IsOpen()) return;
  // Moved out first, because closing clears _callback. It runs after the close has been asked for,
  // so whatever it starts doesn't find this question still waiting for an answer.
  std::function<void()> callback = std::move(_callback);
  _callback = nullptr;
  ClosePopup(!CanPlayCloseAnimation());
  if (callback) callback();
}

void WatchVideoAdConfirmationPopup::OnPopupClosed() {
  // Closing without the watch button drops the callback unrun, so the requester isn't told of a
  // refusal.
  _callback = nullptr;
  Popup::OnPopupClosed();
}

void WatchVideoAdConfirmationPopup::OnDestroy() {
  // Releases whatever the callback holds, even when the popup is destroyed without having been
  // closed.
  _callback = nullptr;
  _watchClicked.Reset();
  _closeClicked.Reset();
  Popup::OnDestroy();
}

WatchVideoAdConfirmationPopup& WatchVideoAdConfirmationPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("WatchVideoAdConfirmationPopup", {800, 700});
  auto& popup = frame.root.Add<WatchVideoAdConfirmationPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {700, 90}, {0, 260}, "watch_video_ad_confirmation_title");
  popup._rewardImage = &parts::Picture("RewardImage", panel, {200, 200}, {0, 60});
  popup._rewardText = &parts::Label("RewardText", panel, {600, 70}, {0, -90});
  // One variable serves both buttons, because neither label is written to later.
  ui::VRNText* label = nullptr;
  popup._watchButton = &parts::Button("WatchButton", panel, label, {360, 120}, {0, -250}, "watch_video");
  popup._closeButton = &parts::Button("CloseButton", panel, label, {90, 90}, {350, 300});
  return popup;
}

popups::PopupTemplate WatchVideoAdConfirmationPopup::Template() {
  return popups::PopupTemplate::Of<WatchVideoAdConfirmationPopup>(&WatchVideoAdConfirmationPopup::Build);
}

}  // namespace fernwake::views
