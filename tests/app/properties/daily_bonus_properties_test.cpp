/*
 * Checks how daily bonus settings are read from balance text: milestones are filtered and sorted,
 * optional values get defaults, and a missing required key stops the build. The first two tests
 * append generated milestones to a minimal balance; the last loads the shipped one, so a bad edit
 * to that data fails here.
 */
#include "app/records/daily_bonus_properties.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/properties/property_errors.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

using fernwake::testing::MinimalBalanceText;
using fernwake::testing::WithoutKeys;

std::unique_ptr<Properties> Build(const std::string& text) {
  return std::make_unique<Properties>(PropertiesFileParser::ParsePropertyFileFormat(text), "Resources");
}

// Optional values such as the gift box and the building rarity are left out, so that a test can
// see their defaults.
std::string Milestone(const std::string& key, int day, bool enabled) {
  const std::string k = "dailyBonus." + key + ".";
  return k + "type = dailyBonusMilestone\n" + k + "enabled = " + (enabled ? "true" : "false") + "\n" + k +
         "day = " + std::to_string(day) + "\n" + k + "randomRewards = [Gold,1]\n" + k + "numberOfRewards = 1\n" + k +
         "canContainBuilding = false\n";
}

TEST(DailyBonusPropertiesTest, KeepsEnabledMilestonesOnADayByDayWithTheirDefaults) {
  // The milestone named off is disabled and zero has day 0, so both are left out, and days 9 and 4
  // come back sorted as 4 and 9.
  auto properties = Build(MinimalBalanceText() + Milestone("late", 9, true) + Milestone("off", 2, false) +
                          Milestone("zero", 0, true) + Milestone("early", 4, true));
  const DailyBonusProperties& bonus = properties->DailyBonusProperties();
  EXPECT_EQ(bonus.FinalRewardGiftBoxType(), foundation::GiftBoxType::BlueYellow);
  ASSERT_EQ(bonus.MilestonesPropertiesList().size(), 2u);
  const DailyBonusMilestoneProperties& first = bonus.MilestonesPropertiesList()[0];
  EXPECT_EQ(first.Day(), 4);
  EXPECT_EQ(bonus.MilestonesPropertiesList()[1].Day(), 9);
  EXPECT_EQ(first.GiftBoxType(), foundation::GiftBoxType::WhiteRed);
  EXPECT_EQ(first.BuildingRarity(), foundation::BuildingRarity::Common);
  EXPECT_EQ(first.BuildingType(), foundation::BuildingType::None);
  EXPECT_EQ(first.MaxHigherBuildingLevel(), 0);
  EXPECT_EQ(first.BuildingChance(), 0.0f);
}

TEST(DailyBonusPropertiesTest, RequiredKeysEndTheBuild) {
  const std::string text = MinimalBalanceText() + Milestone("m", 3, true);
  // One key is taken out at a time. A missing day is an error, whereas the day 0 above just drops
  // the milestone.
  for (const char* removed : {"dailyBonus.unlockLevel", "dailyBonus.randomDailyRewards", "dailyBonus.daySevenRewardTotal",
                              "dailyBonus.m.enabled", "dailyBonus.m.day", "dailyBonus.m.randomRewards",
                              "dailyBonus.m.numberOfRewards", "dailyBonus.m.canContainBuilding"}) {
    EXPECT_THROW(Build(WithoutKeys(text, removed)), PropertyError) << removed;
  }
}

TEST(DailyBonusPropertiesTest, TheShippedBalanceHasOrderedMilestones) {
  Properties properties(PropertiesFileParser::Providers{});
  const auto& milestones = properties.DailyBonusProperties().MilestonesPropertiesList();
  ASSERT_FALSE(milestones.empty());
  // Strictly less, so two milestones can't share a day. The assert before it keeps an empty list
  // from passing unchecked.
  for (size_t i = 1; i < milestones.size(); ++i) EXPECT_LT(milestones[i - 1].Day(), milestones[i].Day());
  EXPECT_GE(properties.DailyBonusProperties().DaySevenRewardTotal(), 1);
}

}  // namespace
}  // namespace fernwake::app
