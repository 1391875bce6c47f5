/*
 * Checks what the balloon factory keeps across a reload and when it refuses to make a balloon.
 * Show and collect times pass from a balloon into the data of its kind, from there into one child
 * node per kind, and back when a new factory is built on that node. The tests compare both the
 * times and the saved bytes. Damaged input or a missing record must not spoil the other kinds.
 */
#include "walkers/balloons/walker_balloon_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "persistence/savegame/save_game_serialization.h"
#include "walkers/balloons/balloon_fixture.h"

namespace fernwake::walkers {
namespace {

using app::WalkerBalloonType;
using foundation::DateTime;
using foundation::DateTimeKind;

class WalkerBalloonFactoryTest : public testing::BalloonTest {
 protected:
  // Serializes anew on each call, so comparing Bytes() with itself compares two separate saves.
  std::vector<uint8_t> Bytes() const {
    return persistence::SaveGameSerialization::ToBytes(*factory->Serialize().InternalDictionary());
  }
};

TEST_F(WalkerBalloonFactoryTest, SavesOneChildPerKindAndReadsItBack) {
  std::shared_ptr<WalkerBalloon> cash = Make(WalkerBalloonType::Cash);
  cash->Shown();
  clock.Advance(5);
  cash->Collect();
  const persistence::StorageDictionary saved = factory->Serialize();
  for (const char* kind : {"Cash", "XP", "BasicToken", "Event"}) EXPECT_TRUE(saved.Contains(kind)) << kind;
  EXPECT_FALSE(saved.Contains("VisitorQuest")) << "no record of that kind";
  EXPECT_EQ(Bytes(), Bytes()) << "a second save equals the first";

  const DateTime shownAt = clock.UtcNow().AddSeconds(-5);
  // Time moves on before the reload, so a time set to now instead of being read back would not
  // match.
  clock.Advance(100);
  Reload();
  EXPECT_EQ(factory->GetData(WalkerBalloonType::Cash)->LastShownTime(), shownAt);
  EXPECT_EQ(factory->GetData(WalkerBalloonType::Cash)->LastCollectTime(), shownAt.AddSeconds(5));
  // MinValue marks a kind that was never shown; an unreadable time falls back to it as well.
  EXPECT_EQ(factory->GetData(WalkerBalloonType::XP)->LastShownTime(), DateTime::MinValue());
}

TEST_F(WalkerBalloonFactoryTest, DamagedTimesReadSafely) {
  const DateTime now = clock.UtcNow();
  persistence::StorageDictionary node;
  // An older save's local time: read in UTC, so a daylight-saving change cannot shift a cooldown.
  const DateTime local = now.AddSeconds(-120).ToLocalTime();
  ASSERT_EQ(local.Kind(), DateTimeKind::Local);
  node.GetStorageDict("Cash").Set(WalkerBalloonData::LastShownTimeKey, local);
  // A time after now would silence the kind for years.
  node.GetStorageDict("Cash").Set(WalkerBalloonData::LastCollectTimeKey, now.AddDays(3000));
  // A value of another kind.
  node.GetStorageDict("XP").Set(WalkerBalloonData::LastShownTimeKey, std::string("yesterday"));
  // A kind that is not a node, and a child nobody knows.
  node.Set("BasicToken", 7);
  node.GetStorageDict("Unknown").Set("Keep", 1);
  // Both Cash cooldowns are 60 seconds: the show 120 seconds ago is past its own, so only the
  // collect time can hold the kind back.
  UseBalloons(testing::BalloonBalance(0, 60, 60), node);

  const WalkerBalloonData& cash = *factory->GetData(WalkerBalloonType::Cash);
  EXPECT_EQ(cash.LastShownTime(), now.AddSeconds(-120));
  EXPECT_EQ(cash.LastShownTime().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(cash.LastCollectTime(), now);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "'LastCollectTime'"));
  EXPECT_FALSE(cash.IsAvailable());
  // The future collect time was cut to now, so 0 of the 60 seconds have passed before this line
  // and exactly 60 after it, which is enough.
  clock.Advance(60);
  EXPECT_TRUE(cash.IsAvailable()) << "the damaged time holds the kind back one cooldown only";
  EXPECT_EQ(factory->GetData(WalkerBalloonType::XP)->LastShownTime(), DateTime::MinValue());
  EXPECT_EQ(factory->GetData(WalkerBalloonType::BasicToken)->LastShownTime(), DateTime::MinValue());

  // A child of no known kind is carried through the load and the save instead of being dropped.
  persistence::StorageDictionary saved = factory->Serialize();
  EXPECT_TRUE(saved.Contains("Unknown"));
  EXPECT_EQ(saved.GetStorageDict("Cash").GetDateTime(WalkerBalloonData::LastShownTimeKey, DateTime()).Kind(),
            DateTimeKind::Utc);
  EXPECT_EQ(Bytes(), Bytes());
}

// XP has a record but no group and gets no data, VisitorQuest has both but no balloon that could
// be built, and Cash shows that these failures do not spread.
TEST_F(WalkerBalloonFactoryTest, RecordsWithoutTheirGroupOrDataMakeNoBalloon) {
  UseBalloons("walkerBalloons.maxBalloons = 1\nwalkerBalloons.minSpawnDelay = 1\nwalkerBalloons.maxSpawnDelay = 1\n" +
              testing::BalloonRecord("cashBalloon", "Cash", 30, 0, 0) +
              testing::BalloonRecord("xpBalloon", "XP", 30, 0, 0) +
              testing::BalloonRecord("visitorQuestBalloon", "VisitorQuest", 30, 0, 0) +
              testing::BalloonGroup("Cash", 0) + testing::BalloonGroup("VisitorQuest", 0));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "Could not find walker balloon group type `XP` for balloon `XP`"));
  EXPECT_EQ(factory->GetData(WalkerBalloonType::XP), nullptr);
  EXPECT_EQ(Make(WalkerBalloonType::XP), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Could not find `WalkerBalloonData` for `XP`"));
  EXPECT_EQ(Make(WalkerBalloonType::VisitorQuest), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Unknown balloonType: VisitorQuest"));
  EXPECT_NE(Make(WalkerBalloonType::Cash), nullptr);
}

TEST_F(WalkerBalloonFactoryTest, ABalloonThatOutlivesItsIslandNeverExpiresIntoIt) {
  std::shared_ptr<WalkerBalloon> cash = Make(WalkerBalloonType::Cash);
  int expiries = 0;
  cash->ExpiredEvent.Subscribe([&](WalkerBalloon&) { ++expiries; });
  cash->Shown();
  factory.reset();
  // Twice the 30 seconds of show time, so the balloon would have expired if its factory were still
  // there.
  Pass(60);
  EXPECT_EQ(expiries, 0);
  // The shared pointer keeps the balloon alive, but a tap this late must pay nothing.
  cash->Collect();
  EXPECT_TRUE(earned.empty());
}

}  // namespace
}  // namespace fernwake::walkers
