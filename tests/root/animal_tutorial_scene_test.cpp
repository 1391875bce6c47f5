// The first animal's tutorial in the game scene over the shipped balance, on the starting park: the
// advisor's lines, the arrow over the habitat, its building popup's family slots side by side with
// the arrow on the first adult's, tapped where a finger would, the add popup's timed purchase, the
// wait with island input off, the helicopter's crate and the advisor's last line.

#include <gtest/gtest.h>

#include <cmath>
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
#include "views/habitats/habitat_building_view.h"
#include "views/habitats/habitat_purchase_popups.h"
#include "views/island/island_view.h"
#include "views/island/islands_manager_view.h"
#include "views/tutorials/tutorial_advisor_view.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::root {
namespace {

using Step = tutorials::AddHabitatAnimalTutorial::TutorialState;
using SlotState = habitats::HabitatAnimalSlot::State;

class AnimalTutorialSceneTest : public testing::ShippedGameSceneTest {
 protected:
  AnimalTutorialSceneTest() { openTutorial = foundation::TutorialType::AddFirstHabitatAnimal; }

  void Frame() {
    clock.Advance(1.0 / 60);
    fx.Step();
  }
  std::optional<host::Vector2> PointOf(const host::GameObject& object) {
    std::string problem;
    std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(object, problem);
    EXPECT_TRUE(point.has_value()) << object.name << ": " << problem;
    return point;
  }
  void Tap(const host::GameObject& object) {
    const std::optional<host::Vector2> point = PointOf(object);
    if (!point) return;
    host::InputScript input(fx);
    input.Tap(*point);
    fx.Run(1);
  }
  void TapContinue() {
    views::TutorialAdvisorView* advisor = scene->_tutorialManagerView->Dialog()->CurrentAdvisorView();
    ASSERT_NE(advisor, nullptr);
    Tap(advisor->_continueButton->gameObject());
  }
  views::TutorialArrowPointer& Arrow() const { return *scene->_tutorialManagerView->ArrowPointer(); }
};

TEST_F(AnimalTutorialSceneTest, TheFirstAnimalIsBoughtThroughItsSlotAndFliesIn) {
  views::IslandsManagerView& islands = LoadedIslands(*scene);
  tutorials::TutorialManager& manager = game->TutorialManager();
  // The save opens with the welcome task running; the next look for a tutorial (a balance change
  // here) starts the run.
  game->GameState().EarnCurrencies(app::Currencies::Parse("[Cash,1]"), foundation::CurrenciesEarnedReason::CheatMenu);
  fx.Run(2);
  auto* tutorial = dynamic_cast<tutorials::AddHabitatAnimalTutorial*>(manager.ActiveTutorial());
  ASSERT_NE(tutorial, nullptr) << "the welcome task's animal starts the run on the starting park";
  habitats::HabitatBuilding* habitat = tutorial->Building();
  ASSERT_NE(habitat, nullptr);
  ASSERT_EQ(tutorial->State(), Step::Dialog1);
  TapContinue();
  fx.Run(2);
  ASSERT_EQ(tutorial->State(), Step::Dialog2);
  TapContinue();
  fx.Run(3);
  ASSERT_EQ(tutorial->State(), Step::HighlightBuilding);
  EXPECT_TRUE(Arrow().IsVisible());

  // The habitat pressed: its building popup opens on the family, and the arrow goes to the first
  // slot, the new player's first adult.
  habitat->OnPressed();
  fx.Run(30);
  auto* popup = dynamic_cast<views::TARNBuildingPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(tutorial->State(), Step::OpenAddFamilyMember);
  const auto& slots = popup->_habitatDetailsContainer->_familyMembersItemsView->_familyMembersContainer->Slots();
  ASSERT_GE(slots.size(), 2u);
  // Side by side, each its own size on the screen: a finger can reach every one.
  std::optional<host::Vector2> previous;
  for (const auto& slot : slots) {
    ASSERT_TRUE(slot);
    const std::array<host::Vector3, 4> corners = slot->_mask->GetWorldCorners();
    EXPECT_GT(corners[2].x - corners[0].x, 0.0f);
    const std::optional<host::Vector2> point = PointOf(slot->gameObject());
    ASSERT_TRUE(point.has_value());
    if (previous) {
      EXPECT_GT(point->x - previous->x, 100.0f) << "the slots stand in a row, left to right";
    }
    previous = point;
  }
  habitats::HabitatAnimalSlot& first = *habitat->FamilyModule().HabitatAnimalSlots().front();
  EXPECT_EQ(first.Age(), foundation::AnimalAge::Adult);
  const std::optional<host::Vector2> firstPoint = PointOf(slots.front()->gameObject());
  ASSERT_TRUE(Arrow().IsVisible());
  const std::optional<host::Vector2> arrowPoint = PointOf(Arrow().gameObject());
  ASSERT_TRUE(firstPoint && arrowPoint);
  EXPECT_LT(std::abs(arrowPoint->x - firstPoint->x), 1.0f) << "the arrow over the first slot " << arrowPoint->x << "," << arrowPoint->y << " vs " << firstPoint->x << "," << firstPoint->y;

  // The tap opens the add popup (no card is needed), whose timed button starts the purchase.
  Tap(slots.front()->gameObject());
  fx.Run(30);
  auto* add = dynamic_cast<views::HabitatAddFamilyMemberPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(add, nullptr);
  ASSERT_EQ(tutorial->State(), Step::BuyFamilyMember);
  Tap(add->_timedAddButton->gameObject());
  fx.Run(30);
  ASSERT_EQ(first.CurrentState(), SlotState::Unlocking);
  ASSERT_EQ(tutorial->State(), Step::WaitForAnimal);
  EXPECT_FALSE(Arrow().IsVisible());

  // The purchase runs out; the delivery (what the habitat's view does with a tap) calls the
  // helicopter, whose crate brings the animal.
  for (int i = 0; i < 1300 && first.CurrentState() == SlotState::Unlocking; ++i) {
    clock.Advance(1.0);
    fx.Run(1);
  }
  ASSERT_EQ(first.CurrentState(), SlotState::ReadyForDelivery);
  EXPECT_EQ(tutorial->State(), Step::HighlightBuilding);
  auto* islandView = dynamic_cast<views::IslandView*>(islands.CurrentIslandView());
  ASSERT_NE(islandView, nullptr);
  auto* view = dynamic_cast<views::HabitatBuildingView*>(islandView->IslandGridView()->GetGridObjectView(habitat));
  ASSERT_NE(view, nullptr);
  first.Deliver();
  fx.Run(1);
  EXPECT_NE(view->Helicopter(), nullptr);
  for (int i = 0; i < 60 * 20 && first.CurrentState() != SlotState::Unlocked; ++i) Frame();
  ASSERT_EQ(first.CurrentState(), SlotState::Unlocked) << "the crate lands";
  fx.Run(2);
  ASSERT_EQ(tutorial->State(), Step::Dialog3);
  TapContinue();
  fx.Run(3);
  EXPECT_TRUE(manager.IsTutorialFinished(foundation::TutorialType::AddFirstHabitatAnimal));
  EXPECT_EQ(habitat->AnimalCount(), 1);
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace fernwake::root
