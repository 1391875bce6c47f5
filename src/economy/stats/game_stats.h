#pragma once
// The root of the player's persistent statistics: the play-day counters and the ten statistics
// parts, each on its own child of the "GameStats" node. Other subsystems raise the counters when
// something happens in the park; quests, tutorials, live-event conditions, the game API request and
// analytics read them. Built once per running game; its construction counts the start and runs the
// day check on the trusted clock's local date (a midnight passing while the game runs changes
// nothing until the next start).

#include <cstdint>
#include <memory>

#include "economy/stats/ad_stats.h"
#include "economy/stats/building_stats.h"
#include "economy/stats/card_stats.h"
#include "economy/stats/currency_stats.h"
#include "economy/stats/iap_stats.h"
#include "economy/stats/islands_stats.h"
#include "economy/stats/quest_stats.h"
#include "economy/stats/tutorial_stats.h"
#include "foundation/values/date_time.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

class GameStats final : public persistence::IStorable {
 public:
  static constexpr std::string_view StorageKey = "GameStats";
  static constexpr std::string_view FirstDateTimePlayedKey = "FirstDateTimePlayed";
  static constexpr std::string_view LastDatePlayedKey = "LastDatePlayed";
  static constexpr std::string_view DaysPlayedStreakKey = "DaysPlayedStreak";
  static constexpr std::string_view NumberOfTimesPlayedKey = "NumberOfTimesPlayed";
  static constexpr std::string_view NumberOfDaysPlayedKey = "NumberOfDaysPlayed";
  static constexpr std::string_view NumberOfDailyBonusStreaksCompletedKey = "NumberOfDailyBonusStreaksCompleted";

  // The game builds it from the user record and the balance root:
  //   GameStats(node, CurrencyAnalyticsSettings::From(user, properties.AnalyticsProperties()),
  //             CardRecords::From(properties))
  // The records must outlive the statistics.
  GameStats(persistence::StorageDictionary storage, CurrencyAnalyticsSettings analytics, CardRecords records);

  BuildingStats& Buildings() { return *_buildingStats; }
  CurrenciesSpentStats& CurrenciesSpent() { return *_currenciesSpentStats; }
  CurrenciesEarnedStats& CurrenciesEarned() { return *_currenciesEarnedStats; }
  AdStats& Ads() { return *_adStats; }
  IAPStats& IAP() { return *_iapStats; }
  IslandsStats& Islands() { return *_islandsStats; }
  QuestStats& Quests() { return *_questStats; }
  CardPackStats& CardPacks() { return *_cardPackStats; }
  TutorialStats& Tutorials() { return *_tutorialStats; }
  CardStats& Cards() { return *_cardStats; }

  TrackedPropertyReadOnly<int32_t>& DaysPlayedStreak() { return *_daysPlayedStreak; }
  TrackedPropertyReadOnly<int32_t>& NumberOfTimesPlayed() { return *_numberOfTimesPlayed; }
  int32_t NumberOfDaysPlayed() const { return _numberOfDaysPlayed; }
  int32_t NumberOfDailyBonusStreaksCompleted() const { return _numberOfDailyBonusStreaksCompleted; }
  void SetNumberOfDailyBonusStreaksCompleted(int32_t value) { _numberOfDailyBonusStreaksCompleted = value; }
  bool IsFirstSessionOfDay() const { return _isFirstSessionOfDay; }
  foundation::DateTime FirstDateTimePlayed() const { return _firstDateTimePlayed; }
  foundation::DateTime LastDatePlayed() const { return _lastDatePlayed; }

  // Time since the first play on the trusted clock; never below 0, and at most the int range.
  int32_t TotalMinutesSinceCleanGame() const;
  int32_t TotalHoursSinceCleanGame() const;
  int32_t TotalDaysSinceCleanGame() const;

  // The player level rose (the game state calls it).
  void LevelUp(int32_t newLevel, int64_t totalMinutesPlayed);
  // The daily bonus ran past its last day.
  void DailyRewardStreakCompleted();

  persistence::StorageDictionary Serialize() const override;

 private:
  void CheckDay();
  foundation::TimeSpan SinceCleanGame() const;

  persistence::StorageDictionary _storage;
  // The currency statistics read it for as long as they live.
  const CurrencyAnalyticsSettings _analytics;
  foundation::DateTime _firstDateTimePlayed;
  foundation::DateTime _lastDatePlayed;
  std::unique_ptr<BuildingStats> _buildingStats;
  std::unique_ptr<CurrenciesSpentStats> _currenciesSpentStats;
  std::unique_ptr<CurrenciesEarnedStats> _currenciesEarnedStats;
  std::unique_ptr<AdStats> _adStats;
  std::unique_ptr<IAPStats> _iapStats;
  std::unique_ptr<IslandsStats> _islandsStats;
  std::unique_ptr<QuestStats> _questStats;
  std::unique_ptr<CardPackStats> _cardPackStats;
  std::unique_ptr<TutorialStats> _tutorialStats;
  std::unique_ptr<CardStats> _cardStats;
  std::unique_ptr<TrackedIntProperty> _daysPlayedStreak;
  std::unique_ptr<TrackedIntProperty> _numberOfTimesPlayed;
  int32_t _numberOfDaysPlayed = 0;
  int32_t _numberOfDailyBonusStreaksCompleted = 0;
  bool _isFirstSessionOfDay = false;
};

}  // namespace fernwake::economy
