#pragma once
// The buildings' object views as the island view asks for them: the dependencies record every
// object view of an island gets, and the factory that makes a tile's view from the template of its
// record in BuildingsAssetCollection (a footprint stand-in without one). Every road gets an instance
// of the road template (RoadView).
//
// A tile's view class follows its record's class: the record classes registered with
// RegisterViewClass are asked last-registered first; a tile no class claims gets a GridTileView.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "host/core/fast_cast.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/grid_tile_view.h"
#include "views/island/ports/grid_object_views.h"

namespace fernwake::views {

class GridObjectViewFactory final : public IGridObjectViewFactory {
 public:
  // The view of the tiles whose record is a Record (or of a class derived from it).
  template <class Record>
  void RegisterViewClass(GridTileViewAdder addView) {
    static_assert(std::is_base_of_v<app::GridTileProperties, Record>, "a grid-tile record class");
    AddViewClass(&IsRecordOf<Record>, std::move(addView));
  }

  bool IsRoad(const island::IGridObject& gridObject) const override;
  bool IsGridTile(const island::IGridObject& gridObject) const override;
  GridObjectView* InstantiateRoadView(host::GameObject& parent) override;
  GridObjectView* InstantiateBuildingView(const island::IGridObject& tile, host::GameObject& parent) override;

 private:
  using KindTest = bool (*)(const app::GridTileProperties&);
  struct ViewClass {
    KindTest isKind;
    GridTileViewAdder addView;
  };
  template <class Record>
  static bool IsRecordOf(const app::GridTileProperties& record) {
    return host::FastCast<const Record>(&record) != nullptr;
  }
  void AddViewClass(KindTest isKind, GridTileViewAdder addView);
  // The registered class that claims records of this dynamic class; none for a GridTileView.
  const ViewClass* ViewClassOf(const app::GridTileProperties& record);

  std::vector<ViewClass> _viewClasses;
  // The answer of each record class met so far (an index into _viewClasses, or -1): a test of
  // the record's class gives the same answer for every record of that class, and a park asks for
  // thousands of tiles of a few dozen classes.
  std::vector<std::pair<std::type_index, int>> _classByRecordType;
};

// Defined with the park-building views.
void RegisterParkBuildingViews(GridObjectViewFactory& factory);

class GridObjectViews final : public IGridObjectViews {
 public:
  // The services of the running game that the island view does not hand over: none until their
  // subsystems land.
  struct GameServices {
    ui::VIPGameManager* vipGameManager = nullptr;
    buildings::IGiftShopManager* giftShopManager = nullptr;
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
