/*
 * Loads the statistics parts and play-day counters from one storage node, counts the start, and
 * writes everything back into a copy of that node on Serialize. The constructor restores state
 * first and then runs the day check, which compares today with the stored last date and updates
 * the streak. Day counting uses the local date, while the time since the first play is measured in
 * UTC. Changes stay in memory until the result of Serialize is saved.
 */
#include "economy/stats/game_stats.h"

#include <cmath>
#include <limits>

#include "app/device/record_reads.h"
#include "app/telemetry/telemetry.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::economy {

using foundation::DateTime;
using foundation::TimeSpan;
using foundation::TrustedClock::Now;
using foundation::TrustedClock::UtcNow;

namespace {

constexpr std::string_view kOwner = "GameStats";

// A float count of minutes or hours as an int, rounded down; beyond the int range it stays at the
// end of the range (the conversion itself would be undefined there).
int32_t WholeUnits(float total) {
  // Written as a negation so that NaN is caught too and gives 0, along with zero and negative
  // totals. A total of 90.7 gives 90.
  if (!(total > 0.0f)) return 0;
  const float floored = std::floor(total);
  // The limit is 2^31, which a float holds exactly. The largest int, 2147483647, has no exact
  // float value, so the comparison is made against the first value that no longer fits.
  if (floored >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(floored);
}

}  // namespace

// The currency parts keep a reference to _analytics, so this object must stay at one address while
// they live, and the settings must be set before the parts are built.
GameStats::GameStats(persistence::StorageDictionary storage, CurrencyAnalyticsSettings analytics, CardRecords records)
    : _storage(std::move(storage)), _analytics(std::move(analytics)) {
  // Without a stored value the first play is now. Serialize writes it out, and later starts then
  // read that same moment.
  _firstDateTimePlayed = app::records::ReadDateTime(_storage, FirstDateTimePlayedKey, kOwner).value_or(UtcNow());
  auto child = [&](std::string_view key) { return app::records::Child(_storage, key, kOwner); };
  _buildingStats = std::make_unique<BuildingStats>(child(BuildingStats::StorageKey));
  _currenciesSpentStats = std::make_unique<CurrenciesSpentStats>(child(CurrenciesSpentStats::StorageKey), _analytics);
  _currenciesEarnedStats =
      std::make_unique<CurrenciesEarnedStats>(child(CurrenciesEarnedStats::StorageKey), _analytics, records);
  _adStats = std::make_unique<AdStats>(child(AdStats::StorageKey));
  _iapStats = std::make_unique<IAPStats>(child(IAPStats::StorageKey));
  _islandsStats = std::make_unique<IslandsStats>(child(IslandsStats::StorageKey));
  _questStats = std::make_unique<QuestStats>(child(QuestStats::StorageKey));
  _cardPackStats = std::make_unique<CardPackStats>(child(CardPackStats::StorageKey));
  _tutorialStats = std::make_unique<TutorialStats>(child(TutorialStats::StorageKey));
  _cardStats = std::make_unique<CardStats>(child(CardStats::StorageKey));
  _daysPlayedStreak = std::make_unique<TrackedIntProperty>(stored::ReadInt(_storage, DaysPlayedStreakKey, kOwner));
  _numberOfTimesPlayed =
      std::make_unique<TrackedIntProperty>(stored::ReadInt(_storage, NumberOfTimesPlayedKey, kOwner));
  _numberOfDaysPlayed = stored::ReadInt(_storage, NumberOfDaysPlayedKey, kOwner);
  _numberOfDailyBonusStreaksCompleted = stored::ReadInt(_storage, NumberOfDailyBonusStreaksCompletedKey, kOwner);
  // Must stay last: it dereferences the tracked counters created above, and a read of
  // _numberOfDaysPlayed after it would overwrite the day just counted.
  CheckDay();
}

// With the 10th stored, a start on the 11th has gap 1 and extends the streak by 1, and a start on
// the 13th has gap 3 and sets it to 0. Both count one more day played. Another start on the 10th
// raises the start counter alone.
void GameStats::CheckDay() {
  _numberOfTimesPlayed->Increment(1);
  const DateTime today = Now().Date();
  // With no stored date, today stands in for it. The gap is then 0, so the very first start counts
  // no day and leaves the streak as loaded.
  const DateTime last = app::records::ReadDateTime(_storage, LastDatePlayedKey, kOwner).value_or(today);
  const int gap = (today - last).Days();
  _lastDatePlayed = today;
  if (gap >= 1) {
    _isFirstSessionOfDay = true;
    Raise(_numberOfDaysPlayed);
    if (gap == 1)
      _daysPlayedStreak->Increment(1);
    else
      _daysPlayedStreak->UpdateValue(0);
  } else if (gap < 0) {
    // The date went backwards: the streak is reset, but no day is counted. The earlier date has
    // already become the last date, so once saved, the next gap is measured from it.
    _daysPlayedStreak->UpdateValue(0);
  }
}

TimeSpan GameStats::SinceCleanGame() const { return UtcNow() - _firstDateTimePlayed; }

// If the clock is before the first play, the span is negative and WholeUnits turns it into 0.
int32_t GameStats::TotalMinutesSinceCleanGame() const {
  return WholeUnits(static_cast<float>(SinceCleanGame().TotalMinutes()));
}
int32_t GameStats::TotalHoursSinceCleanGame() const {
  return WholeUnits(static_cast<float>(SinceCleanGame().TotalHours()));
}
// Days() is already a whole number, so it needs just the lower bound.
int32_t GameStats::TotalDaysSinceCleanGame() const { return std::max(0, SinceCleanGame().Days()); }

// Changes no statistic here; it passes the level on to both services, and the minutes played to
// the first one.
void GameStats::LevelUp(int32_t newLevel, int64_t totalMinutesPlayed) {
  app::Analytics::LevelUp(newLevel, totalMinutesPlayed);
  app::AdjustManager::LevelUp(newLevel);
}

void GameStats::DailyRewardStreakCompleted() { Raise(_numberOfDailyBonusStreaksCompleted); }

// The last date and the counters belong in the same save: with new counters and an old date, the
// next start would count the same day again. _isFirstSessionOfDay is left out because it describes
// the current run.
persistence::StorageDictionary GameStats::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(FirstDateTimePlayedKey, _firstDateTimePlayed);
  storage.Set(LastDatePlayedKey, _lastDatePlayed);
  storage.Set(BuildingStats::StorageKey, *_buildingStats);
  storage.Set(CurrenciesSpentStats::StorageKey, *_currenciesSpentStats);
  storage.Set(CurrenciesEarnedStats::StorageKey, *_currenciesEarnedStats);
  storage.Set(AdStats::StorageKey, *_adStats);
  storage.Set(IAPStats::StorageKey, *_iapStats);
  storage.Set(IslandsStats::StorageKey, *_islandsStats);
  storage.Set(QuestStats::StorageKey, *_questStats);
  storage.Set(CardPackStats::StorageKey, *_cardPackStats);
  storage.Set(TutorialStats::StorageKey, *_tutorialStats);
  storage.Set(CardStats::StorageKey, *_cardStats);
  storage.Set(DaysPlayedStreakKey, _daysPlayedStreak->Value());
  storage.Set(NumberOfTimesPlayedKey, _numberOfTimesPlayed->Value());
  storage.Set(NumberOfDaysPlayedKey, _numberOfDaysPlayed);
  storage.Set(NumberOfDailyBonusStreaksCompletedKey, _numberOfDailyBonusStreaksCompleted);
  return storage;
}

}  // namespace fernwake::economy
