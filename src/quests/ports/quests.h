#pragma once
// The daily and ongoing quests as the HUD quest buttons and the quest popup read them. The quests
// manager implements these; the views see them through ui/ports/quests.h.
//
// Quest lists and counts come from the save and the servers: an empty list is a list like any
// other, and the views paint it empty.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/records/quest_properties.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "quests/quest_state.h"

namespace fernwake::quests {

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
  virtual app::UncollectedQuestsTutorialType UncollectedQuestsTutorialType() const = 0;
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

}  // namespace fernwake::quests
