/*
 * Parses the text of a test event into its properties record and checks what comes out:
 * milestones, rewards, gold pass frames, boosts and spawn rewards. The tests start from the
 * required lines, join their own to them and hand all to Parse. What goes wrong is reported in two
 * ways: a missing required key gives no record at all, while a doubtful value is logged and the
 * record is still made. The log capture is therefore checked along with the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"
#include "milestones/test_milestones_kind.h"

namespace fernwake::milestones {
namespace {

using testing::EventLines;
using testing::Join;
using testing::MilestoneLines;
using testing::RequiredLines;
using testing::TestMilestonesEventProperties;

class MilestonesEventPropertiesTest : public ::testing::Test {
 protected:
  // Returns null when a required key is missing. The error text is cleared first, so a message
  // printed by an assertion belongs to the latest call.
  std::shared_ptr<const TestMilestonesEventProperties> Parse(const std::vector<std::string>& lines) {
    error.clear();
    return ParseMilestonesEventProperties<TestMilestonesEventProperties>(
        lines, balance->BuildingPropertiesList(), TestMilestonesEventProperties::RootGroupKey,
        "TestMilestonesEventProperties", error);
  }

  // Holds a small balance with one added building, "bench". Building rewards are looked up in it,
  // so "bench" is found and a key such as "nowhere" is not.
  std::unique_ptr<app::Properties> balance = std::make_unique<app::Properties>(
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText() +
                                                         fernwake::testing::DecorationRecordText("bench")),
      "Resources");
  std::string error;
  // Declared after the balance and so constructed after its text has been parsed.
  host::LogCapture logs;
};

// Three milestones cover the cases: one with currencies and a price, one with a building and no
// price, and one with an unknown building and a price of 0.
TEST_F(MilestonesEventPropertiesTest, ReadsTheEventWithItsMilestonesRewardsAndDefaults) {
  auto properties = Parse(Join({RequiredLines("0.25"),
                                MilestoneLines("m1", 10, "[Gold,5]", "[Cash,100]", 4),
                                MilestoneLines("m2", 20, "", ""),
                                EventLines({"m2.freeBuildingReward = bench", "m3.type = milestonesEventMilestone",
                                            "m3.milestone = 30", "m3.goldPassBuildingReward = nowhere",
                                            "m3.skipGoldCost = 0",
                                            "spawn.type = actionBasedEventReward", "spawn.actionType = CollectProfit",
                                            "spawn.reward = ZovUzidEventPoint,3", "spawn.minSpawnChance = 0.1",
                                            "spawn.maxSpawnChance = 0.5"})}));
  ASSERT_NE(properties, nullptr) << error;
  // The price is compared as a decimal, without the rounding a floating-point value would bring
  // in.
  EXPECT_EQ(properties->MilestoneCurrencyToGoldPrice(), foundation::decimal::Parse("0.25").value());
  EXPECT_TRUE(properties->CanSkipMilestones());
  EXPECT_EQ(properties->MilestonesEventType(), MilestonesEventType::ZovUzidDefault);
  EXPECT_EQ(properties->GoldPassProperties().IAPGameProductName(), "test_gold_pass");
  // The text has no boosts node, which is told by a null and not by an empty record.
  EXPECT_EQ(properties->MilestonesEventBoostsProperties(), nullptr);

  const auto& milestones = properties->Milestones();
  ASSERT_EQ(milestones.size(), 3u);
  // The identifier is the root key and the milestone's own key joined by a dot, the same form the
  // logs use.
  EXPECT_EQ(milestones[0].Identifier(), "testMilestonesEvent.m1");
  EXPECT_EQ(milestones[0].FreeReward().Currencies().GetValue("Gold"), 5);
  EXPECT_EQ(milestones[0].GoldPassReward().Currencies().GetValue("Cash"), 100);
  EXPECT_EQ(milestones[0].SkipCost(), app::Currency::GoldCurrency(4));
  // A building reward by its base key; none for a missing price.
  ASSERT_EQ(milestones[1].FreeReward().Buildings().size(), 1u);
  EXPECT_TRUE(milestones[1].GoldPassReward().IsEmpty());
  EXPECT_FALSE(milestones[1].SkipCost().IsValid());
  // An unknown building only warns, and leaves the reward empty; a price of 0 is no price.
  EXPECT_TRUE(milestones[2].GoldPassReward().IsEmpty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning,
                            "Could not find building \"nowhere\" for testMilestonesEvent.m3"));
  EXPECT_FALSE(milestones[2].SkipCost().IsValid());

  // The spawn entry sits under the same root as the milestones and is told apart by its type line,
  // so it must appear here and not among the three milestones.
  ASSERT_EQ(properties->ActionBasedRewards().size(), 1u);
  const auto& spawn = properties->ActionBasedRewards().front();
  EXPECT_EQ(spawn.ActionType(), foundation::ActionType::CollectProfit);
  EXPECT_EQ(spawn.Reward(), app::Currency("ZovUzidEventPoint", 3));
  EXPECT_FLOAT_EQ(spawn.MinSpawnChance(), 0.1f);
  EXPECT_FLOAT_EQ(spawn.MaxSpawnChance(), 0.5f);
}

// The frames are written as 10, 2, 1, 3 and with four different types, so an order taken from the
// text or grouped by type would fail.
TEST_F(MilestonesEventPropertiesTest, OrdersTheGoldPassFramesByTheirKeysWhateverTheirKinds) {
  auto properties = Parse(Join({RequiredLines(), EventLines({
      "goldPass.frame10.type = goldPassCurrencyRewardFrameItem", "goldPass.frame10.frameSize = Large",
      "goldPass.frame10.visualStyle = Rare", "goldPass.frame10.currencyName = Gold",
      "goldPass.frame2.type = goldPassBuildingRewardFrameItem", "goldPass.frame2.frameSize = Small",
      "goldPass.frame2.visualStyle = Default", "goldPass.frame2.buildingBaseKey = bench",
      "goldPass.frame1.type = goldPassCustomRewardFrameItem", "goldPass.frame1.frameSize = Medium",
      "goldPass.frame1.visualStyle = Legendary", "goldPass.frame1.bannerLocalizationKey = banner",
      "goldPass.frame1.customImageNameKey = image",
      "goldPass.frame3.type = goldPassBoostRewardFrameItem", "goldPass.frame3.frameSize = Small",
      "goldPass.frame3.visualStyle = Default"})}));
  ASSERT_NE(properties, nullptr) << error;
  std::vector<std::string> keys;
  for (const auto& frame : properties->GoldPassProperties().GoldPassFrames()) keys.push_back(frame->BaseKey());
  // The keys are ordered as text, not as numbers, so "frame10" comes before "frame2". Keys need
  // leading zeros if they are to follow their numbers.
  EXPECT_EQ(keys, (std::vector<std::string>{"frame1", "frame10", "frame2", "frame3"}));
  // The frames are held by their base type. The first one by key is the custom frame, although the
  // text names it third.
  auto* custom = dynamic_cast<const GoldPassCustomFrameProperties*>(properties->GoldPassProperties().GoldPassFrames()[0].get());
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->FrameSize(), GoldPassFrameViewSize::Medium);
  EXPECT_EQ(custom->CustomImageNameKey(), "image");
}

TEST_F(MilestonesEventPropertiesTest, ReadsTheBoostsOnlyWhenTheirNodeIsThere) {
  // The boost gives its type and length but neither a multiplier nor a reward, and the node has no
  // daily maximum, so the defaults of all three show.
  auto properties = Parse(Join({RequiredLines(), EventLines({
      "milestonesEventBoosts.walk.type = milestonesEventBoost", "milestonesEventBoosts.walk.boostType = MilestonesEventWalkersEventCurrency",
      "milestonesEventBoosts.walk.durationInMinutes = 15"})}));
  ASSERT_NE(properties, nullptr) << error;
  const auto* boosts = properties->MilestonesEventBoostsProperties();
  ASSERT_NE(boosts, nullptr);
  // Without a daily maximum no boost can start.
  EXPECT_EQ(boosts->MaxBoostsPerDay(), 0);
  ASSERT_EQ(boosts->Boosts().size(), 1u);
  // A missing multiplier is 1, which leaves the currency unchanged, and not 0, which would wipe it
  // out.
  EXPECT_EQ(boosts->Boosts()[0].Multiplier(), 1);
  EXPECT_FALSE(boosts->Boosts()[0].Reward().IsValid());
}

TEST_F(MilestonesEventPropertiesTest, AMissingRequiredKeyIsLoggedAndGivesNoRecord) {
  struct Case {
    // The start of the key to leave out, and the message the parser must give for it. A plain
    // value and a whole nested group are reported in different words.
    const char* dropped;
    const char* message;
  };
  for (const Case& c : {Case{"milestoneCurrencyToGoldPrice",
                             "Property does not exist 'testMilestonesEvent.milestoneCurrencyToGoldPrice'"},
                        Case{"goldPass", "Nested property dictionary does not exist 'testMilestonesEvent.goldPass'"}}) {
    std::vector<std::string> lines;
    // Compares by prefix, so dropping "goldPass" removes all lines below that group and not a
    // single key.
    for (const std::string& line : RequiredLines())
      if (line.rfind(std::string("testMilestonesEvent.") + c.dropped, 0) != 0) lines.push_back(line);
    EXPECT_EQ(Parse(lines), nullptr) << c.dropped;
    // The logged text names the record type and then the full key, so the faulty line can be found
    // from the log alone.
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, std::string("Failed to parse TestMilestonesEventProperties properties:\n") + c.message))
        << c.dropped;
  }
}

TEST_F(MilestonesEventPropertiesTest, ATargetBelowTheOneBeforeIsNamedAndKept) {
  // The targets are 50, 50 and 40. The third is lower than the one before it and is logged, but it
  // stays in the list, so users of the list cannot count on rising targets.
  auto properties = Parse(Join({RequiredLines(), MilestoneLines("a", 50, "[Gold,1]", ""),
                                MilestoneLines("b", 50, "[Gold,1]", ""), MilestoneLines("c", 40, "[Gold,1]", "")}));
  ASSERT_NE(properties, nullptr) << error;
  EXPECT_EQ(properties->Milestones().size(), 3u);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "milestone 'testMilestonesEvent.c' falls below the 50"));
  // A shared target is how milestones unlock together: not an error.
  EXPECT_FALSE(logs.Contains(host::LogLevel::Error, "testMilestonesEvent.b'"));
}

}  // namespace
}  // namespace fernwake::milestones
