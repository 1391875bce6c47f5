/*
 * Checks the level-up views against a small balance written as property text. The text is parsed
 * into records, and the tests compare what cards, unlock lists and popups make of them. Card tests
 * initialize single cards directly, the list test asks popups for the unlocks of a level, and the
 * remaining tests run a requested popup from opening to closing. The expected values follow from
 * the unlock levels, rarities and record order in that text, so changing a record can change
 * several tests.
 */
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

// Builds the text of one habitat level. Every line starts with the habitat and level key, such as
// "raptorHabitat.level2.", and only the unlock level, age and gender differ between levels; the
// costs and profits are the same filler for each.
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
  // The statue's own rarity line is taken out before "Rare" is appended, so the text holds that
  // key once.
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

// Parses the balance anew for each test and hands out cards without any popup around them.
class LevelUpCardTest : public testing::EconomyPopupTest {
 protected:
  // Gives a new card on each call, so banners or images set for one case cannot carry over to the
  // next.
  TARNLevelupPopupScrollRectItem& Card() { return host::Instantiate(*cardTemplate, &fx.ui.canvasObject); }
  // The key must name a building in the parsed text, because the result is dereferenced.
  const app::TARNBuildingProperties& Building(const std::string& key) const {
    const app::TARNBuildingProperties* building = buildings.GetBuildingProperties(key);
    EXPECT_NE(building, nullptr) << key;
    return *building;
  }
  static std::string SpriteName(const host::Ref<host::Image>& image) {
    return image && image->sprite() ? image->sprite()->name : "<none>";
  }

  // The order of these members matters: they are initialized as declared, multipliers reads root,
  // and buildings reads both.
  std::unique_ptr<app::PropertyDictionary> root =
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText() + Records());
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*root)};
  app::BuildingPropertiesList buildings{*root, multipliers};
  std::optional<host::Template<TARNLevelupPopupScrollRectItem>> cardTemplate =
      TARNLevelupPopupScrollRectItem::Template();
};

// Each case initializes a card with a level, a building and the extra flag. At level 12 the
// habitat gives an animal card for the baby female that joins there, while the extra flag turns
// the same input into a habitat card with the adult male.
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
  // The same level and building appear with and without the extra flag, which shows that the flag
  // alone decides between the two kinds of card. The statue is also tried at 14, above its unlock
  // level of 12.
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
    // Exactly one of the two banners shows: a card that is not new is an extra one.
    EXPECT_EQ(card._extraBanner->activeSelf(), !c.isNew);
    EXPECT_EQ(Shown(card._rewardTypeText), c.rewardType);
    EXPECT_EQ(card._animalImage->gameObject().activeSelf(), c.animal != nullptr);
    // The portrait is compared only where one is expected; a decoration's animal image is just
    // checked to be hidden.
    if (c.animal != nullptr) {
      EXPECT_EQ(SpriteName(card._animalImage), c.animal);
    }
    EXPECT_FALSE(card._roadIconImage->gameObject().activeSelf());
    // Rarity has to reach the background, border, frame gradient and name style together, so a
    // card cannot end up half rare.
    EXPECT_EQ(card._backgroundImage->sprite(), c.rare ? card._rareSprite : card._commonSprite);
    EXPECT_EQ(card._rareBorder->activeSelf(), c.rare);
    EXPECT_EQ(card._frameGradient->frameGradientType(),
              c.rare ? FrameGradientType::PolaroidRare : FrameGradientType::PolaroidCommon);
    EXPECT_EQ(card._nameText->textStyleType(), c.rare ? ui::TextStyleType::GoldGr : ui::TextStyleType::None);
  }
}

// Roads and plaza buildings use Initialize overloads that take neither a level nor an extra flag,
// and their cards show the new banner.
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
  // Guards the index below, and also shows that roads, habitats and decorations are not counted as
  // plaza buildings.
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
  // Finds the view under its type key among those the manager has created, so a request has to be
  // made first.
  AppealLevelUpPopup& Popup() const {
    auto it = fx.view.CreatedPopups().find(std::string(AppealLevelUpPopup::Type.Key()));
    EXPECT_NE(it, fx.view.CreatedPopups().end());
    return *dynamic_cast<AppealLevelUpPopup*>(it->second.get());
  }
};

TEST_F(AppealLevelUpPopupTest, TheContinueButtonWaitsForTheLastItem) {
  // The level, profit and capacity differ from each other, so a mix-up between the three texts
  // would show.
  auto request = std::make_shared<app::AppealLevelUpPopupRequest>(4, 150, 750);
  fx.Manager().RequestSinglePopup(request);
  AppealLevelUpPopup& popup = Popup();
  ASSERT_TRUE(popup.IsOpen());
  EXPECT_EQ(Shown(popup._zooLevelText), "4");
  EXPECT_EQ(Shown(popup._profitItem->_amountText), "150");
  EXPECT_EQ(Shown(popup._capacityItem->_amountText), "750");
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::UnlimitedFPS());
  EXPECT_FALSE(popup._continueButton->gameObject().activeSelf());
  // Two frames are too few for the last item to finish. The loop after this steps until its
  // tweener stops, so the test depends on the order of events and not on a duration.
  fx.Step(2);
  EXPECT_FALSE(popup._continueButton->gameObject().activeSelf());
  while (popup._lastItemTweener->IsPlaying()) fx.Step();
  EXPECT_TRUE(popup._continueButton->gameObject().activeSelf());

  host::Click(popup._continueButton->gameObject());
  // Gives the popup time to finish closing before its state is read.
  fx.Step(10);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_FALSE(fx.Manager().IsPopupRequested(request));
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::LimitedFPS());
  // Closing has to rewind the tweener and stop the wave, because the same view is used again for
  // the next request.
  EXPECT_TRUE(popup._lastItemTweener->IsAtStart());
  EXPECT_FALSE(popup._textWaveAnimation->isPlaying());
  // Not dismissable: the back key leaves it open.
  fx.Manager().RequestSinglePopup(std::make_shared<app::AppealLevelUpPopupRequest>(5, 1, 2));
  popup.OnBackButtonPressed();
  EXPECT_TRUE(popup.IsOpen());
}


// ---- the level-up popup ----

std::string WithRecordType(std::string text, const std::string& key, const std::string& type) {
  // The text must contain this exact line: without it find returns npos and replace throws
  // std::out_of_range. Only the first match is changed.
  const std::string from = key + ".type = decoration\n";
  text.replace(text.find(from), from.size(), key + ".type = " + type + "\n");
  return text;
}

// Makes a building record from the decoration text with its own rarity and unlock list. The list
// is passed as text, such as "[3,12,14]": the first number is where the building is new, and later
// ones unlock extra copies.
std::string Unlocking(const std::string& key, const std::string& unlocks, const std::string& rarity = "Common",
                      const std::string& type = "decoration") {
  std::string text = fernwake::testing::WithoutKeys(fernwake::testing::DecorationRecordText(key), key + ".buildingRarity");
  // Swaps the type for records such as the trash can, which keep the decoration's other keys.
  if (type != "decoration") text = WithRecordType(text, key, type);
  return text + key + ".buildingRarity = " + rarity + "\n" + key + ".unlocks = " + unlocks + "\n";
}

// Over the records above (the habitat new at 5 with a second animal at 12, the rare statue at 12,
// the path at 1): a bench first seen at 3 and again at 12 and 14, a rare fountain and a common hedge
// new at 14 in file order after the bench, a trash can and a movie theater at 12, a second unlock
// of the habitat at 9, a path at 12, and the three plaza buildings with the festival terrain at 12.
std::string UnlockBalance(bool flagsOn) {
  // The old unlock level is removed first, so the 12 appended below is the only value for that
  // key.
  std::string text = fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(),
                                                    "allEvents.festivalTerrainUnlockLevel");
  // Each flag is removed and then added as true. With flagsOn false the balance text keeps
  // whatever it says about them.
  if (flagsOn) {
    for (const char* flag : {"trashEnabled", "movieTheaterEnabled", "giftShopEnabled"}) {
      text = fernwake::testing::WithoutKeys(text, std::string("featureFlags.") + flag) + "featureFlags." + flag + " = true\n";
    }
  }
  std::string records = Records();
  // 27 is the length of the searched text, "raptorHabitat.unlocks = [5]", so exactly that is
  // replaced. Changing the unlock list in Records means changing the search text and this count
  // too.
  records.replace(records.find("raptorHabitat.unlocks = [5]"), 27, "raptorHabitat.unlocks = [5,9]");
  // The order of the pieces is the file order of the records, which the expected lists rely on:
  // bin comes before cinema in the level 12 case.
  return text + "allEvents.festivalTerrainUnlockLevel = 12\n" + records + Unlocking("bench", "[3,12,14]") +
         Unlocking("fountain", "[14]", "Rare") + Unlocking("hedge", "[14]") +
         Unlocking("bin", "[12]", "Common", "trashCan") + Unlocking("cinema", "[12]", "Common", "movieTheater") +
         "stonePath.type = road\nstonePath.blocksX = 1\nstonePath.blocksY = 1\nstonePath.surface = AnyTypeOfLand\n"
         "stonePath.roadType = StonePath\nstonePath.interactionMask = AllPaths\nstonePath.unlockLevel = 12\n"
         "festival.type = festivalTerrain\nfestival.blocksX = 2\nfestival.blocksY = 2\nfestival.surface = Plaza\n"
         "giftShop.type = specialOffersStore\ngiftShop.blocksX = 2\ngiftShop.blocksY = 2\ngiftShop.surface = Plaza\n"
         "visitorCenter.type = visitorCenter\nvisitorCenter.blocksX = 2\nvisitorCenter.blocksY = 2\n"
         "visitorCenter.surface = Plaza\n";
}

// Holds two parsed balances that differ only in the feature flags. The model points at flagsOff
// except while Built prepares a popup.
class LevelUpPopupTest : public testing::EconomyPopupTest {
 protected:
  LevelUpPopupTest() {
    // Safe to take the address here, since the members are complete before the constructor body
    // runs; the model needs its balance before the fixture initializes.
    fx.model.Balance = &flagsOff;
    fx.Initialize({LevelUpPopup::Template()});
  }
  // Builds a popup outside the manager. The given balance is in the model only during Initialize,
  // so later ListUnlocks calls depend on what the popup took from it then.
  LevelUpPopup& Built(const app::Properties& properties) {
    fx.model.Balance = &properties;
    LevelUpPopup& popup = LevelUpPopup::Build();
    popup.Initialize(fx.model, popups::PopupViewModel());
    fx.model.Balance = &flagsOff;
    return popup;
  }
  // Gives null until the manager has created the view, which is why callers assert on the result
  // first.
  LevelUpPopup* View() const {
    auto it = fx.view.CreatedPopups().find(std::string(LevelUpPopup::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<LevelUpPopup*>(it->second.get());
  }
  // Joins the keys with spaces and keeps order and duplicates, so one string comparison checks all
  // three. An empty list gives an empty string.
  static std::string Names(const LevelUpPopup::BuildingList& buildings) {
    std::string names;
    for (const auto* building : buildings) names += (names.empty() ? "" : " ") + building->BaseKey();
    return names;
  }
  template <class R>
  static std::string Keys(const std::vector<const R*>& records) {
    std::string names;
    for (const auto* record : records) names += (names.empty() ? "" : " ") + record->BaseKey();
    return names;
  }
  bool ContinueShown(const LevelUpPopup& popup) const { return popup._continueButton->gameObject().activeSelf(); }

  app::Properties flagsOff{app::PropertiesFileParser::ParsePropertyFileFormat(UnlockBalance(false)), "test"};
  app::Properties flagsOn{app::PropertiesFileParser::ParsePropertyFileFormat(UnlockBalance(true)), "test"};
};

// Compares the four lists for a level with the keys expected in them. At 12, for example, the
// bench counts as extra because its list starts at 3, while the statue, whose only entry is 12, is
// new.
TEST_F(LevelUpPopupTest, ListsWhatTheLevelUnlocks) {
  struct Case {
    const char* what;
    bool flags;
    int level;
    std::string newBuildings, roads, extraBuildings, plaza;
  };
  // Level 5 names the habitat twice, once for the building and once for its first animal. Level 9
  // is the second number in its [5,9], so there it is only an extra building.
  const Case cases[] = {
      {"the habitat's first unlock also opens its first animal", false, 5, "raptorHabitat raptorHabitat", "", "", ""},
      {"a later unlock lists an extra building", false, 9, "", "", "raptorHabitat", ""},
      // The second animal's group was filled first, the rare statue moves ahead of it.
      {"rare first; family members, new and extra buildings, roads and the festival", false, 12,
       "statue raptorHabitat", "stonePath", "bench", "festival"},
      {"trash cans and movie theaters need their flags", true, 12, "statue raptorHabitat bin cinema", "stonePath", "bench",
       "festival"},
      {"groups merge in the order they were first filled, rare first", false, 14, "fountain hedge", "", "bench", ""},
      {"a level that unlocks nothing", false, 7, "", "", "", ""},
      {"the first level's path", false, 1, "", "path", "", ""},
  };
  // Both popups are built once and asked about several levels, so a call must not leave anything
  // behind that alters the next list.
  LevelUpPopup& off = Built(flagsOff);
  LevelUpPopup& on = Built(flagsOn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelUpPopup::Unlocks unlocks = (c.flags ? on : off).ListUnlocks(c.level);
    EXPECT_EQ(Names(unlocks.newBuildings), c.newBuildings);
    EXPECT_EQ(Keys(unlocks.newRoads), c.roads);
    EXPECT_EQ(Names(unlocks.extraBuildings), c.extraBuildings);
    // The visitor center and the gift shop wait for their managers' balance groups.
    EXPECT_EQ(Keys(unlocks.plazaBuildings), c.plaza);
  }
  // With no groups to merge the result is an empty list.
  EXPECT_TRUE(LevelUpPopup::MergeAllMembersToList({}).empty());
}

TEST_F(LevelUpPopupTest, ContinueShowsOnceTheListHasFinished) {
  auto request = std::make_shared<app::LevelUpPopupRequest>(12);
  fx.Manager().RequestSinglePopup(request);
  LevelUpPopup* popup = View();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(Shown(popup->_levelText), "12");
  // The five items at level 12 with the flags off are the statue, the habitat, the stone path, the
  // bench and the festival terrain.
  EXPECT_EQ(popup->_levelUpPopupScrollRect->Items().size(), 5u);
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::UnlimitedFPS());
  EXPECT_EQ(fx.ScreenViews().back(), "ScreenView.UpdateScreenView((none), level_up)");
  EXPECT_FALSE(ContinueShown(*popup));
  // Not dismissable.
  popup->OnBackButtonPressed();
  // Neither the back key nor a click beside the popup may drop the request; the continue button is
  // the way out.
  popup->OnModalBackgroundClicked();
  EXPECT_TRUE(fx.Manager().IsPopupRequested(request));

  fx.Step(9);  // 0.5 s, the tweeners, 0.5 s: the list starts
  EXPECT_FALSE(ContinueShown(*popup));
  // The limit of 100 frames makes a button that never appears fail the assertion below and not
  // hang the test.
  for (int i = 0; i < 100 && !ContinueShown(*popup); ++i) fx.Step();
  ASSERT_TRUE(ContinueShown(*popup));
  host::Click(popup->_continueButton->gameObject());
  fx.Step(10);
  EXPECT_FALSE(fx.Manager().IsPopupRequested(request));
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::LimitedFPS());
  // The items have to be cleared on closing, or they would still be there when the view shows
  // another level.
  EXPECT_TRUE(popup->_levelUpPopupScrollRect->Items().empty());
}

// Level 7 unlocks nothing, so no item can finish and bring up the button. It has to appear all the
// same, or the player could not leave a popup that ignores the back key.
TEST_F(LevelUpPopupTest, AnEmptyLevelStillShowsContinue) {
  fx.Manager().RequestSinglePopup(std::make_shared<app::LevelUpPopupRequest>(7));
  LevelUpPopup* popup = View();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->_levelUpPopupScrollRect->Items().empty());
  fx.Step(15);
  EXPECT_TRUE(ContinueShown(*popup));
}

TEST_F(LevelUpPopupTest, DisabledWhileOpeningItShowsContinueWhenShownAgain) {
  fx.Manager().RequestSinglePopup(std::make_shared<app::LevelUpPopupRequest>(12));
  LevelUpPopup* popup = View();
  ASSERT_NE(popup, nullptr);
  // Three frames stop it in the middle of opening: in the test above the button is still hidden
  // after nine.
  fx.Step(3);
  popup->gameObject().SetActive(false);
  // Frames pass while the object is inactive. Once it is active again, a single frame has to be
  // enough for the button, without the opening being played from the start.
  fx.Step(30);
  popup->gameObject().SetActive(true);
  fx.Step();
  EXPECT_TRUE(ContinueShown(*popup));
  EXPECT_TRUE(popup->IsOpen());
}

}  // namespace
}  // namespace fernwake::views
