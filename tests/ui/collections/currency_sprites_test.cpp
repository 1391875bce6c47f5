/*
 * Checks where the game's currency pictures and names come from: authored records, records built
 * from a downloaded asset, and the fallbacks between them. A lookup by currency and size prefers a
 * registered remote record and otherwise uses the authored one, while store pictures come from the
 * authored record alone. Remote records are built from keys made of a prefix and a suffix, and
 * fail to load without a large icon or a name of some kind. Sprites are recognised by their names,
 * which the helpers derive from the record's prefix.
 */
#include "ui/collections/currency_sprites.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/collections/fake_loaded_asset.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using foundation::CurrencyType;
using host::LogLevel;
using testing::FakeLoadedAsset;

SpritePtr CurrencySprite(const std::string& name) {
  auto sprite = std::make_shared<host::Sprite>();
  sprite->name = name;
  return sprite;
}

// Every sprite's name starts with the prefix, so Record("Gold") holds "GoldSmallest", "GoldMedium"
// and so on, and a test can read both record and size from a name. Without the second argument the
// record has no store pictures.
CurrencySpritesPtr Record(const std::string& prefix, CurrencySprites::IapVisualisations iaps = {}) {
  return std::make_shared<const CurrencySprites>(CurrencySprite(prefix + "Smallest"), CurrencySprite(prefix + "Medium"),
                                                 CurrencySprite(prefix + "Large"), CurrencySprite(prefix + "Special"),
                                                 CurrencySprite(prefix + "Profit"), std::move(iaps), nullptr, 12);
}

// Turns a missing sprite into "none", so that a table can state it as an expected name like the
// others.
std::string CurrencySpriteName(const SpritePtr& sprite) { return sprite ? sprite->name : "none"; }

class CurrencySpriteCollectionsTest : public ::testing::Test {
 protected:
  // Both collections keep their registration per type, so it is cleared before the new objects are
  // registered.
  void SetUp() override {
    CurrencySpriteAssetCollection::ResetForTesting();
    RemoteCurrencySpriteAssetCollection::ResetForTesting();
    authored.name = "CurrencySprites";
    remote.name = "RemoteCurrencySprites";
    // A currency without a download is a normal miss in the remote collection. Its warning would
    // spoil the tests that expect an empty log.
    remote.SetLogMissingAsset(false);
    // The event point's authored sprites start with "Built" and not with the currency's name,
    // which tells them from downloaded ones.
    authored.Assets() = {{CurrencyType::Gold, Record("Gold")}, {CurrencyType::ZovUzidEventPoint, Record("Built")}};
    authored.Initialize();
    remote.Initialize();
  }

  // A downloaded record for the event point, as a milestone event registers it.
  RemoteCurrencySprites Downloaded() {
    FakeLoadedAsset asset;
    // The key is the currency's name followed by "LargeIcon". This picture and one name are all
    // that the record needs to load.
    asset.AddImage("ZovUzidEventPointLargeIcon");
    asset.AddText("ZovUzidEventPointName", "Points");
    // Dereferenced without a check, because the two keys above are enough for loading to succeed.
    // The record is returned by value and so outlives the local asset.
    return *RemoteCurrencySprites::TryCreateFromLoadedAsset(CurrencyType::ZovUzidEventPoint, asset);
  }

  testing::UiFixture ui;
  CurrencySpriteAssetCollection authored;
  RemoteCurrencySpriteAssetCollection remote;
};

TEST_F(CurrencySpriteCollectionsTest, RemoteSpritesWinAndTheirRemovalFallsBack) {
  const RemoteCurrencySprites downloaded = Downloaded();
  // The steps share the same collections, so each one starts from the state the last one left.
  // Adding twice and removing twice must give the same answer as doing it once.
  struct Step {
    const char* what;
    bool add, remove;
    std::string expected;
  } steps[] = {
      {"built-in only", false, false, "BuiltLarge"},
      {"remote registered", true, false, "ZovUzidEventPointLargeIcon"},
      {"registered twice", true, false, "ZovUzidEventPointLargeIcon"},
      {"remote removed", false, true, "BuiltLarge"},
      {"removed again", false, true, "BuiltLarge"},
  };
  for (const auto& step : steps) {
    // Remote records are registered under the currency's name as text, while the lookup below uses
    // the enum value. Both have to lead to the same entry.
    if (step.add) RemoteCurrencySpriteAssetCollection::AddRemoteCurrency("ZovUzidEventPoint", downloaded);
    if (step.remove) RemoteCurrencySpriteAssetCollection::RemoveRemoteCurrency("ZovUzidEventPoint");
    EXPECT_EQ(CurrencySpriteName(CurrencySpriteAssetCollection::GetCurrencySprite(CurrencyType::ZovUzidEventPoint,
                                                                       CurrencySpriteSize::Large)),
              step.expected)
        << step.what;
  }
  // Covers all steps together: neither the repeated calls nor the fallback may log anything.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Warning) + ui.fx.logs.Count(LogLevel::Error), 0u);
}

TEST_F(CurrencySpriteCollectionsTest, PicksTheSpriteBySizeAndRefusesUnknownAndOtherSizes) {
  struct Case {
    CurrencyType type;
    CurrencySpriteSize size;
    std::string expected;
    // Null where no error is expected; the log must then hold none at all.
    const char* error;
  } cases[] = {
      {CurrencyType::Gold, CurrencySpriteSize::Smallest, "GoldSmallest", nullptr},
      {CurrencyType::Gold, CurrencySpriteSize::Medium, "GoldMedium", nullptr},
      {CurrencyType::Gold, CurrencySpriteSize::Large, "GoldLarge", nullptr},
      {CurrencyType::Gold, CurrencySpriteSize::Special, "GoldSpecial", nullptr},
      {CurrencyType::Gold, static_cast<CurrencySpriteSize>(7), "none", "No currency sprite available for size: 7"},
      {CurrencyType::Unknown, CurrencySpriteSize::Large, "none",
       "No currency sprite available for currencyType: Unknown"},
  };
  for (const auto& c : cases) {
    // Errors from an earlier case would break the check that a valid size logs nothing.
    ui.fx.logs.Clear();
    EXPECT_EQ(CurrencySpriteName(CurrencySpriteAssetCollection::GetCurrencySprite(c.type, c.size)), c.expected);
    if (c.error != nullptr) {
      EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, c.error)) << c.error;
    } else {
      EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 0u);
    }
  }
  // The overload for an amount of currency finds the same sprite as the lookup by type: 5 gold
  // gives the medium gold one.
  EXPECT_EQ(CurrencySpriteName(CurrencySpriteAssetCollection::GetCurrencySprite(app::Currency::GoldCurrency(5),
                                                                     CurrencySpriteSize::Medium)),
            "GoldMedium");
  // Held by neither collection: none, with the authored collection's warning.
  EXPECT_EQ(CurrencySpriteAssetCollection::GetCurrencySprite(CurrencyType::Cash, CurrencySpriteSize::Large), nullptr);
}

TEST_F(CurrencySpriteCollectionsTest, StorePicturesComeFromTheAuthoredRecordOnly) {
  authored.BuildAssetCache();
  // Added to the cache at run time, with a picture for MediumPile and no other type.
  CurrencySpriteAssetCollection::AddAsset(
      CurrencyType::Cash, Record("Cash", {{IapVisualisationType::MediumPile, {CurrencySprite("CashPile"), {0, 4}}}}));
  // Chest is not stored for Cash, so the first stored picture is returned, together with its own
  // offset of (0, 4).
  auto chest = CurrencySpriteAssetCollection::GetCurrencyIapVisualisation(CurrencyType::Cash,
                                                                          IapVisualisationType::Chest);
  ASSERT_TRUE(chest.has_value());
  EXPECT_EQ(CurrencySpriteName(chest->Sprite), "CashPile");
  EXPECT_EQ(chest->PositionOffset.y, 4);
  // The Gold record has no store pictures, so there is no first one to fall back to and the result
  // is empty.
  EXPECT_FALSE(CurrencySpriteAssetCollection::GetCurrencyIapVisualisation(CurrencyType::Gold,
                                                                          IapVisualisationType::Chest));

  // The remote record now wins for Cash's ordinary sprites, but it has no store pictures. The
  // answer must still come from the authored record.
  RemoteCurrencySpriteAssetCollection::AddRemoteCurrency("Cash", Downloaded());
  EXPECT_EQ(CurrencySpriteName(CurrencySpriteAssetCollection::GetCurrencyIapVisualisation(CurrencyType::Cash,
                                                                               IapVisualisationType::MediumPile)
                       ->Sprite),
            "CashPile");
}

TEST(IapVisualisation, TheStoredTypeElseTheFirstElseNone) {
  // Small is listed first and Safe second. Asking for Safe therefore proves a match by type, and
  // asking for Chest proves the fallback to the first entry.
  auto record = Record("R", {{IapVisualisationType::SmallPile, {CurrencySprite("Small"), {}}},
                             {IapVisualisationType::Safe, {CurrencySprite("Safe"), {}}}});
  EXPECT_EQ(CurrencySpriteName(record->GetCurrencyIapVisualisation(IapVisualisationType::Safe)->Sprite), "Safe");
  EXPECT_EQ(CurrencySpriteName(record->GetCurrencyIapVisualisation(IapVisualisationType::Chest)->Sprite), "Small");
  EXPECT_FALSE(Record("Empty")->GetCurrencyIapVisualisation(IapVisualisationType::Chest).has_value());
}

// The pictures and names of a downloaded event currency.
TEST(RemoteCurrencySprites, BuildsFromTheDownloadedAsset) {
  // Equals the name of the currency type used below, since this way of creating a record derives
  // its keys from the type.
  const std::string n = "ZuderAdazuvEventPoint";
  struct Case {
    const char* what;
    std::vector<std::string> images;
    std::vector<std::string> texts;  // each text reads as its own key
    bool loads;
    std::string singular, plural;
  } cases[] = {
      {"only the large icon and a name", {"LargeIcon"}, {"Name"}, true, "Name", "Name"},
      {"every picture but the large icon", {"SmallIcon", "MediumIcon", "SpecialIcon", "Profit"}, {"Name"}, false, "", ""},
      {"only a plural", {"LargeIcon"}, {"Plural"}, true, "Plural", "Plural"},
      {"singular and plural", {"LargeIcon"}, {"Singular", "Plural", "Name"}, true, "Singular", "Plural"},
      {"a name and a plural", {"LargeIcon"}, {"Name", "Plural"}, true, "Name", "Plural"},
      {"only a singular", {"LargeIcon"}, {"Singular"}, true, "Singular", "Singular"},
      {"no names", {"LargeIcon"}, {}, false, "", ""},
  };
  for (const auto& c : cases) {
    FakeLoadedAsset asset;
    for (const auto& image : c.images) asset.AddImage(n + image);
    // The text's value is its own suffix, so the translation shows which key was chosen.
    for (const auto& text : c.texts) asset.AddText(n + text, text);
    auto record = RemoteCurrencySprites::TryCreateFromLoadedAsset(CurrencyType::ZuderAdazuvEventPoint, asset);
    // Stops at the first case whose result differs. For cases that rightly fail to load, the loop
    // goes on without touching the empty record.
    ASSERT_EQ(record.has_value(), c.loads) << c.what;
    if (!record) continue;
    // An amount of 1 takes Singular, then Name, then Plural. Amounts 0 and 2 take Plural when it
    // exists: with Name and Plural stored, 1 reads "Name" and the others read "Plural".
    EXPECT_EQ(record->GetLocalization(1)->Translate(), c.singular) << c.what;
    EXPECT_EQ(record->GetLocalization(0)->Translate(), c.plural) << c.what;
    EXPECT_EQ(record->GetLocalization(2)->Translate(), c.plural) << c.what;
  }
}

TEST(RemoteCurrencySprites, MissingPicturesFallBackToTheLargeIconAndOneFrame) {
  FakeLoadedAsset asset;
  const SpritePtr large = asset.AddImage("PointLargeIcon");
  asset.AddText("PointName", "Points");
  // This overload takes the key prefix directly, so the keys begin with "Point" and not with the
  // currency's name.
  auto record = RemoteCurrencySprites::TryCreateFromLoadedAsset(CurrencyType::ZovUzidEventPoint, "Point", asset);
  ASSERT_TRUE(record.has_value());
  // Refers into the current record, so it must not be used once `record` is assigned again. The
  // later checks go through `record` for that reason.
  const auto& sprites = *record->CurrencySprites();
  for (const SpritePtr& sprite : {sprites.SmallestSprite(), sprites.MediumSprite(), sprites.LargeSprite(),
                                  sprites.SpecialSprite(), sprites.ProfitSprite()}) {
    EXPECT_EQ(sprite, large);
  }
  // Without a sprite sheet the animation is a single frame, the large icon, and its sheet counts
  // as 1 by 1.
  ASSERT_EQ(sprites.AnimatedSprites()->size(), 1u);
  EXPECT_EQ(sprites.AnimatedSprites()->front(), large);
  EXPECT_EQ(record->SpriteSheetDimensions(), (host::Vector2Int{1, 1}));
  EXPECT_EQ(sprites.AnimatedFramesPerSecond(), 24);
  EXPECT_FALSE(sprites.GetCurrencyIapVisualisation(IapVisualisationType::SmallPile).has_value());

  // Present pictures and a sheet are used as they are.
  const SpritePtr small = asset.AddImage("PointSmallIcon");
  // Four sprites in a 2 by 2 sheet, so frame count and dimensions agree and both differ from the
  // one-frame fallback.
  asset.sheets["PointSpriteSheet"] = {foundation::MakeSpriteList({CurrencySprite("a"), CurrencySprite("b"), CurrencySprite("c"), CurrencySprite("d")}),
                                      {2, 2}};
  record = RemoteCurrencySprites::TryCreateFromLoadedAsset(CurrencyType::ZovUzidEventPoint, "Point", asset);
  ASSERT_TRUE(record.has_value());
  // The small icon now exists and is used in place of the large one.
  EXPECT_EQ(record->CurrencySprites()->SmallestSprite(), small);
  EXPECT_EQ(record->CurrencySprites()->AnimatedSprites()->size(), 4u);
  EXPECT_EQ(record->SpriteSheetDimensions(), (host::Vector2Int{2, 2}));
}

TEST(CurrencySprites, AMissingLargeIconFailsWithTheLoadersError) {
  FakeLoadedAsset asset;
  // A small icon does not make up for the missing large one: the fallback works from large to the
  // other sizes and not the other way.
  asset.AddImage("PointSmallIcon");
  CurrencySpritesPtr sprites;
  host::Vector2Int dimensions{};
  std::string error;
  EXPECT_FALSE(CurrencySprites::TryLoadFromLoadedAsset("Point", asset, 24, sprites, dimensions, error));
  // On failure the output stays null and the error names the complete key, prefix included.
  EXPECT_EQ(sprites, nullptr);
  EXPECT_EQ(error, "Missing image with key 'PointLargeIcon'");
}

TEST(RequestableAssetEventUtilities, CurrencyIconKeys) {
  using RequestableAssetEventUtilities::GetCurrencyIconKey;
  // The suffix is "SmallIcon", although the size is called Smallest.
  EXPECT_EQ(GetCurrencyIconKey("Pt", CurrencySpriteSize::Smallest), "PtSmallIcon");
  EXPECT_EQ(GetCurrencyIconKey("Pt", CurrencySpriteSize::Medium), "PtMediumIcon");
  EXPECT_EQ(GetCurrencyIconKey("Pt", CurrencySpriteSize::Large), "PtLargeIcon");
  EXPECT_EQ(GetCurrencyIconKey("Pt", CurrencySpriteSize::Special), "PtSpecialIcon");
  // A value outside the enum gets the medium key. The sprite lookup treats such a size differently
  // and answers none with an error.
  EXPECT_EQ(GetCurrencyIconKey("Pt", static_cast<CurrencySpriteSize>(9)), "PtMediumIcon");
}

TEST(RequestableAssetEventUtilities, BoostAndBalloonKeys) {
  using foundation::BoostType;
  // The key is the name of the enum value followed by a fixed suffix, so renaming a boost type
  // would also change the key looked up in downloaded assets.
  EXPECT_EQ(RequestableAssetEventUtilities::GetBoostHUDButton(BoostType::MilestonesEventWalkersEventCurrency),
            "MilestonesEventWalkersEventCurrencyHUDButton");
  EXPECT_EQ(RequestableAssetEventUtilities::GetBoostIcon(BoostType::CollectProfit), "CollectProfitIcon");
  // The balloon key is built from the prefix that is passed in, as the currency icon keys are, and
  // not from an enum name.
  EXPECT_EQ(RequestableAssetEventUtilities::GetCurrencyBalloonKey("Pt"), "PtBalloon");
}

}  // namespace
}  // namespace fernwake::ui
