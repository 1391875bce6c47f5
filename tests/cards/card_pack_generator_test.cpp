/*
 * Drives CardPackGenerator with packs written as property text and with scripted random answers,
 * so a test knows which draw decides what. Item and its two wrappers build the text, Packs parses
 * it, and the queued numbers must match the generator's draws in order: a shuffle first, then
 * inclusion, amounts and diversity as the pack needs them. Checks look at the rewards, at the
 * number and bounds of the draws, and at the logged errors. The last test swaps the script for a
 * seeded provider and runs the shipped packs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cards/card_pack_generator.h"
#include "cards/cards_fixture.h"
#include "foundation/text/enum_extensions.h"
#include "support/scripted_random.h"

namespace fernwake::cards {
namespace {

using app::Currency;
using foundation::CardPackType;
using fernwake::testing::ScopedGlobalRandom;
using fernwake::testing::ScriptedRandom;

// Writes one reward item as property lines under owner and key, for example "Basic.Gold.type =
// rewardCurrencyItem" and "Basic.Gold.minAmount = 5". The chance stays text, so a test controls
// its exact digits. Lines in extra get the same prefix.
std::string Item(const std::string& owner, const std::string& kind, const std::string& key, const std::string& chance,
                 int min, int max, const std::vector<std::string>& extra = {}) {
  const std::string k = owner + "." + key + ".";
  std::string text = k + "type = " + kind + "\n" + k + "isEnabled = true\n" + k + "chance = " + chance + "\n" + k +
                     "minAmount = " + std::to_string(min) + "\n" + k + "maxAmount = " + std::to_string(max) + "\n";
  for (const std::string& line : extra) text += k + line + "\n";
  return text;
}
// A card item on top of Item. With both diversity bounds left at 1, the whole amount goes to a
// single card.
std::string CardItem(const std::string& owner, const std::string& key, const std::string& rarity,
                     const std::string& chance, int min, int max, int minDiversity = 1, int maxDiversity = 1) {
  return Item(owner, "rewardCardItem", key, chance, min, max,
              {"animalRarity = " + rarity, "minDiversityAmount = " + std::to_string(minDiversity),
               "maxDiversityAmount = " + std::to_string(maxDiversity)});
}
std::string BuildingItem(const std::string& owner, const std::string& key, const std::string& rarity,
                         const std::string& types, const std::string& chance, int min = 1, int max = 1) {
  return Item(owner, "rewardBuildingItem", key, chance, min, max,
              {"buildingRarity = " + rarity, "buildingType = " + types});
}

class CardPackGeneratorTest : public testing::CardsTest {
 protected:
  // Uses the shipped cards unless a list is given. An empty list is not the same as null: it means
  // that no card exists.
  CardPackGenerator Generator(const std::vector<app::CardProperties>* cards = nullptr) {
    return CardPackGenerator(Shipped().CardPackManagerProperties(), Shipped().BuildingPropertiesList(),
                             cards ? *cards : Shipped().AllCardProperties(), Shipped().AllAnimalProperties(), *game,
                             stats);
  }
  // The answers that leave a shuffle of n elements in its order.
  static std::vector<int> Identity(size_t n) {
    std::vector<int> answers;
    // A shuffle that runs from the last element down keeps its order when each position is swapped
    // with itself. For n = 4 the answers are 3, 2, 1; for n of 0 or 1 there are none.
    for (int k = static_cast<int>(n) - 1; k >= 1; --k) answers.push_back(k);
    return answers;
  }
  // Counts the buildings of every type that packs may contain. The scripts use this full count
  // even for a pack asking for one rarity and type, since the shuffle comes before that choice.
  static size_t PackBuildingCount() {
    return Shipped()
        .BuildingPropertiesList()
        .GetBuildings(foundation::BuildingAvailability::CardPack, foundation::BuildingType::AllBuildings)
        .size();
  }
  void Queue(const std::vector<int>& ints) {
    for (int v : ints) random.Ints({v});
  }
  static std::vector<std::string> BuildingKeys(const app::Reward& reward) {
    std::vector<std::string> keys;
    // Keeps the order of the reward, which the rotation test compares by position.
    for (const auto* building : reward.Buildings()) keys.push_back(building->BaseKey());
    return keys;
  }
  // EarnLevels takes a number of levels to add, so the target is turned into a difference and
  // tests go through levels in rising order.
  void ReachLevel(int level) { game->EarnLevels(level - game->Level()); }

  ScriptedRandom random;
  // Declared after random, so the scope ends while the provider it refers to still exists.
  ScopedGlobalRandom scope{random};
};

// Covers a fixed item's chance at its edges, including how many draws it costs.
TEST_F(CardPackGeneratorTest, InclusionOfAFixedItemComparesItsChanceWithOneDraw) {
  struct Case {
    const char* chance;
    std::optional<float> draw;  // none: no draw is made
    bool included;
  };
  // A chance within a tiny margin of 1 counts as certain and makes no draw. One that close to 0
  // still draws but fails even on 0.0. In between, a draw up to the chance is included, with the
  // same kind of margin: 0.5000001 passes for 0.5, while 0.6 does not.
  const Case cases[] = {
      {"1", std::nullopt, true},   {"0.9999999", std::nullopt, true}, {"0.5", 0.4f, true}, {"0.5", 0.5f, true},
      {"0.5", 0.6f, false},        {"0.5", 0.5000001f, true},         {"0", 0.0f, false},  {"0.0000001", 0.0f, false},
      {"0.001", 0.0f, true},       {"0.999", 1.0f, false},
  };
  for (const Case& c : cases) {
    const std::vector<app::CardPackProperties> packs =
        Packs("Basic.type = cardPack\n" + Item("Basic", "rewardCurrencyItem", "Gold", c.chance, 5, 5));
    random.ClearDraws();
    if (c.draw) random.Floats({*c.draw});
    // The amount is drawn only for an included item, and it is drawn even though the range is just
    // 5 to 5.
    if (c.included) random.Ints({5});
    const CardPackRewards rewards = Generator().GenerateCardPack(packs.at(0));
    EXPECT_EQ(rewards.Reward.Currencies().GetValue("Gold"), c.included ? 5 : 0) << c.chance;
    EXPECT_EQ(rewards.Reward.Currencies().Contains("Gold"), c.included) << c.chance;
    // A chance of 1 costs one draw for the amount, 0.5 with 0.4 costs two, and 0.5 with 0.6 only
    // the one for inclusion.
    const size_t expectedDraws = (c.draw ? 1u : 0u) + (c.included ? 1u : 0u);
    EXPECT_EQ(random.DrawCount(), expectedDraws) << c.chance;
  }
}

// Checks that the amount range is divided by the number of different cards and that odd ranges are
// still handled, with an error in the log.
TEST_F(CardPackGeneratorTest, CardAmountsAreSplitOverTheDiversity) {
  struct Case {
    int min, max, minDiversity, maxDiversity;
    int drawnDiversity;
    int perCardUpperBound;  // the exclusive bound of each amount draw
    bool logged;
  };
  // In the first row 10 / 3 gives 3 and 20 / 3 gives 6, so the exclusive bound is 7. The last row
  // is read as 10 to 20, which makes its bound 21.
  const Case cases[] = {
      {10, 20, 3, 3, 3, 7, false},  // 3..6 each
      {10, 20, 1, 1, 1, 21, false},
      {0, 0, 2, 2, 2, 1, false},    // an amount of 0 still makes an entry
      {10, 20, 0, 0, 0, 21, true},  // a diversity of 0 gives one card
      {20, 10, 1, 1, 1, 21, true},  // a reversed range is swapped
  };
  const size_t cards = Shipped().AllCardProperties().size();
  for (const Case& c : cases) {
    logs.Clear();
    random.ClearDraws();
    const std::vector<app::CardPackProperties> packs =
        Packs("Basic.type = cardPack\n" +
              CardItem("Basic", "common", "Common", "1", c.min, c.max, c.minDiversity, c.maxDiversity));
    // The script follows the order of the draws: the shuffle of all cards, then the diversity,
    // then one amount per copy.
    Queue(Identity(cards));
    random.Ints({c.drawnDiversity});
    // A diversity of 0 still yields one card, so at least one amount is drawn.
    const int copies = std::max(c.drawnDiversity, 1);
    // Answers with the highest amount allowed, one below the exclusive bound.
    for (int i = 0; i < copies; ++i) random.Ints({c.perCardUpperBound - 1});
    const CardPackRewards rewards = Generator().GenerateCardPack(packs.at(0));

    const std::vector<int> bounds = random.IntUpperBounds();
    ASSERT_EQ(bounds.size(), Identity(cards).size() + 1 + copies) << c.min << " " << c.minDiversity;
    // The amounts are the last draws, so their bounds are read from the end of the list.
    for (int i = 0; i < copies; ++i) EXPECT_EQ(bounds[bounds.size() - 1 - i], c.perCardUpperBound);
    // The only common card gets every copy.
    EXPECT_TRUE(rewards.Reward.Currencies().Contains("TriceratopsCard"));
    // The first row gives 3 * 6 = 18. The third gives 2 * 0 = 0, and the entry must exist all the
    // same.
    EXPECT_EQ(rewards.Reward.Currencies().GetValue("TriceratopsCard"), int64_t{copies} * (c.perCardUpperBound - 1));
    EXPECT_EQ(logs.Count(host::LogLevel::Error) > 0, c.logged) << c.min << " " << c.minDiversity;
  }
}

// The habitat won in the main reward makes its animal's card available to the legendary card item,
// here in the bonus.
TEST_F(CardPackGeneratorTest, ALegendaryHabitatBringsItsAnimalsCardInTheMainRewardAndTheBonus) {
  // An Exclusive legendary card never earned: only the habitat's path can give it.
  const std::vector<app::CardProperties> cards =
      Cards("RexCard.type = card\nRexCard.stringReference = r\nRexCard.animalType = TyrannosaurusRex\n"
            "RexCard.unlockLevel = 1\nRexCard.purchaseCosts = []\nRexCard.sellValue = CardDust,1\n"
            "RexCard.availabilityType = Exclusive\n");
  ReachLevel(6);  // the legendary habitat unlocks at 8, two levels above
  const std::vector<app::CardPackProperties> packs = Packs(
      "Wild.type = cardPack\nWild.hasBonusReward = true\n" +
      BuildingItem("Wild", "legendaryHabitat", "Legendary", "Habitat", "1") +
      CardItem("Wild", "legendaryCards", "Legendary", "0.5", 2, 4, 3, 3));
  // Only the building shuffle needs answers here; the habitat has a chance of 1 and so takes no
  // inclusion draw.
  Queue(Identity(PackBuildingCount()));
  random.Floats({0.9f});  // main: the card item stays out
  random.Ints({1});       // one habitat
  // Bonus: both items in, the shuffle keeps them, and the card item (second) is picked.
  random.Floats({0.1f});
  random.Ints({1, 1, 3});  // shuffle of two, pick index 1, then the full amount range [2, 4]
  const CardPackRewards rewards = Generator(&cards).GenerateCardPack(packs.at(0));

  EXPECT_EQ(BuildingKeys(rewards.Reward), std::vector<std::string>{"tyrannosaurusRexHabitat"});
  // The draw of 0.9 kept the card item out of the main reward, so the card can appear only in the
  // bonus.
  EXPECT_FALSE(rewards.Reward.Currencies().Contains("RexCard"));
  EXPECT_EQ(rewards.BonusReward.Currencies().GetValue("RexCard"), 3);
  EXPECT_TRUE(rewards.BonusReward.Buildings().empty());
  // The bound is the full maximum of 4 plus 1. Split over a diversity of 3, it would have been 4 /
  // 3 + 1 = 2.
  EXPECT_EQ(random.IntUpperBounds().back(), 5);  // no diversity split
  EXPECT_FALSE(logs.Contains(host::LogLevel::Error, "No applicable"));
}

// With an empty card list the habitat is still given, but neither its own animal nor the normal
// choice can supply a card.
TEST_F(CardPackGeneratorTest, AHabitatAnimalWithoutACardTakesTheNormalPath) {
  const std::vector<app::CardProperties> cards;  // no card at all
  ReachLevel(6);
  const std::vector<app::CardPackProperties> packs =
      Packs("Wild.type = cardPack\n" + BuildingItem("Wild", "legendaryHabitat", "Legendary", "Habitat", "1") +
            CardItem("Wild", "legendaryCards", "Legendary", "1", 1, 1));
  // No answers are queued for a card shuffle, since an empty list has nothing to shuffle.
  Queue(Identity(PackBuildingCount()));
  random.Ints({1});
  const CardPackRewards rewards = Generator(&cards).GenerateCardPack(packs.at(0));
  EXPECT_EQ(BuildingKeys(rewards.Reward), std::vector<std::string>{"tyrannosaurusRexHabitat"});
  EXPECT_TRUE(rewards.Reward.Currencies().IsEmpty());
  // Two errors are expected: one for the habitat's animal and one for the card item that then
  // finds no candidate.
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "holds an animal without a card"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "No applicable legendaryCards reward found for Wild Pack for player level 6"));
}

// Both items match the same decorations, so the second must go on to the next candidate instead of
// repeating the first.
TEST_F(CardPackGeneratorTest, TwoBuildingItemsOfOneKindGiveTwoBuildings) {
  const std::vector<app::CardPackProperties> packs =
      Packs("Basic.type = cardPack\n" + BuildingItem("Basic", "first", "Common", "Decoration", "1") +
            BuildingItem("Basic", "second", "Common", "Decoration", "1"));
  // One building shuffle serves both items; after it comes one amount draw for each.
  Queue(Identity(PackBuildingCount()));
  random.Ints({1, 1});
  const CardPackRewards rewards = Generator().GenerateCardPack(packs.at(0));
  std::vector<std::string> keys = BuildingKeys(rewards.Reward);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0], keys[1]);
}

// Three copies from two matching decorations come out as A, B, A: the choice starts over at the
// front once the candidates run out.
TEST_F(CardPackGeneratorTest, MoreCopiesThanCandidatesRepeatInRotation) {
  const std::vector<app::CardPackProperties> packs =
      Packs("Basic.type = cardPack\n" + BuildingItem("Basic", "decorations", "Common", "Decoration", "1", 3, 3));
  Queue(Identity(PackBuildingCount()));
  random.Ints({3});
  const std::vector<std::string> keys = BuildingKeys(Generator().GenerateCardPack(packs.at(0)).Reward);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_NE(keys[0], keys[1]);
  EXPECT_EQ(keys[0], keys[2]);
}

TEST_F(CardPackGeneratorTest, ABuildingBeyondTheHigherLevelLimitIsNeverDrawn) {
  // The rare habitat unlocks at 5; with two higher levels allowed it comes from level 3 on.
  const std::vector<app::CardPackProperties> packs =
      Packs("Explore.type = cardPack\n" + BuildingItem("Explore", "rareHabitat", "Rare", "Habitat", "1"));
  // Level 2 plus the two allowed levels gives 4, below the habitat's 5, so nothing qualifies.
  ReachLevel(2);
  // The shuffle takes place even when no building fits, but no amount is drawn then, so no further
  // answer is queued.
  Queue(Identity(PackBuildingCount()));
  CardPackRewards rewards = Generator().GenerateCardPack(packs.at(0));
  EXPECT_TRUE(rewards.Reward.Buildings().empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "No applicable rareHabitat reward found for Explore Pack for max building level 4"));

  // Level 3 plus two reaches exactly 5, which shows that the limit is inclusive.
  ReachLevel(3);
  Queue(Identity(PackBuildingCount()));
  random.Ints({1});
  rewards = Generator().GenerateCardPack(packs.at(0));
  EXPECT_EQ(BuildingKeys(rewards.Reward), std::vector<std::string>{"ichthyosaurusHabitat"});
}

// The shipped packs over a fixed seed: what a player would find in each, and no item without a
// candidate at any level.
TEST_F(CardPackGeneratorTest, TheShippedPacksAlwaysFindTheirRewards) {
  // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
  foundation::SystemRandomProvider seeded(20261230);
  for (int level : {1, 5, 20}) {
    ReachLevel(level);
    // The seeded provider is passed in explicitly and takes the place of the scripted one, which
    // has no answers queued here.
    CardPackGenerator generator(Shipped().CardPackManagerProperties(), Shipped().BuildingPropertiesList(),
                                Shipped().AllCardProperties(), Shipped().AllAnimalProperties(), *game, stats, &seeded);
    for (const app::CardPackProperties& pack : Shipped().CardPackManagerProperties().AllCardPackProperties()) {
      for (int i = 0; i < 50; ++i) {
        const CardPackRewards rewards = generator.GenerateCardPack(pack);
        // Only the first of the 50 rounds is printed, as a sample for each level and pack.
        if (i == 0) {
          std::cout << "level " << level << " " << foundation::EnumExtensions::EnumName(pack.CardPackType())
                    << ": " << rewards.Reward.ToString() << "] bonus " << rewards.BonusReward.ToString() << "]\n";
        }
        EXPECT_FALSE(rewards.Reward.IsEmpty());
        // The bonus must be filled exactly when the pack declares one, so both a missing and an
        // unexpected bonus fail.
        EXPECT_EQ(rewards.BonusReward.IsEmpty(), !pack.HasBonusReward());
      }
    }
  }
  EXPECT_FALSE(logs.Contains(host::LogLevel::Error, "No applicable"));
  // Wider than the check above: errors of other kinds fail the test as well.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace fernwake::cards
