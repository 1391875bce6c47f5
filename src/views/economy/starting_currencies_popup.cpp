/*
 * Shows two rewards and lets the player double each before collecting both. A click in a reward
 * view multiplies its VideoMultipliedReward, with or without a video, and both ways go on to
 * DoubledSequence, which calls back into the popup to refresh the number, icon, particles and
 * rays. The reward objects belong to the manager and are the state that views and popup share:
 * each side reads the current amount and IsMultiplied from them instead of keeping a copy.
 * Initialize has to come before Show, which returns at once without a reward.
 */
#include "views/economy/starting_currencies_popup.h"

#include "views/economy/template_parts.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/presentation_collections.h"
#include "ui/particles/particles_asset_collection.h"

namespace fernwake::views {
using namespace economy;

using foundation::Localization;

// ---- one reward ----

void StartingCurrenciesMultipliedRewardView::Initialize(VideoMultipliedReward& reward,
                                                        std::function<void()> onRewardChanged) {
  _reward = &reward;
  _onRewardChanged = std::move(onRewardChanged);
  // Remembers the tweener's own loop setting, since DoubledSequence switches looping off and Show
  // has to put it back. It must be read before the first doubling.
  if (_doublingTweener) _doublingLoops = _doublingTweener->Loop();
  if (_badgeText) {
    _badgeText->SetLocalizedString(
        Localization::Format(Localization::Key(BadgeKey), {Localization::Integer(BadgeMultiplier)}));
  }
  // An active subscription is kept, so initializing the view again doesn't make one click count
  // twice.
  if (_doubleButton && !_doubleClicked.Active()) {
    _doubleClicked = host::EventSubscription<>::WhileAlive(
        *_doubleButton, _doubleButton->onClick, {this, &StartingCurrenciesMultipliedRewardView::OnDoubleButtonClicked});
  }
}

// Rebuilds the whole look from IsMultiplied, so it can be called for every opening whatever state
// the last one left behind.
void StartingCurrenciesMultipliedRewardView::Show(const std::shared_ptr<app::PopupSequence>&) {
  if (_reward == nullptr) return;
  const bool multiplied = _reward->IsMultiplied();
  // A sequence left from an earlier opening would otherwise go on and play its checkmark over the
  // fresh look.
  if (_doubledSequence) StopRoutine(*_doubledSequence);
  _doubledSequence.reset();
  if (ui::tweening::Tweener* doubling = _doublingTweener.get()) {
    doubling->SetLoop(_doublingLoops);
    doubling->StopAndReset(false);
    if (!multiplied) doubling->Play();
  }
  if (_doubleButton) _doubleButton->SetInteractable(!multiplied);
  if (_flyingCurrencyTweener) _flyingCurrencyTweener->StopAndReset(false);
  // Gets the multiplied flag where the other tweeners get a fixed false, so a reward that is
  // already doubled opens with its checkmark settled instead of playing it again.
  if (_checkmarkTweener) _checkmarkTweener->StopAndReset(multiplied);
}

void StartingCurrenciesMultipliedRewardView::OnDoubleButtonClicked() {
  if (_reward == nullptr) return;
  // Switched off before anything is asked, so a second click can't start another doubling while
  // the video plays. After a success it stays off; an unwatched video switches it back on in
  // OnVideoWatched.
  if (_doubleButton) _doubleButton->SetInteractable(false);
  if (_reward->CanMultiply()) {
    // The video may answer long after the click, so the callback holds a checked reference instead
    // of a bare this.
    host::Ref<StartingCurrenciesMultipliedRewardView> self(*this);
    _reward->MultiplyWithVideo([self](bool watched) {
      if (self) self->OnVideoWatched(watched);
    });
    return;
  }
  // No video to watch: the offer doubles for free.
  _reward->MultiplyWithoutVideo(true);
  StartDoubledSequence();
}

void StartingCurrenciesMultipliedRewardView::OnVideoWatched(bool watched) {
  if (!watched) {
    if (_doubleButton) _doubleButton->SetInteractable(true);
    return;
  }
  StartDoubledSequence();
}

void StartingCurrenciesMultipliedRewardView::StartDoubledSequence() {
  // A video that reports back once the popup has closed has doubled the reward; the next opening
  // shows it doubled.
  if (!gameObject().activeInHierarchy()) return;
  // Two sequences at once would each report the change, and the popup would play its effects and
  // sound twice.
  if (_doubledSequence) StopRoutine(*_doubledSequence);
  _doubledSequence = DoubledSequence();
  StartRoutine(*_doubledSequence);
}

// Plays the doubling in order: flying currency, report to the popup, checkmark. The reward itself
// is already multiplied when this starts, so stopping the routine early costs the player only the
// show.
host::Routine StartingCurrenciesMultipliedRewardView::DoubledSequence() {
  // Looping is switched off instead of resetting the tweener, so the pulse isn't cut back to its
  // start in the middle of a beat.
  if (_doublingTweener) _doublingTweener->SetLoop(false);
  float wait = 0;
  if (ui::tweening::Tweener* flying = _flyingCurrencyTweener.get()) {
    flying->StopAndReset(false);
    flying->Play();
    // The template's flying tween lasts 0.6 seconds without delay, so the popup hears of the
    // change about 0.6 seconds after the start. Without a tweener the wait stays 0 and the report
    // still follows.
    wait = flying->AnimationTime();
  }
  co_yield host::RealSeconds{wait};
  // Reaches OnCashChanged or OnGoldChanged, which read the new amount from the reward.
  if (_onRewardChanged) _onRewardChanged();
  if (_checkmarkTweener) {
    _checkmarkTweener->StopAndReset(false);
    _checkmarkTweener->Play();
  }
}

void StartingCurrenciesMultipliedRewardView::OnDestroy() {
  _doubleClicked.Reset();
  host::Behaviour::OnDestroy();
}

// ---- the popup ----

void StartingCurrenciesPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _manager = model.StartingCurrenciesManager();
  _tutorialManager = model.TutorialManager();
  // Without a manager the reward views stay unbound; OnPopupOpen and the other users of _manager
  // check for null as well.
  if (_manager == nullptr) {
    host::EngineLog::Error("[StartingCurrenciesPopup] No running game holds the starting currencies");
  } else {
    // Each view gets a callback of its own, which is how the popup knows whose number and icon to
    // animate.
    if (_cashRewardView) _cashRewardView->Initialize(_manager->StartingCashReward(), [this] { OnCashChanged(); });
    if (_goldRewardView) _goldRewardView->Initialize(_manager->StartingGoldReward(), [this] { OnGoldChanged(); });
  }
  if (_collectButton && !_collectClicked.Active()) {
    _collectClicked = host::EventSubscription<>::WhileAlive(*_collectButton, _collectButton->onClick,
                                                            {this, &StartingCurrenciesPopup::OnCollectClicked});
  }
}

void StartingCurrenciesPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  if (_tutorialManager != nullptr && _tutorialCharacterImage) {
    // The picture is replaced only when the collection has a sprite for the character; otherwise
    // the current one stays.
    if (auto sprite = ui::TutorialCharacterSpriteAssetCollection::GetAsset(_tutorialManager->TutorialCharacterType())) {
      _tutorialCharacterImage->SetSprite(std::move(sprite));
    }
  }
  if (_manager == nullptr) return;
  VideoMultipliedReward& cash = _manager->StartingCashReward();
  VideoMultipliedReward& gold = _manager->StartingGoldReward();
  // One reward with a video is enough to show the offer for both. If cash has one and gold has
  // none, both views appear and a click on gold's button takes the free path in
  // OnDoubleButtonClicked.
  const bool offer = cash.CanMultiply() || gold.CanMultiply();
  if (_doublingContainer) _doublingContainer->SetActive(offer);
  if (_subtitle) _subtitle->SetActive(offer);
  if (!offer) {
    cash.MultiplyWithoutVideo(false);
    gold.MultiplyWithoutVideo(false);
  } else {
    const std::shared_ptr<app::PopupSequence> sequence = request ? request->ParentPopupSequence() : nullptr;
    if (_cashRewardView) _cashRewardView->Show(sequence);
    if (_goldRewardView) _goldRewardView->Show(sequence);
  }
  // Equal ends and a duration of 0 set the number without counting. This has to follow the branch
  // above: when a starting 500 has just been doubled there, the popup opens at 1000.
  if (_cashNumber)
    _cashNumber->TweenTo(foundation::decimal(cash.Currency().Value()), foundation::decimal(cash.Currency().Value()),
                         0.0f);
  if (_goldNumber)
    _goldNumber->TweenTo(foundation::decimal(gold.Currency().Value()), foundation::decimal(gold.Currency().Value()),
                         0.0f);
  UpdateRaysAndCollectButton();
}

void StartingCurrenciesPopup::OnCollectClicked() {
  if (!IsOpen()) return;
  // Paid before the close begins. The IsOpen check above keeps a click on a popup that is no
  // longer open from collecting again.
  if (_manager != nullptr) _manager->CollectAllCurrencies();
  ClosePopup(!CanPlayCloseAnimation());
  ui::AudioManager::PlayClip(ui::Clip::ChestCollect, false, 1.0f, 0.0f);
}

void StartingCurrenciesPopup::OnCashChanged() {
  if (_manager != nullptr)
    OnRewardDoubled(_manager->StartingCashReward(), _cashNumber.get(), _cashIconTweener.get(), _cashIcon.get());
}

void StartingCurrenciesPopup::OnGoldChanged() {
  if (_manager != nullptr)
    OnRewardDoubled(_manager->StartingGoldReward(), _goldNumber.get(), _goldIconTweener.get(), _goldIcon.get());
}

// Shared by both rewards. Each widget may be missing, so each part is tested by itself and the
// rest still plays.
void StartingCurrenciesPopup::OnRewardDoubled(VideoMultipliedReward& reward, ui::NumberTweenHelper* number,
                                              ui::tweening::Tweener* iconTweener, host::Image* icon) {
  // Only the target is given, so the number counts on from what it shows; OnPopupOpen passes both
  // ends because it wants no counting.
  if (number != nullptr) number->TweenTo(foundation::decimal(reward.Currency().Value()));
  if (iconTweener != nullptr) {
    iconTweener->StopAndReset(false);
    iconTweener->Play();
  }
  if (ui::ParticlesTemplatePtr particles =
          ui::ParticlesAssetCollection::GetCurrencyRewardParticles(reward.Currency())) {
    // Without an icon the effect appears at the popup's own position.
    host::Transform* at = icon != nullptr ? &icon->gameObject().transform() : &gameObject().transform();
    ui::SpawnedParticles& effect = host::Instantiate(*particles, at);
    effect.gameObject().transform().SetPosition(at->position());
    effect.Play();
  }
  UpdateRaysAndCollectButton();
  ui::AudioManager::PlayClip(ui::Clip::QuestComplete, false, 1.0f, 0.0f);
}

// The rays reward doubling everything: with cash doubled and gold not, both is false and they stay
// hidden. Runs on opening as well as after each doubling, so a popup that opens with both doubled
// shows them at once.
void StartingCurrenciesPopup::UpdateRaysAndCollectButton() {
  const bool both = _manager != nullptr && _manager->StartingCashReward().IsMultiplied() &&
                    _manager->StartingGoldReward().IsMultiplied();
  // Activated before the tweeners start, because the template places both rays tweeners under this
  // object.
  if (_raysObject) _raysObject->SetActive(both);
  if (!both) return;
  for (ui::tweening::Tweener* tweener : {_raysInTweener.get(), _raysTweener.get(), _collectButtonTweener.get()}) {
    // Tweeners that are already running are left alone, so a repeated call doesn't make the rays
    // jump back.
    if (tweener != nullptr && !tweener->IsPlaying()) tweener->PlayFromStart();
  }
}

// ---- template ----

namespace {

StartingCurrenciesMultipliedRewardView& BuildRewardView(const std::string& name, host::GameObject& parent,
                                                        host::Vector2 position) {
  host::GameObject& root = parts::Element(name, parent, {380, 200}, position);
  auto& view = root.Add<StartingCurrenciesMultipliedRewardView>();
  ui::VRNText* label = nullptr;
  view._doubleButton = &parts::Button("DoubleButton", root, label, {300, 100}, {0, -40}, "double");
  view._badgeText = &parts::Label("Badge", root, {100, 60}, {140, 60});
  // The pulse is an element of its own, so the looping tween leaves the button's scale untouched.
  host::GameObject& pulse = parts::Element("Pulse", root, {300, 100}, {0, -40});
  view._doublingTweener = &parts::ScaleTweener("DoublingTween", root, pulse.transform(), 1.0f, 1.1f, 0.6f, true);
  host::GameObject& flyer = parts::Element("FlyingCurrency", root, {80, 80});
  view._flyingCurrencyTweener = &parts::ScaleTweener("FlyingTween", root, flyer.transform(), 0.5f, 1.0f, 0.6f);
  host::Image& check = parts::Picture("Checkmark", root, {80, 80}, {140, -40});
  view._checkmarkTweener =
      &parts::ScaleTweener("CheckmarkTween", root, check.gameObject().transform(), 0.0f, 1.0f, 0.3f);
  return view;
}

}  // namespace

StartingCurrenciesPopup& StartingCurrenciesPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("StartingCurrenciesPopup");
  auto& popup = frame.root.Add<StartingCurrenciesPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._tutorialCharacterImage = &parts::Picture("TutorialCharacter", panel, {300, 400}, {-250, 350});
  // The default character stands in until OnPopupOpen finds the player's own; if the collection
  // lacks it, the picture has no sprite.
  popup._tutorialCharacterImage->SetSprite(
      ui::TutorialCharacterSpriteAssetCollection::ContainsAsset(foundation::TutorialCharacterType::IlvenaDefault)
          ? ui::TutorialCharacterSpriteAssetCollection::GetAsset(foundation::TutorialCharacterType::IlvenaDefault)
          : nullptr);
  parts::Label("Title", panel, {600, 80}, {100, 500}, "starting_currencies_title");
  popup._subtitle =
      &parts::Label("Subtitle", panel, {600, 60}, {100, 420}, "starting_currencies_subtitle").gameObject();

  // Lets one loop build both amounts, which differ in name, currency and position; the branch at
  // the loop's end puts the parts into the matching members.
  struct Amount {
    const char* name;
    foundation::CurrencyType type;
    host::Vector2 position;
  };
  for (const Amount& a : {Amount{"Cash", foundation::CurrencyType::Cash, {-200, 150}},
                          Amount{"Gold", foundation::CurrencyType::Gold, {200, 150}}}) {
    host::GameObject& amount = parts::Element(std::string(a.name) + "Amount", panel, {300, 200}, a.position);
    host::Image& icon = parts::Picture("Icon", amount, {120, 120}, {0, 40});
    icon.SetSprite(ui::CurrencySpriteAssetCollection::ContainsAsset(a.type)
                       ? ui::CurrencySpriteAssetCollection::GetCurrencySprite(a.type, ui::CurrencySpriteSize::Large)
                       : nullptr);
    ui::VRNText& text = parts::Label("Number", amount, {300, 70}, {0, -60});
    auto& number = amount.Add<ui::NumberTweenHelper>();
    number._text = &text;
    ui::tweening::Tweener& bump =
        parts::ScaleTweener("IconTween", amount, icon.gameObject().transform(), 1.3f, 1.0f, 0.3f);
    if (a.type == foundation::CurrencyType::Cash) {
      popup._cashIcon = &icon;
      popup._cashNumber = &number;
      popup._cashIconTweener = &bump;
    } else {
      popup._goldIcon = &icon;
      popup._goldNumber = &number;
      popup._goldIconTweener = &bump;
    }
  }

  host::GameObject& doubling = parts::Element("Doubling", panel, {900, 220}, {0, -120});
  popup._doublingContainer = &doubling;
  popup._cashRewardView = &BuildRewardView("CashDoubling", doubling, {-200, 0});
  popup._goldRewardView = &BuildRewardView("GoldDoubling", doubling, {200, 0});

  host::GameObject& rays = parts::Element("Rays", panel, {800, 800});
  // Hidden until UpdateRaysAndCollectButton finds both rewards doubled.
  rays.SetActive(false);
  popup._raysObject = &rays;
  host::Image& raysPicture = parts::Picture("RaysPicture", rays, {800, 800});
  popup._raysInTweener =
      &parts::ScaleTweener("RaysInTween", rays, raysPicture.gameObject().transform(), 0.0f, 1.0f, 0.4f);
  // Both tweeners scale the same picture. The delay of 0.4 matches the length of the first one, so
  // the loop between 1 and 1.05 takes over when the growth from 0 to 1 is done.
  popup._raysTweener =
      &parts::ScaleTweener("RaysTween", rays, raysPicture.gameObject().transform(), 1.0f, 1.05f, 1.0f, true, 0.4f);

  ui::VRNText* collectLabel = nullptr;
  popup._collectButton = &parts::Button("CollectButton", panel, collectLabel, {360, 120}, {0, -450}, "collect");
  popup._collectButtonTweener = &parts::ScaleTweener("CollectButtonTween", panel,
                                                     popup._collectButton->gameObject().transform(), 1.0f, 1.1f, 0.3f);
  return popup;
}

popups::PopupTemplate StartingCurrenciesPopup::Template() {
  return popups::PopupTemplate::Of<StartingCurrenciesPopup>(&StartingCurrenciesPopup::Build);
}

}  // namespace fernwake::views
