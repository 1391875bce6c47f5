// The kinds' views on the real view factory: which class each record kind gets, and pulses that
// choose views by their exact class.
#include "views/buildings/park_building_views.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "app/records/building_properties.h"
#include "views/buildings/building_views_fixture.h"

namespace fernwake::views {
namespace {

using testing::BuildingViewsTest;

TEST(ParkBuildingViews, PulsingByClassMatchesTheExactClassOnly) {
  BuildingViewsTest t;
  island::GridTile& burger = t.Place("burgerStand", 4, 4);
  island::GridTile& store = t.Place("vegetableStore", 8, 4);
  island::GridTile& farShop = t.Place("souvenirShop", 16, 16);
  t.ShowIsland();
  const auto* burgerView = t.ViewOf(burger);
  const auto* storeView = t.ViewOf(store);
  ASSERT_NE(burgerView, nullptr);
  ASSERT_NE(storeView, nullptr);
  ASSERT_EQ(typeid(FacilityBuildingView), typeid(*burgerView));
  ASSERT_EQ(typeid(FoodStorageBuildingView), typeid(*storeView));
  // An area is given by its largest cell: this one covers cells 0..11 on both axes.
  const foundation::GridArea area{{11, 11}, {12, 12}};
  TARNBuildingView::PulseBuildingsOfTypeInArea(*t.gridView, area, TARNBuildingView::EmployeePulseColorTarget,
                                               TARNBuildingView::PulseDuration,
                                               {std::type_index(typeid(FacilityBuildingView))});
  EXPECT_TRUE(t.ViewOf(burger)->IsPulsing());
  EXPECT_FALSE(t.ViewOf(store)->IsPulsing());  // a food storage is a facility, but not exactly
  EXPECT_FALSE(t.ViewOf(farShop)->IsPulsing());  // outside the area
  TARNBuildingView::PulseBuildingsInArea(*t.gridView, area, TARNBuildingView::EmployeePulseColorTarget,
                                         TARNBuildingView::PulseDuration);
  EXPECT_TRUE(t.ViewOf(store)->IsPulsing());
  EXPECT_FALSE(t.ViewOf(farShop)->IsPulsing());
}

}  // namespace
}  // namespace fernwake::views

namespace fernwake::views {
namespace {

// A record the shop sells but the shipped views lack is drawn as its bare footprint: every grid
// tile of the shipped balance but the roads (drawn from the road tiles) has its view.
TEST(ShippedBuildingViews, EveryGridTileRecordButTheRoadsHasItsView) {
  BuildingViewsTest t;
  std::vector<std::string> missing;
  for (const app::GridTileProperties* record : t.services.properties.BuildingPropertiesList().AllGridTiles()) {
    if (dynamic_cast<const app::RoadProperties*>(record) != nullptr) continue;
    if (!BuildingsAssetCollection::ContainsAsset(record->BaseKey())) missing.push_back(record->BaseKey());
  }
  EXPECT_TRUE(missing.empty()) << "no view for " << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace fernwake::views

namespace fernwake::views {
namespace {

// The factory asks once per record class: later tiles of a class get the same view class, tiles
// of other classes their own (the narrower class registered later first), and a class
// registered after some tiles were made counts from then on.
TEST(ParkBuildingViews, EachRecordClassKeepsTheViewClassItWasFirstGiven) {
  BuildingViewsTest t;
  GridObjectViewFactory factory;
  std::vector<std::string> made;
  auto adder = [&made](std::string label) -> GridTileViewAdder {
    return [&made, label](host::GameObject& root, GridTileViewParts tile) -> GridTileView& {
      made.push_back(label);
      return root.Add<GridTileView>(std::move(tile));
    };
  };
  factory.RegisterViewClass<app::FacilityBuildingProperties>(adder("facility"));
  factory.RegisterViewClass<app::FoodStorageBuildingProperties>(adder("food storage"));
  host::GameObject& parent = host::GameObject::Create("Views");
  auto make = [&](const std::string& key) {
    testing::NotingTile tile(t.Record(key), {2, 2}, t.presses);
    const size_t before = made.size();
    EXPECT_NE(nullptr, factory.InstantiateBuildingView(tile, parent)) << key;
    if (made.size() == before) made.push_back("plain");
  };
  for (const char* key : {"vegetableStore", "burgerStand", "vegetableStore", "oakTree", "burgerStand"}) make(key);
  factory.RegisterViewClass<app::DecorationBuildingProperties>(adder("decoration"));
  for (const char* key : {"oakTree", "vegetableStore", "oakTree"}) make(key);
  EXPECT_EQ((std::vector<std::string>{"food storage", "facility", "food storage", "plain", "facility", "decoration",
                                      "food storage", "decoration"}),
            made);
  host::DestroyNow(parent);
}

}  // namespace
}  // namespace fernwake::views
