/*
 * Runs the gift shop popup on top of a round that the gift shop manager owns. A press goes to the
 * manager, and its state-change event comes back to OnStateChanged, which repaints the controls,
 * fills the boxes and moves them to the look of the new state. Timed steps are routines kept in
 * _sequence that call the manager when their delay ends. Subscriptions to the manager and the
 * balance last from opening to closing, while button subscriptions and boxes stay until the popup
 * is destroyed. Build() and the Template() functions assemble the objects and fill the fields the
 * other methods read.
 */
#include "views/economy/gift_shop_popup.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "popups/template_parts.h"
#include "ui/flying/currency_animator.h"
#include "ui/collections/presentation_collections.h"
#include "views/economy/template_parts.h"

namespace fernwake::views {
using namespace economy;

using buildings::GiftShopState;

namespace {

// Ties a box state to the trigger that SetState fires and to the animator state that trigger leads
// to.
struct MappedBoxState {
  GiftBoxView::State state;
  const char* trigger;
  const char* name;
};
// SetState and AnimatorController() both read this table, so a trigger renamed here stays matched
// on both sides. The name column must equal a state added in AnimatorController().
constexpr std::array<MappedBoxState, 4> kBoxStates{{{GiftBoxView::State::Hidden, "reset", "Hidden"},
                                                    {GiftBoxView::State::Drop, "drop", "Drop"},
                                                    {GiftBoxView::State::Open, "open", "Open"},
                                                    {GiftBoxView::State::MoveUp, "moveup", "MoveUp"}}};

// An empty reference is skipped, so callers can pass optional parts without testing them first.
void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Switches the component's whole game object, so whatever hangs under it disappears as well.
template <class C>
void SetActive(const host::Ref<C>& component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

}  // namespace

// ---- GiftBoxView

void GiftBoxView::Initialize(foundation::GiftBoxType giftBoxType, ClickCallback clicked, int32_t index,
                             app::Reward reward, const app::FeatureFlagProperties* featureFlags) {
  // Boxes are reused from round to round, so this can run many times on one box. It replaces the
  // callback, index and reward but leaves _currentState and _isChosen alone; OnStateChanged sets
  // those afterwards.
  _clicked = std::move(clicked);
  _index = index;
  _reward = std::move(reward);
  _featureFlags = featureFlags;
  // A type without settings ends up with empty sprites instead of asking the collection for an
  // asset it lacks.
  const bool known = ui::GiftBoxSettingsAssetCollection::ContainsAsset(giftBoxType);
  const auto settings = known ? ui::GiftBoxSettingsAssetCollection::GetAsset(giftBoxType) : nullptr;
  if (_boxTopImage) _boxTopImage->SetSprite(settings ? settings->TopSprite : nullptr);
  if (_boxBottomImage) _boxBottomImage->SetSprite(settings ? settings->BottomSprite : nullptr);
  // Subscribed once per box. The handler reads _clicked at the moment of the click, so a later
  // Initialize can swap the callback without a second subscription, which would report each tap
  // twice.
  if (!_click && _button) {
    _click = host::EventSubscription<>::WhileAlive(*_button, _button->onClick, [this] { OnClicked(); });
  }
  UpdateVisuals();
}

// Asking for the current state does nothing, so repaints don't restart an animation. PreStart and
// ChooseGift both ask for Drop, for example, and a box that is already down stays where it is. A
// new box starts at None, so its first real state always gets through.
void GiftBoxView::SetState(State state) {
  if (state == _currentState) return;
  if (host::Animator* animator = _animator.get()) {
    // The other triggers are cleared so that one not yet consumed can't fire later and pull the
    // box into an old state. ShowReward and HideReward match no entry, so for them all four are
    // cleared and none is set.
    for (const MappedBoxState& mapped : kBoxStates) {
      if (mapped.state == state) {
        animator->SetTrigger(mapped.trigger);
      } else {
        animator->ResetTrigger(mapped.trigger);
      }
    }
  }
  ui::tweening::Tweener* tweener = _rewardsTweener.get();
  // A running tween is stopped before a new direction starts, so showing and hiding the reward
  // don't overlap.
  if (tweener && tweener->IsPlaying()) tweener->Stop();
  if (tweener && state == State::ShowReward) tweener->Play();
  // The chosen box is Hidden while the others show their rewards, so it has nothing on screen to
  // shrink. Without the Hidden test, Try Again would play its reward tween backwards too.
  if (tweener && state == State::HideReward && _currentState != State::Hidden) tweener->PlayReverse();
  if (host::ParticleSystem* particles = _openingParticles.get(); particles && state == State::MoveUp) particles->Play();
  // Assigned only here because the tests above need the previous state, while UpdateVisuals needs
  // the new one.
  _currentState = state;
  UpdateVisuals();
}

// The flag is kept in the button, and UpdateVisuals reads it back through Interactable(). A box
// without a button therefore counts as not interactable.
void GiftBoxView::SetInteractable(bool interactable) {
  if (_button) _button->SetInteractable(interactable);
  UpdateVisuals();
}

// A chosen box keeps its colours while locked and never shows its own reward in place.
void GiftBoxView::SetChosen(bool chosen) {
  _isChosen = chosen;
  UpdateVisuals();
}

void GiftBoxView::OnClicked() {
  // The callback is empty before Initialize and after OnDestroy.
  if (_clicked) _clicked(_index);
}

void GiftBoxView::UpdateVisuals() {
  // HideReward still counts as revealed, so the reward stays active while its tween shrinks it and
  // the box doesn't reappear behind it.
  const bool revealed = _currentState == State::ShowReward || _currentState == State::HideReward;
  SetActive(_boxContainer, !(_currentState == State::Hidden || revealed));
  const bool showReward = !_isChosen && revealed;
  SetActive(_rewardCurrencyView, showReward);
  SetActive(_rewardNameText, showReward);
  // Only the first currency of a reward is shown; the count makes sure there is one at position 0.
  if (showReward && _reward.Currencies().KeyCount() > 0) {
    const app::Currency first = _reward.Currencies().GetCurrency(0);
    if (_rewardCurrencyView) _rewardCurrencyView->Initialize(first);
    if (_rewardNameText) {
      _rewardNameText->SetLocalizedString(
          foundation::EnumExtensions::ToLocalization(first.ToCurrencyType(), first.Value() > 1));
    }
  }
  // After a tap all six boxes are locked, but the picked one is chosen: five turn grey and one
  // keeps its colours. Without feature flags nothing turns grey.
  const bool grey = !Interactable() && !_isChosen && _featureFlags && _featureFlags->GiftShopGrayscaleEnabled();
  const ui::MaterialPtr material =
      ui::MaterialAssetCollection::GetAsset(grey ? ui::MaterialType::UITransparentGreyscale : ui::MaterialType::UITransparent);
  if (_boxTopImage) _boxTopImage->SetMaterial(material);
  if (_boxBottomImage) _boxBottomImage->SetMaterial(material);
}

// The click subscription goes before the callback it calls. The callback captures the popup, so it
// must not outlive the box's use.
void GiftBoxView::OnDestroy() {
  _click.reset();
  _clicked = nullptr;
  host::Behaviour::OnDestroy();
}

std::shared_ptr<const host::AnimatorController> GiftBoxView::AnimatorController() {
  // Built on first use and then shared by all boxes; it is const, so no box can change it for the
  // others.
  static const std::shared_ptr<const host::AnimatorController> controller = [] {
    auto c = std::make_shared<host::AnimatorController>();
    c->name = "GiftBoxView";
    c->AddState("Hidden", 0);
    c->AddState("Drop", 0.5f);
    c->AddState("Open", 0.6f);
    c->AddState("MoveUp", 0.6f);
    for (const MappedBoxState& mapped : kBoxStates) {
      c->AddTrigger(mapped.trigger);
      // The source name is left empty and the target comes from the table, so each trigger has
      // exactly one transition.
      c->AddTransition({"", mapped.trigger, mapped.name});
    }
    // Matches a box that has not dropped yet.
    c->SetDefaultState("Hidden");
    return std::shared_ptr<const host::AnimatorController>(std::move(c));
  }();
  return controller;
}

host::Template<GiftBoxView> GiftBoxView::Template() {
  // The builder wires by hand the references that the methods above read.
  return host::Template<GiftBoxView>("GiftBoxView", []() -> GiftBoxView& {
    host::GameObject& root = host::GameObject::Create("GiftBox");
    host::RectTransform::Ensure(root).SetSizeDelta({280, 300});
    root.Add<host::LayoutElement>().SetPreferredWidth(280);
    auto& view = root.Add<GiftBoxView>();
    host::GameObject& container = parts::Element("Box", root, {260, 260}, {0, 10});
    view._boxContainer = &container;
    auto& animator = container.Add<host::Animator>();
    // The animator sits on the container that UpdateVisuals switches off. The button, the reward
    // and the tweener's target hang under the root instead, so the reward can show while the box
    // is gone.
    animator.SetController(AnimatorController());
    view._animator = &animator;
    view._boxBottomImage = &parts::Picture("BoxBottom", container, {220, 160}, {0, -40});
    view._boxTopImage = &parts::Picture("BoxTop", container, {240, 100}, {0, 70});
    // parts::Button hands its label back through this reference; the box has no use for it.
    ui::VRNText* label = nullptr;
    view._button = &parts::Button("BoxButton", root, label, {260, 280});
    host::GameObject& reward = parts::Element("Reward", root, {260, 260}, {0, 10});
    auto& currency = reward.Add<ui::CurrencyView>();
    currency._icon = &parts::Picture("Icon", reward, {140, 140}, {0, 40});
    currency._amountText = &parts::Label("Amount", reward, {260, 60}, {0, -60});
    view._rewardCurrencyView = &currency;
    view._rewardNameText = &parts::Label("Name", root, {260, 50}, {0, -120});
    // Played forward for ShowReward and in reverse for HideReward.
    view._rewardsTweener = &parts::ScaleTweener("RewardTween", root, reward.transform(), 0.0f, 1.0f, 0.3f);
    view._openingParticles = &parts::Element("OpeningParticles", container, {10, 10}, {0, 40}).Add<host::ParticleSystem>();
    // The reward starts hidden, the same look UpdateVisuals gives a box in state None.
    reward.SetActive(false);
    view._rewardNameText->gameObject().SetActive(false);
    return view;
  });
}

// ---- GiftShopPopupCurrencyBarsView

void GiftShopPopupCurrencyBarsView::Initialize(app::PopupManager* popupManager, economy::GameState* gameState,
                                               island::CraneManager* craneManager) {
  // The base class handles the bars it knows. The ticket bar exists only in this class, so
  // Initialize, Show and Hide each have to pass the call on to it.
  PopupCurrencyBarsView::Initialize(popupManager, gameState, craneManager);
  if (_ticketCurrencyBarView) _ticketCurrencyBarView->Initialize(popupManager, gameState);
}

void GiftShopPopupCurrencyBarsView::Show() {
  PopupCurrencyBarsView::Show();
  if (_ticketCurrencyBarView) _ticketCurrencyBarView->Show();
}

void GiftShopPopupCurrencyBarsView::Hide() {
  PopupCurrencyBarsView::Hide();
  if (_ticketCurrencyBarView) _ticketCurrencyBarView->Hide();
}

// ---- GiftShopPopup

void GiftShopPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  // May run again on the same popup: what comes from the model is refreshed each time, while the
  // part below the _clicks test is done once.
  Popup::Initialize(model, popupViewModel);
  const app::Properties* properties = model.Properties();
  _featureFlags = properties ? &properties->FeatureFlagProperties() : nullptr;
  _gameState = model.GameState();
  // The raw pointer can't tell when the game state is gone. GameState() checks this lifetime first
  // and returns null once it has expired.
  _gameLifetime = _gameState ? _gameState->Lifetime() : std::weak_ptr<const void>();
  if (ads::GiftShopManager* manager = model.GiftShopManager()) {
    _giftShopManager = host::LifetimePtr<ads::GiftShopManager>(*manager);
  }
  if (_currencyBarsView) _currencyBarsView->Initialize(model.GamePopupManager(), _gameState, model.CraneManager());
  app::PopupManager* popups = model.GamePopupManager();
  for (const auto& banner : _saleBanners) {
    // Without a popup manager the banner gets an empty weak pointer, which reads as already
    // expired.
    if (banner) banner->Initialize(model.ShopManager(), popups != nullptr ? popups->Lifetime() : std::weak_ptr<const void>{});
  }
  // A second set of handlers would run every press twice, so one tap on the start button would ask
  // for two rounds.
  if (!_clicks.empty()) return;
  if (ui::CurrencyAnimator* animator = ui::CurrencyAnimator::Instance()) {
    animator->RegisterCurrencyAnimationTargetFinder(*this);
  }
  // Buttons that were not set are skipped, and each subscription is tied to the life of its
  // button.
  auto bind = [this](const host::Ref<ui::buttons::VRNButton>& button, host::Event<>::Handler handler) {
    if (button) _clicks.push_back(host::EventSubscription<>::WhileAlive(*button, button->onClick, std::move(handler)));
  };
  bind(_startRoundButton, {this, &GiftShopPopup::OnStartRoundPressed});
  bind(_tryAgainButton, {this, &GiftShopPopup::OnTryAgainPressed});
  bind(_closeButton, [this] { OnCloseClicked(); });
  // The handler captures a plain pointer. That holds because Build() puts this component on the
  // same game object as the button whose life bounds the subscription.
  if (ui::buttons::WatchCooldownVideoButton* watch = _watchVideoButton.get()) {
    bind(_watchVideoButtonButton, [watch] { watch->OnClicked(); });
  }
}

void GiftShopPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<app::GiftShopPopupRequest>();
  ads::GiftShopManager* manager = Manager();
  // Returning here leaves the popup without subscriptions, so nothing later tries to paint a round
  // that isn't there.
  if (!request || !manager) {
    host::EngineLog::Error("[GiftShopPopup] Opened without a gift shop; nothing to show");
    return;
  }
  ui::buttons::WatchCooldownVideoButton* watch = _watchVideoButton.get();
  app::BaseVideoAdsManager* budget = request->VideoAdsManager();
  app::PopupManager* popupManager = PopupManager();
  if (watch && budget && popupManager) {
    // The last ad time and the cooldown come from the manager at every opening, so a cooldown goes
    // on across closing and reopening.
    watch->Initialize(*budget, *popupManager, [this] { OnWatchButtonClicked(); }, manager->LastAdWatched(),
                      manager->AdWatchCooldownTimeseconds());
    watch->Show();
  }
  if (_currencyBarsView) _currencyBarsView->Show();
  // A round may have been waiting since the last closing, and the event reports only later
  // changes, so the present state is painted by hand. A round left in GiftChosen also gets its
  // delay started again this way.
  OnStateChanged();
  _stateChanged.emplace(host::EventSubscription<>::WhileAlive(manager->Lifetime(), manager->StateChangedEvent,
                                                              [this] { OnStateChanged(); }));
  if (economy::GameState* state = GameState()) {
    using BalanceSubscription = host::EventSubscription<const app::Currencies&, const app::Currencies&,
                                                        const economy::OptionalFlyingData&>;
    // A new balance can only change whether the round is affordable, so the controls are repainted
    // and the boxes are left alone.
    _balanceChanged.emplace(BalanceSubscription::WhileAlive(
        state->Lifetime(), state->BalanceChangedEvent,
        [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) {
          PaintControls();
        }));
  }
}

void GiftShopPopup::OnStartRoundPressed() {
  // True starts the round that costs tickets; the rewarded video starts one with false.
  if (ads::GiftShopManager* manager = Manager(); manager && IsOpen()) manager->StartRound(true);
}

void GiftShopPopup::OnWatchButtonClicked() {
  auto request = GetRequest<app::GiftShopPopupRequest>();
  app::BaseVideoAdsManager* budget = request ? request->VideoAdsManager() : nullptr;
  // Asked again at the press, since the ad budget may have changed after the button was painted.
  if (!budget || !budget->CanShowAd()) return;
  // The ad can end after the popup has been destroyed. The callback therefore holds a reference it
  // can test instead of capturing this.
  const host::Ref<GiftShopPopup> self(*this);
  budget->ShowAd(
      [self](bool watched) {
        // An ad that was not watched to the end gives no round and starts no cooldown.
        if (!self || !watched) return;
        ads::GiftShopManager* manager = self->Manager();
        if (!manager) return;
        manager->StartRound(false);
        if (ui::buttons::WatchCooldownVideoButton* watch = self->_watchVideoButton.get()) watch->StartCooldown();
      },
      foundation::VideoSource::GiftShop, foundation::SecondarySource::Unknown);
}

void GiftShopPopup::OnGiftboxClicked(int32_t index) {
  ads::GiftShopManager* manager = Manager();
  // Taps count only while a gift is being chosen, so a late or repeated tap can't pick a second
  // box.
  if (!manager || manager->CurrentState() != GiftShopState::ChooseGift) return;
  // Locking and marking come before ChooseGift, so the boxes are already right when the manager's
  // state change arrives.
  for (const host::Ref<GiftBoxView>& box : _giftBoxViews)
    if (box) box->SetInteractable(false);
  if (index >= 0 && index < static_cast<int32_t>(_giftBoxViews.size()) && _giftBoxViews[static_cast<size_t>(index)]) {
    _giftBoxViews[static_cast<size_t>(index)]->SetChosen(true);
  }
  manager->ChooseGift(index);
}

void GiftShopPopup::OnTryAgainPressed() {
  // The chosen box is Hidden at this point, and SetState skips its tween. The round is completed
  // only after TryAgainDelay, which gives the rewards time to shrink.
  for (const host::Ref<GiftBoxView>& box : _giftBoxViews)
    if (box) box->SetState(GiftBoxView::State::HideReward);
  _sequence = AfterDelay(TryAgainDelay, [this] {
    if (ads::GiftShopManager* manager = Manager()) manager->TryCompleteRound();
  });
  StartRoutine(*_sequence);
}

host::Routine GiftShopPopup::AfterDelay(float seconds, std::function<void()> then) {
  // Both parameters are taken by value because the routine outlives the call that made it. If the
  // popup closes during the wait, the IsOpen() test drops the callback.
  co_yield host::Seconds{seconds};
  if (IsOpen() && then) then();
}

void GiftShopPopup::SetUpBoxes() {
  ads::GiftShopManager* manager = Manager();
  if (!manager || !_giftBoxTemplate || !_boxContainer) return;
  const auto& rewards = manager->CurrentRewards();
  // The clamp matters because a negative limit cast to size_t would become huge and no longer
  // limit anything. Six rewards with a limit of 4 give 4 boxes; a limit of -1 gives none.
  const size_t shown = std::min(rewards.size(), static_cast<size_t>(std::max(0, _maxVisibleRewards)));
  // Boxes are only ever added. A later round reuses them and creates just the ones it lacks.
  while (_giftBoxViews.size() < shown) {
    GiftBoxView& box = host::Instantiate(*_giftBoxTemplate, _boxContainer.get());
    // Two rows of three, 300 apart, the first row on top.
    const size_t i = _giftBoxViews.size();
    // Box 2 lands at (300, 160); box 4 is in column 1 of the second row, at (0, -170).
    host::RectTransform::Ensure(box.gameObject())
        .SetAnchoredPosition({static_cast<float>(static_cast<int>(i % 3) - 1) * 300.0f, i / 3 == 0 ? 160.0f : -170.0f});
    _giftBoxViews.emplace_back(&box);
  }
  for (size_t i = 0; i < _giftBoxViews.size(); ++i) {
    GiftBoxView* box = _giftBoxViews[i].get();
    if (!box) continue;
    // Surplus boxes are switched off rather than destroyed, and OnStateChanged passes over
    // inactive ones.
    box->gameObject().SetActive(i < shown);
    if (i >= shown) continue;
    // The same i selects the reward and comes back through the click as the index for ChooseGift,
    // so the order of boxes must match the order of rewards.
    box->Initialize(
        foundation::GiftBoxType::BlueYellow, [this](int32_t index) { OnGiftboxClicked(index); },
        static_cast<int32_t>(i), rewards[i], _featureFlags);
  }
}

void GiftShopPopup::OnStateChanged() {
  ads::GiftShopManager* manager = Manager();
  if (!manager || !IsOpen()) return;
  PaintControls();
  // Must come before the chosen box is looked up, since it may create the box that the index
  // points at.
  if (!manager->CurrentRewards().empty()) SetUpBoxes();
  const int32_t chosenIndex = manager->ChosenGiftIndex();
  // Null while no gift is chosen or the index has no box. The comparisons with chosen below then
  // treat all boxes as not chosen.
  GiftBoxView* chosen = chosenIndex >= 0 && chosenIndex < static_cast<int32_t>(_giftBoxViews.size())
                            ? _giftBoxViews[static_cast<size_t>(chosenIndex)].get()
                            : nullptr;
  auto each = [this](const std::function<void(GiftBoxView&)>& action) {
    for (const host::Ref<GiftBoxView>& box : _giftBoxViews)
      if (box && box->gameObject().activeSelf()) action(*box);
  };
  switch (manager->CurrentState()) {
    case GiftShopState::PreStart:
      each([](GiftBoxView& box) {
        box.SetChosen(false);
        box.SetInteractable(false);
        box.SetState(GiftBoxView::State::Drop);
      });
      break;
    case GiftShopState::ChooseGift:
      each([](GiftBoxView& box) {
        box.SetChosen(false);
        box.SetInteractable(true);
        box.SetState(GiftBoxView::State::Drop);
      });
      break;
    case GiftShopState::GiftChosen:
      // A tap has already marked this box, but when a waiting round is reopened this is the only
      // place that does it.
      if (chosen) {
        chosen->SetChosen(true);
        chosen->SetState(GiftBoxView::State::MoveUp);
      }
      _sequence = AfterDelay(_openBoxSequenceDuration, [this] {
        if (ads::GiftShopManager* m = Manager()) m->ShowReward();
      });
      StartRoutine(*_sequence);
      break;
    case GiftShopState::ShowReward:
      break;
    case GiftShopState::OpenOtherBoxes:
      // The chosen box goes away because its reward has been given; the others open and then show
      // what they held in ShowOtherRewards.
      each([chosen](GiftBoxView& box) {
        box.SetState(&box == chosen ? GiftBoxView::State::Hidden : GiftBoxView::State::Open);
      });
      _sequence = AfterDelay(_openBoxSequenceDuration, [this] {
        if (ads::GiftShopManager* m = Manager()) m->OnOtherBoxesOpened();
      });
      StartRoutine(*_sequence);
      break;
    case GiftShopState::ShowOtherRewards:
      each([chosen](GiftBoxView& box) {
        if (&box != chosen) box.SetState(GiftBoxView::State::ShowReward);
      });
      break;
  }
}

void GiftShopPopup::PaintControls() {
  // Everything here is derived afresh from the manager, so it can be called at any time and in any
  // state.
  ads::GiftShopManager* manager = Manager();
  if (!manager) return;
  const GiftShopState state = manager->CurrentState();
  if (_giftCostView) _giftCostView->Initialize(manager->GiftCost());
  SetActive(_chooseGiftText, state == GiftShopState::ChooseGift || state == GiftShopState::GiftChosen);
  SetActive(_startRoundButton, state == GiftShopState::PreStart);
  if (_startRoundButton) {
    // The button stays visible but locked when the round can't be started or paid for.
    _startRoundButton->SetInteractable(manager->IsEnabled() && manager->CanStartRound() && manager->CanAffordRound());
  }
  SetActive(_tryAgainButton, state == GiftShopState::ShowOtherRewards);
  // The delay that leads on to the reward does nothing once the popup is closed, so closing is not
  // offered while it runs.
  SetActive(_closeButton, state != GiftShopState::GiftChosen);
  const bool preStart = state == GiftShopState::PreStart;
  const bool adSection = preStart && manager->IsAdButtonEnabled();
  // 610 makes room for the start button and the video button side by side; 400 is enough for the
  // start button alone.
  if (_bottomLayoutElement) _bottomLayoutElement->SetMinWidth(adSection ? 610.0f : 400.0f);
  SetActive(_rightButtonSection, adSection);
}

void GiftShopPopup::Unsubscribe() {
  // Ends what OnPopupOpen subscribed. Button clicks are not touched, because Initialize would not
  // bind them again while _clicks is filled.
  _stateChanged.reset();
  _balanceChanged.reset();
}

void GiftShopPopup::OnPopupClosed() {
  if (ads::GiftShopManager* manager = Manager()) manager->TryCompleteRound();
  if (_currencyBarsView) _currencyBarsView->Hide();
  if (ui::buttons::WatchCooldownVideoButton* watch = _watchVideoButton.get()) watch->Hide();
  Unsubscribe();
  // Drops the pending delay. Should it still fire, AfterDelay finds the popup closed and does
  // nothing.
  _sequence.reset();
  Popup::OnPopupClosed();
}

void GiftShopPopup::OnDestroy() {
  // Repeated here because the popup can be destroyed without being closed first; resetting an
  // empty subscription has no effect.
  Unsubscribe();
  _clicks.clear();
  _giftBoxViews.clear();
  Popup::OnDestroy();
}

// Only the type is compared, not the amount, and the first matching entry wins.
ui::CurrencyAnimationTarget* GiftShopPopup::FindCurrencyAnimationTarget(const app::Currency& currency) {
  if (!_currencyBarsView) return nullptr;
  for (const ui::SerializedCurrencyAnimationTarget& entry : _currencyBarsView->CurrencyAnimationTargets()) {
    if (entry.CurrencyType() == currency.ToCurrencyType()) return entry.CurrencyAnimationTarget();
  }
  return nullptr;
}

// ---- template

GiftShopPopup& GiftShopPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("GiftShopPopup", {1080, 1920});
  auto& popup = frame.root.Add<GiftShopPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& layout = popups::parts::SafeAreaLayout(frame.panel, {1000, 1700});

  parts::Label("Title", layout, {800, 90}, {0, 780}, "gift_shop");
  // Receives the label of several buttons in turn; none of them is needed afterwards.
  ui::VRNText* label = nullptr;
  popup._closeButton = &parts::Button("CloseButton", layout, label, {90, 90}, {440, 780});

  // The bars: cash, gold, cranes, level and tickets in one row under the title.
  host::GameObject& barsRoot = parts::Element("CurrencyBars", layout, {1000, 90}, {0, 660});
  auto& bars = barsRoot.Add<GiftShopPopupCurrencyBarsView>();
  bars._cashCurrencyBarView = &BuildStaticPopupCurrencyBar("CashBar", barsRoot, "Cash", {-380, 0});
  bars._goldCurrencyBarView = &BuildStaticPopupCurrencyBar("GoldBar", barsRoot, "Gold", {-190, 0});
  bars._ticketCurrencyBarView = &BuildStaticPopupCurrencyBar("TicketBar", barsRoot, "Ticket", {0, 0});
  popup._currencyBarsView = &bars;
  // The x values repeat those of the cash and gold bars so that each banner sits under its bar.
  // Moving a bar means moving its banner too.
  for (const auto& [currency, x] : {std::pair{foundation::CurrencyType::Cash, -380.0f},
                                    std::pair{foundation::CurrencyType::Gold, -190.0f}}) {
    host::GameObject& root = parts::Element(foundation::EnumExtensions::EnumName(currency) + "SaleBanner", layout,
                                            {180, 40}, {x, 600});
    root.Add<host::Image>().SetColor(host::Color{0.9f, 0.2f, 0.3f, 1});
    auto& banner = root.Add<SaleEventBanner>();
    banner._currencyType = currency;
    banner._root = &root;
    ui::timers::SaleBannerViewSettings settings;
    settings.bannerText = &parts::Label("Headline", root, {170, 40}, {0, 0}, "sale");
    banner._saleBannerView = &root.Add<ui::timers::SaleBannerView>(settings);
    popup._saleBanners.emplace_back(&banner);
    root.SetActive(false);
  }
  // Fills the list that FindCurrencyAnimationTarget searches. The three bars must exist by now,
  // since they are used without a null test.
  for (const auto& [type, bar] : {std::pair{foundation::CurrencyType::Cash, bars._cashCurrencyBarView.get()},
                                  std::pair{foundation::CurrencyType::Gold, bars._goldCurrencyBarView.get()},
                                  std::pair{foundation::CurrencyType::Ticket, bars._ticketCurrencyBarView.get()}}) {
    bars._currencyAnimationTargets.push_back({type, bar->CurrencyAnimationTarget()});
  }

  // Two rows of three boxes (placed as they are made).
  host::GameObject& boxes = parts::Element("Boxes", layout, {900, 640}, {0, 200});
  popup._boxContainer = &boxes;
  // Only the recipe is stored; SetUpBoxes creates the boxes once it knows how many rewards there
  // are.
  popup._giftBoxTemplate = GiftBoxView::Template();

  popup._chooseGiftText = &parts::Label("ChooseGiftText", layout, {800, 70}, {0, -200}, "gift_shop_choose_gift");
  popup._tryAgainButton = &parts::Button("TryAgainButton", layout, label, {400, 130}, {0, -420}, "gift_shop_try_again");

  // The bottom row: the start button with the round's price, and the video button beside it.
  host::GameObject& bottom = parts::Element("Bottom", layout, {610, 140}, {0, -620});
  popup._bottomLayoutElement = &bottom.Add<host::LayoutElement>();
  popup._startRoundButton = &parts::Button("StartRoundButton", bottom, label, {380, 130}, {-110, 0}, "gift_shop_start");
  host::GameObject& cost = parts::Element("GiftCost", popup._startRoundButton->gameObject(), {160, 60}, {110, -40});
  auto& costView = cost.Add<ui::CurrencyView>();
  costView._icon = &parts::Picture("Icon", cost, {50, 50}, {-40, 0});
  costView._amountText = &parts::Label("Amount", cost, {100, 50}, {30, 0});
  popup._giftCostView = &costView;
  host::GameObject& right = parts::Element("RightButtons", bottom, {200, 130}, {200, 0});
  popup._rightButtonSection = &right;
  // Kept apart from label because this one is used below as the button's default text.
  ui::VRNText* watchLabel = nullptr;
  ui::buttons::VRNButton& watchButton =
      parts::Button("WatchVideoButton", right, watchLabel, {200, 130}, {0, 0}, "watch_video");
  ui::buttons::WatchVideoButtonSettings watch;
  watch.button = &watchButton;
  watch.defaultIcon = &parts::Picture("VideoIcon", watchButton.gameObject(), {60, 60}, {0, 20}).gameObject();
  watch.spinnerIcon = &parts::Picture("Spinner", watchButton.gameObject(), {60, 60}, {0, 20}).gameObject();
  watch.defaultText = &watchLabel->gameObject();
  // Added to the button's own object, which the click handler in Initialize relies on.
  popup._watchVideoButton = &watchButton.gameObject().Add<ui::buttons::WatchCooldownVideoButton>(watch);
  popup._watchVideoButtonButton = &watchButton;
  return popup;
}

popups::PopupTemplate GiftShopPopup::Template() {
  return popups::PopupTemplate::Of<GiftShopPopup>(&GiftShopPopup::Build);
}

}  // namespace fernwake::views
