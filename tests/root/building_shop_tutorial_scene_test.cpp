// The first-facility shop tutorial in the game scene over the shipped balance: from the HUD's shop
// button through the shop's tabs and buy button, the build confirmation, the construction and the
// finishing tap, after which the park's first visitors arrive. Past the initial tutorial, so that
// only this run leads the player.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "buildings/builder/building_builder.h"
#include "buildings/tarn_building.h"
#include "economy/state/game_state.h"
#include "host/input/event_system.h"
#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "island/island.h"
#include "root/scene_fixture.h"
#include "tutorials/build_first_employee_lounge_tutorial.h"
#include "tutorials/specific_building_shop_tutorial.h"
#include "ui/widgets/small_widgets.h"
#include "views/buildings/building_preview_view.h"
#include "views/hud/hud_view.h"
#include "views/island/build_confirm_popup.h"
#include "views/shop/tarn_shop_popup.h"
#include "views/tutorials/building_shop_tutorial_view.h"
#include "views/tutorials/tutorial_advisor_view.h"
#include "views/tutorials/tutorial_dialog.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/walker_query.h"

namespace fernwake::root {
namespace {

using foundation::BuildingType;
using ShopStep = tutorials::SpecificBuildingShopTutorial::TutorialState;

host::Vector2 TutorialTapPoint(const host::GameObject& object) {
  std::string problem;
  const std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(object, problem);
  EXPECT_TRUE(point.has_value()) << object.name << ": " << problem;
  return point.value_or(host::Vector2{});
}

class BuildingShopTutorialSceneTest : public testing::ShippedGameSceneTest {
 protected:
  // Everything of the initial tutorial done but the first facility, which keeps the park's
  // visitors away until it is done.
  BuildingShopTutorialSceneTest() { openTutorial = foundation::TutorialType::BuildFirstFacility; }
  island::Island& Park() { return *game->IslandsManager().CurrentIsland(); }
  size_t Visitors() {
    auto* spawners = dynamic_cast<walkers::WalkerSpawnerManager*>(Park().WalkerSpawnerManager());
    if (spawners == nullptr) return 0;
    return spawners->FindWalkers(walkers::WalkerQuery().SetTaskGroupFilter(foundation::AgentTaskGroupType::Visitor))
        .size();
  }
  views::TARNShopPopup* ShopShown() const {
    return dynamic_cast<views::TARNShopPopup*>(scene->_popupManagerView->TopPopup());
  }
  views::TutorialArrowPointer* Arrow() const { return scene->_tutorialManagerView->ArrowPointer(); }
  // What a tap at the screen point lands on first.
  static host::GameObject* HitAt(host::Vector2 point) {
    host::PointerData tap;
    tap.position = point;
    std::vector<host::RaycastResult> hits;
    host::EventSystem::current()->RaycastAll(tap, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
  }
};

TEST_F(BuildingShopTutorialSceneTest, TheFirstFacilityIsBoughtBuiltAndOpenedAndThenVisitorsArrive) {
  tutorials::TutorialManager& manager = game->TutorialManager();
  auto* tutorial =
      dynamic_cast<tutorials::SpecificBuildingShopTutorial*>(manager.GetTutorial(foundation::TutorialType::BuildFirstFacility));
  ASSERT_NE(tutorial, nullptr);
  ASSERT_FALSE(manager.HasActiveTutorial());
  // No visitors while the first facility's tutorial is open, however long the park runs.
  fx.Run(30);
  EXPECT_EQ(Visitors(), 0u);

  // The story names the burger stand. Its story task is not active yet in this save, so the run is
  // started here as the manager would start it once the task opens.
  tutorial->CanBegin();
  ASSERT_NE(tutorial->BuildingProperties(), nullptr);
  EXPECT_EQ(tutorial->BuildingProperties()->BaseKey(), "burgerStand");
  manager.StartTutorial(*tutorial);
  fx.Run(2);
  ASSERT_EQ(manager.ActiveTutorial(), tutorial);
  ASSERT_EQ(tutorial->State(), ShopStep::OpenShop);
  views::HUDView* hud = scene->_hudView.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->ShopButton(), nullptr);
  EXPECT_TRUE(Arrow()->IsVisible());

  // The shop button's tap opens the shop on the habitats: the arrow moves to the facilities' tab.
  host::InputScript input(fx);
  input.Tap(TutorialTapPoint(hud->ShopButton()->gameObject()));
  fx.Run(30);
  views::TARNShopPopup* shop = ShopShown();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(tutorial->State(), ShopStep::SelectTab);
  EXPECT_TRUE(Arrow()->IsVisible());

  const auto facilities = static_cast<BuildingType>(static_cast<int32_t>(BuildingType::Commercial) |
                                                    static_cast<int32_t>(BuildingType::FoodStorage) |
                                                    static_cast<int32_t>(BuildingType::WaterStorage));
  shop->_tabController->SelectTab(facilities);
  fx.Run(2);
  ASSERT_NE(shop->ActiveContent(), nullptr);
  if (tutorial->State() == ShopStep::SelectContentTab) {
    shop->ActiveContent()->_tabController->SelectTab(BuildingType::Commercial);
    fx.Run(2);
  }
  ASSERT_EQ(tutorial->State(), ShopStep::HighlightBuyButton);
  ASSERT_NE(shop->_infoContent->SelectedElement(), nullptr);
  EXPECT_EQ(shop->_infoContent->SelectedElement()->BuildingProperties().BaseKey(), "burgerStand");
  EXPECT_TRUE(Arrow()->IsVisible());

  // The buy leads to the build confirmation; the confirmation places the stand.
  shop->_infoContent->OnBuyButtonClicked(false);
  fx.Run(2);
  ASSERT_EQ(tutorial->State(), ShopStep::ConfirmBuild);
  auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
  ASSERT_NE(builder, nullptr);
  ASSERT_NE(builder->BuildingPreview(), nullptr);
  const app::TARNBuildingProperties& record = *tutorial->BuildingProperties();
  views::BuildingPreviewView* ghost = Find<views::BuildingPreviewView>("Game");
  ASSERT_NE(ghost, nullptr);
  ghost->MoveTo(builder->FindOpenIndex({86, 100}, record.Size(), record.SurfaceType()));
  auto* confirm = dynamic_cast<views::BuildConfirmPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(confirm, nullptr);
  confirm->OnConfirmClicked();
  fx.Run(2);
  ASSERT_EQ(tutorial->State(), ShopStep::WaitForBuildingBuilt);
  buildings::TARNBuilding* stand = tutorial->Building();
  ASSERT_NE(stand, nullptr);
  EXPECT_FALSE(Arrow()->IsVisible());

  // The construction runs out: the arrow on the stand, whose tap finishes it and the run.
  for (int i = 0; i < 400 && tutorial->State() == ShopStep::WaitForBuildingBuilt; ++i) {
    clock.Advance(1.0);
    fx.Run(1);
  }
  ASSERT_EQ(tutorial->State(), ShopStep::OpenBuilding);
  fx.Run(2);
  EXPECT_TRUE(Arrow()->IsVisible());
  // The finishing tap is the player's, on the lit cut-out over the stand; a tap on the dark around
  // it does nothing.
  ui::widgets::MaskView* mask = Arrow()->_maskView.get();
  ASSERT_NE(mask, nullptr);
  ASSERT_TRUE(mask->gameObject().activeInHierarchy());
  const host::Vector2 cutOut = TutorialTapPoint(mask->gameObject());
  EXPECT_EQ(HitAt(cutOut), &mask->gameObject()) << "a tap on the lit building lands on the cut-out";
  input.Tap({cutOut.x, cutOut.y + host::RectTransform::Ensure(mask->gameObject()).sizeDelta().y});
  fx.Run(2);
  EXPECT_EQ(tutorial->State(), ShopStep::OpenBuilding);
  EXPECT_NE(stand->State(), island::BuildingState::Normal);
  input.Tap(cutOut);
  fx.Run(2);
  EXPECT_TRUE(manager.IsTutorialFinished(foundation::TutorialType::BuildFirstFacility));
  EXPECT_EQ(stand->State(), island::BuildingState::Normal);
  EXPECT_FALSE(Arrow()->IsVisible());

  // The first visitors come.
  for (int i = 0; i < 600 && Visitors() == 0; ++i) {
    clock.Advance(0.1);
    fx.Run(1);
  }
  EXPECT_GT(Visitors(), 0u);
}

// The lounge's tutorial left open in the save, so that its view shows it.
class EmployeeLoungeTutorialSceneTest : public BuildingShopTutorialSceneTest {
 protected:
  EmployeeLoungeTutorialSceneTest() { openTutorial = foundation::TutorialType::BuildFirstEmployeeLounge; }
};

// The first lounge's run from the game's catalogue, with a burger stand (a facility that takes
// employees) on the park: the story's lounge is the one restricted; the advisor asks to move it
// towards the stand; a confirmation far from the stand is refused, counts as a range test and
// asks to move it closer; a new build confirmation starts the test over, and beside the stand the
// lounge is placed.
TEST_F(EmployeeLoungeTutorialSceneTest, TheStorysLoungeGoesOnlyNearAFacilityAndEachConfirmationStartsTheRangeTestOver) {
  tutorials::TutorialManager& manager = game->TutorialManager();
  auto* lounge = dynamic_cast<tutorials::BuildFirstEmployeeLoungeTutorial*>(
      manager.GetTutorial(foundation::TutorialType::BuildFirstEmployeeLounge));
  ASSERT_NE(lounge, nullptr);
  island::IslandBuilding* stand = PlaceWithPath(*game, "burgerStand", {86, 100});
  ASSERT_NE(stand, nullptr);
  // The story names the lounge when the run may begin; it is started here past its level check.
  lounge->CanBegin();
  ASSERT_NE(lounge->EmployeeLoungeBuildingProperties(), nullptr);
  EXPECT_EQ(lounge->BuildingProperties()->BaseKey(), "staffLounge");
  manager.StartTutorial(*lounge);
  fx.Run(2);
  ASSERT_EQ(manager.ActiveTutorial(), lounge);
  ASSERT_TRUE(lounge->FacilityRequirementMet());

  const app::TARNBuildingProperties& record = *lounge->BuildingProperties();
  auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
  ASSERT_NE(builder, nullptr);
  game->GameState().EarnCurrencies(app::Currency("Cash", 5000), foundation::CurrenciesEarnedReason::Unknown);
  const auto buy = [&] {
    host::InputScript input(fx);
    input.Tap(TutorialTapPoint(scene->_hudView->ShopButton()->gameObject()));
    fx.Run(30);
    views::TARNShopPopup* shop = ShopShown();
    ASSERT_NE(shop, nullptr);
    shop->BuyBuilding(record, false, app::Currency("Cash", 600));
    fx.Run(30);
    ASSERT_EQ(lounge->State(), ShopStep::ConfirmBuild);
    ASSERT_NE(builder->BuildingPreview(), nullptr);
  };
  const auto confirmAt = [&](foundation::GridIndex near) {
    views::BuildingPreviewView* ghost = Find<views::BuildingPreviewView>("Game");
    ASSERT_NE(ghost, nullptr);
    ghost->MoveTo(builder->FindOpenIndex(near, record.Size(), record.SurfaceType()));
    auto* confirm = dynamic_cast<views::BuildConfirmPopup*>(scene->_popupManagerView->TopPopup());
    ASSERT_NE(confirm, nullptr);
    confirm->OnConfirmClicked();
    fx.Run(30);
  };
  // The advisor's line over the build confirmation, as drawn.
  const auto line = [&]() -> std::string {
    views::TutorialDialog* dialog = scene->_tutorialManagerView->Dialog();
    if (dialog == nullptr || !dialog->IsDialogShowing()) return "(no line)";
    views::TutorialAdvisorView* advisor = dialog->CurrentAdvisorView();
    return advisor != nullptr ? advisor->_dialogBodyText->text() : "(no advisor)";
  };
  buy();
  EXPECT_FALSE(lounge->RangeChecked());
  EXPECT_NE(line().find("towards"), std::string::npos) << line();

  // Far from the stand: refused.
  confirmAt({60, 80});
  EXPECT_EQ(lounge->State(), ShopStep::ConfirmBuild);
  EXPECT_TRUE(lounge->RangeChecked());
  EXPECT_NE(line().find("closer"), std::string::npos) << line();

  // Back in the shop and bought once more: the test starts over; beside the stand it stands.
  game->PopupManager().CloseAllPopups(true);
  fx.Run(3);
  ASSERT_EQ(lounge->State(), ShopStep::OpenShop);
  buy();
  EXPECT_FALSE(lounge->RangeChecked());
  confirmAt(stand->Area().Index);
  EXPECT_EQ(lounge->State(), ShopStep::WaitForBuildingBuilt);
}

}  // namespace
}  // namespace fernwake::root
