/*
 * Turns short property texts into card packs, runs them through OrderCardPackContents and
 * SplitCardPackContents, and compares the item keys that come back with hand-written lists. The
 * fixture's text builders write one item each, and Order flattens a pack and sorts it against
 * world, a set of pointers to buildings, animals, cards and stats. A test may swap one of those
 * pointers before it calls Order. The unlock levels expected for habitats are computed from the
 * shipped balance, so they follow its changes.
 */
#include "views/cards/card_pack_contents_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "cards/cards_fixture.h"
#include "host/core/log.h"

namespace fernwake::views {
namespace {

using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::CurrencyType;


class CardPackContentsRulesTest : public cards::testing::CardsTest {
 protected:
  // The key becomes part of the property path, so a dotted key nests the item: extra.hab2 writes
  // Basic.extra.hab2.type, which puts it inside the option extra, and the tests then see it under
  // the key hab2.
  static std::string Building(const std::string& key, const std::string& rarity, const std::string& type, float chance = 1) {
    const std::string k = "Basic." + key + ".";
    return k + "type = rewardBuildingItem\n" + k + "isEnabled = true\n" + k + "chance = " + std::to_string(chance) +
           "\n" + k + "minAmount = 1\n" + k + "maxAmount = 1\n" + k + "buildingRarity = " + rarity + "\n" + k +
           "buildingType = " + type + "\n";
  }
  static std::string CardItem(const std::string& key, const std::string& rarity, float chance = 1) {
    const std::string k = "Basic." + key + ".";
    return k + "type = rewardCardItem\n" + k + "isEnabled = true\n" + k + "chance = " + std::to_string(chance) + "\n" +
           k + "minAmount = 1\n" + k + "maxAmount = 2\n" + k + "animalRarity = " + rarity + "\n";
  }
  static std::string CurrencyItem(const std::string& key, float chance = 1) {
    const std::string k = "Basic." + key + ".";
    return k + "type = rewardCurrencyItem\n" + k + "isEnabled = true\n" + k + "chance = " + std::to_string(chance) +
           "\n" + k + "minAmount = 10\n" + k + "maxAmount = 20\n";
  }
  static std::vector<std::string> Keys(const CardPackContentItems& items) {
    std::vector<std::string> out;
    for (const auto* item : items) out.push_back(item->Key());
    return out;
  }
  // The first level at which some card-pack building of the type and rarity is unlocked.
  int32_t FirstUnlock(BuildingType type, BuildingRarity rarity) const {
    // The maximum stands for no match, so the caller must rule it out before it subtracts from the
    // result. Buildings without unlock levels are skipped, because front() needs an element.
    int32_t first = std::numeric_limits<int32_t>::max();
    for (const auto* b : applicable)
      if (foundation::EnumExtensions::HasOverlap(b->BuildingType(), type) && b->BuildingRarity() == rarity &&
          !b->UnlockLevels().empty())
        first = std::min(first, b->UnlockLevels().front());
    return first;
  }
  CardPackContentItems Order(const app::CardPackProperties& pack, const CardPackContentsSortings& sortings, int32_t level) {
    return OrderCardPackContents(AllCardPackContentItems(pack), sortings, level, world);
  }

  std::vector<const app::TARNBuildingProperties*> applicable = Shipped().BuildingPropertiesList().GetBuildings(
      foundation::BuildingAvailability::CardPack, BuildingType::AllBuildings);
  CardPackContentsWorld world{&applicable, &Shipped().AllAnimalProperties(), &Shipped().AllCardProperties(), &stats};
  host::LogCapture logs;
};

TEST_F(CardPackContentsRulesTest, TheSortingsOrderTheListAndEqualPositionsKeepTheRecordsOrder) {
  const std::vector<app::CardPackProperties> packs =
      Packs("Basic.type = cardPack\n" + CurrencyItem("Gold") + CurrencyItem("Cash") + CardItem("commons", "Common") +
            Building("deco", "Common", "Decoration") + Building("hab", "Common", "Habitat") + CurrencyItem("XP") +
            "Basic.extra.type = cardPackRewardOption\n" + Building("extra.hab2", "Common", "Habitat", 0.5f) +
            CurrencyItem("extra.Cash", 0.5f) + CardItem("extra.rares", "Rare", 0.5f));
  ASSERT_EQ(packs.size(), 1u);
  // High enough that no item is hidden for its unlock level: each expected list below holds all
  // nine items.
  const int32_t top = 1000;
  struct Case {
    const char* name;
    CardPackContentsSortings sortings;
    std::vector<std::string> keys;
  };
  // In the first case habitat has position 0 and decoration 1, and the unlisted commons, XP and
  // rares come ahead of Gold at 0 and the two Cash items at 1. In the last, commons precedes Gold
  // although the text names Gold first, so ties do not follow the text line by line; the pack's
  // own Gold, Cash and XP still come before the rares and Cash of the option extra.
  const Case cases[] = {
      // No scrollable entry: buildings by the building sorting, then currencies and cards by theirs;
      // the two habitats keep the records' order, as do the unlisted cards and XP.
      {"sortings only",
       {{CurrencyType::Gold, CurrencyType::Cash}, {BuildingType::Habitat, BuildingType::Decoration}, {}, 0},
       {"hab", "hab2", "deco", "commons", "XP", "rares", "Gold", "Cash", "Cash"}},
      // Scrollable entries go rarest first: the rare cards before the common habitats and cards.
      {"scrollable",
       {{CurrencyType::Cash}, {}, {"card", "HABITAT"}, 0},
       {"rares", "commons", "hab", "hab2", "deco", "Gold", "XP", "Cash", "Cash"}},
      // A non-card currency entry and a word that names nothing change nothing.
      {"unsupported entries",
       {{}, {}, {"Gold", "Nonsense", "Habitat"}, 0},
       {"hab", "hab2", "deco", "commons", "Gold", "Cash", "XP", "rares", "Cash"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Keys(Order(packs[0], c.sortings, top)), c.keys);
  }
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "Nonsense is not a supported BuildingType or CurrencyType."));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "Non-Card CurrencyType rewards are not yet supported"));
}

TEST_F(CardPackContentsRulesTest, ItemsAnEntryTakesVanishUntilTheyCouldBeReceived) {
  const int32_t legendaryHabitat = FirstUnlock(BuildingType::Habitat, BuildingRarity::Legendary);
  ASSERT_LT(legendaryHabitat, std::numeric_limits<int32_t>::max()) << "the shipped balance has a legendary habitat";
  // Keeps the lowest level tried below, the unlock level minus 3, at 1 or more.
  ASSERT_GT(legendaryHabitat, 3);
  const std::vector<app::CardPackProperties> packs =
      Packs("Basic.type = cardPack\n" + Building("legend", "Legendary", "Habitat") + Building("deco", "Legendary", "Decoration") +
            CardItem("legendaryCards", "Legendary") + Building("special", "Special", "Habitat"));
  ASSERT_EQ(packs.size(), 1u);
  // The last number is the margin in levels: an item shows once the level plus 2 reaches its
  // unlock level. With an unlock at 20, level 17 gives 19 and hides it, while 18 gives 20 and
  // shows it.
  const CardPackContentsSortings sortings{{}, {}, {"Habitat", "Card"}, 2};
  struct Case {
    int32_t level;
    bool legendShown;
  };
  // Shown from two levels below the first unlock on, not a level earlier.
  for (const Case& c : {Case{legendaryHabitat - 3, false}, Case{legendaryHabitat - 2, true}, Case{legendaryHabitat, true}}) {
    SCOPED_TRACE(c.level);
    const std::vector<std::string> keys = Keys(Order(packs[0], sortings, c.level));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "legend"), c.legendShown ? 1 : 0);
    // No entry names decorations: they always stay, among the rest.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "deco"), 1);
    // No card-pack habitat is Special: that item never shows.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "special"), 0);
  }
  // The level margin never wraps the level around.
  const CardPackContentsSortings huge{{}, {}, {"Habitat"}, std::numeric_limits<int32_t>::max()};
  // 10 plus 2147483647 does not fit in int32_t, so a plain 32-bit sum would overflow and could
  // turn into a large negative level that hides the item. The legend item comes first because the
  // entry takes it ahead of deco.
  EXPECT_EQ(Keys(Order(packs[0], huge, 10))[0], "legend");
}

TEST_F(CardPackContentsRulesTest, LegendaryCardsShowOnlyOnceALegendaryCardIsUnlocked) {
  // A text of its own: a legendary species whose only card unlocks at level 7.
  std::string legendarySpecies;
  for (const app::AnimalProperties& animal : Shipped().AllAnimalProperties())
    if (animal.AnimalRarity() == foundation::AnimalRarity::Legendary)
      legendarySpecies = foundation::EnumExtensions::EnumName(animal.AnimalType());
  ASSERT_FALSE(legendarySpecies.empty());
  const std::vector<app::CardProperties> records =
      Cards("L.type = card\nL.stringReference = l\nL.animalType = " + legendarySpecies +
            "\nL.unlockLevel = 7\nL.purchaseCosts = []\nL.sellValue = CardDust,3\nL.availabilityType = AlwaysAvailable\n");
  // From here the rules see this single card in place of the shipped ones; records has to outlive
  // the Order calls, as world keeps only its address.
  world.cards = &records;
  const std::vector<app::CardPackProperties> packs =
      Packs("Basic.type = cardPack\n" + CardItem("legendaryCards", "Legendary") + CurrencyItem("Cash"));
  const CardPackContentsSortings sortings{{}, {}, {"Card"}, 0};
  // With a margin of 0 the card's unlock level decides alone: 6 is one short of 7 and hides the
  // item, 7 shows it.
  EXPECT_EQ(Keys(Order(packs[0], sortings, 6)), (std::vector<std::string>{"Cash"}));
  EXPECT_EQ(Keys(Order(packs[0], sortings, 7)), (std::vector<std::string>{"legendaryCards", "Cash"}));
  // Without the entry the cards stay among the currencies, whatever the level.
  EXPECT_EQ(Keys(Order(packs[0], {{}, {}, {}, 0}, 1)), (std::vector<std::string>{"legendaryCards", "Cash"}));
}

TEST_F(CardPackContentsRulesTest, CertainItemsAreGuaranteedAndChanceItemsRare) {
  const std::vector<app::CardPackProperties> packs =
      Packs("Basic.type = cardPack\n" + CurrencyItem("Gold", 0.25f) + CurrencyItem("Cash") + CurrencyItem("XP", 0.75f));
  // The dividing line is a chance of 1, not a half: XP at 0.75 still lands among the rare items
  // next to Gold at 0.25. Both groups hold raw pointers, so packs stays in a named vector while
  // the keys are read.
  const CardPackContentGroups groups = SplitCardPackContents(AllCardPackContentItems(packs[0]));
  EXPECT_EQ(Keys(groups.guaranteed), (std::vector<std::string>{"Cash"}));
  EXPECT_EQ(Keys(groups.rare), (std::vector<std::string>{"Gold", "XP"}));
  const std::vector<app::CardPackProperties> onlyChances = Packs("Basic.type = cardPack\n" + CurrencyItem("Gold", 0.25f));
  EXPECT_TRUE(SplitCardPackContents(AllCardPackContentItems(onlyChances[0])).guaranteed.empty());
}

}  // namespace
}  // namespace fernwake::views
