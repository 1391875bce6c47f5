#pragma once
// Small stand-ins for the island's object views: an island over a plain grid, grid objects, an
// object view that counts the pointer events it takes, and the factory that makes it. A grid object
// whose base key is "road" is a road; "stone" is neither a road nor a tile.

#include <memory>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/input/event_handlers.h"
#include "island/grid_fixture.h"
#include "island/isometric_grid.h"
#include "island/ports/base_island.h"
#include "island/test_grid_object.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views::testing {

using island::testing::TestGridObject;

class TestIsland final : public island::IBaseIsland {
 public:
  explicit TestIsland(int size = 16) : grid(island::testing::PlainSetup(size, size), false) {}
  island::IsometricGrid& Grid() override { return grid; }
  std::vector<island::IGridObject*> Buildings() const override { return buildings; }
  std::vector<island::IGridObject*> Roads() const override { return roads; }

  // A new object on the grid (and in the island's lists when asked).
  TestGridObject& Place(std::string id, foundation::GridArea area, std::string baseKey = "tile", bool listed = false) {
    auto& object = *objects.emplace_back(std::make_unique<TestGridObject>(
        id, area, foundation::SurfaceType::AnyPlayerBuildable, std::move(baseKey)));
    if (listed) (object.BaseKey() == "road" ? roads : buildings).push_back(&object);
    grid.AddGridObject(object);
    return object;
  }

  island::IsometricGrid grid;
  std::vector<std::unique_ptr<TestGridObject>> objects;
  std::vector<island::IGridObject*> buildings;
  std::vector<island::IGridObject*> roads;
};

class TestObjectView final : public GridObjectView,
                             public IGridTileView,
                             public IRoadView,
                             public host::IPointerClickHandler,
                             public host::IPointerDownHandler {
 public:
  using GridObjectView::GridObjectView;
  void Initialize(island::IGridObject& object, const IGridObjectViewDependencies& dependencies) override {
    ++initializeCount;
    GridObjectView::Initialize(object, dependencies);
  }
  void OnPointerClick(host::PointerData&) override { ++clicks; }
  void OnPointerDown(host::PointerData&) override { ++downs; }
  int initializeCount = 0;
  int clicks = 0;
  int downs = 0;
};

class TestDependencies final : public IGridObjectViewDependencies {
 public:
  IsometricGridView* GridView() const override { return gridView; }
  IsometricGridView* gridView = nullptr;
};

class TestViewFactory final : public IGridObjectViewFactory {
 public:
  bool IsRoad(const island::IGridObject& o) const override { return o.BaseKey() == "road"; }
  bool IsGridTile(const island::IGridObject& o) const override { return o.BaseKey() != "road" && o.BaseKey() != "stone"; }
  GridObjectView* InstantiateRoadView(host::GameObject& parent) override { return &Make(parent, "RoadView"); }
  GridObjectView* InstantiateBuildingView(const island::IGridObject& tile, host::GameObject& parent) override {
    return &Make(parent, tile.BaseKey() + "View");
  }
  std::vector<host::Ref<TestObjectView>> made;

 private:
  TestObjectView& Make(host::GameObject& parent, const std::string& name) {
    host::GameObject& object = host::GameObject::Create(name, &parent);
    auto& view = object.Add<TestObjectView>();
    made.emplace_back(&view);
    return view;
  }
};

// A grid view on its own object, bound to a test island.
struct GridViewRig {
  GridViewRig() : object(host::GameObject::Create("Grid")), view(object.Add<IslandIsometricGridView>()) {
    dependencies.gridView = &view;
  }
  // The views go before the island and its objects.
  ~GridViewRig() { host::DestroyNow(object); }
  void Initialize(island::IslandInput* input = nullptr) { view.Initialize(island, input, dependencies, factory, nullptr); }
  TestObjectView* ViewOf(const island::IGridObject& o) const {
    return dynamic_cast<TestObjectView*>(view.GetGridObjectView(&o));
  }

  TestIsland island;
  TestDependencies dependencies;
  TestViewFactory factory;
  host::GameObject& object;
  IslandIsometricGridView& view;
};

}  // namespace fernwake::views::testing
