/*
 * Shows an event's daily and ongoing tasks, or a completed message when no tasks are available,
 * and redraws them as the model reports changes. The content view passes Setup, Show, Hide and
 * Release on to the daily, ongoing and completed containers, and a shown item follows its own
 * task. Tasks, quests and the module are kept as raw pointers beside a weak lifetime, which has to
 * be checked before the pointer is used. Model subscriptions start in Show, or in Setup for the
 * tab button, and are dropped again when the view is hidden, released or destroyed.
 */
#include "views/milestones/milestones_event_tasks_tab.h"

#include <utility>

#include "events/model/event_base.h"
#include "events/texts/event_utils.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/template_sprites.h"
#include "ui/widgets/optional_refs.h"
#include "views/quests/quest_item_views.h"

namespace fernwake::views {

using foundation::Localization;
using quests::QuestState;
using ui::SetActive;
using ui::SetText;

namespace {

float FrameDelta() { return host::Host::Get().clocks().deltaTime; }

// An empty key keeps the sprite already there, so art that names no sprite leaves the template's
// look.
void SetSprite(const host::Ref<host::Image>& image, const std::string& key) {
  if (image && !key.empty()) image->SetSprite(ui::TemplateSpriteCollection::Get(key));
}

// Compares first, so the frequent refreshes do not set a state the button already has.
void SetInteractable(const host::Ref<ui::buttons::VRNButton>& button, bool interactable) {
  if (button && button->interactable() != interactable) button->SetInteractable(interactable);
}

// A task quest's "go to" actions for the tooltip, which may still hold them after the quest has
// gone (a daily reset while it is open): then they do nothing.
class TaskQuestActions final : public ui::QuestActions {
 public:
  explicit TaskQuestActions(milestones::MilestonesEventTaskQuest& quest) : _quest(&quest), _lifetime(quest.Lifetime()) {}
  void Perform() override {
    if (_lifetime.expired()) return;
    // The actions are looked up at the moment of use, because the quest may have none by then.
    if (quests::IQuestActions* actions = _quest->QuestActions()) actions->Perform();
  }
  // Nothing to give back: the quest is borrowed, and the object itself is freed by the shared
  // pointer that holds it.
  void Release() override {}

 private:
  milestones::MilestonesEventTaskQuest* _quest;
  std::weak_ptr<const void> _lifetime;
};

}  // namespace

// ---------------------------------------------------------------- the tab button

int MilestonesEventPopupTasksContentTabView::HighlightedAmount() const {
  // No event and an event without a tasks module both count as zero unclaimed tasks.
  const milestones::MilestonesEventTasksModule* module = Event() != nullptr ? Event()->TasksModule() : nullptr;
  return module != nullptr ? module->UnclaimedTasks() : 0;
}

void MilestonesEventPopupTasksContentTabView::Setup(milestones::IMilestonesEvent* event, bool isAvailable) {
  MilestonesEventPopupContentTabView::Setup(event, isAvailable);
  // Dropped before the early return, so a tab set up again for an event without tasks no longer
  // listens to the earlier module.
  _taskChanged.Reset();
  milestones::MilestonesEventTasksModule* module = event != nullptr ? event->TasksModule() : nullptr;
  if (!isAvailable || module == nullptr) return;
  _taskChanged = host::EventSubscription<milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&>::WhileAlive(
      module->Lifetime(), module->TaskStateChangedEvent,
      [this](milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&) { RefreshBadge(); });
}

void MilestonesEventPopupTasksContentTabView::Release() {
  // Goes before the base release, so that no task change can refresh the badge of a tab that is
  // being released.
  _taskChanged.Reset();
  MilestonesEventPopupContentTabView::Release();
}

void MilestonesEventPopupTasksContentTabView::OnDestroy() {
  _taskChanged.Reset();
  MilestonesEventPopupContentTabView::OnDestroy();
}

// ---------------------------------------------------------------- item base

void MilestonesEventPopupTasksContentTaskItemView::OnCreate() {
  if (_collectButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_collectButton, _collectButton->onClick,
                                                            [this] { OnCollectClicked(); }));
}

// Stores the task and applies the event's art. The quest is not looked up until Show, so an
// initialized item still lacks its progress and reward.
void MilestonesEventPopupTasksContentTaskItemView::InitializeBase(milestones::MilestonesEventTaskBase& task,
                                                                  MilestonesEventTaskItemSetup setup) {
  _task = &task;
  _taskLifetime = task.Lifetime();
  _setup = std::move(setup);
  if (const MilestonesEventTasksVisuals* visuals = _setup.visuals) {
    SetSprite(_backgroundFrame, visuals->backgroundFrameSprite);
    SetSprite(_progressBarBackground, visuals->progressBarBackgroundSprite);
  }
}

// Expired tasks read as null although _task still holds the old address, so go through this
// accessor rather than the field.
milestones::MilestonesEventTaskBase* MilestonesEventPopupTasksContentTaskItemView::Task() const {
  return _taskLifetime.expired() ? nullptr : _task;
}

// The quest now on display. It can differ from the task's current quest until UpdateQuest has run.
milestones::MilestonesEventTaskQuest* MilestonesEventPopupTasksContentTaskItemView::ShownQuest() const {
  return _questLifetime.expired() ? nullptr : _quest;
}

// Subscribes, lets the subclass add its own subscriptions in OnShown, then draws the current state
// once, since changes made before this point raised no call here. An item whose task is gone stays
// as it was.
void MilestonesEventPopupTasksContentTaskItemView::Show(int index) {
  milestones::MilestonesEventTaskBase* task = Task();
  if (task == nullptr) return;
  _taskChanged = host::EventSubscription<milestones::IMilestonesEventTask&>::WhileAlive(
      _taskLifetime, task->TaskStateChangedEvent, [this](milestones::IMilestonesEventTask&) { OnTaskChanged(); });
  OnShown();
  OnTaskChanged();
  // One frame, then the delay, then the entrance.
  if (_showTweener) _showTweener->StopAndReset(false);
  _showPending = true;
  _skipFrame = true;
  // The delay grows with the index, so items enter one after another: with an offset of 0.1, item
  // 3 waits 0.3 seconds.
  _showDelay = _tweenOffset * static_cast<float>(index);
}

// Empty once the entrance has started or was cancelled by Hide or Clear.
std::optional<float> MilestonesEventPopupTasksContentTaskItemView::PendingShowDelay() const {
  return _showPending ? std::optional<float>(_showDelay) : std::nullopt;
}

void MilestonesEventPopupTasksContentTaskItemView::OnFrame() {
  if (!_showPending) return;
  // The skipped frame's time is not taken off the delay. Even item 0, with a delay of 0, enters on
  // the second frame at the earliest.
  if (_skipFrame) {
    _skipFrame = false;
    return;
  }
  _showDelay -= FrameDelta();
  // A delay of 0.05 with frames of 0.02 leaves 0.03, then 0.01, then -0.01, so the entrance plays
  // on the third counted frame.
  if (_showDelay > 0) return;
  _showPending = false;
  if (_showTweener) _showTweener->Play();
}

// Keeps the task and the quest, so the item can be shown again without another Initialize.
void MilestonesEventPopupTasksContentTaskItemView::Hide() {
  _showPending = false;
  _taskChanged.Reset();
}

// Does the same as Hide here, but it is the step that Deinitialize and OnDestroy run, and the
// ongoing item extends it with its timer and video button.
void MilestonesEventPopupTasksContentTaskItemView::Clear() {
  _showPending = false;
  _taskChanged.Reset();
}

void MilestonesEventPopupTasksContentTaskItemView::OnTaskChanged() {
  // The quest is brought up to date first because the visuals are drawn from the shown quest, not
  // from the task.
  UpdateQuest();
  UpdateVisuals();
}

void MilestonesEventPopupTasksContentTaskItemView::UpdateVisuals() {
  // Task visuals are drawn even without a quest, as for an ongoing task in its cooldown.
  UpdateTaskVisuals();
  if (ShownQuest() != nullptr) UpdateQuestVisuals();
}

void MilestonesEventPopupTasksContentTaskItemView::UpdateQuest() {
  milestones::MilestonesEventTaskBase* task = Task();
  milestones::MilestonesEventTaskQuest* current = task != nullptr ? task->Quest() : nullptr;
  // The lifetime decides as well as the address: if a new quest happens to get the address of one
  // that is gone, ShownQuest is null and the new quest is set up in full.
  if (current == ShownQuest() && current != nullptr) return;
  // Tests the raw pointer on purpose. A quest that has expired but is still recorded must go on to
  // ClearQuest, or its reward would stay on display.
  if (current == nullptr && _quest == nullptr) return;
  ClearQuest();
  if (current == nullptr) return;
  _quest = current;
  _questLifetime = current->Lifetime();
  if (_questIcon) _questIcon->Initialize(static_cast<const app::QuestProperties&>(current->Properties()));
  if (_rewardView) {
    const economy::VideoMultipliedReward* reward = current->Reward();
    // A quest without a reward still initializes the view, with the invalid currency, so the
    // previous quest's reward does not remain.
    _rewardView->Initialize(reward != nullptr ? reward->Currency() : app::Currency::Invalid(), _setup.eventAsset);
  }
  // Last, after the icon and the reward, so a subclass hook runs with _quest and its lifetime
  // already set.
  OnQuestShown(*current);
}

void MilestonesEventPopupTasksContentTaskItemView::ClearQuest() {
  if (_rewardView) _rewardView->Deinitialize();
  _quest = nullptr;
  _questLifetime.reset();
}

void MilestonesEventPopupTasksContentTaskItemView::UpdateQuestVisuals() {
  const milestones::MilestonesEventTaskQuest* quest = ShownQuest();
  if (quest == nullptr) return;
  // Progress 3 of 10 reads 3/10, with both numbers formatted by the localization.
  SetText(_progressLabel, Localization::Format(std::string("{0}/{1}"),
                                               {Localization::Integer(quest->Progress()),
                                                Localization::Integer(quest->TargetAmount())}));
  if (_progressBarMask) _progressBarMask->SetFillAmount(quest->ProgressPercent());
  // What to show follows from the quest's state and from whether it has actions to perform;
  // subclasses ask the same function for the parts they add.
  const TaskQuestItemVisuals visuals = TaskQuestVisuals(quest->State(), quest->QuestActions() != nullptr);
  if (const MilestonesEventTasksVisuals* art = _setup.visuals)
    SetSprite(_progressBarFill, visuals.completedFill ? art->progressBarCompletedFillSprite
                                                      : art->progressBarActiveFillSprite);
  SetActive(_collectButton, visuals.collectButton);
}

void MilestonesEventPopupTasksContentTaskItemView::OnCollectClicked() {
  milestones::MilestonesEventTaskQuest* quest = ShownQuest();
  // The state is checked again on the click itself, so a button that is still visible cannot
  // collect a quest that is not Achieved.
  if (quest == nullptr || quest->State() != QuestState::Achieved) return;
  // The quest is not read again after this call, so the sound plays the same way whatever
  // collecting does to it.
  quest->Collect();
  ui::AudioManager::PlayClip(ui::Clip::QuestComplete, false, 1.0f, 0.0f);
}

void MilestonesEventPopupTasksContentTaskItemView::OnStartClicked() {
  milestones::MilestonesEventTaskQuest* quest = ShownQuest();
  if (quest == nullptr) return;
  if (quests::IQuestActions* actions = quest->QuestActions()) actions->Perform();
}

// Undoes Initialize completely. Clear comes first to stop the entrance and the task subscription,
// and emptying _setup lets go of the tab-switch callback and the borrowed art.
void MilestonesEventPopupTasksContentTaskItemView::Deinitialize() {
  Clear();
  ClearQuest();
  _task = nullptr;
  _taskLifetime.reset();
  _setup = {};
}

void MilestonesEventPopupTasksContentTaskItemView::OnDestroy() {
  Clear();
  ClearQuest();
  // Button clicks are dropped only here, since OnCreate made them and a reused item needs them
  // again.
  _clicks.clear();
}

// ---------------------------------------------------------------- daily item

void MilestonesEventPopupTasksContentDailyTaskItemView::OnCreate() {
  // The base call wires the collect button; without it a finished daily task could not be
  // collected.
  MilestonesEventPopupTasksContentTaskItemView::OnCreate();
  if (_frameButton)
    _frameClicked = host::EventSubscription<>::WhileAlive(*_frameButton, _frameButton->onClick, [this] { OnFrameClicked(); });
}

void MilestonesEventPopupTasksContentDailyTaskItemView::Initialize(milestones::MilestonesEventDailyTask& task,
                                                                   MilestonesEventTaskItemSetup setup,
                                                                   FrameClickCallback onFrameClicked) {
  // The same object as the base's _task, kept in its own type for the click callback. It has no
  // lifetime of its own, so the base's check has to guard it.
  _dailyTask = &task;
  _onFrameClicked = std::move(onFrameClicked);
  InitializeBase(task, std::move(setup));
}

void MilestonesEventPopupTasksContentDailyTaskItemView::UpdateQuestVisuals() {
  // The base draws progress, fill and the collect button; the lines below add what only a daily
  // item has.
  MilestonesEventPopupTasksContentTaskItemView::UpdateQuestVisuals();
  const milestones::MilestonesEventTaskQuest* quest = ShownQuest();
  if (quest == nullptr) return;
  const TaskQuestItemVisuals visuals = TaskQuestVisuals(quest->State(), quest->QuestActions() != nullptr);
  SetActive(_progressBarObject, visuals.progressBar);
  SetActive(_checkmarkIcon, visuals.checkmark);
  SetInteractable(_frameButton, visuals.frameInteractable);
}

void MilestonesEventPopupTasksContentDailyTaskItemView::OnFrameClicked() {
  // Task() is called for its lifetime check, which covers _dailyTask too.
  if (Task() == nullptr || _dailyTask == nullptr || !_onFrameClicked) return;
  // An item without a tooltip anchor uses its own transform.
  host::Transform& anchor = _tooltipAnchor ? *_tooltipAnchor : gameObject().transform();
  _onFrameClicked(anchor, *_dailyTask);
}

void MilestonesEventPopupTasksContentDailyTaskItemView::Deinitialize() {
  MilestonesEventPopupTasksContentTaskItemView::Deinitialize();
  _dailyTask = nullptr;
  _onFrameClicked = nullptr;
}

// ---------------------------------------------------------------- ongoing item

void MilestonesEventPopupTasksContentOngoingTaskItemView::OnCreate() {
  MilestonesEventPopupTasksContentTaskItemView::OnCreate();
  // Buttons missing from the template are skipped, so a reduced item still works with those it
  // has.
  auto wire = [this](const host::Ref<ui::buttons::VRNButton>& button, std::function<void()> handler) {
    if (button)
      _ongoingClicks.push_back(host::EventSubscription<>::WhileAlive(*button, button->onClick, std::move(handler)));
  };
  wire(_startButton, [this] { OnStartClicked(); });
  wire(_discardButton, [this] { OnDiscardClicked(); });
  wire(_skipButton, [this] { OnSkipClicked(); });
}

// The typed pointer is handed out only while the base's task is alive.
milestones::MilestonesEventOngoingTask* MilestonesEventPopupTasksContentOngoingTaskItemView::OngoingTask() const {
  return Task() != nullptr ? _ongoingTask : nullptr;
}

void MilestonesEventPopupTasksContentOngoingTaskItemView::Initialize(milestones::MilestonesEventOngoingTask& task,
                                                                     MilestonesEventTaskItemSetup setup) {
  _ongoingTask = &task;
  // Read from setup here because the last line moves setup away; the same goes for the art and the
  // popup manager below.
  _list = setup.tasksModule != nullptr ? &setup.tasksModule->OngoingTasks() : nullptr;
  if (_cooldownFrameGradient && setup.visuals != nullptr) _cooldownFrameGradient->SetColor(setup.visuals->insetFrameColor);
  if (_watchVideoButton && task.VideoAdsManager() != nullptr && setup.popupManager != nullptr)
    _watchVideoButton->Initialize(*task.VideoAdsManager(), *setup.popupManager, [this] {
      // Asks for the task when the video is requested, so a callback that arrives after the task
      // has gone does nothing.
      if (milestones::MilestonesEventOngoingTask* ongoing = OngoingTask()) ongoing->WatchVideo();
    });
  InitializeBase(task, std::move(setup));
}

// Runs inside Show after the task was found alive, which is why Task() is used without a check.
// The discard limit belongs to the whole list, so a discard made on one item has to refresh the
// buttons of the others as well.
void MilestonesEventPopupTasksContentOngoingTaskItemView::OnShown() {
  if (_list == nullptr) return;
  // The list lives as long as its tasks.
  _discardingChanged = host::EventSubscription<>::WhileAlive(Task()->Lifetime(), _list->TaskDiscardingChangedEvent,
                                                             [this] { UpdateTaskVisuals(); });
}

void MilestonesEventPopupTasksContentOngoingTaskItemView::Hide() {
  _discardingChanged.Reset();
  MilestonesEventPopupTasksContentTaskItemView::Hide();
}

// Gathers the facts, lets OngoingTaskVisuals decide, then applies the result to each part that
// exists. It runs on task changes and on discard changes, so it has to set both the shown and the
// hidden case of each part.
void MilestonesEventPopupTasksContentOngoingTaskItemView::UpdateTaskVisuals() {
  milestones::MilestonesEventOngoingTask* task = OngoingTask();
  if (task == nullptr || _list == nullptr) return;
  foundation::RoutineAction* cooldown = task->CooldownProcess();
  foundation::RoutineAction* reset = _list->ResetProcess();
  OngoingTaskFacts facts;
  facts.cooldownRunning = cooldown != nullptr;
  facts.goldPassPurchased = task->IsGoldPassPurchased();
  facts.canDiscard = _list->CanDiscardTask();
  // A reset process without an end time counts as not scheduled, as there is nothing to count down
  // to.
  facts.discardResetScheduled = reset != nullptr && reset->EndTime().has_value();
  _visuals = OngoingTaskVisuals(facts);

  SetActive(_activeContent, _visuals.activeContent);
  SetActive(_cooldownContent, _visuals.cooldownContent);
  if (_cooldownTimer) {
    if (_visuals.cooldownTimer)
      _cooldownTimer->Show(cooldown, true);
    else
      _cooldownTimer->Hide(true);
  }
  if (_watchVideoButton) {
    if (_visuals.watchVideoButton) {
      // The object is activated before Show, and in the other branch hidden before it is
      // deactivated, so the button's own calls run while it is active.
      _watchVideoButton->gameObject().SetActive(true);
      _watchVideoButton->Show();
    } else {
      _watchVideoButton->Hide();
      _watchVideoButton->gameObject().SetActive(false);
    }
  }
  SetInteractable(_discardButton, _visuals.discardInteractable);
  SetActive(_discardCountText, _visuals.discardCount);
  // The text is left alone while it is hidden, and it is written afresh whenever the count is
  // shown.
  if (_visuals.discardCount)
    SetText(_discardCountText, Localization::Format(Localization::Key("teams.x_out_of_y"),
                                                    {Localization::Integer(_list->RemainingDiscardTaskAmount()),
                                                     Localization::Integer(_list->MaxTasksDiscardedAmount())}));
  if (_discardResetTimer) {
    if (_visuals.discardResetTimer)
      _discardResetTimer->Show(reset, true);
    else
      _discardResetTimer->Hide(true);
  }
}

void MilestonesEventPopupTasksContentOngoingTaskItemView::UpdateQuestVisuals() {
  MilestonesEventPopupTasksContentTaskItemView::UpdateQuestVisuals();
  const milestones::MilestonesEventTaskQuest* quest = ShownQuest();
  if (quest == nullptr) return;
  // Adds the start button to what the base drew; it depends on the quest having actions as well as
  // on its state.
  SetActive(_startButton, TaskQuestVisuals(quest->State(), quest->QuestActions() != nullptr).startButton);
}

void MilestonesEventPopupTasksContentOngoingTaskItemView::OnQuestShown(milestones::MilestonesEventTaskQuest& quest) {
  // Set when the quest changes rather than on each progress update, since the description belongs
  // to the quest.
  SetText(_titleText, quest.Description());
}

void MilestonesEventPopupTasksContentOngoingTaskItemView::OnDiscardClicked() {
  if (milestones::MilestonesEventOngoingTask* task = OngoingTask()) task->DiscardTask();
}

void MilestonesEventPopupTasksContentOngoingTaskItemView::OnSkipClicked() {
  milestones::MilestonesEventOngoingTask* task = OngoingTask();
  if (task == nullptr) return;
  // A player who already owns the gold pass is taken to the Rewards tab; anyone else is offered
  // the pass.
  if (task->IsGoldPassPurchased()) {
    if (Setup().switchTab) Setup().switchTab(MilestonesEventTab::Rewards);
    return;
  }
  task->OpenGoldPassPopup();
}

// Reached through the base's Deinitialize and OnDestroy. The timer and the video button are
// stopped here because Hide does not touch them.
void MilestonesEventPopupTasksContentOngoingTaskItemView::Clear() {
  _discardingChanged.Reset();
  if (_cooldownTimer) _cooldownTimer->Hide(true);
  if (_watchVideoButton) {
    _watchVideoButton->Hide();
    _watchVideoButton->gameObject().SetActive(false);
  }
  MilestonesEventPopupTasksContentTaskItemView::Clear();
}

void MilestonesEventPopupTasksContentOngoingTaskItemView::Deinitialize() {
  // The base goes first, since it calls Clear, which hides the video button before that button is
  // deinitialized below.
  MilestonesEventPopupTasksContentTaskItemView::Deinitialize();
  if (_discardResetTimer) _discardResetTimer->Hide(true);
  if (_watchVideoButton) _watchVideoButton->Deinitialize();
  _ongoingTask = nullptr;
  _list = nullptr;
}

// ---------------------------------------------------------------- daily container

void MilestonesEventPopupTasksContentDailyTasksContainerView::Setup(milestones::IMilestonesEvent* event,
                                                                    milestones::MilestonesEventDailyTasks* list,
                                                                    milestones::MilestonesEventTasksModule* module,
                                                                    const MilestonesEventTasksVisuals* visuals,
                                                                    TabSwitchCallback switchTab) {
  if (_tooltip) _tooltip->Initialize();
  if (_backgroundFrameGradient && visuals != nullptr) _backgroundFrameGradient->SetColor(visuals->dailyTasksFrameColor);
  // The list belongs to the module, so the module's lifetime is what tells whether _list may still
  // be used.
  _moduleLifetime = module != nullptr ? module->Lifetime() : std::weak_ptr<const void>();
  MilestonesEventPopupTasksContentTasksContainerView::Setup(event, list, module, visuals, std::move(switchTab));
}

void MilestonesEventPopupTasksContentDailyTasksContainerView::InitializeItem(
    MilestonesEventPopupTasksContentDailyTaskItemView& item, milestones::MilestonesEventDailyTask& task,
    const MilestonesEventTaskItemSetup& setup) {
  // The callback captures this container; the item lets go of it in its Deinitialize.
  item.Initialize(task, setup, [this](host::Transform& anchor, milestones::MilestonesEventDailyTask& clicked) {
    OnTaskClicked(anchor, clicked);
  });
}

void MilestonesEventPopupTasksContentDailyTasksContainerView::Show(int indexOffset) {
  if (_list != nullptr && !_moduleLifetime.expired()) {
    // The timer is shown once now and again on each update, so that it follows the list's current
    // reset process.
    _resetUpdated = host::EventSubscription<foundation::IRoutineAction&>::WhileAlive(
        _moduleLifetime, _list->ResetProcessUpdatedEvent, [this](foundation::IRoutineAction&) { ShowResetTimer(); });
    ShowResetTimer();
  }
  MilestonesEventPopupTasksContentTasksContainerView::Show(indexOffset);
}

void MilestonesEventPopupTasksContentDailyTasksContainerView::ShowResetTimer() {
  // The checks are repeated here because this also runs from the subscription, not only from Show.
  if (_resetTimer && _list != nullptr && !_moduleLifetime.expired()) _resetTimer->Show(&_list->ResetProcess(), true);
}

void MilestonesEventPopupTasksContentDailyTasksContainerView::Hide() {
  // The tooltip goes first, as it is anchored to an item that is about to be hidden.
  if (_tooltip) _tooltip->HideTooltip();
  if (_resetTimer) _resetTimer->Hide(false);
  _resetUpdated.Reset();
  MilestonesEventPopupTasksContentTasksContainerView::Hide();
}

void MilestonesEventPopupTasksContentDailyTasksContainerView::Release() {
  if (_tooltip) _tooltip->ResetView();
  _resetUpdated.Reset();
  if (_resetTimer) _resetTimer->Deinit();
  // From here on ShowResetTimer does nothing until the next Setup.
  _moduleLifetime.reset();
  MilestonesEventPopupTasksContentTasksContainerView::Release();
}

void MilestonesEventPopupTasksContentDailyTasksContainerView::UpdateSortingOrder(int popupSortingOrder) {
  // The tooltip sorts by an order of its own and has to be told when the popup's order changes.
  if (_tooltip) _tooltip->UpdateSortingOrder(popupSortingOrder);
}

void MilestonesEventPopupTasksContentDailyTasksContainerView::OnTaskClicked(host::Transform& anchor,
                                                                           milestones::MilestonesEventDailyTask& task) {
  milestones::MilestonesEventTaskQuest* quest = task.Quest();
  // Only a quest in progress has something to explain. An achieved one is collected with its
  // button instead.
  if (!_tooltip || quest == nullptr || quest->State() != QuestState::InProgress) return;
  std::shared_ptr<ui::QuestActions> actions;
  // Without actions the tooltip receives a null pointer. Otherwise it gets a wrapper that checks
  // the quest's lifetime, since it can stay open longer than the quest exists.
  if (quest->QuestActions() != nullptr) actions = std::make_shared<TaskQuestActions>(*quest);
  _tooltip->Toggle(anchor, quest->Description(), std::move(actions));
}

void MilestonesEventPopupTasksContentDailyTasksContainerView::OnDestroy() {
  if (_resetTimer) _resetTimer->Hide(false);
  _resetUpdated.Reset();
  MilestonesEventPopupTasksContentTasksContainerView::OnDestroy();
}

// ---------------------------------------------------------------- ongoing container

void MilestonesEventPopupTasksContentOngoingTasksContainerView::OnCreate() {
  if (_purchaseButton)
    _purchaseClicked = host::EventSubscription<>::WhileAlive(*_purchaseButton, _purchaseButton->onClick,
                                                             [this] { OpenGoldPassPopup(); });
}

void MilestonesEventPopupTasksContentOngoingTasksContainerView::Initialize(app::PopupManager* popupManager) {
  MilestonesEventPopupTasksContentTasksContainerView::Initialize(popupManager);
  // Set once, because this text does not depend on the event.
  SetText(_bannerText, Localization::Format(Localization::Key("buy_x_to_get_more_rewards"),
                                            {Localization::Key("gold_pass")}));
}

void MilestonesEventPopupTasksContentOngoingTasksContainerView::InitializeItem(
    MilestonesEventPopupTasksContentOngoingTaskItemView& item, milestones::MilestonesEventOngoingTask& task,
    const MilestonesEventTaskItemSetup& setup) {
  item.Initialize(task, setup);
}

void MilestonesEventPopupTasksContentOngoingTasksContainerView::Show(int indexOffset) {
  // Reset on its own line so that showing without an event leaves no subscription to an earlier
  // one.
  _goldPassPurchased.Reset();
  if (_event != nullptr)
    _goldPassPurchased = host::EventSubscription<milestones::IMilestonesEvent&>::WhileAlive(
        _event->MilestonesLifetime(), _event->GoldPassPurchasedEvent, [this](milestones::IMilestonesEvent&) { UpdateBanner(); });
  UpdateBanner();
  // Each showing starts at the first task, wherever the row was left.
  if (_scrollArea) _scrollArea->SetHorizontalNormalizedPosition(0);
  MilestonesEventPopupTasksContentTasksContainerView::Show(indexOffset);
}

void MilestonesEventPopupTasksContentOngoingTasksContainerView::UpdateBanner() {
  // Without an event the banner stays hidden, just as it does once the pass is bought.
  SetActive(_goldPassBanner, _event != nullptr && !_event->IsGoldPassPurchased());
}

void MilestonesEventPopupTasksContentOngoingTasksContainerView::Hide() {
  _goldPassPurchased.Reset();
  MilestonesEventPopupTasksContentTasksContainerView::Hide();
}

void MilestonesEventPopupTasksContentOngoingTasksContainerView::Release() {
  // Repeated from Hide, so a release without a hide before it leaves no subscription behind.
  _goldPassPurchased.Reset();
  MilestonesEventPopupTasksContentTasksContainerView::Release();
}

void MilestonesEventPopupTasksContentOngoingTasksContainerView::OpenGoldPassPopup() {
  if (_event != nullptr) _event->OpenGoldPassPopup();
}

host::RectTransform* MilestonesEventPopupTasksContentOngoingTasksContainerView::FirstDiscardButtonMaskTransform() const {
  // Null without items or when the first entry is empty, so callers have to expect no mask area.
  return _items.empty() || !_items.front() ? nullptr : _items.front()->DiscardButtonMaskTransform();
}

void MilestonesEventPopupTasksContentOngoingTasksContainerView::OnDestroy() {
  _goldPassPurchased.Reset();
  _purchaseClicked.Reset();
  MilestonesEventPopupTasksContentTasksContainerView::OnDestroy();
}

// ---------------------------------------------------------------- completed container

void MilestonesEventPopupTasksContentCompletedContainerView::OnCreate() {
  if (_purchaseButton)
    _purchaseClicked = host::EventSubscription<>::WhileAlive(*_purchaseButton, _purchaseButton->onClick,
                                                             [this] { OpenGoldPassPopup(); });
}

// Texts that need no event are set first; the sentence about the gathered points follows only when
// there is an event to name them.
void MilestonesEventPopupTasksContentCompletedContainerView::Setup(milestones::IMilestonesEvent* event,
                                                                   const MilestonesEventTasksVisuals* visuals) {
  _event = event;
  if (visuals != nullptr) SetSprite(_backgroundImage, visuals->backgroundFrameSprite);
  SetText(_getGoldPassText,
          Localization::Format(Localization::Key("get_x_to_get_more_rewards"), {Localization::Key("gold_pass")}));
  if (event == nullptr) return;
  // The content's name of the points, else the currency type's plural name.
  foundation::LocalizedString currencyName;
  // The interface alone does not give the event's base class. If the cast fails, the name stays
  // empty and the sentence is still set.
  if (auto* base = dynamic_cast<events::EventBase*>(event))
    currencyName = events::EventUtils::GetCurrencyName(*base, event->MilestonesEventCurrency());
  SetText(_completedEnoughText, Localization::Format(Localization::Key("you_have_completed_enough_x_to_gather_y"),
                                                     {Localization::Key("tasks"), std::move(currencyName)}));
}

void MilestonesEventPopupTasksContentCompletedContainerView::Show() {
  _goldPassPurchased.Reset();
  if (_event != nullptr)
    _goldPassPurchased = host::EventSubscription<milestones::IMilestonesEvent&>::WhileAlive(
        _event->MilestonesLifetime(), _event->GoldPassPurchasedEvent,
        [this](milestones::IMilestonesEvent&) { UpdateGoldPassMessage(); });
  // Called after subscribing, so the message matches the pass as it stands now and later purchases
  // hide it.
  UpdateGoldPassMessage();
}

void MilestonesEventPopupTasksContentCompletedContainerView::UpdateGoldPassMessage() {
  SetActive(_goldPassMessage, _event != nullptr && !_event->IsGoldPassPurchased());
}

void MilestonesEventPopupTasksContentCompletedContainerView::Hide() { _goldPassPurchased.Reset(); }

void MilestonesEventPopupTasksContentCompletedContainerView::Release() {
  _goldPassPurchased.Reset();
  _event = nullptr;
}

void MilestonesEventPopupTasksContentCompletedContainerView::OpenGoldPassPopup() {
  if (_event != nullptr) _event->OpenGoldPassPopup();
}

void MilestonesEventPopupTasksContentCompletedContainerView::OnDestroy() {
  _goldPassPurchased.Reset();
  _purchaseClicked.Reset();
}

// ---------------------------------------------------------------- the content

void MilestonesEventPopupTasksContentView::Initialize(app::PopupManager* popupManager) {
  MilestonesEventPopupContentView::Initialize(popupManager);
  if (_dailyContainer) _dailyContainer->Initialize(popupManager);
  if (_ongoingContainer) _ongoingContainer->Initialize(popupManager);
}

// Without a module the containers are not set up at all, and TasksAvailable then answers false.
// The callback is copied into the daily and ongoing containers, since both need it.
void MilestonesEventPopupTasksContentView::Setup(milestones::IMilestonesEvent* event,
                                                 milestones::MilestonesEventTasksModule* module,
                                                 const MilestonesEventTasksVisuals* visuals, TabSwitchCallback switchTab) {
  _event = event;
  _module = module;
  _moduleLifetime = module != nullptr ? module->Lifetime() : std::weak_ptr<const void>();
  if (module == nullptr) return;
  if (_dailyContainer) _dailyContainer->Setup(event, &module->DailyTasks(), module, visuals, switchTab);
  if (_ongoingContainer) _ongoingContainer->Setup(event, &module->OngoingTasks(), module, visuals, switchTab);
  if (_completedContainer) _completedContainer->Setup(event, visuals);
}

bool MilestonesEventPopupTasksContentView::TasksAvailable() const {
  // The order matters: the module may be asked only after its lifetime has been found alive.
  return _module != nullptr && !_moduleLifetime.expired() && _module->TasksAvailable();
}

void MilestonesEventPopupTasksContentView::Show(bool showGoldPassAnimation) {
  MilestonesEventPopupContentView::Show(showGoldPassAnimation);
  // Chosen before subscribing, so _showsCompleted has a value by the time a task change arrives.
  ChooseContent();
  _taskChanged.Reset();
  if (_module == nullptr || _moduleLifetime.expired()) return;
  _taskChanged = host::EventSubscription<milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&>::WhileAlive(
      _moduleLifetime, _module->TaskStateChangedEvent, [this](milestones::IMilestonesEvent&, milestones::IMilestonesEventTask&) {
        // True exactly when the wrong side is showing: completed while tasks are available, or
        // tasks while none are. Other changes leave the containers alone, so the entrances do not
        // replay on each step of progress.
        if (_showsCompleted.has_value() && *_showsCompleted == TasksAvailable()) {
          HideContainers();
          ChooseContent();
        }
      });
}

void MilestonesEventPopupTasksContentView::ChooseContent() {
  const bool available = TasksAvailable();
  // Remembers the side chosen, which the subscription in Show compares with later availability.
  _showsCompleted = !available;
  SetActive(_activeContent, available);
  SetActive(_completedContent, !available);
  if (available) {
    if (_dailyContainer) _dailyContainer->Show(0);
    // The ongoing items continue the count of the daily ones: with 3 daily tasks the ongoing list
    // is shown with offset 3, so the staggered entrance runs through both lists. The module is not
    // null here, because available includes that check.
    const int dailyCount = static_cast<int>(_module->DailyTasks().Tasks().size());
    if (_ongoingContainer) _ongoingContainer->Show(dailyCount);
  } else if (_completedContainer) {
    _completedContainer->Show();
  }
}

// Hides all three, whichever side was showing, so the caller need not know.
void MilestonesEventPopupTasksContentView::HideContainers() {
  if (_dailyContainer) _dailyContainer->Hide();
  if (_ongoingContainer) _ongoingContainer->Hide();
  if (_completedContainer) _completedContainer->Hide();
}

void MilestonesEventPopupTasksContentView::Hide() {
  _taskChanged.Reset();
  HideContainers();
  // No value means nothing is shown, which differs from showing the active side.
  _showsCompleted.reset();
  MilestonesEventPopupContentView::Hide();
}

// Releases the containers before forgetting the module, as their lists belong to it. Afterwards
// the view needs a new Setup, and until then TasksAvailable answers false.
void MilestonesEventPopupTasksContentView::Release() {
  _taskChanged.Reset();
  if (_dailyContainer) _dailyContainer->Release();
  if (_ongoingContainer) _ongoingContainer->Release();
  if (_completedContainer) _completedContainer->Release();
  _module = nullptr;
  _moduleLifetime.reset();
  _showsCompleted.reset();
  MilestonesEventPopupContentView::Release();
}

void MilestonesEventPopupTasksContentView::UpdateSortingOrder(int popupSortingOrder) {
  if (_dailyContainer) _dailyContainer->UpdateSortingOrder(popupSortingOrder);
}

host::RectTransform* MilestonesEventPopupTasksContentView::DailyTasksMaskTransform() const {
  return _dailyContainer ? _dailyContainer->MaskTransform() : nullptr;
}

host::RectTransform* MilestonesEventPopupTasksContentView::OngoingTasksMaskTransform() const {
  return _ongoingContainer ? _ongoingContainer->MaskTransform() : nullptr;
}

host::RectTransform* MilestonesEventPopupTasksContentView::OngoingTasksDiscardButtonMaskTransform() const {
  return _ongoingContainer ? _ongoingContainer->FirstDiscardButtonMaskTransform() : nullptr;
}

void MilestonesEventPopupTasksContentView::OnDestroy() {
  _taskChanged.Reset();
  MilestonesEventPopupContentView::OnDestroy();
}

}  // namespace fernwake::views
