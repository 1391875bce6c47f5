/*
 * Checks the rules that turn shop data into what is drawn: the discount figure, the frame
 * gradient, the ordered frames of a pack's rewards and the list of packs on sale. Each table of
 * cases feeds one rule and compares the whole result, so a changed order, index or position shows
 * up as a text difference. The frame tests share a fixture that loads the shipped balance, builds
 * rewards from its buildings and walkers, and flattens the resulting frames into short strings.
 * The listing test instead parses a small balance text of its own, so its packs and their order
 * are set right here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"
#include "support/minimal_balance.h"
#include "support/shipped_services.h"
#include "views/shop/content_pack_rules.h"

namespace fernwake::views {
namespace {

using foundation::decimal;

TEST(ContentPackDiscountTest, TheDiscountRoundsHalvesToEvenAndNeedsBothPricesAboveZero) {
  struct Case {
    const char* price;
    const char* oldPrice;
    std::optional<int32_t> percent;
  };
  // 7.49 of 14.99 is about 49.97 percent, so 50.03 off becomes 50, and 10.00 of 40.00 is exactly
  // 75 off. The two halves are both needed: rounding half up would give 13 for 12.5, and cutting
  // off the fraction would give 13 for 13.5.
  const Case cases[] = {
      {"7.49", "14.99", 50}, {"10.00", "40.00", 75}, {"4.99", "9.99", 50},
      // 12.5 and 13.5 off: halves go to the even neighbour.
      {"87.5", "100", 12}, {"86.5", "100", 14},
      // A product the store has not priced divides by nothing.
      {"4.99", "0", std::nullopt}, {"0", "9.99", std::nullopt}, {"0", "0", std::nullopt},
      {"-1", "9.99", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " of " + c.oldPrice);
    // The parsed prices are dereferenced without a check, so each literal in the table has to be a
    // valid decimal. An empty optional in the table means no percentage at all, which is different
    // from 0.
    EXPECT_EQ(ContentPackDiscountPercentage(*decimal::Parse(c.price), *decimal::Parse(c.oldPrice)), c.percent);
  }
  // The leading space and the line break belong to the expected text.
  EXPECT_EQ(ContentPackDiscountText(50), " 50%\nOFF");
}

TEST(ContentPackDiscountTest, AnUnknownRarityIsDrawnAsCommonWithALog) {
  // The capture has to exist before the calls below, since the last expectation searches what was
  // logged during them.
  host::LogCapture logs;
  EXPECT_EQ(ContentPackFrameGradient(foundation::VisualRarity::Special), ui::FrameGradientType::PolaroidLegendary);
  EXPECT_EQ(ContentPackFrameGradient(foundation::VisualRarity::Rare), ui::FrameGradientType::PolaroidRare);
  // The cast makes a value outside the handled rarities; the result must still be a usable
  // gradient, and the log must carry the number 9.
  EXPECT_EQ(ContentPackFrameGradient(static_cast<foundation::VisualRarity>(9)), ui::FrameGradientType::PolaroidCommon);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "unknown visualRarity 9"));
}

// Holds the balance, one sorting and the rarity lookup for the frame tests. Rewards are built from
// pointers to the balance's own buildings and walkers, so the balance has to stay alive as long as
// they are used.
class ContentPackFramesTest : public ::testing::Test {
 protected:
  const app::TARNBuildingProperties* Building(const char* key) const {
    auto* building = balance.properties.BuildingPropertiesList().GetBuildingProperties(key);
    // The key is printed on failure because a bare null would not tell which building is gone from
    // the balance.
    EXPECT_NE(building, nullptr) << key;
    return building;
  }
  // Which walker it is doesn't matter: the tests look only at whether a frame shows one and at its
  // index. The list must not be empty.
  const app::WalkerProperties* AnyWalker() const { return &balance.properties.WalkerPropertiesList().All().front(); }
  // A short name of each frame in order: the building key or the currency name, "L" when large,
  // "+W@n" when it shows the walker.
  std::vector<std::string> Order(const std::vector<ContentPackFrame>& frames) const {
    std::vector<std::string> names;
    for (const ContentPackFrame& frame : frames) {
      // A frame without a building is named by its currency, so "tyrannosaurusRexHabitat L #0" is
      // a large building frame at index 0 and "TyrannosaurusRexCard L +W@2 #1" a large currency
      // frame at index 1 whose walker has index 2.
      std::string name = frame.building ? frame.building->BaseKey() : frame.currency.Name();
      if (frame.large) name += " L";
      if (frame.walker) name += " +W@" + std::to_string(frame.walkerIndex);
      names.push_back(name + " #" + std::to_string(frame.index));
    }
    return names;
  }
  // Three buildings and three currencies give six frames. They are listed out of rarity order,
  // with the fountain first, so the expected order can only come from sorting.
  app::Reward Example(bool withWalker) const {
    std::vector<const app::TARNBuildingProperties*> buildings = {Building("stoneFountain"),
                                                                 Building("tyrannosaurusRexHabitat"),
                                                                 Building("ichthyosaurusHabitat")};
    std::vector<const app::WalkerProperties*> walkers;
    if (withWalker) walkers.push_back(AnyWalker());
    return app::Reward(app::Currencies{app::Currency("TyrannosaurusRexCard", 1), app::Currency("TriceratopsCard", 2),
                                       app::Currency("Gold", 500)},
                       buildings, walkers);
  }

  fernwake::testing::ShippedBalanceServices balance{fernwake::testing::ShippedRoutines::WithoutEngine, "FRIEND-1"};
  const std::vector<std::string> sorting{"Habitat", "Card", "Decoration"};
  // Declared after the balance because members are initialised in declaration order and this one
  // reads the balance's properties.
  CardRarityLookup rarities = CardRaritiesOf(balance.properties);
};

TEST_F(ContentPackFramesTest, RewardsSortByRarityThenByTheSortingWithLargeFramesFirst) {
  struct Case {
    const char* name;
    int32_t largeFrames;
    bool walker;
    std::vector<std::string> order;
  };
  // Rarity outranks the sorting: the Tyrannosaurus card comes before the Ichthyosaurus habitat
  // although "Habitat" precedes "Card". Within one rarity the sorting decides, so the
  // Tyrannosaurus habitat precedes its card. With two large frames the walker sits in the last of
  // them and takes index 2 for itself, so the next reward continues at 3; where no walker is shown
  // the indices run from 0 to 5 without a gap.
  const Case cases[] = {
      {"two large frames, the walker in the second",
       2,
       true,
       {"tyrannosaurusRexHabitat L #0", "TyrannosaurusRexCard L +W@2 #1", "ichthyosaurusHabitat #3",
        "stoneFountain #4", "TriceratopsCard #5", "Gold #6"}},
      {"no large frame shows no walker",
       0,
       true,
       {"tyrannosaurusRexHabitat #0", "TyrannosaurusRexCard #1", "ichthyosaurusHabitat #2", "stoneFountain #3",
        "TriceratopsCard #4", "Gold #5"}},
      {"one large frame",
       1,
       false,
       {"tyrannosaurusRexHabitat L #0", "TyrannosaurusRexCard #1", "ichthyosaurusHabitat #2", "stoneFountain #3",
        "TriceratopsCard #4", "Gold #5"}},
      // The walker is granted but not shown: the large frames are never all used.
      {"more large frames than rewards",
       9,
       true,
       {"tyrannosaurusRexHabitat L #0", "TyrannosaurusRexCard L #1", "ichthyosaurusHabitat L #2",
        "stoneFountain L #3", "TriceratopsCard L #4", "Gold L #5"}},
      {"a negative amount is none", -2, true,
       {"tyrannosaurusRexHabitat #0", "TyrannosaurusRexCard #1", "ichthyosaurusHabitat #2", "stoneFountain #3",
        "TriceratopsCard #4", "Gold #5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Order(BuildContentPackFrames(Example(c.walker), c.largeFrames, sorting, rarities)), c.order);
  }
}

// A reward that no sorting entry matches is not dropped; it follows the sorted ones, buildings
// before currencies, each in the order of the reward. With only habitats sorted, the hero statue
// therefore lands at index 2 despite its higher rarity.
TEST_F(ContentPackFramesTest, EntriesOutsideTheSortingLeaveRewardsInTheirListOrderAfterTheSortedOnes) {
  struct Case {
    const char* name;
    std::vector<std::string> sorting;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      // Names are read ignoring case; a Special building sorts before every Legendary one.
      {"only habitats sorted, in any case",
       {"hAbItAt"},
       {"tyrannosaurusRexHabitat #0", "ichthyosaurusHabitat #1", "heroStatue #2", "stoneFountain #3",
        "TyrannosaurusRexCard #4", "Gold #5"}},
      {"a flag group sorts every type in it",
       {"AllDecorations", "Card"},
       {"heroStatue #0", "TyrannosaurusRexCard #1", "stoneFountain #2", "tyrannosaurusRexHabitat #3",
        "ichthyosaurusHabitat #4", "Gold #5"}},
      {"unknown entries place nothing",
       {"Nonsense", "Gold", ""},
       {"heroStatue #0", "stoneFountain #1", "tyrannosaurusRexHabitat #2", "ichthyosaurusHabitat #3",
        "TyrannosaurusRexCard #4", "Gold #5"}},
  };
  // The hero statue is listed twice: one frame that counts it.
  const std::vector<const app::TARNBuildingProperties*> buildings = {
      Building("heroStatue"), Building("stoneFountain"), Building("tyrannosaurusRexHabitat"),
      Building("ichthyosaurusHabitat"), Building("heroStatue")};
  const app::Reward reward(app::Currencies{app::Currency("TyrannosaurusRexCard", 1), app::Currency("Gold", 5)},
                           buildings, std::vector<const app::WalkerProperties*>{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto frames = BuildContentPackFrames(reward, 0, c.sorting, rarities);
    EXPECT_EQ(Order(frames), c.order);
    // The order strings leave out amounts, so the merged count is checked here: 2 for the statue
    // listed twice, 1 for the other buildings.
    for (const ContentPackFrame& frame : frames)
      if (frame.building != nullptr) {
        EXPECT_EQ(frame.amount, frame.building->BaseKey() == "heroStatue" ? 2 : 1);
      }
  }
}

TEST(PremiumShopListingsTest, PacksListInReverseOrderAndExclusiveOnesOnlyWhileTheirEventRuns) {
  // The packs are written as first, hidden, exclusive, last, and listed from the end. The hidden
  // pack uses up no position: last is 0, exclusive is 1 and first is 2, where counting the hidden
  // one would push first to 3.
  const std::string text = fernwake::testing::MinimalBalanceText() +
      "firstPack.type = contentPack\nfirstPack.contentPackEventType = MammothMania\n"
      "firstPack.availableInPremiumShop = true\nfirstPack.isExclusive = false\n"
      "hiddenPack.type = contentPack\nhiddenPack.contentPackEventType = SneakySwamp\n"
      "hiddenPack.isExclusive = false\nhiddenPack.availableInPremiumShop = false\n"
      "exclusivePack.type = contentPack\nexclusivePack.contentPackEventType = MosasaurusPack\n"
      "exclusivePack.availableInPremiumShop = true\nexclusivePack.isExclusive = true\n"
      "lastPack.type = contentPack\nlastPack.contentPackEventType = DeadlyDesert\n"
      "lastPack.availableInPremiumShop = true\nlastPack.isExclusive = false\n";
  const app::Properties properties(app::PropertiesFileParser::ParsePropertyFileFormat(text), "Resources");
  const app::ContentPacksProperties& packs = properties.ContentPacksProperties();
  struct Case {
    const char* name;
    bool exclusiveEventRuns;
    std::vector<std::string> listed;  // key@position
  };
  const Case cases[] = {
      // The skipped exclusive pack keeps its position: the first pack stays at 2.
      {"no event", false, {"lastPack@0", "firstPack@2"}},
      {"the exclusive pack's event runs", true, {"lastPack@0", "exclusivePack@1", "firstPack@2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> listed;
    // The callback answers true for the exclusive pack's event alone. The other listed packs get
    // false in both cases and still appear, which shows that the event matters only for exclusive
    // packs.
    for (const PremiumShopListing& listing : PremiumShopListings(packs, [&](foundation::ContentPackType type) {
           return c.exclusiveEventRuns && type == foundation::ContentPackType::MosasaurusPack;
         }))
      listed.push_back(listing.pack->FullBaseKey() + "@" + std::to_string(listing.position));
    EXPECT_EQ(listed, c.listed);
  }
}

}  // namespace
}  // namespace fernwake::views
