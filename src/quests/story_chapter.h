#pragma once
// A chapter of the story campaign: its tasks in balance order, one running at a time, each started
// once the previous one completed and the player's level allows it. After the last task the
// chapter pays its gift box and completes. A chapter keeps the saved entries of tasks whose record
// is gone or disabled and writes them back unchanged.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quests/story_chapter_task.h"

namespace fernwake::quests {

// The share of a chapter done and whether its last task is done.
struct StoryChapterCompletion {
  float fraction = 0.0f;
  bool lastTaskDone = false;
};

class StoryChapter final : public IStoryChapter {
 public:
  StoryChapter(const persistence::StorageDictionary& storage, const app::StoryChapterProperties& properties,
               QuestFactory& questFactory, economy::GameState& gameState, app::PopupManager& popupManager,
               const app::Properties& gameProperties, IDialogManager& dialogManager);
  ~StoryChapter() override;
  StoryChapter(const StoryChapter&) = delete;
  StoryChapter& operator=(const StoryChapter&) = delete;

  const std::string& Identifier() const { return _properties.Identifier(); }
  const app::StoryChapterProperties& Properties() const { return _properties; }
  const app::Reward& Reward() const { return _properties.Reward(); }
  foundation::GiftBoxType GiftBoxType() const { return _properties.GiftBoxType(); }
  foundation::LocalizedString Title() const;
  StoryState State() const { return _state; }
  bool Active() const { return _state == StoryState::Active; }
  bool Completed() const { return _state == StoryState::Completed; }
  // Active, and its last task is completed.
  bool CanComplete() const;
  StoryChapterTask* ActiveTask() const override { return _activeTask; }
  // The enabled tasks in balance order.
  const std::vector<std::unique_ptr<StoryChapterTask>>& Tasks() const { return _tasks; }
  // The gift box or the reward popup of this chapter waits or shows.
  bool CompletionPending() const;

  // Only from Inactive: starts the first task it can, then reports the start.
  void Activate();
  // The active task's completion; its continuation runs the callback, then completes the task.
  void TryCompleteActiveTask(std::function<void()> callback);
  void CompleteActiveTask();
  // When the last task is done: the gift box, then the reward; collecting runs the callback and
  // completes the chapter. At once with an empty reward. Nothing while an earlier ask's popups wait.
  void TryCompleteChapter(std::function<void()> callback);
  void Complete();
  void Release();
  StoryChapterCompletion GetCompletionStatus(bool includeQuestsCompleted) const;
  persistence::StorageDictionary Serialize() const;

  host::Event<> TaskStateChangedEvent;

 private:
  void TryStartTask();
  void SetActiveTask(StoryChapterTask* task);
  void OnLevelUp(int32_t, int32_t) { TryStartTask(); }
  void OnTaskStateChanged() { TaskStateChangedEvent.Raise(); }
  void SubscribeLevelUp();

  const app::StoryChapterProperties& _properties;
  QuestFactory& _questFactory;
  economy::GameState& _gameState;
  app::PopupManager& _popupManager;
  const app::Properties& _gameProperties;
  IDialogManager& _dialogManager;
  StoryState _state;
  KeptEntries _savedTasks;
  std::vector<std::unique_ptr<StoryChapterTask>> _tasks;
  StoryChapterTask* _activeTask = nullptr;
  host::EventSubscription<int32_t, int32_t> _levelUpSubscription;
  host::EventSubscription<> _taskSubscription;
  // The gift box, then the reward popup, while either waits or shows.
  app::PopupManager::RequestPtr _pendingGiftBox;
  app::PopupManager::RequestPtr _pendingReward;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace fernwake::quests
