#pragma once
// The one active gameplay mode of the running game, so that views show what belongs to it. Build
// and move mode of the current island's builder switch to BuildMode and back to Normal; the
// warehouse, feed, water and visitor quest popups set their own modes while they are open. Not
// saved: a new manager starts in Normal. Main thread only.

#include "buildings/builder/building_builder.h"
#include "host/core/event.h"
#include "island/islands_manager.h"
#include "island/ports/gameplay_mode_manager.h"

namespace fernwake::buildings {

class GameplayModeManager final : public island::IGameplayModeManager {
 public:
  // The islands manager outlives the manager, or Release runs first.
  explicit GameplayModeManager(island::IslandsManager& islandsManager);
  ~GameplayModeManager() override;
  GameplayModeManager(const GameplayModeManager&) = delete;
  GameplayModeManager& operator=(const GameplayModeManager&) = delete;

  GamePlayMode ActiveGamePlayMode() const { return _activeGamePlayMode; }
  GamePlayMode ActiveMode() const override { return _activeGamePlayMode; }
  void SetActiveGamePlayMode(GamePlayMode mode) { SetActiveMode(mode); }
  // A different mode becomes active and ActiveModeChangedEvent fires; an equal one changes nothing.
  void SetActiveMode(GamePlayMode mode);
  // Switches only while `ifWasMode` is active, so a closing popup never undoes another's mode.
  void SetActiveModeIfCurrentWasMode(GamePlayMode ifWasMode, GamePlayMode newMode);
  // The builder followed now: the current island's, or none.
  BuildingBuilder* FollowedBuilder() const { return _builder; }
  void Release();

 private:
  void RefreshBuildingBuilder();
  void OnIslandChanged(island::Island* island);
  void OnBuilderStarted(island::TARNBuildingPreview& preview, bool moveCameraToTarget);
  void OnBuilderFinished(TARNBuilding& building);
  void OnBuilderStopped(island::TARNBuildingPreview& preview);
  void LeaveBuildMode();
  void Unfollow();

  island::IslandsManager* _islandsManager;
  GamePlayMode _activeGamePlayMode = GamePlayMode::Normal;
  BuildingBuilder* _builder = nullptr;
  std::weak_ptr<const void> _builderLifetime;
};

}  // namespace fernwake::buildings
