/*
 * Ties the daily and the ongoing quests to the base's day cycle. The stored day end is limited
 * before the base class receives the storage; both managers are then built from children of that
 * storage, and only after that is a lapsed day handled and the routine started. A lapse is passed
 * on to the daily quests alone.
 */
#include "quests/quests_manager.h"

#include <cstdint>
#include <string>

#include "app/device/record_reads.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::quests {

using persistence::StorageDictionary;

namespace {

constexpr std::string_view kOwner = "QuestsManager";

// A day never ends later than the coming midnight: a stored end beyond it was written under a
// clock that ran ahead, and would hold the day's quests for as long.
StorageDictionary WithDayEndAtMostTomorrow(StorageDictionary storage) {
  const std::optional<int64_t> ticks =
      app::records::ReadOptional<int64_t>(storage, app::DailyManager::EndTimeStampTicksKey, kOwner);
  if (!ticks) return storage;
  // At 15:00 UTC on the 10th this is 00:00 on the 11th: a stored end on the 12th is pulled back to
  // it, while an equal or earlier one stays.
  const int64_t latest = foundation::TrustedClock::UtcNow().Date().AddDays(1).Ticks();
  if (*ticks > latest) {
    app::records::LogBadValue(kOwner, "The stored end of day " + std::to_string(*ticks) +
                                          " lies beyond the coming midnight; the day ends then.");
    storage.Set(app::DailyManager::EndTimeStampTicksKey, latest);
  }
  return storage;
}

}  // namespace

QuestsManager::QuestsManager(StorageDictionary storage, economy::GameStats& gameStats,
                             foundation::RoutineRunner& routineRunner, QuestFactory& questFactory,
                             ICardPackManager& cardPackManager, const app::QuestsManagerProperties& properties,
                             foundation::IRandomProvider* randomProvider)
    : DailyManager(WithDayEndAtMostTomorrow(std::move(storage)), routineRunner) {
  _ongoingQuestsManager = std::make_unique<quests::OngoingQuestsManager>(
      app::records::Child(_storage, OngoingQuestsManagerKey, kOwner), properties.OngoingQuestsManagerProperties(),
      questFactory, cardPackManager);
  _dailyQuestsManager = std::make_unique<quests::DailyQuestsManager>(
      app::records::Child(_storage, DailyQuestsManagerKey, kOwner), properties.DailyQuestsManagerProperties(),
      questFactory, gameStats, randomProvider);
  // A lapse ends in OnDayLapsed, which uses _dailyQuestsManager unchecked, so the managers must
  // exist by now.
  TryLapseDay();
  StartLapseDayRoutine();
}

QuestsManager::~QuestsManager() { Release(); }

// The routine stops first so that no lapse reaches a released manager. The destructor runs this
// again after an explicit Release, so the managers' own Release must bear a second call.
void QuestsManager::Release() {
  StopLapseDayRoutine();
  if (_dailyQuestsManager) _dailyQuestsManager->Release();
  if (_ongoingQuestsManager) _ongoingQuestsManager->Release();
}

void QuestsManager::OnDayLapsed(foundation::TimeSpan) { _dailyQuestsManager->OnDayLapsed(); }

StorageDictionary QuestsManager::Serialize() {
  StorageDictionary storage = DailyManager::Serialize();
  storage.Set(OngoingQuestsManagerKey, _ongoingQuestsManager->Serialize());
  storage.Set(DailyQuestsManagerKey, _dailyQuestsManager->Serialize());
  return storage;
}

}  // namespace fernwake::quests
