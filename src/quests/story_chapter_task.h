#pragma once
// One task of a story chapter: a few task quests, built while the task runs, whose goals the player
// reaches before collecting the task's reward in the story chapter popup; completing it queues its
// end dialog. A task keeps the saved entries of quests whose record is gone or disabled and writes
// them back unchanged.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/records/story_chapter_properties.h"
#include "economy/state/game_state.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"
#include "quests/ports/dialog_manager.h"
#include "quests/ports/story_chapters.h"
#include "quests/quest_factory.h"
#include "quests/story_chapter_task_quest.h"

namespace fernwake::quests {

// The saved state of a chapter or a task.
enum class StoryState : int32_t { Inactive = 0, Active = 1, Completed = 2 };

inline constexpr std::string_view StoryStateKey = "State";
inline constexpr std::string_view StoryTasksKey = "Tasks";
inline constexpr std::string_view StoryQuestsKey = "Quests";

// The saved state under "State": a value of another kind, or no state at all, reads as Inactive
// (logged).
StoryState ReadStoryState(const persistence::StorageDictionary& storage, std::string_view owner);

// The saved children of `storage` under `key` that no current record claims, in saved order.
class KeptEntries {
 public:
  KeptEntries() = default;
  // Reads the child map under `key` (none, or of another kind, keeps nothing; logged).
  KeptEntries(const persistence::StorageDictionary& storage, std::string_view key, std::string_view owner);
  // The child dictionary a record of that identifier restores from; a new empty one when absent.
  persistence::StorageDictionary Claim(const std::string& identifier);
  // A new map holding the entries nobody claimed, then the given ones.
  persistence::StorageDictionary WriteWith(
      const std::vector<std::pair<std::string, persistence::StorageDictionary>>& entries) const;
  void Clear() { _saved.reset(); }

 private:
  persistence::SaveValue::MapPtr _saved;
  std::vector<std::string> _claimed;
};

class StoryChapterTask final : public IStoryChapterTask {
 public:
  using RewardCallback = std::function<void(const app::Reward&)>;

  StoryChapterTask(const persistence::StorageDictionary& storage, const app::StoryChapterTaskProperties& properties,
                   QuestFactory& questFactory, economy::GameState& gameState, app::PopupManager& popupManager,
                   const app::Properties& gameProperties, IDialogManager& dialogManager);
  ~StoryChapterTask() override;
  StoryChapterTask(const StoryChapterTask&) = delete;
  StoryChapterTask& operator=(const StoryChapterTask&) = delete;

  const std::string& Identifier() const { return _properties.Identifier(); }
  const app::StoryChapterTaskProperties& Properties() const { return _properties; }
  const foundation::LocalizedString& Description() const { return _properties.LocalizedDescription(); }
  const app::Reward& Reward() const { return _properties.Reward(); }
  int32_t MinimumLevel() const { return _properties.MinimumLevel(); }
  foundation::DialogCharacterType TaskGiver() const override { return _properties.TaskGiver(); }
  StoryState State() const { return _state; }
  bool Active() const { return _state == StoryState::Active; }
  bool Completed() const { return _state == StoryState::Completed; }
  // The player's level has reached the task's minimum.
  bool CanStart() const { return _gameState.Level() >= MinimumLevel(); }
  // False while the task holds no quests; true for an empty list.
  bool QuestsCompleted() const override;
  // 0 while the task holds no quests; 1 for an empty list (nothing is left to do).
  float CompletionPercentage() const override;
  std::string CompletionProgress() const override;
  bool ShouldHighlightStoryChapterButton() const;
  // None unless the task is active.
  const std::vector<std::unique_ptr<StoryChapterTaskQuest>>* Quests() const {
    return _quests ? &*_quests : nullptr;
  }
  // A reward popup of this task waits or shows.
  bool CompletionPending() const;

  // Only from Inactive: builds the quests, reports the start.
  void Activate();
  // When every quest is achieved: the reward popup (its collect pays and continues), or at once
  // with an empty reward. While the popup of an earlier ask waits or shows, nothing.
  void TryCompleteTask(RewardCallback continuation);
  // Queues the end dialog, collects and drops the quests, and completes when they were all done.
  void Complete();
  void Release();
  void OpenStoryChapterPopup(bool forceOpen, bool resetScrollView);
  // The first quest record (enabled or not) that triggers the sequence.
  const app::StoryChapterTaskQuestProperties* GetQuestWithTutorialTrigger(foundation::TutorialSequenceType sequence) const;
  persistence::StorageDictionary Serialize() const;

  host::Event<> QuestStateChangedEvent;

 private:
  struct HeldQuest;
  void CreateQuests(bool reportStarted);
  void ClearQuests();
  void OnQuestStateChanged(QuestState, QuestState) { QuestStateChangedEvent.Raise(); }
  void OnQuestProgressChanged(int64_t, int64_t) { QuestStateChangedEvent.Raise(); }
  int32_t AchievedCount() const;

  const app::StoryChapterTaskProperties& _properties;
  QuestFactory& _questFactory;
  economy::GameState& _gameState;
  app::PopupManager& _popupManager;
  const app::Properties& _gameProperties;
  IDialogManager& _dialogManager;
  StoryState _state;
  KeptEntries _savedQuests;
  std::optional<std::vector<std::unique_ptr<StoryChapterTaskQuest>>> _quests;
  std::vector<host::EventSubscription<QuestState, QuestState>> _stateSubscriptions;
  std::vector<host::EventSubscription<int64_t, int64_t>> _progressSubscriptions;
  app::PopupManager::RequestPtr _pendingReward;
  // Tells a collect callback whether its task still exists.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace fernwake::quests
