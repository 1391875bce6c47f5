#pragma once
// The game scene's islands view: it shows the islands manager's current island. When the current
// island changes it tears the old island view down, makes the new one from the island view
// template under itself, keeps the platform's busy spinner up while it works, and tells the scene
// when loading starts and ends. Exactly one island view exists at a time.
//
// A change that arrives while a load or unload runs is logged and remembered; when the routine
// ends the latest one is applied, so the view always ends on the manager's island. A routine cut
// short by disabling or destroying the view takes its spinner request with it.

#include <memory>
#include <optional>

#include "app/popups/popup_manager.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_types.h"
#include "habitats/breeding/breeding_manager.h"
#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/render/camera.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "island/input/input_disable_request_handler.h"
#include "island/islands_manager.h"
#include "island/ports/gameplay_mode_manager.h"
#include "island/ports/zoo_entrance_styles.h"
#include "popups/popup_manager_view.h"
#include "ui/ports/islands.h"
#include "views/island/island_view.h"
#include "views/island/ports/grid_object_views.h"

namespace fernwake::views {

class IslandsManagerView final : public host::Behaviour, public ui::IIslandsManagerView {
 public:
  static constexpr const char* LoadingWhileLoadingError = "Trying to open an island while loading.";
  static constexpr const char* UnknownIslandError = "Unknown implementation for BaseIsland: ";

  // Set with the scene.
  const host::Template<IslandView>* _islandViewTemplate = nullptr;

  // Stores the services (all must outlive the view; the object views may be none), follows the
  // manager's island changes and loads the current island at once when there is one. The entrance
  // styles and the breeding manager (each none while not given) hear of every island view loaded.
  // The VIP and gift-shop managers and the event roster join with their subsystems.
  void Initialize(island::IslandsManager& islandsManager, const foundation::Timing& timing,
                  island::InputDisableRequestHandler* inputDisableRequestHandler,
                  island::IGameplayModeManager* gameplayModeManager, app::PopupManager& popupManager,
                  host::Camera* uiCamera, popups::PopupManagerView* popupManagerView, economy::GameState& gameState,
                  IGridObjectViews* objectViews,
                  island::IZooEntranceStylesManager* zooEntranceStylesManager = nullptr,
                  habitats::BreedingManager* breedingManager = nullptr);

  // The islands manager's island changed (an island, or none).
  void OnIslandChanged(island::BaseIsland* island);

  // ---- ui::IIslandsManagerView ----
  bool IsLoading() const override { return _isLoading; }
  void DisableCurrentIslandPointerInput() override;
  ui::IBaseIslandView* CurrentIslandView() const override { return CurrentBaseIslandView(); }
  host::Event<ui::IBaseIslandView*>& IslandChangedEvent() override { return _islandChangedEvent; }

  // The current island view as the views know it; none while none is shown.
  BaseIslandView* CurrentBaseIslandView() const { return _currentIslandView.get(); }
  host::GameObject* CurrentIslandObject() const { return _currentIslandObject.get(); }

  host::Event<foundation::IslandId> IslandLoadingStartedEvent;
  host::Event<foundation::IslandId> IslandLoadingFinishedEvent;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Services {
    const foundation::Timing* timing = nullptr;
    island::InputDisableRequestHandler* inputDisableRequestHandler = nullptr;
    island::IGameplayModeManager* gameplayModeManager = nullptr;
    app::PopupManager* popupManager = nullptr;
    host::Ref<host::Camera> uiCamera;
    host::Ref<popups::PopupManagerView> popupManagerView;
    economy::GameState* gameState = nullptr;
    IGridObjectViews* objectViews = nullptr;
    host::LifetimePtr<island::IZooEntranceStylesManager> zooEntranceStylesManager;
    host::LifetimePtr<habitats::BreedingManager> breedingManager;
  };
  // The change remembered while a routine ran.
  struct PendingChange {
    island::BaseIsland* island = nullptr;
    std::weak_ptr<const void> lifetime;
  };

  void LoadIsland(island::BaseIsland& island);
  host::Routine LoadIslandRoutine(island::Island* island, std::weak_ptr<const void> islandLifetime);
  host::Routine UnloadIslandRoutine();
  host::Routine DestroyCurrentIslandRoutine();
  // After a routine: applies the change that came meanwhile, unless the view already shows it.
  void ApplyPendingChange();
  void PopSpinner();
  island::IslandsManager* Manager() const { return _managerLifetime.expired() ? nullptr : _islandsManager; }

  island::IslandsManager* _islandsManager = nullptr;
  std::weak_ptr<const void> _managerLifetime;
  host::EventSubscription<island::Island*> _islandChangedSubscription;
  Services _services;
  bool _isLoading = false;
  std::optional<PendingChange> _pending;
  // The island the current view shows.
  island::BaseIsland* _shownIsland = nullptr;
  host::Ref<host::GameObject> _currentIslandObject;
  host::Ref<BaseIslandView> _currentIslandView;
  host::Event<ui::IBaseIslandView*> _islandChangedEvent;
};

}  // namespace fernwake::views
