/*
 * Runs one story task and keeps the saved entries that no current record uses. Quests exist only
 * while the task is Active: the constructor restores them from the save, Activate creates them
 * afresh, and Complete or Release lets them go. TryCompleteTask pays the reward but leaves the
 * state alone; its continuation is expected to lead to Complete, as the chapter's does.
 * KeptEntries and ReadStoryState serve the chapter as well.
 */
#include "quests/story_chapter_task.h"

#include <algorithm>
#include <utility>

#include "app/device/record_reads.h"
#include "app/popups/feature_popup_requests.h"
#include "app/popups/reward_popup_requests.h"
#include "app/telemetry/telemetry.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"

namespace fernwake::quests {

namespace F = foundation;
using persistence::StorageDictionary;

// The numbers of StoryState are the save format, and the range check relies on Completed being the
// highest. A missing value reads as 0; one outside the range is logged and becomes Inactive, so a
// damaged save starts over.
StoryState ReadStoryState(const StorageDictionary& storage, std::string_view owner) {
  const int32_t value = app::records::Read<int32_t>(storage, StoryStateKey, 0, owner);
  if (value < 0 || value > static_cast<int32_t>(StoryState::Completed)) {
    app::records::LogBadValue(owner, "Unknown state " + std::to_string(value) + ".");
    return StoryState::Inactive;
  }
  return static_cast<StoryState>(value);
}

KeptEntries::KeptEntries(const StorageDictionary& storage, std::string_view key, std::string_view owner) {
  if (std::optional<StorageDictionary> child = app::records::OptionalChild(storage, key, owner)) {
    _saved = child->InternalDictionary();
  }
}

// The identifier counts as claimed even when nothing usable was saved under it, because the
// claimer writes that entry itself from then on. A missing or malformed entry gives an empty
// dictionary.
StorageDictionary KeptEntries::Claim(const std::string& identifier) {
  _claimed.push_back(identifier);
  if (!_saved) return StorageDictionary();
  auto found = _saved->find(identifier);
  if (found == _saved->end()) return StorageDictionary();
  if (const persistence::SaveValue::MapPtr* map = found.value().MapHandle(); map != nullptr && *map) {
    return StorageDictionary(*map);
  }
  app::records::LogBadValue("StoryChapters", "The entry '" + identifier + "' is not a dictionary.");
  return StorageDictionary();
}

// With a, b and c saved and a and d claimed, the result holds a and d from entries, and b and c as
// they were saved.
StorageDictionary KeptEntries::WriteWith(const std::vector<std::pair<std::string, StorageDictionary>>& entries) const {
  StorageDictionary out;
  for (const auto& [key, value] : entries) out.Set(key, value);
  if (_saved) {
    // Written straight into the map so that a kept value goes back as it was, even one that is not
    // a dictionary.
    auto& map = *out.InternalDictionary();
    for (const auto& [key, value] : *_saved) {
      if (std::find(_claimed.begin(), _claimed.end(), key) != _claimed.end()) continue;
      map[key] = value;
    }
  }
  return out;
}

StoryChapterTask::StoryChapterTask(const StorageDictionary& storage, const app::StoryChapterTaskProperties& properties,
                                   QuestFactory& questFactory, economy::GameState& gameState,
                                   app::PopupManager& popupManager, const app::Properties& gameProperties,
                                   IDialogManager& dialogManager)
    : _properties(properties),
      _questFactory(questFactory),
      _gameState(gameState),
      _popupManager(popupManager),
      _gameProperties(gameProperties),
      _dialogManager(dialogManager),
      _state(ReadStoryState(storage, "StoryChapterTask")),
      _savedQuests(storage, StoryQuestsKey, "StoryChapterTask") {
  // Rebuilds quests only for a task saved as Active, and without reporting them as started a
  // second time.
  CreateQuests(false);
}

StoryChapterTask::~StoryChapterTask() {
  *_alive = false;
  ClearQuests();
}

// False without quests, hence also for a completed task, which has let go of them; callers that
// want both cases ask Completed() too. An active task with an empty quest list counts as done,
// since 0 equals 0.
bool StoryChapterTask::QuestsCompleted() const {
  if (!_quests) return false;
  return AchievedCount() == static_cast<int32_t>(_quests->size());
}

int32_t StoryChapterTask::AchievedCount() const {
  if (!_quests) return 0;
  return static_cast<int32_t>(std::count_if(_quests->begin(), _quests->end(), [](const auto& quest) {
    return quest->State() == QuestState::Achieved;
  }));
}

// A share from 0 to 1, not a percentage: 2 of 4 achieved quests give 0.5. The empty list is
// answered first to avoid dividing by zero.
float StoryChapterTask::CompletionPercentage() const {
  if (!_quests) return 0.0f;
  if (_quests->empty()) return 1.0f;
  return static_cast<float>(AchievedCount()) / static_cast<float>(_quests->size());
}

// Reads "2/4" with two of four quests achieved, and "0/0" while there are no quests.
std::string StoryChapterTask::CompletionProgress() const {
  const int32_t count = _quests ? static_cast<int32_t>(_quests->size()) : 0;
  return F::Localization::Format(F::Localization::Literal("{0}/{1}"),
                                 {F::Localization::Integer(AchievedCount()), F::Localization::Integer(count)})
      ->Translate();
}

bool StoryChapterTask::ShouldHighlightStoryChapterButton() const {
  return _properties.HighlightStoryChapterButton() && Active() && QuestsCompleted();
}

bool StoryChapterTask::CompletionPending() const {
  return _pendingReward != nullptr && _popupManager.IsPopupRequested(_pendingReward);
}

void StoryChapterTask::Activate() {
  if (_state != StoryState::Inactive) return;
  _state = StoryState::Active;
  // Dropped before the quests are created, so that a newly started task takes over no progress
  // from old entries.
  _savedQuests = KeptEntries();
  CreateQuests(true);
  app::StoryChapterAnalytics::StoryChapterTaskStarted(Identifier());
}

// The list is built aside and put in place whole before the event is raised, so listeners never
// see half of it. Until then _quests is unset and the counts read 0.
void StoryChapterTask::CreateQuests(bool reportStarted) {
  if (_state != StoryState::Active) return;
  std::vector<std::unique_ptr<StoryChapterTaskQuest>> quests;
  for (const app::StoryChapterTaskQuestProperties& record : _properties.StoryChapterTaskQuests()) {
    if (!record.Enabled()) continue;
    StorageDictionary questStorage = _savedQuests.Claim(record.Identifier());
    std::unique_ptr<StoryChapterTaskQuest> quest = _questFactory.CreateStoryChapterTaskQuest(questStorage, &record);
    // A record the factory makes no quest for is left out, so it does not count towards the quests
    // needed for completion.
    if (!quest) continue;
    if (reportStarted) app::StoryChapterAnalytics::StoryChapterTaskQuestStarted(record.Identifier());
    _stateSubscriptions.emplace_back(quest->StateChangedEvent,
                                     host::Event<QuestState, QuestState>::Handler{this, &StoryChapterTask::OnQuestStateChanged});
    _progressSubscriptions.emplace_back(quest->ProgressChangedEvent,
                                        host::Event<int64_t, int64_t>::Handler{this, &StoryChapterTask::OnQuestProgressChanged});
    quests.push_back(std::move(quest));
  }
  _quests = std::move(quests);
  QuestStateChangedEvent.Raise();
}

// The subscriptions go first, so nothing a quest raises while it is released reaches this task.
void StoryChapterTask::ClearQuests() {
  _stateSubscriptions.clear();
  _progressSubscriptions.clear();
  if (!_quests) return;
  for (auto& quest : *_quests) quest->Release();
  _quests.reset();
}

// The continuation runs at once for an empty reward, otherwise when the popup is collected.
// Nothing happens, and the continuation is dropped, while quests are open or an earlier popup is
// pending.
void StoryChapterTask::TryCompleteTask(RewardCallback continuation) {
  if (!QuestsCompleted()) return;
  // A second ask while the popup waits or shows would pay twice; one that left the queue unpaid
  // asks again.
  if (CompletionPending()) return;
  _pendingReward.reset();
  if (Reward().IsEmpty()) {
    if (continuation) continuation(Reward());
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  auto paid = std::make_shared<bool>(false);
  auto request = std::make_shared<app::ReceiveRewardPopupRequest>(
      Reward(), F::CurrenciesEarnedReason::StoryChapterTask, F::WarehouseSource::StoryChapterTask, _gameProperties,
      false,
      [this, alive, paid, continuation = std::move(continuation)](const app::Reward& reward) {
        // The popup pays once; a task gone meanwhile has nothing to continue.
        if (*paid) return;
        *paid = true;
        const auto living = alive.lock();
        if (!living || !*living) return;
        // Cleared before the continuation, which may complete this task and start the next one.
        _pendingReward.reset();
        if (continuation) continuation(reward);
      },
      true, F::RewardHeaderTitleType::Default, std::nullopt);
  _pendingReward = request;
  _popupManager.RequestInActiveSequence(std::move(request));
}

void StoryChapterTask::Complete() {
  _dialogManager.StartDialog(_properties.EndDialogIdentifier(), {});
  if (_state == StoryState::Active) {
    // Read before the quests are collected, because only quests in the Achieved state are counted
    // and Collect may move them out of it.
    const bool done = QuestsCompleted();
    // Collecting would otherwise raise this task's events once per quest; the chapter announces
    // the completion itself when Complete has returned.
    _stateSubscriptions.clear();
    _progressSubscriptions.clear();
    if (_quests) {
      for (auto& quest : *_quests) quest->Collect();
    }
    if (done) _state = StoryState::Completed;
  }
  ClearQuests();
  app::StoryChapterAnalytics::StoryChapterTaskCompleted(Identifier());
}

void StoryChapterTask::Release() { ClearQuests(); }

// Without forceOpen, a popup already requested is left as it is, and resetScrollView then has no
// effect.
void StoryChapterTask::OpenStoryChapterPopup(bool forceOpen, bool resetScrollView) {
  if (forceOpen || !_popupManager.IsPopupRequested<app::StoryChapterPopupRequest>()) {
    _popupManager.RequestSinglePopup(std::make_shared<app::StoryChapterPopupRequest>(resetScrollView));
  }
}

// Searches the records and not the running quests, so it answers in every state of the task. The
// first match wins; the pointer belongs to the properties and is null when no record matches.
const app::StoryChapterTaskQuestProperties* StoryChapterTask::GetQuestWithTutorialTrigger(
    F::TutorialSequenceType sequence) const {
  for (const app::StoryChapterTaskQuestProperties& record : _properties.StoryChapterTaskQuests()) {
    if (record.TriggerTutorial() == sequence) return &record;
  }
  return nullptr;
}

// Quest entries, the kept ones included, are written only while the task is Active; an inactive or
// completed task saves nothing but its state.
StorageDictionary StoryChapterTask::Serialize() const {
  StorageDictionary storage;
  storage.Set(StoryStateKey, static_cast<int32_t>(_state));
  if (_state == StoryState::Active) {
    std::vector<std::pair<std::string, StorageDictionary>> entries;
    if (_quests) {
      for (const auto& quest : *_quests) entries.emplace_back(quest->Identifier(), quest->Serialize());
    }
    storage.Set(StoryQuestsKey, _savedQuests.WriteWith(entries));
  }
  return storage;
}

}  // namespace fernwake::quests
