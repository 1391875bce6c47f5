#pragma once
// The two offers of a milestone event that trade gold for its points: the skip of one milestone
// (opened from a milestone's skip button) and the last-chance offer once the event has expired
// short of a milestone. Both list the milestone rewards the purchase unlocks, show a currency bar
// and have one buy button.
//
// The price follows the balance while the popup is open: points that arrive behind it (a task
// collected, a flying reward) lower it, and once nothing is left to buy the popup closes. The buy
// button takes one spend at a time: it stays disabled from the tap until the spend answers, and
// comes back on a refused or cancelled spend. A spend that succeeds after the popup went still
// grants its points, as the gold is gone.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "economy/state/game_state.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/math/color.h"
#include "host/ui/image.h"
#include "milestones/model/milestones_event_milestone.h"
#include "milestones/popups/milestones_event_popup_requests.h"
#include "milestones/ports/milestones_events.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/pool/template_pool.h"
#include "ui/text/vrn_text.h"
#include "views/milestones/milestones_event_popup.h"

namespace fernwake::views {

// ---------------------------------------------------------------- the prices, without a UI tree

// What a buy button sells now: the gold it costs and the event points it earns. Empty when
// nothing is left to buy.
struct MilestonesEventOffer {
  app::Currency Cost = app::Currency::Invalid();
  app::Currency Points = app::Currency::Invalid();
  bool IsEmpty() const { return !Cost.IsValid() || !Points.IsValid() || Points.Value() <= 0; }
};

// The last-chance offer of the buyable milestones (which share one target): the gold for the
// points still missing to the first of them not reached yet, and those points. Empty once every
// one is reached or none is left.
MilestonesEventOffer CurrentEndOffer(const std::vector<milestones::MilestonesEventMilestone*>& buyable);
// The skip of a milestone: its calculated cost and the points still missing. Empty once the
// milestone is no longer locked short of its target.
MilestonesEventOffer CurrentSkipOffer(const milestones::MilestonesEventMilestone& milestone);

// ---------------------------------------------------------------- the reward view

// One reward of an offered milestone: its first building, else its first currency with its
// amount, in a frame whose sprite and tint the caller may replace.
class MilestonesEventEndPopupRewardView final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<MilestonesEventPopupRewardsContentMilestoneRewardItemView> _rewardItemView;
  host::Ref<host::Image> _parentFrameImage;
  host::Ref<host::Image> _frameGradient;

  struct Frame {
    std::string sprite;
    host::Color color{1, 1, 1, 1};
  };

  // `frame` none keeps the template's frame.
  void Setup(const app::Reward& reward, const app::Properties* properties, const milestones::IMilestonesEvent& event,
             const Frame* frame);
  void Deinitialize() override;
  const app::Reward& ShownReward() const { return _reward; }

 private:
  app::Reward _reward;
};

class MilestonesEventEndPopupRewardViewPool final : public ui::TemplatePool<MilestonesEventEndPopupRewardView> {
 public:
  using TemplatePool::TemplatePool;
};

// ---------------------------------------------------------------- the shared popup

class MilestonesEventOfferPopup : public popups::Popup {
 public:
  // The stand-in border of both offers.
  static constexpr const char* BorderSprite = "GoldPassBorderRare";

  // Authored.
  host::Ref<MilestonesEventEndPopupRewardViewPool> _goldPassRewardPool;
  host::Ref<MilestonesEventEndPopupRewardViewPool> _freeRewardPool;
  host::Ref<MilestonesEventEndPopupRewardViewPool> _finalRewardPool;
  host::Ref<host::GameObject> _rewardContainer;
  host::Ref<BasePopupCurrencyBarsCurrencyBarView> _currencyBar;
  host::Ref<ui::buttons::VRNButton> _buyButton;
  host::Ref<ui::CurrencyView> _buyCost;
  host::Ref<ui::CurrencyAnimationSource> _buySource;
  host::Ref<ui::buttons::VRNButton> _closeButton;
  host::Ref<host::Image> _backgroundGradient;
  host::Ref<host::Image> _backgroundImage;
  host::Ref<host::Image> _borderImage;
  // Settable by tests: the art the popup looks up.
  const MilestonesEventAssetCollection* _assets = &MilestonesEventAssetCollection::StandIn();

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnBuyButtonClicked();

  // In display order.
  const std::vector<MilestonesEventEndPopupRewardView*>& RewardViews() const { return _rewardViews; }
  const MilestonesEventOffer& ShownOffer() const { return _offer; }
  bool SpendRunning() const { return _spending; }

 protected:
  // The offer now; empty when nothing is left to buy or the event is gone.
  virtual MilestonesEventOffer CurrentOffer() const = 0;
  virtual foundation::CurrenciesSpentReason SpentReason() const = 0;
  virtual foundation::CurrenciesEarnedReason EarnedReason() const = 0;
  // Run once the spend succeeded, before the points are earned; it must not need the view.
  virtual std::function<void()> BeforeEarning() const { return nullptr; }
  // The event of the shown request; none once it is gone.
  virtual milestones::IMilestonesEvent* ShownEvent() const = 0;

  // Opening, for both: the offer, the art and the balance subscription; false (closed quietly)
  // when the event is gone or nothing is left to buy.
  bool OpenOffer();
  // Views of the milestone's rewards, gold pass first, under the reward container.
  void AddRewardViews(milestones::MilestonesEventMilestone& milestone, milestones::IMilestonesEvent& event);
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

  economy::GameState* _gameState = nullptr;
  const app::Properties* _properties = nullptr;

 private:
  void Refresh();
  void ShowOffer();
  void ReturnRewardViews();
  void SetBuyEnabled(bool enabled);
  void OnSpendAnswered(const std::shared_ptr<app::PopupRequest>& shown, bool success);
  void Unsubscribe();

  std::weak_ptr<const void> _gameLifetime;
  MilestonesEventOffer _offer;
  bool _spending = false;
  std::vector<MilestonesEventEndPopupRewardView*> _rewardViews;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
  host::EventSubscription<> _buyClicked;
};

// ---------------------------------------------------------------- the two popups

class MilestonesEventSkipMilestonePopup final : public MilestonesEventOfferPopup {
 public:
  static constexpr app::PopupType Type = milestones::MilestonesPopupTypes::MilestonesEventSkipMilestonePopup;
  static constexpr const char* ScreenName = "milestones_event_skip";

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  milestones::MilestonesEventMilestone* ShownMilestone() const;

  static MilestonesEventSkipMilestonePopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  MilestonesEventOffer CurrentOffer() const override;
  foundation::CurrenciesSpentReason SpentReason() const override { return foundation::CurrenciesSpentReason::SkipMilestone; }
  foundation::CurrenciesEarnedReason EarnedReason() const override {
    return foundation::CurrenciesEarnedReason::SkipMilestone;
  }
  std::function<void()> BeforeEarning() const override;
  milestones::IMilestonesEvent* ShownEvent() const override;
};

class MilestonesEventEndPopup final : public MilestonesEventOfferPopup {
 public:
  static constexpr app::PopupType Type = milestones::MilestonesPopupTypes::MilestonesEventEndPopup;
  static constexpr const char* ScreenName = "milestones_event_end";

  // Authored.
  host::Ref<ui::VRNText> _getRewardsText;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  // Asks for confirmation first; only its red button closes the offer.
  void OnCloseClicked() override;

  static MilestonesEventEndPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  MilestonesEventOffer CurrentOffer() const override;
  foundation::CurrenciesSpentReason SpentReason() const override {
    return foundation::CurrenciesSpentReason::BuyableMilestone;
  }
  foundation::CurrenciesEarnedReason EarnedReason() const override {
    return foundation::CurrenciesEarnedReason::BuyableMilestone;
  }
  milestones::IMilestonesEvent* ShownEvent() const override;
};

}  // namespace fernwake::views
