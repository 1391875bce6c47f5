#pragma once
// Makes the buildings that matter in the active gameplay mode stand out: every other park building
// of the island is greyed, and in the feed, warehouse, visitor quest and water modes taps on the
// island no longer reach its grid objects. One per island view, made once the grid view and the
// build mode view are set up.
//
// It keeps no state beyond its one input request: the grey state lives in the building views, so a
// view made while a mode is active stays in colour until the next mode change.

#include "app/scenes/input_disable_port.h"
#include "island/input/input_disable_request_handler.h"
#include "buildings/builder/building_builder.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "island/ports/gameplay_mode_manager.h"

namespace fernwake::views {

class IsometricGridView;

class TARNBuildingObjectOfInterestManager {
 public:
  static constexpr foundation::BuildingType BuildModeLoungeObjectOfInterest = static_cast<foundation::BuildingType>(284);
  static constexpr foundation::BuildingType FeedModeObjectOfInterest = static_cast<foundation::BuildingType>(10);
  static constexpr foundation::BuildingType WaterModeObjectOfInterest = static_cast<foundation::BuildingType>(288);

  // The builder and the handler may be none (nothing to ask in build mode; no input to switch).
  // A grid view or a mode manager that goes first is left alone.
  TARNBuildingObjectOfInterestManager(buildings::BuildingBuilder* buildingBuilder, IsometricGridView& gridView,
                                      island::IGameplayModeManager& gameplayModeManager,
                                      island::InputDisableRequestHandler* inputDisableRequestHandler);
  ~TARNBuildingObjectOfInterestManager() { Release(); }
  TARNBuildingObjectOfInterestManager(const TARNBuildingObjectOfInterestManager&) = delete;
  TARNBuildingObjectOfInterestManager& operator=(const TARNBuildingObjectOfInterestManager&) = delete;

  void Release();

  // Flags None: every park building in colour; otherwise a building is grey when its type has a
  // flag outside them.
  void SetObjectOfInterest(foundation::BuildingType buildingTypes);
  void SetBuildModeObjectOfInterest();
  void SetFeedModeObjectOfInterest() { SetObjectOfInterest(FeedModeObjectOfInterest); }
  void SetWarehouseModeObjectOfInterest() { SetObjectOfInterest(foundation::BuildingType::None); }
  void SetWaterModeObjectOfInterest() { SetObjectOfInterest(WaterModeObjectOfInterest); }
  void EnableIslandInput();
  void DisableIslandInput();

  const app::InputDisableRequest& Request() const { return _request; }

 private:
  void OnActiveModeChanged(island::GamePlayMode mode);

  buildings::BuildingBuilder* _buildingBuilder;
  std::weak_ptr<const void> _builderLifetime;
  host::Ref<IsometricGridView> _gridView;
  host::LifetimePtr<island::IGameplayModeManager> _gameplayModeManager;
  host::Ref<island::InputDisableRequestHandler> _inputDisableRequestHandler;
  app::InputDisableRequest _request{app::InputDisableRequestSource::GameModeManager, app::InputHandlerFlags::IslandInput};
  host::EventSubscription<island::GamePlayMode> _modeSubscription;
};

}  // namespace fernwake::views
