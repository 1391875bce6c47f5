#pragma once
// The view of one grid tile on the island (park buildings, scenery, expansion chests and signs, the
// entrance and its extension, plaza tiles): it turns the grid view's pointer events into the tile's
// press, long press, release and drag, follows the island-wide switch that hides tile sprites (the
// map view shows coloured footprints instead), pulses a colour over its sprites on request, and
// describes its picture as a building image definition.
//
// A long press fires after 0.35 s of scaled time from the press. The host's pointer module still
// clicks at the release of such a hold, so the first click after a fired long press is swallowed
// (the next press clears that): one hold never opens move mode and then the building's popup.

#include <memory>
#include <optional>
#include <vector>

#include "buildings/ports/gift_shop.h"
#include "economy/boosts/boost_ports.h"
#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/delegate.h"
#include "host/core/event_subscription.h"
#include "host/input/event_handlers.h"
#include "host/math/color.h"
#include "host/math/vector.h"
#include "host/routines/routine.h"
#include "island/camera/island_camera_operator.h"
#include "island/grid_tile.h"
#include "island/ports/island_life.h"
#include "ui/ports/shop.h"
#include "views/buildings/building_image_definition.h"
#include "views/buildings/building_underlay.h"
#include "views/buildings/grid_object_renderer.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::habitats {
class BreedingManager;
}

namespace fernwake::views {


// The services every grid object view of one island receives; the same record for every view.
class GridObjectViewDependencies final : public IGridObjectViewDependencies {
 public:
  struct Fields {
    const foundation::Timing* Timing = nullptr;
    ui::VIPGameManager* VIPGameManager = nullptr;
    views::IsometricGridView* IsometricGridView = nullptr;
    views::OverlayManager* OverlayManager = nullptr;
    island::IBuildingBuilder* BuildingBuilder = nullptr;
    island::IslandCameraOperator* IslandCameraOperator = nullptr;
    app::PopupManager* PopupManager = nullptr;
    island::IGameplayModeManager* GameplayModeManager = nullptr;
    economy::GameState* GameState = nullptr;
    island::IVisitorQuestManager* VisitorQuestManager = nullptr;
    buildings::IGiftShopManager* GiftShopManager = nullptr;
    economy::IEventRoster* EventRoster = nullptr;
    habitats::BreedingManager* BreedingManager = nullptr;
  };

  explicit GridObjectViewDependencies(Fields fields) : _fields(fields) {}

  const foundation::Timing* Timing() const { return _fields.Timing; }
  ui::VIPGameManager* VIPGameManager() const { return _fields.VIPGameManager; }
  views::IsometricGridView* IsometricGridView() const { return _fields.IsometricGridView; }
  views::OverlayManager* OverlayManager() const { return _fields.OverlayManager; }
  island::IBuildingBuilder* BuildingBuilder() const { return _fields.BuildingBuilder; }
  island::IslandCameraOperator* IslandCameraOperator() const { return _fields.IslandCameraOperator; }
  app::PopupManager* PopupManager() const { return _fields.PopupManager; }
  island::IGameplayModeManager* GameplayModeManager() const { return _fields.GameplayModeManager; }
  economy::GameState* GameState() const { return _fields.GameState; }
  island::IVisitorQuestManager* VisitorQuestManager() const { return _fields.VisitorQuestManager; }
  buildings::IGiftShopManager* GiftShopManager() const { return _fields.GiftShopManager; }
  economy::IEventRoster* EventRoster() const { return _fields.EventRoster; }
  habitats::BreedingManager* BreedingManager() const { return _fields.BreedingManager; }

  views::IsometricGridView* GridView() const override { return _fields.IsometricGridView; }

 private:
  Fields _fields;
};

struct GridTileViewParts {
  host::Ref<GridObjectRendererGroup> rendererGroup;
  // Shown in the map view in place of the sprites; may be absent.
  host::Ref<BuildingUnderlay> magnifyingGlassUnderlay;
  // Where none is given: makes it under the view's object, inactive, the first time the map view
  // is shown. A park holds thousands of tiles and the map is seldom opened.
  using UnderlayMaker = BuildingUnderlay& (*)(host::GameObject& root);
  UnderlayMaker makeMagnifyingGlassUnderlay = nullptr;
};

class GridTileView : public GridObjectView,
                     public IGridTileView,
                     public host::IPointerClickHandler,
                     public host::IPointerDownHandler,
                     public host::IPointerUpHandler,
                     public host::IDragHandler {
 public:
  static constexpr float LongPressDelay = 0.35f;

  explicit GridTileView(GridTileViewParts parts = {});

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;

  // ---- pointer events (from the grid view or the engine's raycast of the view's collider) ----
  void OnPointerClick(host::PointerData& data) override;
  void OnPointerDown(host::PointerData& data) override;
  void OnPointerUp(host::PointerData& data) override;
  void OnDrag(host::PointerData& data) override;

  // Pulses the colour over every renderer for twice the duration of the Animation clock. Nothing
  // on an inactive view.
  void PulseColor(host::Color color, float duration);
  // Stops a pulse and restores the transparent material and white.
  void StopPulseRoutine();
  bool IsPulsing() const { return _pulseRoutine.has_value(); }
  bool IsLongPressPending() const;

  bool IsHidden() const { return _isHidden; }
  void SetIsHidden(bool hidden) { _isHidden = hidden; }
  virtual bool CanHide() const { return true; }
  virtual host::Color UnderlayColor() const { return host::Color{0, 0, 0, 0}; }

  // The picture of this view: the main renderer and GetImageChildDefinitions.
  BuildingImageDefinition GetBuildingImageDefinition(const app::GridTileProperties& properties,
                                                     const island::GridTile* tile,
                                                     GridObjectRendererGroup::FilterFallbackBehaviour filter) const;
  // One per child renderer, in their order; the arguments are for views that choose by them.
  virtual std::vector<BuildingImageChildDefinition> GetImageChildDefinitions(
      const app::GridTileProperties& properties, const island::GridTile* tile,
      GridObjectRendererGroup::FilterFallbackBehaviour filter) const;

  // None before Initialize or once the tile is gone.
  island::GridTile* GridTile() const;
  GridObjectRendererGroup* Group() const { return _group.get(); }
  // None while a view that makes its own has not yet been hidden.
  BuildingUnderlay* MagnifyingGlassUnderlay() const { return _magnifyingGlassUnderlay.get(); }
  host::Transform* PlingParent() const { return _plingParent.get(); }

 protected:
  virtual void OnPressDown(host::Vector2 position);
  virtual void OnPressed();
  virtual void OnLongPressed();
  virtual void OnDrag(host::Vector2 position);
  virtual void OnHiddenChanged(bool hidden);

  const foundation::Timing* ViewTiming() const { return _timing; }

  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnTilesHiddenChanged(bool hidden);
  BuildingUnderlay* MakeMagnifyingGlassUnderlay();
  void PlaceUnderlay(BuildingUnderlay& underlay);
  void LongPressDue();
  void CancelLongPress();
  host::Routine Pulse(host::Color color, float duration);
  std::shared_ptr<host::Material> Material(ui::MaterialType type) const;

  host::Ref<GridObjectRendererGroup> _group;
  host::Ref<BuildingUnderlay> _magnifyingGlassUnderlay;
  GridTileViewParts::UnderlayMaker _makeMagnifyingGlassUnderlay = nullptr;
  island::GridTile* _gridTile = nullptr;
  const foundation::Timing* _timing = nullptr;
  host::Ref<host::Transform> _plingParent;
  std::optional<host::Routine> _pulseRoutine;
  host::EventSubscription<bool> _tilesHiddenSubscription;
  bool _isHidden = false;
  // Set when a long press fired; the click of the same hold is not a tap.
  bool _swallowNextClick = false;
};

}  // namespace fernwake::views
