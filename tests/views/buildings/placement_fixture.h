/*
 * Wires a simulated island to its views so that a test can drive one side and read the other.
 * SetUp makes the island and its builder, then the art and pools, then the input switch and the
 * grid view that shows the island. The builder view is left to MakeBuilderView, because some tests
 * need the builder without one. A test then changes the builder or the modes, lets time pass with
 * Frames and looks at the result through ViewOf, Ghosts and the two state checks. Several helpers
 * are process-wide, so they are reset around the test.
 */
#pragma once
// Build and move mode as the island view shows it: the park tests' 16 × 8 island with the real
// builder and warehouse, records of every kind the greying and the ghost tell apart, the shipped
// art, a grid view whose object views come from the real factory, a gameplay mode manager the test
// switches, and the island's input switch.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/services/fps_limiter.h"
#include "buildings/builder/builder_fixture.h"
#include "buildings/modules/levelled_building_fixture.h"
#include "host/core/game_object.h"
#include "host/loop/host.h"
#include "island/input/input_disable_request_handler.h"
#include "shipped_building_art.h"
#include "views/buildings/building_builder_view.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/buildings/tarn_building_view.h"
#include "views/island/isometric_grid_view.h"
#include "views/view_test_doubles.h"

namespace fernwake::views::testing {

using PlacementModes = ScriptedGameplayModes;

// One 1 × 1 record of each kind; the lounge reaches 2 cells at level 1, the trash can 3.
inline std::string PlacementRecords() {
  using buildings::testing::LevelLines;
  using buildings::testing::RecordText;
  LevelLines lounge;
  lounge.range = 2;
  LevelLines can;
  can.range = 3;
  std::string text = RecordText("shop", "commercial", "facilityLevel", {LevelLines{}}) +
                     RecordText("food", "foodStorage", "facilityLevel", {LevelLines{}}) +
                     RecordText("water", "waterStorage", "facilityLevel", {LevelLines{}}) +
                     RecordText("lounge", "employeeLounge", "employeeLoungeLevel", {lounge}) +
                     RecordText("can", "trashCan", "trashCanLevel", {can});
  text += "food.employeesNeeded = 1\nwater.employeesNeeded = 1\n";
  text += "can.level1.capacity = 6\ncan.level1.appeal = 2\ncan.level1.xp = 1\n";
  // A footprint larger than one cell, for the edge and overlap cases of dragging: standing at {5,
  // 3} it covers cells 4..5 by 2..3, since a position names the largest cell.
  text += "big.type = decoration\nbig.blocksX = 2\nbig.blocksY = 2\nbig.surface = Grass\n"
          "big.constructionDurationSeconds = 0\nbig.demolishDurationSeconds = 0\nbig.stringReference = big\n"
          "big.buildingRarity = Common\nbig.availability = Shop\nbig.movable = true\n";
  return text;
}

class PlacementViewsTest : public buildings::testing::BuilderTest {
 protected:
  void SetUp() override {
    UseParkBalance(buildings::testing::ParkBalance() + PlacementRecords());
    island::IslandServices services = RealBuilderServices();
    park = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup, std::move(services),
                                            unlocked);
    // Borrowed from the island, which keeps it. The cast also checks that the services supplied
    // the real builder and not a double.
    builder = dynamic_cast<buildings::BuildingBuilder*>(park->BuildingBuilder());
    ASSERT_NE(builder, nullptr);
    // Clears what an earlier test in the same process may have left in the static frame limiter
    // and the hidden-tiles state.
    app::FPSLimiter::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    collections = LoadShippedBuildingArt(store, templates);
    GlobalObjectPools::Create();
    inputObject = &host::GameObject::Create("InputDisableRequestHandler");
    inputHandler = &inputObject->Add<island::InputDisableRequestHandler>();
    gridObject = &host::GameObject::Create("IsometricGrid");
    gridView = &gridObject->Add<IslandIsometricGridView>();
    // The dependencies hold the grid view and the grid view's Initialize takes the dependencies,
    // so the component is added first, the dependencies are made second, and only then is the view
    // initialised.
    dependencies = objectViews.CreateDependencies(GridObjectViewServices{.timing = timing,
                                                                         .gridView = *gridView,
                                                                         .buildingBuilder = builder,
                                                                         .popupManager = popups,
                                                                         .gameplayModeManager = &modes,
                                                                         .gameState = *world->gameState});
    gridView->Initialize(*park, nullptr, *dependencies, objectViews.ViewFactory(), nullptr);
  }
  // The view objects go first, while the island, the builder and the dependencies they were given
  // still exist. The static state is reset after them, and the base class finishes last.
  void TearDown() override {
    if (gridObject != nullptr) host::DestroyNow(*gridObject);
    // Null when the test made no builder view, or when it destroyed the view itself and cleared
    // the pointer.
    if (builderObject != nullptr) host::DestroyNow(*builderObject);
    host::DestroyNow(*inputObject);
    GlobalObjectPools::ResetForTesting();
    BuildingsAssetCollection::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    app::FPSLimiter::ResetForTesting();
    BuilderTest::TearDown();
  }

  // The builder view of the island, as the island view makes it.
  BuildingBuilderView& MakeBuilderView() {
    // Call this once per test: a second call would overwrite the pointer, and TearDown would
    // destroy only the later object.
    builderObject = &host::GameObject::Create("BuildingBuilder");
    auto& view = builderObject->Add<BuildingBuilderView>();
    view.Initialize(*builder, *gridView, nullptr, inputHandler, *dependencies);
    return view;
  }
  // The ghosts under the grid view, playing their outro or not.
  std::vector<BuildingPreviewView*> Ghosts() const {
    std::vector<BuildingPreviewView*> found;
    for (size_t i = 0; i < gridObject->ChildCount(); ++i) {
      host::GameObject* child = gridObject->GetChild(i);
      // A ghost already destroyed can still hang under the grid as a child, so it is left out
      // here.
      if (auto* ghost = child->Get<BuildingPreviewView>(); ghost != nullptr && !ghost->IsDestroyed()) {
        found.push_back(ghost);
      }
    }
    return found;
  }
  // Null when the grid has no view for the building, and also when its view is of another class.
  TARNBuildingView* ViewOf(const island::IGridObject& building) const {
    return dynamic_cast<TARNBuildingView*>(gridView->GetGridObjectView(&building));
  }
  bool IslandInputOff() const { return inputHandler->IsDisabled(app::InputHandlerFlags::IslandInput); }
  bool Unlimited() const {
    const int unlimited = app::FPSLimiter::UnlimitedFPS();
    return host::Host::Get().TargetFrameRate() == unlimited;
  }
  // With the default step, 20 frames make one second and 60 make three.
  void Frames(int count, double seconds = 0.05) {
    for (int i = 0; i < count; ++i) Pass(seconds);
  }

  // Members die in reverse order: the dependencies go before the object views that made them, and
  // the templates before the store they were loaded from.
  PlacementModes modes;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  BuildingsAssetCollection templates;
  GridObjectViews objectViews;
  std::unique_ptr<IGridObjectViewDependencies> dependencies;
  host::GameObject* inputObject = nullptr;
  island::InputDisableRequestHandler* inputHandler = nullptr;
  host::GameObject* gridObject = nullptr;
  IslandIsometricGridView* gridView = nullptr;
  host::GameObject* builderObject = nullptr;
};

}  // namespace fernwake::views::testing
