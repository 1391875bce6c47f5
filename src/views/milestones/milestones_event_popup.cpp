/*
 * Draws the main popup of a milestone event: tabs with badges, a scrolling row of milestone items
 * with gold-pass and free-pass rewards, a view for the last milestone, and the art per event
 * variant. Control runs from the popup's OnPopupOpen through tab and content Setup to ShowContent;
 * closing runs Hide and then Release in turn. Views hold raw pointers to the event and its
 * milestones, and redraw when the model raises its events instead of polling it. Animations report
 * a start and an end through callbacks handed down at Initialize, and the popup switches pointer
 * input off and on with them. Frame-driven work advances in OnFrame.
 */
#include "views/milestones/milestones_event_popup.h"

#include <algorithm>

#include "app/records/building_properties.h"
#include "app/services/fps_limiter.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "popups/card_frame_view.h"
#include "popups/popup_model.h"
#include "tutorials/milestones_event_tutorials.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/template_sprites.h"
#include "ui/ports/content.h"
#include "views/buildings/building_image.h"
#include "views/hud/popup_currency_bars.h"
#include "views/milestones/milestones_event_tasks_tab.h"
#include "ui/widgets/optional_refs.h"

namespace fernwake::views {

using ui::SetActive;
using ui::SetText;

using foundation::Localization;

namespace {

// Time step in seconds for the hand-run timers below: the reward show delay, the intro scroll and
// the gold-pass sweep.
float FrameDelta() { return host::Host::Get().clocks().deltaTime; }

}  // namespace

// ---------------------------------------------------------------- art

MilestonesEventType MilestonesEventAssetCollection::KindDefault(MilestonesEventType type) {
  // Maps a variant to the one whose art stands in for it. The default branch also catches values
  // without a case of their own, so the result is one of two keys.
  switch (type) {
    case MilestonesEventType::ZuderAdazuvBoneBash:
    case MilestonesEventType::ZuderAdazuvFangFestival: return MilestonesEventType::ZuderAdazuvBoneBash;
    default: return MilestonesEventType::ZovUzidDefault;
  }
}

// Looks for exact art first, then the art of KindDefault, and returns null when neither has an
// entry, so callers must test the result. The pointer refers into _entries and stays valid only as
// long as the collection does.
const MilestonesEventVisuals* MilestonesEventAssetCollection::Get(MilestonesEventType type) const {
  if (auto found = _entries.find(type); found != _entries.end()) return &found->second;
  // A missing variant is remembered even when its fallback is found, so repeated openings of the
  // popup log it once per collection.
  if (std::find(_reported.begin(), _reported.end(), type) == _reported.end()) {
    _reported.push_back(type);
    host::EngineLog::Error("[MilestonesEventAssetCollection] no art for the event variant " +
                           std::to_string(static_cast<int>(type)) + "; its kind's default art is shown");
  }
  if (auto fallback = _entries.find(KindDefault(type)); fallback != _entries.end()) return &fallback->second;
  return nullptr;
}

// The collection is a function-local static: it is built on the first call, and each later call
// returns the same object, so the pointers Get hands out from it stay valid while the popup is
// open.
const MilestonesEventAssetCollection& MilestonesEventAssetCollection::StandIn() {
  // Stand-in colours per variant; every variant has its entry.
  static const MilestonesEventAssetCollection collection([] {
    std::map<MilestonesEventType, MilestonesEventVisuals> entries;
    struct Tint {
      MilestonesEventType type;
      host::Color header;
      host::Color background;
    } tints[] = {
        {MilestonesEventType::ZovUzidDefault, {0.95f, 0.62f, 0.20f, 1}, {0.99f, 0.90f, 0.70f, 1}},
        {MilestonesEventType::ZovUzidFlipper, {0.20f, 0.55f, 0.85f, 1}, {0.80f, 0.92f, 0.99f, 1}},
        {MilestonesEventType::ZovUzidFern, {0.25f, 0.60f, 0.30f, 1}, {0.85f, 0.95f, 0.80f, 1}},
        {MilestonesEventType::ZovUzidFarmFestival, {0.75f, 0.45f, 0.20f, 1}, {0.97f, 0.88f, 0.75f, 1}},
        {MilestonesEventType::ZovUzidSpringFever, {0.90f, 0.45f, 0.65f, 1}, {0.99f, 0.88f, 0.93f, 1}},
        {MilestonesEventType::ZuderAdazuvBoneBash, {0.45f, 0.40f, 0.35f, 1}, {0.90f, 0.87f, 0.80f, 1}},
        {MilestonesEventType::ZuderAdazuvFangFestival, {0.60f, 0.20f, 0.25f, 1}, {0.95f, 0.82f, 0.82f, 1}},
    };
    for (const Tint& tint : tints) {
      MilestonesEventVisuals visuals;
      visuals.headerColor = tint.header;
      visuals.backgroundColor = tint.background;
      // The header tint also colours both parts of the progress bar, and the background tint
      // frames the free-pass reward, so a new variant needs just two colours here.
      visuals.milestoneItemVisuals.progressBarFillColor = tint.header;
      visuals.milestoneItemVisuals.progressBarFillCircleColor = tint.header;
      visuals.milestoneItemVisuals.rewardVisuals.freePassFrameColor = tint.background;
      // One stand-in picture set for every variant; the colours tell the variants apart.
      visuals.backgroundSprite = "MilestonesEventBackground";
      visuals.selectedTabSprite = "MilestonesEventTabSelected";
      visuals.deselectedTabSprite = "MilestonesEventTabDeselected";
      entries.emplace(tint.type, visuals);
    }
    return entries;
  }());
  return collection;
}

// ---------------------------------------------------------------- tabs

void MilestonesEventPopupContentTabView::Setup(milestones::IMilestonesEvent* event, bool isAvailable) {
  // An unavailable tab stops here: it is given no event and its badge is left alone.
  // TabController's Setup passes the tab's visibility as this flag.
  if (!isAvailable) return;
  _event = event;
  RefreshBadge();
}

void MilestonesEventPopupContentTabView::ApplyArt(const MilestonesEventVisuals& visuals) {
  // An empty key gives a null sprite without asking the sprite collection, so art that names no
  // sprite is not treated as a failed lookup.
  const auto sprite = [](const std::string& key) -> std::shared_ptr<host::Sprite> {
    return key.empty() ? nullptr : ui::TemplateSpriteCollection::Get(key);
  };
  if (_buttonImageStyle) _buttonImageStyle->SetSprites(sprite(visuals.deselectedTabSprite), sprite(visuals.selectedTabSprite));
  if (_buttonTextStyle) _buttonTextStyle->SetTextStyles(visuals.deselectedTabTextStyle, visuals.selectedTabTextStyle);
}

bool MilestonesEventPopupContentTabView::ToggleSelection(MilestonesEventTab tab) {
  // The base does the selection and its result is passed on unchanged; the badge is recomputed
  // whether or not this tab matched.
  const bool matched = TabView::ToggleSelection(tab);
  RefreshBadge();
  return matched;
}

void MilestonesEventPopupContentTabView::RefreshBadge() {
  if (_badge) _badge->SetAmount(HighlightedAmount());
}

// The badge counts rewards, not milestones: milestones with 1, 0 and 2 unclaimed rewards give 3.
// Without an event it is 0.
int MilestonesEventPopupRewardsContentTabView::HighlightedAmount() const {
  milestones::IMilestonesEvent* event = Event();
  if (event == nullptr) return 0;
  int amount = 0;
  for (const MilestonesEventMilestone* milestone : event->Milestones()) amount += milestone->UnclaimedRewards();
  return amount;
}

void MilestonesEventPopupRewardsContentTabView::Setup(milestones::IMilestonesEvent* event, bool isAvailable) {
  MilestonesEventPopupContentTabView::Setup(event, isAvailable);
  // Old subscriptions go before the early return, so a tab set up again as unavailable, or without
  // an event, no longer listens to the previous one.
  Unsubscribe();
  if (!isAvailable || event == nullptr) return;
  // One handler serves both state events, as the badge is recounted from the whole event and does
  // not need to know which milestone changed. The base Setup has already drawn the first value.
  auto refresh = [this](milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone&) { RefreshBadge(); };
  _stateChanged = host::EventSubscription<milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone&>::WhileAlive(
      event->MilestonesLifetime(), event->MilestoneStateChangedEvent, refresh);
  _stateRefreshed = host::EventSubscription<milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone&>::WhileAlive(
      event->MilestonesLifetime(), event->MilestoneStateRefreshedEvent, refresh);
  // Buying the pass can change how many rewards count as unclaimed without a milestone changing
  // state, so it needs a subscription of its own.
  _goldPassPurchased = host::EventSubscription<milestones::IMilestonesEvent&>::WhileAlive(
      event->MilestonesLifetime(), event->GoldPassPurchasedEvent, [this](milestones::IMilestonesEvent&) { RefreshBadge(); });
}

void MilestonesEventPopupRewardsContentTabView::Release() {
  // The handlers capture this view and read its event, so they are dropped before the base
  // releases the tab.
  Unsubscribe();
  MilestonesEventPopupContentTabView::Release();
}

void MilestonesEventPopupRewardsContentTabView::OnDestroy() {
  Unsubscribe();
  MilestonesEventPopupContentTabView::OnDestroy();
}

void MilestonesEventPopupRewardsContentTabView::Unsubscribe() {
  _stateChanged.Reset();
  _stateRefreshed.Reset();
  _goldPassPurchased.Reset();
}

void MilestonesEventPopupTabController::Setup(milestones::IMilestonesEvent* event,
                                              const std::vector<MilestonesEventTab>& availableTabs) {
  // Each authored tab is shown when its id is in availableTabs and hidden otherwise; order in the
  // list does not matter here. Empty references are skipped.
  for (const auto& tab : _tabs) {
    if (!tab) continue;
    const bool visible =
        std::find(availableTabs.begin(), availableTabs.end(), tab->TabId()) != availableTabs.end();
    tab->TryToggleVisibility(tab->TabId(), visible);
    tab->Setup(event, visible);
  }
}

void MilestonesEventPopupTabController::Release() {
  for (const auto& tab : _tabs)
    if (tab) tab->Release();
}

void MilestonesEventPopupTabController::ShowInternal() {
  // Badges are refreshed after the base has shown the tabs, so an amount that changed in the
  // meantime is current when they appear.
  TabController::ShowInternal();
  for (const auto& tab : _tabs)
    if (tab) tab->RefreshBadge();
}

// ---------------------------------------------------------------- content base

void MilestonesEventPopupContentView::Initialize(app::PopupManager* popupManager) {
  _popupManager = popupManager;
  // Content starts inactive; it appears only when the popup's ShowContent calls Show, which keeps
  // the tabs' contents from overlapping after Initialize.
  gameObject().SetActive(false);
}

// The base ignores the flag. The rewards content overrides Show and uses it to start the gold-pass
// animation.
void MilestonesEventPopupContentView::Show(bool) { gameObject().SetActive(true); }
void MilestonesEventPopupContentView::Hide() { gameObject().SetActive(false); }

// ---------------------------------------------------------------- reward item view

void MilestonesEventPopupRewardsContentMilestoneRewardItemView::ShowOnly(host::GameObject* object) {
  // Switches on the one matching object and the other two off. A null argument, such as an
  // unassigned card object, matches nothing and leaves all of them hidden.
  for (host::GameObject* candidate : {_buildingObject.get(), _currencyObject.get(), _cardObject.get()})
    if (candidate != nullptr) candidate->SetActive(candidate == object);
}

// Reads the objects' own active flags rather than a stored state. A card reward without a record
// therefore reports "currency", as that is the object shown for it.
std::string MilestonesEventPopupRewardsContentMilestoneRewardItemView::ShownPreview() const {
  if (_buildingObject && _buildingObject->activeSelf()) return "building";
  if (_currencyObject && _currencyObject->activeSelf()) return "currency";
  if (_cardObject && _cardObject->activeSelf()) return "card";
  return "";
}

void MilestonesEventPopupRewardsContentMilestoneRewardItemView::ShowBuilding(const app::TARNBuildingProperties& building) {
  // The view is reused for other rewards, so the text is blanked to keep an earlier currency
  // amount from showing under a building.
  if (_amountText) _amountText->SetLocalizedString(Localization::Literal(""));
  ShowOnly(_buildingObject.get());
  // A building counts as exclusive when its availability is Nowhere.
  SetActive(_exclusiveIcon, building.Availability() == foundation::BuildingAvailability::Nowhere);
  if (_buildingImage)
    _buildingImage->Initialize(building, ui::MaterialType::UITransparent, ui::BuildingImageFilterFallback::FullyUnlocked,
                               std::nullopt);
}

// Takes one of four paths: a card with a record is drawn as a card, a card without one as a
// picture, an event currency from the event's asset, and anything else from the currency sprites.
// Each path sets the exclusive icon and the visible object itself, as nothing resets them
// beforehand.
void MilestonesEventPopupRewardsContentMilestoneRewardItemView::ShowCurrency(
    const app::Currency& currency, const app::Properties* properties,
    const std::function<std::pair<bool, events::RequestableAsset*>(foundation::CurrencyType)>& isEventCurrency,
    bool showAmount) {
  // The text is written in both cases, so a reward whose amount is hidden does not keep the
  // previous reward's number.
  if (_amountText)
    _amountText->SetLocalizedString(showAmount ? Localization::Format(Localization::Key("Xtimes"),
                                                                      {Localization::Integer(currency.Value())})
                                               : Localization::Literal(""));
  const foundation::CurrencyType type = currency.ToCurrencyType();
  if (type == foundation::CurrencyType::Card) {
    // Empty means that there is no record for the card, either because no properties were given or
    // because none has this currency name. This differs from false, which means a known card that
    // is not exclusive.
    const std::optional<bool> exclusive =
        properties != nullptr ? IsExclusiveCardReward(*properties, currency.Name()) : std::nullopt;
    if (!exclusive) {
      // No record to draw the card from: the cards' currency picture stands in, logged once a name.
      static std::vector<std::string> reported;
      // The list is static and so shared by all views for the life of the process: ten items with
      // the same unknown card log one line.
      if (std::find(reported.begin(), reported.end(), currency.Name()) == reported.end()) {
        reported.push_back(currency.Name());
        host::EngineLog::Error("[MilestonesEventPopup] no card record for the reward currency '" + currency.Name() +
                               "'; the cards' picture stands in");
      }
      SetActive(_exclusiveIcon, false);
      // A reused view may still hold an event currency's asset image; it is released before the
      // ordinary picture is shown.
      if (_eventImage) _eventImage->Deinitialize();
      ShowCurrencyPicture(ui::CurrencySpriteAssetCollection::ContainsAsset(type)
                              ? ui::CurrencySpriteAssetCollection::GetCurrencySprite(type, ui::CurrencySpriteSize::Large)
                              : host::Sprite::MissingMarker(currency.Name()));
      return;
    }
    // This point is reached only when IsExclusiveCardReward found a record, which also proves
    // properties is not null for the dereferences below.
    ShowOnly(_cardObject.get());
    SetActive(_exclusiveIcon, *exclusive);
    if (_cardPreview)
      _cardPreview->Initialize(properties->AllCardProperties(), properties->AllAnimalProperties(), currency,
                               popups::CardFrameSize::Large, ui::MaterialType::UITransparent,
                               popups::CardFrameView::LockedState::None);
    return;
  }
  ShowOnly(_currencyObject.get());
  SetActive(_exclusiveIcon, false);
  // Without a callback the pair is value-initialised to false and null, so the currency is treated
  // as an ordinary one.
  const auto [isEvent, asset] = isEventCurrency ? isEventCurrency(type) : std::pair<bool, events::RequestableAsset*>{};
  // Both conditions are needed: an event currency in a view without an event image falls through
  // to the ordinary sprite path. The ordinary image is switched off here as it shares the currency
  // object.
  if (isEvent && _eventImage) {
    if (_currencyImage) _currencyImage->gameObject().SetActive(false);
    _eventImage->Initialize(asset, ui::RequestableAssetEventUtilities::GetCurrencyIconKey(currency.Name(),
                                                                                          ui::CurrencySpriteSize::Large));
    return;
  }
  // Not an event currency this time: the event image is released first, or it could stay visible
  // over the ordinary picture.
  if (_eventImage) _eventImage->Deinitialize();
  ShowCurrencyPicture(ui::CurrencySpriteAssetCollection::ContainsAsset(type)
                          ? ui::CurrencySpriteAssetCollection::GetCurrencySprite(type, ui::CurrencySpriteSize::Large)
                          : nullptr);
}

// The image's own object is activated as well as its parent, because the event currency path of
// ShowCurrency switches it off and a reused view would otherwise stay blank.
void MilestonesEventPopupRewardsContentMilestoneRewardItemView::ShowCurrencyPicture(std::shared_ptr<host::Sprite> sprite) {
  ShowOnly(_currencyObject.get());
  if (_currencyImage) {
    _currencyImage->gameObject().SetActive(true);
    _currencyImage->SetSprite(std::move(sprite));
  }
}

// Used for a reward with neither a building nor a currency. It clears what an earlier reward may
// have left and shows a marker, so the gap is visible.
void MilestonesEventPopupRewardsContentMilestoneRewardItemView::ShowUnknown() {
  if (_amountText) _amountText->SetLocalizedString(Localization::Literal(""));
  SetActive(_exclusiveIcon, false);
  if (_buildingImage) _buildingImage->Deinitialize();
  if (_eventImage) _eventImage->Deinitialize();
  ShowCurrencyPicture(host::Sprite::MissingMarker("reward"));
}

// Gives empty when no card has this currency name. Otherwise a card is exclusive when its animal
// has at least one habitat and every such habitat is available Nowhere: two habitats of which one
// can be had elsewhere give false.
std::optional<bool> IsExclusiveCardReward(const app::Properties& properties, const std::string& currencyName) {
  const auto& cards = properties.AllCardProperties();
  const auto card = std::find_if(cards.begin(), cards.end(),
                                 [&](const app::CardProperties& c) { return c.CurrencyName() == currencyName; });
  if (card == cards.end()) return std::nullopt;
  bool anyHabitat = false;
  bool allNowhere = true;
  for (const app::TARNBuildingProperties* building : properties.BuildingPropertiesList().AllBuildings()) {
    const auto* habitat = dynamic_cast<const app::HabitatBuildingProperties*>(building);
    // The cast gives null for buildings that are not habitats, and those are skipped together with
    // habitats of other animals.
    if (habitat == nullptr || habitat->AnimalType() != card->AnimalType()) continue;
    anyHabitat = true;
    allNowhere = allNowhere && habitat->Availability() == foundation::BuildingAvailability::Nowhere;
  }
  // allNowhere starts true and stays so when no habitat matches, so anyHabitat is needed to keep a
  // card without habitats from counting as exclusive.
  return anyHabitat && allNowhere;
}

void MilestonesEventPopupRewardsContentMilestoneRewardItemView::Deinitialize() {
  // Only the building and event images are released. The reward view calls this from its own
  // Deinitialize when an item goes back.
  if (_buildingImage) _buildingImage->Deinitialize();
  if (_eventImage) _eventImage->Deinitialize();
}

// ---------------------------------------------------------------- reward view

void MilestonesEventPopupRewardsContentMilestoneRewardView::OnCreate() {
  // Clicks are bound once at creation and not per reward, so they survive reuse of the view. The
  // handlers test _reward instead, which is null between Deinitialize and the next Initialize.
  if (_collectButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_collectButton, _collectButton->onClick,
                                                            [this] { CollectReward(); }));
  if (_frameButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_frameButton, _frameButton->onClick,
                                                            [this] { OnRewardClicked(); }));
}

void MilestonesEventPopupRewardsContentMilestoneRewardView::Initialize(
    MilestonesEventMilestoneReward& reward, const app::Properties* properties, ClickCallback onClicked,
    EventCurrencyCheck isEventCurrency, std::function<bool()> isUnlocked, bool showAmount,
    const MilestonesEventRewardVisuals* visuals) {
  // Keeps a pointer, not a copy: the reward must outlive this view's use of it, up to
  // Deinitialize. An empty isUnlocked means that the reward has no lock, which is how the
  // free-pass reward is set up.
  _reward = &reward;
  _onClicked = std::move(onClicked);
  _isUnlocked = std::move(isUnlocked);
  if (MilestonesEventPopupRewardsContentMilestoneRewardItemView* item = _rewardItemView.get()) {
    // Shows just one thing per reward: the first building if there is one, else the first
    // currency, else the unknown marker. Further buildings or currencies are not drawn. A null
    // first building falls through to the currencies.
    const app::Reward& content = reward.Reward();
    if (!content.Buildings().empty() && content.Buildings().front() != nullptr)
      item->ShowBuilding(*content.Buildings().front());
    else if (content.Currencies().KeyCount() > 0)
      item->ShowCurrency(content.Currencies().GetCurrency(0), properties, isEventCurrency, showAmount);
    else
      item->ShowUnknown();
  }
  // The gold-pass reward is given null visuals and so keeps its authored colour.
  if (visuals != nullptr && _backgroundImage) _backgroundImage->SetColor(visuals->freePassFrameColor);
}

void MilestonesEventPopupRewardsContentMilestoneRewardView::Show(int index) {
  if (_reward == nullptr) return;
  // The tween is put back before the wait begins, so a view shown again does not stand in the pose
  // its last run ended in.
  if (_showTweener) _showTweener->StopAndReset(false);
  _showPending = true;
  _skipFrame = true;
  // Rewards appear one after another: with an offset of 0.1 seconds, index 0 waits 0 and index 3
  // waits 0.3. OnFrame counts the time down.
  _showDelay = _tweenOffset * static_cast<float>(index);
  // Assigning replaces the subscription of an earlier Show, so repeated calls leave one handler.
  // It is tied to the reward's lifetime token.
  _collected = host::EventSubscription<>::WhileAlive(_reward->Lifetime(), _reward->RewardCollectedEvent,
                                                     [this] { UpdateVisuals(false); });
}

void MilestonesEventPopupRewardsContentMilestoneRewardView::OnFrame() {
  if (!_showPending) return;
  // One frame, then the delay, then the tween.
  if (_skipFrame) {
    // The skipped frame does not count against the delay. With a delay of 0 the tween therefore
    // starts on the second OnFrame after Show, not on the first.
    _skipFrame = false;
    return;
  }
  _showDelay -= FrameDelta();
  if (_showDelay > 0) return;
  // Cleared before the tween starts, so it is played once per Show.
  _showPending = false;
  if (_showTweener) _showTweener->Play();
}

void MilestonesEventPopupRewardsContentMilestoneRewardView::Hide() {
  // Dropping the pending flag cancels a show tween that is still waiting for its delay. The reward
  // itself is kept, so Show can follow again without Initialize.
  _showPending = false;
  _collected.Reset();
}

// Redraws everything from the reward's current state, so it may be called at any time and in any
// order after Initialize. forceLock shows the lock even on an unlocked reward, which the gold-pass
// purchase uses before its animation.
void MilestonesEventPopupRewardsContentMilestoneRewardView::UpdateVisuals(bool forceLock) {
  if (_reward == nullptr) return;
  const bool collected = _reward->IsCollected();
  SetActive(_checkmark, collected);
  if (_rewardItemView) _rewardItemView->gameObject().SetActive(!collected);
  // The collect button follows CanCollectReward and not just the collected flag, so an uncollected
  // reward that can't be taken yet shows its preview without a button.
  if (_collectButton) _collectButton->gameObject().SetActive(_reward->CanCollectReward());
  // Without an isUnlocked callback only forceLock can show the lock.
  SetActive(_lockIcon, forceLock || (_isUnlocked && !_isUnlocked()));
  SetActive(_particles, !collected);
}

void MilestonesEventPopupRewardsContentMilestoneRewardView::OnRewardClicked() {
  // A click on a view that was deinitialised, or set up without a callback, does nothing.
  if (!_onClicked || _reward == nullptr) return;
  host::Transform& anchor = _tooltipAnchor ? *_tooltipAnchor : gameObject().transform();
  // The lock state is asked for at the click and not remembered, so a pass bought while the popup
  // is open counts at once. No callback means unlocked.
  _onClicked(anchor, *_reward, _isUnlocked ? _isUnlocked() : true);
}

void MilestonesEventPopupRewardsContentMilestoneRewardView::CollectReward() {
  // No visuals are changed here: the view redraws when RewardCollectedEvent arrives, so a refused
  // collect leaves it as it was.
  if (_reward != nullptr) _reward->TryCollect();
}

// Must run before the view serves another reward. Clearing the pointer and both callbacks makes
// late clicks harmless and lets go of what the callbacks captured.
void MilestonesEventPopupRewardsContentMilestoneRewardView::Deinitialize() {
  if (_rewardItemView) _rewardItemView->Deinitialize();
  Hide();
  _reward = nullptr;
  _onClicked = nullptr;
  _isUnlocked = nullptr;
}

void MilestonesEventPopupRewardsContentMilestoneRewardView::OnDestroy() {
  _collected.Reset();
  _clicks.clear();
}

// ---------------------------------------------------------------- progress bar

void MilestonesEventPopupRewardsContentMilestoneProgressBarView::OnCreate() {
  // Bound once for the life of the view; OnSkipButtonClicked checks that a milestone is set.
  if (_skipButton)
    _skipClicked = host::EventSubscription<>::WhileAlive(*_skipButton, _skipButton->onClick,
                                                         [this] { OnSkipButtonClicked(); });
}

void MilestonesEventPopupRewardsContentMilestoneProgressBarView::Initialize(MilestonesEventMilestone& milestone,
                                                                            host::Color fill, host::Color largeFill) {
  _milestone = &milestone;
  // Begins with the normal bar. The first item of the row is changed to the start bar by
  // SetEventImage, which must therefore come after Initialize.
  SetActive(_startBar, false);
  SetActive(_progressBar, true);
  for (const auto& image : _fillImages)
    if (image) image->SetColor(fill);
  if (_largeFillImage) _largeFillImage->SetColor(largeFill);
}

void MilestonesEventPopupRewardsContentMilestoneProgressBarView::SetEventImage(const app::Currency& currency,
                                                                               events::RequestableAsset* asset) {
  // The icon's key is built from the currency's name and resolved through the event's asset.
  if (_currencyIcon)
    _currencyIcon->Initialize(asset, ui::RequestableAssetEventUtilities::GetCurrencyIconKey(
                                         currency.Name(), ui::CurrencySpriteSize::Large));
  // Swaps the normal bar for the start bar, reversing what Initialize set.
  SetActive(_progressBar, false);
  SetActive(_startBar, true);
}

void MilestonesEventPopupRewardsContentMilestoneProgressBarView::UpdateVisuals() {
  if (_milestone == nullptr) return;
  // Pending counts as reached too, so the mark appears before the rewards have been collected.
  SetActive(_checkmark, _milestone->State() != MilestoneState::Locked);
  // The target never changes while shown: written once, so the sweep's frames build no text.
  if (_targetAmountText && _shownTarget != _milestone->MilestoneTarget()) {
    // _shownTarget is empty after Deinitialize, and an empty optional differs from any number, so
    // the first update writes the text, even for a target of 0.
    _shownTarget = _milestone->MilestoneTarget();
    _targetAmountText->SetLocalizedString(Localization::Integer(*_shownTarget));
  }
  if (_fillMaskImage) _fillMaskImage->SetFillAmount(_milestone->CompletionPercentage());
  // Asked again on each update, so the skip button goes as soon as progress or a state change
  // makes the milestone unskippable.
  if (_skipButton) _skipButton->gameObject().SetActive(_milestone->CanSkip());
}

void MilestonesEventPopupRewardsContentMilestoneProgressBarView::OnSkipButtonClicked() {
  if (_milestone != nullptr) _milestone->OpenSkipMilestonePopup();
}

void MilestonesEventPopupRewardsContentMilestoneProgressBarView::Deinitialize() {
  if (_currencyIcon) _currencyIcon->Deinitialize();
  _milestone = nullptr;
  // Forgetting the written target makes a reused bar write the text of its next milestone.
  _shownTarget.reset();
}

void MilestonesEventPopupRewardsContentMilestoneProgressBarView::OnDestroy() { _skipClicked.Reset(); }

// ---------------------------------------------------------------- item view

void MilestonesEventPopupRewardsContentMilestoneItemView::Initialize(MilestonesEventMilestone& milestone, Setup setup) {
  // Binds the item to one milestone and passes the pieces of setup on to its nested views. The
  // milestone is held by pointer and the callbacks are kept until Deinitialize.
  _milestone = &milestone;
  _setup = std::move(setup);
  if (MilestonesEventPopupRewardsContentMilestoneRewardView* gold = _goldPassRewardView.get()) {
    // A milestone may have no gold-pass reward. Its view is then switched off and left without a
    // reward, and Show and UpdateVisuals later test activeSelf to leave it out.
    const bool valid = milestone.GoldPassReward().IsValid();
    gold->gameObject().SetActive(valid);
    // The purchase check doubles as the reward's isUnlocked callback, so the lock follows the
    // pass. A missing showAmount counts as yes.
    if (valid)
      gold->Initialize(milestone.GoldPassReward(), _setup.properties, _setup.onRewardClicked, _setup.isEventCurrency,
                       _setup.hasPurchasedGoldPass,
                       !_setup.showAmount || _setup.showAmount(milestone.GoldPassReward()), nullptr);
  }
  // The free reward gets no unlock check, so it shows no lock, and it alone receives the variant's
  // frame colour.
  if (MilestonesEventPopupRewardsContentMilestoneRewardView* free = _freePassRewardView.get())
    free->Initialize(milestone.FreePassReward(), _setup.properties, _setup.onRewardClicked, _setup.isEventCurrency,
                     nullptr, !_setup.showAmount || _setup.showAmount(milestone.FreePassReward()),
                     _setup.visuals != nullptr ? &_setup.visuals->rewardVisuals : nullptr);
  if (_progressBarView)
    _progressBarView->Initialize(milestone, _setup.visuals ? _setup.visuals->progressBarFillColor : host::Color{1, 1, 1, 1},
                                 _setup.visuals ? _setup.visuals->progressBarFillCircleColor : host::Color{1, 1, 1, 1});
}

void MilestonesEventPopupRewardsContentMilestoneItemView::Show(int index, bool showGoldPassAnimation) {
  if (_milestone == nullptr) return;
  // The flag is true only when the pass is already owned and no purchase animation is about to
  // play. With the animation pending the tweener is reset with false, as
  // StartGoldPassPurchasedAnimation will play it from its start.
  if (_goldPassPurchasedTweener)
    _goldPassPurchasedTweener->StopAndReset(!showGoldPassAnimation && _setup.hasPurchasedGoldPass &&
                                            _setup.hasPurchasedGoldPass());
  // The animation flag is passed on as forceLock: the pass is already bought at this point, yet
  // the lock stays visible until the sweep reaches this item.
  UpdateVisuals(showGoldPassAnimation);
  if (_goldPassRewardView && _goldPassRewardView->gameObject().activeSelf()) _goldPassRewardView->Show(index);
  // The free reward comes one step after the gold-pass one: an item shown with index 4 uses 4 and
  // 5.
  if (_freePassRewardView) _freePassRewardView->Show(index + 1);
  // The subscriptions are made after the first draw and replace any from an earlier Show. They end
  // in Hide, so an item on a hidden tab does no work and catches up through UpdateVisuals at the
  // next Show.
  _stateChanged = host::EventSubscription<MilestonesEventMilestone&>(
      _milestone->StateChangedEvent, [this](MilestonesEventMilestone&) { UpdateVisuals(false); });
  _progressChanged = host::EventSubscription<>(_milestone->ProgressChangedEvent, [this] { UpdateVisuals(false); });
  _stateRefreshed = host::EventSubscription<MilestonesEventMilestone&>(
      _milestone->StateRefreshedEvent, [this](MilestonesEventMilestone&) { UpdateVisuals(false); });
}

void MilestonesEventPopupRewardsContentMilestoneItemView::UpdateVisuals(bool forceLock) {
  if (_milestone == nullptr) return;
  if (_pendingStateTweener) {
    const bool reached = _milestone->State() != MilestoneState::Locked;
    // The pending tweener is reset with true only for a reached milestone, and only if
    // showPendingState allows it. During the event's tutorial that check can hold the look back
    // until ShowPendingState plays it.
    _pendingStateTweener->StopAndReset(reached && (!_setup.showPendingState || _setup.showPendingState()));
  }
  // forceLock goes to the gold-pass reward alone; the free reward is passed false.
  if (_goldPassRewardView && _goldPassRewardView->gameObject().activeSelf()) _goldPassRewardView->UpdateVisuals(forceLock);
  if (_freePassRewardView) _freePassRewardView->UpdateVisuals(false);
  if (_progressBarView) _progressBarView->UpdateVisuals();
}

void MilestonesEventPopupRewardsContentMilestoneItemView::ShowPendingState() {
  // Only a milestone that is exactly Pending plays this. Locked and Completed ones return before
  // started is reported, which keeps started and completed in pairs.
  if (_milestone == nullptr || _milestone->State() != MilestoneState::Pending || !_pendingStateTweener) return;
  // Subscribed before playing, so an end raised during PlayFromStart is not missed.
  _pendingFinished = host::EventSubscription<ui::tweening::Tweener&>(
      _pendingStateTweener->FinishedPlaying, [this](ui::tweening::Tweener&) {
        // Dropped at the first end, so completed is reported once per run even if the same tweener
        // is played again for another reason.
        _pendingFinished.Reset();
        if (_setup.completed) _setup.completed();
      });
  _pendingStateTweener->PlayFromStart();
  if (_setup.started) _setup.started();
}

void MilestonesEventPopupRewardsContentMilestoneItemView::StartGoldPassPurchasedAnimation() {
  if (_goldPassPurchasedTweener) _goldPassPurchasedTweener->PlayFromStart();
  // Unlocked now: the gold-pass reward's lock goes (the rest of the item is unchanged).
  if (_goldPassRewardView && _goldPassRewardView->gameObject().activeSelf()) _goldPassRewardView->UpdateVisuals(false);
}

void MilestonesEventPopupRewardsContentMilestoneItemView::SetEventImage(const app::Currency& currency,
                                                                        events::RequestableAsset* asset) {
  // Passed straight to the progress bar. The container calls this for the first item in the row,
  // after that item's Initialize.
  if (_progressBarView) _progressBarView->SetEventImage(currency, asset);
}

// Only the pending-state tween counts. The gold-pass tween is left out: the container's sweep
// stands for that animation instead.
bool MilestonesEventPopupRewardsContentMilestoneItemView::IsAnimating() const {
  return _pendingStateTweener && _pendingStateTweener->IsPlaying();
}
bool MilestonesEventPopupRewardsContentMilestoneItemView::IsPending() const {
  return _milestone != nullptr && _milestone->State() == MilestoneState::Pending;
}
bool MilestonesEventPopupRewardsContentMilestoneItemView::IsCompleted() const {
  return _milestone != nullptr && _milestone->State() == MilestoneState::Completed;
}
host::RectTransform* MilestonesEventPopupRewardsContentMilestoneItemView::FreePassRewardCollectButtonMaskTransform() const {
  // Null when the view has no free reward, so a caller that places a mask must check the result.
  return _freePassRewardView ? _freePassRewardView->CollectButtonMaskTransform() : nullptr;
}
host::RectTransform* MilestonesEventPopupRewardsContentMilestoneItemView::GoldPassRewardMaskTransform() const {
  return _goldPassRewardView ? _goldPassRewardView->MaskTransform() : nullptr;
}

// Stops what moves and listens but keeps _milestone and _setup, so switching tabs can call Show
// again without a new Initialize.
void MilestonesEventPopupRewardsContentMilestoneItemView::Hide() {
  if (_goldPassPurchasedTweener) _goldPassPurchasedTweener->StopAndReset(false);
  if (_goldPassRewardView) _goldPassRewardView->Hide();
  if (_freePassRewardView) _freePassRewardView->Hide();
  Unsubscribe();
}

void MilestonesEventPopupRewardsContentMilestoneItemView::Unsubscribe() {
  _stateChanged.Reset();
  _progressChanged.Reset();
  _stateRefreshed.Reset();
}

// Nested views are released first, while the milestone is still set. Emptying _setup matters as
// its callbacks capture the container and the event, which a pooled item must not hold on to.
void MilestonesEventPopupRewardsContentMilestoneItemView::Deinitialize() {
  if (_goldPassRewardView) _goldPassRewardView->Deinitialize();
  if (_freePassRewardView) _freePassRewardView->Deinitialize();
  if (_progressBarView) _progressBarView->Deinitialize();
  _pendingFinished.Reset();
  Unsubscribe();
  _milestone = nullptr;
  _setup = {};
}

void MilestonesEventPopupRewardsContentMilestoneItemView::OnDestroy() {
  // Pooled or not, a destroyed item must stop listening, since its handlers capture this.
  _pendingFinished.Reset();
  Unsubscribe();
  _milestone = nullptr;
}

// ---------------------------------------------------------------- final milestone

void MilestonesEventPopupRewardsContentFinalMilestoneItemView::OnCreate() {
  // The buttons are bound once; both handlers check their pointer, so clicks between Deinitialize
  // and the next Initialize have no effect.
  if (_goldPassButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_goldPassButton, _goldPassButton->onClick,
                                                            [this] { OpenGoldPassPopup(); }));
  if (_collectButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_collectButton, _collectButton->onClick,
                                                            [this] { CollectReward(); }));
}

void MilestonesEventPopupRewardsContentFinalMilestoneItemView::Initialize(
    milestones::IMilestonesEvent& event, std::shared_ptr<const events::LoadedAsset> loadedAsset,
    MilestonesEventMilestone& finalMilestone, std::vector<MilestonesEventMilestone*> others,
    const MilestonesEventMilestoneItemVisuals* visuals) {
  // Sets up the fixed part of the view: the prize, its name and the button texts. What depends on
  // progress is left to UpdateVisuals, which Show calls.
  _event = &event;
  _loadedAsset = std::move(loadedAsset);
  _final = &finalMilestone;
  _others = std::move(others);
  _state.reset();
  gameObject().SetActive(true);
  // The grand prize is the first building of the final milestone's gold-pass reward. If there is
  // none, the picture is hidden and the name text is left as it was.
  const app::Reward& prize = finalMilestone.GoldPassReward().Reward();
  const app::TARNBuildingProperties* building = prize.Buildings().empty() ? nullptr : prize.Buildings().front();
  if (_buildingImage) {
    _buildingImage->gameObject().SetActive(building != nullptr);
    if (building != nullptr)
      _buildingImage->Initialize(*building, ui::MaterialType::UITransparent,
                                 ui::BuildingImageFilterFallback::FullyUnlocked, std::nullopt);
  }
  if (building != nullptr && _buildingNameText) _buildingNameText->SetLocalizedString(building->LocalizedTypeName(false));
  SetActive(_exclusiveIcon, building != nullptr && building->Availability() == foundation::BuildingAvailability::Nowhere);
  if (_goldPassDescriptionText)
    _goldPassDescriptionText->SetLocalizedString(
        Localization::Format(Localization::Key("buy_the_0_access_grand_prize"), {Localization::Key("gold_pass")}));
  if (_goldPassButtonText)
    _goldPassButtonText->SetLocalizedString(Localization::Format(Localization::Key("get_0"), {Localization::Key("gold_pass")}));
  if (_collectRewardText)
    _collectRewardText->SetLocalizedString(Localization::Format(
        Localization::Key("collect_your_reward_x_congratulations"), {Localization::Key("grand_prize")}));
  if (_progressBarFillImage && visuals != nullptr) _progressBarFillImage->SetColor(visuals->progressBarFillColor);
}

void MilestonesEventPopupRewardsContentFinalMilestoneItemView::UpdateVisuals() {
  // Called from Show even when Setup found too few milestones or Deinitialize has run, so both
  // pointers are checked.
  if (_final == nullptr || _event == nullptr) return;
  if (_progressBarMaskImage) _progressBarMaskImage->SetFillAmount(_final->CompletionPercentage());
  const bool bought = _event->IsGoldPassPurchased();
  // all_of gives true for an empty list, but the container only initialises this view with at
  // least one other milestone.
  const bool othersDone = std::all_of(_others.begin(), _others.end(), [](const MilestonesEventMilestone* milestone) {
    return milestone->State() == MilestoneState::Completed;
  });
  const FinalRewardState state = ChooseFinalRewardState(_final->State(), bought, othersDone);
  // Stored so that the state last drawn can be read; it is emptied by Initialize and Deinitialize.
  _state = state;
  if (state == FinalRewardState::NotEnoughCurrency) {
    // Clamped at zero: a target of 500 with 380 owned leaves 120, while 620 owned shows 0 instead
    // of -120.
    const int64_t toGo = std::max<int64_t>(0, _final->MilestoneTarget() - _final->OwnedMilestoneCurrencyAmount());
    if (_toGoAmountText) _toGoAmountText->SetLocalizedString(Localization::Integer(toGo));
    // The currency's name comes from the event's loaded asset. Without the asset, or without a
    // text in it, the raw currency name is shown.
    foundation::LocalizedString name =
        _loadedAsset ? _loadedAsset->GetText(ui::RequestableAssetEventUtilities::GetCurrencyNameKey(_final->MilestoneCurrencyName()))
                     : nullptr;
    if (_toGoText)
      _toGoText->SetLocalizedString(Localization::Format(Localization::Key("0_to_go"),
                                                         {name ? name : Localization::Literal(_final->MilestoneCurrencyName())}));
  } else if (state == FinalRewardState::UnlockOtherRewards) {
    // Here the number counts rewards still to be collected from the other milestones: 2, 0 and 1
    // unclaimed give 3. The final milestone is not in _others.
    int64_t waiting = 0;
    for (const MilestonesEventMilestone* milestone : _others) waiting += milestone->UnclaimedRewards();
    if (_toGoAmountText) _toGoAmountText->SetLocalizedString(Localization::Integer(waiting));
    if (_toGoText)
      _toGoText->SetLocalizedString(Localization::Format(Localization::Key("0_to_go"), {Localization::Key("rewards")}));
  }
  // Entries of other states first, so an object listed under several ends shown when one matches.
  std::vector<const VisualisationSetting*> ordered;
  for (const VisualisationSetting& setting : _visualisationSettings)
    if (setting.state != state) ordered.push_back(&setting);
  for (const VisualisationSetting& setting : _visualisationSettings)
    if (setting.state == state) ordered.push_back(&setting);
  for (const VisualisationSetting* setting : ordered)
    for (const auto& object : setting->objects) SetActive(object, setting->state == state);
}

void MilestonesEventPopupRewardsContentFinalMilestoneItemView::Show() {
  // Drawn once before subscribing, so the view is current even if no change follows.
  UpdateVisuals();
  if (_final == nullptr) return;
  _stateChanged = host::EventSubscription<MilestonesEventMilestone&>(_final->StateChangedEvent,
                                                                      [this](MilestonesEventMilestone&) { UpdateVisuals(); });
  _progressChanged = host::EventSubscription<>(_final->ProgressChangedEvent, [this] { UpdateVisuals(); });
  _stateRefreshed = host::EventSubscription<MilestonesEventMilestone&>(
      _final->StateRefreshedEvent, [this](MilestonesEventMilestone&) { UpdateVisuals(); });
}

// Only listening stops; the milestone stays set so that Show can follow without a new Initialize.
void MilestonesEventPopupRewardsContentFinalMilestoneItemView::Hide() { Unsubscribe(); }

void MilestonesEventPopupRewardsContentFinalMilestoneItemView::Unsubscribe() {
  _stateChanged.Reset();
  _progressChanged.Reset();
  _stateRefreshed.Reset();
}

void MilestonesEventPopupRewardsContentFinalMilestoneItemView::OpenGoldPassPopup() {
  if (_event != nullptr) _event->OpenGoldPassPopup();
}

void MilestonesEventPopupRewardsContentFinalMilestoneItemView::CollectReward() {
  // The view is not changed here; it redraws through the milestone's state events.
  if (_final != nullptr) _final->Collect();
}

// Ends the use of this event. The pointers are cleared along with the shared hold on the loaded
// asset, so the view does not keep that asset alive after the popup closes.
void MilestonesEventPopupRewardsContentFinalMilestoneItemView::Deinitialize() {
  if (_buildingImage) _buildingImage->Deinitialize();
  Unsubscribe();
  _final = nullptr;
  _others.clear();
  _event = nullptr;
  _loadedAsset.reset();
  _state.reset();
}

void MilestonesEventPopupRewardsContentFinalMilestoneItemView::OnDestroy() {
  Unsubscribe();
  _clicks.clear();
  _final = nullptr;
}

// ---------------------------------------------------------------- passes

void MilestonesEventPopupRewardsContentPassesContainerView::OnCreate() {
  // Bound once at creation; OpenGoldPassPopup checks the event, so a click after Release does
  // nothing.
  if (_goldPassButton)
    _goldPassClicked = host::EventSubscription<>::WhileAlive(*_goldPassButton, _goldPassButton->onClick,
                                                             [this] { OpenGoldPassPopup(); });
}

void MilestonesEventPopupRewardsContentPassesContainerView::Setup(milestones::IMilestonesEvent* event) {
  _event = event;
  // A null event is accepted: the icon is then initialised with no asset.
  if (_freePassIcon) _freePassIcon->Initialize(event != nullptr ? event->EventAsset() : nullptr, FreePassIconKey);
}

void MilestonesEventPopupRewardsContentPassesContainerView::UpdateVisuals() {
  // The button and the bought text exclude each other. Without an event the pass counts as not
  // bought.
  const bool bought = _event != nullptr && _event->IsGoldPassPurchased();
  if (_goldPassButton) _goldPassButton->gameObject().SetActive(!bought);
  SetActive(_goldPassBoughtText, bought);
}

void MilestonesEventPopupRewardsContentPassesContainerView::Release() {
  // The icon is released before the event pointer goes, as its asset came from that event.
  if (_freePassIcon) _freePassIcon->Deinitialize();
  _event = nullptr;
}

void MilestonesEventPopupRewardsContentPassesContainerView::OpenGoldPassPopup() {
  if (_event != nullptr) _event->OpenGoldPassPopup();
}

void MilestonesEventPopupRewardsContentPassesContainerView::OnDestroy() { _goldPassClicked.Reset(); }

// ---------------------------------------------------------------- rewards container

void MilestonesEventPopupRewardsContentRewardsContainerView::Initialize(popups::ITutorialManagerCharacter* tutorialManager,
                                                                        std::function<void()> started,
                                                                        std::function<void()> completed) {
  _tutorialManager = tutorialManager;
  // The token is kept beside the raw pointer, so EventTutorial can tell whether the manager still
  // exists before touching it.
  if (tutorialManager != nullptr) _tutorialManagerLifetime = tutorialManager->Lifetime();
  _started = std::move(started);
  _completed = std::move(completed);
}

// Finds the running tutorial only if it belongs to the event shown here. It is looked up on each
// call and not stored, as a tutorial can start or end while the popup is open.
tutorials::IMilestonesEventTutorial* MilestonesEventPopupRewardsContentRewardsContainerView::EventTutorial() const {
  if (_tutorialManager == nullptr || _tutorialManagerLifetime.expired() || _event == nullptr) return nullptr;
  // The manager is reached through a second interface it may or may not implement; the cast gives
  // null if it does not, which counts as no tutorial.
  auto* source = dynamic_cast<IMilestonesEventTutorialSource*>(_tutorialManager);
  tutorials::IMilestonesEventTutorial* tutorial = source != nullptr ? source->ActiveMilestonesEventTutorial() : nullptr;
  if (tutorial == nullptr) return nullptr;
  const auto* base = dynamic_cast<const foundation::EventBase*>(_event);
  // The null test is needed: a tutorial without an event would otherwise match when the cast of
  // _event gives null as well.
  return tutorial->EventBase() != nullptr && tutorial->EventBase() == base ? tutorial : nullptr;
}

bool MilestonesEventPopupRewardsContentRewardsContainerView::ShowPendingMilestones() const {
  tutorials::IMilestonesEventTutorial* tutorial = EventTutorial();
  // Without a tutorial for this event nothing is held back. Items ask through their
  // showPendingState callback on each update, so the answer may change over time.
  return tutorial == nullptr || tutorial->CanShowPendingMilestones();
}

void MilestonesEventPopupRewardsContentRewardsContainerView::Setup(milestones::IMilestonesEvent* event,
                                                                   const app::Properties* properties,
                                                                   const MilestonesEventMilestoneItemVisuals* visuals) {
  // Fills the row: the last milestone goes to the final view, and each of the others gets a pooled
  // item. Release must run before the next Setup, as items are added to _items without clearing
  // it.
  _event = event;
  _hasFinal = false;
  if (_tooltip) _tooltip->Initialize();
  if (event == nullptr) return;
  // The list is copied, so reversing it leaves the event's own order alone.
  std::vector<MilestonesEventMilestone*> reversed = event->Milestones();
  std::reverse(reversed.begin(), reversed.end());
  if (reversed.size() < 2) {
    // The final view would read a milestone that is not there: neither it nor the row shows.
    host::EngineLog::Error(NotEnoughMilestonesError);
    if (_finalMilestoneView) _finalMilestoneView->gameObject().SetActive(false);
    if (_scrollArea) _scrollArea->gameObject().SetActive(false);
    return;
  }
  if (_scrollArea) _scrollArea->gameObject().SetActive(true);
  // After the reversal the front is the event's last milestone. It is taken out, so the rest of
  // the method deals with the other milestones only, from last to first.
  MilestonesEventMilestone& finalMilestone = *reversed.front();
  reversed.erase(reversed.begin());
  std::shared_ptr<const events::LoadedAsset> loaded;
  if (events::RequestableAsset* asset = event->EventAsset()) loaded = asset->LoadAsset();
  if (_finalMilestoneView) _finalMilestoneView->Initialize(*event, loaded, finalMilestone, reversed, visuals);
  // Set only after the final view was initialised; Show and the sweep test it before using that
  // view.
  _hasFinal = true;

  // Copied into the callback by value, so the string outlives this method.
  const std::string premium = event->MilestonesEventPremiumUnlockCurrencyKey();
  // The callbacks below hold this raw pointer, so the items must be deinitialised before the event
  // goes away.
  const auto* concrete = event;
  for (MilestonesEventMilestone* milestone : reversed) {
    // Without a pool the row stays empty, while the final view still works.
    if (!_itemPool) break;
    auto& item = _itemPool->Pop(_itemParent ? _itemParent.get() : &gameObject());
    MilestonesEventPopupRewardsContentMilestoneItemView::Setup setup;
    setup.properties = properties;
    setup.onRewardClicked = [this](host::Transform& anchor, MilestonesEventMilestoneReward& reward, bool unlocked) {
      OnMilestoneRewardClicked(anchor, reward, unlocked);
    };
    setup.showPendingState = [this] { return ShowPendingMilestones(); };
    setup.started = _started;
    setup.completed = _completed;
    setup.visuals = visuals;
    setup.isEventCurrency = [concrete](foundation::CurrencyType type) { return concrete->IsEventCurrency(type); };
    setup.showAmount = [premium](const MilestonesEventMilestoneReward& reward) {
      return ShowsRewardAmount(reward.Reward(), premium);
    };
    setup.hasPurchasedGoldPass = [concrete] { return concrete->IsGoldPassPurchased(); };
    // Everything the item needs is in setup by now; it is moved in, as a fresh one is built for
    // each milestone.
    item.Initialize(*milestone, std::move(setup));
    // Placed from the first milestone onwards.
    item.gameObject().transform().SetAsFirstSibling();
    // Inserting at the front undoes the reversal: with five milestones the loop sees 4, 3, 2, 1
    // and _items ends as 1, 2, 3, 4, so index 0 is the first milestone.
    _items.insert(_items.begin(), host::Ref<MilestonesEventPopupRewardsContentMilestoneItemView>(item));
  }
  // The row from its start: one item width apart, the content as wide as the row.
  for (size_t i = 0; i < _items.size(); ++i)
    if (_items[i])
      host::RectTransform::Ensure(_items[i]->gameObject())
          .SetAnchoredPosition({_itemWidth * (static_cast<float>(i) + 0.5f), 0});
  // With four items 200 wide the centres lie at 100, 300, 500 and 700, and the content is 800
  // wide. TargetPosition reads these positions, so they must be set before it is used.
  if (_content)
    _content->SetSizeWithCurrentAnchors(host::RectTransform::Axis::Horizontal,
                                        _itemWidth * static_cast<float>(_items.size()));
  // Only the first item has the start bar with the event currency's icon. This follows Initialize,
  // which would switch the normal bar back on.
  if (!_items.empty() && _items.front())
    _items.front()->SetEventImage(event->MilestonesEventCurrency(), event->EventAsset());
}

void MilestonesEventPopupRewardsContentRewardsContainerView::Show(bool showGoldPassAnimation) {
  if (_event == nullptr) return;
  _heldTutorial = EventTutorial() != nullptr;
  // The appearance animates the first time the event's rewards tab is opened and after a pass
  // purchase. Later openings jump to the place instead.
  const bool animate = !_event->IsRewardsTabOpened() || showGoldPassAnimation;
  std::vector<MilestoneState> states;
  states.reserve(_items.size());
  // An empty slot counts as Locked, which keeps the list as long as _items, so indexes mean the
  // same in both.
  for (const auto& item : _items)
    states.push_back(item && item->Milestone() ? item->Milestone()->State() : MilestoneState::Locked);
  const int lastReached = LastReachedItem(states);
  const int count = static_cast<int>(_items.size());
  for (int i = 0; i < count; ++i) {
    if (!_items[static_cast<size_t>(i)]) continue;
    // Only the goldPass index is passed on; the item adds one for its free reward. How far an item
    // is reached and whether the row animates decide the index.
    _items[static_cast<size_t>(i)]->Show(MilestoneRewardShowIndexes(i, count, lastReached, animate).goldPass,
                                         showGoldPassAnimation);
  }
  if (_hasFinal && _finalMilestoneView) _finalMilestoneView->Show();
  if (animate) {
    // A pass purchase has its own sweep started by the rewards content, so the intro scroll is
    // left out then; both would set the scroll position.
    if (!showGoldPassAnimation && _hasFinal) {
      // Reports the start before the scroll. The matching end comes from OnIntroCompleted, or from
      // StopRoutines if the intro is cut short.
      if (_started) _started();
      _intro.Start({_introScrollWaitTime, _introScrollTime}, &_introScrollCurve, [this] { return TargetPosition(); });
    }
    // Recorded as soon as the animation starts, so closing the popup halfway does not play it
    // again at the next opening.
    _event->SetRewardsTabOpened();
  } else {
    // Only noted here; the next OnFrame works out the target and jumps there.
    _scrollToTargetNextFrame = true;
  }
}

float MilestonesEventPopupRewardsContentRewardsContainerView::TargetPosition() const {
  // Items run from first to last, so the loop ends with the x of the furthest reached one. It
  // stays empty when no milestone is Pending or Completed.
  std::optional<float> lastX;
  for (const auto& item : _items)
    if (item && (item->IsPending() || item->IsCompleted()))
      lastX = host::RectTransform::Ensure(item->gameObject()).anchoredPosition().x;
  const float firstX = _items.empty() || !_items.front()
                           ? 0.0f
                           : host::RectTransform::Ensure(_items.front()->gameObject()).anchoredPosition().x;
  const float content = _content ? _content->rect().width : 0.0f;
  const float viewport = _viewport ? _viewport->rect().width : 0.0f;
  // The position is worked out from plain numbers, with missing parts read as 0. A running
  // tutorial for this event is passed in, as it changes where the row should stand.
  return MilestonesTrackTargetPosition(EventTutorial() != nullptr, lastX, firstX, content, viewport);
}

float MilestonesEventPopupRewardsContentRewardsContainerView::ScrollPosition() const {
  return _scrollArea ? _scrollArea->horizontalNormalizedPosition() : 0.0f;
}

void MilestonesEventPopupRewardsContentRewardsContainerView::SetScrollPosition(float position) {
  // Clamped to 0 through 1, so a curve that overshoots, for example to 1.05, stops at the end of
  // the row.
  if (_scrollArea) _scrollArea->SetHorizontalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

void MilestonesEventPopupRewardsContentRewardsContainerView::OnFrame() {
  const float delta = FrameDelta();
  if (_scrollToTargetNextFrame) {
    // Cleared before the jump, so it happens once and the player can scroll freely afterwards.
    _scrollToTargetNextFrame = false;
    SetScrollPosition(TargetPosition());
  }
  if (_intro.IsRunning()) {
    if (std::optional<float> position = _intro.Advance(delta)) SetScrollPosition(*position);
    // Tested again after Advance: the intro may end within this very frame, and the outer check
    // makes sure that its end is handled just once.
    if (!_intro.IsRunning()) OnIntroCompleted();
  }
  if (_sweep.IsRunning()) {
    if (std::optional<float> position = _sweep.Advance(delta)) SetScrollPosition(*position);
  }
}

void MilestonesEventPopupRewardsContentRewardsContainerView::OnIntroCompleted() {
  // The end is reported first. If a tutorial then has pending items to show, each reports its own
  // start and end, so pointer input is switched off again for them.
  if (_completed) _completed();
  if (EventTutorial() != nullptr)
    for (const auto& item : _items)
      if (item) item->ShowPendingState();
}

void MilestonesEventPopupRewardsContentRewardsContainerView::StartSweepItem(int item) {
  // The index comes from the sweep. It is checked against the current row, as a slot may be empty.
  if (item >= 0 && static_cast<size_t>(item) < _items.size() && _items[static_cast<size_t>(item)])
    _items[static_cast<size_t>(item)]->StartGoldPassPurchasedAnimation();
}

void MilestonesEventPopupRewardsContentRewardsContainerView::StartGoldPassPurchasedAnimation() {
  // The sweep drives the scroll and calls back for the final view and for each item it reaches, so
  // locks disappear along the row instead of all at once.
  _sweep.Start(static_cast<int>(_items.size()), {_goldPassScrollWaitTime, _goldPassScrollTime}, &_goldPassScrollCurve,
               {.updateFinalMilestone =
                    [this] {
                      if (_hasFinal && _finalMilestoneView) _finalMilestoneView->StartGoldPassPurchasedAnimation();
                    },
                .startItem = [this](int item) { StartSweepItem(item); }});
  // The first frame scrolls to the row's end at once.
  if (std::optional<float> position = _sweep.Advance(0)) SetScrollPosition(*position);
}

bool MilestonesEventPopupRewardsContentRewardsContainerView::IsAnimating() const {
  // The reward show tweens are not counted; the intro, the sweep and the items' pending tweens
  // are. The rewards content waits on this to end the gold-pass routine.
  if (_intro.IsRunning() || _sweep.IsRunning()) return true;
  return std::any_of(_items.begin(), _items.end(), [](const auto& item) { return item && item->IsAnimating(); });
}

void MilestonesEventPopupRewardsContentRewardsContainerView::StopRoutines() {
  // Read before Stop, which ends the running state; afterwards there would be no way to tell that
  // an end is owed. The sweep needs no such report here, as the rewards content reports for it.
  const bool introWasRunning = _intro.IsRunning();
  _intro.Stop();
  _sweep.Stop();
  _scrollToTargetNextFrame = false;
  // A started intro always reports its end, so the popup takes touches again.
  if (introWasRunning && _completed) _completed();
}

void MilestonesEventPopupRewardsContentRewardsContainerView::Hide() {
  // Items stay in the row when hidden, so the tab can be shown again without a new Setup.
  for (const auto& item : _items)
    if (item) item->Hide();
  if (_finalMilestoneView) _finalMilestoneView->Hide();
  if (_tooltip) _tooltip->HideTooltip();
  StopRoutines();
}

void MilestonesEventPopupRewardsContentRewardsContainerView::Release() {
  if (_itemPool) {
    // The row is copied into the list type the pool takes, handed back whole and then cleared, so
    // no item is both pooled and still in use here.
    std::vector<host::Ref<MilestonesEventPopupRewardsContentMilestoneItemView>> items(_items.begin(), _items.end());
    _itemPool->PushAll(items);
  }
  _items.clear();
  if (_finalMilestoneView) _finalMilestoneView->Deinitialize();
  if (_tooltip) _tooltip->ResetView();
  // Run even when Hide came first. It is then a no-op, as nothing is running and no second end is
  // reported.
  StopRoutines();
  _hasFinal = false;
  _event = nullptr;
}

void MilestonesEventPopupRewardsContentRewardsContainerView::UpdateSortingOrder(int popupSortingOrder) {
  if (_tooltip) _tooltip->UpdateSortingOrder(popupSortingOrder);
}

host::RectTransform* MilestonesEventPopupRewardsContentRewardsContainerView::GetFirstCollectableRewardMaskTransform() const {
  // Index 0 is the first milestone, whatever its state; the item is not checked for a collectable
  // reward. Null when the row is empty.
  return _items.empty() || !_items.front() ? nullptr : _items.front()->FreePassRewardCollectButtonMaskTransform();
}

host::RectTransform* MilestonesEventPopupRewardsContentRewardsContainerView::GetFirstGoldPassRewardMaskTransform() const {
  return _items.empty() || !_items.front() ? nullptr : _items.front()->GoldPassRewardMaskTransform();
}

void MilestonesEventPopupRewardsContentRewardsContainerView::OnMilestoneRewardClicked(
    host::Transform& anchor, MilestonesEventMilestoneReward& reward, bool isUnlocked) {
  if (_event == nullptr) return;
  // While this event's tutorial is unfinished, taps on rewards open no tooltip, so it does not
  // cover what the tutorial points at.
  if (EventTutorial() != nullptr && !_event->IsTutorialFinished()) return;
  // A collected reward shows a checkmark and has no tooltip.
  if (reward.IsCollected() || !_tooltip) return;
  auto [name, description] = reward.GetNameAndDescription();
  _tooltip->Toggle(anchor, reward.VisualRarity(), std::move(name), std::move(description), isUnlocked);
}

void MilestonesEventPopupRewardsContentRewardsContainerView::OnDestroy() {
  // Stops without reporting an end, unlike StopRoutines: on destruction the callback's target may
  // be going away too.
  _intro.Stop();
  _sweep.Stop();
  _items.clear();
}

// ---------------------------------------------------------------- rewards content

void MilestonesEventPopupRewardsContentView::Initialize(app::PopupManager* popupManager,
                                                        popups::ITutorialManagerCharacter* tutorialManager,
                                                        std::function<void()> started, std::function<void()> completed) {
  // Kept here and also copied to the container: this view reports the gold-pass routine, the
  // container reports the intro and the items' pending animations.
  _started = std::move(started);
  _completed = std::move(completed);
  if (_rewardsContainer) _rewardsContainer->Initialize(tutorialManager, _started, _completed);
  MilestonesEventPopupContentView::Initialize(popupManager);
}

void MilestonesEventPopupRewardsContentView::Setup(milestones::IMilestonesEvent* event, const app::Properties* properties,
                                                   const MilestonesEventVisuals* visuals) {
  _event = event;
  if (_passesContainer) _passesContainer->Setup(event);
  if (_rewardsContainer)
    _rewardsContainer->Setup(event, properties, visuals != nullptr ? &visuals->milestoneItemVisuals : nullptr);
}

// The object is activated first and the container shown before the routine starts, so the items
// are already drawn with their locks forced on when the sweep begins to remove them.
void MilestonesEventPopupRewardsContentView::Show(bool showGoldPassAnimation) {
  MilestonesEventPopupContentView::Show(showGoldPassAnimation);
  if (_passesContainer) _passesContainer->UpdateVisuals();
  if (_rewardsContainer) _rewardsContainer->Show(showGoldPassAnimation);
  if (showGoldPassAnimation) StartGoldPassPurchasedRoutine();
}

void MilestonesEventPopupRewardsContentView::StartGoldPassPurchasedRoutine() {
  // Guards against a second start while one runs, which would report two starts for a single end.
  if (_goldPassRoutine) return;
  _goldPassRoutine = true;
  if (_started) _started();
  // Updated here as well as in Show, since a purchase made while this tab is open starts the
  // routine without a Show.
  if (_passesContainer) _passesContainer->UpdateVisuals();
  if (_rewardsContainer) _rewardsContainer->StartGoldPassPurchasedAnimation();
}

void MilestonesEventPopupRewardsContentView::OnFrame() {
  if (!_goldPassRoutine) return;
  // The routine has no timer of its own; it ends in the first frame in which the container no
  // longer animates.
  if (_rewardsContainer && _rewardsContainer->IsAnimating()) return;
  _goldPassRoutine = false;
  if (_completed) _completed();
}

bool MilestonesEventPopupRewardsContentView::IsAnimating() const {
  // _goldPassRoutine is included as it stays set until OnFrame has noticed the end, so input is
  // not given back before completed is due.
  return _goldPassRoutine || (_rewardsContainer && _rewardsContainer->IsAnimating());
}

void MilestonesEventPopupRewardsContentView::Hide() {
  // The container goes first: if its intro was running it reports that end itself. The gold-pass
  // routine is then closed separately, so hiding in mid-animation never leaves input switched off.
  if (_rewardsContainer) _rewardsContainer->Hide();
  if (_goldPassRoutine) {
    _goldPassRoutine = false;
    if (_completed) _completed();
  }
  MilestonesEventPopupContentView::Hide();
}

void MilestonesEventPopupRewardsContentView::Release() {
  if (_passesContainer) _passesContainer->Release();
  if (_rewardsContainer) _rewardsContainer->Release();
  // Only cleared, not reported. The popup hides its content before releasing it, and Hide has
  // reported the end of a running routine by then.
  _goldPassRoutine = false;
  MilestonesEventPopupContentView::Release();
}

void MilestonesEventPopupRewardsContentView::UpdateSortingOrder(int popupSortingOrder) {
  if (_rewardsContainer) _rewardsContainer->UpdateSortingOrder(popupSortingOrder);
}

// ---------------------------------------------------------------- the popup

ui::CurrencyAnimationTarget* MilestonesEventPopupCurrencyTargetFinder::FindCurrencyAnimationTarget(
    const app::Currency& currency) {
  BasePopupCurrencyBarsCurrencyBarView* bar = _currencyBar.get();
  // Flying currency is accepted only if it is the one the bar shows. An empty bar name matches
  // nothing, so a currency without a name finds no target either.
  if (bar == nullptr || bar->Currency().empty() || currency.Name() != bar->Currency()) return nullptr;
  return bar->CurrencyAnimationTarget();
}

void MilestonesEventPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _properties = model.Properties();
  _tutorialManager = model.TutorialManager();
  if (_tutorialManager != nullptr) _tutorialManagerLifetime = _tutorialManager->Lifetime();
  if (_currencyBar) _currencyBar->Initialize(model.GamePopupManager(), model.GameState());
  // The two callbacks are the route by which nested views raise the popup's animation events and
  // lock its input.
  if (_rewardsContent)
    _rewardsContent->Initialize(model.GamePopupManager(), _tutorialManager, [this] { FireAnimationStarted(); },
                                [this] { FireAnimationCompleted(); });
  if (_tasksContent) _tasksContent->Initialize(model.GamePopupManager());
  if (_tabController) {
    _tabController->Initialize();
    _tabChanged = host::EventSubscription<MilestonesEventTab>::WhileAlive(
        *_tabController, _tabController->TabChangedEvent, [this](MilestonesEventTab tab) { OnTabChanged(tab); });
  }
  if (_targetFinder) _targetFinder->Initialize();
  // Initialize may run more than once on the same popup; the check keeps each button at one
  // handler, so one tap does not act twice.
  if (_clicks.empty()) {
    if (_infoButton)
      _clicks.push_back(
          host::EventSubscription<>::WhileAlive(*_infoButton, _infoButton->onClick, [this] { OnInfoButtonClicked(); }));
    if (_closeButton)
      _clicks.push_back(host::EventSubscription<>::WhileAlive(*_closeButton, _closeButton->onClick,
                                                              {static_cast<popups::Popup*>(this), &popups::Popup::OnCloseClicked}));
  }
}

void MilestonesEventPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  // A request of another type gives null here and ends in the error branch below.
  _request = std::dynamic_pointer_cast<tutorials::MilestonesEventPopupRequest>(request);
  _event = _request ? dynamic_cast<milestones::IMilestonesEvent*>(_request->MilestonesEvent()) : nullptr;
  _eventBase = dynamic_cast<events::EventBase*>(_event);
  // Both views of the event are needed: the milestone interface for the content and the event base
  // for the timer, the state and the info popup. With either missing the fields are cleared before
  // closing, and nothing needs undoing as no frame-rate request was pushed yet.
  if (_event == nullptr || _eventBase == nullptr) {
    host::EngineLog::Error("[MilestonesEventPopup] the request names no running milestone event; the popup closes");
    _request.reset();
    _event = nullptr;
    _eventBase = nullptr;
    ClosePopup(true);
    return;
  }
  _eventLifetime = _event->MilestonesLifetime();
  app::FPSLimiter::PushUnlimitedFPSRequest(app::FPSLimitRequestSource::MilestonesEventPopup);
  // The flag pairs each push with one pop: OnPopupClose and OnDestroy both test and clear it, so
  // whichever comes first does the pop.
  _pushedFps = true;
  if (_eventTimer) _eventTimer->Show(_eventBase->EventProcess(), true);

  // The Tasks tab only for an event with a tasks module.
  _tasksModule = _tasksContent ? dynamic_cast<milestones::MilestonesEventTasksModule*>(_event->TasksModule()) : nullptr;
  // Rewards is offered for each event. Tasks joins only if both the module and the content view
  // exist, so a non-null _tasksModule proves that _tasksContent is set, which later methods rely
  // on.
  _availableTabs = {MilestonesEventTab::Rewards};
  if (_tasksModule != nullptr) _availableTabs.push_back(MilestonesEventTab::Tasks);
  const bool tasksAvailable = _tasksModule != nullptr;
  const MilestonesEventVisuals* visuals = _assets != nullptr ? _assets->Get(_event->MilestonesEventType()) : nullptr;
  // Comes before ApplyArt, as it decides which tabs are visible, and only those get the art.
  if (_tabController) _tabController->Setup(_event, _availableTabs);
  if (visuals != nullptr && _tabController)
    for (const auto& tab : _tabController->_tabs)
      if (tab && tab->IsVisible()) tab->ApplyArt(*visuals);
  // Contents are set up before a tab is chosen, since choosing leads to ShowContent, which draws
  // from them.
  if (_rewardsContent) _rewardsContent->Setup(_event, _properties, visuals);
  if (_tasksModule != nullptr)
    _tasksContent->Setup(_event, _tasksModule, visuals != nullptr ? &visuals->tasksVisuals : nullptr,
                         [this](MilestonesEventTab next) { SwitchTab(next); });
  if (_currencyBar) {
    _currencyBar->UpdateCurrency(_event->MilestonesEventCurrency().Name());
    _currencyBar->Show();
  }
  if (_targetFinder) _targetFinder->Activate();

  const MilestonesEventTab tab = ChooseMilestonesEventTab(_request->TargetTab, _event->SelectedTab(), tasksAvailable);
  // The popup may be opened again with the wanted tab still selected. Content is then shown
  // directly and does not depend on a tab change being raised; otherwise SelectTab leads here
  // through OnTabChanged.
  if (_tabController && _tabController->SelectedTabId() == tab)
    ShowContent(tab);
  else if (_tabController)
    _tabController->SelectTab(tab);
  else
    ShowContent(tab);
  // Input follows the animation that showing the content may just have started.
  UpdatePointerInput();

  if (visuals != nullptr) {
    if (_bannerGradient) _bannerGradient->SetColor(visuals->headerColor);
    if (_backgroundGradient) _backgroundGradient->SetColor(visuals->backgroundColor);
    if (_backgroundImage && !visuals->backgroundSprite.empty())
      _backgroundImage->SetSprite(ui::TemplateSpriteCollection::Get(visuals->backgroundSprite));
  }

  // Subscribed at the end, once content and tab are in place, so the handlers do not run on a
  // half-built popup. Unsubscribe drops them on close.
  _tabSwitchRequested = host::EventSubscription<MilestonesEventTab>(
      _request->TabSwitchRequestedEvent, [this](MilestonesEventTab next) { SwitchTab(next); });
  _milestoneStateChanged = host::EventSubscription<milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone&>::WhileAlive(
      _eventLifetime, _event->MilestoneStateChangedEvent,
      [this](milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone& milestone) { OnMilestoneStateChanged(milestone); });
  _goldPassPurchased = host::EventSubscription<milestones::IMilestonesEvent&>::WhileAlive(
      _eventLifetime, _event->GoldPassPurchasedEvent, [this](milestones::IMilestonesEvent&) { OnGoldPassPurchased(); });
  _eventStateChanged = host::EventSubscription<events::IEventBase&>::WhileAlive(
      _eventLifetime, _eventBase->StateChangedEvent, [this](events::IEventBase&) { OnEventStateChanged(); });
}

void MilestonesEventPopup::ShowContent(MilestonesEventTab tab) {
  // The old content is hidden first. That also ends its running animations with a report, so the
  // new content starts with nothing owed.
  HideContent();
  // Tasks is shown only while it is available (ChooseMilestonesEventTab).
  if (tab == MilestonesEventTab::Tasks && _tasksModule != nullptr)
    _activeContent = _tasksContent.get();
  else
    _activeContent = _rewardsContent.get();
  _shownTab = tab;
  // The flag is set only for the moment of the tab switch in OnGoldPassPurchased; otherwise the
  // content opens without the purchase animation.
  if (_activeContent != nullptr) _activeContent->Show(_showGoldPassAnimation);
  ContentChangedEvent.Raise(tab);
}

void MilestonesEventPopup::HideContent() {
  if (_activeContent != nullptr) _activeContent->Hide();
  _activeContent = nullptr;
  // No tab counts as shown until ShowContent sets one again.
  _shownTab.reset();
}

void MilestonesEventPopup::OnTabChanged(MilestonesEventTab tab) {
  // A tab change can arrive while the popup has no event, before opening or during the close; it
  // is ignored then.
  if (_event == nullptr) return;
  ShowContent(tab);
  // The choice is stored on the event, so ChooseMilestonesEventTab can use it at the next opening.
  _event->SetSelectedTab(tab);
}

void MilestonesEventPopup::SwitchTab(MilestonesEventTab tab) {
  // Asking for Tasks on an event without tasks is ignored, and so is any request after the close,
  // when the list is empty.
  if (std::find(_availableTabs.begin(), _availableTabs.end(), tab) == _availableTabs.end()) return;
  if (_tabController) _tabController->SelectTab(tab);
}

void MilestonesEventPopup::OnGoldPassPurchased() {
  // With the rewards already on screen the animation starts in place. Otherwise the tab has to
  // change first, and the content starts the animation from its Show.
  if (_rewardsContent && _activeContent == _rewardsContent.get()) {
    _rewardsContent->StartGoldPassPurchasedRoutine();
    return;
  }
  // The flag travels by way of SwitchTab, OnTabChanged and ShowContent, so it must be set around
  // the call and cleared after it, or the next tab change would replay the animation.
  _showGoldPassAnimation = true;
  SwitchTab(MilestonesEventTab::Rewards);
  _showGoldPassAnimation = false;
}

void MilestonesEventPopup::OnMilestoneStateChanged(milestones::MilestonesEventMilestone& milestone) {
  auto* model = dynamic_cast<MilestonesEventMilestone*>(&milestone);
  // Only a change to Completed can finish the set, so other changes skip the scan.
  if (model == nullptr || model->State() != MilestoneState::Completed || _event == nullptr) return;
  // One unfinished milestone keeps the popup open: with four of five completed the loop returns;
  // with the fifth, nothing is left to do here and the popup closes.
  for (const MilestonesEventMilestone* other : _event->Milestones())
    if (other->State() != MilestoneState::Completed) return;
  OnCloseClicked();
}

void MilestonesEventPopup::OnEventStateChanged() {
  if (_eventBase == nullptr) return;
  const events::EventState state = _eventBase->State();
  // Ended and Cancelled close the popup through the same route as the close button; other states
  // leave it open.
  if (state == events::EventState::Ended || state == events::EventState::Cancelled) OnCloseClicked();
}

void MilestonesEventPopup::FireAnimationStarted() {
  AnimationStartedEvent.Raise();
  // Input stays off until FireAnimationCompleted, so a lost end report would leave the popup
  // untouchable. That is why the contents report an end even when they are hidden midway.
  if (_pointerInput) _pointerInput->SetEnabled(false);
}

void MilestonesEventPopup::FireAnimationCompleted() {
  AnimationCompletedEvent.Raise();
  // Asks whether something still animates rather than just switching input on, as animations can
  // overlap: the first of two to end leaves input off.
  UpdatePointerInput();
}

void MilestonesEventPopup::UpdatePointerInput() {
  if (_pointerInput) _pointerInput->SetEnabled(!IsAnimating());
}

bool MilestonesEventPopup::IsAnimating() const { return _rewardsContent && _rewardsContent->IsAnimating(); }

host::RectTransform* MilestonesEventPopup::DailyTasksMaskTransform() const {
  // The module stands for the content view here: it is only set when that view exists. The result
  // is null for events without tasks.
  return _tasksModule != nullptr ? _tasksContent->DailyTasksMaskTransform() : nullptr;
}

host::RectTransform* MilestonesEventPopup::OngoingTasksMaskTransform() const {
  return _tasksModule != nullptr ? _tasksContent->OngoingTasksMaskTransform() : nullptr;
}

host::RectTransform* MilestonesEventPopup::OngoingTasksDiscardButtonMaskTransform() const {
  return _tasksModule != nullptr ? _tasksContent->OngoingTasksDiscardButtonMaskTransform() : nullptr;
}

host::RectTransform* MilestonesEventPopup::GetTabMask(MilestonesEventTab tab) const {
  if (!_tabController) return nullptr;
  // A tab that can't be found gives null, which is passed on as no mask.
  MilestonesEventPopupContentTabView* view = _tabController->GetTab(tab, false);
  return view != nullptr ? view->TutorialMaskTarget() : nullptr;
}

host::RectTransform* MilestonesEventPopup::GetFirstCollectableRewardMaskTransform() const {
  return _rewardsContent && _rewardsContent->_rewardsContainer
             ? _rewardsContent->_rewardsContainer->GetFirstCollectableRewardMaskTransform()
             : nullptr;
}

host::RectTransform* MilestonesEventPopup::GetFirstGoldPassRewardMaskTransform() const {
  return _rewardsContent && _rewardsContent->_rewardsContainer
             ? _rewardsContent->_rewardsContainer->GetFirstGoldPassRewardMaskTransform()
             : nullptr;
}

bool MilestonesEventPopup::TutorialRuns() const {
  // Covers any active tutorial, not just one for this event, unlike the container's EventTutorial.
  // The lifetime is tested before the manager is used.
  return _tutorialManager != nullptr && !_tutorialManagerLifetime.expired() && _tutorialManager->ActiveTutorial() != nullptr;
}

void MilestonesEventPopup::OnBackButtonPressed() {
  // The back button is swallowed during a tutorial, so a step can't lose the popup it points at.
  if (TutorialRuns()) return;
  Popup::OnBackButtonPressed();
}

void MilestonesEventPopup::OnInfoButtonClicked() {
  // The token guards the raw pointer: the event may be gone while the popup is still on screen.
  if (_eventBase == nullptr || _eventLifetime.expired()) return;
  milestones::MilestonesEventInfoPopupRequestData data;
  // The info popup joins the sequence of this popup's parent and goes first in the queue instead
  // of being enqueued behind others.
  data.PopupSequence = _request ? _request->ParentPopupSequence() : nullptr;
  data.Enqueue = false;
  data.FirstInQueue = true;
  _eventBase->RequestEventInfoPopup(data);
}

void MilestonesEventPopup::UpdateSortingOrder() {
  Popup::UpdateSortingOrder();
  // Read after the base has updated the canvas; the contents pass it on so tooltips and the like
  // can be placed relative to the popup. Without a canvas it is 0.
  const int order = _canvas ? _canvas->sortingOrder() : 0;
  if (_rewardsContent) _rewardsContent->UpdateSortingOrder(order);
  if (_tasksContent) _tasksContent->UpdateSortingOrder(order);
}

// Drops only what OnPopupOpen subscribed. Button clicks and the tab subscription belong to
// Initialize and last until OnDestroy.
void MilestonesEventPopup::Unsubscribe() {
  _tabSwitchRequested.Reset();
  _milestoneStateChanged.Reset();
  _goldPassPurchased.Reset();
  _eventStateChanged.Reset();
}

void MilestonesEventPopup::OnPopupClose(bool instant) {
  if (_pushedFps) app::FPSLimiter::PopUnlimitedFPSRequest(app::FPSLimitRequestSource::MilestonesEventPopup);
  _pushedFps = false;
  if (_eventTimer) _eventTimer->Hide(false);
  _availableTabs.clear();
  if (_currencyBar) _currencyBar->Hide();
  if (_targetFinder) _targetFinder->Deactivate();
  // Hide comes before the Release calls, while the event and its views are still set, so running
  // animations can report their end.
  HideContent();
  if (_tabController) _tabController->Release();
  if (_rewardsContent) _rewardsContent->Release();
  // The module says whether the tasks content was set up for this event, so it is cleared only
  // after this test.
  if (_tasksModule != nullptr) _tasksContent->Release();
  _tasksModule = nullptr;
  Unsubscribe();
  _request.reset();
  _event = nullptr;
  _eventBase = nullptr;
  // Input is switched on whatever the animations did, so a reused popup does not open without
  // taking touches.
  if (_pointerInput) _pointerInput->SetEnabled(true);
  // The base goes last, once nothing here refers to the request or the event.
  Popup::OnPopupClose(instant);
}

void MilestonesEventPopup::OnDestroy() {
  if (_eventTimer) _eventTimer->Deinit();
  _tabChanged.Reset();
  Unsubscribe();
  _clicks.clear();
  // For a popup destroyed while open, without OnPopupClose: the frame-rate request would otherwise
  // stay in force after it.
  if (_pushedFps) app::FPSLimiter::PopUnlimitedFPSRequest(app::FPSLimitRequestSource::MilestonesEventPopup);
  _pushedFps = false;
  _request.reset();
  _event = nullptr;
  _eventBase = nullptr;
  _tasksModule = nullptr;
  Popup::OnDestroy();
}

}  // namespace fernwake::views
