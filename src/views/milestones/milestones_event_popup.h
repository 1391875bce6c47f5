/*
 * Declares the popup's views as a tree: the popup holds a tab controller and two contents, the
 * rewards content holds the passes and rewards containers, and the rewards container holds the
 * pooled items and the final milestone. The event, its milestones and the art go down the tree as
 * raw pointers or references through Initialize and Setup, so the views borrow them and have to
 * let go in Release or Deinitialize. The start and end of an animation come back up through the
 * started and completed callbacks, and reward taps through ClickCallback. Tutorials read the popup
 * through IMilestonesEventPopupView alone, so they need none of the concrete views.
 */
#pragma once
// The popup of a running milestone event: its timer-less header with the point-currency bar, the
// tab buttons and the Rewards tab, which shows the milestone track as one horizontally scrolling
// row of pooled items (a gold-pass and a free reward each, over a progress segment) and, apart
// from the row, the final milestone with its grand prize.
//
// The Tasks tab (milestones_event_tasks_tab.h) is offered only for an event with a tasks module; a
// request or a saved tab that names it for an event without one opens on Rewards. While a reward animation (the intro scroll, the gold-pass sweep, a
// pending-state highlight) runs, the popup takes no touches; the event tutorials wait for
// AnimationCompletedEvent. The popup closes itself when every milestone is completed and when the
// event ends or is cancelled; an expired event keeps it open.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/model/event_base.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/input/ui_raycaster.h"
#include "host/math/color.h"
#include "host/math/curve.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_view.h"
#include "milestones/model/milestones_event_milestone.h"
#include "milestones/ports/milestones_events.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/badge_view.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/vrn_button_components.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/pool/template_pool.h"
#include "ui/tabs/tab_controller.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/routine_action_view.h"
#include "ui/tooltips/milestones_event_tooltips.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/event_image.h"
#include "views/milestones/milestones_event_popup_rules.h"
#include "views/milestones/milestones_event_tutorial_source.h"

namespace fernwake::popups {
// Used below only inside a host::Ref, so the name is enough here; code that calls its members
// needs the full header.
class AnimalCardPreviewView;
}
namespace fernwake::tutorials {
// Used only as the return type of EventTutorial, so a declaration is enough.
class IMilestonesEventTutorial;
}
namespace fernwake::milestones {
// The popup keeps just a pointer to the module, which spares users of this header the module's own
// includes.
class MilestonesEventTasksModule;
}

namespace fernwake::views {

class BuildingImage;
class BasePopupCurrencyBarsCurrencyBarView;
class MilestonesEventPopupTasksContentView;
using milestones::MilestonesEventMilestone;
using milestones::MilestonesEventMilestoneReward;
using milestones::MilestonesEventType;

// ---------------------------------------------------------------- art per event variant

struct MilestonesEventRewardVisuals {
  std::string freePassRewardFrameSprite;
  // Opaque white by default, so a variant that sets no colour still has a visible frame.
  host::Color freePassFrameColor{1, 1, 1, 1};
};
struct MilestonesEventMilestoneItemVisuals {
  host::Color progressBarFillColor{1, 1, 1, 1};
  host::Color progressBarFillCircleColor{1, 1, 1, 1};
  MilestonesEventRewardVisuals rewardVisuals;
};
// The tasks tab's art: the gradients stand in as colours; sprites are stand-in keys, empty for none.
struct MilestonesEventTasksVisuals {
  host::Color dailyTasksFrameColor{1, 1, 1, 1};
  std::string backgroundFrameSprite;
  host::Color insetFrameColor{1, 1, 1, 1};
  std::string progressBarBackgroundSprite;
  std::string progressBarActiveFillSprite;
  std::string progressBarCompletedFillSprite;
};
// All fields have defaults, so a variant may fill in a part of them. A missing sprite is then an
// empty key and a missing text style is None, and code that applies the art has to expect both.
struct MilestonesEventVisuals {
  host::Color headerColor{1, 1, 1, 1};
  host::Color backgroundColor{1, 1, 1, 1};
  std::string backgroundSprite;
  std::string selectedTabSprite;
  std::string deselectedTabSprite;
  foundation::TextStyleType selectedTabTextStyle = foundation::TextStyleType::None;
  foundation::TextStyleType deselectedTabTextStyle = foundation::TextStyleType::None;
  MilestonesEventMilestoneItemVisuals milestoneItemVisuals;
  MilestonesEventTasksVisuals tasksVisuals;
};

// One entry per event variant. A variant without an entry is shown with its kind's default
// variant, logged once per variant.
class MilestonesEventAssetCollection {
 public:
  // Takes the map by value and moves it in, so a caller can pass a temporary without a copy.
  // Explicit, so that a bare map is not turned into a collection by accident.
  explicit MilestonesEventAssetCollection(std::map<MilestonesEventType, MilestonesEventVisuals> entries)
      : _entries(std::move(entries)) {}
  // The stand-in art, with an entry for every variant.
  static const MilestonesEventAssetCollection& StandIn();

  // None only when neither the variant nor its kind's default has an entry.
  const MilestonesEventVisuals* Get(MilestonesEventType type) const;
  // Static, so it works from the type alone and cannot see the entries. The variant it names may
  // therefore have no entry itself, which is why the fallback lookup in Get can still end with
  // none.
  static MilestonesEventType KindDefault(MilestonesEventType type);

 private:
  // Get hands out pointers into this map. A std::map does not move its nodes and Get is const, so
  // a pointer stays good until the collection is destroyed or assigned to. The views keep such
  // pointers, so the collection has to outlive them.
  std::map<MilestonesEventType, MilestonesEventVisuals> _entries;
  // The variants already logged as missing. Mutable because Get is const but has to remember them;
  // a const call can thus write, so calls on one collection belong on one thread.
  mutable std::vector<MilestonesEventType> _reported;
};

// ---------------------------------------------------------------- what the event tutorials read

class IMilestonesEventPopupView {
 public:
  virtual ~IMilestonesEventPopupView() = default;
  // The state behind the two animation events below. A tutorial that starts listening in the
  // middle of an animation has missed the start, so it has to ask here first and then wait for the
  // completion.
  virtual bool IsAnimating() const = 0;
  // The event the popup shows; none while it is closed.
  virtual const foundation::EventBase* ShownEvent() const = 0;
  virtual host::RectTransform* EventCurrencyBarMaskTransform() const = 0;
  // None when the event has no tasks module.
  virtual host::RectTransform* DailyTasksMaskTransform() const { return nullptr; }
  // Has a default body, unlike the rewards masks, so an implementation without tasks need not
  // override it. Callers have to check for null.
  virtual host::RectTransform* OngoingTasksMaskTransform() const { return nullptr; }
  virtual host::RectTransform* OngoingTasksDiscardButtonMaskTransform() const { return nullptr; }
  // Const and by tab, so a tutorial can point at a tab without selecting it.
  virtual host::RectTransform* GetTabMask(MilestonesEventTab tab) const = 0;
  virtual host::RectTransform* GetFirstCollectableRewardMaskTransform() const = 0;
  virtual host::RectTransform* GetFirstGoldPassRewardMaskTransform() const = 0;

  // The three events are public members of the interface, so a subscriber needs just the
  // interface. They live as long as the view itself.
  host::Event<> AnimationStartedEvent;
  host::Event<> AnimationCompletedEvent;
  // Carries the tab as its argument, so a listener need not ask the popup which content it now
  // shows.
  host::Event<MilestonesEventTab> ContentChangedEvent;
};

// ---------------------------------------------------------------- tabs

class MilestonesEventPopupContentTabView : public ui::tabs::TabView<MilestonesEventTab> {
 public:
  // Authored.
  host::Ref<ui::buttons::BadgeView> _badge;
  // The picture itself; _buttonImageStyle below decides which sprite it shows, so a sprite set
  // here directly can be replaced at the next change of the button's interactable flag.
  host::Ref<host::Image> _buttonImage;
  host::Ref<ui::VRNText> _buttonText;
  // Follow the button's interactable flag, which is off while the tab is selected.
  host::Ref<ui::buttons::VRNButtonImage> _buttonImageStyle;
  host::Ref<ui::buttons::VRNButtonText> _buttonTextStyle;
  host::Ref<host::RectTransform> _tutorialMaskTarget;

  host::RectTransform* TutorialMaskTarget() const { return _tutorialMaskTarget.get(); }
  // Each kind of tab counts for itself, because what is worth a badge differs by content; the base
  // class supplies the shared badge through RefreshBadge.
  virtual int HighlightedAmount() const = 0;
  // A subclass that listens to the event overrides this and Release as a pair, as the rewards tab
  // does, so that a second Setup does not leave it listening to the former event.
  virtual void Setup(milestones::IMilestonesEvent* event, bool isAvailable);
  // The variant's tab sprites and text styles: the deselected ones while the button takes taps,
  // the selected ones while it does not.
  void ApplyArt(const MilestonesEventVisuals& visuals);
  // The base drops just the pointer. An override that holds subscriptions has to end them as well,
  // or a callback could arrive when Event() is already null.
  virtual void Release() { _event = nullptr; }
  bool ToggleSelection(MilestonesEventTab tab) override;
  void RefreshBadge();

 protected:
  // Null before Setup and after Release, so counting code has to allow for a tab without an event.
  milestones::IMilestonesEvent* Event() const { return _event; }

 private:
  milestones::IMilestonesEvent* _event = nullptr;
};

// The badge counts the rewards waiting on every milestone, the final one's included.
class MilestonesEventPopupRewardsContentTabView final : public MilestonesEventPopupContentTabView {
 public:
  // The result depends on the event's current state, so the number on the badge is out of date
  // after a change until RefreshBadge runs; the subscriptions below tell the tab about such
  // changes.
  int HighlightedAmount() const override;
  void Setup(milestones::IMilestonesEvent* event, bool isAvailable) override;
  void Release() override;

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();
  // The callback gets the event and the milestone as references, so the tab need not keep a
  // subscription per milestone to keep its total right.
  host::EventSubscription<milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone&> _stateChanged;
  host::EventSubscription<milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone&> _stateRefreshed;
  // Needed beside the milestone events because buying the pass can make gold-pass rewards
  // collectable on many milestones at once.
  host::EventSubscription<milestones::IMilestonesEvent&> _goldPassPurchased;
};

class MilestonesEventPopupTabController final
    : public ui::tabs::TabController<MilestonesEventPopupContentTabView, MilestonesEventTab> {
 public:
  // The tabs on offer are passed in instead of being worked out here, so the popup's list and the
  // visible buttons come from one decision.
  void Setup(milestones::IMilestonesEvent* event, const std::vector<MilestonesEventTab>& availableTabs);
  void Release();

 protected:
  void ShowInternal() override;
};

// ---------------------------------------------------------------- contents

class MilestonesEventPopupContentView : public host::Behaviour {
 public:
  // Separate from Setup: this hands over what belongs to the popup, while the event changes with
  // each opening.
  virtual void Initialize(app::PopupManager* popupManager);
  // Clears the event and leaves _popupManager as Initialize set it. An override has to clear
  // _event too, by calling this or by itself.
  virtual void Release() { _event = nullptr; }
  // The flag asks for the gold-pass sweep along with the showing, for a pass that was bought while
  // this content was not on screen.
  virtual void Show(bool showGoldPassAnimation);
  virtual void Hide();
  // Empty by default, so a content with nothing sorted on its own needs no override. The rewards
  // content overrides it to pass the order on to its container.
  virtual void UpdateSortingOrder(int popupSortingOrder) { (void)popupSortingOrder; }

 protected:
  app::PopupManager* _popupManager = nullptr;
  // Borrowed from the popup and valid between Setup and Release; null otherwise.
  milestones::IMilestonesEvent* _event = nullptr;
};

// The picture of one reward: its first building, else its first currency (a card shows its card).
class MilestonesEventPopupRewardsContentMilestoneRewardItemView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<BuildingImage> _buildingImage;
  host::Ref<ui::widgets::EventImage> _eventImage;
  host::Ref<popups::AnimalCardPreviewView> _cardPreview;
  host::Ref<host::Image> _currencyImage;
  host::Ref<ui::VRNText> _amountText;
  host::Ref<host::GameObject> _exclusiveIcon;
  host::Ref<host::GameObject> _buildingObject;
  host::Ref<host::GameObject> _currencyObject;
  host::Ref<host::GameObject> _cardObject;

  void ShowBuilding(const app::TARNBuildingProperties& building);
  // The check returns a pair, so one lookup tells both whether the currency is the event's own and
  // which asset holds its picture. The asset pointer is borrowed and needs its own null check.
  void ShowCurrency(const app::Currency& currency, const app::Properties* properties,
                    const std::function<std::pair<bool, events::RequestableAsset*>(foundation::CurrencyType)>& isEventCurrency,
                    bool showAmount);
  // A reward with nothing the game knows to show (its only building unknown to the balance): the
  // missing-picture marker, so the frame is never blank or left showing a pooled item's last
  // reward. The balance reader has already logged the unknown building.
  void ShowUnknown();
  // Items are pooled, so whatever this leaves behind would show up under the next milestone's
  // reward.
  void Deinitialize();
  // Which preview object shows: "building", "currency", "card" or "".
  std::string ShownPreview() const;
  // False as well when no icon is authored, so a false does not prove that the reward is not
  // exclusive.
  bool ExclusiveIconShown() const { return _exclusiveIcon && _exclusiveIcon->activeSelf(); }

 private:
  // The building, currency and card objects share one frame, so turning one on means turning the
  // others off; ShownPreview relies on this to name a single one.
  void ShowOnly(host::GameObject* object);
  void ShowCurrencyPicture(std::shared_ptr<host::Sprite> sprite);
};

// A card reward is exclusive when its animal has habitats and none of them is sold anywhere; none
// when no card record has the currency's name.
std::optional<bool> IsExclusiveCardReward(const app::Properties& properties, const std::string& currencyName);

// One class serves both the free and the gold-pass reward of an item. What differs between them
// comes in through Initialize, so the view need not know which pass it stands for.
class MilestonesEventPopupRewardsContentMilestoneRewardView final : public host::Behaviour {
 public:
  using ClickCallback = std::function<void(host::Transform&, MilestonesEventMilestoneReward&, bool)>;
  using EventCurrencyCheck = std::function<std::pair<bool, events::RequestableAsset*>(foundation::CurrencyType)>;

  // Authored.
  host::Ref<MilestonesEventPopupRewardsContentMilestoneRewardItemView> _rewardItemView;
  host::Ref<host::RectTransform> _maskArea;
  host::Ref<host::GameObject> _checkmark;
  host::Ref<ui::buttons::VRNButton> _collectButton;
  host::Ref<host::RectTransform> _collectButtonMaskArea;
  host::Ref<host::GameObject> _lockIcon;
  host::Ref<host::Transform> _tooltipAnchor;
  host::Ref<ui::buttons::VRNButton> _frameButton;
  host::Ref<ui::tweening::Tweener> _showTweener;
  float _tweenOffset = 0.08f;
  host::Ref<host::GameObject> _particles;
  host::Ref<host::Image> _backgroundImage;

  // The unlock check is a function and not a bool, because the answer can change while the view is
  // shown, for instance when the gold pass is bought; UpdateVisuals can then ask again. The reward
  // is kept as a pointer, so it has to live until Deinitialize.
  void Initialize(MilestonesEventMilestoneReward& reward, const app::Properties* properties, ClickCallback onClicked,
                  EventCurrencyCheck isEventCurrency, std::function<bool()> isUnlocked, bool showAmount,
                  const MilestonesEventRewardVisuals* visuals);
  void Show(int index);
  void Hide();
  void UpdateVisuals(bool forceLock);
  void OnRewardClicked();
  void CollectReward();
  void Deinitialize();

  // Null before Initialize, so a caller that walks over pooled items has to check it.
  MilestonesEventMilestoneReward* Reward() const { return _reward; }
  host::RectTransform* MaskTransform() const { return _maskArea.get(); }
  host::RectTransform* CollectButtonMaskTransform() const { return _collectButtonMaskArea.get(); }
  // Seconds until the show animation starts; none when none waits.
  std::optional<float> PendingShowDelay() const { return _showPending ? std::optional<float>(_showDelay) : std::nullopt; }

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  MilestonesEventMilestoneReward* _reward = nullptr;
  ClickCallback _onClicked;
  std::function<bool()> _isUnlocked;
  // Decides whether _showDelay counts. PendingShowDelay returns none while this is false, so an
  // old delay left in the field does no harm, and a delay of 0 with this set still means that a
  // show is waiting.
  bool _showPending = false;
  bool _skipFrame = false;
  float _showDelay = 0;
  host::EventSubscription<> _collected;
  // A list because two buttons can be tapped, the collect button and the frame around the reward.
  // Clearing it ends both subscriptions at once.
  std::vector<host::EventSubscription<>> _clicks;
};

class MilestonesEventPopupRewardsContentMilestoneProgressBarView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::GameObject> _progressBar;
  host::Ref<host::Image> _fillMaskImage;
  // Several images share one fill colour, while _largeFillImage has its own; Initialize takes the
  // two colours separately for this reason.
  std::vector<host::Ref<host::Image>> _fillImages;
  host::Ref<host::Image> _largeFillImage;
  host::Ref<ui::VRNText> _targetAmountText;
  host::Ref<host::GameObject> _checkmark;
  host::Ref<host::GameObject> _startBar;
  host::Ref<ui::widgets::EventImage> _currencyIcon;
  host::Ref<ui::buttons::VRNButton> _skipButton;

  void Initialize(MilestonesEventMilestone& milestone, host::Color fill, host::Color largeFill);
  // Kept apart from Initialize, so the icon can be set again without touching the milestone, the
  // colours or the progress.
  void SetEventImage(const app::Currency& currency, events::RequestableAsset* asset);
  void UpdateVisuals();
  void OnSkipButtonClicked();
  void Deinitialize();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  MilestonesEventMilestone* _milestone = nullptr;
  // Optional, so that no target shown yet differs from a shown target of 0. It has to be reset
  // along with the milestone, or a reused bar could take the former text for its own.
  std::optional<int64_t> _shownTarget;
  host::EventSubscription<> _skipClicked;
};

// One milestone of the row. It is both a scene behaviour and a pool element: Deinitialize comes
// from the pool's interface and has to end the subscriptions and drop the milestone, because the
// same object is later given to another one.
class MilestonesEventPopupRewardsContentMilestoneItemView final : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<MilestonesEventPopupRewardsContentMilestoneRewardView> _goldPassRewardView;
  host::Ref<MilestonesEventPopupRewardsContentMilestoneRewardView> _freePassRewardView;
  host::Ref<MilestonesEventPopupRewardsContentMilestoneProgressBarView> _progressBarView;
  host::Ref<ui::tweening::Tweener> _pendingStateTweener;
  host::Ref<ui::tweening::Tweener> _goldPassPurchasedTweener;

  // Bundles what an item needs from its container, so the item needs no pointer back to it. Fields
  // left out are null or empty, and calling an empty std::function throws std::bad_function_call.
  struct Setup {
    const app::Properties* properties = nullptr;
    MilestonesEventPopupRewardsContentMilestoneRewardView::ClickCallback onRewardClicked;
    // A function, so the container can answer at the moment of showing; whether a highlight may
    // run can change after the item was set up.
    std::function<bool()> showPendingState;
    std::function<void()> started;
    std::function<void()> completed;
    const MilestonesEventMilestoneItemVisuals* visuals = nullptr;
    MilestonesEventPopupRewardsContentMilestoneRewardView::EventCurrencyCheck isEventCurrency;
    // Asked per reward, because within one item the free reward may show its amount while the
    // gold-pass reward does not.
    std::function<bool(const MilestonesEventMilestoneReward&)> showAmount;
    std::function<bool()> hasPurchasedGoldPass;
  };

  // Takes the setup by value so it can be moved into _setup. The milestone is not copied: it has
  // to outlive the item's use, up to Deinitialize.
  void Initialize(MilestonesEventMilestone& milestone, Setup setup);
  void Show(int index, bool showGoldPassAnimation);
  void Hide();
  void UpdateVisuals(bool forceLock);
  void ShowPendingState();
  void StartGoldPassPurchasedAnimation();
  void SetEventImage(const app::Currency& currency, events::RequestableAsset* asset);
  bool IsAnimating() const;
  bool IsPending() const;
  bool IsCompleted() const;
  // Goes through the free reward's view, so a tutorial gets the area of the collect button and not
  // of the whole frame.
  host::RectTransform* FreePassRewardCollectButtonMaskTransform() const;
  host::RectTransform* GoldPassRewardMaskTransform() const;
  MilestonesEventMilestone* Milestone() const { return _milestone; }
  void Deinitialize() override;

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();
  MilestonesEventMilestone* _milestone = nullptr;
  Setup _setup;
  host::EventSubscription<MilestonesEventMilestone&> _stateChanged;
  host::EventSubscription<> _progressChanged;
  host::EventSubscription<MilestonesEventMilestone&> _stateRefreshed;
  // The highlight is finished when its tweener says so, so its end arrives through this event.
  // Without the subscription the item could not report completed, and whoever waits for that
  // report would go on waiting.
  host::EventSubscription<ui::tweening::Tweener&> _pendingFinished;
};

// Adds nothing to the template but a name; the using line below takes over its constructors, so
// new construction rules belong in TemplatePool.
class MilestonesEventPopupRewardsContentMilestoneItemViewObjectPool final
    : public ui::TemplatePool<MilestonesEventPopupRewardsContentMilestoneItemView> {
 public:
  using TemplatePool::TemplatePool;
};

class MilestonesEventPopupRewardsContentFinalMilestoneItemView final : public host::Behaviour {
 public:
  // Ties one state to the objects that belong to it. The list is authored data, so a changed look
  // for a state needs no new code, but a state without an entry has no objects of its own to show.
  struct VisualisationSetting {
    FinalRewardState state = FinalRewardState::Locked;
    std::vector<host::Ref<host::GameObject>> objects;
  };

  // Authored.
  host::Ref<BuildingImage> _buildingImage;
  host::Ref<host::Image> _progressBarMaskImage;
  host::Ref<host::Image> _progressBarFillImage;
  host::Ref<ui::VRNText> _buildingNameText;
  host::Ref<ui::VRNText> _toGoAmountText;
  host::Ref<ui::VRNText> _toGoText;
  host::Ref<ui::VRNText> _goldPassDescriptionText;
  host::Ref<ui::VRNText> _goldPassButtonText;
  host::Ref<ui::VRNText> _collectRewardText;
  host::Ref<host::GameObject> _exclusiveIcon;
  host::Ref<ui::buttons::VRNButton> _goldPassButton;
  host::Ref<ui::buttons::VRNButton> _collectButton;
  std::vector<VisualisationSetting> _visualisationSettings;

  // The event and the milestones are borrowed and have to outlive Deinitialize, while the shared
  // pointer keeps the loaded asset alive for as long as this view holds it.
  void Initialize(milestones::IMilestonesEvent& event, std::shared_ptr<const events::LoadedAsset> loadedAsset,
                  MilestonesEventMilestone& finalMilestone, std::vector<MilestonesEventMilestone*> others,
                  const MilestonesEventMilestoneItemVisuals* visuals);
  void Show();
  void Hide();
  void Deinitialize();
  void UpdateVisuals();
  // There is no tween here: the new state is drawn at once, so this view has no end to report and
  // adds no waiting time to the sweep.
  void StartGoldPassPurchasedAnimation() { UpdateVisuals(); }
  void OpenGoldPassPopup();
  void CollectReward();
  // None until a state has been worked out, which differs from Locked, a real state.
  std::optional<FinalRewardState> State() const { return _state; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  milestones::IMilestonesEvent* _event = nullptr;
  std::shared_ptr<const events::LoadedAsset> _loadedAsset;
  MilestonesEventMilestone* _final = nullptr;
  // The list is this view's own, but the milestones in it are not. They belong to the event and
  // have to be let go together with it.
  std::vector<MilestonesEventMilestone*> _others;
  std::optional<FinalRewardState> _state;
  host::EventSubscription<MilestonesEventMilestone&> _stateChanged;
  host::EventSubscription<> _progressChanged;
  host::EventSubscription<MilestonesEventMilestone&> _stateRefreshed;
  std::vector<host::EventSubscription<>> _clicks;
};

class MilestonesEventPopupRewardsContentPassesContainerView final : public host::Behaviour {
 public:
  // The name under which the free-pass icon is looked up. It has to match the key in the event's
  // art exactly, or no icon is found.
  static constexpr const char* FreePassIconKey = "FreePassIcon";
  // Authored.
  host::Ref<ui::buttons::VRNButton> _goldPassButton;
  host::Ref<host::GameObject> _goldPassBoughtText;
  host::Ref<ui::widgets::EventImage> _freePassIcon;

  void Setup(milestones::IMilestonesEvent* event);
  // Just a refresh: the pass may have been bought since the last showing, and there is no
  // animation to start.
  void Show() { UpdateVisuals(); }
  void UpdateVisuals();
  // Empty because Show starts nothing that would have to be stopped. A routine added to Show later
  // needs its end here.
  void Hide() {}
  void Release();
  void OpenGoldPassPopup();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  milestones::IMilestonesEvent* _event = nullptr;
  host::EventSubscription<> _goldPassClicked;
};

// Lays out the milestone track and runs the two long animations, the intro scroll and the
// gold-pass sweep. It hands out the callbacks the items use, so it has to release its items before
// it goes away itself.
class MilestonesEventPopupRewardsContentRewardsContainerView final : public host::Behaviour {
 public:
  // Two is the least that fills both parts of the view: one milestone for the row and one as the
  // final milestone. With a single one the row would be empty.
  static constexpr const char* NotEnoughMilestonesError =
      "There are not enough milestones to create this IMilestonesEvent, it needs at least two milestones.";

  // Authored.
  host::Ref<MilestonesEventPopupRewardsContentFinalMilestoneItemView> _finalMilestoneView;
  host::Ref<MilestonesEventPopupRewardsContentMilestoneItemViewObjectPool> _itemPool;
  host::Ref<host::RectTransform> _viewport;
  host::Ref<host::RectTransform> _content;
  host::Ref<host::ScrollView> _scrollArea;
  host::Ref<host::GameObject> _itemParent;
  host::Ref<ui::tooltips::MilestonesEventRewardTooltipView> _tooltip;
  // Runs from 0 to 1 on both axes, so it gives the shape of the movement and _introScrollTime
  // gives its length. For example, at time 0.5 the symmetric ease gives 0.5, and changing the 3
  // seconds does not call for a new curve.
  host::AnimationCurve _introScrollCurve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float _introScrollTime = 3;
  float _introScrollWaitTime = 1;
  // Separate from the intro's curve and times, so the sweep can be tuned without changing the
  // intro, though both start out with the same shape and the same 3 seconds.
  host::AnimationCurve _goldPassScrollCurve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float _goldPassScrollTime = 3;
  float _goldPassScrollWaitTime = 0.5f;
  // The distance between two items of the row.
  float _itemWidth = 260;

  // The two callbacks have to be set before Show, since showing can start an animation that
  // reports through them.
  void Initialize(popups::ITutorialManagerCharacter* tutorialManager, std::function<void()> started,
                  std::function<void()> completed);
  void Setup(milestones::IMilestonesEvent* event, const app::Properties* properties,
             const MilestonesEventMilestoneItemVisuals* visuals);
  void Show(bool showGoldPassAnimation);
  void Hide();
  void Release();
  void StartGoldPassPurchasedAnimation();
  void UpdateSortingOrder(int popupSortingOrder);
  bool IsAnimating() const;
  host::RectTransform* GetFirstCollectableRewardMaskTransform() const;
  host::RectTransform* GetFirstGoldPassRewardMaskTransform() const;
  // Has the shape of ClickCallback, so it can be passed to the items as onRewardClicked. The
  // anchor comes with the tap because the one shared tooltip has to move to whichever reward was
  // tapped.
  void OnMilestoneRewardClicked(host::Transform& anchor, MilestonesEventMilestoneReward& reward, bool isUnlocked);

  // Holds the row alone; the final milestone has its own view and is not counted here. With five
  // milestones, one of them final, there are four items.
  const std::vector<host::Ref<MilestonesEventPopupRewardsContentMilestoneItemView>>& Items() const { return _items; }
  bool IsIntroRunning() const { return _intro.IsRunning(); }
  bool IsSweepRunning() const { return _sweep.IsRunning(); }
  float TargetPosition() const;
  float ScrollPosition() const;

 protected:
  // The sequences are plain members, so it takes a call per frame to move them on; while the
  // behaviour gets no frames, a running scroll stands still.
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void SetScrollPosition(float position);
  // Both sequences write the same scroll position, so neither may go on when the view is hidden or
  // the other one takes over.
  void StopRoutines();
  bool ShowPendingMilestones() const;
  tutorials::IMilestonesEventTutorial* EventTutorial() const;
  void OnIntroCompleted();
  void StartSweepItem(int item);

  popups::ITutorialManagerCharacter* _tutorialManager = nullptr;
  // The raw pointer above cannot tell whether the manager still exists, so this token has to be
  // checked with expired() before it is used. Being weak, it does not keep the manager alive.
  std::weak_ptr<const void> _tutorialManagerLifetime;
  std::function<void()> _started;
  std::function<void()> _completed;
  milestones::IMilestonesEvent* _event = nullptr;
  std::vector<host::Ref<MilestonesEventPopupRewardsContentMilestoneItemView>> _items;
  bool _hasFinal = false;
  bool _heldTutorial = false;
  // Puts the jump to the target off until the next OnFrame, so the position read straight after
  // Show need not be the target yet.
  bool _scrollToTargetNextFrame = false;
  IntroScrollSequence _intro;
  GoldPassSweepSequence _sweep;
};

class MilestonesEventPopupRewardsContentView final : public MilestonesEventPopupContentView {
 public:
  // Authored.
  host::Ref<MilestonesEventPopupRewardsContentPassesContainerView> _passesContainer;
  host::Ref<MilestonesEventPopupRewardsContentRewardsContainerView> _rewardsContainer;

  using MilestonesEventPopupContentView::Initialize;
  // An overload and not an override. The using line above keeps the one-argument form visible,
  // which this declaration would otherwise hide; through that form alone, the tutorial manager and
  // the callbacks are not set.
  void Initialize(app::PopupManager* popupManager, popups::ITutorialManagerCharacter* tutorialManager,
                  std::function<void()> started, std::function<void()> completed);
  void Setup(milestones::IMilestonesEvent* event, const app::Properties* properties,
             const MilestonesEventVisuals* visuals);
  void Release() override;
  void Show(bool showGoldPassAnimation) override;
  void Hide() override;
  void UpdateSortingOrder(int popupSortingOrder) override;
  void StartGoldPassPurchasedRoutine();
  bool IsAnimating() const;
  bool IsGoldPassRoutineRunning() const { return _goldPassRoutine; }

 protected:
  void OnFrame() override;

 private:
  std::function<void()> _started;
  std::function<void()> _completed;
  // A flag in place of a routine handle, so the routine is stopped by clearing it. Left set after
  // hiding, it would make IsGoldPassRoutineRunning report a routine that nobody sees.
  bool _goldPassRoutine = false;
};

// ---------------------------------------------------------------- the popup

// Earned event points fly to the popup's bar while it is open.
class MilestonesEventPopupCurrencyTargetFinder final : public ui::CurrencyAnimatorTargetFinderBase {
 public:
  // Ranks this finder among the others that may offer a target for the same currency, so a change
  // here can send the flying points to another bar.
  static constexpr int32_t FinderPriority = 3;
  host::Ref<BasePopupCurrencyBarsCurrencyBarView> _currencyBar;
  int32_t Priority() const override { return FinderPriority; }
  ui::CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) override;
};

// Popup connects it to the popup manager and IMilestonesEventPopupView to the tutorials. It owns
// the decision which content is active and whether touches are taken; the contents just report to
// it.
class MilestonesEventPopup final : public popups::Popup, public IMilestonesEventPopupView {
 public:
  // Taken from the tutorials' constants, so a tutorial and this class name the same popup type
  // without the tutorial depending on this class.
  static constexpr app::PopupType Type = tutorials::MilestonesPopupTypes::MilestonesEventPopup;
  // Sent to analytics as the screen's name, so a different text would be counted as a different
  // screen.
  static constexpr const char* ScreenName = "milestones_event";

  // Authored.
  host::Ref<host::UiRaycaster> _pointerInput;
  host::Ref<BasePopupCurrencyBarsCurrencyBarView> _currencyBar;
  host::Ref<host::RectTransform> _currencyBarMask;
  host::Ref<MilestonesEventPopupCurrencyTargetFinder> _targetFinder;
  host::Ref<MilestonesEventPopupRewardsContentView> _rewardsContent;
  host::Ref<MilestonesEventPopupTasksContentView> _tasksContent;
  host::Ref<MilestonesEventPopupTabController> _tabController;
  host::Ref<ui::timers::RoutineActionView> _eventTimer;
  host::Ref<host::Image> _bannerGradient;
  host::Ref<host::Image> _backgroundGradient;
  host::Ref<host::Image> _backgroundImage;
  host::Ref<ui::buttons::VRNButton> _infoButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;
  // Settable by tests: the art the popup looks up.
  const MilestonesEventAssetCollection* _assets = &MilestonesEventAssetCollection::StandIn();

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnBackButtonPressed() override;
  // Replaces the base's reaction with nothing, so a stray tap beside the popup does not close it.
  void OnModalBackgroundClicked() override {}
  // The contents take the order as a number, so a new order of the popup has to be passed on to
  // them or the parts they sort themselves could end up behind it.
  void UpdateSortingOrder() override;
  void OnInfoButtonClicked();

  // ---- IMilestonesEventPopupView
  bool IsAnimating() const override;
  // Turns the stored pointer into a const pointer to the foundation type, so tutorials can compare
  // the event but not change it.
  const foundation::EventBase* ShownEvent() const override { return _eventBase; }
  host::RectTransform* EventCurrencyBarMaskTransform() const override { return _currencyBarMask.get(); }
  host::RectTransform* DailyTasksMaskTransform() const override;
  host::RectTransform* OngoingTasksMaskTransform() const override;
  host::RectTransform* OngoingTasksDiscardButtonMaskTransform() const override;
  host::RectTransform* GetTabMask(MilestonesEventTab tab) const override;
  host::RectTransform* GetFirstCollectableRewardMaskTransform() const override;
  host::RectTransform* GetFirstGoldPassRewardMaskTransform() const override;

  events::EventBase* AssignedEvent() const { return _eventBase; }
  milestones::IMilestonesEvent* MilestonesEvent() const { return _event; }
  const std::vector<MilestonesEventTab>& AvailableTabs() const { return _availableTabs; }
  std::optional<MilestonesEventTab> ShownTab() const { return _shownTab; }
  // Reads the raycaster itself and not the animation state, so it tells what is really in force. A
  // popup without a raycaster counts as taking no touches.
  bool TakesTouches() const { return _pointerInput && _pointerInput->enabled(); }
  void SwitchTab(MilestonesEventTab tab);

  static MilestonesEventPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  // A popup can be destroyed without having been closed, so the subscriptions have to end on this
  // path as well.
  void OnDestroy() override;

 private:
  void ShowContent(MilestonesEventTab tab);
  void HideContent();
  void OnTabChanged(MilestonesEventTab tab);
  void OnGoldPassPurchased();
  void OnMilestoneStateChanged(milestones::MilestonesEventMilestone& milestone);
  void OnEventStateChanged();
  // Has the shape of the started callback the contents take, which is how the start of an
  // animation deep in the tree reaches AnimationStartedEvent.
  void FireAnimationStarted();
  void FireAnimationCompleted();
  // Works out anew whether touches are allowed, instead of being told on or off, so calling it
  // twice in a row does no harm.
  void UpdatePointerInput();
  void Unsubscribe();
  bool TutorialRuns() const;

  const app::Properties* _properties = nullptr;
  popups::ITutorialManagerCharacter* _tutorialManager = nullptr;
  std::weak_ptr<const void> _tutorialManagerLifetime;
  // Held as a shared pointer, so the request and what it asks for stay valid after OnPopupOpen has
  // returned.
  std::shared_ptr<tutorials::MilestonesEventPopupRequest> _request;
  // The same event as _event below, seen through its general base class. Both pointers have to be
  // set and cleared together, or the tutorials and the contents would disagree on whether an event
  // is shown.
  events::EventBase* _eventBase = nullptr;
  milestones::IMilestonesEvent* _event = nullptr;
  // Tells whether the event still exists, which neither raw pointer can. Check it before using
  // them on a late path such as closing or destruction.
  std::weak_ptr<const void> _eventLifetime;
  // The event's tasks module while the popup shows one.
  milestones::MilestonesEventTasksModule* _tasksModule = nullptr;
  // Points to one of the two authored contents and does not own it. It has to change together with
  // _shownTab.
  MilestonesEventPopupContentView* _activeContent = nullptr;
  std::optional<MilestonesEventTab> _shownTab;
  std::vector<MilestonesEventTab> _availableTabs;
  bool _showGoldPassAnimation = false;
  // Remembers that this popup has pushed a frame-rate setting, so that it is popped once and not
  // at all when nothing was pushed.
  bool _pushedFps = false;
  host::EventSubscription<MilestonesEventTab> _tabChanged;
  host::EventSubscription<MilestonesEventTab> _tabSwitchRequested;
  host::EventSubscription<milestones::IMilestonesEvent&, milestones::MilestonesEventMilestone&> _milestoneStateChanged;
  host::EventSubscription<milestones::IMilestonesEvent&> _goldPassPurchased;
  // Separate from the milestone events because an event can end or be cancelled without a change
  // to any milestone.
  host::EventSubscription<events::IEventBase&> _eventStateChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
