#pragma once
// The daily bonus popup: the seven day cards of the streak, the milestone bar of the progress track
// with a pin per milestone, and the bubble that previews a milestone's reward when its pin is
// tapped. Its one button reveals the next due daily reward, or closes the popup once none is due.
//
// The views read the daily bonus as the save and the balance left it: a track with fewer than
// seven rewards hides the cards that have none, a reward with more parts than its card has currency
// views shows the first ones (logged), and a track without milestones shows an empty bar. They
// change the daily bonus only through the button (and the milestone collection at opening).
//
// A track replaces its rewards as a whole, so the cards and pins follow their rewards only while
// those live (DailyBonusReward::Lifetime); they show the new ones at the next opening.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/popup_types.h"
#include "app/properties/properties.h"
#include "app/rewards/reward.h"
#include "economy/dailybonus/daily_bonus_manager.h"
#include "economy/dailybonus/daily_bonus_reward.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/input/event_handlers.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "popups/card_frame_view.h"
#include "popups/card_progress_bar.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/collections/currency_sprite_types.h"
#include "ui/currency/currency_views.h"
#include "ui/ports/buildings.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {
using namespace economy;

// One day card of the streak.
class DailyBonusPopupRewardItem : public host::Behaviour {
 public:
  static constexpr const char* DayXKey = "day_x";
  static constexpr const char* TodayKey = "today";
  static constexpr const char* Day7LockedKey = "play_0_days_open_special_gift";
  static constexpr const char* Day7UnlockedKey = "you_can_now_open_special_gift";
  static constexpr int32_t Day7LockedDays = 7;

  // Authored.
  host::Ref<host::Image> _background;
  std::shared_ptr<host::Sprite> _lockedSprite;
  std::shared_ptr<host::Sprite> _collectedSprite;
  host::Ref<ui::VRNText> _dayHeaderText;
  std::vector<host::Ref<ui::CurrencyView>> _currencyViews;
  host::Ref<host::GameObject> _lockedIcon;
  host::Ref<ui::VRNText> _day7Text;  // only on the last card
  host::Ref<host::Image> _giftBoxIcon;

  // None (a track that holds fewer rewards) hides the card.
  void Initialize(DailyBonusReward* reward);
  void Deinitialize();
  // None once the reward has gone.
  const DailyBonusReward* Reward() const { return _rewardLifetime.expired() ? nullptr : _reward; }

 protected:
  void OnDestroy() override;

 private:
  void OnStateChanged(DailyBonusReward& reward);
  void Paint();

  DailyBonusReward* _reward = nullptr;
  std::weak_ptr<const void> _rewardLifetime;
  host::EventSubscription<DailyBonusReward&> _stateChanged;
};

// One pin of the milestone bar.
class DailyBonusPopupMilestoneItem : public host::Behaviour, public host::IPointerClickHandler {
 public:
  using ClickCallback = std::function<void(const DailyBonusReward&, host::Vector3)>;
  static constexpr float SmallPosition = 3.5f;
  static constexpr float LargePosition = 5.5f;
  static constexpr float LargeScale = 1.4f;

  // Authored.
  host::Ref<ui::VRNText> _dayNumberText;
  host::Ref<host::Image> _giftImage;
  host::Ref<host::GameObject> _collectedImage;

  void Initialize(DailyBonusReward& milestone, ClickCallback onClick, foundation::GiftBoxType giftBoxType, bool large);
  void Deinitialize();
  const DailyBonusReward* Milestone() const { return _milestoneLifetime.expired() ? nullptr : _milestone; }

  void OnPointerClick(host::PointerData& data) override;

 protected:
  void OnDestroy() override;

 private:
  void OnStateChanged(DailyBonusReward& milestone);
  void Paint();

  DailyBonusReward* _milestone = nullptr;
  std::weak_ptr<const void> _milestoneLifetime;
  ClickCallback _onClick;
  foundation::GiftBoxType _giftBoxType = foundation::GiftBoxType::BlueYellow;
  bool _large = false;
  host::EventSubscription<DailyBonusReward&> _stateChanged;
};

// The progress track: a pin per milestone over a bar filled up to the last milestone's day.
class DailyBonusPopupMilestoneBar : public host::Behaviour {
 public:
  // Authored.
  host::Ref<popups::CardProgressBar> _progressBar;
  host::Ref<host::GameObject> _pinContainer;
  std::optional<host::Template<DailyBonusPopupMilestoneItem>> _pinTemplate;

  void Initialize(DailyBonusManager* manager, DailyBonusPopupMilestoneItem::ClickCallback onPinClicked);
  // Pins are reused from one opening to the next; those beyond the milestones stay hidden.
  void UpdateVisuals();
  void Deinitialize();

  const std::vector<host::Ref<DailyBonusPopupMilestoneItem>>& Pins() const { return _pins; }

 private:
  DailyBonusManager* _manager = nullptr;
  DailyBonusPopupMilestoneItem::ClickCallback _onPinClicked;
  std::vector<host::Ref<DailyBonusPopupMilestoneItem>> _pins;
};

// One part of a milestone's reward in the bubble.
class DailyBonusPopupRewardViewItem : public host::Behaviour {
 public:
  static constexpr float BuildingAmountHeight = 45;
  static constexpr float CurrencyAmountHeight = 60;

  // Authored.
  // Through the buildings subsystem's port; until it lands a template has none and a building
  // shows only its amount.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<host::GameObject> _buildingPreview;
  host::Ref<popups::AnimalCardPreviewView> _animalCardPreview;
  host::Ref<host::Image> _currencyImage;
  host::Ref<ui::VRNText> _amountText;
  // Exactly one is shown: the building's, the card's or the currency's.
  std::vector<host::Ref<host::GameObject>> _previewObjects;

  void Initialize(const app::TARNBuildingProperties& building, ui::MaterialType materialType);
  void Initialize(const app::Currency& currency, const app::Properties& properties, ui::MaterialType materialType,
                  popups::CardFrameSize cardFrameSize, ui::CurrencySpriteSize currencySpriteSize);
  void Deinitialize();

 private:
  void ShowOnly(const host::Ref<host::GameObject>& preview);
  void SetAmount(int64_t amount, float height, ui::MaterialType materialType);
};

// The bubble that previews a milestone's reward over its pin, for a while.
class DailyBonusPopupMilestoneRewardView : public host::Behaviour {
 public:
  static constexpr const char* DaysToGoKey = "days_to_go";
  static constexpr float XAxisOffset = 0.25f;
  static constexpr float YAxisOffset = 0.5f;
  static constexpr float MaxMoveDistance = 500;

  // Authored.
  host::Ref<ui::tweening::Tweener> _showTweener;
  float _activeTime = 3;
  host::Ref<ui::VRNText> _headerText;
  std::optional<host::Template<DailyBonusPopupRewardViewItem>> _itemTemplate;
  host::Ref<host::GameObject> _itemContainer;

  // Hides the bubble.
  void Initialize(DailyBonusManager* manager, const app::Properties* properties);
  void Deinitialize();
  void OnMilestoneClicked(const DailyBonusReward& milestone, host::Vector3 position);
  void Toggle(const DailyBonusReward& milestone, host::Vector3 position);
  void UpdateHeader(int32_t daysUntilMilestone);
  void SetRewards(const app::Reward& reward);
  void ShowRewards();
  void HideRewards();
  void HideRewardsInstant();
  void MoveToTargetPosition(host::Vector3 position);

  bool IsShowRoutineRunning() const { return _showRoutine.has_value() && IsRunningRoutine(*_showRoutine); }
  const std::vector<host::Ref<DailyBonusPopupRewardViewItem>>& Items() const { return _items; }
  const app::Reward& ShownReward() const { return _reward; }

 protected:
  void OnDestroy() override;

 private:
  host::Routine ShowRoutine();
  void PlayHide();
  void OnShowTweenerFinished(ui::tweening::Tweener& tweener);
  void DestroyItems();

  DailyBonusManager* _manager = nullptr;
  const app::Properties* _properties = nullptr;
  app::Reward _reward;
  std::optional<host::Routine> _showRoutine;
  bool _hiding = false;
  std::vector<host::Ref<DailyBonusPopupRewardViewItem>> _items;
  // The day of the milestone shown last; kept from one opening to the next.
  std::optional<int32_t> _currentMilestoneDay;
  host::EventSubscription<ui::tweening::Tweener&> _showTweenerFinished;
};

class DailyBonusPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::DailyBonusPopup;
  static constexpr const char* ScreenName = "daily_progress";
  static constexpr int32_t RewardItemCount = 7;
  static constexpr const char* ReadyToRevealKey = "ready_to_reveal";
  static constexpr const char* DoneKey = "button.done";
  // Currency views on each day card: the shipped balance's "daySevenRewardTotal" (a test keeps
  // them in step).
  static constexpr int32_t CurrencyViewsPerCard = 3;

  // Authored.
  host::Ref<DailyBonusPopupMilestoneBar> _milestoneBar;
  std::vector<host::Ref<DailyBonusPopupRewardItem>> _rewardItems;
  host::Ref<ui::VRNText> _collectButtonText;
  host::Ref<ui::buttons::VRNButton> _collectButton;
  host::Ref<DailyBonusPopupMilestoneRewardView> _rewardView;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  // Runs the request's close callback, once, when that request closes.
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override;
  void OnCollectClicked();
  void OnMilestoneViewClicked(const DailyBonusReward& milestone, host::Vector3 position);
  void UpdateVisuals();

  static DailyBonusPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  DailyBonusManager* _manager = nullptr;
  host::EventSubscription<> _unclaimedRewardsChanged;
  host::EventSubscription<> _collectClicked;
};

// The stand-in templates of the pin and of a bubble item, which the popup's template uses.
host::Template<DailyBonusPopupMilestoneItem> DailyBonusPinTemplate();
host::Template<DailyBonusPopupRewardViewItem> DailyBonusBubbleItemTemplate();

}  // namespace fernwake::views
