/*
 * Turns an island's grid objects into views on an isometric grid and routes pointer events to
 * them. Initialize binds the objects already standing, then follows the grid's added and removed
 * events; a new object gets its view from the factory, and the initialised view enters
 * _gridObjectViews, keyed by the object's address. A view then follows its own object's moved and
 * flipped events. Pointer events take the opposite way: world position to grid point, grid point
 * to object, object to view. Release ends the grid subscriptions and the input registration before
 * a rebind or the end of the view.
 */
#include "views/island/isometric_grid_view.h"

#include <cmath>
#include <limits>

#include "host/core/fast_cast.h"
#include "host/core/log.h"
#include "host/input/event_handlers.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using foundation::GridArea;
using foundation::GridIndex;
using foundation::GridPoint;
using foundation::GridSize;
using host::Vector3;
using island::IGridObject;

namespace {
constexpr float W = IsometricGridView::ElementSize.x;
constexpr float H = IsometricGridView::ElementSize.y;
constexpr const char* kPrefix = "[IsometricGridView] ";
}  // namespace

// ---- GridObjectBaseView ------------------------------------------------------------------------

host::SpriteRendererComponent* GridObjectBaseView::SpriteRenderer() const {
  IGridObjectRendererGroup* group = _rendererGroup.get();
  return group != nullptr ? group->SpriteRenderer() : nullptr;
}

// The order grows with U + V, that is, down the screen. Point (3, 5) with size.u 2 gives 100 * (8
// - 2) = 600. The factor 100 leaves room between whole cells for objects at fractional points:
// (3.25, 5.5) with size.u 1 gives 775.
int GridObjectBaseView::GetSortingOrder(GridPoint point, GridSize size) {
  const float value = 100.0f * (point.U + point.V - static_cast<float>(size.u));
  // nearbyint rounds half to even in the default rounding mode; out of range ends at the limits.
  const double rounded = std::nearbyint(static_cast<double>(value));
  // NaN fails both comparisons below and would reach the cast to int, which is undefined for it.
  if (std::isnan(rounded)) return 0;
  // Compared as doubles, which hold both int limits exactly; as a float the upper limit would
  // round up to 2147483648, which no int can hold.
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

void GridObjectBaseView::UpdatePosition(GridIndex index, GridSize size) {
  gameObject().transform().SetLocalPosition(IsometricGridView::GridIndexToLocalPosition(index));
  OnSortingOrderChanged(GetSortingOrder(GridPoint(index), size));
}

void GridObjectBaseView::UpdatePosition(GridPoint point, GridSize size) {
  // Walkers place themselves every frame; one standing still marks nothing below it as moved.
  host::Transform& transform = gameObject().transform();
  // Lifted by H, which the index overload above does not do; y falls as U + V grows, so adding
  // moves the view up.
  const Vector3 position = IsometricGridView::GridPointToLocalPosition(point) + Vector3(0, H, 0);
  if (transform.localPosition() != position) transform.SetLocalPosition(position);
  OnSortingOrderChanged(GetSortingOrder(point, size));
}

// Without a renderer group the order is dropped, not kept for a group that is set later.
void GridObjectBaseView::OnSortingOrderChanged(int sortingOrder) {
  if (IGridObjectRendererGroup* group = _rendererGroup.get()) group->SetSortingOrder(sortingOrder);
}

// ---- GridObjectView ----------------------------------------------------------------------------

void GridObjectView::Initialize(IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  // A view initialised a second time must let go of the first object's events, or it would follow
  // both.
  Unsubscribe();
  _gridObject = host::LifetimePtr<IGridObject>(gridObject);
  _isometricGridView = dependencies.GridView();
  // Written into the name's own buffer: thousands of views are named as a park binds.
  const std::string& key = gridObject.BaseKey();
  const std::string index = gridObject.Area().Index.ToString();
  std::string& name = gameObject().name;
  name.clear();
  // The extra one is for the space between key and index.
  name.reserve(key.size() + 1 + index.size());
  name.append(key).append(1, ' ').append(index);
  // Kept with the object's own lifetime: the island may release it before this view is destroyed.
  _movedSubscription = host::EventSubscription<IGridObject&, GridArea>::WhileAlive(
      gridObject.Lifetime(), gridObject.MovedEvent(), {this, &GridObjectView::OnGridObjectMoved});
  _flippedSubscription = host::EventSubscription<IGridObject&>::WhileAlive(
      gridObject.Lifetime(), gridObject.FlippedEvent(), {this, &GridObjectView::OnFlipped});
  const GridArea area = gridObject.Area();
  // The events tell of later changes, so the present place and flip are applied by hand.
  UpdatePosition(area.Index, area.Size);
  UpdateFlip();
}

// Sets the sign of the x scale from the object's state instead of toggling it, so repeated calls
// do no harm: 1.5 and -1.5 both become -1.5 when flipped and 1.5 when not. With a renderer group
// the group's transform is mirrored and the view's own keeps its scale.
void GridObjectView::UpdateFlip() {
  IGridObject* gridObject = _gridObject.get();
  if (gridObject == nullptr) return;
  IGridObjectRendererGroup* group = _rendererGroup.get();
  host::Transform& target = group != nullptr ? group->gameObject().transform() : gameObject().transform();
  Vector3 scale = target.localScale();
  scale.x = gridObject->IsFlipped() ? -std::fabs(scale.x) : std::fabs(scale.x);
  target.SetLocalScale(scale);
}

// Reads the area from the object and ignores the one passed with the event. The name of the game
// object is not refreshed and keeps the index it had at Initialize.
void GridObjectView::OnGridObjectMoved(IGridObject& gridObject, GridArea) {
  const GridArea area = gridObject.Area();
  UpdatePosition(area.Index, area.Size);
}

void GridObjectView::OnFlipped(IGridObject&) { UpdateFlip(); }

void GridObjectView::OnGridObjectViewRemoved() {
  // The object may be released right after it left the grid, before the deferred destroy runs.
  Unsubscribe();
  host::Destroy(gameObject());
}

void GridObjectView::Unsubscribe() {
  _movedSubscription.Reset();
  _flippedSubscription.Reset();
}

// Covers a view that is destroyed without having gone through OnGridObjectViewRemoved.
void GridObjectView::OnDestroy() { Unsubscribe(); }

// ---- IsometricGridView: conversions ------------------------------------------------------------

Vector3 IsometricGridView::GridIndexToLocalPosition(int32_t u, int32_t v) {
  // Widened to 64 bits before the arithmetic: u = 2147483647 with v = -1 gives 2147483648, which
  // overflows int32_t.
  const auto du = static_cast<float>(u - int64_t{v});
  const auto su = static_cast<float>(int64_t{u} + v);
  // This is the bottom corner of the cell: index (3, 1) gives x = W and y = -3H, while its top
  // corner lies at y = -2H. LocalPositionToGridPoint therefore turns the result into (u + 1, v +
  // 1), not back into (u, v).
  return {W * du * 0.5f, H * su * -0.5f - H, 0};
}

Vector3 IsometricGridView::GridPointToLocalPosition(GridPoint point) {
  return island::GridGeometry::GridPointToLocalPosition(point);
}

// Solves x = W * (U - V) / 2 and y = -H * (U + V) / 2 for U and V. Position (W, -2H) gives U = 1 +
// 2 = 3 and V = 2 - 1 = 1. The z of the position plays no part.
GridPoint IsometricGridView::LocalPositionToGridPoint(Vector3 position) {
  return {position.x / W + position.y / -H, position.y / -H - position.x / W};
}

// Uses 0.5 * x / H where the point conversion uses x / W, so the two agree only while W is twice
// H. With that ratio, position (W, -2.5H) gives 3.5 and 1.5 before FloorToCell.
GridIndex IsometricGridView::LocalPositionToGridIndex(Vector3 position) {
  return {foundation::grid_detail::FloorToCell((0.5f * position.x - position.y) / H),
          foundation::grid_detail::FloorToCell((-position.y - 0.5f * position.x) / H)};
}

// The world conversions add or subtract the transform's position and nothing else, so they hold
// only while the grid object is neither rotated nor scaled in the world.
Vector3 IsometricGridView::GridPointToWorldPosition(GridPoint point) const {
  return GridPointToLocalPosition(point) + gameObject().transform().position();
}

Vector3 IsometricGridView::GridIndexToWorldPosition(GridIndex index) const {
  return GridIndexToLocalPosition(index) + gameObject().transform().position();
}

GridPoint IsometricGridView::WorldPositionToGridPoint(Vector3 position) const {
  return LocalPositionToGridPoint(position - gameObject().transform().position());
}

GridIndex IsometricGridView::WorldPositionToGridIndex(Vector3 position) const {
  return LocalPositionToGridIndex(position - gameObject().transform().position());
}

// ---- IsometricGridView: lookups ----------------------------------------------------------------

IGridObject* IsometricGridView::FindGridObject(GridPoint point) const {
  // The grid is null before Initialize and after Release; lookups by position then find nothing.
  return _isometricGrid != nullptr ? _isometricGrid->FindGridObject(point) : nullptr;
}

GridObjectView* IsometricGridView::FindGridObjectViewFromWorldSpace(Vector3 worldPosition) const {
  return GetGridObjectView(FindGridObject(WorldPositionToGridPoint(worldPosition)));
}

// Accepts null so that the result of FindGridObject can be passed straight in. The result is null
// for an object without an entry and for an entry whose reference no longer yields a view.
GridObjectView* IsometricGridView::GetGridObjectView(const IGridObject* gridObject) const {
  if (gridObject == nullptr) return nullptr;
  auto it = _gridObjectViews.find(gridObject);
  return it == _gridObjectViews.end() ? nullptr : it->second.get();
}

// Returns a copy, so a caller may add or remove grid objects while going through it. Entries
// without a live view are left out.
std::vector<GridObjectView*> IsometricGridView::GridObjectViews() const {
  std::vector<GridObjectView*> views;
  views.reserve(_gridObjectViews.size());
  for (const auto& entry : _gridObjectViews) {
    if (GridObjectView* view = entry.second.get()) views.push_back(view);
  }
  return views;
}

// Deactivates the view but keeps its entry, so ShowGridObject can find it again. While hidden it
// gets no pointer events, because ViewUnder passes over inactive views.
void IsometricGridView::HideGridObject(const IGridObject& gridObject) {
  GridObjectView* view = GetGridObjectView(&gridObject);
  if (view == nullptr) {
    host::EngineLog::Error(std::string(kPrefix) + "GridObject " + gridObject.ToString() + " has no View!");
    return;
  }
  view->gameObject().SetActive(false);
}

// A missing view is passed over silently here, while HideGridObject logs it.
void IsometricGridView::ShowGridObject(const IGridObject& gridObject) {
  if (GridObjectView* view = GetGridObjectView(&gridObject)) view->gameObject().SetActive(true);
}

void IsometricGridView::SetTilesHidden(bool hidden) {
  // The event is raised for real changes alone, and after the flag is stored, so a listener that
  // reads the flag sees the new value.
  if (_tilesHidden == hidden) return;
  _tilesHidden = hidden;
  TilesHiddenChangedEvent.Raise(hidden);
}

// ---- IsometricGridView: life -------------------------------------------------------------------

IsometricGridView::~IsometricGridView() = default;

void IsometricGridView::Initialize(island::IBaseIsland& island, island::IslandInput* islandInput,
                                   const IGridObjectViewDependencies& dependencies,
                                   IGridObjectViewFactory& viewFactory) {
  Release();
  _baseIsland = &island;
  _islandLifetime = island.Lifetime();
  _isometricGrid = &island.Grid();
  // Both must be set before the loops below, because OnGridObjectAdded quietly makes no view while
  // either is null. The pointers are kept and used again for each object added later, so both must
  // outlive the binding.
  _gridObjectViewDependencies = &dependencies;
  _viewFactory = &viewFactory;
  // A park binds thousands of views: room for each list at once, not a regrowth at every doubling.
  const std::vector<IGridObject*> buildings = island.Buildings();
  _gridObjectViews.reserve(_gridObjectViews.size() + buildings.size());
  // The loops give views to what already stands on the island; the added event brings just what
  // comes later.
  for (IGridObject* building : buildings) {
    if (building != nullptr) OnGridObjectAdded(*building);
  }
  const std::vector<IGridObject*> roads = island.Roads();
  _gridObjectViews.reserve(_gridObjectViews.size() + roads.size());
  for (IGridObject* road : roads) {
    if (road != nullptr) OnGridObjectAdded(*road);
  }
  // The grid lives as long as its island.
  using Sub = host::EventSubscription<IGridObject&>;
  _addedSubscription = Sub::WhileAlive(island.Lifetime(), _isometricGrid->GridObjectAddedEvent,
                                       {this, &IsometricGridView::OnGridObjectAdded});
  _removedSubscription = Sub::WhileAlive(island.Lifetime(), _isometricGrid->GridObjectRemovedEvent,
                                         {this, &IsometricGridView::OnGridObjectRemoved});
  // Move mode hides a building while its preview moves; the placed building shows again.
  _buildingMovedSubscription = Sub::WhileAlive(island.Lifetime(), island.BuildingMovedEvent,
                                               {this, &IsometricGridView::OnBuildingMoved});
  _islandInput = islandInput;
  // Joins after the standing objects have their views, so a pointer event can find them from the
  // start. Release takes the handler out again.
  if (islandInput != nullptr) islandInput->RegisterPointerHandler(this);
}

island::IslandInput* IsometricGridView::IslandInputComponent() const { return _islandInput.get(); }

// Picks the kind of view by asking the factory, roads first. If the factory makes no view, the
// object gets no entry, and a later HideGridObject or RemoveGridObject for it logs an error.
void IsometricGridView::OnGridObjectAdded(IGridObject& gridObject) {
  if (_viewFactory == nullptr || _gridObjectViewDependencies == nullptr) return;
  if (_viewFactory->IsRoad(gridObject)) {
    GridObjectView* view = _viewFactory->InstantiateRoadView(gameObject());
    if (view == nullptr) return;
    if (auto* road = host::FastCast<IRoadView>(view)) {
      road->Initialize(gridObject, *_gridObjectViewDependencies);
    } else {
      view->Initialize(gridObject, *_gridObjectViewDependencies);
    }
    // Added after its Initialize, so listeners of GridObjectViewAddedEvent receive a view that is
    // already bound and placed.
    AddGridObject(gridObject, view);
  } else if (_viewFactory->IsGridTile(gridObject)) {
    // CreateBuildingView returns the view already initialised, or null when there is none to add.
    if (GridObjectView* view = CreateBuildingView(gridObject, *_gridObjectViewDependencies)) {
      AddGridObject(gridObject, view);
    }
  } else {
    host::EngineLog::Error(std::string(kPrefix) + "Unexpected IGridObject implementation encountered");
  }
}

void IsometricGridView::AddGridObject(IGridObject& gridObject, GridObjectView* view) {
  if (view == nullptr) return;
  // One look into the map for both the check and the entry.
  auto [entry, added] = _gridObjectViews.try_emplace(&gridObject);
  // The view is compared with the stored one before it is destroyed, because the same view passed
  // in twice must survive.
  if (!added) {
    host::EngineLog::Error(std::string(kPrefix) + "GridObject " + gridObject.ToString() + " was already added!");
    // The first view stays; the second would draw the object twice and follow it unseen.
    if (view != entry->second.get()) host::DestroyNow(view->gameObject());
    return;
  }
  entry.value() = host::Ref<GridObjectView>(view);
  // Raised once the entry is filled, so a listener can already look the view up by its object.
  GridObjectViewAddedEvent.Raise(*view);
}

void IsometricGridView::RemoveGridObject(IGridObject& gridObject) {
  auto it = _gridObjectViews.find(&gridObject);
  if (it == _gridObjectViews.end()) {
    host::EngineLog::Error(std::string(kPrefix) + "GridObject " + gridObject.ToString() + " has no View!");
    return;
  }
  // Copied out because erasing ends the iterator. The entry goes before the event, so a lookup
  // made by a listener no longer finds the removed object's view.
  host::Ref<GridObjectView> view = it->second;
  _gridObjectViews.erase(it);
  if (GridObjectView* v = view.get()) GridObjectViewRemovedEvent.Raise(*v);
  // Fetched again, since a listener of the event may have destroyed the view.
  if (GridObjectView* v = view.get()) v->OnGridObjectViewRemoved();
}

// ---- IsometricGridView: pointer handling -------------------------------------------------------

GridObjectView* IsometricGridView::ViewUnder(const host::PointerData& data) const {
  // Finds the view through the grid cell under the pointer, not through the object the raycast
  // hit.
  GridObjectView* view = FindGridObjectViewFromWorldSpace(data.pointerCurrentRaycast.worldPosition);
  return view != nullptr && view->isActiveAndEnabled() ? view : nullptr;
}

bool IsometricGridView::HandlePointerClick(host::PointerData& data) {
  // ViewUnder may return null, and dynamic_cast of null is null. Empty ground, a hidden view and a
  // view that does not handle clicks therefore all end in false, which tells the caller that the
  // event was not taken here.
  auto* handler = dynamic_cast<host::IPointerClickHandler*>(ViewUnder(data));
  if (handler == nullptr) return false;
  handler->OnPointerClick(data);
  return true;
}

bool IsometricGridView::HandlePointerDown(host::PointerData& data) {
  auto* handler = dynamic_cast<host::IPointerDownHandler*>(ViewUnder(data));
  if (handler == nullptr) return false;
  handler->OnPointerDown(data);
  return true;
}

bool IsometricGridView::HandlePointerUp(host::PointerData& data) {
  // Goes to the view under the pointer now, which need not be the one that got the pointer down:
  // press on one building, slide to the next, and the second gets the up.
  auto* handler = dynamic_cast<host::IPointerUpHandler*>(ViewUnder(data));
  if (handler == nullptr) return false;
  handler->OnPointerUp(data);
  return true;
}

bool IsometricGridView::HandleDrag(host::PointerData& data) {
  // Looked up anew for each event, so a long drag passes from view to view as the pointer crosses
  // cells.
  auto* handler = dynamic_cast<host::IDragHandler*>(ViewUnder(data));
  if (handler == nullptr) return false;
  handler->OnDrag(data);
  return true;
}

// May run more than once: the subscriptions are reset and the input reference is cleared, so a
// second call finds nothing left to undo.
void IsometricGridView::Release() {
  _addedSubscription.Reset();
  _removedSubscription.Reset();
  _buildingMovedSubscription.Reset();
  _isometricGrid = nullptr;
  _baseIsland = nullptr;
  _islandLifetime.reset();
  // The input was given this as its handler, so the registration has to be withdrawn while the
  // view still exists.
  if (island::IslandInput* input = _islandInput.get()) input->UnregisterPointerHandler(this);
  _islandInput = nullptr;
}

void IsometricGridView::OnDestroy() { Release(); }

// ---- IslandIsometricGridView -------------------------------------------------------------------

void IslandIsometricGridView::Initialize(island::IBaseIsland& island, island::IslandInput* islandInput,
                                         const IGridObjectViewDependencies& dependencies,
                                         IGridObjectViewFactory& viewFactory, OverlayManager* overlayManager) {
  // Must be stored before the base call, whose loops already reach CreateBuildingView, where
  // expansion signs need it.
  _overlayManager = overlayManager;
  IsometricGridView::Initialize(island, islandInput, dependencies, viewFactory);
}

GridObjectView* IslandIsometricGridView::CreateBuildingView(IGridObject& tile,
                                                            const IGridObjectViewDependencies& dependencies) {
  IGridObjectViewFactory* factory = ViewFactory();
  GridObjectView* view = factory != nullptr ? factory->InstantiateBuildingView(tile, gameObject()) : nullptr;
  if (view == nullptr) return nullptr;
  // The first interface that matches decides, and exactly one Initialize runs. A sign without an
  // overlay manager falls through to the checks below and is initialised there as a plainer view.
  if (auto* sign = host::FastCast<IExpansionSignView>(view); sign != nullptr && _overlayManager) {
    sign->Initialize(tile, dependencies, *_overlayManager);
  } else if (auto* entrance = host::FastCast<IZooEntranceBuildingView>(view)) {
    entrance->Initialize(tile, dependencies, IslandInputComponent());
  } else if (auto* tileView = host::FastCast<IGridTileView>(view)) {
    tileView->Initialize(tile, dependencies);
  } else {
    view->Initialize(tile, dependencies);
  }
  return view;
}

}  // namespace fernwake::views
