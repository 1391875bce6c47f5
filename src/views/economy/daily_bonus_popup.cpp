/*
 * Shows the daily bonus: a grid of day cards, a milestone bar with pins, and a bubble that lists
 * the reward of a tapped pin. Cards and pins bind to one reward each and repaint on its state
 * event, while the popup passes the shared manager to the bar and the bubble in Initialize and
 * fills the cards on opening. A tap travels from the pin through the bar's callback to the popup
 * and on to the bubble, which runs its own show and hide cycle. The last part builds the whole
 * tree in code.
 */
#include "views/economy/daily_bonus_popup.h"

#include <algorithm>
#include <utility>

#include "app/popups/reward_popup_requests.h"
#include "views/economy/template_parts.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/presentation_collections.h"
#include "ui/layout/vrn_layout_group.h"

namespace fernwake::views {
using namespace economy;

using foundation::Localization;

namespace {

ui::MaterialPtr Material(ui::MaterialType type) {
  // None means no material and is answered with null instead of a lookup.
  return type == ui::MaterialType::None ? nullptr : ui::MaterialAssetCollection::GetAsset(type);
}

std::shared_ptr<host::Sprite> GiftBoxSprite(foundation::GiftBoxType type, bool medium) {
  const auto settings = ui::GiftBoxSettingsAssetCollection::GetAsset(type);
  // A type without settings gives no sprite, so the image is handed null.
  if (!settings) return nullptr;
  return medium ? settings->MediumSprite : settings->SmallSprite;
}

host::Vector3 MoveTowards(host::Vector3 current, host::Vector3 target, float maxDistance) {
  const host::Vector3 difference = target - current;
  const float distance = difference.magnitude();
  // Lands exactly on the target when it is within reach. Over a distance of 10, a limit of 4 moves
  // 4 tenths of the way and a limit of 12 moves all of it. The zero check keeps the division below
  // from dividing by 0.
  if (distance <= maxDistance || distance == 0) return target;
  return current + difference * (maxDistance / distance);
}

}  // namespace

// ---- day card ----

void DailyBonusPopupRewardItem::Initialize(DailyBonusReward* reward) {
  // Releases the former reward first, so rebinding cannot leave the card listening to the old one.
  Deinitialize();
  _reward = reward;
  // Null is a valid argument: it hides the card and leaves it unbound.
  gameObject().SetActive(reward != nullptr);
  if (reward == nullptr) return;
  _rewardLifetime = reward->Lifetime();
  _stateChanged = host::EventSubscription<DailyBonusReward&>::WhileAlive(
      reward->Lifetime(), reward->StateChangedEvent, {this, &DailyBonusPopupRewardItem::OnStateChanged});
  // Painted once at binding; later repaints come from the event.
  Paint();
}

void DailyBonusPopupRewardItem::Deinitialize() {
  _stateChanged.Reset();
  _reward = nullptr;
  _rewardLifetime.reset();
}

void DailyBonusPopupRewardItem::OnDestroy() {
  Deinitialize();
  host::Behaviour::OnDestroy();
}

void DailyBonusPopupRewardItem::OnStateChanged(DailyBonusReward&) { Paint(); }

void DailyBonusPopupRewardItem::Paint() {
  const DailyBonusReward* reward = Reward();
  if (reward == nullptr) return;
  const DailyRewardState state = reward->State();
  // An unlocked but uncollected day keeps the locked background and icon; its texts are what set
  // it apart from a locked day.
  const bool collected = state == DailyRewardState::Collected;
  if (_dayHeaderText) {
    _dayHeaderText->SetLocalizedString(
        state == DailyRewardState::Unlocked
            ? Localization::Key(TodayKey)
            : Localization::Format(Localization::Key(DayXKey), {Localization::Integer(reward->Day())}));
  }
  if (_background) _background->SetSprite(collected ? _collectedSprite : _lockedSprite);
  if (_lockedIcon) _lockedIcon->SetActive(!collected);

  const app::Reward& parts = *reward->Reward();
  const int count = parts.RewardCount();
  const int views = static_cast<int>(_currencyViews.size());
  // Too many parts is logged and not fatal: with 4 parts and 3 views the loop below still fills
  // the first 3.
  if (count > views) {
    host::EngineLog::Error("[DailyBonusPopupRewardItem] The reward of day " + std::to_string(reward->Day()) + " has " +
                           std::to_string(count) + " parts but its card only " + std::to_string(views) +
                           " currency views; the first " + std::to_string(views) + " are shown");
  }
  for (int i = 0; i < views; ++i) {
    ui::CurrencyView* view = _currencyViews[static_cast<size_t>(i)].get();
    if (view == nullptr) continue;
    // Buildings and walkers have no currency view to show them.
    const bool shown = collected && i < count && i < parts.Currencies().KeyCount();
    if (shown) view->Initialize(parts.Currencies().GetCurrency(i));
    // Set for shown and unshown views alike, so views beyond the reward's currencies go dark when
    // a card is bound to a smaller reward.
    view->gameObject().SetActive(shown);
  }

  // Only a card that was given this text, the last one in the built layout, paints the lines
  // below.
  if (_day7Text) {
    _day7Text->SetLocalizedString(
        state == DailyRewardState::Unlocked
            ? Localization::Key(Day7UnlockedKey)
            : Localization::Format(Localization::Key(Day7LockedKey), {Localization::Integer(Day7LockedDays)}));
    if (_giftBoxIcon) _giftBoxIcon->SetSprite(GiftBoxSprite(reward->GiftBoxType(), true));
  }
}

// ---- pin ----

void DailyBonusPopupMilestoneItem::Initialize(DailyBonusReward& milestone, ClickCallback onClick,
                                              foundation::GiftBoxType giftBoxType, bool large) {
  // Pins are reused by the bar, so the previous milestone is let go first.
  Deinitialize();
  _milestone = &milestone;
  _milestoneLifetime = milestone.Lifetime();
  _onClick = std::move(onClick);
  _giftBoxType = giftBoxType;
  _large = large;
  Paint();
  _stateChanged = host::EventSubscription<DailyBonusReward&>::WhileAlive(
      milestone.Lifetime(), milestone.StateChangedEvent, {this, &DailyBonusPopupMilestoneItem::OnStateChanged});
}

void DailyBonusPopupMilestoneItem::Deinitialize() {
  _stateChanged.Reset();
  _milestone = nullptr;
  _milestoneLifetime.reset();
}

void DailyBonusPopupMilestoneItem::OnDestroy() {
  Deinitialize();
  host::Behaviour::OnDestroy();
}

void DailyBonusPopupMilestoneItem::OnStateChanged(DailyBonusReward&) { Paint(); }

void DailyBonusPopupMilestoneItem::Paint() {
  const DailyBonusReward* milestone = Milestone();
  if (milestone == nullptr) return;
  const bool collected = milestone->State() == DailyRewardState::Collected;
  if (_dayNumberText) _dayNumberText->SetLocalizedString(Localization::Integer(milestone->Day()));
  if (host::Image* gift = _giftImage.get()) {
    gift->SetSprite(GiftBoxSprite(_giftBoxType, false));
    host::Transform& t = gift->gameObject().transform();
    const host::Vector3 scale = t.localScale();
    // Scales width and height alone for a large pin and keeps its depth; a small one is reset to
    // 1, so a reused pin loses its former size.
    t.SetLocalScale(_large ? host::Vector3{LargeScale, LargeScale, scale.z} : host::Vector3{1, 1, 1});
    const host::Vector3 position = t.localPosition();
    t.SetLocalPosition({position.x, _large ? LargePosition : SmallPosition, position.z});
    // The gift and the collected mark trade places, so one of the two is visible.
    gift->gameObject().SetActive(!collected);
  }
  if (_collectedImage) _collectedImage->SetActive(collected);
}

void DailyBonusPopupMilestoneItem::OnPointerClick(host::PointerData&) {
  const DailyBonusReward* milestone = Milestone();
  // A collected milestone no longer opens the bubble, and the same goes for a pin bound without a
  // callback.
  if (milestone == nullptr || milestone->State() == DailyRewardState::Collected || !_onClick) return;
  _onClick(*milestone, gameObject().transform().position());
}

// ---- milestone bar ----

void DailyBonusPopupMilestoneBar::Initialize(DailyBonusManager* manager,
                                             DailyBonusPopupMilestoneItem::ClickCallback onPinClicked) {
  // Stores the references and draws nothing; the popup calls UpdateVisuals on each opening.
  _manager = manager;
  _onPinClicked = std::move(onPinClicked);
}

void DailyBonusPopupMilestoneBar::UpdateVisuals() {
  // Hides the existing pins first, so pins left from a longer milestone list stay hidden.
  for (const auto& pin : _pins) {
    if (pin) pin->gameObject().SetActive(false);
  }
  if (_manager == nullptr) {
    if (_progressBar) _progressBar->UpdateProgress(0, 0);
    return;
  }
  const int32_t progress = _manager->CurrentMilestoneProgress();
  const auto& milestones = _manager->ProgressModule().DailyBonusRewards();
  for (size_t i = 0; i < milestones.size(); ++i) {
    // Pin i belongs to milestone i. With 3 pins and 4 milestones, the first 3 are reused and the
    // fourth is created; an empty entry in the list is refilled.
    DailyBonusPopupMilestoneItem* pin = i < _pins.size() ? _pins[i].get() : nullptr;
    if (pin != nullptr) {
      pin->Deinitialize();
    } else {
      if (!_pinTemplate) {
        host::EngineLog::Error("[DailyBonusPopupMilestoneBar] '" + gameObject().name + "' has no pin template");
        // Stops placing pins, yet the bar below is still filled.
        break;
      }
      host::GameObject* container = _pinContainer ? _pinContainer.get() : &gameObject();
      pin = &host::Instantiate(*_pinTemplate, container);
      if (i < _pins.size()) {
        _pins[i] = pin;  // the earlier pin was destroyed with its object
      } else {
        _pins.emplace_back(pin);
      }
    }
    DailyBonusReward& milestone = *milestones[i];
    // The last milestone gets the large pin: with 4 of them that is index 3.
    pin->Initialize(milestone, _onPinClicked, milestone.GiftBoxType(), i + 1 == milestones.size());
    pin->gameObject().SetActive(true);
  }
  // Without an enabled milestone there is no last day to fill towards: the bar shows empty.
  const int32_t target = milestones.empty() ? 0 : milestones.back()->Day();
  // The last entry's day is taken as the full length of the bar, so the milestones are expected in
  // rising day order.
  if (_progressBar) _progressBar->UpdateProgress(progress, target);
}

void DailyBonusPopupMilestoneBar::Deinitialize() {
  for (const auto& pin : _pins) {
    if (pin) pin->Deinitialize();
  }
}

// ---- bubble item ----

void DailyBonusPopupRewardViewItem::ShowOnly(const host::Ref<host::GameObject>& preview) {
  for (const auto& object : _previewObjects) {
    // Compares objects by address and sets each one, so a preview missing from the list leaves
    // them all hidden.
    if (object) object->SetActive(object.get() == preview.get());
  }
}

void DailyBonusPopupRewardViewItem::SetAmount(int64_t amount, float height, ui::MaterialType materialType) {
  if (!_amountText) return;
  _amountText->rectTransform().SetSizeWithCurrentAnchors(host::RectTransform::Axis::Vertical, height);
  _amountText->SetMaterial(Material(materialType));
  _amountText->SetLocalizedString(Localization::Integer(amount));
}

void DailyBonusPopupRewardViewItem::Initialize(const app::TARNBuildingProperties& building,
                                               ui::MaterialType materialType) {
  SetAmount(1, BuildingAmountHeight, materialType);
  if (_currencyImage) _currencyImage->SetMaterial(Material(materialType));
  ShowOnly(_buildingPreview);
  if (_buildingImage) {
    _buildingImage->Initialize(building, materialType, ui::BuildingImageFilterFallback::FullyLocked, 0);
  }
}

void DailyBonusPopupRewardViewItem::Initialize(const app::Currency& currency, const app::Properties& properties,
                                               ui::MaterialType materialType, popups::CardFrameSize cardFrameSize,
                                               ui::CurrencySpriteSize currencySpriteSize) {
  SetAmount(currency.Value(), CurrencyAmountHeight, materialType);
  if (_currencyImage) _currencyImage->SetMaterial(Material(materialType));
  // Cards draw a framed animal instead of a sprite. Without a card preview they fall through to
  // the currency image.
  if (currency.ToCurrencyType() == foundation::CurrencyType::Card && _animalCardPreview) {
    ShowOnly(&_animalCardPreview->gameObject());
    _animalCardPreview->gameObject().SetActive(true);
    _animalCardPreview->Initialize(properties.AllCardProperties(), properties.AllAnimalProperties(), currency,
                                   cardFrameSize, materialType, popups::CardFrameView::LockedState::None);
    return;
  }
  if (_currencyImage) {
    ShowOnly(&_currencyImage->gameObject());
    _currencyImage->SetSprite(ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, currencySpriteSize));
  }
}

void DailyBonusPopupRewardViewItem::Deinitialize() {
  if (_buildingImage) _buildingImage->Deinitialize();
}

// ---- bubble ----

void DailyBonusPopupMilestoneRewardView::Initialize(DailyBonusManager* manager, const app::Properties* properties) {
  _manager = manager;
  _properties = properties;
  // Initialize may run again on the same bubble, so an active subscription is kept rather than
  // doubled.
  if (_showTweener && !_showTweenerFinished.Active()) {
    _showTweenerFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *_showTweener, _showTweener->FinishedPlaying,
        {this, &DailyBonusPopupMilestoneRewardView::OnShowTweenerFinished});
  }
  HideRewardsInstant();
}

void DailyBonusPopupMilestoneRewardView::Deinitialize() {
  // Stops the show cycle before the items go, so a closed popup keeps no routine or tween running
  // for the bubble.
  HideRewardsInstant();
  DestroyItems();
}

void DailyBonusPopupMilestoneRewardView::OnMilestoneClicked(const DailyBonusReward& milestone, host::Vector3 position) {
  // Toggle must come first: it compares the tapped day with the one stored by the previous tap,
  // and the next line overwrites that.
  Toggle(milestone, position);
  _currentMilestoneDay = milestone.Day();
  // Progress 9 and a milestone on day 14 leave 5 days to go. Without a manager the progress counts
  // as 0.
  UpdateHeader(milestone.Day() - (_manager != nullptr ? _manager->CurrentMilestoneProgress() : 0));
  SetRewards(*milestone.Reward());
}

void DailyBonusPopupMilestoneRewardView::Toggle(const DailyBonusReward& milestone, host::Vector3 position) {
  // Running covers the opening tween, the wait and the closing tween, since the routine is dropped
  // before the tween plays back.
  const bool running = IsShowRoutineRunning() || (_showTweener && _showTweener->IsPlaying());
  if (!_currentMilestoneDay) {
    if (running) {
      HideRewards();
    } else {
      MoveToTargetPosition(position);
      ShowRewards();
    }
  } else if (!running) {
    // The bubble has already gone, so even the same pin opens it again.
    MoveToTargetPosition(position);
    ShowRewards();
  } else if (milestone.Day() == *_currentMilestoneDay) {
    // A second tap on the same pin closes the bubble early. While it is already closing there is
    // no routine left and the tap changes nothing.
    HideRewards();
  } else {
    // For another pin the old bubble is cut off without a tween, so it can open at the new pin
    // from the start.
    HideRewardsInstant();
    MoveToTargetPosition(position);
    ShowRewards();
  }
}

void DailyBonusPopupMilestoneRewardView::UpdateHeader(int32_t daysUntilMilestone) {
  if (!_headerText) return;
  // The count picks the plural form and is also inserted into the text, so both use the same
  // number.
  _headerText->SetLocalizedString(Localization::Format(Localization::PluralKey(DaysToGoKey, daysUntilMilestone),
                                                       {Localization::Integer(daysUntilMilestone)}));
}

void DailyBonusPopupMilestoneRewardView::SetRewards(const app::Reward& reward) {
  // Items are rebuilt on each tap instead of reused, which keeps rewards from piling up across
  // taps.
  DestroyItems();
  _reward = reward;
  // An empty reward leaves a bubble with just its header.
  if (_reward.IsEmpty()) return;
  if (!_itemTemplate) {
    host::EngineLog::Error("[DailyBonusPopupMilestoneRewardView] '" + gameObject().name + "' has no item template");
    return;
  }
  host::GameObject* container = _itemContainer ? _itemContainer.get() : &gameObject();
  // Buildings come before currencies in the row; null entries get no item.
  for (const app::TARNBuildingProperties* building : _reward.Buildings()) {
    if (building == nullptr) continue;
    DailyBonusPopupRewardViewItem& item = host::Instantiate(*_itemTemplate, container);
    item.Initialize(*building, ui::MaterialType::UITransparent);
    _items.emplace_back(&item);
  }
  const app::Currencies& currencies = _reward.Currencies();
  for (int i = 0; i < currencies.KeyCount(); ++i) {
    DailyBonusPopupRewardViewItem& item = host::Instantiate(*_itemTemplate, container);
    if (_properties != nullptr) {
      item.Initialize(currencies.GetCurrency(i), *_properties, ui::MaterialType::UITransparent,
                      popups::CardFrameSize::Small, ui::CurrencySpriteSize::Medium);
    }
    _items.emplace_back(&item);
  }
}

void DailyBonusPopupMilestoneRewardView::MoveToTargetPosition(host::Vector3 position) {
  host::Transform& t = gameObject().transform();
  // One call moves the bubble at most MaxMoveDistance towards a point offset from the pin, and the
  // target depth is 0.
  t.SetPosition(MoveTowards(t.position(), {position.x + XAxisOffset, position.y + YAxisOffset, 0}, MaxMoveDistance));
}

void DailyBonusPopupMilestoneRewardView::ShowRewards() {
  _hiding = false;
  // The object has to be active first, so that the check below fails only for an inactive parent.
  gameObject().SetActive(true);
  // Ends a routine still waiting, whose timeout would otherwise hide the bubble early.
  if (_showRoutine) StopRoutine(*_showRoutine);
  _showRoutine.reset();
  // A closed popup shows no bubble.
  if (!gameObject().activeInHierarchy()) return;
  _showRoutine = ShowRoutine();
  StartRoutine(*_showRoutine);
}

host::Routine DailyBonusPopupMilestoneRewardView::ShowRoutine() {
  // The tween is reset, a frame passes and then it plays from the start. The active time counts
  // from that start, so the opening itself is part of it.
  if (_showTweener) _showTweener->StopAndReset(false);
  co_yield host::NextFrame{};
  if (_showTweener) _showTweener->PlayFromStart();
  co_yield host::Seconds{_activeTime};
  // The routine ends here: hiding only plays the tweener back.
  _showRoutine.reset();
  PlayHide();
}

void DailyBonusPopupMilestoneRewardView::HideRewards() {
  // Without a running routine the bubble is hidden or already closing, and replaying the tween
  // would start the closing over.
  if (!IsShowRoutineRunning()) return;
  StopRoutine(*_showRoutine);
  _showRoutine.reset();
  PlayHide();
}

void DailyBonusPopupMilestoneRewardView::PlayHide() {
  // Marks the playback as a hide before it starts; OnShowTweenerFinished relies on it.
  _hiding = true;
  ui::tweening::Tweener* tweener = _showTweener.get();
  // With no tweener able to play there is no finish to wait for, so the object is switched off at
  // once.
  if (tweener == nullptr || !tweener->gameObject().activeInHierarchy()) {
    _hiding = false;
    gameObject().SetActive(false);
    return;
  }
  tweener->Stop();
  tweener->PlayReverseFromEnd();
}

void DailyBonusPopupMilestoneRewardView::OnShowTweenerFinished(ui::tweening::Tweener& tweener) {
  // The event also comes at the end of the opening, which has to leave the bubble visible. Both
  // the flag and the direction must say hide.
  if (!_hiding || !tweener.IsPlaybackReversed()) return;
  _hiding = false;
  gameObject().SetActive(false);
}

void DailyBonusPopupMilestoneRewardView::HideRewardsInstant() {
  if (_showRoutine) StopRoutine(*_showRoutine);
  _showRoutine.reset();
  // Cleared before the tween is stopped, so a finish raised by the stop would be ignored.
  _hiding = false;
  if (_showTweener) _showTweener->StopAndReset(false);
  gameObject().SetActive(false);
}

void DailyBonusPopupMilestoneRewardView::DestroyItems() {
  for (const auto& item : _items) {
    if (!item) continue;
    item->Deinitialize();
    host::Destroy(item->gameObject());
  }
  _items.clear();
}

void DailyBonusPopupMilestoneRewardView::OnDestroy() {
  _showTweenerFinished.Reset();
  host::Behaviour::OnDestroy();
}

// ---- popup ----

void DailyBonusPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _manager = model.DailyBonusManager();
  // Not fatal: without a manager the cards are hidden, the bar is empty and the button closes the
  // popup.
  if (_manager == nullptr) host::EngineLog::Error("[DailyBonusPopup] No running game holds the daily bonus");
  if (_rewardView) _rewardView->Initialize(_manager, model.Properties());
  if (_milestoneBar) {
    _milestoneBar->Initialize(_manager, [this](const DailyBonusReward& milestone, host::Vector3 position) {
      OnMilestoneViewClicked(milestone, position);
    });
  }
  // Bound once and kept across openings; OnCollectClicked ignores clicks while the popup is
  // closed.
  if (_collectButton && !_collectClicked.Active()) {
    _collectClicked = host::EventSubscription<>::WhileAlive(*_collectButton, _collectButton->onClick,
                                                            {this, &DailyBonusPopup::OnCollectClicked});
  }
}

void DailyBonusPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  UpdateVisuals();
  if (_milestoneBar) _milestoneBar->UpdateVisuals();
  const std::vector<std::unique_ptr<DailyBonusReward>>* rewards =
      _manager != nullptr ? &_manager->RewardsModule().DailyBonusRewards() : nullptr;
  // Bounded by the list and by the fixed card count; cards without a reward receive null and hide.
  for (size_t i = 0; i < _rewardItems.size() && i < static_cast<size_t>(RewardItemCount); ++i) {
    if (DailyBonusPopupRewardItem* card = _rewardItems[i].get()) {
      // A track that never ran, or a damaged save, holds fewer than seven rewards.
      card->Initialize(rewards != nullptr && i < rewards->size() ? (*rewards)[i].get() : nullptr);
    }
  }
  if (_manager == nullptr) return;
  // One milestone per opening; its gift box and reward popups open over this one.
  if (_manager->ProgressModule().CanCollectReward()) _manager->CollectMilestoneRewards();
  DailyBonusRewardsModule& module = _manager->RewardsModule();
  // Subscribed after the milestone is collected and dropped on close, so the button text follows
  // unclaimed rewards while the popup is open.
  _unclaimedRewardsChanged = host::EventSubscription<>::WhileAlive(
      module.Lifetime(), module.UnclaimedRewardsChangedEvent, {this, &DailyBonusPopup::UpdateVisuals});
}

void DailyBonusPopup::OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) {
  Popup::OnPopupRequestClosed(request, instant);
  auto bonusRequest = std::dynamic_pointer_cast<app::DailyBonusPopupRequest>(request);
  // The cast gives null for any other request type, and the callback is optional; it runs after
  // the base handling.
  if (bonusRequest && bonusRequest->OnPopupClosed) bonusRequest->OnPopupClosed();
}

void DailyBonusPopup::OnCollectClicked() {
  if (!IsOpen()) return;
  // One button does two jobs: it collects while a daily reward is ready and closes the popup
  // otherwise, in step with the text UpdateVisuals sets.
  if (_manager != nullptr && _manager->RewardsModule().CanCollectReward()) {
    _manager->CollectDailyRewards();
  } else {
    OnCloseClicked();
  }
}

void DailyBonusPopup::OnMilestoneViewClicked(const DailyBonusReward& milestone, host::Vector3 position) {
  if (_rewardView) _rewardView->OnMilestoneClicked(milestone, position);
}

void DailyBonusPopup::UpdateVisuals() {
  if (!_collectButtonText) return;
  const bool canCollect = _manager != nullptr && _manager->RewardsModule().CanCollectReward();
  _collectButtonText->SetLocalizedString(Localization::Key(canCollect ? ReadyToRevealKey : DoneKey));
}

void DailyBonusPopup::OnPopupClosed() {
  // The event and the cards are let go here and bound again by OnPopupOpen; the manager stays.
  _unclaimedRewardsChanged.Reset();
  if (_rewardView) _rewardView->Deinitialize();
  for (const auto& card : _rewardItems) {
    if (card) card->Deinitialize();
  }
  Popup::OnPopupClosed();
}

void DailyBonusPopup::OnDestroy() {
  _unclaimedRewardsChanged.Reset();
  Popup::OnDestroy();
}

// ---- templates ----

namespace {

ui::UISpriteAssetCollection::Value UISprite(ui::UISpriteType type) {
  // Asks before fetching, so a sprite the collection lacks becomes null.
  return ui::UISpriteAssetCollection::ContainsAsset(type) ? ui::UISpriteAssetCollection::GetAsset(type) : nullptr;
}

DailyBonusPopupRewardItem& BuildDayCard(host::GameObject& parent, int index) {
  // All but the last card stand in rows of three: index 4 is column 1 of row 1, at x -100 and y
  // 70. The last is wide and centred below at y -160.
  const bool last = index + 1 == DailyBonusPopup::RewardItemCount;
  const float x = last ? 0.0f : -300.0f + 200.0f * static_cast<float>(index % 3);
  const float y = last ? -160.0f : 300.0f - 230.0f * static_cast<float>(index / 3);
  host::GameObject& root = parts::Element("Day" + std::to_string(index + 1), parent,
                                          last ? host::Vector2{600, 200} : host::Vector2{180, 210}, {x, y});
  auto& card = root.Add<DailyBonusPopupRewardItem>();
  card._background = &root.Add<host::Image>();
  card._lockedSprite = UISprite(ui::UISpriteType::WarehouseSlot);
  card._collectedSprite = UISprite(ui::UISpriteType::GoldFrameOutline);
  card._dayHeaderText = &parts::Label("Header", root, {170, 40}, {0, 80});
  // Slots are 60 apart starting at x -60 and begin hidden, as Paint shows those it fills.
  for (int i = 0; i < DailyBonusPopup::CurrencyViewsPerCard; ++i) {
    host::GameObject& slot = parts::Element("Currency" + std::to_string(i + 1), root, {60, 90},
                                            {-60.0f + 60.0f * static_cast<float>(i), -10});
    auto& view = slot.Add<ui::CurrencyView>();
    view._icon = &parts::Picture("Icon", slot, {56, 56}, {0, 15});
    view._amountText = &parts::Label("Amount", slot, {60, 30}, {0, -30});
    view._size = ui::CurrencySpriteSize::Medium;
    card._currencyViews.emplace_back(&view);
    slot.SetActive(false);
  }
  card._lockedIcon = &parts::Picture("Locked", root, {60, 60}).gameObject();
  card._lockedIcon->Get<host::Image>()->SetSprite(UISprite(ui::UISpriteType::WaitIcon));
  card._giftBoxIcon = &parts::Picture("GiftBox", root, {90, 90}, {last ? 220.0f : 0.0f, -70});
  // Its presence is what makes Paint treat the card as the last day, so other cards must go
  // without it.
  if (last) card._day7Text = &parts::Label("Day7Text", root, {360, 60}, {0, -80});
  return card;
}

}  // namespace

host::Template<DailyBonusPopupMilestoneItem> DailyBonusPinTemplate() {
  return host::Template<DailyBonusPopupMilestoneItem>("DailyBonusPin", []() -> DailyBonusPopupMilestoneItem& {
    host::GameObject& root = host::GameObject::Create("Pin");
    host::RectTransform::Ensure(root).SetSizeDelta({80, 120});
    // The pin is tapped through its picture.
    root.Add<host::Image>().SetColor(host::Color{1, 1, 1, 0});
    auto& pin = root.Add<DailyBonusPopupMilestoneItem>();
    pin._dayNumberText = &parts::Label("Day", root, {80, 40}, {0, -40});
    pin._giftImage = &parts::Picture("Gift", root, {60, 60}, {0, DailyBonusPopupMilestoneItem::SmallPosition});
    pin._collectedImage = &parts::Picture("Collected", root, {60, 60}).gameObject();
    pin._collectedImage->SetActive(false);
    return pin;
  });
}

host::Template<DailyBonusPopupRewardViewItem> DailyBonusBubbleItemTemplate() {
  return host::Template<DailyBonusPopupRewardViewItem>("DailyBonusBubbleItem", []() -> DailyBonusPopupRewardViewItem& {
    host::GameObject& root = host::GameObject::Create("BubbleItem");
    host::RectTransform::Ensure(root).SetSizeDelta({110, 150});
    auto& item = root.Add<DailyBonusPopupRewardViewItem>();
    item._buildingPreview = &parts::Element("Building", root, {100, 100}, {0, 20});
    host::GameObject& card = parts::Element("Card", root, {100, 100}, {0, 20});
    auto& preview = card.Add<popups::AnimalCardPreviewView>();
    host::GameObject& frameObject = parts::Element("Frame", card, {90, 100});
    auto& frame = frameObject.Add<popups::CardFrameView>();
    frame._background = &frameObject.Add<host::Image>();
    frame._portraitFrameGradient = &frameObject.Add<ui::FrameGradient>();
    frame._sprite = &parts::Picture("Portrait", frameObject, {80, 80});
    frame._frameSprite = &parts::Picture("FrameSprite", frameObject, {90, 100});
    frame._shadow = &parts::Picture("Shadow", frameObject, {90, 100}, {4, -4});
    frame._rareParticles = &parts::Element("RareParticles", frameObject);
    frame._legendaryParticles = &parts::Element("LegendaryParticles", frameObject);
    frame._questionmarkObject = &parts::Label("Questionmark", frameObject, {40, 40}).gameObject();
    preview._animalCardFrames.emplace_back(&frame);
    item._animalCardPreview = &preview;
    item._currencyImage = &parts::Picture("Currency", root, {100, 100}, {0, 20});
    item._amountText = &parts::Label("Amount", root, {110, 60}, {0, -50});
    // Must hold every object a preview can use, because ShowOnly hides only what is in this list.
    item._previewObjects = {item._buildingPreview, host::Ref<host::GameObject>(card),
                            host::Ref<host::GameObject>(item._currencyImage->gameObject())};
    return item;
  });
}

DailyBonusPopup& DailyBonusPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("DailyBonusPopup", {900, 1400});
  auto& popup = frame.root.Add<DailyBonusPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {700, 90}, {0, 620}, "daily_bonus_title");
  for (int i = 0; i < RewardItemCount; ++i) popup._rewardItems.emplace_back(&BuildDayCard(panel, i));

  host::GameObject& barObject = parts::Element("MilestoneBar", panel, {800, 160}, {0, -380});
  auto& bar = barObject.Add<DailyBonusPopupMilestoneBar>();
  host::GameObject& progressObject = parts::Element("Progress", barObject, {800, 30});
  auto& progress = progressObject.Add<popups::CardProgressBar>();
  progress._fillImage = &parts::Picture("Fill", progressObject, {800, 30});
  // Filled lets the image be drawn in part, as a progress bar needs.
  progress._fillImage->SetType(host::Image::Type::Filled);
  progress._progressText = &parts::Label("ProgressText", progressObject, {300, 40}, {0, -40});
  bar._progressBar = &progress;
  host::GameObject& pins = parts::Element("Pins", barObject, {800, 120}, {0, 40});
  auto& pinRow = pins.Add<ui::layout::CultureHorizontalLayoutGroup>();
  pinRow.SetSpacing(120);
  // The row places the pins but leaves their own 80 by 120 size alone.
  pinRow.SetChildControlWidth(false);
  pinRow.SetChildControlHeight(false);
  pinRow.SetChildAlignment(host::TextAnchor::MiddleCenter);
  bar._pinContainer = &pins;
  bar._pinTemplate = DailyBonusPinTemplate();
  popup._milestoneBar = &bar;

  ui::VRNText* collectLabel = nullptr;
  // No caption key is given, since UpdateVisuals picks the text by whether a reward can be
  // collected.
  popup._collectButton = &parts::Button("CollectButton", panel, collectLabel, {360, 120}, {0, -600});
  popup._collectButtonText = collectLabel;

  // Last, so that it draws over the bar.
  host::GameObject& bubbleObject = parts::Element("Bubble", panel, {400, 260}, {0, -200});
  auto& bubble = bubbleObject.Add<DailyBonusPopupMilestoneRewardView>();
  host::Image& bubbleBackground = parts::Picture("Background", bubbleObject, {400, 260});
  bubble._showTweener =
      &parts::ScaleTweener("ShowTween", bubbleObject, bubbleBackground.gameObject().transform(), 0.0f, 1.0f, 0.25f);
  bubble._headerText = &parts::Label("Header", bubbleObject, {380, 50}, {0, 100});
  host::GameObject& items = parts::Element("Items", bubbleObject, {380, 160}, {0, -20});
  auto& itemRow = items.Add<ui::layout::CultureHorizontalLayoutGroup>();
  itemRow.SetSpacing(10);
  itemRow.SetChildControlWidth(false);
  itemRow.SetChildControlHeight(false);
  itemRow.SetChildAlignment(host::TextAnchor::MiddleCenter);
  bubble._itemContainer = &items;
  bubble._itemTemplate = DailyBonusBubbleItemTemplate();
  popup._rewardView = &bubble;
  return popup;
}

popups::PopupTemplate DailyBonusPopup::Template() {
  return popups::PopupTemplate::Of<DailyBonusPopup>(&DailyBonusPopup::Build);
}

}  // namespace fernwake::views
