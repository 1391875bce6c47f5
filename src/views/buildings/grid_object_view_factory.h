#pragma once
// The buildings' object views as the island view asks for them: the dependencies record every
// object view of an island gets, and the factory that makes a tile's view from the template of its
// record in BuildingsAssetCollection (a footprint stand-in without one). Every road gets an instance
// of the road template (RoadView).
//
// A tile's view class follows its record's kind: the kinds registered with RegisterViewClass are
// asked last-registered first; a tile no kind claims gets a GridTileView.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/grid_tile_view.h"
#include "views/island/ports/grid_object_views.h"

namespace fernwake::views {

class GridObjectViewFactory final : public IGridObjectViewFactory {
 public:
  using KindMatcher = std::function<bool(const app::GridTileProperties&)>;

  void RegisterViewClass(KindMatcher matcher, GridTileViewAdder addView);

  bool IsRoad(const island::IGridObject& gridObject) const override;
  bool IsGridTile(const island::IGridObject& gridObject) const override;
  GridObjectView* InstantiateRoadView(host::GameObject& parent) override;
  GridObjectView* InstantiateBuildingView(const island::IGridObject& tile, host::GameObject& parent) override;

 private:
  struct ViewClass {
    KindMatcher matcher;
    GridTileViewAdder addView;
  };
  std::vector<ViewClass> _viewClasses;
};

// Defined with the park-building views.
void RegisterParkBuildingViews(GridObjectViewFactory& factory);

class GridObjectViews final : public IGridObjectViews {
 public:
  // The services of the running game that the island view does not hand over: none until their
  // subsystems land.
  struct GameServices {
    ui::VIPGameManager* vipGameManager = nullptr;
    IGiftShopManager* giftShopManager = nullptr;
    economy::IEventRoster* eventRoster = nullptr;
    habitats::BreedingManager* breedingManager = nullptr;
  };

  // Both register the park-building kinds' views.
  GridObjectViews();
  explicit GridObjectViews(GameServices game);
  // For the island views made from now on (the game scene binds a new game to the same views).
  void SetGameServices(GameServices game) { _game = game; }

  std::unique_ptr<IGridObjectViewDependencies> CreateDependencies(const GridObjectViewServices& services) override;
  IGridObjectViewFactory& ViewFactory() override { return _factory; }
  GridObjectViewFactory& Factory() { return _factory; }

 private:
  GameServices _game;
  GridObjectViewFactory _factory;
};

}  // namespace fernwake::views
