#pragma once
// One entry of the warehouse list and what shows it: the element (a stored slot, or the first slot
// of a decoration key with the number of its slots), its 171 × 171 item view with the rarity's
// frame, the amount badge and the new-item banner, the details balloon that a press on the item
// shows, and the picture that follows the finger while an item is dragged out of the list.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/records/building_properties.h"
#include "buildings/warehouse/building_warehouse_slot.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/input/event_handlers.h"
#include "host/input/pointer_data.h"
#include "host/scenes/template.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/recycler/recycler_types.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/rarity_banner.h"
#include "views/buildings/building_image.h"
#include "views/buildings/popup/building_popup_parts.h"

namespace fernwake::views {

class BuildingWarehouseItemElement final : public ui::recycler::IRecyclerElement {
 public:
  static constexpr float ElementSize = 171.0f;

  // The slot is one of the warehouse's shown slots; the element lives only as long as its list.
  BuildingWarehouseItemElement(buildings::BuildingWarehouseSlot& slot, int32_t amount, int32_t level, bool isNew)
      : _slot(&slot), _amount(amount), _level(level), _isNew(isNew) {}

  host::Vector2 Size() const override { return {ElementSize, ElementSize}; }
  buildings::BuildingWarehouseSlot& BuildingWarehouseSlot() const { return *_slot; }
  // Shown slots always have one.
  const app::TARNBuildingProperties& BuildingProperties() const { return *_slot->BuildingProperties(); }
  int32_t Amount() const { return _amount; }
  int32_t Level() const { return _level; }
  bool IsNew() const { return _isNew; }

  // Decorations merge slots into the element: the amount and the new flag grow with them.
  void AddSlot(bool isNew) {
    ++_amount;
    _isNew = _isNew || isNew;
  }

 private:
  buildings::BuildingWarehouseSlot* _slot;
  int32_t _amount;
  int32_t _level;
  bool _isNew;
};

class BuildingDetailsBalloon final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Canvas> _canvas;
  // Optional: without it the balloon shows and hides at once.
  host::Ref<ui::tweening::Tweener> _tweener;
  host::Ref<ui::widgets::RarityBanner> _rarityBanner;
  host::Ref<ui::VRNText> _nameText;
  host::Ref<BuildingLevelContainer> _buildingLevelContainer;
  host::Ref<BuildingLevelContainer> _habitatLevelContainer;

  // Keeps the element and takes the sorting order; the texts follow when it first shows.
  void Initialize(const std::shared_ptr<BuildingWarehouseItemElement>& element, int sortingOrder);
  void Show();
  void Hide();
  // At once, with no animation left to finish (the item goes back to the pool).
  void HideNow();
  bool IsShown() const { return gameObject().activeSelf() && !_hiding; }

 protected:
  void OnDestroy() override { _tweenerFinished.Reset(); }

 private:
  void OnTweenerFinished(ui::tweening::Tweener&);
  void Fill();

  std::shared_ptr<BuildingWarehouseItemElement> _element;
  bool _filled = false;
  host::EventSubscription<ui::tweening::Tweener&> _tweenerFinished;
  bool _hiding = false;
};

class BuildingWarehouseItemView final : public host::Behaviour,
                                        public host::IBeginDragHandler,
                                        public host::IDragHandler,
                                        public host::IEndDragHandler,
                                        public host::IPointerDownHandler,
                                        public host::IPointerUpHandler {
 public:
  using PointerEvent = host::Event<host::PointerData&, BuildingWarehouseItemView&>;

  // Authored.
  host::Ref<BuildingImage> _buildingImage;
  host::Ref<host::Image> _outerFrameImage;
  std::shared_ptr<host::Sprite> _commonOuterFrameSprite, _rareOuterFrameSprite, _legendaryOuterFrameSprite;
  host::Ref<host::GameObject> _rareBorder;
  host::Ref<host::GameObject> _legendaryBorder;
  host::Ref<ui::FrameGradientWithRays> _innerFrameGradient;
  host::Ref<host::GameObject> _amountBadge;
  host::Ref<ui::VRNText> _amountText;
  host::Ref<host::GameObject> _newItemBanner;
  host::Ref<host::GameObject> _legendaryRays;
  host::Ref<BuildingDetailsBalloon> _detailsBalloon;

  void Initialize(const std::shared_ptr<BuildingWarehouseItemElement>& element, int sortingOrder);
  // Releases the picture and stops the rays; the element is forgotten.
  void Deinitialize();
  // The item's own picture hides while a copy of it follows the finger.
  void SetImageVisible(bool visible);

  const std::shared_ptr<BuildingWarehouseItemElement>& Element() const { return _element; }

  void OnBeginDrag(host::PointerData& data) override { BeginDragEvent.Raise(data, *this); }
  void OnDrag(host::PointerData& data) override { DragEvent.Raise(data, *this); }
  void OnEndDrag(host::PointerData& data) override { EndDragEvent.Raise(data, *this); }
  void OnPointerDown(host::PointerData& data) override;
  void OnPointerUp(host::PointerData& data) override;

  PointerEvent BeginDragEvent;
  PointerEvent DragEvent;
  PointerEvent EndDragEvent;
  PointerEvent PointerDownEvent;
  PointerEvent PointerUpEvent;

  // The stand-in item of the game's list.
  static const host::Template<BuildingWarehouseItemView>& Template();

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  void ShowRarity(foundation::BuildingRarity rarity);

  std::shared_ptr<BuildingWarehouseItemElement> _element;
  // The amount the badge text shows, so a rebind of the same amount formats nothing.
  int32_t _shownAmount = 0;
};

class DraggableBuilding final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Canvas> _canvas;
  host::Ref<BuildingImage> _buildingImage;

  void Show(const app::TARNBuildingProperties& properties);
  void Hide();
  // Places the picture under the screen point, in the parent's space.
  void MoveTo(host::Vector2 screenPosition, const host::Camera* camera);
  bool IsShown() const { return gameObject().activeSelf(); }
};

}  // namespace fernwake::views
