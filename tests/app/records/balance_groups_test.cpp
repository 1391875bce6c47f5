/*
 * Parses short balance texts into a property tree and checks what the typed records make of them:
 * values, defaults, clamped lookups and errors. Most tests hand one top-level group of the tree to
 * a record and compare its getters with the text. The content pack tests share a fixture instead,
 * because a pack's reward names buildings and walkers that have to be loaded before it. Bad input
 * shows up in two ways: some records throw, while others log an error and carry on with a default
 * or without the bad entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/records/balance_groups.h"
#include "app/records/building_properties_list.h"
#include "app/records/content_pack_properties.h"
#include "app/records/feature_flag_properties.h"
#include "app/records/game_state_properties.h"
#include "app/records/gold_cost_buckets.h"
#include "app/records/grid_tile_properties.h"
#include "app/records/walker_properties.h"
#include "host/core/log.h"
#include "support/minimal_balance.h"

namespace fernwake::app {
namespace {

using fernwake::testing::DecorationRecordText;
using fernwake::testing::MinimalBalanceText;
using fernwake::testing::WalkerRecordText;
using foundation::MultiplierType;

// Looks up a top-level group. The result is a reference, so callers keep the parsed root in a
// local variable while they use it.
const IPropertyDictionary& Node(const PropertyDictionary& root, std::string_view key) {
  return records_detail::RootNode(root, key);
}

// Writes one text per flag in which that flag alone is on, then reads every flag back. A getter
// wired to another flag's key fails twice: in its own round it reads false, and in the other
// flag's round it reads true.
TEST(FeatureFlagPropertiesTest, EachKeyDrivesItsOwnFlag) {
  using Flag = bool (FeatureFlagProperties::*)() const;
  using F = FeatureFlagProperties;
  // Pairs each key in the text with the getter that must follow it. The two names can differ, as
  // with hudVideoEnabled and HUDVideoButtonEnabled.
  const std::pair<std::string_view, Flag> flags[] = {
      {"cashBuildingsForGoldAfterMaxEnabled", &F::CashBuildingsForGoldAfterMaxEnabled},
      {"aboutYouPopupsModalBackgroundClickableEnabled", &F::AboutYouPopupsModalBackgroundClickableEnabled},
      {"aboutYouPopupsCloseButtonEnabled", &F::AboutYouPopupsCloseButtonEnabled},
      {"vipEnabled", &F::VIPEnabled},
      {"hudBarsAlternativeCalculation", &F::HudBarsAlternativeCalculation},
      {"hudBarsCompactView", &F::HudBarsCompactView},
      {"hudBarsEnableTooltips", &F::HudBarsEnableTooltips},
      {"buildingPropertyPreviewInShop", &F::BuildingPropertyPreviewInShop},
      {"showConsentPopupAfterTutorial", &F::ShowConsentPopupAfterTutorial},
      {"hudVideoEnabled", &F::HUDVideoButtonEnabled},
      {"comeBackRewardNotificationsEnabled", &F::ComeBackRewardNotificationsEnabled},
      {"nativeSharingButtonsEnabled", &F::NativeSharingButtonsEnabled},
      {"sessionRestarterEnabled", &F::SessionRestarterEnabled},
      {"trashEnabled", &F::TrashEnabled},
      {"speedupWithVideoButtonEnabled", &F::SpeedupWithVideoButtonEnabled},
      {"movieTheaterEnabled", &F::MovieTheaterEnabled},
      {"giftShopEnabled", &F::GiftShopEnabled},
      {"dailyBonusEnabled", &F::DailyBonusEnabled},
      {"weatherEnabled", &F::WeatherEnabled},
      {"contentPackRewardExclusiveBannerEnabled", &F::ContentPackRewardExclusiveBannerEnabled},
      {"skipInitialTutorialEnabled", &F::SkipInitialTutorialEnabled},
      {"saleBannerForRegularBundlesEnabled", &F::SaleBannerForRegularBundlesEnabled},
      {"giftShopGrayscaleEnabled", &F::GiftShopGrayscaleEnabled},
  };
  // Stops the build when this table and Keys differ in length, so a key added to the record needs
  // a row here too.
  static_assert(std::size(flags) == FeatureFlagProperties::Keys.size());
  for (const auto& [onKey, onFlag] : flags) {
    std::string text;
    for (const auto& [key, flag] : flags) {
      // The capital True and the small false are both spellings the flags have to read.
      text += "featureFlags." + std::string(key) + (key == onKey ? " = True\n" : " = false\n");
    }
    auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
    const FeatureFlagProperties properties(Node(*root, "featureFlags"));
    for (const auto& [key, flag] : flags) EXPECT_EQ((properties.*flag)(), key == onKey) << onKey << " read as " << key;
  }
}

// Five levels and one zoo level are loaded; a level number outside the table must give the nearest
// end rather than null.
TEST(GameStatePropertiesTest, LookupsClampIntoTheTable) {
  std::string text;
  // For i = 3 this writes lvl3 with xpNeeded (3 - 1) * 100 = 200 and a reward of 30 Cash.
  for (int i = 1; i <= 5; ++i) {
    const std::string key = "lvl" + std::to_string(i);
    text += key + ".type = level\n" + key + ".xpNeeded = " + std::to_string((i - 1) * 100) + "\n" + key +
            ".reward = [Cash," + std::to_string(i * 10) + "]\n";
  }
  text += "z1.type = zooLevel\nz1.appealNeeded = 0\nz1.profitMaxStacks = 1\nz1.profitIntervalSeconds = 60\n"
          "z1.profitPerStack = [Cash,1]\nz1.reward = [Gold,1]\n";
  auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
  const GameStateProperties table(*root);
  EXPECT_EQ(table.MaxLevel(), 5);
  EXPECT_EQ(table.MaxZooLevel(), 1);
  // Level 7 clamps to level 5 and its 400 XP; 0 and -3 clamp to level 1 and its 0 XP. Only the
  // first entry spells out std::pair, and the other braces take their type from it.
  for (auto [level, xp] : {std::pair{7, 400}, {5, 400}, {1, 0}, {0, 0}, {-3, 0}, {3, 200}}) {
    EXPECT_EQ(table.GetLevelProperties(level)->XpNeeded(), xp) << "level " << level;
  }
  EXPECT_EQ(table.GetLevelProperties(2)->Reward().GetValue("Cash"), 20);
  // Zoo levels clamp in the same way: 4 is above the single zoo level, so its reward of 1 Gold
  // comes back.
  EXPECT_EQ(table.GetZooLevelProperties(4)->Reward().GetValue("Gold"), 1);

  auto empty = PropertiesFileParser::ParsePropertyFileFormat("");
  // With no levels there is no nearest one to clamp to, so this is the case where a caller gets
  // null.
  EXPECT_EQ(GameStateProperties(*empty).GetLevelProperties(1), nullptr);
}

// The number passed in is a position counted from zero in craneIAPs. Below zero the first product
// is used, and from 2 upwards the last.
TEST(CraneManagerPropertiesTest, ProductNameClampsIntoTheList) {
  auto root = PropertiesFileParser::ParsePropertyFileFormat(
      "craneManager.cranePurchaseLimit = 5\ncraneManager.craneIAPs = [one, two, three]\n"
      "craneManager.hireCraneCost = Gold,25\nnone.cranePurchaseLimit = 5\nnone.craneIAPs = []\n"
      "none.hireCraneCost = Gold,25\n");
  const CraneManagerProperties cranes(Node(*root, "craneManager"));
  for (auto [bought, product] :
       {std::pair{0, "one"}, {-4, "one"}, {1, "two"}, {2, "three"}, {3, "three"}, {100, "three"}}) {
    EXPECT_EQ(cranes.GetCraneProductName(bought), product) << bought;
  }
  EXPECT_EQ(cranes.HireCraneCost(), Currency("Gold", 25));
  // An empty list has neither a first nor a last entry, so the clamp has nothing to land on and
  // the lookup must still return normally.
  EXPECT_EQ(CraneManagerProperties(Node(*root, "none")).GetCraneProductName(0), "");
}

// A bucket is an upper bound in minutes and a price in gold, while the lookup takes seconds. The
// first bucket whose bound is not exceeded sets the price.
TEST(GoldCostBucketsTest, PricesByTheFirstCoveringBucket) {
  auto root = PropertiesFileParser::ParsePropertyFileFormat("multipliers.upspeedGoldCost = 1.5\n");
  const MultiplierProperties multipliers(static_cast<const IPropertyDictionaryRoot&>(*root));
  // The bounds are inclusive: 300 seconds are exactly 5 minutes and cost 2, while 301 seconds move
  // on to the 60 minute bucket and cost 10.
  const GoldCostBuckets buckets(multipliers, {{5, 2}, {60, 10}, {240, 30}});
  struct Case {
    double seconds;
    MultiplierType multiplier;
    int64_t gold;
  };
  // 20000 seconds are about 333 minutes, past the last bound of 240, so the last price of 30 still
  // applies. With the multiplier of 1.5, the price for 301 seconds goes from 10 to 15. A negative
  // time falls into the first bucket.
  for (const Case& c : {Case{0, MultiplierType::None, 2}, Case{300, MultiplierType::None, 2},
                        Case{301, MultiplierType::None, 10}, Case{20000, MultiplierType::None, 30},
                        Case{301, MultiplierType::UpspeedGoldCost, 15}, Case{-50, MultiplierType::None, 2}}) {
    EXPECT_EQ(buckets.GetGoldCostForSeconds(c.seconds, c.multiplier), c.gold) << c.seconds;
  }
  // Every speed-up costs at least one gold.
  EXPECT_EQ(GoldCostBuckets(multipliers, {}).GetGoldCostForSeconds(7200, MultiplierType::None), 1);
  // The 60 seconds are covered by the 5 minute bucket, so the minimum holds for a price that was
  // found in the table as well, not just for an empty table.
  EXPECT_EQ(GoldCostBuckets(multipliers, {{5, 0}}).GetGoldCostForSeconds(60, MultiplierType::None), 1);
}

// In the text a bar separates the buckets and a comma separates bound from price. An empty list is
// valid and gives a table without buckets.
TEST(GoldCostBucketsTest, ReadsTheSixTablesOfPairs) {
  auto root = PropertiesFileParser::ParsePropertyFileFormat(
      "multipliers.none = 1\nspeedupGoldCost.buildingConstruction = [5,2|60,10|240,30]\n"
      "speedupGoldCost.buildingDemolish = [1,1]\nspeedupGoldCost.buildingUpgrade = []\n"
      "speedupGoldCost.buildingProfit = [2.5,3]\nspeedupGoldCost.airship = []\n"
      "speedupGoldCost.expansionUnlock = [9,9]\n");
  const MultiplierProperties multipliers(static_cast<const IPropertyDictionaryRoot&>(*root));
  const GoldCostBucketsProperties groups(Node(*root, "speedupGoldCost"), multipliers);
  EXPECT_EQ(groups.BuildingConstructionBuckets().Buckets(),
            (std::vector<GoldCostBuckets::Bucket>{{5, 2}, {60, 10}, {240, 30}}));
  // Bounds may be fractions of a minute; 2.5 has to survive the parse unrounded.
  EXPECT_EQ(groups.BuildingProfitBuckets().Buckets(), (std::vector<GoldCostBuckets::Bucket>{{2.5, 3}}));
  EXPECT_TRUE(groups.AirshipBuckets().Buckets().empty());
  // 60 seconds are 1 minute, which the single bucket up to 9 minutes covers at 9 gold.
  EXPECT_EQ(groups.ExpansionUnlockBuckets().GetGoldCostForSeconds(60, MultiplierType::None), 9);

  // Three numbers in one entry do not form a pair, and for this text the constructor throws
  // instead of keeping a partial table.
  auto bad = PropertiesFileParser::ParsePropertyFileFormat(
      "speedupGoldCost.buildingConstruction = [5,2,7]\nspeedupGoldCost.buildingDemolish = []\n");
  EXPECT_THROW(GoldCostBucketsProperties(Node(*bad, "speedupGoldCost"), multipliers), PropertyError);
}

TEST(SmallGroupsTest, ReadTheirKeysAndDefaults) {
  auto root = PropertiesFileParser::ParsePropertyFileFormat(
      "socialButtons.buttons = [Discord, youtube]\nnativeSharingButtons.cardPackButtonIsEnabled = true\n"
      "analytics.virtualCurrencyEventParticipantsPercentage = 0.25\nanalytics.orvikTrackedCurrencies = [XP,Gold]\n"
      "performanceMonitor.minimumAcceptableFrameRate = 24.5\nperformanceMonitor.rollingAverageFrameRateSeconds = 5\n"
      "performanceMonitor.featureDisabledCooldownSeconds = 600\n");
  using foundation::WelcomeSceneSocialButtonType;
  // The text spells youtube in small letters and it still becomes YouTube. The buttons keep the
  // order of the text.
  EXPECT_EQ(WelcomeSceneSocialButtonsProperties(Node(*root, "socialButtons")).Buttons(),
            (std::vector{WelcomeSceneSocialButtonType::Discord, WelcomeSceneSocialButtonType::YouTube}));
  // The record is a temporary, so the lookup stays in the same expression, where the map it
  // returns is still alive.
  EXPECT_TRUE(NativeSharingButtonProperties(Node(*root, "nativeSharingButtons"))
                  .ButtonEnabledStatus()
                  .at(NativeSharingButtonType::CardPack));
  const AnalyticsProperties analytics(Node(*root, "analytics"));
  EXPECT_FLOAT_EQ(analytics.VirtualCurrencyEventParticipantsPercentage(), 0.25f);
  // The text has no firebaseTrackedCurrencies line, and a missing list reads as empty.
  EXPECT_TRUE(analytics.FirebaseTrackedCurrencies().empty());
  EXPECT_EQ(analytics.OrvikTrackedCurrencies(),
            (std::vector{foundation::CurrencyType::XP, foundation::CurrencyType::Gold}));
  const PerformanceMonitorProperties monitor(Node(*root, "performanceMonitor"));
  EXPECT_FLOAT_EQ(monitor.MinimumAcceptableFrameRate(), 24.5f);
  EXPECT_EQ(monitor.RollingAverageFrameRateSeconds(), 5);

  auto unknown = PropertiesFileParser::ParsePropertyFileFormat("socialButtons.buttons = [Discord, Myspace]\n");
  // One unknown name makes the whole record throw, even though Discord beside it is valid.
  EXPECT_THROW(WelcomeSceneSocialButtonsProperties(Node(*unknown, "socialButtons")), ArgumentError);
}

// Each case spoils one of five keys and leaves the other four valid. The records must log exactly
// one error, use the default for that key and read the rest as usual.
TEST(SmallGroupsTest, AnalyticsAndDeviceValuesOfTheWrongKindReadAsDefaultsWithAnError) {
  // Here text is the complete replacement line with its newline, and logged is how the error
  // message has to start.
  struct Case {
    const char* text;
    const char* logged;
  };
  const std::string valid =
      "analytics.virtualCurrencyEventParticipantsPercentage = 0.5\nanalytics.firebaseTrackedCurrencies = [Gold]\n"
      "analytics.orvikTrackedCurrencies = [Cash]\nIOSDevice.iPads = [iPad]\nIOSDevice.HighEndDevice = [iPad Pro]\n";
  // The bad values are a word in place of a number, a list with an unknown currency, and lists
  // lacking one or both brackets. The list with Diamonds is dropped as a whole, so the valid Gold
  // in it is lost too.
  for (const Case& c : {
           Case{"analytics.virtualCurrencyEventParticipantsPercentage = often\n",
                "[Properties] analytics.virtualCurrencyEventParticipantsPercentage: "},
           Case{"analytics.firebaseTrackedCurrencies = [Gold,Diamonds]\n", "[Properties] analytics.firebaseTrackedCurrencies: "},
           Case{"analytics.orvikTrackedCurrencies = Cash\n", "[Properties] analytics.orvikTrackedCurrencies: "},
           Case{"IOSDevice.iPads = iPad\n", "[Properties] IOSDevice.iPads: "},
           Case{"IOSDevice.HighEndDevice = iPad Pro]\n", "[Properties] IOSDevice.HighEndDevice: "},
       }) {
    SCOPED_TRACE(c.text);
    // The bad line replaces the valid one of its key.
    std::string text;
    // The key is whatever stands before the equals sign and its space, for example
    // IOSDevice.iPads.
    const std::string key = std::string(c.text).substr(0, std::string(c.text).find(" ="));
    size_t start = 0;
    // Each line of the valid text ends in a newline, so the search for one succeeds every time and
    // the loop stops exactly at the end of the string.
    while (start < valid.size()) {
      const size_t end = valid.find('\n', start);
      // The + 1 keeps the newline on the line, so lines can be appended without adding one.
      const std::string line = valid.substr(start, end - start + 1);
      // Searching backwards from position 0 can match only at the start of the line, which makes
      // it a prefix test. Including the equals sign means that a longer key with the same
      // beginning would not match.
      text += line.rfind(key + " =", 0) == 0 ? std::string(c.text) : line;
      start = end + 1;
    }
    // The capture starts before the parse, so an error logged at any step from here on counts
    // towards the single one allowed.
    host::LogCapture logs;
    auto root = PropertiesFileParser::ParsePropertyFileFormat(text);
    const AnalyticsProperties analytics(Node(*root, "analytics"));
    const IOSDeviceProperties devices(Node(*root, "IOSDevice"));
    // This has to stop the test on failure, because the next line reads the first entry and would
    // be out of range on an empty list.
    ASSERT_EQ(logs.Count(host::LogLevel::Error), 1u);
    const std::string error = logs.Texts(host::LogLevel::Error)[0];
    EXPECT_EQ(error.rfind(c.logged, 0), 0u) << error;
    EXPECT_NE(error.find("The default is used."), std::string::npos) << error;
    // The bad value gives its default; the others keep theirs.
    const bool share = key == "analytics.virtualCurrencyEventParticipantsPercentage";
    EXPECT_FLOAT_EQ(analytics.VirtualCurrencyEventParticipantsPercentage(), share ? 0.0f : 0.5f);
    // Comparing with the key checks both directions: the list is empty when its own line is
    // spoiled and filled in the other cases.
    EXPECT_EQ(analytics.FirebaseTrackedCurrencies().empty(), key == "analytics.firebaseTrackedCurrencies");
    EXPECT_EQ(analytics.OrvikTrackedCurrencies().empty(), key == "analytics.orvikTrackedCurrencies");
    EXPECT_EQ(devices.IPadNames().empty(), key == "IOSDevice.iPads");
    EXPECT_EQ(devices.HighEndDeviceNames().empty(), key == "IOSDevice.HighEndDevice");
  }
}

// Content packs over a small park: two buildings and walkers of each unlock kind.
class ContentPackPropertiesTest : public ::testing::Test {
 protected:
  // Builds the records in the order they need each other: buildings take the multipliers, and
  // packs take the buildings and walkers. A bad pack therefore throws from the last step. The
  // walkers' order in the text matters to the tests that compare reward lists.
  void Load(const std::string& packs) {
    root = PropertiesFileParser::ParsePropertyFileFormat(
        MinimalBalanceText() + DecorationRecordText("bench") + DecorationRecordText("lamp") +
        WalkerRecordText("plain") + WalkerRecordText("sea1", "SeaContentPack") +
        WalkerRecordText("winter1", "WinterContentPack") +
        WalkerRecordText("both", "WinterContentPack,SeaContentPack") + WalkerRecordText("sea2", "SeaContentPack") +
        packs);
    multipliers = std::make_unique<MultiplierProperties>(static_cast<const IPropertyDictionaryRoot&>(*root));
    buildings = std::make_unique<BuildingPropertiesList>(*root, *multipliers);
    walkers = std::make_unique<WalkerPropertiesList>(*root);
    properties = std::make_unique<ContentPacksProperties>(*root, *buildings, *walkers);
  }
  // Turns the walker pointers into their keys, so a failed comparison prints names instead of
  // addresses.
  static std::vector<std::string> Keys(const Reward::WalkerList& list) {
    std::vector<std::string> keys;
    for (const WalkerProperties* walker : list) keys.push_back(walker->BaseKey());
    return keys;
  }

  // Members are destroyed in reverse order, so the packs go before the records they were built
  // from, and the parsed tree goes last.
  std::unique_ptr<PropertyDictionary> root;
  std::unique_ptr<MultiplierProperties> multipliers;
  std::unique_ptr<BuildingPropertiesList> buildings;
  std::unique_ptr<WalkerPropertiesList> walkers;
  std::unique_ptr<ContentPacksProperties> properties;
};

TEST_F(ContentPackPropertiesTest, VariantsReadTheirDefaultsAndReward) {
  // The unknown building is reported while the packs load, so the capture has to exist before Load
  // runs.
  host::LogCapture log;
  // The plain variant sets only reward fields, to show the defaults of the rest; sale sets only
  // purchase fields, to show an empty reward. The pack called empty has no variants at all, and
  // castle is a building that the park lacks.
  Load(R"(
ice.type = contentPack
ice.contentPackEventType = MammothMania
ice.isExclusive = true
ice.plain.type = contentPackVariant
ice.plain.currencies = [Gold,5]
ice.plain.buildings = [lamp, castle, bench]
ice.plain.walkerUnlockType = SeaContentPack,WinterContentPack
ice.sale.type = contentPackVariant
ice.sale.iap = pack_sale
ice.sale.fullPriceIap = pack_full
ice.sale.currencyCost = Gold,300
ice.sale.discountedCurrencyCost = Gold,200
ice.sale.largeFramesAmount = 2
ice.sale.isHiddenVariant = true
empty.type = contentPack
empty.contentPackEventType = megalodonpack
empty.isExclusive = false
empty.availableInPremiumShop = true
)");
  const ContentPackProperties* ice = properties->GetProperties("ice");
  ASSERT_NE(ice, nullptr);
  EXPECT_EQ(ice->ContentPackEventType(), foundation::ContentPackType::MammothMania);
  // The ice pack leaves this key out, and the default is false; the pack called empty turns it on
  // below.
  EXPECT_FALSE(ice->AvailableInPremiumShop());
  ASSERT_EQ(ice->ContentPackVariants().size(), 2u);

  // Neither way of buying applies to a variant without a product and a price.
  const ContentPackVariantProperties& plain = ice->ContentPackVariants()[0];
  // A variant is nested under its pack, so its full key is the pack's key, a dot and its own name.
  EXPECT_EQ(plain.FullBaseKey(), "ice.plain");
  EXPECT_EQ(plain.IAPGameProductName(), "");
  // A missing price reads as the invalid currency, not as a price of zero, so callers can tell the
  // two apart with IsValid.
  EXPECT_FALSE(plain.CurrencyCost().IsValid());
  EXPECT_EQ(plain.CurrencyCost(), Currency::Invalid());
  EXPECT_EQ(plain.LargeFramesAmount(), 1);
  EXPECT_FALSE(plain.IsHiddenVariant());
  EXPECT_EQ(plain.Reward().Currencies(), Currencies("Gold", 5));
  // Three buildings are named, but castle is dropped with an error; lamp and bench stay in the
  // order of the text.
  ASSERT_EQ(plain.Reward().Buildings().size(), 2u);
  EXPECT_EQ(plain.Reward().Buildings()[0]->BaseKey(), "lamp");
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "castle"));
  // Flag by flag in member order: the winter walkers, then the sea walkers; one matching both
  // flags comes twice.
  EXPECT_EQ(Keys(plain.Reward().Walkers()), (std::vector<std::string>{"winter1", "both", "sea1", "both", "sea2"}));

  const ContentPackVariantProperties& sale = ice->ContentPackVariants()[1];
  EXPECT_EQ(sale.IAPGameProductName(), "pack_sale");
  EXPECT_EQ(sale.FullPriceIAPGameProductName(), "pack_full");
  EXPECT_EQ(sale.DiscountedCurrencyCost(), Currency("Gold", 200));
  EXPECT_EQ(sale.LargeFramesAmount(), 2);
  EXPECT_TRUE(sale.IsHiddenVariant());
  EXPECT_TRUE(sale.Reward().IsEmpty());

  const ContentPackProperties* empty = properties->GetProperties("empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->AvailableInPremiumShop());
  // The pointer starts at a real variant, so finding null afterwards proves that a failed search
  // clears it.
  const ContentPackVariantProperties* found = &sale;
  EXPECT_FALSE(empty->TryGetContentPackVariant([](const auto&) { return true; }, found));
  EXPECT_EQ(found, nullptr);

  // This search runs over the variants of all packs. Comparing addresses shows that it returns the
  // stored variant itself and not a copy.
  EXPECT_EQ(properties->GetContentPackVariant([](const auto& v) { return v.IsHiddenVariant(); }), &sale);
  EXPECT_EQ(properties->GetContentPackVariant([](const auto& v) { return v.LargeFramesAmount() > 5; }), nullptr);
  // Variants are reached through their pack; their full key does not work as a pack key.
  EXPECT_EQ(properties->GetProperties("ice.plain"), nullptr);
}

// The exception tells the two mistakes apart: a missing event type is a key that was not found,
// and an event type that names no known pack is a bad argument.
TEST_F(ContentPackPropertiesTest, PackRequiresItsTypeAndExclusiveFlag) {
  EXPECT_THROW(Load("p.type = contentPack\np.isExclusive = true\n"), KeyNotFoundError);
  EXPECT_THROW(Load("p.type = contentPack\np.contentPackEventType = NoSuchPack\np.isExclusive = true\n"),
               ArgumentError);
}

}  // namespace
}  // namespace fernwake::app
