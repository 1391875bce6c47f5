/*
 * Sells the points a milestone still lacks, in one popup that skips a single milestone and one
 * that opens at the end of an event. Opening goes through OpenOffer, which resets the view, asks
 * the subclass for its event and offer, and listens for balance changes; the subclass then adds
 * its reward views. A tap on buy recomputes the offer, spends its cost and, once the spend
 * succeeds, earns the points. An offer that becomes empty closes the popup, unless a spend is
 * running. Reward views are borrowed from three pools, and the popups' object trees are built in
 * code at the end.
 */
#include "views/milestones/milestones_event_offer_popups.h"

#include <utility>

#include "app/popups/generic_popup_request.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "popups/card_frame_view.h"
#include "ui/layout/vrn_layout_group.h"
#include "views/buildings/building_image.h"
#include "views/economy/template_parts.h"
#include "views/hud/popup_currency_bars.h"

namespace fernwake::views {

using foundation::Localization;
using milestones::MilestonesEventMilestone;
using milestones::MilestonesEventMilestoneState;

// ---------------------------------------------------------------- the prices

MilestonesEventOffer CurrentEndOffer(const std::vector<MilestonesEventMilestone*>& buyable) {
  // The first milestone in list order that is still locked and unreached decides the whole offer;
  // later ones are not added to it, so the order of the list matters.
  for (const MilestonesEventMilestone* milestone : buyable) {
    if (milestone == nullptr || milestone->State() != MilestonesEventMilestoneState::Locked ||
        milestone->MilestoneReached())
      continue;
    // The points are what is missing, not the full target: with a target of 500 and 320 owned, the
    // offer is the last-chance cost for 180 points.
    return {milestone->LastChanceCost(),
            app::Currency(milestone->MilestoneCurrencyName(),
                          milestone->MilestoneTarget() - milestone->OwnedMilestoneCurrencyAmount())};
  }
  // An empty offer is the sign for "nothing to sell"; the popup closes on it.
  return {};
}

// A skip is offered for a locked, unreached milestone with a valid skip cost. Failing one of these
// gives an empty offer, handled like an end offer with no milestone left.
MilestonesEventOffer CurrentSkipOffer(const MilestonesEventMilestone& milestone) {
  if (milestone.State() != MilestonesEventMilestoneState::Locked || milestone.MilestoneReached() ||
      !milestone.SkipCost().IsValid())
    return {};
  // Cost and points come from one call, so the price shown belongs to the points that will be
  // earned.
  auto [cost, points] = milestone.GetCalculatedCostAndReward();
  return {std::move(cost), std::move(points)};
}

// ---------------------------------------------------------------- the reward view

void MilestonesEventEndPopupRewardView::Setup(const app::Reward& reward, const app::Properties* properties,
                                              const milestones::IMilestonesEvent& event, const Frame* frame) {
  // Keeps its own copy, since the caller passes a local reward that is gone after the call.
  _reward = reward;
  if (MilestonesEventPopupRewardsContentMilestoneRewardItemView* item = _rewardItemView.get()) {
    // A view shows one thing: the first building wins, and without one the first currency is
    // shown. A reward with a building and 50 of a currency shows just the building, and one with
    // neither leaves the item untouched.
    if (!reward.Buildings().empty() && reward.Buildings().front() != nullptr) {
      item->ShowBuilding(*reward.Buildings().front());
    } else if (reward.Currencies().KeyCount() > 0) {
      item->ShowCurrency(reward.Currencies().GetCurrency(0), properties,
                         [&event](foundation::CurrencyType type) { return event.IsEventCurrency(type); }, true);
    }
  }
  // A null frame means the template's own frame stays, as for gold pass rewards.
  if (frame == nullptr) return;
  if (_parentFrameImage && !frame->sprite.empty()) parts::WithSprite(*_parentFrameImage, frame->sprite);
  if (_frameGradient) _frameGradient->SetColor(frame->color);
}

// Clears the item as well as the reward copy, so that a pooled view keeps nothing of its last
// milestone.
void MilestonesEventEndPopupRewardView::Deinitialize() {
  if (_rewardItemView) _rewardItemView->Deinitialize();
  _reward = app::Reward();
}

// ---------------------------------------------------------------- the shared popup

void MilestonesEventOfferPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _gameState = model.GameState();
  // The weak token lets later callbacks find out that the game state is gone before they use the
  // raw pointer. Without a game state the token is empty and reads as expired, so one check covers
  // both cases.
  _gameLifetime = _gameState != nullptr ? _gameState->Lifetime() : std::weak_ptr<const void>{};
  _properties = model.Properties();
  if (_currencyBar) _currencyBar->Initialize(model.GamePopupManager(), _gameState);
  // Initialize may run again on the same view; the Active check keeps a second run from
  // subscribing the button twice.
  if (_buyButton && !_buyClicked.Active())
    _buyClicked = host::EventSubscription<>::WhileAlive(*_buyButton, _buyButton->onClick, [this] { OnBuyButtonClicked(); });
}

// Returns false after closing the popup when there is nothing to sell. Callers must stop then,
// because the event or milestone they would read may be null.
bool MilestonesEventOfferPopup::OpenOffer() {
  // Leftovers go first: views still borrowed, an old balance subscription, or a button disabled by
  // an earlier spend would otherwise carry over into this request.
  ReturnRewardViews();
  Unsubscribe();
  _spending = false;
  SetBuyEnabled(true);
  milestones::IMilestonesEvent* event = ShownEvent();
  _offer = event != nullptr ? CurrentOffer() : MilestonesEventOffer{};
  if (event == nullptr || _offer.IsEmpty() || _gameLifetime.expired()) {
    // The event went, or its milestone was reached, while the request waited: nothing to offer.
    ClosePopup(true);
    return false;
  }
  ShowOffer();
  // Only reached with a valid offer, so the animation source is bound to the button just when a
  // purchase is possible; OnPopupClose unbinds it.
  if (_buySource) _buySource->Initialize(_buyButton.get());
  if (const MilestonesEventVisuals* visuals = _assets != nullptr ? _assets->Get(event->MilestonesEventType()) : nullptr) {
    if (_backgroundGradient) _backgroundGradient->SetColor(visuals->backgroundColor);
    if (_backgroundImage && !visuals->backgroundSprite.empty()) parts::WithSprite(*_backgroundImage, visuals->backgroundSprite);
  }
  if (_borderImage) parts::WithSprite(*_borderImage, BorderSprite);
  // Subscribed last, when the offer is already shown. The subscription is tied to the game's
  // lifetime as well as to this popup, which resets it on close and destroy.
  _balanceChanged = host::EventSubscription<const app::Currencies&, const app::Currencies&,
                                            const economy::OptionalFlyingData&>::WhileAlive(
      _gameLifetime, _gameState->BalanceChangedEvent,
      [this](const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&) { Refresh(); });
  return true;
}

// Adds up to two views per milestone to the shared row, the gold pass reward before the free one.
// Both take the final pool when the milestone is the last one. The caller decides the order of
// milestones.
void MilestonesEventOfferPopup::AddRewardViews(MilestonesEventMilestone& milestone, milestones::IMilestonesEvent& event) {
  const bool final = milestone.IsFinalMilestone();
  const MilestonesEventVisuals* visuals = _assets != nullptr ? _assets->Get(event.MilestonesEventType()) : nullptr;
  MilestonesEventEndPopupRewardView::Frame freeFrame;
  if (visuals != nullptr) {
    freeFrame.sprite = visuals->milestoneItemVisuals.rewardVisuals.freePassRewardFrameSprite;
    freeFrame.color = visuals->milestoneItemVisuals.rewardVisuals.freePassFrameColor;
  }
  auto add = [&](const milestones::MilestonesEventMilestoneReward& reward, MilestonesEventEndPopupRewardViewPool* pool,
                 const MilestonesEventEndPopupRewardView::Frame* frame) {
    // A reward that cannot be sanitized gets no view at all, and neither does one whose pool is
    // not set.
    app::Reward sanitized;
    if (pool == nullptr || !reward.TryGetSanitizedReward(sanitized)) return;
    // The pool keeps ownership of the view; _rewardViews holds plain pointers that are valid until
    // ReturnRewardViews.
    MilestonesEventEndPopupRewardView& view = pool->Pop(_rewardContainer.get());
    view.Setup(sanitized, _properties, event, frame);
    _rewardViews.push_back(&view);
  };
  // The gold pass reward is shown just to players who bought the pass, since the points would not
  // give it to others.
  if (event.IsGoldPassPurchased())
    add(milestone.GoldPassReward(), final ? _finalRewardPool.get() : _goldPassRewardPool.get(), nullptr);
  add(milestone.FreePassReward(), final ? _finalRewardPool.get() : _freeRewardPool.get(), visuals ? &freeFrame : nullptr);
}

void MilestonesEventOfferPopup::ShowOffer() {
  if (_buyCost) _buyCost->Initialize(_offer.Cost);
}

// Recomputes the offer from the current state after a balance change. If 180 points were missing
// and 50 arrive from elsewhere, an end offer drops to 130 points.
void MilestonesEventOfferPopup::Refresh() {
  if (!IsOpen() || IsClosing()) return;
  const MilestonesEventOffer offer = ShownEvent() != nullptr ? CurrentOffer() : MilestonesEventOffer{};
  // A running spend closes the popup with its own answer.
  if (offer.IsEmpty()) {
    if (!_spending) ClosePopup(!CanPlayCloseAnimation());
    return;
  }
  _offer = offer;
  ShowOffer();
}

void MilestonesEventOfferPopup::SetBuyEnabled(bool enabled) {
  if (_buyButton) _buyButton->SetInteractable(enabled);
}

void MilestonesEventOfferPopup::OnBuyButtonClicked() {
  // Stops a second tap while a spend is running, and a tap that lands while the popup is closing
  // or after the game state has gone.
  if (_spending || !IsOpen() || IsClosing() || _gameState == nullptr || _gameLifetime.expired()) return;
  // Computed again at the tap, so that the player is charged for what is missing now rather than
  // for an older offer.
  _offer = ShownEvent() != nullptr ? CurrentOffer() : MilestonesEventOffer{};
  if (_offer.IsEmpty()) {
    ClosePopup(!CanPlayCloseAnimation());
    return;
  }
  // Set before the spend starts: a balance change raised during it reaches Refresh, which must
  // already see the flag to leave the closing to OnSpendAnswered.
  _spending = true;
  SetBuyEnabled(false);
  // The answer may come after the popup closed (a short balance opens the get-more popup first):
  // the points are earned on what this tap bought, the view is touched only while it shows it.
  host::Ref<MilestonesEventOfferPopup> self(*this);
  // Identifies what was on screen at the tap, since the same view may show another request when
  // the answer comes.
  const std::shared_ptr<app::PopupRequest> shown = Request();
  economy::GameState* gameState = _gameState;
  std::weak_ptr<const void> gameLifetime = _gameLifetime;
  // Copied because _offer is replaced by Refresh and emptied on close, both possible before the
  // answer.
  const app::Currency points = _offer.Points;
  const foundation::CurrenciesEarnedReason reason = EarnedReason();
  // Fetched now, while the popup still has its request; the returned function then works without
  // the popup.
  std::function<void()> before = BeforeEarning();
  const void* source = _buyButton.get();
  // Shared with the callback, which may outlive this method. It tells a refusal that was already
  // answered from one still open.
  auto answered = std::make_shared<bool>(false);
  // A false result alone does not end the purchase. The callback may have answered already, or a
  // get-more popup may be open and answer later; only when neither holds is the failure reported
  // by hand below, or the button would stay disabled.
  const bool spent = _gameState->SpendCurrencies(
      _offer.Cost, SpentReason(),
      [self, shown, gameState, gameLifetime, points, reason, before, source, answered](
          bool success, const std::optional<app::Currencies>&, const std::optional<app::StorePurchase>&) {
        *answered = true;
        // The order matters: check that the game state still lives, run the subclass's step, earn
        // the points, and only then touch the view. A closed popup does not stop the points from
        // being earned.
        if (success && !gameLifetime.expired()) {
          if (before) before();
          // The button is the start of the flying currency just while the popup exists; otherwise
          // no source is given, as the raw pointer would dangle.
          gameState->EarnCurrencies(points, reason, economy::FlyingCurrenciesData(self ? source : nullptr, 1, 1));
        }
        if (self) self->OnSpendAnswered(shown, success);
      });
  // A refused spend that opened no get-more popup will not answer.
  if (!spent && !*answered && !economy::GameState::CanShowMoreCashGold(_offer.Cost)) OnSpendAnswered(shown, false);
}

// An answer for an earlier request is ignored here, so it can neither close the newer one nor
// enable its button in the middle of a spend.
void MilestonesEventOfferPopup::OnSpendAnswered(const std::shared_ptr<app::PopupRequest>& shown, bool success) {
  if (Request() != shown || !IsOpen()) return;
  // Cleared before Refresh below, which does not close an emptied offer while the flag is set.
  _spending = false;
  if (success) {
    if (!IsClosing()) ClosePopup(!CanPlayCloseAnimation());
    return;
  }
  // After a failed spend the player may try again. Refresh then catches up on changes made
  // meanwhile, including an offer that emptied while closing was held back.
  SetBuyEnabled(true);
  Refresh();
}

// Drops the pointers before the pools take the views back, so none is left to a view that may be
// handed out again.
void MilestonesEventOfferPopup::ReturnRewardViews() {
  _rewardViews.clear();
  for (MilestonesEventEndPopupRewardViewPool* pool : {_goldPassRewardPool.get(), _freeRewardPool.get(), _finalRewardPool.get()})
    if (pool != nullptr) pool->PushAll();
}

void MilestonesEventOfferPopup::Unsubscribe() { _balanceChanged.Reset(); }

void MilestonesEventOfferPopup::OnPopupClose(bool instant) {
  Unsubscribe();
  ReturnRewardViews();
  if (_buySource) _buySource->Deinitialize();
  if (_currencyBar) _currencyBar->Hide();
  // A spend may still be unanswered here. Its callback works on its own copies, so resetting the
  // flag and the offer does not lose the purchase.
  _spending = false;
  _offer = {};
  Popup::OnPopupClose(instant);
}

void MilestonesEventOfferPopup::OnDestroy() {
  Unsubscribe();
  _buyClicked.Reset();
  // Just forgets the pointers; in the built template the pools hang under the popup's own root and
  // are torn down with it.
  _rewardViews.clear();
  Popup::OnDestroy();
}

// ---------------------------------------------------------------- skip

MilestonesEventMilestone* MilestonesEventSkipMilestonePopup::ShownMilestone() const {
  if (!Request()) return nullptr;
  auto request = GetRequest<milestones::MilestonesEventSkipMilestonePopupRequest>();
  return request ? request->Milestone() : nullptr;
}

// Reports no event when the milestone is missing, even if the request still has one, so the shared
// code treats both cases as nothing to sell.
milestones::IMilestonesEvent* MilestonesEventSkipMilestonePopup::ShownEvent() const {
  if (!Request()) return nullptr;
  auto request = GetRequest<milestones::MilestonesEventSkipMilestonePopupRequest>();
  return request && request->Milestone() != nullptr ? request->MilestonesEvent() : nullptr;
}

MilestonesEventOffer MilestonesEventSkipMilestonePopup::CurrentOffer() const {
  const MilestonesEventMilestone* milestone = ShownMilestone();
  return milestone != nullptr ? CurrentSkipOffer(*milestone) : MilestonesEventOffer{};
}

std::function<void()> MilestonesEventSkipMilestonePopup::BeforeEarning() const {
  // The returned function holds the request, not the popup, and looks the milestone up again when
  // it runs, as the popup may be closed by then.
  auto request = GetRequest<milestones::MilestonesEventSkipMilestonePopupRequest>();
  // Marked before the points arrive, so that the milestone reached counts as bought.
  return [request] {
    if (MilestonesEventMilestone* milestone = request ? request->Milestone() : nullptr) milestone->SetBoughtSkip();
  };
}

void MilestonesEventSkipMilestonePopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  if (!OpenOffer()) return;
  if (_currencyBar) {
    // Shows the balance of the currency the skip is paid in, which may differ from the event's
    // points.
    _currencyBar->UpdateCurrency(ShownOffer().Cost.Name());
    _currencyBar->Show();
  }
  // OpenOffer succeeds only with an event present, which is why ShownEvent can be dereferenced
  // here.
  if (MilestonesEventMilestone* milestone = ShownMilestone()) AddRewardViews(*milestone, *ShownEvent());
}

// ---------------------------------------------------------------- end

milestones::IMilestonesEvent* MilestonesEventEndPopup::ShownEvent() const {
  if (!Request()) return nullptr;
  auto request = GetRequest<milestones::MilestonesEventEndPopupRequest>();
  return request ? request->MilestonesEvent() : nullptr;
}

MilestonesEventOffer MilestonesEventEndPopup::CurrentOffer() const {
  auto request = Request() ? GetRequest<milestones::MilestonesEventEndPopupRequest>() : nullptr;
  if (!request || request->MilestonesEvent() == nullptr) return {};
  // Reads the list again at each call, so once the first milestone is reached the next locked one
  // becomes the offer.
  return CurrentEndOffer(request->BuyableMilestones);
}

void MilestonesEventEndPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  if (!OpenOffer()) return;
  auto request = GetRequest<milestones::MilestonesEventEndPopupRequest>();
  milestones::IMilestonesEvent& event = *request->MilestonesEvent();
  // Walks the list backwards, so the last milestone's rewards lead the row: for A, B, C the order
  // is C, B, A, each with gold pass before free.
  for (auto it = request->BuyableMilestones.rbegin(); it != request->BuyableMilestones.rend(); ++it)
    if (*it != nullptr) AddRewardViews(**it, event);
  if (_currencyBar) {
    // Shows the balance of the event's own points, unlike the skip popup, which shows the currency
    // of the cost.
    _currencyBar->UpdateCurrency(event.MilestonesEventCurrency().Name());
    _currencyBar->Show();
  }
  if (_getRewardsText)
    _getRewardsText->SetLocalizedString(Localization::Format(Localization::Key("get_0"), {Localization::Key("rewards")}));
}

// Closing first asks for confirmation instead of giving up the offer at once. The popup stays open
// beneath, so its offer can still change or end while the question is shown.
void MilestonesEventEndPopup::OnCloseClicked() {
  app::PopupManager* manager = PopupManager();
  if (!IsOpen() || IsClosing() || manager == nullptr) return;
  auto confirmation = std::make_shared<app::GenericPopupRequest>(ScreenName, false);
  host::Ref<MilestonesEventEndPopup> self(*this);
  const std::shared_ptr<app::PopupRequest> shown = Request();
  confirmation
      ->SetTexts(Localization::Key("confirmspend.sure"), Localization::Key("limited_time_offer_close"), nullptr, nullptr)
      .SetRedButton(Localization::Key("confirm_exit.title"), nullptr,
                    [self, shown] {
                      // Closes only if the popup still exists and shows the same request. The
                      // qualified call goes straight to the base close; calling this class's own
                      // method would ask again without end.
                      if (self && self->Request() == shown) self->Popup::OnCloseClicked();
                    })
      .SetGreenButton(Localization::Key("go_back"))
      .SetDismissable(false);
  manager->RequestInActiveSequence(std::move(confirmation));
}

// ---------------------------------------------------------------- templates (stand-in art)

namespace {

// Builds the building, currency and card holders on top of each other in one element, with the
// amount text and the exclusive icon shared between them.
MilestonesEventPopupRewardsContentMilestoneRewardItemView& BuildRewardItem(host::GameObject& parent) {
  host::GameObject& root = parts::Element("RewardItem", parent, {180, 180});
  auto& item = root.Add<MilestonesEventPopupRewardsContentMilestoneRewardItemView>();
  host::GameObject& building = parts::Element("Building", root, {170, 150});
  item._buildingObject = &building;
  item._buildingImage = &BuildingImage::Build(building, {170, 150});
  host::GameObject& currency = parts::Element("Currency", root, {130, 130});
  item._currencyObject = &currency;
  item._currencyImage = &parts::Picture("CurrencyImage", currency, {130, 130});
  host::Image& eventPicture = parts::Picture("EventImage", currency, {130, 130});
  item._eventImage = &eventPicture.gameObject().Add<ui::widgets::EventImage>(&eventPicture);
  // Hidden from the start, so the plain currency image is not covered by an event picture that has
  // no art yet.
  eventPicture.gameObject().SetActive(false);
  host::GameObject& card = parts::Element("Card", root, {120, 170});
  item._cardObject = &card;
  item._cardPreview = &card.Add<popups::AnimalCardPreviewView>();
  item._amountText = &parts::Label("Amount", root, {180, 50}, {0, -75});
  item._exclusiveIcon = &parts::Picture("ExclusiveIcon", root, {44, 44}, {64, 64}).gameObject();
  // All three holders start inactive; an item that is never set up shows none of them.
  for (host::GameObject* object : {&building, &currency, &card}) object->SetActive(false);
  return item;
}

// One reward frame; `sprite` is the template's own frame.
MilestonesEventEndPopupRewardView& BuildRewardView(const char* name, const char* sprite) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform::Ensure(root).SetSizeDelta({220, 240});
  auto& view = root.Add<MilestonesEventEndPopupRewardView>();
  view._parentFrameImage = &parts::WithSprite(root.Add<host::Image>(), sprite);
  // Frame and gradient are the same image, so the colour given to Setup tints the frame sprite
  // itself.
  view._frameGradient = view._parentFrameImage;
  view._rewardItemView = &BuildRewardItem(root);
  return view;
}

// The function-local static creates the template source on first use and shares it between both
// popups, as do the two functions below.
const host::Template<MilestonesEventEndPopupRewardView>& GoldPassRewardTemplate() {
  static const host::Template<MilestonesEventEndPopupRewardView> source(
      "GoldPassReward", [] () -> MilestonesEventEndPopupRewardView& { return BuildRewardView("GoldPassReward", "GoldPassFrameRare"); });
  return source;
}
const host::Template<MilestonesEventEndPopupRewardView>& FreeRewardTemplate() {
  static const host::Template<MilestonesEventEndPopupRewardView> source(
      "FreeReward", [] () -> MilestonesEventEndPopupRewardView& { return BuildRewardView("FreeReward", "GoldPassFrameDefault"); });
  return source;
}
const host::Template<MilestonesEventEndPopupRewardView>& FinalRewardTemplate() {
  static const host::Template<MilestonesEventEndPopupRewardView> source(
      "FinalReward", [] () -> MilestonesEventEndPopupRewardView& { return BuildRewardView("FinalReward", "GoldPassFrameLegendary"); });
  return source;
}

// The parts both offers share: background, border, title, the row of rewards, the currency bar,
// the buy button with its price and the close button.
template <class TPopup>
TPopup& BuildOffer(const char* name, const char* titleKey, host::GameObject*& panelOut) {
  popups::PopupFrame frame = popups::BuildPopupFrame(name, {960, 1000});
  auto& popup = frame.root.Add<TPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  panelOut = &panel;
  // One image serves as background and gradient, so an event's colour and sprite both land on it.
  popup._backgroundImage = &parts::Picture("Background", panel, {960, 1000});
  popup._backgroundGradient = popup._backgroundImage;
  popup._borderImage = &parts::Picture("Border", panel, {980, 1020});
  // Without a title key no label is made, leaving the place free for the end popup's own formatted
  // text.
  if (titleKey != nullptr) parts::Label("Title", panel, {760, 90}, {0, 420}, titleKey);
  popup._currencyBar = &BuildStaticPopupCurrencyBar("CurrencyBar", panel, "", {0, 320});

  host::GameObject& rewards = parts::Element("Rewards", panel, {900, 260}, {0, 40});
  auto& layout = rewards.Add<ui::layout::HorizontalLayoutGroup>();
  layout.SetSpacing(20);
  // With size control off, the views keep their own 220 by 240. Three of them with two gaps of 20
  // take 700 of the row's 900 width.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildAlignment(host::TextAnchor::MiddleCenter);
  popup._rewardContainer = &rewards;

  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& buy = parts::Button("BuyButton", panel, label, {340, 120}, {0, -360});
  // The button's text is hidden because the price view built next takes its place.
  if (label != nullptr) label->gameObject().SetActive(false);
  host::GameObject& cost = parts::Element("Cost", buy.gameObject(), {260, 80});
  auto& costView = cost.Add<ui::CurrencyView>();
  costView._icon = &parts::Element("Icon", cost, {60, 60}, {-90, 0}).Add<host::Image>();
  costView._amountText = &parts::Label("Amount", cost, {180, 70}, {30, 0});
  popup._buyButton = &buy;
  popup._buyCost = &costView;
  popup._buySource = &buy.gameObject().Add<ui::CurrencyAnimationSource>();

  ui::VRNText* closeLabel = nullptr;
  auto& close = parts::Button("CloseButton", panel, closeLabel, {100, 100}, {430, 450});
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  popup._closeButton = &close;

  // The pools sit under the root rather than in the reward row, so the layout group does not count
  // them as children.
  host::GameObject& pools = host::GameObject::Create("RewardPools", &frame.root);
  popup._goldPassRewardPool = &pools.Add<MilestonesEventEndPopupRewardViewPool>(GoldPassRewardTemplate());
  popup._freeRewardPool = &pools.Add<MilestonesEventEndPopupRewardViewPool>(FreeRewardTemplate());
  popup._finalRewardPool = &pools.Add<MilestonesEventEndPopupRewardViewPool>(FinalRewardTemplate());
  return popup;
}

}  // namespace

MilestonesEventSkipMilestonePopup& MilestonesEventSkipMilestonePopup::Build() {
  // BuildOffer requires a place for the panel; this popup adds nothing to it afterwards.
  host::GameObject* panel = nullptr;
  return BuildOffer<MilestonesEventSkipMilestonePopup>("MilestonesEventSkipMilestonePopup", "skip", panel);
}

popups::PopupTemplate MilestonesEventSkipMilestonePopup::Template() {
  return popups::PopupTemplate::Of<MilestonesEventSkipMilestonePopup>(
      std::function<MilestonesEventSkipMilestonePopup&()>(&MilestonesEventSkipMilestonePopup::Build));
}

MilestonesEventEndPopup& MilestonesEventEndPopup::Build() {
  host::GameObject* panel = nullptr;
  auto& popup = BuildOffer<MilestonesEventEndPopup>("MilestonesEventEndPopup", nullptr, panel);
  // Placed where BuildOffer would have put the title, and left without text until OnPopupOpen
  // formats it.
  popup._getRewardsText = &parts::Label("GetRewards", *panel, {760, 90}, {0, 420});
  return popup;
}

popups::PopupTemplate MilestonesEventEndPopup::Template() {
  return popups::PopupTemplate::Of<MilestonesEventEndPopup>(
      std::function<MilestonesEventEndPopup&()>(&MilestonesEventEndPopup::Build));
}

}  // namespace fernwake::views
