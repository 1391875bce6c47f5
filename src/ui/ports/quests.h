#pragma once
// What the views use of the quests and the story chapters: the quests' "go to" actions, the daily
// and the endless ongoing quests, the story campaign's running chapter and task, and the scene
// parts the quests subsystem brings (the quest icon and the quests' list). The quests subsystem
// implements these; until it lands only tests provide them.
//
// Quest lists and counts come from the save and the servers: an empty list is a list like any
// other, and the views paint it empty.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/popup_sequence.h"
#include "app/properties/properties.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::ui {

// A quest's "go to" actions.
class QuestActions {
 public:
  virtual ~QuestActions() = default;
  // Closes popups and, when no tutorial runs, shows the target on the island or opens the target
  // popup.
  virtual void Perform() = 0;
};

enum class QuestState : int32_t { InProgress = 0, Achieved = 1, Completed = 2 };

// What the quest popup does for quests waiting to be collected (a balance setting).
using UncollectedQuestsTutorialType = app::UncollectedQuestsTutorialType;

// A quest's balance record, as far as the views hand it on (to its icon).
class IQuestProperties {
 public:
  virtual ~IQuestProperties() = default;
};

class IQuest {
 public:
  virtual ~IQuest() = default;
  virtual QuestState State() const = 0;
  // 0 to 1.
  virtual float ProgressPercent() const = 0;
  virtual const IQuestProperties& Properties() const = 0;

  // (previous state, new state).
  host::Event<QuestState, QuestState> StateChangedEvent;
  // (old progress, new progress).
  host::Event<int64_t, int64_t> ProgressChangedEvent;
  // Expires with the quest: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IDailyQuestsManager {
 public:
  virtual ~IDailyQuestsManager() = default;
  // The day's daily quests in order.
  virtual const std::vector<IQuest*>& DailyQuests() const = 0;
  // The list was renewed.
  host::Event<> DailyQuestsChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IOngoingQuestsManager {
 public:
  virtual ~IOngoingQuestsManager() = default;
  virtual const std::vector<IQuest*>& OngoingQuests() const = 0;
  // Sorts the list when sorting is due.
  virtual void TrySortQuests() = 0;
  // Points towards the next Challenge card pack, and how many it takes.
  virtual int64_t CollectedPoints() const = 0;
  virtual int64_t PointsRequiredForReward() const = 0;
  virtual ui::UncollectedQuestsTutorialType UncollectedQuestsTutorialType() const = 0;
  // Ongoing quests achieved and not yet collected.
  virtual int32_t OngoingQuestsAchievedCount() const = 0;
  // The balance flag "uncollectedQuestsPulse".
  virtual bool UncollectedQuestsPulse() const = 0;

  // (count) when OngoingQuestsAchievedCount changes.
  host::Event<int32_t> AchievedQuestCountChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IQuestsManager {
 public:
  virtual ~IQuestsManager() = default;
  virtual IDailyQuestsManager& DailyQuestsManager() = 0;
  virtual IOngoingQuestsManager& OngoingQuestsManager() = 0;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IStoryChapterTask {
 public:
  virtual ~IStoryChapterTask() = default;
  // "{0}/{1}": completed task quests / all task quests.
  virtual std::string CompletionProgress() const = 0;
  // Completed / all; 0 without quests.
  virtual float CompletionPercentage() const = 0;
  // Every task quest is completed.
  virtual bool QuestsCompleted() const = 0;
  // The dialog character who gives the task.
  virtual foundation::DialogCharacterType TaskGiver() const = 0;
};

class IStoryChapter {
 public:
  virtual ~IStoryChapter() = default;
  // None while the chapter runs no task.
  virtual IStoryChapterTask* ActiveTask() const = 0;
};

class IStoryChaptersManager {
 public:
  virtual ~IStoryChaptersManager() = default;
  // None while no chapter runs.
  virtual IStoryChapter* ActiveChapter() const = 0;
  // Opens the story-chapter popup of the active task; nothing without an active chapter and task.
  virtual void OpenStoryChapterPopup() = 0;
  // A chapter or task changed state.
  host::Event<> ChapterStateChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

// The running task of the running chapter, or none.
inline IStoryChapterTask* ActiveStoryTask(const IStoryChaptersManager& manager) {
  IStoryChapter* chapter = manager.ActiveChapter();
  return chapter != nullptr ? chapter->ActiveTask() : nullptr;
}

// Shows a quest's icon.
class QuestIconView : public host::Behaviour {
 public:
  virtual void Initialize(const IQuestProperties& properties) = 0;
};

// The quests' list: one recycled row per quest.
class QuestsRecyclerScrollRect : public host::Behaviour {
 public:
  // Shows the quests (without trash quests while trash is off); every row opens its popups in the
  // sequence given, none for a sequence of their own.
  virtual void Initialize(const std::vector<IQuest*>& quests, app::PopupManager& popupManager,
                          const app::Properties& properties, std::shared_ptr<app::PopupSequence> popupSequence) = 0;
  // Clears the sequence and releases the rows.
  virtual void Deinitialize() = 0;
  virtual void ScrollToElement(int32_t index) = 0;
  virtual void ScrollToElementOverTime(int32_t index, float seconds) = 0;
};

}  // namespace fernwake::ui

namespace fernwake::foundation {
template <>
struct EnumInfo<ui::QuestState> {
  using E = ui::QuestState;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"InProgress", E::InProgress}, {"Achieved", E::Achieved}, {"Completed", E::Completed}};
};
}  // namespace fernwake::foundation
