#pragma once
// A daily or ongoing quest as the quest views read it: its state, progress and record, and its
// events passed on as they come. An entry lives no longer than its quest; its lifetime token
// tells the views when it is gone (the day's set renewed, the manager torn down).

#include <cstdint>

#include "app/records/quest_properties.h"
#include "host/core/event_subscription.h"
#include "quests/ports/quests.h"
#include "quests/quest.h"

namespace fernwake::quests {

// The balance record behind a listed quest.
class QuestRecordRef final : public IQuestProperties {
 public:
  explicit QuestRecordRef(const app::QuestProperties& record) : _record(record) {}
  const app::QuestProperties& Record() const { return _record; }

 private:
  const app::QuestProperties& _record;
};

class QuestListEntry final : public IQuest {
 public:
  explicit QuestListEntry(Quest& quest)
      : _quest(quest),
        _record(quest.Properties()),
        _state(quest.StateChangedEvent, StateHandler{this, &QuestListEntry::OnStateChanged}),
        _progress(quest.ProgressChangedEvent, ProgressHandler{this, &QuestListEntry::OnProgressChanged}) {}
  QuestListEntry(const QuestListEntry&) = delete;
  QuestListEntry& operator=(const QuestListEntry&) = delete;

  QuestState State() const override { return _quest.State(); }
  float ProgressPercent() const override { return _quest.ProgressPercent(); }
  const IQuestProperties& Properties() const override { return _record; }
  Quest& Model() const { return _quest; }

 private:
  using StateHandler = host::Event<QuestState, QuestState>::Handler;
  using ProgressHandler = host::Event<int64_t, int64_t>::Handler;

  void OnStateChanged(QuestState previous, QuestState current) { StateChangedEvent.Raise(previous, current); }
  void OnProgressChanged(int64_t previous, int64_t current) { ProgressChangedEvent.Raise(previous, current); }

  Quest& _quest;
  QuestRecordRef _record;
  host::EventSubscription<QuestState, QuestState> _state;
  host::EventSubscription<int64_t, int64_t> _progress;
};

}  // namespace fernwake::quests
