/*
 * Moves a chapter from Inactive through Active to Completed by running its tasks one after
 * another. Activation and level-ups lead to TryStartTask, which picks the next task and follows
 * its state; TryCompleteActiveTask pays that task, completes it and tries the next. Finishing the
 * last task does not complete the chapter by itself: that takes a call to TryCompleteChapter,
 * which the constructor also makes after loading. Popup callbacks can outlive the chapter, so they
 * check a shared flag before touching it.
 */
#include "quests/story_chapter.h"

#include <utility>

#include "app/popups/reward_popup_requests.h"
#include "app/telemetry/telemetry.h"
#include "foundation/text/localization.h"

namespace fernwake::quests {

namespace F = foundation;
using persistence::StorageDictionary;

StoryChapter::StoryChapter(const StorageDictionary& storage, const app::StoryChapterProperties& properties,
                           QuestFactory& questFactory, economy::GameState& gameState, app::PopupManager& popupManager,
                           const app::Properties& gameProperties, IDialogManager& dialogManager)
    : _properties(properties),
      _questFactory(questFactory),
      _gameState(gameState),
      _popupManager(popupManager),
      _gameProperties(gameProperties),
      _dialogManager(dialogManager),
      _state(ReadStoryState(storage, "StoryChapter")),
      _savedTasks(storage, StoryTasksKey, "StoryChapter") {
  if (_state == StoryState::Active) SubscribeLevelUp();
  for (const app::StoryChapterTaskProperties& record : _properties.StoryChapterTasks()) {
    if (!record.Enabled()) continue;
    // Only enabled records claim their saved entry; the entries left unclaimed are the ones
    // Serialize writes back unchanged.
    _tasks.push_back(std::make_unique<StoryChapterTask>(_savedTasks.Claim(record.Identifier()), record, _questFactory,
                                                        _gameState, _popupManager, _gameProperties, _dialogManager));
    // The first task saved as active wins. The pointer stays valid while _tasks grows, because the
    // vector moves the unique_ptrs and not the tasks.
    if (_activeTask == nullptr && _tasks.back()->Active()) SetActiveTask(_tasks.back().get());
  }
  // A chapter saved with its last task done shows its gift box right after loading.
  TryCompleteChapter({});
  // Does nothing when the last task is done, whether the gift box now waits or an empty reward has
  // already completed the chapter.
  TryStartTask();
}

// Clearing the flag stops popup callbacks that come later, and the subscription goes while the
// task that owns its event still exists.
StoryChapter::~StoryChapter() {
  *_alive = false;
  _taskSubscription.Reset();
}

F::LocalizedString StoryChapter::Title() const {
  return F::Localization::Key(_properties.TitleStringReference());
}

// Looks at the last task only, so earlier tasks left undone do not hold the chapter back. A
// chapter without enabled tasks can never complete this way.
bool StoryChapter::CanComplete() const {
  return _state == StoryState::Active && !_tasks.empty() && _tasks.back()->Completed();
}

// A stored request may have left the queue unpaid, so the popup manager is asked and a pointer
// alone does not count as pending.
bool StoryChapter::CompletionPending() const {
  return (_pendingGiftBox && _popupManager.IsPopupRequested(_pendingGiftBox)) ||
         (_pendingReward && _popupManager.IsPopupRequested(_pendingReward));
}

void StoryChapter::SubscribeLevelUp() {
  _levelUpSubscription = host::EventSubscription<int32_t, int32_t>(
      _gameState.LevelUpEvent, host::Event<int32_t, int32_t>::Handler{this, &StoryChapter::OnLevelUp});
}

void StoryChapter::SetActiveTask(StoryChapterTask* task) {
  _taskSubscription.Reset();
  _activeTask = task;
  if (task != nullptr) {
    _taskSubscription =
        host::EventSubscription<>(task->QuestStateChangedEvent, host::Event<>::Handler{this, &StoryChapter::OnTaskStateChanged});
  }
}

void StoryChapter::Activate() {
  if (_state != StoryState::Inactive) return;
  _state = StoryState::Active;
  SubscribeLevelUp();
  TryStartTask();
  app::StoryChapterAnalytics::StoryChapterStarted(Identifier());
}

// Continues after the last completed task, not at the first open one: with A and C done out of A,
// B, C, D, next is 3 and D starts, while B is passed over. The level-up handler comes back here
// for a task that could not start yet.
void StoryChapter::TryStartTask() {
  StoryChapterTask* before = _activeTask;
  if (_activeTask == nullptr && _state == StoryState::Active && !CanComplete()) {
    size_t next = 0;
    for (size_t i = 0; i < _tasks.size(); ++i) {
      if (_tasks[i]->Completed()) next = i + 1;
    }
    // A task above the player's level waits for a later level-up.
    if (next < _tasks.size() && _tasks[next]->CanStart()) {
      // Followed before it is activated, so that the event raised while its quests are created
      // already reaches the chapter's listeners.
      SetActiveTask(_tasks[next].get());
      _tasks[next]->Activate();
    }
  }
  if (_activeTask != before) TaskStateChangedEvent.Raise();
}

void StoryChapter::TryCompleteActiveTask(std::function<void()> callback) {
  if (_activeTask == nullptr) return;
  std::weak_ptr<bool> alive = _alive;
  _activeTask->TryCompleteTask([this, alive, callback = std::move(callback)](const app::Reward&) {
    // The callback runs first, and the flag is read only after it, so a chapter destroyed by then
    // is not touched.
    if (callback) callback();
    const auto living = alive.lock();
    if (living && *living) CompleteActiveTask();
  });
}

// The task must be completed and _activeTask cleared before TryStartTask, which does nothing while
// a task is active and counts on from the completed ones.
void StoryChapter::CompleteActiveTask() {
  if (_activeTask == nullptr) return;
  StoryChapterTask* task = _activeTask;
  task->Complete();
  SetActiveTask(nullptr);
  TryStartTask();
  // The completed task left: announced also when no next task starts (it waits for a level), so
  // that whoever follows the task's state learns of its completion.
  if (_activeTask == nullptr) TaskStateChangedEvent.Raise();
}

// Two popups follow each other: continuing the gift box requests the reward popup, and collecting
// there closes the gift box and completes the chapter. Nothing about them is saved, so until then
// the chapter is stored as Active and a reload asks again.
void StoryChapter::TryCompleteChapter(std::function<void()> callback) {
  if (!CanComplete()) return;
  // A second ask while the gift box or its reward waits or shows would pay twice; one whose popup
  // left the queue unpaid asks again.
  if (CompletionPending()) return;
  _pendingGiftBox.reset();
  _pendingReward.reset();
  if (Reward().IsEmpty()) {
    if (callback) callback();
    Complete();
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  // Shared by every copy of onCollect, so even if several reward popups are made from one gift
  // box, only the first collect counts.
  auto paid = std::make_shared<bool>(false);
  auto onCollect = [this, alive, paid, callback](const app::Reward&) {
    if (*paid) return;
    *paid = true;
    const auto living = alive.lock();
    if (!living || !*living) return;
    // Both pending requests are cleared before the callback and Complete run, so CompletionPending
    // is already false for them; the local keeps the request for the closing call.
    app::PopupManager::RequestPtr giftBox = std::move(_pendingGiftBox);
    _pendingReward.reset();
    if (giftBox) _popupManager.ClosePopup(giftBox, true);
    if (callback) callback();
    Complete();
  };
  auto onContinue = [this, alive, onCollect = std::move(onCollect)]() {
    const auto living = alive.lock();
    if (!living || !*living) return;
    // The gift box's continue may come twice; one reward popup is enough.
    if (_pendingReward && _popupManager.IsPopupRequested(_pendingReward)) return;
    auto reward = std::make_shared<app::ReceiveRewardPopupRequest>(
        Reward(), F::CurrenciesEarnedReason::StoryChapter, F::WarehouseSource::StoryChapter, _gameProperties, false,
        onCollect, true, F::RewardHeaderTitleType::Default, std::nullopt);
    _pendingReward = reward;
    _popupManager.RequestInActiveSequence(std::move(reward));
  };
  auto giftBox = std::make_shared<app::GiftBoxRewardPopupRequest>(GiftBoxType(), std::move(onContinue), nullptr, false,
                                                                  false, std::nullopt, nullptr, false);
  _pendingGiftBox = giftBox;
  _popupManager.RequestInActiveSequence(std::move(giftBox));
}

// Checks no condition of its own; the callers have done that. The state is set before the event so
// that listeners already see Completed.
void StoryChapter::Complete() {
  _levelUpSubscription.Reset();
  _state = StoryState::Completed;
  app::StoryChapterAnalytics::StoryChapterCompleted(Identifier());
  TaskStateChangedEvent.Raise();
}

// Serialize must come first when the progress is to be kept: a released task has no quests left to
// write.
void StoryChapter::Release() {
  _levelUpSubscription.Reset();
  for (auto& task : _tasks) task->Release();
}

// Open tasks count only behind the last done one, in line with how TryStartTask passes over gaps.
// With A and C done out of A, B, C, D, the walk from the back counts D, C and A but not B, giving
// 2/3. With includeQuestsCompleted, a task whose quests are all achieved but which is not yet
// completed counts as done.
StoryChapterCompletion StoryChapter::GetCompletionStatus(bool includeQuestsCompleted) const {
  if (_state == StoryState::Inactive) return {0.0f, false};
  if (_state == StoryState::Completed) return {1.0f, true};
  float done = 0.0f;
  float all = 0.0f;
  bool metDone = false;
  for (auto it = _tasks.rbegin(); it != _tasks.rend(); ++it) {
    const bool isDone = (*it)->Completed() || (includeQuestsCompleted && (*it)->QuestsCompleted());
    if (isDone) {
      metDone = true;
      done += 1.0f;
      all += 1.0f;
    } else if (!metDone) {
      all += 1.0f;
    }
  }
  const bool lastDone =
      !_tasks.empty() && (_tasks.back()->Completed() || (includeQuestsCompleted && _tasks.back()->QuestsCompleted()));
  return {all > 0.0f ? done / all : 0.0f, lastDone};
}

StorageDictionary StoryChapter::Serialize() const {
  StorageDictionary storage;
  storage.Set(StoryStateKey, static_cast<int32_t>(_state));
  std::vector<std::pair<std::string, StorageDictionary>> entries;
  for (const auto& task : _tasks) entries.emplace_back(task->Identifier(), task->Serialize());
  storage.Set(StoryTasksKey, _savedTasks.WriteWith(entries));
  return storage;
}

}  // namespace fernwake::quests
