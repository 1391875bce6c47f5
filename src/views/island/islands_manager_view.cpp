/*
 * Swaps the scene's island view when the islands manager announces another current island.
 * Initialize subscribes to the change event and loads the present island; later changes go through
 * OnIslandChanged, which starts a load or an unload routine. Both can span frames, so _isLoading
 * marks the time in between and _pending holds the latest change that came meanwhile. At its end
 * each routine clears _isLoading and calls ApplyPendingChange, which feeds a remembered change
 * back into OnIslandChanged.
 */
#include "views/island/islands_manager_view.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "host/core/log.h"
#include "host/input/raycaster2d.h"
#include "host/scenes/scene_manager.h"
#include "popups/spinner_popup.h"

namespace fernwake::views {

namespace {

// __cxa_demangle allocates the buffer it returns, so the text is copied before the free. On
// failure the raw type name is used, and free ignores the null pointer.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  return name;
}

}  // namespace

void IslandsManagerView::Initialize(island::IslandsManager& islandsManager, const foundation::Timing& timing,
                                    island::InputDisableRequestHandler* inputDisableRequestHandler,
                                    island::IGameplayModeManager* gameplayModeManager, app::PopupManager& popupManager,
                                    host::Camera* uiCamera, popups::PopupManagerView* popupManagerView,
                                    economy::GameState& gameState, IGridObjectViews* objectViews,
                                    island::IZooEntranceStylesManager* zooEntranceStylesManager,
                                    habitats::BreedingManager* breedingManager) {
  _islandsManager = &islandsManager;
  _managerLifetime = islandsManager.Lifetime();
  // A fresh Services replaces the whole set, so nothing from an earlier Initialize remains. The
  // last two sit in lifetime pointers, which the load routine tests before use.
  _services = Services{
      .timing = &timing,
      .inputDisableRequestHandler = inputDisableRequestHandler,
      .gameplayModeManager = gameplayModeManager,
      .popupManager = &popupManager,
      .uiCamera = uiCamera,
      .popupManagerView = popupManagerView,
      .gameState = &gameState,
      .objectViews = objectViews,
      .zooEntranceStylesManager = zooEntranceStylesManager != nullptr
                                      ? host::LifetimePtr<island::IZooEntranceStylesManager>(*zooEntranceStylesManager)
                                      : host::LifetimePtr<island::IZooEntranceStylesManager>(),
      .breedingManager = breedingManager != nullptr ? host::LifetimePtr<habitats::BreedingManager>(*breedingManager)
                                                    : host::LifetimePtr<habitats::BreedingManager>(),
  };
  _islandChangedSubscription = host::EventSubscription<island::Island*>::WhileAlive(
      islandsManager.Lifetime(), islandsManager.IslandChangedEvent, [this](island::Island* island) {
        OnIslandChanged(island);
      });
  // Comes after the subscription, so a change raised while this load runs reaches OnIslandChanged
  // and is remembered.
  if (island::Island* current = islandsManager.CurrentIsland()) LoadIsland(*current);
}

void IslandsManagerView::OnIslandChanged(island::BaseIsland* island) {
  if (_isLoading) {
    // Kept, so the view ends on the manager's island once the running routine is over.
    host::EngineLog::Error(LoadingWhileLoadingError);
    // Overwrites an earlier pending change: while B loads, a change to C and then to none leaves
    // just none. The lifetime goes along because the island may be gone when the routine ends.
    _pending = PendingChange{island, island != nullptr ? island->Lifetime() : std::weak_ptr<const void>()};
    return;
  }
  if (island != nullptr) {
    LoadIsland(*island);
  } else {
    StartRoutine(UnloadIslandRoutine());
  }
}

void IslandsManagerView::LoadIsland(island::BaseIsland& island) {
  auto* playable = dynamic_cast<island::Island*>(&island);
  if (playable == nullptr) {
    host::EngineLog::Error(std::string(UnknownIslandError) + TypeName(typeid(island)));
    return;
  }
  // Initialize sets timing together with the other services and OnDestroy clears it, so null here
  // stands for all of them; the routine dereferences several without a check.
  if (_islandViewTemplate == nullptr || _services.timing == nullptr) {
    host::EngineLog::Error("[IslandsManagerView] Cannot load " + island::Island::GetIslandStorageKey(playable->IslandId()) +
                           (_islandViewTemplate == nullptr ? ": no island view template" : ": not initialised"));
    return;
  }
  if (!StartRoutine(LoadIslandRoutine(playable, island.Lifetime()))) return;
  IslandLoadingStartedEvent.Raise(playable->IslandId());
}

host::Routine IslandsManagerView::LoadIslandRoutine(island::Island* island, std::weak_ptr<const void> islandLifetime) {
  // 1
  _isLoading = true;
  popups::SpinnerManager::PushSpinnerRequest(this);
  // 2
  if (_currentIslandObject) co_yield DestroyCurrentIslandRoutine();
  // The teardown yields, so the island may have gone since the routine was started. Then no view
  // is made and no finished event is raised.
  if (!islandLifetime.expired()) {
    // 3
    IslandView& view = host::Instantiate(*_islandViewTemplate, &gameObject());
    view.Initialize(*island, *_services.timing, _services.inputDisableRequestHandler, _services.gameplayModeManager,
                    *_services.popupManager, _services.popupManagerView.get(), _services.uiCamera.get(),
                    *_services.gameState, _services.objectViews);
    _currentIslandView = &view;
    _currentIslandObject = &view.gameObject();
    _shownIsland = island;
    _islandChangedEvent.Raise(&view);
    // 4 the new view's components finish their first frames
    for (int i = 0; i < 3; ++i) co_yield host::EndOfFrame{};
  }
  // 5
  PopSpinner();
  // Cleared before the events, so a change made by one of their listeners starts its own routine
  // instead of waiting in _pending.
  _isLoading = false;
  if (!islandLifetime.expired()) {
    IslandLoadingFinishedEvent.Raise(island->IslandId());
    // The entrance keeps no style of its own: the new view's entrance shows the active one. The
    // breeding center's view exists now, so its pins can follow the breeding state.
    if (habitats::BreedingManager* breeding = _services.breedingManager.get()) breeding->OnIslandViewFinishedLoading();
    if (island::IZooEntranceStylesManager* styles = _services.zooEntranceStylesManager.get()) styles->OnIslandViewLoaded();
  }
  ApplyPendingChange();
}

host::Routine IslandsManagerView::UnloadIslandRoutine() {
  _isLoading = true;
  if (_currentIslandObject) co_yield DestroyCurrentIslandRoutine();
  // ApplyPendingChange must find this false, or OnIslandChanged would put the change straight back
  // into _pending.
  _isLoading = false;
  ApplyPendingChange();
}

host::Routine IslandsManagerView::DestroyCurrentIslandRoutine() {
  host::GameObject* object = _currentIslandObject.get();
  if (object == nullptr) co_return;
  host::Destroy(*object);
  // The fields are cleared before the event, so its listeners already find no current view.
  _currentIslandObject = nullptr;
  _currentIslandView = nullptr;
  _shownIsland = nullptr;
  _islandChangedEvent.Raise(nullptr);
  co_yield host::SceneManager::UnloadUnusedAssets();
  host::SceneManager::CollectMemory();
}

void IslandsManagerView::ApplyPendingChange() {
  if (!_pending) return;
  // Taken out before it is applied, since OnIslandChanged may start a routine during which
  // _pending is filled anew.
  const PendingChange pending = *_pending;
  _pending.reset();
  island::BaseIsland* island = pending.lifetime.expired() ? nullptr : pending.island;
  // With B shown, a pending B ends here and a pending A is loaded. The second test compares
  // presence: a shown island whose view has gone is loaded again.
  if (island == _shownIsland && (island == nullptr) == (CurrentBaseIslandView() == nullptr)) return;
  OnIslandChanged(island);
}

// Goes through the view's input to its raycaster and ends quietly where one is absent. The next
// load brings a view with its own raycaster.
void IslandsManagerView::DisableCurrentIslandPointerInput() {
  BaseIslandView* view = CurrentBaseIslandView();
  island::IslandInput* input = view != nullptr ? view->IslandInput() : nullptr;
  if (input == nullptr) return;
  if (host::Raycaster2D* raycaster = input->IslandRaycaster()) raycaster->SetEnabled(false);
}

void IslandsManagerView::PopSpinner() { popups::SpinnerManager::PopSpinnerRequest(this); }

void IslandsManagerView::OnDisable() {
  // Disabling stops the routines: a load cut short must not leave the native spinner up.
  PopSpinner();
}

void IslandsManagerView::OnDestroy() {
  PopSpinner();
  _islandChangedSubscription.Reset();
  _islandsManager = nullptr;
  _managerLifetime.reset();
  _services = Services{};
  _pending.reset();
}

}  // namespace fernwake::views
