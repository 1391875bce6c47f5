/*
 * Turns warehouse slots into list elements, decides whether a drag on an item scrolls the list or
 * lifts the item, and starts placement once a lifted item is over a cell of the island grid. The
 * content passes its type mask and drag picture to the list; after that each Show rebuilds the
 * elements and Hide releases them. All item views report to one drag mode, which goes from None to
 * Calculate, then to scrolling or item dragging, and back to None. The tab badges count unseen
 * reward slots, and building the list marks slots as seen, so the two are linked through the
 * slots.
 */
#include "views/buildings/warehouse/building_warehouse_list.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "buildings/builder/building_builder.h"
#include "buildings/builder/building_builder_request.h"
#include "buildings/tarn_building.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "host/input/pointer_module.h"
#include "host/render/camera.h"
#include "host/ui/screen_point.h"
#include "island/island.h"
#include "island/requests/island_popup_requests.h"
#include "views/island/island_popup_views.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

using foundation::BuildingType;
using foundation::EnumExtensions::Contains;
using foundation::EnumExtensions::HasOverlap;

// ---- BuildingWarehouseRecyclerScrollRect ----

void BuildingWarehouseRecyclerScrollRect::Initialize(buildings::BuildingWarehouseManager& warehouse,
                                                     app::PopupManager& popupManager,
                                                     const ui::IIslandsManagerView* islandsManagerView) {
  _warehouse = &warehouse;
  _popupManager = &popupManager;
  _islandsManagerView = islandsManagerView;
}

// With a decoration mask, slots with the same base key share one element: keys A, B, A give A with
// amount 2 and B with amount 1. The element keeps its first slot and that slot's level; later ones
// only raise the amount and may set the new flag. For other masks each slot gets its own element
// with amount 1. The call changes the slots, since it marks each one as viewed, so it is not a
// plain query.
std::vector<BuildingWarehouseRecyclerScrollRect::ElementPtr> BuildingWarehouseRecyclerScrollRect::BuildElements(
    buildings::BuildingWarehouseManager& warehouse, BuildingType mask) {
  std::vector<ElementPtr> elements;
  const std::vector<buildings::BuildingWarehouseSlot*> slots = warehouse.GetWarehouseSlots(mask);
  elements.reserve(slots.size());
  const bool decorations = Contains(BuildingType::AllDecorations, mask);
  auto levelOf = [](const buildings::BuildingWarehouseSlot& slot) {
    // A slot that holds no building object counts as level 0.
    return slot.Building() != nullptr ? slot.Building()->Level() : 0;
  };
  for (buildings::BuildingWarehouseSlot* slot : slots) {
    // Has to be read before SetViewed at the end of the loop, or no element would ever be new.
    const bool isNew = slot->IsReward() && !slot->HasBeenViewed();
    if (decorations) {
      const std::string& key = slot->BuildingProperties()->BaseKey();
      // Searches the elements built so far, so the list keeps the order in which the keys first
      // appear.
      auto same = std::find_if(elements.begin(), elements.end(), [&key](const ElementPtr& element) {
        return element->BuildingProperties().BaseKey() == key;
      });
      if (same != elements.end()) {
        (*same)->AddSlot(isNew);
      } else {
        elements.push_back(std::make_shared<BuildingWarehouseItemElement>(*slot, 1, levelOf(*slot), isNew));
      }
    } else {
      elements.push_back(std::make_shared<BuildingWarehouseItemElement>(*slot, 1, levelOf(*slot), isNew));
    }
    // Seen once listed: the new-item banner shows on this showing only.
    slot->SetViewed();
  }
  return elements;
}

void BuildingWarehouseRecyclerScrollRect::Show() {
  if (_warehouse == nullptr) {
    host::EngineLog::Warning("[BuildingWarehouseRecyclerScrollRect] Show before Initialize");
    return;
  }
  // The elements are built anew on each showing, so changes in the warehouse appear at the next
  // Show and not while the list is open.
  RecyclerScrollRect::Initialize(BuildElements(*_warehouse, _buildingTypeMask));
  _dragMode = ItemViewDragMode::None;
}

void BuildingWarehouseRecyclerScrollRect::Deinitialize() {
  if (DraggableBuilding* draggable = _draggableBuilding.get(); draggable != nullptr && draggable->IsShown()) {
    draggable->Hide();
  }
  // Cleared before the base class releases its views, so DeinitializeElementView no longer sees an
  // item drag; the drag picture has already been hidden above.
  _dragMode = ItemViewDragMode::None;
  _dragStartPosition = {};
  RecyclerScrollRect::Deinitialize();
}

void BuildingWarehouseRecyclerScrollRect::InitializeElementView(BuildingWarehouseItemView& view,
                                                                const ElementPtr& element) {
  view.Initialize(element, _sortingOrder);
  // A view only ever serves this list (its pool lives here), so its handlers are subscribed once and
  // stay while it is parked: a parked view is inactive and hears no pointer, and a view without an
  // element is ignored. Subscribing on every bind would allocate on every scroll step.
  if (view.BeginDragEvent.Empty()) {
    // The three handlers are added together, so an empty BeginDragEvent stands for all of them.
    // Anything else that subscribed to that event first would keep the list from hearing drags on
    // this view.
    view.BeginDragEvent.Subscribe({this, &BuildingWarehouseRecyclerScrollRect::OnItemBeginDrag});
    view.DragEvent.Subscribe({this, &BuildingWarehouseRecyclerScrollRect::OnItemDrag});
    view.EndDragEvent.Subscribe({this, &BuildingWarehouseRecyclerScrollRect::OnItemEndDrag});
  }
}

void BuildingWarehouseRecyclerScrollRect::DeinitializeElementView(BuildingWarehouseItemView& view) {
  // A view can be released while an item is being dragged; the floating picture must not outlive
  // it. The drag mode is left alone here, and OnItemDrag ignores the view once its element is
  // gone.
  if (_dragMode == ItemViewDragMode::DragItem) EndItemDrag(view);
  view.Deinitialize();
}

void BuildingWarehouseRecyclerScrollRect::OnItemBeginDrag(host::PointerData& data, BuildingWarehouseItemView& view) {
  if (!view.Element()) return;
  _dragStartPosition = data.position;
  // Nothing is decided yet: the first moves only measure the distance from the start position. A
  // mode already chosen is not reopened by another begin.
  if (_dragMode == ItemViewDragMode::None) _dragMode = ItemViewDragMode::Calculate;
}

// Runs the drag mode. In Calculate the distance is taken from the start of the drag, not from the
// last event, so slow moves add up. A move of exactly the threshold decides nothing, and when one
// event passes it on both axes the vertical test wins and lifts the item.
void BuildingWarehouseRecyclerScrollRect::OnItemDrag(host::PointerData& data, BuildingWarehouseItemView& view) {
  if (!view.Element()) return;
  switch (_dragMode) {
    case ItemViewDragMode::Calculate: {
      // Up or down first: a diagonal drag lifts the item rather than scrolling.
      if (std::abs(data.position.y - _dragStartPosition.y) > ElementViewDragThreshold) {
        _dragMode = ItemViewDragMode::DragItem;
        if (DraggableBuilding* draggable = _draggableBuilding.get()) {
          draggable->Show(view.Element()->BuildingProperties());
          draggable->MoveTo(data.position, host::PressEventCamera(data));
        }
        // The item's own picture is hidden while the floating one stands for it; EndItemDrag shows
        // it again.
        view.SetImageVisible(false);
      } else if (std::abs(data.position.x - _dragStartPosition.x) > ElementViewDragThreshold) {
        _dragMode = ItemViewDragMode::DragScrollRect;
        // The scroll view is told of the drag only now, when scrolling has been chosen. The events
        // that follow go to OnDrag, and OnItemEndDrag closes the pair.
        host::ScrollView::OnBeginDrag(data);
      }
      break;
    }
    case ItemViewDragMode::DragScrollRect:
      host::ScrollView::OnDrag(data);
      break;
    case ItemViewDragMode::DragItem:
      DragItem(data, view);
      break;
    case ItemViewDragMode::None:
      break;
  }
}

// Does not ask for an element, so a drag whose view was released in the meantime still resets the
// mode. After a hand-over the mode is already None and only the resets below take effect.
void BuildingWarehouseRecyclerScrollRect::OnItemEndDrag(host::PointerData& data, BuildingWarehouseItemView& view) {
  if (_dragMode == ItemViewDragMode::DragScrollRect) {
    host::ScrollView::OnEndDrag(data);
  } else if (_dragMode == ItemViewDragMode::DragItem) {
    EndItemDrag(view);
  }
  _dragMode = ItemViewDragMode::None;
  _dragStartPosition = {};
}

void BuildingWarehouseRecyclerScrollRect::DragItem(host::PointerData& data, BuildingWarehouseItemView& view) {
  // A copy of the pointer, not a reference: handing over closes the popups, which may release the
  // view and with it the view's own hold on the element.
  const ElementPtr element = view.Element();
  if (DraggableBuilding* draggable = _draggableBuilding.get()) draggable->MoveTo(data.position, host::PressEventCamera(data));
  // Placement starts during the drag, at the first event over a valid cell; the finger need not be
  // lifted.
  if (CellUnder(data.position, element->BuildingProperties())) HandOver(view, element);
}

// Undoes the visible side of an item drag and may be called when none is running. It leaves the
// drag mode alone, so callers reset it where the drag is really over.
void BuildingWarehouseRecyclerScrollRect::EndItemDrag(BuildingWarehouseItemView& view) {
  if (DraggableBuilding* draggable = _draggableBuilding.get(); draggable != nullptr && draggable->IsShown()) {
    draggable->Hide();
  }
  view.SetImageVisible(true);
}

// Finds the grid cell for a finger position, or nothing when the island view, its camera, its grid
// or the island is missing or the cell is out of bounds. The caller treats nothing as "not yet"
// and the drag goes on.
std::optional<foundation::GridIndex> BuildingWarehouseRecyclerScrollRect::CellUnder(
    host::Vector2 screenPosition, const app::TARNBuildingProperties& record) const {
  const BaseIslandView* islandView = CurrentBaseIslandView(_islandsManagerView);
  if (islandView == nullptr) return std::nullopt;
  const host::Camera* camera = islandView->IslandCamera();
  const IsometricGridView* gridView = islandView->GridView();
  island::BaseIsland* island = islandView->Island();
  if (camera == nullptr || gridView == nullptr || island == nullptr) return std::nullopt;
  host::Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
  // The finger holds the building's middle, as the placement preview reads it.
  world.y -= IsometricGridView::ElementSize.y * static_cast<float>(record.Size().v) * 0.5f;
  const foundation::GridIndex cell = gridView->WorldPositionToGridIndex(world);
  if (!island->Grid().IsWithinBounds(cell)) return std::nullopt;
  return cell;
}

// Ends the drag and asks for the build confirmation. Each early return comes before any change, so
// the item then stays on the finger and the drag continues.
void BuildingWarehouseRecyclerScrollRect::HandOver(BuildingWarehouseItemView& view, const ElementPtr& element) {
  const BaseIslandView* islandView = CurrentBaseIslandView(_islandsManagerView);
  auto* island = islandView != nullptr ? dynamic_cast<island::Island*>(islandView->Island()) : nullptr;
  auto* builder = island != nullptr ? dynamic_cast<buildings::BuildingBuilder*>(island->BuildingBuilder()) : nullptr;
  if (builder == nullptr || _warehouse == nullptr || _popupManager == nullptr) return;
  buildings::BuildingWarehouseSlot& slot = element->BuildingWarehouseSlot();
  // The list is rebuilt on each showing; a slot that left the warehouse since is not placed.
  const auto& slots = _warehouse->Slots();
  // Slots are compared by address, so another slot with the same building does not count. For
  // merged decorations the slot is the first one of its key.
  if (std::none_of(slots.begin(), slots.end(), [&slot](const auto& s) { return s.get() == &slot; })) {
    host::EngineLog::Warning("[BuildingWarehouseRecyclerScrollRect] The dragged slot left the warehouse");
    return;
  }
  // Made while the list is still open; from the closing of the popups on, only local variables are
  // used.
  auto request = std::make_shared<buildings::WarehouseBuildingBuilderRequest>(
      *_warehouse, slot, element->BuildingProperties().ConstructionDurationSeconds());
  // The drag is finished before the popups close, so if closing them hides this list, its
  // Deinitialize finds no drag in progress. Later events of the same finger meet the mode None and
  // do nothing.
  EndItemDrag(view);
  _dragMode = ItemViewDragMode::None;
  app::PopupManager& popups = *_popupManager;
  popups.CloseAllOpenPopups(true);
  // Requested after the closing, because a confirmation opened earlier could be closed with the
  // rest.
  popups.RequestInActiveSequence(std::make_shared<island::BuildConfirmPopupRequest>(*builder, std::move(request), false));
}

// ---- BuildingWarehouseContent ----

bool BuildingWarehouseContent::CanShow(BuildingType type) const { return HasOverlap(type, _buildingTypeMask); }

void BuildingWarehouseContent::Initialize(buildings::BuildingWarehouseManager& warehouse,
                                          app::PopupManager& popupManager,
                                          const ui::IIslandsManagerView* islandsManagerView) {
  if (BuildingWarehouseRecyclerScrollRect* list = _list.get()) {
    // The list reads its mask in Show and its drag picture during drags, so both are handed over
    // here, ahead of the first showing.
    list->_buildingTypeMask = _buildingTypeMask;
    list->_draggableBuilding = _draggableBuilding;
    list->Initialize(warehouse, popupManager, islandsManagerView);
  }
  if (DraggableBuilding* draggable = _draggableBuilding.get()) draggable->gameObject().SetActive(false);
}

void BuildingWarehouseContent::Show() {
  gameObject().SetActive(true);
  if (BuildingWarehouseRecyclerScrollRect* list = _list.get()) list->Show();
}

void BuildingWarehouseContent::Hide() {
  // Hiding content whose list was never shown, or is already released, only switches the object
  // off.
  if (BuildingWarehouseRecyclerScrollRect* list = _list.get(); list != nullptr && list->IsInitialized()) {
    list->Deinitialize();
  }
  gameObject().SetActive(false);
}

void BuildingWarehouseContent::UpdateSortingOrder(int sortingOrder) {
  // For a sorting order of 10 the list gets 11 and the drag picture 12, which puts the picture
  // above the list it was lifted from.
  if (BuildingWarehouseRecyclerScrollRect* list = _list.get()) list->SetSortingOrder(sortingOrder + 1);
  if (DraggableBuilding* draggable = _draggableBuilding.get()) {
    if (host::Canvas* canvas = draggable->_canvas.get()) {
      canvas->overrideSorting = true;
      canvas->SetSortingOrder(sortingOrder + 2);
    }
  }
}

// ---- tabs ----

void BuildingWarehouseContentTabView::Initialize(OnClickedCallback onClicked) {
  TabView::Initialize(std::move(onClicked));
  UpdateBadge();
}

bool BuildingWarehouseContentTabView::ToggleSelection(BuildingType tabId) {
  const bool matched = TabView::ToggleSelection(tabId);
  // Recounted whether or not this tab matched: building a list marks slots as viewed, and those no
  // longer count.
  UpdateBadge();
  return matched;
}

// Counts slots, not list elements: two unseen reward slots of the same decoration add 2 here but
// share one item in the list. The type is checked last, so a slot's record is read only for unseen
// rewards.
int BuildingWarehouseContentTabView::BadgeCount() const {
  if (_warehouse == nullptr) return 0;
  const BuildingType mask = TabId();
  return _warehouse->GetBuildingCount([mask](const buildings::BuildingWarehouseSlot& slot) {
    return slot.IsReward() && !slot.HasBeenViewed() && HasOverlap(mask, slot.BuildingProperties()->BuildingType());
  });
}

void BuildingWarehouseContentTabView::UpdateBadge() {
  if (ui::buttons::BadgeView* badge = _badgeView.get()) badge->SetAmount(BadgeCount());
}

void BuildingWarehouseContentTabController::Initialize(buildings::BuildingWarehouseManager& warehouse) {
  // The tabs get the manager before the controller starts, because BadgeCount answers 0 without
  // one and a tab initialised too early would show no count until its next ToggleSelection. Empty
  // tab entries are skipped.
  for (const auto& tab : _tabs) {
    if (tab) tab->SetWarehouseManager(&warehouse);
  }
  TabController::Initialize();
}

}  // namespace fernwake::views
