#pragma once
// What the grid view calls of the buildings subsystem's object views. GridTileView,
// GridObjectRendererGroup, GridObjectViewDependencies, GridObjectViewFactory and GridObjectViews
// (src/views/buildings/) implement these, with RoadView, ExpansionSignView and
// ZooEntranceBuildingView for the three ports of their own below.

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/render/material.h"
#include "host/render/sprite_renderer.h"
#include <memory>

#include "app/popups/popup_manager.h"
#include "economy/state/game_state.h"
#include "foundation/time/timing.h"
#include "island/grid_object.h"
#include "island/input/island_input.h"
#include "island/ports/expansion_tiles.h"
#include "island/camera/island_camera_operator.h"
#include "island/ports/gameplay_mode_manager.h"
#include "island/ports/island_life.h"

namespace fernwake::views {

class GridObjectView;
class IsometricGridView;
class OverlayManager;

// The renderers of one grid object: the main renderer and its children.
class IGridObjectRendererGroup : public host::Behaviour {
 public:
  virtual void SetMaterial(std::shared_ptr<host::Material> material) = 0;
  virtual void SetColor(float r, float g, float b, float a) = 0;
  // On the main renderer and every child renderer.
  virtual void SetSortingOrder(int sortingOrder) = 0;
  // The main renderer's sprite renderer, or none.
  virtual host::SpriteRendererComponent* SpriteRenderer() const = 0;
};

// The services handed to every object view; the grid view reads its own entry.
class IGridObjectViewDependencies {
 public:
  virtual ~IGridObjectViewDependencies() = default;
  // The island's grid view.
  virtual IsometricGridView* GridView() const = 0;
};

// A building's view: bound by its virtual Initialize.
class IGridTileView {
 public:
  virtual ~IGridTileView() = default;
  virtual void Initialize(island::IGridObject& tile, const IGridObjectViewDependencies& dependencies) = 0;
};

class IRoadView {
 public:
  virtual ~IRoadView() = default;
  virtual void Initialize(island::IGridObject& road, const IGridObjectViewDependencies& dependencies) = 0;
};

// An expansion block's sign: its icons go on the overlay manager.
class IExpansionSignView {
 public:
  virtual ~IExpansionSignView() = default;
  virtual void Initialize(island::IGridObject& sign, const IGridObjectViewDependencies& dependencies,
                          OverlayManager& overlayManager) = 0;
};

// The park entrance: it follows the island input's clicks.
class IZooEntranceBuildingView {
 public:
  virtual ~IZooEntranceBuildingView() = default;
  virtual void Initialize(island::IGridObject& entrance, const IGridObjectViewDependencies& dependencies,
                          island::IslandInput* islandInput) = 0;
};

// Tells roads from tiles and instantiates their views, not yet bound, under the grid view.
class IGridObjectViewFactory {
 public:
  virtual ~IGridObjectViewFactory() = default;
  virtual bool IsRoad(const island::IGridObject& gridObject) const = 0;
  virtual bool IsGridTile(const island::IGridObject& gridObject) const = 0;
  // An instance of the road template; none (logged by the factory) when there is none.
  virtual GridObjectView* InstantiateRoadView(host::GameObject& parent) = 0;
  // An instance of the template registered under the tile's base key in the buildings asset
  // collection; none (logged by the factory) when there is none.
  virtual GridObjectView* InstantiateBuildingView(const island::IGridObject& tile, host::GameObject& parent) = 0;
};

// What the island view hands the buildings subsystem to build the object views' dependencies. The
// VIP manager, the gift shop manager and the event roster are the game's, not the island's.
struct GridObjectViewServices {
  const foundation::Timing& timing;
  IsometricGridView& gridView;
  OverlayManager* overlayManager = nullptr;
  // The island's build mode, or none.
  island::IBuildingBuilder* buildingBuilder = nullptr;
  // The island's camera operator, or none.
  island::IslandCameraOperator* cameraOperator = nullptr;
  // The island's visitor quests, or none.
  island::IVisitorQuestManager* visitorQuestManager = nullptr;
  app::PopupManager& popupManager;
  // None until the buildings subsystem lands.
  island::IGameplayModeManager* gameplayModeManager = nullptr;
  economy::GameState& gameState;
};

// The buildings subsystem's object views as the island view needs them: the dependencies record
// every object view gets, and the factory of the views. Without one an island view shows no objects.
class IGridObjectViews {
 public:
  virtual ~IGridObjectViews() = default;
  virtual std::unique_ptr<IGridObjectViewDependencies> CreateDependencies(const GridObjectViewServices& services) = 0;
  virtual IGridObjectViewFactory& ViewFactory() = 0;
};

}  // namespace fernwake::views
