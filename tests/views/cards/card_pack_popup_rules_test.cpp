/*
 * Checks the popup's rules as plain functions, with no popup or scene built: how taps and flips
 * are counted, how rewards are sorted, and which place of the overview each one gets. Card
 * rarities come in through a lookup function, here a small fixed table, so the card order does not
 * depend on the shipped cards. The building cases use real buildings of the shipped balance,
 * fetched by type and rarity. Results are mostly flattened to short strings, so a failure prints
 * names and amounts instead of addresses.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "support/shipped_services.h"
#include "views/cards/card_pack_popup_rules.h"

namespace fernwake::views {
namespace {

using foundation::AnimalRarity;
using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::CurrencyType;
using Kind = CardPackOverviewEntry::Kind;

// Cards by name with a made-up rarity; "LostCard" has no records.
CardRarityLookup FakeRarities() {
  // The empty result comes back for LostCard as well as for plain currencies such as Gold, so the
  // lookup alone does not tell the two apart. The table is static: it is built at the first lookup
  // and shared by the copies of this lambda.
  return [](const std::string& name) -> std::optional<AnimalRarity> {
    static const std::map<std::string, AnimalRarity> rarities = {
        {"OwlCard", AnimalRarity::Common}, {"FoxCard", AnimalRarity::Common},
        {"LynxCard", AnimalRarity::Rare},  {"BearCard", AnimalRarity::Rare},
        {"WolfCard", AnimalRarity::Legendary}};
    const auto it = rarities.find(name);
    if (it == rarities.end()) return std::nullopt;
    return it->second;
  };
}

std::vector<std::string> Names(const std::vector<app::Currency>& currencies) {
  std::vector<std::string> names;
  for (const app::Currency& c : currencies) names.push_back(c.Name() + ":" + std::to_string(c.Value()));
  return names;
}

TEST(CardPackOpeningRulesTest, TapsCountToFourAndNotDuringTheDelay) {
  struct Case {
    int32_t tapped;
    bool routineRunning;
    std::optional<int32_t> next;
  };
  // Four is the last count: 3 gives 4, and from 4 on there is no next one, not even for 7, a value
  // above the limit. A running delay wins over the count, so even a first tap at 0 is dropped.
  const Case cases[] = {{0, false, 1}, {3, false, 4}, {4, false, std::nullopt}, {7, false, std::nullopt},
                        {1, true, std::nullopt}, {0, true, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tapped) + (c.routineRunning ? " during the delay" : ""));
    EXPECT_EQ(CardPackTapCount(c.tapped, c.routineRunning), c.next);
  }
}

TEST(CardPackOpeningRulesTest, ACardFlipsWhileOneRemainsButTheLastWaitsForTheFlipInFlight) {
  struct Case {
    int32_t remaining;
    bool playing;
    bool canFlip;
  };
  // The remaining number includes the card in flight. With 2 left and one flipping, another card
  // is still face down and may flip; with 1 left and one flipping, that one is the last, so the
  // tap is refused.
  const Case cases[] = {{0, false, false}, {0, true, false}, {1, false, true},
                        {1, true, false},  {2, true, true},  {5, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.remaining) + (c.playing ? " while flipping" : ""));
    EXPECT_EQ(CanFlipCard(c.remaining, c.playing), c.canFlip);
  }
  EXPECT_FLOAT_EQ(CardDealPosition(3).x, 6.0f);
  EXPECT_FLOAT_EQ(CardDealPosition(3).y, 15.0f);
}

TEST(CardPackCurrencyOrderTest, TypesFollowTheSortingAndCardsGoByRarityThenAmount) {
  const CardRarityLookup rarities = FakeRarities();
  struct Case {
    const char* name;
    app::Currencies currencies;
    std::vector<CurrencyType> sorting;
    std::vector<std::string> order;
  };
  // A type's position in the sorting is its rank, and an unlisted type ranks before position 0,
  // which is why XP precedes Gold. Cards share one rank as a type and are then ordered by rarity,
  // highest first, and by amount, so BearCard with 3 beats LynxCard with 1.
  const Case cases[] = {
      {"gold before cash as listed", {{"Cash", 100}, {"Gold", 5}}, {CurrencyType::Gold, CurrencyType::Cash},
       {"Gold:5", "Cash:100"}},
      {"an unlisted type comes first", {{"Cash", 100}, {"Gold", 5}, {"XP", 9}}, {CurrencyType::Gold, CurrencyType::Cash},
       {"XP:9", "Gold:5", "Cash:100"}},
      {"two rare cards by amount, a legendary before any rare",
       {{"LynxCard", 1}, {"BearCard", 3}, {"OwlCard", 9}, {"WolfCard", 1}},
       {CurrencyType::Card},
       {"WolfCard:1", "BearCard:3", "LynxCard:1", "OwlCard:9"}},
      {"cards keep their type's place",
       {{"OwlCard", 2}, {"Cash", 100}, {"WolfCard", 1}, {"Gold", 5}},
       {CurrencyType::Gold, CurrencyType::Card, CurrencyType::Cash},
       {"Gold:5", "WolfCard:1", "OwlCard:2", "Cash:100"}},
      // Unlisted cards share the first place with other unlisted types, which stay where they are.
      {"unlisted cards are ordered among their own slots",
       {{"OwlCard", 2}, {"XP", 1}, {"WolfCard", 1}, {"Gold", 5}},
       {CurrencyType::Gold},
       {"WolfCard:1", "XP:1", "OwlCard:2", "Gold:5"}},
      {"a card without records ranks as common", {{"LostCard", 9}, {"LynxCard", 1}, {"FoxCard", 4}},
       {CurrencyType::Card}, {"LynxCard:1", "LostCard:9", "FoxCard:4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the case of the unlisted cards, OwlCard, XP and WolfCard tie ahead of Gold in slots 0, 1
    // and 2. Only the cards in slots 0 and 2 are reordered among themselves, so WolfCard and
    // OwlCard trade places and XP stays in slot 1.
    EXPECT_EQ(Names(SortCardPackCurrencies(c.currencies, c.sorting, rarities)), c.order);
  }
}

class CardPackBuildingRulesTest : public ::testing::Test {
 protected:
  const app::TARNBuildingProperties* Find(BuildingType type, BuildingRarity rarity, int skip = 0) const {
    const auto found = balance.properties.BuildingPropertiesList().GetAllBuildingProperties(
        [&](const app::TARNBuildingProperties& b) { return b.BuildingType() == type && b.BuildingRarity() == rarity; });
    // The skip value counts matches to pass over, so 1 asks for the second match and needs at
    // least two. ASSERT macros need a void function, so this one records the failure and returns
    // null.
    if (static_cast<int>(found.size()) <= skip) {
      ADD_FAILURE() << "the balance has no such building";
      return nullptr;
    }
    return found[static_cast<size_t>(skip)];
  }
  std::vector<std::string> Keys(const std::vector<const app::TARNBuildingProperties*>& buildings) const {
    std::vector<std::string> keys;
    for (const auto* b : buildings) keys.push_back(b->BaseKey());
    return keys;
  }
  std::vector<std::string> Described(const std::vector<CardPackOverviewEntry>& entries) const {
    std::vector<std::string> out;
    for (const CardPackOverviewEntry& e : entries) {
      switch (e.kind) {
        case Kind::Building: out.push_back("B " + e.building->BaseKey()); break;
        case Kind::Card: out.push_back("C " + e.currency.Name()); break;
        case Kind::Currency: out.push_back("$ " + e.currency.Name()); break;
      }
    }
    return out;
  }

  // Must stay above the pointers: members are initialized in the order they are declared, and each
  // Find below reads balance. The pointers lead to buildings it provides, so it has to live as
  // long as they do.
  fernwake::testing::ShippedBalanceServices balance{fernwake::testing::ShippedRoutines::WithoutEngine, "FRIEND-1"};
  const app::TARNBuildingProperties* rareHabitat = Find(BuildingType::Habitat, BuildingRarity::Rare);
  const app::TARNBuildingProperties* legendaryHabitat = Find(BuildingType::Habitat, BuildingRarity::Legendary);
  const app::TARNBuildingProperties* commonHabitat = Find(BuildingType::Habitat, BuildingRarity::Common);
  const app::TARNBuildingProperties* commonDecoration = Find(BuildingType::Decoration, BuildingRarity::Common);
  const app::TARNBuildingProperties* otherCommonDecoration = Find(BuildingType::Decoration, BuildingRarity::Common, 1);
  const app::TARNBuildingProperties* rareShop = Find(BuildingType::Commercial, BuildingRarity::Rare);
  const app::TARNBuildingProperties* commonShop = Find(BuildingType::Commercial, BuildingRarity::Common);
};

TEST_F(CardPackBuildingRulesTest, BuildingsGoByRarityThenByTheSortingAndTheHighlightPrefersAHabitat) {
  const std::vector<BuildingType> sorting{BuildingType::Commercial, BuildingType::Habitat, BuildingType::Decoration};
  // Rarity comes first: the legendary habitat leads even though shops head the sorting. The
  // sorting only breaks ties, so among the rares the shop at 0 comes before the habitat at 1, and
  // among the commons the habitat at 1 before the decoration at 2.
  EXPECT_EQ(Keys(SortCardPackBuildings({commonDecoration, rareHabitat, commonHabitat, legendaryHabitat, rareShop},
                                       sorting)),
            Keys({legendaryHabitat, rareShop, rareHabitat, commonHabitat, commonDecoration}));

  struct Case {
    const char* name;
    std::vector<const app::TARNBuildingProperties*> sorted;
    const app::TARNBuildingProperties* highlighted;
  };
  // A rare habitat wins even behind a rare shop, and a rare building of another type comes next.
  // Common ones do not qualify: with commonHabitat first and rareShop second the shop is chosen.
  const Case cases[] = {
      {"a rare shop before a rare habitat still gives the habitat", {rareShop, rareHabitat}, rareHabitat},
      {"without a rare habitat the rare facility", {commonHabitat, rareShop}, rareShop},
      {"only common buildings give none", {commonHabitat, commonShop, commonDecoration}, nullptr},
      {"nothing gives none", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CardPackHighlightedBuilding(c.sorted), c.highlighted);
  }
}

TEST_F(CardPackBuildingRulesTest, TheDefaultLayoutChoosesItsColumnAndFillsTheScrollableListByRarity) {
  const CardRarityLookup rarities = FakeRarities();
  const std::vector<CurrencyType> left{CurrencyType::Cash, CurrencyType::Gold};
  const std::vector<CurrencyType> right{CurrencyType::Cash, CurrencyType::Gold, CurrencyType::BasicToken};
  const std::vector<app::Currency> currencies{{"Gold", 5},   {"Cash", 100},   {"WolfCard", 1}, {"LynxCard", 2},
                                              {"OwlCard", 3}, {"LostCard", 1}, {"XP", 40}};

  // A legendary habitat is highlighted, with the left column; the cards go by rarity, the buildings
  // by the sorting's order within each rarity.
  host::LogCapture logs;
  // The expected list walks the rarities from the top and, within each, the names of the sorting.
  // Legendary gives WolfCard, because the legendary habitat is already highlighted and is not
  // listed again; rare gives LynxCard; common gives the decoration, OwlCard and the habitat, in
  // the order Decoration, Card, Habitat.
  CardPackDefaultLayout withHabitat = CardPackDefault({legendaryHabitat, commonDecoration, commonHabitat}, currencies,
                                                      left, right, {"Decoration", "Card", "Habitat"}, rarities);
  EXPECT_EQ(withHabitat.highlightedBuilding, legendaryHabitat);
  EXPECT_TRUE(withHabitat.leftColumnShown);
  ASSERT_EQ(withHabitat.columnCurrencies.size(), 2u);
  EXPECT_EQ(withHabitat.columnCurrencies[0]->Name(), "Cash");
  EXPECT_EQ(withHabitat.columnCurrencies[1]->Name(), "Gold");
  EXPECT_EQ(Described(withHabitat.scrollable),
            (std::vector<std::string>{"C WolfCard", "C LynxCard", "B " + commonDecoration->BaseKey(), "C OwlCard",
                                      "B " + commonHabitat->BaseKey()}));
  // The card without records is a plain currency.
  EXPECT_EQ(Names(withHabitat.dynamicCurrencies), (std::vector<std::string>{"LostCard:1", "XP:40"}));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "LostCard"));
  // Special has no animal rarity: logged once, though the sorting names Card at every rarity.
  EXPECT_EQ(logs.Count(host::LogLevel::Warning), 1u);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "Special is not a supported AnimalRarity."));

  // Only common buildings: the right column, with an empty static view; a sorting without Card
  // lists no card; unknown names warn once each; buildings the sorting misses come last in order.
  host::LogCapture otherLogs;
  CardPackDefaultLayout common = CardPackDefault({commonDecoration, commonHabitat, otherCommonDecoration},
                                                 {{"Cash", 100}, {"WolfCard", 1}}, left, right,
                                                 {"Habitat", "Nonsense"}, rarities);
  EXPECT_EQ(common.highlightedBuilding, nullptr);
  EXPECT_FALSE(common.leftColumnShown);
  // One slot per type of the right list, filled or not. The pack has no Gold or BasicToken, so
  // their slots hold empty optionals and each currency keeps its fixed place in the column.
  ASSERT_EQ(common.columnCurrencies.size(), 3u);
  EXPECT_EQ(common.columnCurrencies[0]->Name(), "Cash");
  EXPECT_FALSE(common.columnCurrencies[1]);
  EXPECT_FALSE(common.columnCurrencies[2]);
  EXPECT_EQ(Described(common.scrollable),
            (std::vector<std::string>{"B " + commonHabitat->BaseKey(), "B " + commonDecoration->BaseKey(),
                                      "B " + otherCommonDecoration->BaseKey()}));
  EXPECT_TRUE(common.dynamicCurrencies.empty());
  EXPECT_EQ(otherLogs.Count(host::LogLevel::Warning), 1u);
  EXPECT_TRUE(otherLogs.Contains(host::LogLevel::Warning, "Nonsense is not a supported BuildingType or CurrencyType."));
}

TEST(CardPackLayoutRulesTest, FivePlainCurrenciesGiveThreeDynamicViewsAndTwoScrollableOnes) {
  // Without buildings the right list applies, and it names only Cash, so none of the five
  // currencies finds a column slot. The first three fill the dynamic views, and the last two,
  // Ticket and PurpleGem, move to the scrollable list in their given order.
  const CardPackDefaultLayout layout =
      CardPackDefault({}, {{"XP", 1}, {"Crane", 2}, {"Shovel", 3}, {"Ticket", 4}, {"PurpleGem", 5}}, {},
                      {CurrencyType::Cash}, {"Card"}, FakeRarities());
  EXPECT_EQ(Names(layout.dynamicCurrencies), (std::vector<std::string>{"XP:1", "Crane:2", "Shovel:3"}));
  ASSERT_EQ(layout.scrollable.size(), 2u);
  EXPECT_EQ(layout.scrollable[0].currency.Name(), "Ticket");
  EXPECT_EQ(layout.scrollable[1].currency.Name(), "PurpleGem");
  // The slot for Cash exists although the pack has no Cash: the list has one element, and that
  // element is empty.
  EXPECT_EQ(layout.columnCurrencies, (std::vector<std::optional<app::Currency>>{std::nullopt}));
}

TEST(CardPackLayoutRulesTest, TheChallengeRowTakesTwoPlainCurrenciesAndShowsWhatFewerLeave) {
  const CardRarityLookup rarities = FakeRarities();
  struct Case {
    const char* name;
    std::vector<app::Currency> sorted;
    std::vector<std::string> row;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {"two plain currencies, a card and a third", {{"WolfCard", 1}, {"Gold", 5}, {"Cash", 100}, {"XP", 3}},
       {"Gold:5", "Cash:100"}, {"WolfCard:1", "XP:3"}},
      {"one plain currency", {{"WolfCard", 1}, {"Gold", 5}}, {"Gold:5"}, {"WolfCard:1"}},
      {"only cards leave the row empty", {{"WolfCard", 1}, {"OwlCard", 2}}, {}, {"WolfCard:1", "OwlCard:2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the first two plain currencies from the front and leaves the cards and the surplus in
    // their order. In the first case WolfCard is passed over, Gold and Cash fill the row, and XP
    // as the third joins WolfCard in the rest.
    const CardPackChallengeLayout layout = CardPackChallenge(c.sorted, rarities);
    EXPECT_EQ(Names(layout.bottomRow), c.row);
    std::vector<app::Currency> rest;
    for (const auto& e : layout.rest) rest.push_back(e.currency);
    EXPECT_EQ(Names(rest), c.rest);
  }
}

TEST(CardPackLayoutRulesTest, TheFreePackShowsTheBonusWhereItWasWonAndNeverAnEmptyOne) {
  const CardRarityLookup rarities = FakeRarities();
  const app::Reward bonus(app::Currencies{{"Gold", 10}});
  const app::Reward noBonus;
  struct Case {
    const char* name;
    const app::Reward* bonus;
    bool given;
    // The third argument of CardPackButtons, on when the gift box offers the bonus: the video
    // button then stays hidden, and a won bonus moves from the buttons to the list.
    bool flag;
    bool fillers, video;
    std::optional<std::string> shownBonus;
    size_t listed;  // entries of the free layout for one main currency
  };
  const Case cases[] = {
      {"video offered", &bonus, false, false, false, true, std::nullopt, 1},
      {"won with a video", &bonus, true, false, false, false, "Gold", 1},
      {"won in the gift box: listed with its mark", &bonus, true, true, true, false, std::nullopt, 2},
      {"the gift box offers it: no video", &bonus, false, true, true, false, std::nullopt, 1},
      {"nothing to win", &noBonus, false, false, false, false, std::nullopt, 1},
      {"an empty bonus marked won shows nothing", &noBonus, true, false, false, false, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CardPackButtonsState state = CardPackButtons(*c.bonus, c.given, c.flag);
    EXPECT_EQ(state.fillersShown, c.fillers);
    EXPECT_EQ(state.videoButtonShown, c.video);
    EXPECT_EQ(state.bonusCurrency ? std::optional<std::string>(state.bonusCurrency->Name()) : std::nullopt,
              c.shownBonus);
    // The bonus passed here is Gold in each case, so the extra entry depends on given and flag
    // alone: both on gives two entries, the other pairs tried give one. When there are two, the
    // first is the bonus with its mark.
    const auto entries = CardPackFreeLayout({{"Cash", 5}}, {{"Gold", 10}}, c.given, c.flag, rarities);
    ASSERT_EQ(entries.size(), c.listed);
    EXPECT_EQ(entries.front().bonus, c.listed == 2);
  }
}

}  // namespace
}  // namespace fernwake::views
