/*
 * Checks that card frames show the right gradient, frame sprite, portrait, building, particles and
 * lock marks, and that the card progress bar fills correctly. The frame tests work from the inside
 * out: first the call that takes finished visuals, then the one that derives them from animal and
 * rarity, then the preview that finds both through a card currency's records. Frames are wired by
 * hand with a recording double for buildings, and the records come from parsed balance text.
 */
#include "popups/card_frame_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "views/economy/economy_popup_fixture.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/multiplier_properties.h"
#include "popups/card_progress_bar.h"
#include "support/minimal_balance.h"
#include "ui/ports/recording_building_image.h"

namespace fernwake::popups {
namespace {

using views::testing::EconomyPopupTest;
using foundation::AnimalRarity;
using foundation::AnimalType;
using LockedState = CardFrameView::LockedState;
using ui::FrameGradientType;
using ui::testing::RecordingBuildingImage;

// A species with its two breeding records, and (unless left out) its card.
std::string Species(const std::string& key, const std::string& animal, const std::string& rarity,
                    bool withAnimal = true) {
  // Passing false drops the species text and keeps the card text, which gives a card whose animal
  // cannot be found, as the ghostCard case needs.
  return (withAnimal ? fernwake::testing::SpeciesRecordText(key, animal, rarity) : std::string()) +
         fernwake::testing::CardRecordText(key, animal);
}

// Builds frames on demand and holds the records the tests look up. GoogleTest makes a new fixture
// for each test, so nothing here carries over.
class CardFrameTest : public EconomyPopupTest {
 protected:
  // A frame wired as a template would wire it, with an image double for buildings.
  CardFrameView& Frame(host::GameObject* parent = nullptr) {
    // This local hides the fixture's property dictionary of the same name. The background and
    // gradient sit on the root itself, while the portrait, building and particles get child
    // objects so that each can be switched off separately.
    host::GameObject& root = fx.ui.Element("Frame", parent);
    auto& frame = root.Add<CardFrameView>();
    frame._background = &root.Add<host::Image>();
    frame._portraitFrameGradient = &root.Add<ui::FrameGradient>();
    frame._sprite = &fx.ui.Element("Portrait", &root).Add<host::Image>();
    frame._frameSprite = &fx.ui.Element("FrameSprite", &root).Add<host::Image>();
    frame._shadow = &fx.ui.Element("Shadow", &root).Add<host::Image>();
    frame._buildingImage = &fx.ui.Element("Building", &root).Add<RecordingBuildingImage>();
    frame._rareParticles = &fx.ui.Element("Rare", &root);
    frame._legendaryParticles = &fx.ui.Element("Legendary", &root);
    frame._questionmarkObject = &fx.ui.Element("Questionmark", &root);
    return frame;
  }
  static std::string SpriteName(const host::Ref<host::Image>& image) {
    return image && image->sprite() ? image->sprite()->name : "<none>";
  }

  // Members are initialised in declaration order: the dictionary must stay first because the
  // records below are read from it, and the multipliers must precede the buildings that take them.
  // Destruction runs the other way, so the dictionary outlives them.
  std::unique_ptr<app::PropertyDictionary> root = app::PropertiesFileParser::ParsePropertyFileFormat(
      fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
      Species("rex", "TyrannosaurusRex", "Legendary") + Species("ghost", "Triceratops", "Common", false));
  std::vector<app::CardProperties> cards = app::CardProperties::CreateAll(*root);
  std::vector<app::AnimalProperties> animals = app::AnimalProperties::CreateAll(*root);
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*root)};
  app::BuildingPropertiesList buildings{*root, multipliers};
};

TEST_F(CardFrameTest, UpdateVisualsShowsWhatItIsGiven) {
  struct Case {
    const char* what;
    FrameGradientType gradient;
    bool showParticles;
    bool portrait;
    bool building;
    LockedState locked;
    bool rareParticles, legendaryParticles, questionmark;
    host::Color portraitTint;
  };
  const host::Color white{1, 1, 1, 1};
  // Particles need both the flag and a rare or legendary gradient, so the level-locked rows show
  // none although the flag is set. Only the silhouette row turns the portrait black and shows the
  // question mark; greyscale leaves both alone.
  const Case cases[] = {
      {"neither portrait nor building", FrameGradientType::PolaroidCommon, true, false, false, LockedState::None, false,
       false, false, white},
      {"a common card never sparkles", FrameGradientType::PolaroidCommon, true, true, false, LockedState::None, false,
       false, false, white},
      {"a rare card without particles", FrameGradientType::PolaroidRare, false, true, false, LockedState::None, false,
       false, false, white},
      {"a rare card", FrameGradientType::PolaroidRare, true, true, false, LockedState::None, true, false, false, white},
      {"a legendary building", FrameGradientType::PolaroidLegendary, true, false, true, LockedState::None, false, true,
       false, white},
      {"greyscale changes nothing itself", FrameGradientType::PolaroidLevelLocked, true, true, false,
       LockedState::DefaultGreyscale, false, false, false, white},
      {"a silhouette", FrameGradientType::PolaroidLevelLocked, true, true, false,
       LockedState::SilhouetteAndQuestionmark, false, false, true, host::Color{0, 0, 0, 1}},
  };
  // The rare large sprite is passed in every row, whatever the gradient, to show that this call
  // uses the sprite it is given and does not choose one by rarity.
  const auto frameSprite = ui::UISpriteAssetCollection::GetAsset(ui::UISpriteType::AnimalCardFrameRareLarge);
  const auto portrait = ui::AnimalPortraitSpritesAssetCollection::GetRectanglePortrait(AnimalType::Triceratops);
  const app::TARNBuildingProperties* bench = buildings.GetBuildingProperties("bench");
  // A null record would make the building rows compare null with null and prove nothing, so the
  // test stops here.
  ASSERT_NE(bench, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardFrameView& frame = Frame();
    frame.UpdateVisuals(c.gradient, frameSprite, ui::MaterialType::UIClip, c.showParticles,
                        c.portrait ? portrait : nullptr, c.building ? bench : nullptr, c.locked);
    EXPECT_EQ(frame._portraitFrameGradient->frameGradientType(), c.gradient);
    EXPECT_EQ(frame._frameSprite->sprite(), frameSprite);
    EXPECT_EQ(frame._sprite->gameObject().activeSelf(), c.portrait);
    EXPECT_EQ(frame._buildingImage->gameObject().activeSelf(), c.building);
    auto* image = static_cast<RecordingBuildingImage*>(frame._buildingImage.get());
    EXPECT_EQ(image->building, c.building ? bench : nullptr);
    if (c.building) {
      EXPECT_EQ(image->fallback, ui::BuildingImageFilterFallback::FullyLocked);
      EXPECT_EQ(image->material, ui::MaterialType::UIClip);
    }
    EXPECT_EQ(frame._rareParticles->activeSelf(), c.rareParticles);
    EXPECT_EQ(frame._legendaryParticles->activeSelf(), c.legendaryParticles);
    EXPECT_EQ(frame._questionmarkObject->activeSelf(), c.questionmark);
    EXPECT_EQ(frame._sprite->color(), c.portraitTint);
    const auto material = ui::MaterialAssetCollection::GetAsset(ui::MaterialType::UIClip);
    // The material reaches these four images in each row, even the portrait when its object is
    // inactive.
    for (const auto* shown : {&frame._background, &frame._sprite, &frame._frameSprite, &frame._shadow}) {
      EXPECT_EQ((*shown)->material(), material);
    }
  }
}

TEST_F(CardFrameTest, TheAnimalFormPicksGradientFrameAndPortrait) {
  struct Case {
    AnimalRarity rarity;
    CardFrameSize size;
    LockedState locked;
    FrameGradientType gradient;
    const char* frameSprite;
  };
  // Without a lock the gradient follows the rarity. The locked legendary card swaps its gradient
  // for the level-locked one but keeps the legendary frame sprite, so the two are chosen
  // separately.
  const Case cases[] = {
      {AnimalRarity::Common, CardFrameSize::Small, LockedState::None, FrameGradientType::PolaroidCommon,
       "AnimalCardFrameCommonSmall"},
      {AnimalRarity::Rare, CardFrameSize::Large, LockedState::None, FrameGradientType::PolaroidRare,
       "AnimalCardFrameRareLarge"},
      {AnimalRarity::Legendary, CardFrameSize::Large, LockedState::DefaultGreyscale,
       FrameGradientType::PolaroidLevelLocked, "AnimalCardFrameLegendaryLarge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameSprite);
    CardFrameView& frame = Frame();
    frame.Initialize(AnimalType::Triceratops, c.rarity, true, c.size, ui::MaterialType::UITransparent, c.locked);
    EXPECT_EQ(frame._portraitFrameGradient->frameGradientType(), c.gradient);
    EXPECT_EQ(SpriteName(frame._frameSprite), c.frameSprite);
    EXPECT_EQ(SpriteName(frame._sprite), "PortraitTriceratopsRectangle");
    EXPECT_FALSE(frame._buildingImage->gameObject().activeSelf());
  }
}

TEST_F(CardFrameTest, ThePreviewShowsTheCardOfACurrencyInEveryFrameOrNothingWithoutItsRecords) {
  struct Case {
    const char* currency;
    bool shown;
    const char* error;
  };
  // The lookup goes from currency to card record to animal record, and each failing row breaks one
  // link: dodoCard has no card, ghostCard has a card but no animal.
  const Case cases[] = {
      {"rexCard", true, nullptr},
      {"dodoCard", false, "No card record for the currency 'dodoCard'"},
      {"ghostCard", false, "No animal record for the card currency 'ghostCard'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currency);
    // Clearing first keeps an error logged by an earlier row from deciding this one.
    Logs().Clear();
    host::GameObject& root = fx.ui.Element("Preview");
    auto& preview = root.Add<AnimalCardPreviewView>();
    for (int i = 0; i < 3; ++i) preview._animalCardFrames.emplace_back(&Frame(&root));
    EXPECT_EQ(preview.Initialize(cards, animals, app::Currency(c.currency, 2), CardFrameSize::Small,
                                 ui::MaterialType::UITransparent, LockedState::None),
              c.shown);
    EXPECT_EQ(root.activeSelf(), c.shown);
    if (c.shown) {
      for (const auto& frame : preview._animalCardFrames) {
        EXPECT_EQ(SpriteName(frame->_sprite), "PortraitTyrannosaurusRexRectangle");
        // The caller names only the currency; the legendary gradient comes from the rarity in
        // rex's species record.
        EXPECT_EQ(frame->_portraitFrameGradient->frameGradientType(), FrameGradientType::PolaroidLegendary);
        // The preview never sparkles.
        EXPECT_FALSE(frame->_legendaryParticles->activeSelf());
      }
      EXPECT_EQ(Logs().Count(host::LogLevel::Error), 0u);
    } else {
      EXPECT_TRUE(Logs().Contains(host::LogLevel::Error, c.error));
    }
  }
}

TEST_F(CardFrameTest, TheProgressBarFillsToItsTargetAndStaysEmptyWithoutOne) {
  struct Case {
    int64_t current, target;
    float fill;
    const char* text;
  };
  // Fill is current divided by target, so 3 / 10 = 0.3, but a target of zero or below gives 0, so
  // 2/-3 does not become a negative fill. The text prints both numbers as they are.
  const Case cases[] = {
      {3, 10, 0.3f, "3/10"}, {10, 10, 1.0f, "10/10"}, {0, 0, 0.0f, "0/0"}, {4, 0, 0.0f, "4/0"}, {2, -3, 0.0f, "2/-3"},
  };
  host::GameObject& root = fx.ui.Element("Bar");
  auto& bar = root.Add<CardProgressBar>();
  bar._fillImage = &fx.ui.Element("Fill", &root).Add<host::Image>();
  bar._progressText = &fx.ui.Element("Text", &root).Add<ui::VRNText>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // One bar serves all rows, so the 0/0 row also shows that the full bar left by 10/10 is
    // emptied again.
    bar.UpdateProgress(c.current, c.target);
    EXPECT_FLOAT_EQ(bar._fillImage->fillAmount(), c.fill);
    EXPECT_EQ(Shown(bar._progressText), c.text);
  }
}

}  // namespace
}  // namespace fernwake::popups
