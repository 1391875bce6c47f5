/*
 * Starts, watches and ends the expansion discount, and sets the conditions for its start. A new
 * event takes its dependencies in the constructor and a restored one through ResolveDependencies;
 * without an islands manager Initialize watches nothing. While active, the event holds one
 * subscription to expansion unlocks, tracked by a token that expiry, cancellation, release and
 * destruction all clear through the same method. The organizer adds its start conditions once,
 * however often its dependencies are resolved, and moves the camera when the start button is
 * clicked.
 */
#include "events/kinds/emergency_expansions_event.h"

#include <string>

#include "buildings/zoo_entrance_plaza_building.h"
#include "foundation/text/enum_extensions.h"
#include "island/islands_manager.h"
#include "island/requests/expansion_popup_requests.h"

namespace fernwake::events {

EmergencyExpansionsEvent::EmergencyExpansionsEvent(double durationInSeconds, EmergencyExpansionsEventSpecs specs,
                                                   const Dependencies& dependencies)
    : EventBaseOf(durationInSeconds, std::move(specs), dependencies), _islandsManager(dependencies.IslandsManager) {
  AddPopupClosedCondition(dependencies.PopupManager);
}

// Leaves the islands manager null and adds no popup condition: both wait for ResolveDependencies,
// which has to come before Initialize for the event to watch expansions.
EmergencyExpansionsEvent::EmergencyExpansionsEvent(persistence::StorageDictionary storage)
    : EventBaseOf(std::move(storage)) {}

// Covers an event destroyed without Release. After a Release the token is already 0, so the
// islands manager is not touched here.
EmergencyExpansionsEvent::~EmergencyExpansionsEvent() { StopWatchingExpansions(); }

void EmergencyExpansionsEvent::ResolveDependencies(const Dependencies& dependencies) {
  EventBaseOf::ResolveDependencies(dependencies);
  _islandsManager = dependencies.IslandsManager;
  AddPopupClosedCondition(dependencies.PopupManager);
}

// Without a popup manager no condition is added, so an open buy-expansion popup does not hold back
// the end of the event.
void EmergencyExpansionsEvent::AddPopupClosedCondition(app::PopupManager* popups) {
  if (popups != nullptr)
    TryEndConditions().AddCondition(MakeCondition<PopupClosedConditionChecker<island::BuyExpansionPopupRequest>>(*popups));
}

void EmergencyExpansionsEvent::Initialize() {
  EventBaseOf::Initialize();
  // The state is read after the base Initialize has run, so an event that is not active by then
  // never subscribes.
  if (State() != EventState::Active || _islandsManager == nullptr) return;
  // The last expansion may already be unlocked at this point. No further unlock would then arrive
  // to trigger the handler, so the event has to expire here.
  if (_islandsManager->HasUnlockedAllExpansions()) {
    TryExpireEvent();
    return;
  }
  // A token of 0 means not subscribed, so a repeated Initialize keeps the one subscription instead
  // of adding a second handler.
  if (_expansionUnlockedToken == 0)
    _expansionUnlockedToken = _islandsManager->AnyExpansionUnlockedEvent.Subscribe(
        host::Delegate<void()>::Keyed(this, "expansionUnlocked", [this] { OnAnyExpansionUnlocked(); }));
}

// Each unlock leads here, but only the one that leaves nothing to buy expires the event: with
// three expansions left, the first two change nothing and the third ends the discount.
void EmergencyExpansionsEvent::OnAnyExpansionUnlocked() {
  if (_islandsManager != nullptr && _islandsManager->HasUnlockedAllExpansions()) TryExpireEvent();
}

void EmergencyExpansionsEvent::StopWatchingExpansions() {
  // Once released the event no longer touches the islands manager, which the game may have
  // destroyed before the director lets go of its events.
  if (_islandsManager != nullptr && _expansionUnlockedToken != 0)
    _islandsManager->AnyExpansionUnlockedEvent.Unsubscribe(_expansionUnlockedToken);
  // Makes later calls do nothing, as when the destructor follows Release, and lets a later
  // Initialize subscribe again.
  _expansionUnlockedToken = 0;
}

void EmergencyExpansionsEvent::Release() {
  StopWatchingExpansions();
  EventBaseOf::Release();
}

bool EmergencyExpansionsEvent::TryGetSignAnimationSprites(foundation::SurfaceType surface,
                                                          foundation::SharedSpriteList& sprites) const {
  // Set before the content check, so a caller that gets false for missing content still holds an
  // empty list, not a null or stale one.
  sprites = std::make_shared<const std::vector<std::shared_ptr<host::Sprite>>>();
  auto content = EventLoadedAsset();
  if (!content) return false;
  host::Vector2Int dimensions{};
  std::string error;
  const char* sheet = surface == foundation::SurfaceType::Water ? WaterSignSheet : LandSignSheet;
  if (content->TryGetSpriteSheet(sheet, sprites, dimensions, error)) return true;
  host::EngineLog::Warning(foundation::EnumExtensions::EnumName(Type) + " Event: " + error);
  return false;
}

EmergencyExpansionsEventOrganizer::EmergencyExpansionsEventOrganizer(EmergencyExpansionsEventOrganizerSpecs specs,
                                                                     const Dependencies& dependencies)
    : RequestableAssetEventOrganizer(std::move(specs), dependencies) {
  AddKindConditions(dependencies);
}

void EmergencyExpansionsEventOrganizer::ResolveDependencies(const Dependencies& dependencies) {
  RequestableAssetEventOrganizer::ResolveDependencies(dependencies);
  AddKindConditions(dependencies);
}

void EmergencyExpansionsEventOrganizer::AddKindConditions(const Dependencies& dependencies) {
  // Assigned ahead of the guard, so each call refreshes the pointer the start button uses while
  // the conditions are added only once.
  _islandsManager = dependencies.IslandsManager;
  if (_kindConditionsAdded || _islandsManager == nullptr) return;
  _kindConditionsAdded = true;
  TryPreStartConditions().AddCondition(MakeCondition<UnlockableExpansionConditionChecker>(*_islandsManager));
  if (dependencies.GameState != nullptr)
    TryPreStartConditions().AddCondition(
        MakeCondition<ZooEntrancePlazaBuildingUnlockedConditionChecker<buildings::FestivalTerrainBuilding>>(
            *dependencies.GameState, *_islandsManager));
}

void EmergencyExpansionsEventOrganizer::OnStartButtonClicked() {
  if (_islandsManager == nullptr) return;
  if (island::Island* current = _islandsManager->CurrentIsland()) current->CameraOperator().ScrollToClosestExpansion();
}

}  // namespace fernwake::events
