/*
 * Follows the builder of the current island and turns its start, finish and stop events into mode
 * changes. An island change takes the handlers off the old builder before the new one is looked
 * up, so at most one builder is followed at a time. Mode changes, from the builder or from
 * outside, go through SetActiveMode, which stores the mode and raises the event.
 */
#include "buildings/modes/gameplay_mode_manager.h"

namespace fernwake::buildings {

GameplayModeManager::GameplayModeManager(island::IslandsManager& islandsManager) : _islandsManager(&islandsManager) {
  _islandsManager->IslandChangedEvent.Subscribe({this, &GameplayModeManager::OnIslandChanged});
  // The island event reports only later changes, so an island that is already current is picked up
  // here.
  RefreshBuildingBuilder();
}

GameplayModeManager::~GameplayModeManager() { Release(); }

void GameplayModeManager::SetActiveMode(GamePlayMode mode) {
  if (mode == _activeGamePlayMode) return;
  // Stored before the raise, so a handler that asks for the active mode gets the new one.
  _activeGamePlayMode = mode;
  ActiveModeChangedEvent.Raise(mode);
}

void GameplayModeManager::SetActiveModeIfCurrentWasMode(GamePlayMode ifWasMode, GamePlayMode newMode) {
  if (_activeGamePlayMode == ifWasMode && newMode != ifWasMode) SetActiveMode(newMode);
}

void GameplayModeManager::Release() {
  if (_islandsManager) {
    _islandsManager->IslandChangedEvent.Unsubscribe({this, &GameplayModeManager::OnIslandChanged});
    // The null marks the manager as released: the destructor after an explicit Release does not
    // unsubscribe again.
    _islandsManager = nullptr;
  }
  Unfollow();
}

void GameplayModeManager::OnIslandChanged(island::Island* /*island*/) { RefreshBuildingBuilder(); }

void GameplayModeManager::Unfollow() {
  // A builder goes with its island; one already gone holds no handler of ours.
  if (_builder && !_builderLifetime.expired()) {
    _builder->island::IBuildModeBuilder::StartBuildingEvent.Unsubscribe({this, &GameplayModeManager::OnBuilderStarted});
    _builder->FinishBuildingEvent.Unsubscribe({this, &GameplayModeManager::OnBuilderFinished});
    _builder->island::IBuildModeBuilder::StopBuildingEvent.Unsubscribe({this, &GameplayModeManager::OnBuilderStopped});
  }
  _builder = nullptr;
  _builderLifetime.reset();
}

void GameplayModeManager::RefreshBuildingBuilder() {
  // Comes before the early returns, so an island without a usable builder leaves none followed.
  Unfollow();
  island::Island* current = _islandsManager ? _islandsManager->CurrentIsland() : nullptr;
  if (!current) return;
  auto* builder = dynamic_cast<BuildingBuilder*>(current->BuildingBuilder());
  if (!builder) return;
  _builder = builder;
  // Expires with the builder and lets Unfollow tell a live pointer from a dangling one.
  _builderLifetime = builder->island::IBuildModeBuilder::Lifetime();
  builder->island::IBuildModeBuilder::StartBuildingEvent.Subscribe({this, &GameplayModeManager::OnBuilderStarted});
  builder->FinishBuildingEvent.Subscribe({this, &GameplayModeManager::OnBuilderFinished});
  builder->island::IBuildModeBuilder::StopBuildingEvent.Subscribe({this, &GameplayModeManager::OnBuilderStopped});
}

void GameplayModeManager::OnBuilderStarted(island::TARNBuildingPreview& /*preview*/, bool /*moveCameraToTarget*/) {
  if (_activeGamePlayMode != GamePlayMode::BuildMode) SetActiveMode(GamePlayMode::BuildMode);
}

void GameplayModeManager::OnBuilderFinished(TARNBuilding& /*building*/) { LeaveBuildMode(); }

void GameplayModeManager::OnBuilderStopped(island::TARNBuildingPreview& /*preview*/) { LeaveBuildMode(); }

void GameplayModeManager::LeaveBuildMode() {
  // A mode that something else set in the meantime stays as it is.
  if (_activeGamePlayMode == GamePlayMode::BuildMode) SetActiveMode(GamePlayMode::Normal);
}

}  // namespace fernwake::buildings
