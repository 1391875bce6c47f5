/*
 * Plays breeding in the booted game scene over the shipped balance, from placing a breeding center
 * to the finished result. The test clock moves game time, while the fixture's steps run the frames
 * in which views, popups and pins catch up, so a check that follows a change usually needs a step
 * between. Both tests restart the game midway and find the center again in the new one. After a
 * restart the scene, the game and all that hangs from them are fetched anew, since the earlier
 * pointers belong to the game that ended.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/records/building_properties_list.h"
#include "buildings/breeding_center_building.h"
#include "buildings/builder/building_builder.h"
#include "foundation/text/localization.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "habitats/habitat_building.h"
#include "island/island.h"
#include "root/scene_fixture.h"
#include "views/habitats/breeding/breed_popup.h"
#include "views/habitats/breeding/breeding_center_overview_popup.h"
#include "views/habitats/breeding/breeding_selection_popup.h"
#include "views/buildings/park_building_views.h"
#include "views/island/island_view.h"
#include "views/island/islands_manager_view.h"

namespace fernwake::root {
using namespace app;
namespace {

// Reads the balance from the source tree, so the tests follow the data as it is now. A file that
// cannot be opened gives an empty text here, not an error.
std::string ShippedBreedingBalance() {
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/data/fern.objects.properties");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BreedingSceneTest : public testing::SceneTest {
 protected:
  // Set in the constructor, so that the balance is in place before a test boots the game.
  BreedingSceneTest() { UseBalance(ShippedBreedingBalance()); }

  // A finished breeding center beside a path on the current island.
  buildings::BreedingCenterBuilding* PlaceCenter(Game& game) {
    // Each lookup that finds nothing makes the helper return null, which the tests assert on, so a
    // missing property or island stops the test before it is used.
    island::Island* island = game.IslandsManager().CurrentIsland();
    if (island == nullptr) return nullptr;
    const auto& list = game.Properties().BuildingPropertiesList();
    const TARNBuildingProperties* center = list.GetBuildingProperties("breedingCenter");
    const RoadProperties* path = list.GetRoadProperties(foundation::RoadType::Path);
    auto* builder = dynamic_cast<buildings::BuildingBuilder*>(island->BuildingBuilder());
    if (center == nullptr || path == nullptr || builder == nullptr) return nullptr;
    const foundation::GridIndex at = builder->FindOpenIndex({-1, 0}, center->Size(), center->SurfaceType());
    island::IslandBuilding* placed = nullptr;
    // The building comes back only through the callback. It has to run before this call returns,
    // because the local it fills is read on the next line; if it does not run, the cast of null
    // gives null and the helper reports failure.
    island->BuyBuilding(*center, at, false, Currency::Invalid(), true, foundation::BuildingObtainSource::Unknown,
                        [&placed](island::IslandBuilding* building) { placed = building; });
    auto* building = dynamic_cast<buildings::BreedingCenterBuilding*>(placed);
    if (building == nullptr) return nullptr;
    // A path along the side with the larger u.
    for (int v = at.v - center->Size().v + 1; v <= at.v; ++v) island->PlaceRoad(*path, {at.u + 1, v});
    if (building->State() != island::BuildingState::Normal) building->FinishConstruction();
    fx.Step();
    return building;
  }
  // The view of the current island's breeding center in the scene, or none.
  static views::BreedingCenterBuildingView* CenterView(GameBootstrapper& scene, buildings::BreedingCenterBuilding& center) {
    auto* island = dynamic_cast<views::IslandView*>(scene._islandsManagerView->CurrentIslandView());
    if (island == nullptr) return nullptr;
    // The grid hands out views by their building, and the cast gives null when the center has no
    // view of its own type.
    return dynamic_cast<views::BreedingCenterBuildingView*>(island->IslandGridView()->GetGridObjectView(&center));
  }
  static std::vector<views::GridTileIconType> Pins(views::BreedingCenterBuildingView& view) {
    // Asks about the two breeding icons only and keeps their order. Comparing the result with a
    // list of one pin therefore also checks that the other is hidden.
    std::vector<views::GridTileIconType> shown;
    for (auto type : {views::GridTileIconType::BreedingAvailable, views::GridTileIconType::BreedingReady})
      if (view.IconManager()->IsShowingIcon(type)) shown.push_back(type);
    return shown;
  }
  // The screen was reported: pushed over another, or as the first over none.
  bool Logged(const std::string& screen) const {
    // Searches all the log texts held so far, so a match means the screen was reported at some
    // time, not that it is on top now. The separator and the closing bracket are part of the
    // match: "breed" fits a line ending in ", breed)" but not one ending in ",
    // breeding_selection)".
    for (const std::string& line : fx.logs.Texts(host::LogLevel::Log)) {
      if (line == "[ScreenView]: PushScreenView(" + screen + ")") return true;
      if (line.rfind("[ScreenView]: UpdateScreenView(", 0) == 0 && line.ends_with(", " + screen + ")")) return true;
    }
    return false;
  }
};

// The center's pins follow the breeding state once the island's views have loaded: an option with a
// free slot, then nothing while the only slot breeds, then the finished result.
TEST_F(BreedingSceneTest, TheCentersPinsFollowTheBreedingStateInTheLoadedIsland) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& first = *scene->Model()->Game();
  first.PopupManager().CloseAllPopups(true);
  fx.Step();
  // The levels come before the center is placed, and they also make the habitat's baby a breeding
  // option, which the first pin depends on.
  first.GameState().EarnLevels(5);
  first.GameState().EarnCurrencies(Currency::CashCurrency(100000), foundation::CurrenciesEarnedReason::CheatMenu);
  ASSERT_NE(PlaceCenter(first), nullptr);

  // The park as a returning player finds it: the center is there when the island's views load.
  Reboot();
  scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Step();
  auto* center = game.IslandsManager().CurrentIsland()->FindBuilding<buildings::BreedingCenterBuilding>();
  ASSERT_NE(center, nullptr);
  views::BreedingCenterBuildingView* view = CenterView(*scene, *center);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(center->BuildingView(), view) << "the view sets itself on its building";
  using Pin = views::GridTileIconType;
  EXPECT_EQ(Pins(*view), std::vector<Pin>{Pin::BreedingAvailable}) << "the new game's son needs breeding";

  habitats::BreedingManager& breeding = game.BreedingManager();
  habitats::IBreedingHabitat* habitat = nullptr;
  foundation::AnimalGender gender = foundation::AnimalGender::Male;
  // Takes the first habitat and gender that the manager accepts. The null check keeps that first
  // match while the loops run on.
  for (habitats::IBreedingHabitat* candidate : breeding.CurrentIslandHabitats()) {
    for (foundation::AnimalGender g : {foundation::AnimalGender::Male, foundation::AnimalGender::Female}) {
      if (habitat == nullptr && breeding.IsValidBreedingOption(*candidate, g)) {
        habitat = candidate;
        gender = g;
      }
    }
  }
  ASSERT_NE(habitat, nullptr);
  bool started = false;
  // Starts the breeding directly on the manager, without popups, with a duration of 60 seconds.
  // The answer arrives through the callback and is read after a step.
  breeding.StartBreeding(*habitat, gender, 0.5f, 60, *breeding.BreedingSlots().front(), Currency::CashCurrency(1),
                         [&started](bool ok) { started = ok; });
  fx.Step();
  ASSERT_TRUE(started);
  EXPECT_EQ(Pins(*view), std::vector<Pin>{}) << "the only slot is taken";

  // One second past the duration of 60. The steps after it let the slot finish and the view change
  // its pin.
  clock.Advance(61);
  fx.Step(10);
  ASSERT_TRUE(breeding.BreedingSlots().front()->HasFinishedBreeding());
  EXPECT_EQ(Pins(*view), std::vector<Pin>{Pin::BreedingReady});
  // Errors are collected before the model is released, so messages from the release are not
  // counted.
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

// Follows the popups from the overview through the selection to the breed popup, starts a breeding
// there, restarts the game while it runs and lets it end with the overview open.
TEST_F(BreedingSceneTest, ATapOnTheCenterLeadsToABreedingThatSurvivesARestartAndOpensItsResult) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  game.PopupManager().CloseAllPopups(true);
  fx.Step();
  // The baby of the new game's habitat needs breeding from level 4 on.
  game.GameState().EarnLevels(5);
  game.GameState().EarnCurrencies(Currency::CashCurrency(100000), foundation::CurrenciesEarnedReason::CheatMenu);
  buildings::BreedingCenterBuilding* center = PlaceCenter(game);
  ASSERT_NE(center, nullptr);
  ASSERT_EQ(center->State(), island::BuildingState::Normal);
  ASSERT_FALSE(center->IsSuspended()) << "the path reaches the center";
  habitats::BreedingManager& breeding = game.BreedingManager();
  // With exactly one slot unlocked, the front slot used from here on is the one the breeding
  // takes, both before and after the restart.
  ASSERT_EQ(breeding.UnlockedBreedingSlots(), 1);

  // What the level-up asked for is not what is looked at here.
  game.PopupManager().CloseAllPopups(true);
  fx.Step();
  // The tap, as the center's tile view passes it on.
  center->OnPressed();
  fx.Step(10);
  EXPECT_TRUE(Logged("breeding_center_overview"));
  auto* overview = dynamic_cast<views::BreedingCenterOverviewPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(overview, nullptr);
  ASSERT_FALSE(overview->SlotViews().empty());
  overview->SlotViews().front()->OnStartClicked();
  fx.Step(10);
  ASSERT_TRUE(breeding.HasBreedingOptions()) << "the new game's son needs breeding";
  EXPECT_TRUE(Logged("breeding_selection"));
  auto* selection = dynamic_cast<views::BreedingSelectionPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(selection, nullptr);
  // Nothing has been tapped in the selection yet, so the popup must have picked an element by
  // itself when it opened.
  ASSERT_NE(selection->SelectedElement(), nullptr);
  habitats::IBreedingHabitat* habitat = selection->SelectedElement()->HabitatBuilding();
  ASSERT_NE(habitat, nullptr);
  // Whether or not the family is complete yet, the breed popup is the option's for a free slot.
  game.PopupManager().RequestInActiveSequence(std::make_shared<habitats::BreedPopupRequest>(
      *habitat, selection->SelectedElement()->Gender(), selection->SelectedElement()->Rarity(),
      *breeding.BreedingSlots().front(), nullptr));
  fx.Step(10);
  EXPECT_TRUE(Logged("breed"));
  auto* breed = dynamic_cast<views::BreedPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(breed, nullptr);
  breed->OnChanceButtonOneClicked();
  // Read after the chance button was clicked, as this is the value that the slot must hold once
  // started and again after the restart.
  const float chance = breed->SuccessChance();
  game.GameState().EarnCurrencies(Currency::GoldCurrency(100), foundation::CurrenciesEarnedReason::CheatMenu);
  breed->OnStartClicked();
  fx.Step(10);
  habitats::BreedingSlot& slot = *breeding.BreedingSlots().front();
  ASSERT_TRUE(slot.IsInProgress());
  EXPECT_FLOAT_EQ(slot.SuccessChance(), chance);
  EXPECT_FALSE(selection->IsOpen()) << "the start closed the selection";
  // Copied as a number because the slot belongs to the game that is about to end. The time left
  // can only shrink from here, so advancing by this much and a few seconds more is sure to pass
  // the end.
  const double left = slot.TimeLeft();
  for (const std::string& error : Errors()) ADD_FAILURE() << error;

  Reboot();
  scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& again = *scene->Model()->Game();
  again.PopupManager().CloseAllPopups(true);
  fx.Step();
  habitats::BreedingManager& reread = again.BreedingManager();
  ASSERT_EQ(reread.UnlockedBreedingSlots(), 1);
  habitats::BreedingSlot& kept = *reread.BreedingSlots().front();
  ASSERT_TRUE(kept.IsInProgress()) << "the breeding survives the restart";
  EXPECT_FLOAT_EQ(kept.SuccessChance(), chance);
  auto* centerAgain = again.IslandsManager().CurrentIsland()->FindBuilding<buildings::BreedingCenterBuilding>();
  ASSERT_NE(centerAgain, nullptr);
  centerAgain->OnPressed();
  fx.Step(10);
  auto* overviewAgain = dynamic_cast<views::BreedingCenterOverviewPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(overviewAgain, nullptr);
  // It ends while the overview is on top: its result opens by itself.
  clock.Advance(left + 5);
  fx.Step(10);
  EXPECT_TRUE(kept.HasFinishedBreeding());
  auto* result = dynamic_cast<views::BreedPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(result, nullptr);
  // The breed popup serves both for choosing a chance and for showing the outcome, so its type
  // alone does not prove that the result opened. The active results group does, whichever way the
  // breeding went.
  EXPECT_TRUE(result->_resultsGroup->activeSelf());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
