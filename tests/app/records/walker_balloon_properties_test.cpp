/*
 * Checks how walker balloon records and their groups are read from balance text. One test
 * validates the relations between records in the shipped balance, and another shows that a balance
 * with no balloons is valid. The rest build the spawner record directly from small trees made by
 * the two text helpers. They pin the file order, the record class chosen for each kind, and the
 * line between input that throws and input that is corrected with a log entry.
 */
#include "app/records/walker_balloon_properties.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

// Puts the three spawner settings in front of the given lines, so each test needs to write only
// its balloons and groups.
std::unique_ptr<PropertyDictionary> BalloonTree(const std::string& text) {
  return PropertiesFileParser::ParsePropertyFileFormat(
      "walkerBalloons.maxBalloons = 3\nwalkerBalloons.minSpawnDelay = 30\nwalkerBalloons.maxSpawnDelay = 90\n" + text);
}

// Writes the six common lines of one balloon, with the type used for both the kind and the group.
// The extra text is appended as it stands: its lines need the full key, such as
// basicTokenBalloon.minBasicTokens, and a closing newline, because callers join further records
// behind it.
std::string Balloon(const std::string& key, const std::string& type, const std::string& extra = {}) {
  const std::string k = key + ".";
  return k + "type = walkerBalloon\n" + k + "balloonType = " + type + "\n" + k + "groupType = " + type + "\n" + k +
         "showDuration = 30\n" + k + "cooldownAfterClickSeconds = 60\n" + k + "cooldownAfterShowSeconds = 90\n" + extra;
}

TEST(WalkerBalloonPropertiesTest, TheShippedBalanceHasEveryKindInItsGroup) {
  const Properties properties(PropertiesFileParser::ParsePropertyFileFormat(
                                  *host::Resources::LoadText("fern.objects.properties")),
                              "Resources");
  const WalkerBalloonSpawnerProperties& balloons = properties.WalkerBalloonSpawnerProperties();
  EXPECT_GT(balloons.MaxBalloons(), 0);
  EXPECT_GT(balloons.MinSpawnDelay(), 0.0f);
  // Equal delays are allowed; only a minimum above the maximum fails.
  EXPECT_LE(balloons.MinSpawnDelay(), balloons.MaxSpawnDelay());
  std::set<WalkerBalloonType> groups;
  for (const WalkerBalloonGroupProperties& group : balloons.AllWalkerBalloonGroupProperties()) {
    // The insert reports false for a type already in the set, so a second record for the same
    // group fails here. The set filled by this loop is also what the balloon loop below looks its
    // groups up in, so this loop has to run first.
    EXPECT_TRUE(groups.insert(group.GroupType()).second) << "one group record per group";
    // Zero is a valid limit for a group.
    EXPECT_GE(group.MaxSimultaneousVisible(), 0);
  }
  std::set<WalkerBalloonType> kinds;
  for (const WalkerBalloonProperties* balloon : balloons.AllWalkerBalloonProperties()) {
    SCOPED_TRACE(balloon->BaseKey());
    EXPECT_TRUE(kinds.insert(balloon->BalloonType()).second) << "one record per kind";
    EXPECT_TRUE(groups.contains(balloon->GroupType()));
    EXPECT_GT(balloon->ShowDurationSeconds(), 0);
    EXPECT_GE(balloon->CooldownAfterClickSeconds(), 0);
    EXPECT_GE(balloon->CooldownAfterShowSeconds(), 0);
  }
  // Together with the uniqueness check in the loop, this means exactly five balloon records, each
  // of a different kind.
  EXPECT_EQ(kinds.size(), 5u);
  // The two kinds with a record class of their own are built as it.
  const auto find = [&](WalkerBalloonType type) -> const WalkerBalloonProperties* {
    for (const WalkerBalloonProperties* balloon : balloons.AllWalkerBalloonProperties())
      if (balloon->BalloonType() == type) return balloon;
    return nullptr;
  };
  // The search returns null for a kind without a record, and a dynamic_cast of null is null again.
  // A missing record and a record of the wrong class therefore both stop at the assertion, before
  // the pointer is used.
  const auto* tokens = dynamic_cast<const BasicTokenBalloonProperties*>(find(WalkerBalloonType::BasicToken));
  ASSERT_NE(tokens, nullptr);
  EXPECT_GE(tokens->MinBasicTokenAmount(), 1);
  EXPECT_LE(tokens->MinBasicTokenAmount(), tokens->MaxBasicTokenAmount());
  EXPECT_NE(dynamic_cast<const VisitorQuestWalkerBalloonProperties*>(find(WalkerBalloonType::VisitorQuest)), nullptr);
}

TEST(WalkerBalloonPropertiesTest, TheSmallestBalanceHasNoBalloons) {
  const Properties properties(PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()),
                              "Resources");
  EXPECT_TRUE(properties.WalkerBalloonSpawnerProperties().AllWalkerBalloonProperties().empty());
  EXPECT_TRUE(properties.WalkerBalloonSpawnerProperties().AllWalkerBalloonGroupProperties().empty());
}

TEST(WalkerBalloonPropertiesTest, RecordsKeepFileOrderAndTheirKindsClass) {
  // The order XP, BasicToken, Cash is neither alphabetical nor sorted by key, so the positions
  // checked below can only come from the file order. The group record goes to a list of its own,
  // which is why three balloons are expected from four records. The XP and BasicToken balloons
  // have no group record, and loading accepts that.
  auto tree = BalloonTree(Balloon("xpBalloon", "XP") +
                          Balloon("basicTokenBalloon", "BasicToken",
                                  "basicTokenBalloon.minBasicTokens = 2\nbasicTokenBalloon.maxBasicTokens = 4\n") +
                          Balloon("cashBalloon", "Cash") + "cashGroup.type = walkerBalloonGroup\ncashGroup.groupType = Cash\n"
                          "cashGroup.maxSimultaneousVisible = 0\n");
  const WalkerBalloonSpawnerProperties balloons(*tree);
  ASSERT_EQ(balloons.AllWalkerBalloonProperties().size(), 3u);
  EXPECT_EQ(balloons.AllWalkerBalloonProperties()[0]->BaseKey(), "xpBalloon");
  EXPECT_EQ(balloons.AllWalkerBalloonProperties()[2]->BalloonType(), WalkerBalloonType::Cash);
  const auto* tokens = dynamic_cast<const BasicTokenBalloonProperties*>(balloons.AllWalkerBalloonProperties()[1]);
  ASSERT_NE(tokens, nullptr);
  EXPECT_EQ(tokens->MinBasicTokenAmount(), 2);
  EXPECT_EQ(tokens->MaxBasicTokenAmount(), 4);
  EXPECT_DOUBLE_EQ(tokens->ShowDurationSeconds(), 30.0);
  ASSERT_EQ(balloons.AllWalkerBalloonGroupProperties().size(), 1u);
  // The limit 0 is kept as written and not replaced by a default.
  EXPECT_EQ(balloons.AllWalkerBalloonGroupProperties()[0].MaxSimultaneousVisible(), 0);
  EXPECT_EQ(balloons.MaxBalloons(), 3);
  EXPECT_FLOAT_EQ(balloons.MaxSpawnDelay(), 90.0f);
}

TEST(WalkerBalloonPropertiesTest, MalformedLinesFailTheLoadOrAreReadSafelyWithALog) {
  // A required key missing, or a kind that is none, fails the balance.
  EXPECT_THROW(WalkerBalloonSpawnerProperties(*BalloonTree(
                   "cashBalloon.type = walkerBalloon\ncashBalloon.balloonType = Cash\ncashBalloon.groupType = Cash\n")),
               PropertyError);
  // The helper writes the unknown name as the balloon's kind and as its group, and the record is
  // refused instead of being skipped.
  EXPECT_THROW(WalkerBalloonSpawnerProperties(*BalloonTree(Balloon("cashBalloon", "Pizza"))), PropertyError);
  // This tree has none of the spawner's own settings, so it fails before any balloon matters.
  EXPECT_THROW(WalkerBalloonSpawnerProperties(*PropertiesFileParser::ParsePropertyFileFormat("a.b = 1\n")),
               PropertyError);
  // The six common lines are enough for other kinds, but a BasicToken balloon also requires its
  // minimum and maximum amounts.
  EXPECT_THROW(WalkerBalloonSpawnerProperties(*BalloonTree(Balloon("basicTokenBalloon", "BasicToken"))), PropertyError);

  // Values that would break the balloons are logged and read as the nearest sound one.
  host::LogCapture logs;
  // The capture above must already exist when the spawner is built, because the messages are
  // written during construction.
  auto tree = BalloonTree(
      Balloon("basicTokenBalloon", "BasicToken", "basicTokenBalloon.minBasicTokens = 5\nbasicTokenBalloon.maxBasicTokens = 2\n") +
      "xpBalloon.type = walkerBalloon\nxpBalloon.balloonType = XP\nxpBalloon.groupType = XP\nxpBalloon.showDuration = -4\n"
      "xpBalloon.cooldownAfterClickSeconds = 0\nxpBalloon.cooldownAfterShowSeconds = 0\n");
  const WalkerBalloonSpawnerProperties balloons(*tree);
  const auto* tokens = dynamic_cast<const BasicTokenBalloonProperties*>(balloons.AllWalkerBalloonProperties()[0]);
  ASSERT_NE(tokens, nullptr);
  // The minimum wins: with 5 as minimum and 2 as maximum, the maximum is raised to 5, so the range
  // is never reversed.
  EXPECT_EQ(tokens->MaxBasicTokenAmount(), 5);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "basicTokenBalloon.maxBasicTokens' (2) is below"));
  // A show duration of -4 is read as 0, and the record stays in the list.
  EXPECT_DOUBLE_EQ(balloons.AllWalkerBalloonProperties()[1]->ShowDurationSeconds(), 0.0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "xpBalloon.showDuration"));
}

}  // namespace
}  // namespace fernwake::app
