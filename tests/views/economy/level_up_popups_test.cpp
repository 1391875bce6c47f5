#include "views/economy/level_up_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/multiplier_properties.h"
#include "app/services/fps_limiter.h"
#include "economy_popup_fixture.h"
#include "host/testing/pointer_actions.h"
#include "support/minimal_balance.h"

namespace fernwake::views {
using namespace economy;
namespace {

using foundation::Localization;
using ui::FrameGradientType;

std::string HabitatLevel(const std::string& habitat, const std::string& key, int unlockLevel, const char* age,
                         const char* gender) {
  const std::string k = habitat + "." + key + ".";
  return k + "type = habitatLevel\n" + k + "animalAge = " + age + "\n" + k + "animalGender = " + gender + "\n" + k +
         "foodNeedsAmount = 3\n" + k + "unlockLevel = " + std::to_string(unlockLevel) + "\n" + k +
         "cardCost = raptorCard,1\n" + k + "instantUnlockCost = Gold,5\n" + k + "timedUnlockCost = Cash,500\n" + k +
         "unlockDurationSeconds = 30\n" + k + "unlockReward = XP,10\n" + k + "profitMaxStacks = 1\n" + k +
         "profitIntervalSeconds = 60\n" + k + "profitPerStack = [Cash,10]\n";
}

// A habitat opened at level 5 whose second animal, a baby female, joins at level 12; a rare
// statue of level 12; a path; a plaza building.
std::string Records() {
  return "raptorHabitat.type = habitat\nraptorHabitat.blocksX = 3\nraptorHabitat.blocksY = 3\n"
         "raptorHabitat.surface = Grass\nraptorHabitat.constructionDurationSeconds = 60\n"
         "raptorHabitat.demolishDurationSeconds = 60\nraptorHabitat.stringReference = raptor_habitat\n"
         "raptorHabitat.buildingRarity = Common\nraptorHabitat.availability = Shop\nraptorHabitat.unlocks = [5]\n"
         "raptorHabitat.animalType = Velociraptor\nraptorHabitat.needsType = FoodMeat\n"
         "raptorHabitat.speciesStringReference = raptor\nraptorHabitat.animalPrefabIdentifier = raptor\n" +
         HabitatLevel("raptorHabitat", "level1", 5, "Adult", "Male") +
         HabitatLevel("raptorHabitat", "level2", 12, "Baby", "Female") +
         fernwake::testing::WithoutKeys(fernwake::testing::DecorationRecordText("statue"), "statue.buildingRarity") +
         "statue.buildingRarity = Rare\nstatue.unlocks = [12]\n"
         "path.type = road\npath.blocksX = 1\npath.blocksY = 1\npath.surface = AnyTypeOfLand\npath.roadType = Path\n"
         "path.interactionMask = AllPaths\npath.unlockLevel = 1\n"
         "plaza.type = zooEntrancePlaza\nplaza.blocksX = 2\nplaza.blocksY = 2\nplaza.surface = Plaza\n"
         "plaza.stringReference = plaza_name\n";
}

class LevelUpCardTest : public testing::EconomyPopupTest {
 protected:
  TARNLevelupPopupScrollRectItem& Card() { return host::Instantiate(*cardTemplate, &fx.ui.canvasObject); }
  const app::TARNBuildingProperties& Building(const std::string& key) const {
    const app::TARNBuildingProperties* building = buildings.GetBuildingProperties(key);
    EXPECT_NE(building, nullptr) << key;
    return *building;
  }
  static std::string SpriteName(const host::Ref<host::Image>& image) {
    return image && image->sprite() ? image->sprite()->name : "<none>";
  }

  std::unique_ptr<app::PropertyDictionary> root =
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText() + Records());
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*root)};
  app::BuildingPropertiesList buildings{*root, multipliers};
  std::optional<host::Template<TARNLevelupPopupScrollRectItem>> cardTemplate =
      TARNLevelupPopupScrollRectItem::Template();
};

TEST_F(LevelUpCardTest, BuildingCardsShowWhatTheLevelBrings) {
  struct Case {
    const char* what;
    const char* building;
    int level;
    bool extra;
    bool isNew;
    std::string rewardType;
    const char* animal;  // none: the building image
    bool rare;
  };
  const Case cases[] = {
      {"the second animal joins", "raptorHabitat", 12, false, true, "Animal", "PortraitVelociraptorBabyFemale", false},
      {"the same habitat once more", "raptorHabitat", 12, true, false, "Habitat", "PortraitVelociraptorAdultMale",
       false},
      {"the habitat opens with its first animal", "raptorHabitat", 5, false, true, "Animal",
       "PortraitVelociraptorAdultMale", false},
      {"a rare decoration", "statue", 12, false, true, "Decoration", nullptr, true},
      {"an older decoration once more", "statue", 14, true, false, "Decoration", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TARNLevelupPopupScrollRectItem& card = Card();
    card.Initialize(c.level, Building(c.building), c.extra);
    EXPECT_EQ(card.IsNew(), c.isNew);
    EXPECT_EQ(card._newBanner->activeSelf(), c.isNew);
    EXPECT_EQ(card._extraBanner->activeSelf(), !c.isNew);
    EXPECT_EQ(Shown(card._rewardTypeText), c.rewardType);
    EXPECT_EQ(card._animalImage->gameObject().activeSelf(), c.animal != nullptr);
    if (c.animal != nullptr) {
      EXPECT_EQ(SpriteName(card._animalImage), c.animal);
    }
    EXPECT_FALSE(card._roadIconImage->gameObject().activeSelf());
    EXPECT_EQ(card._backgroundImage->sprite(), c.rare ? card._rareSprite : card._commonSprite);
    EXPECT_EQ(card._rareBorder->activeSelf(), c.rare);
    EXPECT_EQ(card._frameGradient->frameGradientType(),
              c.rare ? FrameGradientType::PolaroidRare : FrameGradientType::PolaroidCommon);
    EXPECT_EQ(card._nameText->textStyleType(), c.rare ? ui::TextStyleType::GoldGr : ui::TextStyleType::None);
  }
}

TEST_F(LevelUpCardTest, RoadAndPlazaCardsAreNew) {
  TARNLevelupPopupScrollRectItem& road = Card();
  ASSERT_NE(buildings.GetRoadProperties(foundation::RoadType::Path), nullptr);
  road.Initialize(*buildings.GetRoadProperties(foundation::RoadType::Path));
  EXPECT_TRUE(road._newBanner->activeSelf());
  EXPECT_TRUE(road._roadIconImage->gameObject().activeSelf());
  EXPECT_EQ(SpriteName(road._roadIconImage), "RoadTilePathIcon");
  EXPECT_EQ(Shown(road._nameText), "Path");
  EXPECT_EQ(Shown(road._rewardTypeText), Localization::TranslateInternal("path$1"));
  EXPECT_FALSE(road._rareBorder->activeSelf());
  EXPECT_FALSE(road._animalImage->gameObject().activeSelf());

  TARNLevelupPopupScrollRectItem& plaza = Card();
  ASSERT_EQ(buildings.PlazaBuildings().size(), 1u);
  plaza.Initialize(*buildings.PlazaBuildings()[0]);
  EXPECT_TRUE(plaza._newBanner->activeSelf());
  EXPECT_EQ(Shown(plaza._rewardTypeText), "New feature");
  // The key itself: no text ships for the test's plaza.
  EXPECT_EQ(Shown(plaza._nameText), "plaza_name");
  EXPECT_EQ(plaza._frameGradient->frameGradientType(), FrameGradientType::PolaroidCommon);
  EXPECT_FALSE(plaza._roadIconImage->gameObject().activeSelf());
}

class AppealLevelUpPopupTest : public testing::EconomyPopupTest {
 protected:
  AppealLevelUpPopupTest() { fx.Initialize({AppealLevelUpPopup::Template()}); }
  AppealLevelUpPopup& Popup() const {
    auto it = fx.view.CreatedPopups().find(std::string(AppealLevelUpPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return *dynamic_cast<AppealLevelUpPopup*>(it->second.get());
  }
};

TEST_F(AppealLevelUpPopupTest, TheContinueButtonWaitsForTheLastItem) {
  auto request = std::make_shared<app::AppealLevelUpPopupRequest>(4, 150, 750);
  fx.Manager().RequestSinglePopup(request);
  AppealLevelUpPopup& popup = Popup();
  ASSERT_TRUE(popup.IsOpen());
  EXPECT_EQ(Shown(popup._zooLevelText), "4");
  EXPECT_EQ(Shown(popup._profitItem->_amountText), "150");
  EXPECT_EQ(Shown(popup._capacityItem->_amountText), "750");
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::UnlimitedFPS());
  EXPECT_FALSE(popup._continueButton->gameObject().activeSelf());
  fx.Step(2);
  EXPECT_FALSE(popup._continueButton->gameObject().activeSelf());
  while (popup._lastItemTweener->IsPlaying()) fx.Step();
  EXPECT_TRUE(popup._continueButton->gameObject().activeSelf());

  host::Click(popup._continueButton->gameObject());
  fx.Step(10);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_FALSE(fx.Manager().IsPopupRequested(request));
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::LimitedFPS());
  EXPECT_TRUE(popup._lastItemTweener->IsAtStart());
  EXPECT_FALSE(popup._textWaveAnimation->isPlaying());
  // Not dismissable: the back key leaves it open.
  fx.Manager().RequestSinglePopup(std::make_shared<app::AppealLevelUpPopupRequest>(5, 1, 2));
  popup.OnBackButtonPressed();
  EXPECT_TRUE(popup.IsOpen());
}

}  // namespace
}  // namespace fernwake::views
