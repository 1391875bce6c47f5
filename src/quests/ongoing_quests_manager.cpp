/*
 * Builds the ongoing quests from the save and the balance, passes on their state changes as a
 * count, turns collected rewards into points and card packs, and writes everything back. The
 * constructor creates each quest and hooks both handlers to it; from then on the quests' own
 * events drive the points and the count. Quests, entries and listed pointers run in parallel, so a
 * change to one order must be made to all three.
 */
#include "quests/ongoing_quests_manager.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "app/device/record_reads.h"
#include "foundation/text/localization.h"
#include "host/text/culture.h"

namespace fernwake::quests {

using persistence::StorageDictionary;

namespace {
constexpr std::string_view kOwner = "OngoingQuestsManager";
}

OngoingQuestsManager::OngoingQuestsManager(const StorageDictionary& storage,
                                           const app::OngoingQuestsManagerProperties& properties,
                                           QuestFactory& questFactory, ICardPackManager& cardPackManager)
    : _properties(properties), _cardPackManager(cardPackManager), _savedQuests(storage, OngoingQuestsKey, kOwner) {
  for (const app::OngoingQuestProperties& record : _properties.AllOngoingQuestProperties()) {
    StorageDictionary questStorage = _savedQuests.Claim(record.Identifier());
    std::unique_ptr<Quest> quest = questFactory.CreateQuest(questStorage, &record);
    if (!quest) continue;
    // Subscribing comes after the factory call, so nothing raised while a quest is being built
    // reaches the handlers.
    _stateSubscriptions.emplace_back(quest->StateChangedEvent, host::Event<QuestState, QuestState>::Handler{
                                                                   this, &OngoingQuestsManager::OnQuestStateChanged});
    _rewardSubscriptions.emplace_back(quest->RewardCollectedEvent,
                                      host::Event<QuestBase&>::Handler{this, &OngoingQuestsManager::OnRewardCollected});
    _entries.push_back(std::make_unique<QuestListEntry>(*quest));
    _listed.push_back(_entries.back().get());
    // The move hands over ownership only; the quest's address stays, so the entry and the
    // subscriptions made above still refer to it.
    _ongoingQuests.push_back(std::move(quest));
  }
  _collectedPoints = app::records::Read<int32_t>(storage, CollectedPointsKey, 0, kOwner);
  _hadUncollectedQuestAtStart = OngoingQuestsAchievedCount() > 0;
}

OngoingQuestsManager::~OngoingQuestsManager() { Release(); }

// Handlers go first so that nothing the quests raise while letting go reaches this object. The
// quests stay in the list, and the destructor calls this again after an explicit release.
void OngoingQuestsManager::Release() {
  _stateSubscriptions.clear();
  _rewardSubscriptions.clear();
  for (const std::unique_ptr<Quest>& quest : _ongoingQuests) quest->Release();
}

int32_t OngoingQuestsManager::OngoingQuestsAchievedCount() const {
  return static_cast<int32_t>(std::count_if(_ongoingQuests.begin(), _ongoingQuests.end(), [](const auto& quest) {
    return quest->State() == QuestState::Achieved;
  }));
}

// Counts afresh and raises on every state change, even one that leaves the count as it was.
void OngoingQuestsManager::OnQuestStateChanged(QuestState, QuestState) {
  AchievedQuestCountChangedEvent.Raise(OngoingQuestsAchievedCount());
}

// With 100 required, a pot of 90 and a record worth 30, the sum is 120: one pack opens and 20
// stay. A sum of 250 also opens one pack and keeps 150.
void OngoingQuestsManager::OnRewardCollected(QuestBase& quest) {
  if (const auto* record = dynamic_cast<const app::OngoingQuestProperties*>(&quest.Properties())) {
    // A pot at the top of its range stays there rather than wrap.
    const int64_t sum = static_cast<int64_t>(_collectedPoints) + record->Points();
    _collectedPoints = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
  }
  const int32_t required = _properties.PointsRequiredForReward();
  if (_collectedPoints >= required) {
    _cardPackManager.OpenChallengesCardPack();
    _collectedPoints = static_cast<int32_t>(static_cast<int64_t>(_collectedPoints) - required);
  }
  QuestCollectedEvent.Raise();
}

void OngoingQuestsManager::TrySortQuests() {
  if (_properties.UncollectedQuestsTutorialType() != app::UncollectedQuestsTutorialType::SortList) return;
  const foundation::Localization::CulturePtr culture = foundation::Localization::CurrentCulture();
  const host::Cultures::TextComparison compare = host::Cultures::Comparison(culture ? culture->Info().name : "");
  std::stable_sort(_ongoingQuests.begin(), _ongoingQuests.end(), [&compare](const auto& a, const auto& b) {
    const float pa = a->ProgressPercent();
    const float pb = b->ProgressPercent();
    if (pa != pb) return pa > pb;
    const std::string& ia = a->Identifier();
    const std::string& ib = b->Identifier();
    // At equal progress, length before text puts quest_9 ahead of quest_10, which a plain text
    // comparison could reverse.
    if (ia.size() != ib.size()) return ia.size() < ib.size();
    return compare(ia, ib) < 0;
  });
  // The entries stay (views follow them); only their order follows the quests'.
  std::vector<std::unique_ptr<QuestListEntry>> sorted;
  for (const std::unique_ptr<Quest>& quest : _ongoingQuests) {
    // Entries already moved out are null, hence the check before Model().
    auto found = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e && &e->Model() == quest.get(); });
    sorted.push_back(std::move(*found));
  }
  _entries = std::move(sorted);
  // Refilled in place, since OngoingQuests() hands out a reference to this vector.
  _listed.clear();
  for (const auto& entry : _entries) _listed.push_back(entry.get());
}

StorageDictionary OngoingQuestsManager::Serialize() const {
  std::vector<std::pair<std::string, StorageDictionary>> entries;
  entries.reserve(_ongoingQuests.size());
  // Saved in the present list order, but the constructor goes by the balance, so a sort does not
  // outlast a reload.
  for (const std::unique_ptr<Quest>& quest : _ongoingQuests) entries.emplace_back(quest->Identifier(), quest->Serialize());
  StorageDictionary out;
  out.Set(OngoingQuestsKey, _savedQuests.WriteWith(entries));
  out.Set(CollectedPointsKey, _collectedPoints);
  return out;
}

}  // namespace fernwake::quests
