#include "persistence/clock/time_storage.h"

#include <gtest/gtest.h>

#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::persistence {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;

TEST(TimeStorageTest, TimingRoundTripsThroughTheSaveTreeWithItsKeysAndKinds) {
  foundation::ManualTrustedClock clock(DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc));
  foundation::ScopedTrustedClock scoped(clock);
  foundation::TimeGroupRecord child;
  child.EventTimeGroupType = 3;
  child.EventScale = 2.0;
  foundation::TimingRecord record;
  record.GameGroup = foundation::TimeGroupRecord{};
  record.GameGroup->EventTimeGroups = std::vector<foundation::TimeGroupRecord>{child};
  foundation::Timing timing(record, nullptr);
  timing.SetTimeScale(foundation::DeltaTimeType::VIPGame, 2);
  clock.Advance(30);

  StorageDictionary storage;
  StorageDictionary same = WriteTimingRecord(timing.Serialize(), storage);
  EXPECT_EQ(same.InternalDictionary(), storage.InternalDictionary());  // written into the game's map
  StorageDictionary vip = storage.GetStorageDict("GameVIPGroup");
  EXPECT_EQ(vip.Get<double>("Scale", 0.0), 2.0);
  EXPECT_EQ(vip.Get<int64_t>("StartTicks", 0), timing.GetTimeGroup(foundation::DeltaTimeType::VIPGame)->StartTicks());
  EXPECT_TRUE(storage.Contains("UnscaledGroup") && storage.Contains("AnimationGroup") && storage.Contains("GameGroup"));
  std::vector<StorageDictionary> children = storage.GetStorageDict("GameGroup").GetStorageDicts("EventTimeGroups");
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].Get<int32_t>("EventTimeGroupType", -1), 3);
  EXPECT_EQ(children[0].Get<double>("EventScale", 0.0), 2.0);

  foundation::Timing again(ReadTimingRecord(storage), nullptr);
  EXPECT_DOUBLE_EQ(again.VIPGameTime(), 60.0);
  EXPECT_DOUBLE_EQ(again.GameTime(), 30.0);
}

TEST(TimeStorageTest, RoutineActionsKeepAbsentTimesAbsent) {
  foundation::RoutineActionRecord record{DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc), std::nullopt};
  StorageDictionary stored = WriteRoutineActionRecord(record);
  EXPECT_TRUE(stored.Contains("StartTime"));
  EXPECT_FALSE(stored.Contains("EndTime"));
  foundation::RoutineActionRecord back = ReadRoutineActionRecord(stored);
  EXPECT_EQ(back.StartTime, record.StartTime);
  EXPECT_EQ(back.StartTime->Kind(), DateTimeKind::Utc);
  EXPECT_FALSE(back.EndTime.has_value());
}

TEST(TimeStorageTest, AValueOfTheWrongKindIsLoggedAndReadAsMissing) {
  host::LogCapture logs;
  StorageDictionary storage;
  storage.Set("BaseTime", std::string("soon"));
  storage.Set("Scale", 2.0f);  // a float is not a double
  storage.Set("StartTicks", int64_t{42});
  foundation::TimeGroupRecord r = ReadTimeGroupRecord(storage);
  EXPECT_FALSE(r.BaseTime.has_value());
  EXPECT_FALSE(r.Scale.has_value());
  EXPECT_EQ(r.StartTicks, 42);
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[TimeStorage] Ignoring the stored 'BaseTime'"));

  StorageDictionary action;
  action.Set("EndTime", std::string("never"));
  EXPECT_FALSE(ReadRoutineActionRecord(action).EndTime.has_value());
}

}  // namespace
}  // namespace fernwake::persistence
