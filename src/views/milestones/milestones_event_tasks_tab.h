#pragma once
// The Tasks tab of the milestone event popup: a row of daily task items with the time left until
// the daily reset, a horizontally scrolling row of ongoing task items with their cooldowns and
// discards and the gold pass banner, and, once the event's last milestone is unlocked, the
// completed panel in their place. The tab button's badge counts the quests waiting to be
// collected. Every item follows its task and comes from its container's pool.
//
// The event, its tasks module and their tasks belong to the game, which may let go of them while
// a view still holds them (the event ends behind the popup): every subscription here ends with
// what it follows, and the items test their task's lifetime before they read it.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_view.h"
#include "milestones/tasks/milestones_event_tasks_module.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/currency/currency_views.h"
#include "ui/pool/template_pool.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/routine_action_view.h"
#include "ui/tooltips/milestones_event_tooltips.h"
#include "ui/tweening/tweener.h"
#include "views/milestones/milestones_event_popup.h"
#include "views/milestones/milestones_event_tasks_tab_rules.h"

namespace fernwake::views {

class QuestIconView;
using TabSwitchCallback = std::function<void(MilestonesEventTab)>;

// ---------------------------------------------------------------- the tab button

// The badge counts the task quests waiting to be collected.
class MilestonesEventPopupTasksContentTabView final : public MilestonesEventPopupContentTabView {
 public:
  int HighlightedAmount() const override;
  void Setup(milestones::IMilestonesEvent* event, bool isAvailable) override;
  void Release() override;

 protected:
  void OnDestroy() override;

 private:
  host::EventSubscription<milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&> _taskChanged;
};

// ---------------------------------------------------------------- items

// What every item of a container is set up with.
struct MilestonesEventTaskItemSetup {
  milestones::IMilestonesEvent* event = nullptr;
  events::RequestableAsset* eventAsset = nullptr;
  const MilestonesEventTasksVisuals* visuals = nullptr;
  TabSwitchCallback switchTab;
  app::PopupManager* popupManager = nullptr;
  milestones::MilestonesEventTasksModule* tasksModule = nullptr;
};

// One task: its quest's icon, reward, progress and collect button, and a staggered entrance.
class MilestonesEventPopupTasksContentTaskItemView : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<host::Image> _backgroundFrame;
  host::Ref<QuestIconView> _questIcon;
  host::Ref<host::Image> _questIconFrameGradient;
  host::Ref<ui::EventCurrencyView> _rewardView;
  host::Ref<ui::VRNText> _progressLabel;
  host::Ref<host::Image> _progressBarMask;
  host::Ref<host::Image> _progressBarBackground;
  host::Ref<host::Image> _progressBarFill;
  host::Ref<ui::buttons::VRNButton> _collectButton;
  host::Ref<ui::tweening::Tweener> _showTweener;
  // Seconds between the entrances of neighbouring items.
  float _tweenOffset = 0.1f;

  // Follows the task from Show to Hide.
  void Show(int index);
  virtual void Hide();
  // Stops following the task; the item keeps showing what it showed.
  virtual void Clear();
  void UpdateVisuals();
  virtual void UpdateTaskVisuals() {}
  virtual void UpdateQuestVisuals();
  // Takes the task's current quest when it is another than the shown one.
  void UpdateQuest();
  void ClearQuest();
  void OnCollectClicked();
  void OnStartClicked();
  void Deinitialize() override;

  milestones::MilestonesEventTaskBase* Task() const;
  milestones::MilestonesEventTaskQuest* ShownQuest() const;
  // Seconds until the entrance plays; none when none waits. The frame the entrance waits first is
  // not counted.
  std::optional<float> PendingShowDelay() const;
  bool WaitsAFrame() const { return _showPending && _skipFrame; }

 protected:
  void InitializeBase(milestones::MilestonesEventTaskBase& task, MilestonesEventTaskItemSetup setup);
  virtual void OnQuestShown(milestones::MilestonesEventTaskQuest&) {}
  virtual void OnShown() {}
  const MilestonesEventTaskItemSetup& Setup() const { return _setup; }
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void OnTaskChanged();

  milestones::MilestonesEventTaskBase* _task = nullptr;
  std::weak_ptr<const void> _taskLifetime;
  milestones::MilestonesEventTaskQuest* _quest = nullptr;
  std::weak_ptr<const void> _questLifetime;
  MilestonesEventTaskItemSetup _setup;
  bool _showPending = false;
  bool _skipFrame = false;
  float _showDelay = 0;
  host::EventSubscription<milestones::IMilestonesEventTask&> _taskChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

class MilestonesEventPopupTasksContentDailyTaskItemView final : public MilestonesEventPopupTasksContentTaskItemView {
 public:
  using FrameClickCallback = std::function<void(host::Transform&, milestones::MilestonesEventDailyTask&)>;

  // Authored.
  host::Ref<host::GameObject> _progressBarObject;
  host::Ref<host::GameObject> _checkmarkIcon;
  host::Ref<ui::buttons::VRNButton> _frameButton;
  host::Ref<host::Transform> _tooltipAnchor;

  void Initialize(milestones::MilestonesEventDailyTask& task, MilestonesEventTaskItemSetup setup,
                  FrameClickCallback onFrameClicked);
  void UpdateQuestVisuals() override;
  void OnFrameClicked();
  void Deinitialize() override;

 protected:
  void OnCreate() override;

 private:
  milestones::MilestonesEventDailyTask* _dailyTask = nullptr;
  FrameClickCallback _onFrameClicked;
  host::EventSubscription<> _frameClicked;
};

class MilestonesEventPopupTasksContentOngoingTaskItemView final : public MilestonesEventPopupTasksContentTaskItemView {
 public:
  // Authored.
  host::Ref<host::GameObject> _activeContent;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::buttons::VRNButton> _startButton;
  host::Ref<host::GameObject> _cooldownContent;
  host::Ref<ui::timers::RoutineActionView> _cooldownTimer;
  host::Ref<host::Image> _cooldownFrameGradient;
  host::Ref<ui::buttons::WatchVideoButton> _watchVideoButton;
  host::Ref<ui::buttons::VRNButton> _skipButton;
  host::Ref<ui::VRNText> _discardCountText;
  host::Ref<ui::buttons::VRNButton> _discardButton;
  host::Ref<ui::timers::RoutineActionView> _discardResetTimer;
  host::Ref<host::RectTransform> _discardButtonMask;

  void Initialize(milestones::MilestonesEventOngoingTask& task, MilestonesEventTaskItemSetup setup);
  void Hide() override;
  void Clear() override;
  void UpdateTaskVisuals() override;
  void UpdateQuestVisuals() override;
  void OnDiscardClicked();
  void OnSkipClicked();
  void Deinitialize() override;
  host::RectTransform* DiscardButtonMaskTransform() const { return _discardButtonMask.get(); }
  // The last visuals drawn.
  const OngoingTaskItemVisuals& Visuals() const { return _visuals; }

 protected:
  void OnQuestShown(milestones::MilestonesEventTaskQuest& quest) override;
  void OnShown() override;
  void OnCreate() override;

 private:
  milestones::MilestonesEventOngoingTask* OngoingTask() const;

  milestones::MilestonesEventOngoingTask* _ongoingTask = nullptr;
  milestones::MilestonesEventOngoingTasks* _list = nullptr;
  OngoingTaskItemVisuals _visuals;
  host::EventSubscription<> _discardingChanged;
  std::vector<host::EventSubscription<>> _ongoingClicks;
};

// ---------------------------------------------------------------- pools

template <class TItem>
class MilestonesEventPopupTasksContentTaskItemViewObjectPool : public ui::TemplatePool<TItem> {
 public:
  using ui::TemplatePool<TItem>::TemplatePool;
};
class MilestonesEventPopupTasksContentDailyTaskItemViewObjectPool final
    : public MilestonesEventPopupTasksContentTaskItemViewObjectPool<MilestonesEventPopupTasksContentDailyTaskItemView> {
 public:
  using MilestonesEventPopupTasksContentTaskItemViewObjectPool::MilestonesEventPopupTasksContentTaskItemViewObjectPool;
};
class MilestonesEventPopupTasksContentOngoingTaskItemViewObjectPool final
    : public MilestonesEventPopupTasksContentTaskItemViewObjectPool<MilestonesEventPopupTasksContentOngoingTaskItemView> {
 public:
  using MilestonesEventPopupTasksContentTaskItemViewObjectPool::MilestonesEventPopupTasksContentTaskItemViewObjectPool;
};

// ---------------------------------------------------------------- containers

// One row of items, one per task of the list in task order.
template <class TList, class TTask, class TItem>
class MilestonesEventPopupTasksContentTasksContainerView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<MilestonesEventPopupTasksContentTaskItemViewObjectPool<TItem>> _itemPool;
  host::Ref<host::GameObject> _itemParent;
  host::Ref<host::RectTransform> _maskTransform;
  // The distance between two items of the row, from the row's left edge; the item parent is made
  // as wide as the row.
  float _itemWidth = 320;

  virtual void Initialize(app::PopupManager* popupManager) { _popupManager = popupManager; }
  virtual void Setup(milestones::IMilestonesEvent* event, TList* list, milestones::MilestonesEventTasksModule* module,
                     const MilestonesEventTasksVisuals* visuals, TabSwitchCallback switchTab) {
    _event = event;
    _list = list;
    if (event == nullptr || list == nullptr || !_itemPool) return;
    MilestonesEventTaskItemSetup setup{event, event->EventAsset(), visuals, std::move(switchTab), _popupManager, module};
    for (const auto& task : list->Tasks()) {
      TItem& item = _itemPool->Pop(_itemParent ? _itemParent.get() : &gameObject());
      item.gameObject().transform().SetAsLastSibling();
      InitializeItem(item, *task, setup);
      _items.emplace_back(item);
    }
    for (size_t i = 0; i < _items.size(); ++i)
      host::RectTransform::Ensure(_items[i]->gameObject())
          .SetAnchoredPosition({_itemWidth * (static_cast<float>(i) + 0.5f), 0});
    if (_itemParent)
      host::RectTransform::Ensure(*_itemParent)
          .SetSizeWithCurrentAnchors(host::RectTransform::Axis::Horizontal, _itemWidth * static_cast<float>(_items.size()));
  }
  virtual void Show(int indexOffset) {
    for (size_t i = 0; i < _items.size(); ++i)
      if (_items[i]) _items[i]->Show(indexOffset + static_cast<int>(i));
  }
  virtual void Hide() {
    for (const auto& item : _items)
      if (item) item->Hide();
  }
  virtual void Release() {
    if (_itemPool) _itemPool->PushAll(_items);
    _items.clear();
    _list = nullptr;
    _event = nullptr;
  }
  virtual void UpdateSortingOrder(int popupSortingOrder) { (void)popupSortingOrder; }
  virtual void OnTaskClicked(host::Transform& anchor, TTask& task) {
    (void)anchor;
    (void)task;
  }
  host::RectTransform* MaskTransform() const { return _maskTransform.get(); }
  const std::vector<host::Ref<TItem>>& Items() const { return _items; }

 protected:
  virtual void InitializeItem(TItem& item, TTask& task, const MilestonesEventTaskItemSetup& setup) = 0;
  void OnDestroy() override { _items.clear(); }

  app::PopupManager* _popupManager = nullptr;
  milestones::IMilestonesEvent* _event = nullptr;
  TList* _list = nullptr;
  std::vector<host::Ref<TItem>> _items;
};

class MilestonesEventPopupTasksContentDailyTasksContainerView final
    : public MilestonesEventPopupTasksContentTasksContainerView<milestones::MilestonesEventDailyTasks,
                                                               milestones::MilestonesEventDailyTask,
                                                               MilestonesEventPopupTasksContentDailyTaskItemView> {
 public:
  // Authored.
  host::Ref<ui::timers::RoutineActionView> _resetTimer;
  host::Ref<ui::tooltips::MilestonesEventDailyTaskTooltipView> _tooltip;
  host::Ref<host::Image> _backgroundFrameGradient;

  void Setup(milestones::IMilestonesEvent* event, milestones::MilestonesEventDailyTasks* list,
             milestones::MilestonesEventTasksModule* module, const MilestonesEventTasksVisuals* visuals,
             TabSwitchCallback switchTab) override;
  void Show(int indexOffset) override;
  void Hide() override;
  void Release() override;
  void UpdateSortingOrder(int popupSortingOrder) override;
  void OnTaskClicked(host::Transform& anchor, milestones::MilestonesEventDailyTask& task) override;

 protected:
  void InitializeItem(MilestonesEventPopupTasksContentDailyTaskItemView& item, milestones::MilestonesEventDailyTask& task,
                      const MilestonesEventTaskItemSetup& setup) override;
  void OnDestroy() override;

 private:
  void ShowResetTimer();
  host::EventSubscription<foundation::IRoutineAction&> _resetUpdated;
  std::weak_ptr<const void> _moduleLifetime;
};

class MilestonesEventPopupTasksContentOngoingTasksContainerView final
    : public MilestonesEventPopupTasksContentTasksContainerView<milestones::MilestonesEventOngoingTasks,
                                                               milestones::MilestonesEventOngoingTask,
                                                               MilestonesEventPopupTasksContentOngoingTaskItemView> {
 public:
  // Authored.
  host::Ref<host::GameObject> _goldPassBanner;
  host::Ref<ui::VRNText> _bannerText;
  host::Ref<host::ScrollView> _scrollArea;
  host::Ref<ui::buttons::VRNButton> _purchaseButton;

  void Initialize(app::PopupManager* popupManager) override;
  void Show(int indexOffset) override;
  void Hide() override;
  void Release() override;
  void OpenGoldPassPopup();
  // The first item's discard button; none without items.
  host::RectTransform* FirstDiscardButtonMaskTransform() const;

 protected:
  void InitializeItem(MilestonesEventPopupTasksContentOngoingTaskItemView& item,
                      milestones::MilestonesEventOngoingTask& task, const MilestonesEventTaskItemSetup& setup) override;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void UpdateBanner();
  host::EventSubscription<milestones::IMilestonesEvent&> _goldPassPurchased;
  host::EventSubscription<> _purchaseClicked;
};

// Shown instead of the two rows once the last milestone is unlocked.
class MilestonesEventPopupTasksContentCompletedContainerView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _backgroundImage;
  host::Ref<ui::VRNText> _completedEnoughText;
  host::Ref<ui::VRNText> _getGoldPassText;
  host::Ref<host::GameObject> _goldPassMessage;
  host::Ref<ui::buttons::VRNButton> _purchaseButton;

  void Setup(milestones::IMilestonesEvent* event, const MilestonesEventTasksVisuals* visuals);
  void Show();
  void Hide();
  void Release();
  void OpenGoldPassPopup();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void UpdateGoldPassMessage();
  milestones::IMilestonesEvent* _event = nullptr;
  host::EventSubscription<milestones::IMilestonesEvent&> _goldPassPurchased;
  host::EventSubscription<> _purchaseClicked;
};

// ---------------------------------------------------------------- the content

class MilestonesEventPopupTasksContentView final : public MilestonesEventPopupContentView {
 public:
  // Authored.
  host::Ref<MilestonesEventPopupTasksContentDailyTasksContainerView> _dailyContainer;
  host::Ref<MilestonesEventPopupTasksContentOngoingTasksContainerView> _ongoingContainer;
  host::Ref<MilestonesEventPopupTasksContentCompletedContainerView> _completedContainer;
  host::Ref<host::GameObject> _activeContent;
  host::Ref<host::GameObject> _completedContent;

  void Initialize(app::PopupManager* popupManager) override;
  void Setup(milestones::IMilestonesEvent* event, milestones::MilestonesEventTasksModule* module,
             const MilestonesEventTasksVisuals* visuals, TabSwitchCallback switchTab);
  // The flag asks for the gold pass animation, which only the Rewards tab plays.
  void Show(bool showGoldPassAnimation) override;
  void Hide() override;
  void Release() override;
  void UpdateSortingOrder(int popupSortingOrder) override;

  // For the event tutorials.
  host::RectTransform* DailyTasksMaskTransform() const;
  host::RectTransform* OngoingTasksMaskTransform() const;
  host::RectTransform* OngoingTasksDiscardButtonMaskTransform() const;

  // Whether the completed panel is the content shown; none while hidden.
  std::optional<bool> ShowsCompleted() const { return _showsCompleted; }

 protected:
  void OnDestroy() override;

 private:
  void ChooseContent();
  void HideContainers();
  bool TasksAvailable() const;

  milestones::MilestonesEventTasksModule* _module = nullptr;
  std::weak_ptr<const void> _moduleLifetime;
  std::optional<bool> _showsCompleted;
  host::EventSubscription<milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&> _taskChanged;
};

// The stand-in template's parts: the tab button under the tab row and the content in the popup's
// safe area.
MilestonesEventPopupTasksContentTabView& BuildMilestonesEventTasksTab(host::GameObject& tabs);
MilestonesEventPopupTasksContentView& BuildMilestonesEventTasksContent(host::GameObject& parent);

}  // namespace fernwake::views
