#pragma once
// The views of the park entrance, its extension and its plaza tiles (the plain plaza, the festival
// terrain, the gift shop and the visitor center). They are grid tile views, not park building
// views: the entrance follows its style (sprite, flag animation and fountain), shows its button row
// while the entrance asks for it and hides it on any click on the island; the extension and the
// plaza tiles draw the style's sprite of their kind; a plaza tile locked by level shows the
// unlock-level balloon; the festival terrain, the gift shop and the visitor center show the
// balloons of their feature.
//
// An extension or plaza tile made before its entrance is known (the island evaluates its tiles
// after their views may exist) follows the entrance from the tile's EntranceKnownEvent and takes
// the style the entrance was last told then. A feature the game does not have yet (no event
// roster, gift shop manager or visitor quests) shows nothing.
//
// The entrance also carries its name plate: the park's name as the player typed it, as literal
// text (never markup), over the gate's picture once the park has a name. The entrance tells no
// one of a new name, so the view compares it each frame (a short string, one entrance a park).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/ports/gift_shop.h"
#include "buildings/zoo_entrance_building.h"
#include "buildings/zoo_entrance_extension_building.h"
#include "buildings/zoo_entrance_plaza_building.h"
#include "foundation/anim/animated_sprite.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/input/island_input.h"
#include "ui/collections/presentation_collections.h"
#include "ui/plings/pling_manager.h"
#include "ui/ports/live_events.h"
#include "views/buildings/grid_tile_view.h"
#include "views/buildings/modules/zoo_entrance_profit_building_module_view.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::views {

class Overlay;
class TitleOverlay;
class GridObjectViewFactory;

// Set in the template; the animated sprites may be absent.
struct ZooEntranceBuildingViewParts {
  host::Ref<GridTileIconManager> iconManager;
  host::Ref<ui::PlingManager> plingManager;
  // The flag animation and the fountain.
  host::Ref<foundation::AnimatedSprite> animatedSprite;
  host::Ref<foundation::AnimatedSprite> fountainAnimatedSprite;
  // The collect icons of the entrance's profit; may be absent.
  host::Ref<ZooEntranceProfitBuildingModuleView> profitModuleView;
};

class ZooEntranceBuildingView : public GridTileView, public IZooEntranceBuildingView {
 public:
  ZooEntranceBuildingView(GridTileViewParts tile, ZooEntranceBuildingViewParts parts);

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  // As above, then hides the buttons on any click the island input reports.
  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies,
                  island::IslandInput* islandInput) override;
  host::Color UnderlayColor() const override { return host::Color{1, 1, 1, 0.35f}; }

  buildings::ZooEntranceBuilding* Entrance() const;
  Overlay* ButtonsOverlay() const;
  // None while the park has no name or the view no overlay canvas.
  TitleOverlay* NamePlate() const;
  GridTileIconManager* IconManager() const { return parts.iconManager.get(); }

  // (buttons shown)
  host::Event<bool> ZooEntranceButtonsOverlayVisibilityChangedEvent;

  ZooEntranceBuildingViewParts parts;

 protected:
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void OnStyleChanged(foundation::ZooEntranceStyleType style);
  void OnButtonsOverlayVisibilityChanged(bool active);
  void OnIslandClick(host::PointerData& data);
  void UpdateNamePlate();

  buildings::ZooEntranceBuilding* _entrance = nullptr;
  std::weak_ptr<const void> _entranceLifetime;
  host::Ref<OverlayManager> _overlayManager;
  app::PopupManager* _popupManager = nullptr;
  host::Ref<Overlay> _buttonsOverlay;
  host::Ref<TitleOverlay> _namePlate;
  // The name the plate shows (empty: no plate).
  std::string _shownName;
  host::EventSubscription<foundation::ZooEntranceStyleType> _styleSubscription;
  host::EventSubscription<bool> _buttonsSubscription;
  host::EventSubscription<host::PointerData&> _clickSubscription;
};

class ZooEntranceExtensionBuildingView : public GridTileView {
 public:
  using GridTileView::GridTileView;

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  host::Color UnderlayColor() const override { return host::Color{1, 1, 1, 0.35f}; }

 protected:
  void OnDestroy() override;

 private:
  void FollowEntrance();
  void OnStyleChanged(foundation::ZooEntranceStyleType style);

  buildings::ZooEntranceExtensionBuilding* _extension = nullptr;
  host::EventSubscription<> _knownSubscription;
  host::EventSubscription<foundation::ZooEntranceStyleType> _styleSubscription;
};

class ZooEntrancePlazaBuildingView : public GridTileView {
 public:
  ZooEntrancePlazaBuildingView(GridTileViewParts tile, host::Ref<GridTileIconManager> iconManager,
                               ui::ZooEntranceSpriteType spriteType);

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  host::Color UnderlayColor() const override { return host::Color{1, 1, 1, 0.35f}; }

  buildings::ZooEntrancePlazaBuilding* Plaza() const;
  GridTileIconManager* IconManager() const { return _iconManager.get(); }
  ui::ZooEntranceSpriteType SpriteType() const { return _spriteType; }

 protected:
  virtual void OnLevelChanged(int32_t oldLevel, int32_t newLevel);
  void UpdateLevelLockedBalloon();
  // A click of one of the view's balloons: a press of the view.
  GridTileIconAction PressAction();
  economy::GameState* State() const { return _gameState; }
  void OnDestroy() override;

 private:
  void FollowEntrance();
  void OnStyleChanged(foundation::ZooEntranceStyleType style);

  host::Ref<GridTileIconManager> _iconManager;
  ui::ZooEntranceSpriteType _spriteType;
  buildings::ZooEntrancePlazaBuilding* _plaza = nullptr;
  std::weak_ptr<const void> _plazaLifetime;
  economy::GameState* _gameState = nullptr;
  bool _hasLevelBalloon = false;
  host::EventSubscription<int32_t, int32_t> _levelSubscription;
  host::EventSubscription<> _knownSubscription;
  host::EventSubscription<foundation::ZooEntranceStyleType> _styleSubscription;
};

enum class FestivalTerrainState : int32_t { Default = 0, ScheduledEvents = 1, ActiveEvents = 2 };

struct FestivalTerrainVisualisationSettings {
  FestivalTerrainState state = FestivalTerrainState::Default;
  std::shared_ptr<host::Sprite> buildingSprite;
  std::vector<host::Ref<host::GameObject>> objectsToActivate;
};

class FestivalTerrainBuildingView final : public ZooEntrancePlazaBuildingView {
 public:
  // The event types the event calendar leaves out.
  static bool IsExcludedEventType(foundation::EventType type);

  FestivalTerrainBuildingView(GridTileViewParts tile, host::Ref<GridTileIconManager> iconManager,
                              std::vector<FestivalTerrainVisualisationSettings> settings = {});

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  FestivalTerrainState State() const { return _state; }
  void UpdateVisuals();

 protected:
  void OnLevelChanged(int32_t oldLevel, int32_t newLevel) override;
  void OnDestroy() override;

 private:
  FestivalTerrainState WantedState() const;

  std::vector<FestivalTerrainVisualisationSettings> _settings;
  ui::EventRoster* _roster = nullptr;
  FestivalTerrainState _state = FestivalTerrainState::Default;
  host::EventSubscription<economy::IEventOrganizer&> _addedSubscription;
  host::EventSubscription<economy::IEventOrganizer&> _changedSubscription;
  host::EventSubscription<economy::IEventOrganizer&> _removedSubscription;
};

class GiftShopBuildingView final : public ZooEntrancePlazaBuildingView {
 public:
  GiftShopBuildingView(GridTileViewParts tile, host::Ref<GridTileIconManager> iconManager);

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;
  void UpdateBalloon();

 protected:
  void OnDestroy() override;

 private:
  buildings::IGiftShopManager* Manager() const;

  buildings::IGiftShopManager* _giftShopManager = nullptr;
  std::weak_ptr<const void> _managerLifetime;
  host::EventSubscription<> _stateSubscription;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceSubscription;
};

class VisitorCenterBuildingView final : public ZooEntrancePlazaBuildingView {
 public:
  VisitorCenterBuildingView(GridTileViewParts tile, host::Ref<GridTileIconManager> iconManager);

  void Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) override;

 protected:
  void OnDestroy() override;

 private:
  void OnActiveQuestChanged();

  island::IVisitorQuestManager* _quests = nullptr;
  std::weak_ptr<const void> _questsLifetime;
  bool _hasQuestBalloon = false;
  host::EventSubscription<> _questSubscription;
};

// Registers the entrance's and the plaza's views with the factory.
void RegisterZooEntranceViews(GridObjectViewFactory& factory);

}  // namespace fernwake::views
