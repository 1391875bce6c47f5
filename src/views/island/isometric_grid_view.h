#pragma once
// The scene side of one island's grid. The conversions between grid coordinates and scene positions
// are one fixed isometric projection: a cell is a diamond ElementSize wide and high, +u runs to the
// lower right, +v to the lower left, and a cell or grid point converts to the bottom corner of its
// diamond. Converting back is the plain inverse, so a grid point converted to a position and back
// comes out shifted by (1, 1); the building preview that follows a finger relies on that pairing.
// Local positions are relative to the grid view's transform; world positions add or subtract only
// the view's world position (not its rotation or scale).
//
// The grid view makes one view per grid object when the object enters the grid and drops it when it
// leaves, and hands a tap, press, release or drag that no higher island handler took to the view of
// the object under the finger.
//
// A view follows its object while the object is on the grid and its island lives: it lets go when
// the grid's removed event reaches it, and never touches the object once the island is gone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/input/pointer_data.h"
#include "host/math/vector.h"
#include "island/grid_geometry.h"
#include "island/grid_object.h"
#include "island/input/island_input.h"
#include "island/input/island_pointer_handler.h"
#include "island/isometric_grid.h"
#include "island/ports/base_island.h"
#include "views/island/ports/grid_object_views.h"

namespace fernwake::views {

class IsometricGridView;

// Everything drawn on the grid at a grid position: object views, walkers, the tutorial character.
class GridObjectBaseView : public host::Behaviour {
 public:
  explicit GridObjectBaseView(host::Ref<IGridObjectRendererGroup> rendererGroup = {})
      : _rendererGroup(rendererGroup) {}

  IGridObjectRendererGroup* RendererGroup() const { return _rendererGroup.get(); }
  // The group's main sprite renderer; none without a group.
  host::SpriteRendererComponent* SpriteRenderer() const;

  // At the bottom corner of the index's cell; the order of the point (index.u, index.v).
  void UpdatePosition(foundation::GridIndex index, foundation::GridSize size);
  // At the point itself (one cell height above its bottom-corner position).
  void UpdatePosition(foundation::GridPoint point, foundation::GridSize size);

  // round(100 × (U + V − size.u)), ties to the even integer.
  static int GetSortingOrder(foundation::GridPoint point, foundation::GridSize size);

 protected:
  // Passes the order to the renderer group, when there is one.
  virtual void OnSortingOrderChanged(int sortingOrder);

  host::Ref<IGridObjectRendererGroup> _rendererGroup;
};

// The view of one grid object (a building, a road, scenery).
class GridObjectView : public GridObjectBaseView {
 public:
  using GridObjectBaseView::GridObjectBaseView;

  // Binds the view to the object: its name, position, order and mirroring follow the object.
  virtual void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies);
  // The x scale of the renderer group's transform (the view's own without a group) is negative
  // exactly when the object is flipped; its magnitude and the other axes stay.
  void UpdateFlip();

  // None once the object is gone.
  island::IGridObject* GridObject() const { return _gridObject.get(); }
  IsometricGridView* GridView() const { return _isometricGridView.get(); }

 protected:
  virtual void OnFlipped(island::IGridObject& gridObject);
  // The grid view dropped this view: it destroys its own object. Called by the grid view right
  // after GridObjectViewRemovedEvent, rather than by every view listening to that event, so that
  // thousands of views do not each hear every removal.
  virtual void OnGridObjectViewRemoved();
  void OnDestroy() override;

 private:
  friend class IsometricGridView;
  void OnGridObjectMoved(island::IGridObject& gridObject, foundation::GridArea fromArea);
  void Unsubscribe();

  host::LifetimePtr<island::IGridObject> _gridObject;
  host::Ref<IsometricGridView> _isometricGridView;
  host::EventSubscription<island::IGridObject&, foundation::GridArea> _movedSubscription;
  host::EventSubscription<island::IGridObject&> _flippedSubscription;
};

class IsometricGridView : public host::Behaviour, public island::IIslandPointerHandler {
 public:
  // One cell's diamond: width and height in scene units.
  static constexpr host::Vector2 ElementSize = island::GridGeometry::ElementSize;

  ~IsometricGridView() override;

  // ---- conversions ----
  static host::Vector3 GridIndexToLocalPosition(int32_t u, int32_t v);
  static host::Vector3 GridIndexToLocalPosition(foundation::GridIndex index) {
    return GridIndexToLocalPosition(index.u, index.v);
  }
  static host::Vector3 GridPointToLocalPosition(foundation::GridPoint point);
  static foundation::GridPoint LocalPositionToGridPoint(host::Vector3 position);
  static foundation::GridIndex LocalPositionToGridIndex(host::Vector3 position);
  host::Vector3 GridPointToWorldPosition(foundation::GridPoint point) const;
  host::Vector3 GridIndexToWorldPosition(foundation::GridIndex index) const;
  foundation::GridPoint WorldPositionToGridPoint(host::Vector3 position) const;
  foundation::GridIndex WorldPositionToGridIndex(host::Vector3 position) const;

  // ---- lookups ----
  // The object on the cell got by truncating the point toward zero; none without a grid.
  island::IGridObject* FindGridObject(foundation::GridPoint point) const;
  // The view of the object under the world position, or none.
  GridObjectView* FindGridObjectViewFromWorldSpace(host::Vector3 worldPosition) const;
  GridObjectView* GetGridObjectView(const island::IGridObject* gridObject) const;
  // A new list of the views, in the order they were added.
  std::vector<GridObjectView*> GridObjectViews() const;
  void HideGridObject(const island::IGridObject& gridObject);
  void ShowGridObject(const island::IGridObject& gridObject);

  island::IsometricGrid* IsometricGrid() const { return _isometricGrid; }
  // The island's tiles go with it: object views follow their objects while it lives.
  std::weak_ptr<const void> IslandLifetime() const { return _islandLifetime; }

  // ---- the buildings hidden so that the ground shows (process-wide) ----
  static bool TilesHidden() { return _tilesHidden; }
  // A different value is stored and raised with TilesHiddenChangedEvent; the same one does nothing.
  static void SetTilesHidden(bool hidden);
  static inline host::Event<bool> TilesHiddenChangedEvent;
  static void ResetTilesHiddenForTesting() {
    _tilesHidden = false;
    TilesHiddenChangedEvent.Clear();
  }

  host::Event<GridObjectView&> GridObjectViewAddedEvent;
  host::Event<GridObjectView&> GridObjectViewRemovedEvent;

  // ---- the lowest island pointer handler: a view under the finger that handles the kind ----
  island::IslandPointerHandlerPriority Priority() const override {
    return island::IslandPointerHandlerPriority::IslandIsometricGrid;
  }
  bool AllowWhileBlocked() const override { return false; }
  bool HandlePointerClick(host::PointerData& data) override;
  bool HandlePointerDown(host::PointerData& data) override;
  bool HandlePointerUp(host::PointerData& data) override;
  bool HandleDrag(host::PointerData& data) override;

  // Views come from the factory; the dependencies must outlive this view. Registers with the
  // island input (none: taps do not reach the grid).
  void Initialize(island::IBaseIsland& island, island::IslandInput* islandInput,
                  const IGridObjectViewDependencies& dependencies, IGridObjectViewFactory& viewFactory);

 protected:
  void AddGridObject(island::IGridObject& gridObject, GridObjectView* view);
  void RemoveGridObject(island::IGridObject& gridObject);
  // The view of a grid object that is not a road, instantiated and bound; none when it cannot be made.
  virtual GridObjectView* CreateBuildingView(island::IGridObject& tile, const IGridObjectViewDependencies& dependencies) = 0;
  void OnDestroy() override;

  IGridObjectViewFactory* ViewFactory() const { return _viewFactory; }
  island::IslandInput* IslandInputComponent() const;

 private:
  void OnGridObjectAdded(island::IGridObject& gridObject);
  void OnGridObjectRemoved(island::IGridObject& gridObject) { RemoveGridObject(gridObject); }
  void OnBuildingMoved(island::IGridObject& building) { ShowGridObject(building); }
  GridObjectView* ViewUnder(const host::PointerData& data) const;
  void Release();

  static inline bool _tilesHidden = false;

  OrderedMap<const island::IGridObject*, host::Ref<GridObjectView>> _gridObjectViews;
  island::IsometricGrid* _isometricGrid = nullptr;
  island::IBaseIsland* _baseIsland = nullptr;
  std::weak_ptr<const void> _islandLifetime;
  host::Ref<island::IslandInput> _islandInput;
  const IGridObjectViewDependencies* _gridObjectViewDependencies = nullptr;
  IGridObjectViewFactory* _viewFactory = nullptr;
  host::EventSubscription<island::IGridObject&> _addedSubscription;
  host::EventSubscription<island::IGridObject&> _removedSubscription;
  host::EventSubscription<island::IGridObject&> _buildingMovedSubscription;
};

// The grid view of the playable island: expansion signs put their icons on its overlay manager.
class IslandIsometricGridView final : public IsometricGridView {
 public:
  void Initialize(island::IBaseIsland& island, island::IslandInput* islandInput,
                  const IGridObjectViewDependencies& dependencies, IGridObjectViewFactory& viewFactory,
                  OverlayManager* overlayManager);

 protected:
  GridObjectView* CreateBuildingView(island::IGridObject& tile, const IGridObjectViewDependencies& dependencies) override;

 private:
  host::Ref<OverlayManager> _overlayManager;
};

}  // namespace fernwake::views
