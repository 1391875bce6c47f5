/*
 * Checks the rules behind the card popups: the order of the collection and its new-card marks,
 * what tapping a card frame leads to, the limits on a sell amount, and the card counts listed for
 * a pack. The fixture and the free helpers write small property texts, which Cards and Packs turn
 * into the records under test. Cards are earned as currencies under their own key, and that is
 * what the collection and frame rules react to. Apart from the collection test, each test runs a
 * table of cases with a trace naming the failing row.
 */
#include "views/cards/cards_popup_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/cards_fixture.h"
#include "foundation/text/enum_extensions.h"

namespace fernwake::views {
namespace {

using app::Currency;
using foundation::AnimalRarity;
using foundation::CardPackType;
using EarnedReason = foundation::CurrenciesEarnedReason;

class CardsPopupRulesTest : public cards::testing::CardsTest {
 protected:
  // A shipped species of that rarity, so the card takes the rarity from it.
  static std::string SpeciesOf(AnimalRarity rarity) {
    // The first species with the rarity wins. The throw makes a rarity with no shipped species
    // fail loudly here instead of yielding a card of the wrong rarity.
    for (const app::AnimalProperties& animal : Shipped().AllAnimalProperties())
      if (animal.AnimalRarity() == rarity) return std::string(foundation::EnumExtensions::EnumName(animal.AnimalType()));
    throw std::out_of_range("no species of the rarity");
  }
  // Builds the property lines of one card, each prefixed with its key, so texts for several cards
  // can be joined: key "C1" gives "C1.type = card" and so on. The name goes in as the string
  // reference, and the collection test sorts by it. The rarity is never written directly; it comes
  // through the species.
  static std::string CollectionCard(const std::string& key, const std::string& name, AnimalRarity rarity,
                                    int unlockLevel = 1, const std::string& availability = "AlwaysAvailable") {
    const std::string k = key + ".";
    return k + "type = card\n" + k + "stringReference = " + name + "\n" + k + "animalType = " + SpeciesOf(rarity) +
           "\n" + k + "unlockLevel = " + std::to_string(unlockLevel) + "\n" + k + "purchaseCosts = []\n" + k +
           "sellValue = CardDust,3\n" + k + "availabilityType = " + availability + "\n";
  }
  static std::vector<std::string> Keys(const CardsCollectionElements& elements) {
    std::vector<std::string> out;
    for (const auto& element : elements) out.push_back(element->Card().Identifier());
    return out;
  }
  // A held card is a currency whose key is the card's identifier, so earning one unit is enough to
  // make the card new or to count as earned.
  void Earn(const std::string& key) { game->EarnCurrencies(Currency(key, 1), EarnedReason::Unknown); }
};

TEST_F(CardsPopupRulesTest, TheCollectionRunsRarestFirstInTheCulturesNameOrderAndScrollsToTheFirstNewCard) {
  const std::vector<app::CardProperties> records =
      Cards(CollectionCard("C1", "cherry", AnimalRarity::Common) + CollectionCard("L1", "Zebu", AnimalRarity::Legendary) +
            CollectionCard("C2", "Banana", AnimalRarity::Common) + CollectionCard("R1", "mango", AnimalRarity::Rare) +
            CollectionCard("C3", "apple", AnimalRarity::Common) + CollectionCard("L2", "yak", AnimalRarity::Legendary));
  cards::CardsManager manager({}, *game, stats, records, Shipped().AllAnimalProperties());
  const CardsCollectionElements elements = MakeCardsCollectionElements(manager, host::Cultures::Comparison("en-US"));
  // The culture's order puts "apple" before "Banana", where a byte order would not.
  EXPECT_EQ(Keys(elements), (std::vector<std::string>{"L2", "L1", "R1", "C3", "C2", "C1"}));
  EXPECT_EQ(elements[0]->Size(), (host::Vector2{234.0f, 300.0f}));

  // With nothing earned no card is new, and the result must be empty rather than index 0, which
  // would be a real cell.
  EXPECT_EQ(FirstNewCardIndex(elements), std::nullopt);
  Earn("C2");
  Earn("C1");
  EXPECT_EQ(FirstNewCardIndex(elements), 4u) << "the first in the grid's order, not the balance's";

  // Only the cells an item view showed count as seen.
  elements[4]->SetSeen();
  // Marking the element comes first; this call then carries the mark over to the manager's card.
  // C2 at index 4 stops being new, so the next search lands on C1 at index 5.
  SetSeenCardsViewed(elements);
  EXPECT_FALSE(manager.FindCard("C2")->IsNew());
  EXPECT_TRUE(manager.FindCard("C1")->IsNew()) << "never scrolled into view";
  EXPECT_EQ(FirstNewCardIndex(elements), 5u);
}

TEST_F(CardsPopupRulesTest, ACardFrameOpensItsRaritysPackOrTheNoticeOfWhatUnlocksIt) {
  struct Case {
    int level;
    int unlockLevel;
    // An "AlwaysAvailable" card needs only the level, and reaching it exactly is enough (3 of 3).
    // An "Exclusive" card must also have been earned, but earning does not replace the level: at
    // level 2 of 7 the notice still names 7.
    const char* availability;
    bool earned;
    AnimalRarity rarity;
    // Set when the frame opens a pack. When empty, the notice is expected, with or without a
    // level.
    std::optional<CardPackType> contents;
    std::optional<int32_t> noticeLevel;
  };
  const Case cases[] = {
      {5, 3, "AlwaysAvailable", false, AnimalRarity::Common, CardPackType::Basic, std::nullopt},
      {3, 3, "AlwaysAvailable", false, AnimalRarity::Rare, CardPackType::Explore, std::nullopt},
      {9, 3, "Exclusive", true, AnimalRarity::Legendary, CardPackType::Wild, std::nullopt},
      {2, 3, "AlwaysAvailable", false, AnimalRarity::Common, std::nullopt, 3},
      {2, 7, "Exclusive", true, AnimalRarity::Rare, std::nullopt, 7},
      {2, 7, "Exclusive", false, AnimalRarity::Rare, std::nullopt, 7},
      // Past its level but never earned: no level to name.
      {9, 3, "Exclusive", false, AnimalRarity::Legendary, std::nullopt, std::nullopt},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Each case gets its own key because the game and stats are shared by the whole loop. With one
    // key, the card earned in the third case would still count as earned in the last.
    const std::string key = "F" + std::to_string(index++) + "Card";
    SCOPED_TRACE(key);
    const std::vector<app::CardProperties> records =
        Cards(CollectionCard(key, key, c.rarity, c.unlockLevel, c.availability));
    if (c.earned) Earn(key);
    const CardFrameAction action = CardFrameActionFor(records[0], c.rarity, c.level, stats);
    EXPECT_EQ(action.contentsOf, c.contents);
    EXPECT_EQ(action.unlockLevel, c.noticeLevel);
  }
}

TEST(SellCardAmountTest, TheAmountStaysWithinTheCardsHeldAndTheButtonsFollowIt) {
  struct Case {
    const char* step;  // "at", "plus" or "minus"
    int64_t amount;
    int64_t held;
    // The amount is first brought into 0 to held, then stepped, then kept in range. For "minus"
    // with 5 of 2 that gives 5 to 2 to 1; stepping first would give 4 and then 2. A negative held
    // count acts as zero.
    int64_t after;
    // These follow the resulting amount, not the one passed in: plus needs room below the held
    // count, while minus and confirm both need at least one card.
    bool plus, minus, confirm;
  };
  const Case cases[] = {
      {"at", 0, 0, 0, false, false, false},  {"plus", 0, 0, 0, false, false, false},
      {"minus", 0, 0, 0, false, false, false}, {"plus", 0, 3, 1, true, true, true},
      {"plus", 2, 3, 3, false, true, true},  {"plus", 3, 3, 3, false, true, true},
      {"minus", 1, 3, 0, true, false, false}, {"minus", 3, 3, 2, true, true, true},
      // Cards spent elsewhere while the popup is open: the amount drops with them.
      {"at", 5, 2, 2, false, true, true},    {"at", 5, 0, 0, false, false, false},
      {"plus", 5, 2, 2, false, true, true},  {"minus", 5, 2, 1, true, true, true},
      {"at", -4, 3, 0, true, false, false},  {"at", 1, -1, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.amount) + " of " + std::to_string(c.held));
    // Copied into a string so that the comparisons below look at the text and not at pointers. Any
    // step other than "plus" or "minus" runs as "at".
    const std::string step = c.step;
    const SellCardAmount got = step == "plus"    ? SellCardAmountPlus(c.amount, c.held)
                               : step == "minus" ? SellCardAmountMinus(c.amount, c.held)
                                                 : SellCardAmountAt(c.amount, c.held);
    EXPECT_EQ(got.amount, c.after);
    EXPECT_EQ(got.plusInteractable, c.plus);
    EXPECT_EQ(got.minusInteractable, c.minus);
    EXPECT_EQ(got.confirmInteractable, c.confirm);
  }
}

// Writes one reward item under the pack key "Basic", which must match the pack line added in the
// test loop. The rarity line is passed whole because a currency item carries a different property
// in its place.
std::string CountItem(const std::string& key, const std::string& kind, const std::string& rarityLine, int min,
                      int max) {
  const std::string k = "Basic." + key + ".";
  return k + "type = " + kind + "\n" + k + "isEnabled = true\n" + k + "chance = 1\n" + k +
         "minAmount = " + std::to_string(min) + "\n" + k + "maxAmount = " + std::to_string(max) + "\n" + k +
         rarityLine + "\n";
}
std::string CountCard(const std::string& key, const std::string& rarity, int min, int max) {
  return CountItem(key, "rewardCardItem", "animalRarity = " + rarity, min, max);
}

TEST_F(CardsPopupRulesTest, CardCountsGiveARowPerRarityTheyHaveAndOneSummedEntry) {
  using S = CardCountSprite;
  struct Case {
    std::string items;
    // A pack without card items still reports Common here, although it has no rows and no single
    // entry.
    AnimalRarity highest;
    std::vector<CardCountEntry> rows;
    // Minimums and maximums are summed separately over the rows: 2-4, 1-2 and 0-1 give 3-7. The
    // sprite follows the highest rarity alone, so a pack with only rare cards still shows
    // CommonRare.
    std::optional<CardCountEntry> single;
  };
  const Case cases[] = {
      {CountCard("a", "Common", 2, 4) + CountCard("b", "Rare", 1, 2) + CountCard("c", "Legendary", 0, 1),
       AnimalRarity::Legendary,
       {{S::Legendary, 0, 1}, {S::Rare, 1, 2}, {S::Common, 2, 4}},
       CardCountEntry{S::CommonRareLegendary, 3, 7}},
      {CountCard("a", "Common", 3, 5) + CountCard("b", "Rare", 1, 1), AnimalRarity::Rare,
       {{S::Rare, 1, 1}, {S::Common, 3, 5}},
       CardCountEntry{S::CommonRare, 4, 6}},
      {CountCard("a", "Common", 3, 5), AnimalRarity::Common, {{S::Common, 3, 5}}, CardCountEntry{S::Common, 3, 5}},
      // No rare item below the legendary one: no row from nothing, and the sum of what is there.
      {CountCard("a", "Common", 2, 3) + CountCard("b", "Legendary", 1, 1), AnimalRarity::Legendary,
       {{S::Legendary, 1, 1}, {S::Common, 2, 3}},
       CardCountEntry{S::CommonRareLegendary, 3, 4}},
      {CountCard("a", "Rare", 1, 2), AnimalRarity::Rare, {{S::Rare, 1, 2}}, CardCountEntry{S::CommonRare, 1, 2}},
      // A later item of one rarity replaces the earlier one; other kinds of item count for nothing.
      {CountCard("a", "Common", 1, 1) + CountCard("b", "Common", 4, 6) +
           CountItem("c", "rewardCurrencyItem", "minDiversityAmount = 1", 50, 90),
       AnimalRarity::Common,
       {{S::Common, 4, 6}},
       CardCountEntry{S::Common, 4, 6}},
      {CountItem("c", "rewardCurrencyItem", "minDiversityAmount = 1", 50, 90), AnimalRarity::Common, {}, std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const std::vector<app::CardPackProperties> packs = Packs("Basic.type = cardPack\n" + cases[i].items);
    // Stops the test before packs[0] is read if the text did not give exactly one pack.
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(GetHighestAnimalRarity(packs[0].Rewards()), cases[i].highest);
    const CardCountEntries entries = MakeCardCountEntries(packs[0].Rewards());
    EXPECT_EQ(entries.rows, cases[i].rows);
    EXPECT_EQ(entries.single, cases[i].single);
  }
}

}  // namespace
}  // namespace fernwake::views
