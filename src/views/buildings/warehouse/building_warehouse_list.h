#pragma once
// The warehouse popup's lists and tabs. Each content shows the stored buildings of its type mask in
// a virtualised list of items; a tab per content, with a badge counting the rewards not yet seen.
//
// A drag that starts on an item decides once what it is: more than 20 screen units up or down
// lifts the building out of the list (checked first, so a diagonal drag lifts it too), more than
// 20 sideways scrolls the list. A lifted building follows the finger until the cell under it lies
// on the current island's grid; then the popups close and the build confirmation starts placing
// the stored building there, and the placement preview takes the running press over.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/popups/popup_manager.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/input/pointer_data.h"
#include "ui/buttons/badge_view.h"
#include "ui/ports/islands.h"
#include "ui/recycler/recycler_scroll_rect.h"
#include "ui/tabs/tab_controller.h"
#include "views/buildings/warehouse/building_warehouse_items.h"

namespace fernwake::views {

enum class ItemViewDragMode : int32_t { None = 0, Calculate = 1, DragScrollRect = 2, DragItem = 3 };

class BuildingWarehouseRecyclerScrollRect final
    : public ui::recycler::RecyclerScrollRect<BuildingWarehouseItemElement, BuildingWarehouseItemView> {
 public:
  using ElementPtr = std::shared_ptr<BuildingWarehouseItemElement>;
  // Screen units a drag must travel before it lifts an item or scrolls.
  static constexpr float ElementViewDragThreshold = 20.0f;

  using RecyclerScrollRect::RecyclerScrollRect;

  // Authored.
  foundation::BuildingType _buildingTypeMask = foundation::BuildingType::None;
  host::Ref<DraggableBuilding> _draggableBuilding;

  // Everything must outlive the list's showing (until Deinitialize); the islands view may be none.
  void Initialize(buildings::BuildingWarehouseManager& warehouse, app::PopupManager& popupManager,
                  const ui::IIslandsManagerView* islandsManagerView);
  // Builds the elements from the warehouse and shows them; slots shown become viewed.
  void Show();
  bool HasElements() const { return Elements() && !Elements()->empty(); }
  void SetSortingOrder(int sortingOrder) { _sortingOrder = sortingOrder; }
  int SortingOrder() const { return _sortingOrder; }
  void Deinitialize() override;

  // The elements of the mask over the warehouse's shown slots, in warehouse order: decorations one
  // per base key (at its first slot, with the count and whether any of them is new), the others
  // one per slot. Every slot listed is marked viewed.
  static std::vector<ElementPtr> BuildElements(buildings::BuildingWarehouseManager& warehouse,
                                               foundation::BuildingType mask);

  ItemViewDragMode DragMode() const { return _dragMode; }
  host::Vector2 DragStartPosition() const { return _dragStartPosition; }

  // The item views' drag, as the list hears it.
  void OnItemBeginDrag(host::PointerData& data, BuildingWarehouseItemView& view);
  void OnItemDrag(host::PointerData& data, BuildingWarehouseItemView& view);
  void OnItemEndDrag(host::PointerData& data, BuildingWarehouseItemView& view);

 protected:
  void InitializeElementView(BuildingWarehouseItemView& view, const ElementPtr& element) override;
  void DeinitializeElementView(BuildingWarehouseItemView& view) override;

 private:
  void DragItem(host::PointerData& data, BuildingWarehouseItemView& view);
  void EndItemDrag(BuildingWarehouseItemView& view);
  // The current island's cell under the screen point, lowered as the placement preview lowers it;
  // none without an island view or when the cell lies off the grid.
  std::optional<foundation::GridIndex> CellUnder(host::Vector2 screenPosition, const app::TARNBuildingProperties& record) const;
  void HandOver(BuildingWarehouseItemView& view, const ElementPtr& element);

  buildings::BuildingWarehouseManager* _warehouse = nullptr;
  app::PopupManager* _popupManager = nullptr;
  const ui::IIslandsManagerView* _islandsManagerView = nullptr;
  host::Vector2 _dragStartPosition{};
  ItemViewDragMode _dragMode = ItemViewDragMode::None;
  int _sortingOrder = 0;
};

class BuildingWarehouseContent final : public host::Behaviour {
 public:
  // Authored.
  foundation::BuildingType _buildingTypeMask = foundation::BuildingType::None;
  host::Ref<BuildingWarehouseRecyclerScrollRect> _list;
  host::Ref<DraggableBuilding> _draggableBuilding;

  bool CanShow(foundation::BuildingType type) const;
  void Initialize(buildings::BuildingWarehouseManager& warehouse, app::PopupManager& popupManager,
                  const ui::IIslandsManagerView* islandsManagerView);
  // Activates the content and shows its list.
  void Show();
  // Deactivates it and lets go of its elements.
  void Hide();
  // The items draw above the popup's canvas, the lifted building above them.
  void UpdateSortingOrder(int sortingOrder);
};

class BuildingWarehouseContentTabView final : public ui::tabs::TabView<foundation::BuildingType> {
 public:
  // Authored.
  host::Ref<ui::buttons::BadgeView> _badgeView;

  void SetWarehouseManager(buildings::BuildingWarehouseManager* warehouse) { _warehouse = warehouse; }
  void Initialize(OnClickedCallback onClicked) override;
  bool ToggleSelection(foundation::BuildingType tabId) override;
  // The rewards of the tab's mask not yet seen.
  void UpdateBadge();
  int BadgeCount() const;

 private:
  buildings::BuildingWarehouseManager* _warehouse = nullptr;
};

class BuildingWarehouseContentTabController final
    : public ui::tabs::TabController<BuildingWarehouseContentTabView, foundation::BuildingType> {
 public:
  // Every tab selects through the controller and counts its badge over the warehouse.
  void Initialize(buildings::BuildingWarehouseManager& warehouse);
};

}  // namespace fernwake::views
