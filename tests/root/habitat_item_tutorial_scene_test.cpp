// The first item's tutorial in the game scene over the shipped balance, on a new habitat with its
// first animal: the advisor's line, the arrow over the habitat, its building popup's items tab
// and section, the add popup's timed buy button, the wait for the delivery with the HUD hidden, and
// the appeal's explanation, which gives the HUD back. The save has the entrance's tutorial done,
// so the manager starts the run itself once the habitat has its animal.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy/state/game_state.h"
#include "habitats/habitat_building.h"
#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "host/testing/pointer_actions.h"
#include "island/island.h"
#include "root/scene_fixture.h"
#include "tutorials/habitat_tutorials.h"
#include "views/buildings/popup/tarn_building_popup.h"
#include "views/habitats/habitat_purchase_popups.h"
#include "views/tutorials/tutorial_advisor_view.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::root {
namespace {

using Step = tutorials::AddHabitatItemTutorial::TutorialState;
using buildings::BuildingInfoTab;

class HabitatItemTutorialSceneTest : public testing::ShippedGameSceneTest {
 protected:
  HabitatItemTutorialSceneTest() { openTutorial = foundation::TutorialType::AddFirstHabitatItem; }
  // A player at level 2, as after the introduction's rewards.
  void SetUp() override {
    SaveWithInitialTutorialFinished(openTutorial);
    Open();
    controller->GameRoot().GetStorageDict(economy::GameState::StorageKey).Set(economy::GameState::LevelKey, int32_t{2});
    SaveAndClose();
    ShippedGameSceneTest::SetUp();
  }

  void Tap(const host::GameObject& object) {
    std::string problem;
    const std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(object, problem);
    ASSERT_TRUE(point.has_value()) << object.name << ": " << problem;
    host::InputScript input(fx);
    input.Tap(*point);
    fx.Run(1);
  }
  void TapContinue() {
    views::TutorialAdvisorView* advisor = scene->_tutorialManagerView->Dialog()->CurrentAdvisorView();
    ASSERT_NE(advisor, nullptr);
    Tap(advisor->_continueButton->gameObject());
  }
  std::string Line() const {
    views::TutorialAdvisorView* advisor = scene->_tutorialManagerView->Dialog()->CurrentAdvisorView();
    return advisor != nullptr && scene->_tutorialManagerView->Dialog()->IsDialogShowing()
               ? advisor->_dialogBodyText->text()
               : std::string();
  }
  views::TutorialArrowPointer& Arrow() const { return *scene->_tutorialManagerView->ArrowPointer(); }
};

TEST_F(HabitatItemTutorialSceneTest, TheFirstItemIsBoughtThroughTheHabitatPopupAndItsAppealIsExplained) {
  LoadedIslands(*scene);
  // A new habitat whose first animal has arrived is the one the run takes (the park's has no
  // animal); its food tray, always there, is no bought item.
  auto* habitat = dynamic_cast<habitats::HabitatBuilding*>(PlaceWithPath(*game, "triceratopsHabitat", {70, 96}));
  ASSERT_NE(habitat, nullptr);
  game->GameState().EarnCurrencies(app::Currencies::Parse("[TriceratopsCard,5,Gold,50,Cash,5000]"),
                                   foundation::CurrenciesEarnedReason::CheatMenu);
  habitats::HabitatAnimalSlot& father = *habitat->UpgradeModule().HabitatAnimalSlots().front();
  father.UnlockSlot("Rex", nullptr, nullptr, true);
  father.Deliver();
  father.Unlock();
  ASSERT_EQ(habitat->AnimalCount(), 1);
  game->PopupManager().CloseAllPopups(true);
  fx.Run(2);

  tutorials::TutorialManager& manager = game->TutorialManager();
  auto* tutorial =
      dynamic_cast<tutorials::AddHabitatItemTutorial*>(manager.GetTutorial(foundation::TutorialType::AddFirstHabitatItem));
  ASSERT_NE(tutorial, nullptr);
  // The story names the habitat, and the manager has started the run on its own once the animal
  // arrived and the popups closed.
  ASSERT_NE(tutorial->BuildingProperties(), nullptr);
  EXPECT_EQ(tutorial->BuildingProperties()->BaseKey(), "triceratopsHabitat");
  ASSERT_EQ(manager.ActiveTutorial(), tutorial);
  ASSERT_EQ(tutorial->Building(), habitat);
  ASSERT_EQ(tutorial->State(), Step::AddDecorationDialog);
  EXPECT_NE(Line().find("something to play with"), std::string::npos) << Line();
  TapContinue();
  fx.Run(3);
  ASSERT_EQ(tutorial->State(), Step::HighlightBuilding);
  EXPECT_TRUE(Arrow().IsVisible());

  // The habitat pressed (what its view does with a tap it passes on): the building popup opens on
  // the family tab, so the arrow asks for the items tab; on it, for the items section.
  habitat->OnPressed();
  fx.Run(30);
  auto* popup = dynamic_cast<views::TARNBuildingPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Building(), habitat);
  ASSERT_EQ(tutorial->State(), Step::SelectTab);
  EXPECT_TRUE(Arrow().IsVisible());
  views::FamilyMembersItemsView& sections = *popup->_habitatDetailsContainer->_familyMembersItemsView;
  sections._tabController->SelectTab(BuildingInfoTab::Items);
  fx.Run(2);
  ASSERT_EQ(tutorial->State(), Step::OpenItems);
  EXPECT_TRUE(Arrow().IsVisible());

  // A locked item's slot opens the add popup; the arrow goes to its timed buy button.
  views::HabitatObjectSlot* locked = nullptr;
  for (const auto& slot : sections._itemsContainer->Slots()) {
    if (locked == nullptr && slot && slot->HabitatObject() != nullptr &&
        slot->HabitatObject()->CurrentState() == habitats::HabitatBaseObject::State::Locked) {
      locked = slot.get();
    }
  }
  ASSERT_NE(locked, nullptr);
  host::Click(locked->_slotButton->gameObject());
  fx.Run(30);
  auto* add = dynamic_cast<views::HabitatAddObjectPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(add, nullptr);
  ASSERT_EQ(tutorial->State(), Step::BuyItem);
  EXPECT_TRUE(Arrow().IsVisible());

  // The timed purchase: the wait hides the HUD.
  host::Click(add->_timedAddButton->gameObject());
  fx.Run(30);
  ASSERT_TRUE(habitat->HabitatObjectsModule().IsUnlockingObject());
  ASSERT_EQ(tutorial->State(), Step::WaitForDelivery);
  EXPECT_FALSE(Arrow().IsVisible());
  EXPECT_EQ(scene->_hudRegionUpdater->CurrentFlags(), app::HUDRegionFlags::All);

  // The purchase runs out; the test delivers the crate, as the helicopter would.
  for (int i = 0; i < 400 && !habitat->HabitatObjectsModule().IsReadyForDilveryObject(); ++i) {
    clock.Advance(1.0);
    fx.Run(1);
  }
  habitats::HabitatBaseObject* item = nullptr;
  for (habitats::HabitatBaseObject* object : habitat->HabitatObjectsModule().AllHabitatObjects())
    if (object->CurrentState() == habitats::HabitatBaseObject::State::ReadyForDelivery) item = object;
  ASSERT_NE(item, nullptr);
  item->Deliver();
  fx.Run(1);
  EXPECT_EQ(tutorial->State(), Step::WaitForDeliveryComplete);
  item->Unlock();
  fx.Run(2);
  ASSERT_EQ(tutorial->State(), Step::PopularityExplanationDialog);
  EXPECT_NE(Line().find("Appeal"), std::string::npos) << Line();
  EXPECT_NE(scene->_hudRegionUpdater->CurrentFlags(), app::HUDRegionFlags::All) << "the HUD given back";
  TapContinue();
  fx.Run(3);
  EXPECT_TRUE(manager.IsTutorialFinished(foundation::TutorialType::AddFirstHabitatItem));
  EXPECT_FALSE(scene->_tutorialManagerView->Dialog()->IsDialogShowing());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace fernwake::root
