/*
 * Checks the static lookups of the sprite, font, animal picture and zoo entrance collections
 * against small sets of assets built in memory. Each test resets the static state of the
 * collection types it uses, fills Assets(), calls Initialize() and only then asks through the
 * static functions. Sprites are told apart by name, and the captured log separates a quiet miss
 * from a reported one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/ui/font.h"
#include "ui/collections/presentation_collections.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::AnimalRarity;
using foundation::BuildingRarity;
using host::LogLevel;
using Size = UISpriteAssetCollection::CardFrameSize;
using FrameRarity = UISpriteAssetCollection::CardFrameRarity;
using Outline = UISpriteAssetCollection::OutlineType;

SpritePtr LookupSprite(const std::string& name) {
  auto sprite = std::make_shared<host::Sprite>();
  sprite->name = name;
  return sprite;
}
// Null becomes "none", so a missing sprite can be compared as text in the same way as a found one.
std::string LookupSpriteName(const SpritePtr& sprite) { return sprite ? sprite->name : "none"; }

// Every UI sprite under its own enumerator name.
class UISpriteLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lookups are static, so whatever an earlier test left behind has to go before this set is
    // stored.
    UISpriteAssetCollection::ResetForTesting();
    // With names equal to enumerators, a lookup's result shows which enumerator it chose: Rare
    // with Large must come back as "AnimalCardFrameRareLarge".
    for (const auto& [name, type] : foundation::EnumInfo<UISpriteType>::Values)
      sprites.Assets().emplace_back(type, LookupSprite(std::string(name)));
    sprites.Initialize();
  }
  // Declared before sprites, so it is built first and outlives the collection.
  testing::UiFixture ui;
  UISpriteAssetCollection sprites;
};

TEST_F(UISpriteLookupTest, CardFrames) {
  EXPECT_EQ(LookupSpriteName(UISpriteAssetCollection::GetCardFrame(FrameRarity::Rare, Size::Large)), "AnimalCardFrameRareLarge");
  EXPECT_EQ(LookupSpriteName(UISpriteAssetCollection::GetCardFrame(FrameRarity::Legendary, Size::Small)),
            "AnimalCardFrameLegendarySmall");
  // The casts make values for which no frame is expected. The lookup must answer null for them,
  // whether the size or the rarity is the odd one, and not fall back to a neighbouring frame.
  EXPECT_EQ(LookupSpriteName(UISpriteAssetCollection::GetCardFrame(FrameRarity::Common, static_cast<Size>(5))), "none");
  EXPECT_EQ(LookupSpriteName(UISpriteAssetCollection::GetCardFrame(static_cast<FrameRarity>(3), Size::Small)), "none");
  EXPECT_EQ(LookupSpriteName(UISpriteAssetCollection::GetCardFrame(AnimalRarity::Rare, Size::Small)), "AnimalCardFrameRareSmall");
  EXPECT_EQ(LookupSpriteName(UISpriteAssetCollection::GetCardFrame(static_cast<AnimalRarity>(-1), Size::Small)), "none");
  // Building rarities are mapped onto the animal card frames. Special has no frame of its own and
  // takes the common one, while Legendary keeps the legendary one.
  EXPECT_EQ(LookupSpriteName(UISpriteAssetCollection::GetCardFrame(BuildingRarity::Special, Size::Large)),
            "AnimalCardFrameCommonLarge");
  EXPECT_EQ(LookupSpriteName(UISpriteAssetCollection::GetCardFrame(BuildingRarity::Legendary, Size::Large)),
            "AnimalCardFrameLegendaryLarge");
  EXPECT_EQ(LookupSpriteName(UISpriteAssetCollection::GetCardFrame(static_cast<BuildingRarity>(4), Size::Large)), "none");
}

TEST_F(UISpriteLookupTest, OutlinesBordersAndFillBars) {
  // All lookups run while this table is filled, before the first comparison, so the error count
  // after the loop covers every row.
  struct Case {
    SpritePtr actual;
    const char* expected;
  } cases[] = {
      {UISpriteAssetCollection::GetBuildingOutline(BuildingRarity::Rare, Outline::Shop1), "GoldBackgroundOutlineShop1"},
      {UISpriteAssetCollection::GetBuildingOutline(BuildingRarity::Rare, Outline::Storage), "GoldFrameOutlineStorage"},
      {UISpriteAssetCollection::GetBuildingOutline(BuildingRarity::Legendary, Outline::Shop2),
       "LandmarkFrameOutlineShop2"},
      {UISpriteAssetCollection::GetBuildingOutline(BuildingRarity::Common, Outline::Shop1), "none"},
      {UISpriteAssetCollection::GetBuildingOutline(BuildingRarity::Special, Outline::Shop1), "none"},
      {UISpriteAssetCollection::GetBuildingOutline(BuildingRarity::Rare, static_cast<Outline>(9)), "none"},
      {UISpriteAssetCollection::GetHabitatFrameBorder(BuildingRarity::Legendary), "AnimalBorderLegendary"},
      {UISpriteAssetCollection::GetHabitatFrameBorder(BuildingRarity::Special), "none"},
      {UISpriteAssetCollection::GetAnimalFrameBorder(AnimalRarity::Rare, true), "AnimalBorderRareSmall"},
      {UISpriteAssetCollection::GetAnimalFrameBorder(AnimalRarity::Legendary, false), "AnimalBorderLegendary"},
      {UISpriteAssetCollection::GetAnimalFrameBorder(AnimalRarity::Common, false), "none"},
      {UISpriteAssetCollection::GetFillBarRarity(AnimalRarity::Legendary), "FillBarLegendary"},
      {UISpriteAssetCollection::GetFillBarRarity(AnimalRarity::Rare), "FillBarRare"},
      {UISpriteAssetCollection::GetFillBarRarity(static_cast<AnimalRarity>(7)), "FillBarCommon"},
  };
  for (const auto& c : cases) EXPECT_EQ(LookupSpriteName(c.actual), c.expected);
  // A "none" row is a regular answer here: null comes back and nothing is logged as an error. The
  // fill bar behaves differently, as the unknown animal rarity 7 falls back to "FillBarCommon"
  // instead of null.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 0u);
}

TEST(FontLookup, TheGivenFontElseTheDefaultWhateverTheCulture) {
  testing::UiFixture ui;
  FontAssetCollection::ResetForTesting();
  FontAssetCollection fonts;
  auto defaultFont = host::Font::Load("Default", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "");
  auto thai = host::Font::Load("Thai", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "");
  // Both font files must exist at these paths. Without this stop, two null fonts would compare
  // equal below and prove nothing.
  ASSERT_TRUE(defaultFont && thai);
  fonts.Assets() = {{FontType::Default, defaultFont}, {FontType::ThaiSupported, thai}};
  fonts.Initialize();
  host::CultureData thaiCulture;
  thaiCulture.name = "th-TH";
  EXPECT_EQ(FontAssetCollection::GetSupportedFont(nullptr), defaultFont);
  // A font is stored under ThaiSupported and the culture is th-TH, yet with no font given the
  // answer is still the default one.
  EXPECT_EQ(FontAssetCollection::GetSupportedFont(nullptr, thaiCulture), defaultFont);
  // A given font is handed back as it is, even for a culture with no name set.
  EXPECT_EQ(FontAssetCollection::GetSupportedFont(thai, host::CultureData{}), thai);
}

TEST(AnimalPictures, GenderAgeCombinations) {
  testing::UiFixture ui;
  AnimalGenderIconAssetCollection::ResetForTesting();
  AnimalPortraitSpritesAssetCollection::ResetForTesting();
  AnimalGenderIconAssetCollection genders;
  // Only Male is stored. The adult sprite comes first and the baby sprite second, which the two
  // gender lookups below depend on.
  genders.Assets() = {{AnimalGender::Male, std::make_shared<const GenderSpriteDatas>(
                                               GenderSpriteDatas{LookupSprite("MaleAdult"), LookupSprite("MaleBaby")})}};
  genders.Initialize();
  AnimalPortraitSpritesAssetCollection portraits;
  // The first four sprites run through adult male, adult female, baby male and baby female,
  // followed by the rectangular and the large portrait. Swapping two of them would still compile,
  // so the short names are what reveals a mix-up: Female with Baby must give "BF".
  portraits.Assets() = {{foundation::AnimalType::Troodon,
                         std::make_shared<const AnimalSpriteDatas>(AnimalSpriteDatas{
                             LookupSprite("AM"), LookupSprite("AF"), LookupSprite("BM"), LookupSprite("BF"), LookupSprite("Rect"), LookupSprite("Large")})}};
  portraits.Initialize();

  const auto troodon = foundation::AnimalType::Troodon;
  EXPECT_EQ(LookupSpriteName(AnimalGenderIconAssetCollection::GetAsset(AnimalGender::Male, AnimalAge::Baby)), "MaleBaby");
  EXPECT_EQ(LookupSpriteName(AnimalGenderIconAssetCollection::GetAsset(AnimalGender::Male, AnimalAge::Adult)), "MaleAdult");
  EXPECT_EQ(LookupSpriteName(AnimalPortraitSpritesAssetCollection::GetAsset(troodon, AnimalGender::Female, AnimalAge::Baby)),
            "BF");
  EXPECT_EQ(LookupSpriteName(AnimalPortraitSpritesAssetCollection::GetAsset(troodon, AnimalGender::Male, AnimalAge::Adult)),
            "AM");
  EXPECT_EQ(LookupSpriteName(AnimalPortraitSpritesAssetCollection::GetRectanglePortrait(troodon)), "Rect");
  // Ammonite was never stored. The result is null, and the error count on the next line shows that
  // such a miss is not logged as an error.
  EXPECT_EQ(LookupSpriteName(AnimalPortraitSpritesAssetCollection::GetLargePortrait(foundation::AnimalType::Ammonite)), "none");
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 0u);

  // Here the entry for Male exists but age 2 matches neither of its pictures. Unlike an absent
  // entry this is logged as an error, and the value without a name is printed as its number.
  EXPECT_EQ(AnimalGenderIconAssetCollection::GetAsset(AnimalGender::Male, static_cast<AnimalAge>(2)), nullptr);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error,
                                  "[AnimalGenderIconAssetCollection]: Invalid animal gender/age combination: Male, 2!"));
  // The same rule for portraits: Troodon is stored, gender 5 fits none of its pictures, and the
  // message lists type, gender and age in that order.
  EXPECT_EQ(AnimalPortraitSpritesAssetCollection::GetAsset(troodon, static_cast<AnimalGender>(5), AnimalAge::Adult),
            nullptr);
  EXPECT_TRUE(ui.fx.logs.Contains(
      LogLevel::Error, "[AnimalPortraitSpritesAssetCollection]: Invalid animal gender/age combination: Troodon, 5, Adult!"));
}

TEST(ZooEntranceLookup, PartsAndAnimations) {
  testing::UiFixture ui;
  ZooEntranceSpriteAssetCollection::ResetForTesting();
  ZooEntranceSpriteAssetCollection entrances;
  ZooEntranceSprites arctic;
  arctic.ZooEntranceSprite = LookupSprite("Gate");
  arctic.ExpansionSprite = LookupSprite("Expansion");
  arctic.TreeSprite = LookupSprite("Tree");
  // Two frames, a rate of 6 and a mode other than a plain default let the test see that all three
  // reach the caller together.
  arctic.FountainAnimatedSprites = foundation::MakeSpriteList({LookupSprite("F1"), LookupSprite("F2")});
  arctic.FountainFramesPerSecond = 6;
  arctic.FountainAnimMode = foundation::AnimationMode::PingPongEnd;
  // The collection gets its own copy of the settings, so changing the local arctic after this line
  // would not alter what the lookups return.
  entrances.Assets() = {{foundation::ZooEntranceStyleType::Arctic, std::make_shared<const ZooEntranceSprites>(arctic)}};
  entrances.Initialize();

  using Part = ZooEntranceSpriteType;
  const auto style = foundation::ZooEntranceStyleType::Arctic;
  EXPECT_EQ(LookupSpriteName(ZooEntranceSpriteAssetCollection::GetEntranceSprite(style, Part::ZooEntrance)), "Gate");
  EXPECT_EQ(LookupSpriteName(ZooEntranceSpriteAssetCollection::GetEntranceSprite(style, Part::Expansion)), "Expansion");
  EXPECT_EQ(LookupSpriteName(ZooEntranceSpriteAssetCollection::GetEntranceSprite(style, Part::Tree)), "Tree");
  const auto fountain = ZooEntranceSpriteAssetCollection::GetFountainAnimatedSprites(style);
  // Stops the test on a null list, since the next line dereferences it.
  ASSERT_NE(fountain.sprites, nullptr);
  EXPECT_EQ(fountain.sprites->size(), 2u);
  EXPECT_EQ(fountain.framesPerSecond, 6);
  EXPECT_EQ(fountain.mode, foundation::AnimationMode::PingPongEnd);
  // Counted before the failing lookups below, which log errors on purpose.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 0u);

  // None is a named part but has no sprite, so even a stored style answers null and logs the pair
  // that was asked for.
  EXPECT_EQ(ZooEntranceSpriteAssetCollection::GetEntranceSprite(style, Part::None), nullptr);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "No sprite available for Arctic, None"));
  // Jungle was not stored. The animation still comes back as a value, and its null sprite list is
  // how a caller recognises the miss.
  EXPECT_EQ(ZooEntranceSpriteAssetCollection::GetAnimatedSprites(foundation::ZooEntranceStyleType::Jungle).sprites,
            nullptr);
}

}  // namespace
}  // namespace fernwake::ui
