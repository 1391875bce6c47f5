#pragma once
// The views of road tiles. A road view shows the sprite of its road type's settings that fits the
// cell's connections best, and a foreground sprite over walkers where the settings give one; it
// works the sprite out when it is made and again only when the connections change, since an
// island holds thousands of roads. A tap, press and release go to the road (no drag, no long
// press). RoadView adds the trash of its tile.
//
// A road type without settings, or settings without sprite data, is a template error: it is
// logged once per road type and the road draws nothing.

#include <memory>
#include <optional>

#include "buildings/road.h"
#include "host/core/event_subscription.h"
#include "host/input/event_handlers.h"
#include "host/math/color.h"
#include "host/render/sprite_renderer.h"
#include "ui/collections/presentation_collections.h"
#include "ui/plings/pling_manager.h"
#include "views/buildings/grid_object_renderer.h"
#include "views/buildings/modules/trash_spawner_building_module_view.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

struct RoadViewParts {
  host::Ref<GridObjectRendererGroup> rendererGroup;
  host::Ref<host::SpriteRendererComponent> foregroundRenderer;
};

class RoadViewBase : public GridObjectView,
                     public IRoadView,
                     public host::IPointerClickHandler,
                     public host::IPointerDownHandler,
                     public host::IPointerUpHandler {
 public:
  // Foreground sprites draw this far above the road's own order.
  static constexpr int ForegroundOrderOffset = 50;

  explicit RoadViewBase(RoadViewParts parts = {});

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  void UpdateSprites();
  void SetColor(host::Color color);
  void SetColor(host::Color color, const std::shared_ptr<host::Material>& material);

  void OnPointerClick(host::PointerData& data) override;
  void OnPointerDown(host::PointerData& data) override;
  void OnPointerUp(host::PointerData& data) override;

  // None before Initialize or once the road is gone.
  island::IslandRoad* Road() const;
  GridObjectRendererGroup* Group() const { return _parts.rendererGroup.get(); }
  host::SpriteRendererComponent* ForegroundRenderer() const { return _parts.foregroundRenderer.get(); }
  // The data the sprites come from; none when the road type has none.
  const ui::RoadSpriteData* SpriteData() const { return _spriteData; }

  // Forgets which road types were reported, for tests.
  static void ResetReportsForTesting();

 protected:
  void OnSortingOrderChanged(int sortingOrder) override;
  void OnDestroy() override;
  // The module whose connections the sprites follow.
  buildings::RoadTileModule* TileModule() const { return _tileModule; }

 private:
  RoadViewParts _parts;
  island::IslandRoad* _road = nullptr;
  std::weak_ptr<const void> _roadLifetime;
  buildings::RoadTileModule* _tileModule = nullptr;
  const ui::RoadSpriteData* _spriteData = nullptr;
  host::EventSubscription<> _directionsSubscription;
};

class RoadView final : public RoadViewBase {
 public:
  RoadView(RoadViewParts parts, host::Ref<ui::PlingManager> plingManager,
           host::Ref<TrashSpawnerBuildingModuleView> trashSpawnerView);

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;

  TrashSpawnerBuildingModuleView* TrashSpawnerView() const { return _trashSpawnerView.get(); }

  // The road template the grid view instantiates for every road: a main sprite, the foreground
  // sprite, the cell's collider, the trash with its collider and the plings. Not yet bound.
  static RoadView& Instantiate(host::GameObject& parent);

 private:
  host::Ref<ui::PlingManager> _plingManager;
  host::Ref<TrashSpawnerBuildingModuleView> _trashSpawnerView;
};

}  // namespace fernwake::views
