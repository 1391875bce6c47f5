/*
 * Draws a day's quests from one group of the balance, together with one further quest kept apart
 * from them, and carries both through saves. Construction restores the saved day, while
 * OnDayLapsed discards it and draws from the next group. Each path brings the completed count up
 * to date before making the further quest, and fills the view list once the quests exist. State
 * changes of the quests made here trigger a recount. After Release no new day is drawn, but the
 * current one can still be serialized.
 */
#include "quests/daily_quests_manager.h"

#include <algorithm>
#include <string>

#include "app/device/record_reads.h"
#include "foundation/collections/list_operations.h"
#include "host/core/log.h"

namespace fernwake::quests {

using persistence::StorageDictionary;

namespace {
constexpr std::string_view kOwner = "DailyQuestsManager";
}

DailyQuestsManager::DailyQuestsManager(const StorageDictionary& storage,
                                       const app::DailyQuestsManagerProperties& properties, QuestFactory& questFactory,
                                       economy::GameStats& gameStats, foundation::IRandomProvider* randomProvider)
    : _properties(properties),
      _questFactory(questFactory),
      _gameStats(gameStats),
      _randomProvider(randomProvider),
      _dailyQuestGroupIndex(app::records::ReadOptional<int32_t>(storage, DailyQuestGroupIndexKey, kOwner)) {
  if (_properties.AllQuestGroupProperties().empty())
    host::EngineLog::Error("DailyQuestsManager: the balance holds no \"questGroup\" record; no daily quests are drawn.");

  if (std::optional<StorageDictionary> saved = app::records::OptionalChild(storage, DailyQuestsKey, kOwner)) {
    for (const auto& [identifier, value] : *saved->InternalDictionary()) {
      const app::DailyQuestProperties* record = _properties.GetDailyQuestProperties(identifier);
      if (record == nullptr) {
        // The balance may bring the record back; until the day ends the entry stays as it was.
        _keptEntries.emplace_back(identifier, value);
        continue;
      }
      StorageDictionary questStorage;
      // A value that is not a dictionary is logged, and its quest is then created from empty
      // storage, as a new one would be.
      if (const persistence::SaveValue::MapPtr* map = value.MapHandle(); map != nullptr && *map)
        questStorage = StorageDictionary(*map);
      else
        app::records::LogBadValue(kOwner, "The daily quest '" + identifier + "' is not a dictionary.");
      if (std::unique_ptr<Quest> quest = CreateQuest(questStorage, *record, foundation::QuestProgressOriginType::Current))
        _dailyQuests.push_back(std::move(quest));
    }
  }
  // Needed here because restoring a quest reports no state change to this manager. It precedes the
  // next quest so that a progressor following this statistic starts from the restored day's count.
  UpdateCompletedToday();
  // A missing child gives a new quest.
  StorageDictionary all;
  if (std::optional<StorageDictionary> saved = app::records::OptionalChild(storage, AllDailyQuestsQuestKey, kOwner))
    all = *saved;
  _allDailyQuestsQuest =
      CreateQuest(all, _properties.AllDailyQuestsQuestTargetProperties(), foundation::QuestProgressOriginType::Zero);
  // Covers the day's quests only; the further quest is never an entry in the list.
  ListQuests();
}

DailyQuestsManager::~DailyQuestsManager() { Release(); }

void DailyQuestsManager::Release() {
  // The quests stay listed, so that a save after the release still holds the day.
  _released = true;
  // Goes first, so nothing that happens while the quests let go of their statistics can change the
  // completed count.
  _subscriptions.clear();
  for (const std::unique_ptr<Quest>& quest : _dailyQuests) quest->Release();
  if (_allDailyQuestsQuest) _allDailyQuestsQuest->Release();
}

// Gives null when the factory makes no quest, so callers must test the result. The handler is
// attached after creation: the state a quest starts in is not reported, and callers run
// UpdateCompletedToday themselves.
std::unique_ptr<Quest> DailyQuestsManager::CreateQuest(StorageDictionary& storage,
                                                       const app::SingleQuestProperties& record,
                                                       foundation::QuestProgressOriginType origin) {
  std::unique_ptr<Quest> quest =
      _questFactory.CreateQuest(storage, &record, origin, foundation::VideoSource::DoubleDailyQuestReward);
  if (quest)
    _subscriptions.emplace_back(quest->StateChangedEvent,
                                StateSubscription::Handler{this, &DailyQuestsManager::OnQuestStateChanged});
  return quest;
}

void DailyQuestsManager::ListQuests() {
  _listed.clear();
  _entries.clear();
  for (const std::unique_ptr<Quest>& quest : _dailyQuests) {
    // The list holds raw pointers into the entries. Each entry is its own heap object, so the
    // pointers stay good while the vector grows.
    _entries.push_back(std::make_unique<QuestListEntry>(*quest));
    _listed.push_back(_entries.back().get());
  }
}

// Takes things down in order of dependence: list pointers, then the entries built on the quests,
// then the subscriptions to their events, and the quests last. Kept entries go too, since they
// belong to the day that ended.
void DailyQuestsManager::ClearQuests() {
  _listed.clear();
  _entries.clear();
  _subscriptions.clear();
  for (const std::unique_ptr<Quest>& quest : _dailyQuests) quest->Release();
  _dailyQuests.clear();
  if (_allDailyQuestsQuest) _allDailyQuestsQuest->Release();
  _allDailyQuestsQuest.reset();
  _keptEntries.clear();
}

void DailyQuestsManager::OnDayLapsed() {
  if (_released) return;
  ClearQuests();
  const std::vector<app::QuestGroupProperties>& groups = _properties.AllQuestGroupProperties();
  // The old day is already cleared, so the count is refreshed and listeners are told of an empty
  // day. The group index stays as it was.
  if (groups.empty()) {
    UpdateCompletedToday();
    DailyQuestsChangedEvent.Raise();
    return;
  }
  const int32_t last = static_cast<int32_t>(groups.size()) - 1;
  // A stored index from a longer balance, or a corrupt one, lands inside the groups.
  const int32_t next = _dailyQuestGroupIndex ? std::clamp(*_dailyQuestGroupIndex, -1, last - 1) + 1 : 0;
  _dailyQuestGroupIndex = std::clamp(next, 0, last);

  // One quest per identifier: the save holds a day's quests by identifier.
  std::vector<std::string> identifiers;
  for (const std::string& identifier : groups[static_cast<size_t>(*_dailyQuestGroupIndex)].Identifiers())
    if (std::find(identifiers.begin(), identifiers.end(), identifier) == identifiers.end())
      identifiers.push_back(identifier);
  // Shuffled before the cut below, so a group with more identifiers than MaxDailyQuests offers a
  // random selection.
  foundation::ShuffleNonAlloc(identifiers, _randomProvider);

  const size_t count = std::min(identifiers.size(), static_cast<size_t>(MaxDailyQuests));
  for (size_t i = 0; i < count; ++i) {
    const app::DailyQuestProperties* record = _properties.GetDailyQuestProperties(identifiers[i]);
    // An identifier skipped here is not replaced by a later one, so a day may hold fewer quests
    // than the count.
    if (record == nullptr) continue;
    StorageDictionary fresh;
    std::unique_ptr<Quest> quest = CreateQuest(fresh, *record, foundation::QuestProgressOriginType::Current);
    if (!quest) continue;
    // Reported for newly drawn quests only; the constructor restores quests without accepting them
    // again.
    _gameStats.Quests().QuestAccepted(quest->Identifier());
    _dailyQuests.push_back(std::move(quest));
  }
  UpdateCompletedToday();
  StorageDictionary fresh;
  _allDailyQuestsQuest =
      CreateQuest(fresh, _properties.AllDailyQuestsQuestTargetProperties(), foundation::QuestProgressOriginType::Zero);
  if (_allDailyQuestsQuest) _gameStats.Quests().QuestAccepted(_allDailyQuestsQuest->Identifier());
  // Before the event, so that listeners already find the new day's list.
  ListQuests();
  DailyQuestsChangedEvent.Raise();
}

void DailyQuestsManager::UpdateCompletedToday() {
  _gameStats.Quests().DailyQuestsCompletedToday().UpdateValue(DailyQuestsCompleted());
}

// Recounts from scratch instead of adjusting by the two states, so the statistic cannot drift and
// a quest leaving the completed state is covered as well.
void DailyQuestsManager::OnQuestStateChanged(QuestState, QuestState) { UpdateCompletedToday(); }

int32_t DailyQuestsManager::CountIn(QuestState state) const {
  return static_cast<int32_t>(std::count_if(_dailyQuests.begin(), _dailyQuests.end(),
                                            [state](const std::unique_ptr<Quest>& q) { return q->State() == state; }));
}

StorageDictionary DailyQuestsManager::Serialize() const {
  StorageDictionary out;
  if (_allDailyQuestsQuest) out.Set(AllDailyQuestsQuestKey, _allDailyQuestsQuest->Serialize());
  StorageDictionary daily;
  for (const std::unique_ptr<Quest>& quest : _dailyQuests) daily.Set(quest->Identifier(), quest->Serialize());
  for (const auto& [identifier, value] : _keptEntries) {
    // A live quest's own record wins over a kept entry with the same identifier. The rest are
    // written back unchanged, which lets them survive until the day ends.
    if (daily.Contains(identifier)) continue;
    (*daily.InternalDictionary())[identifier] = value;
  }
  out.Set(DailyQuestsKey, daily);
  if (_dailyQuestGroupIndex)
    out.Set(DailyQuestGroupIndexKey, *_dailyQuestGroupIndex);
  else
    out.Remove(DailyQuestGroupIndexKey);
  return out;
}

}  // namespace fernwake::quests
