/*
 * Builds card packs from short balance texts and checks what the records make of them: the chances
 * shown to the player, which items count as rewards and in which order, the defaults, and how bad
 * records are dropped. Most tests write the text with `CurrencyItem`, turn it into records with
 * `Packs` and then look at the pack or its reward options. The last two go through the whole
 * `Properties` object instead, once with keys taken out of a minimal balance and once with the
 * default providers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/properties/property_errors.h"
#include "app/records/card_pack_properties.h"
#include "host/core/log.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

using foundation::CardPackType;

// Text of one currency reward below `owner`. The node is named after the currency, so two items of
// the same currency under one owner would share their keys. `chance` stays a string so that a case
// controls exactly what the parser reads.
std::string CurrencyItem(const std::string& owner, const std::string& currency, const std::string& chance,
                         bool enabled = true) {
  const std::string k = owner + "." + currency + ".";
  return k + "type = rewardCurrencyItem\n" + k + "isEnabled = " + (enabled ? "true" : "false") + "\n" + k +
         "chance = " + chance + "\n" + k + "minAmount = 1\n" + k + "maxAmount = 2\n";
}

// The parsed tree is destroyed on return, while the records are handed to the caller. They must
// therefore hold everything the tests read from them.
std::vector<CardPackProperties> Packs(const std::string& text) {
  const auto tree = PropertiesFileParser::ParsePropertyFileFormat(text);
  return CardPackProperties::CreateAll(*tree);
}

TEST(CardPackRewardOptionTest, DisplayChancesFollowTheWeights) {
  struct Case {
    std::vector<std::string> chances;
    std::vector<float> shown;  // of the items that made it into the list, in order
  };
  // A weight is divided by the sum of the weights: 2, 1, 1 sum to 4 and show as 0.5, 0.25, 0.25.
  // Results are cut to whole percents, so three equal weights show 0.33 each and add up to 0.99,
  // not 1.
  const std::vector<Case> cases = {
      {{"2", "1", "1"}, {0.5f, 0.25f, 0.25f}},
      {{"1", "1", "1"}, {0.33f, 0.33f, 0.33f}},
      {{"0.3", "0.7"}, {0.3f, 0.7f}},           // summing to 1: shown unchanged
      {{"0.3", "0", "0.7"}, {0.3f, 0.7f}},      // a 0 weight is left out
      {{"1", "3"}, {0.25f, 0.75f}},
      {{"0.125", "0.125", "0.25"}, {0.25f, 0.25f, 0.5f}},
  };
  // One name for each item, taken by position. A case can have at most three chances, and the
  // names must differ to keep the items apart.
  const char* names[] = {"Cash", "Gold", "XP"};
  for (const Case& c : cases) {
    std::string text = "Basic.type = cardPack\nBasic.o.type = cardPackRewardOption\n";
    for (size_t i = 0; i < c.chances.size(); ++i) text += CurrencyItem("Basic.o", names[i], c.chances[i]);
    const std::vector<CardPackProperties> packs = Packs(text);
    ASSERT_EQ(packs.size(), 1u);
    const CardPackRewardOptionProperties& option = packs[0].RewardOptions().at(0);
    const std::vector<const RewardItemProperties*> rewards = option.Rewards();
    // Has to stop the test on a mismatch, because the loop below indexes `c.shown` by the reward's
    // position.
    ASSERT_EQ(rewards.size(), c.shown.size()) << c.chances.size();
    for (size_t i = 0; i < rewards.size(); ++i) EXPECT_FLOAT_EQ(rewards[i]->ActualChance(), c.shown[i]) << i;
  }
}

// Two ways for an item to drop out are combined: a disabled item with weight 1 and an enabled one
// with weight 0. With nothing left, picking gives a null pointer, so callers have to check for it
// or ask `HasRewards` first.
TEST(CardPackRewardOptionTest, AnOptionOfDisabledOrZeroItemsHasNoRewards) {
  const std::vector<CardPackProperties> packs =
      Packs("Basic.type = cardPack\nBasic.o.type = cardPackRewardOption\n" + CurrencyItem("Basic.o", "Cash", "1", false) +
            CurrencyItem("Basic.o", "Gold", "0"));
  const CardPackRewardOptionProperties& option = packs.at(0).RewardOptions().at(0);
  EXPECT_FALSE(option.HasRewards());
  EXPECT_EQ(option.PickReward(), nullptr);
}

TEST(CardPackPropertiesTest, DefaultsAndTheOrderOfTheFixedRewards) {
  // The card item stands first in the text but comes after the building; the disabled item is out.
  const std::string text = "Wild.type = cardPack\n"
                           "Wild.cards.type = rewardCardItem\nWild.cards.isEnabled = true\nWild.cards.chance = 1\n"
                           "Wild.cards.minAmount = 1\nWild.cards.maxAmount = 2\nWild.cards.animalRarity = Rare\n"
                           "Wild.hut.type = rewardBuildingItem\nWild.hut.isEnabled = true\nWild.hut.chance = 0.5\n"
                           "Wild.hut.minAmount = 1\nWild.hut.maxAmount = 1\nWild.hut.buildingRarity = Common\n"
                           "Wild.hut.buildingType = Decoration\n" +
                           CurrencyItem("Wild", "Gold", "1") + CurrencyItem("Wild", "Cash", "1", false);
  const std::vector<CardPackProperties> packs = Packs(text);
  ASSERT_EQ(packs.size(), 1u);
  const CardPackProperties& pack = packs[0];
  EXPECT_EQ(pack.CardPackType(), CardPackType::Wild);
  // The text has no cost, product name or bonus flag, so these three checks show the defaults: an
  // invalid currency, the name "unknown" and false.
  EXPECT_FALSE(pack.Cost().IsValid());
  EXPECT_EQ(pack.IAPGameProductName(), "unknown");
  EXPECT_FALSE(pack.HasBonusReward());
  // The keys are gathered in list order, so one comparison checks both the order and the absence
  // of the disabled cash item. Kinds are grouped as buildings, cards, currencies, wherever they
  // stand in the text.
  std::vector<std::string> keys;
  for (const RewardItemProperties* item : pack.Rewards()) keys.push_back(item->Key());
  EXPECT_EQ(keys, (std::vector<std::string>{"hut", "cards", "Gold"}));
}

TEST(CardPackPropertiesTest, BadRecordsAreSkippedAndBadOptionalValuesReadAsDefaults) {
  host::LogCapture logs;
  // "Basic2" yields no pack of its own either, which leaves Basic and Explore. A value that cannot
  // be read, such as "maybe" or "lots", costs only that field: it is logged with its full key, and
  // the pack stays in the list.
  const std::vector<CardPackProperties> packs = Packs(
      "Mystery.type = cardPack\n"
      "Basic.type = cardPack\nBasic.cost = BasicToken,10\nBasic.iap = pack_basic\nBasic.hasBonusReward = maybe\n"
      "Basic2.type = cardPack\n"
      "3.type = cardPack\n"
      "Explore.type = cardPack\nExplore.cost = lots\n"
      "Basic.type = cardPack\n");
  // "Mystery" and "3" name no type; the second "Basic" node merges into the first (one key).
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].CardPackType(), CardPackType::Basic);
  EXPECT_EQ(packs[0].Cost(), Currency("BasicToken", 10));
  EXPECT_EQ(packs[0].IAPGameProductName(), "pack_basic");
  EXPECT_FALSE(packs[0].HasBonusReward());
  EXPECT_EQ(packs[1].CardPackType(), CardPackType::Explore);
  EXPECT_FALSE(packs[1].Cost().IsValid());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "'Mystery' names no card pack type"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "'3' names no card pack type"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Basic.hasBonusReward"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Explore.cost"));
}

TEST(CardPackManagerPropertiesTest, EveryKeyOfTheGroupIsRequired) {
  const std::string minimal = fernwake::testing::MinimalBalanceText();
  // Takes out one key at a time, so each has to cause the failure by itself.
  for (const char* key : {"freeCardPackRefreshTimerHours", "skipRefreshTimeLevel", "maxHigherBuildingLevel",
                          "currencySorting", "buildingSorting", "scrollableRewardsSorting", "hasCardCountViews",
                          "cardCountType", "hasRewardedInterstitial", "hasCardCarousel"}) {
    const std::string text = fernwake::testing::WithoutKeys(minimal, std::string("cardPacks.") + key);
    EXPECT_THROW(Properties(PropertiesFileParser::ParsePropertyFileFormat(text), "test"), PropertyError) << key;
  }
  // The counter-check: the untouched text loads, so the exceptions above come from the missing key
  // and not from some other gap in the minimal balance.
  EXPECT_NO_THROW(Properties(PropertiesFileParser::ParsePropertyFileFormat(minimal), "test"));
}

TEST(CardPackManagerPropertiesTest, TheShippedBalanceHasEveryPack) {
  const Properties properties{PropertiesFileParser::Providers{}};
  const CardPackManagerProperties& cardPacks = properties.CardPackManagerProperties();
  EXPECT_DOUBLE_EQ(cardPacks.FreeCardPackRefreshTimerHours(), 4.0);
  EXPECT_EQ(cardPacks.FreeCardPackSkipRefreshTimeLevel(), 3);
  EXPECT_EQ(cardPacks.MaxHigherBuildingLevel(), 2);
  EXPECT_EQ(cardPacks.CardCountViewType(), CardCountViewType::BottomLeftRows);
  ASSERT_EQ(cardPacks.AllCardPackProperties().size(), 5u);
  for (CardPackType type : {CardPackType::Free, CardPackType::Basic, CardPackType::Explore, CardPackType::Wild,
                            CardPackType::Challenge}) {
    const CardPackProperties* pack = cardPacks.GetCardPackProperties(type);
    // Stops before the pointer is used; the number printed tells which type has no pack.
    ASSERT_NE(pack, nullptr) << static_cast<int>(type);
    EXPECT_FALSE(pack->Rewards().empty());
    // Basic, Explore and Wild are the packs with a price. They must have both a token cost and a
    // product name, while Free and Challenge must have neither.
    const bool paid = type == CardPackType::Basic || type == CardPackType::Explore || type == CardPackType::Wild;
    EXPECT_EQ(pack->Cost().IsValid(), paid);
    EXPECT_EQ(pack->IAPGameProductName() != "unknown", paid);
    // An option whose items are all disabled or of weight 0 would have nothing to pick from, so
    // the shipped numbers may not contain one.
    for (const CardPackRewardOptionProperties& option : pack->RewardOptions()) EXPECT_TRUE(option.HasRewards());
  }
}

}  // namespace
}  // namespace fernwake::app
