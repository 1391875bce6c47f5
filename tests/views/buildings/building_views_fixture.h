#pragma once
// The buildings' object views over the shipped balance and the shipped stand-in art: the asset
// store, the UI collections (materials), the building view templates, a plain test island whose
// tiles are real grid tiles of shipped records that note every press they get, and a grid view
// that makes their views through the real view factory.

#include <memory>
#include <string>
#include <vector>

#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "island/grid_tile.h"
#include "../../support/shipped_services.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/buildings/grid_tile_view.h"
#include "views/island/island_view_fixture.h"
#include "shipped_building_art.h"

namespace fernwake::views::testing {

// A grid tile of a shipped record that writes each press into a shared log.
class NotingTile final : public island::GridTile {
 public:
  NotingTile(const app::GridTileProperties& record, foundation::GridIndex index, std::vector<std::string>& log)
      : GridTile(persistence::StorageDictionary{}, record, index), _log(log) {}
  bool OnPressDown(host::Vector2) override { return Note("down"); }
  bool OnPressUp() override { return Note("up"); }
  bool OnPressed() override { return Note("pressed"); }
  bool OnLongPressed() override { return Note("long press"); }
  bool OnDrag(host::Vector2) override { return Note("drag"); }
  bool IsOnIsland() const override { return true; }

 private:
  bool Note(const char* what) {
    _log.push_back(BaseKey() + " " + what);
    return true;
  }
  std::vector<std::string>& _log;
};

// A plain grid of real tiles.
class TileIsland final : public island::IBaseIsland {
 public:
  explicit TileIsland(int size = 24) : grid(island::testing::PlainSetup(size, size), false) {}
  island::IsometricGrid& Grid() override { return grid; }
  std::vector<island::IGridObject*> Buildings() const override { return buildings; }
  std::vector<island::IGridObject*> Roads() const override { return {}; }

  island::IsometricGrid grid;
  std::vector<std::unique_ptr<island::GridTile>> tiles;
  std::vector<island::IGridObject*> buildings;
};

class BuildingViewsTest {
 public:
  BuildingViewsTest() {
    IsometricGridView::ResetTilesHiddenForTesting();
    collections = LoadShippedBuildingArt(store, templates);
  }
  ~BuildingViewsTest() {
    if (gridObject) host::DestroyNow(*gridObject);
    BuildingsAssetCollection::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
  }
  BuildingViewsTest(const BuildingViewsTest&) = delete;
  BuildingViewsTest& operator=(const BuildingViewsTest&) = delete;

  const app::GridTileProperties& Record(const std::string& key) const {
    const app::GridTileProperties* record = services.properties.BuildingPropertiesList().GetGridTileProperties(key);
    if (record == nullptr) throw std::runtime_error("no record " + key);
    return *record;
  }
  // A noting tile of the record with its area index at (u, v), on the grid and listed.
  NotingTile& Place(const std::string& key, int32_t u, int32_t v, bool listed = true) {
    auto tile = std::make_unique<NotingTile>(Record(key), foundation::GridIndex{u, v}, presses);
    NotingTile& placed = *tile;
    island.tiles.push_back(std::move(tile));
    if (listed) island.buildings.push_back(&placed);
    island.grid.AddGridObject(placed);
    return placed;
  }
  // The grid view and the object views of every listed tile; later placements get theirs at once.
  void ShowIsland(island::IslandInput* input = nullptr) {
    gridObject = &host::GameObject::Create("IsometricGrid");
    gridView = &gridObject->Add<IslandIsometricGridView>();
    dependencies = objectViews.CreateDependencies(GridObjectViewServices{
        .timing = services.timing, .gridView = *gridView, .popupManager = services.popups, .gameState = services.gameState});
    gridView->Initialize(island, input, *dependencies, objectViews.ViewFactory(), nullptr);
  }
  GridTileView* ViewOf(const island::IGridObject& tile) const {
    return dynamic_cast<GridTileView*>(gridView->GetGridObjectView(&tile));
  }

  host::HeadlessHost fx;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  BuildingsAssetCollection templates;
  ::fernwake::testing::ShippedGameServices services{::fernwake::testing::ShippedRoutines::OnEngine, "F"};
  TileIsland island;
  GridObjectViews objectViews;
  std::unique_ptr<IGridObjectViewDependencies> dependencies;
  host::GameObject* gridObject = nullptr;
  IslandIsometricGridView* gridView = nullptr;
  std::vector<std::string> presses;
};

}  // namespace fernwake::views::testing
