#pragma once
// What the views use of the quests and the story chapters: the quests' "go to" actions, the daily
// and the endless ongoing quests, the story campaign's running chapter and task, and the scene
// parts the quests subsystem brings (the quest icon and the quests' list). The quests subsystem
// implements these; the go-to actions and the story campaign are its own, the rest only tests
// provide until it lands.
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
#include "quests/ports/quest_actions.h"
#include "quests/ports/story_chapters.h"

namespace fernwake::ui {

// A quest's "go to" actions, declared by the quests library, whose go-to actions implement it.
using QuestActions = quests::IQuestActions;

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

// The story campaign as the HUD reads it, declared by the quests library, whose story chapters
// manager implements it.
using IStoryChapterTask = quests::IStoryChapterTask;
using IStoryChapter = quests::IStoryChapter;
using IStoryChaptersManager = quests::IStoryChaptersManager;
using quests::ActiveStoryTask;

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
