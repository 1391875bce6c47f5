#pragma once
// Flies a building back to the shop when placing it is cancelled. It follows the island shown:
// only a full island view has the build mode whose cancel it listens to. The single instance of
// the game scene.

#include <vector>

#include "foundation/scene/scene_singletons.h"
#include "host/core/object.h"
#include "ui/flying/currency_animation_spawner.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/buildings.h"
#include "ui/ports/islands.h"

namespace fernwake::ui {

class BuildingCurrencyAnimator final : public foundation::SingletonComponent<BuildingCurrencyAnimator> {
 public:
  // The islands view outlives the animator; it may be none.
  void Initialize(CurrencyAnimationSpawner& spawner, IIslandsManagerView* islandsManagerView);
  // Asked in registration order.
  void RegisterBuilderCurrencyAnimationTargetFinder(IBuildingCurrencyAnimatorTargetFinder& finder);
  // The first answer; none is warned.
  CurrencyAnimationTarget* FindAnimationTarget(BuildingAnimationSource buildingSource);

 protected:
  void OnDestroy() override;

 private:
  void OnIslandChanged(IBaseIslandView* islandView);
  void OnBuildingCancelled(ITARNBuildingPreview& preview);
  void FollowIsland(IBaseIslandView* islandView);
  void LeaveBuilderView();

  host::Ref<CurrencyAnimationSpawner> _currencyAnimationSpawner;
  InterfaceRef<IIslandsManagerView> _islandsManagerView;
  InterfaceRef<IBuildingBuilderView> _buildingBuilderView;
  std::vector<InterfaceRef<IBuildingCurrencyAnimatorTargetFinder>> _buildingCurrencyAnimatorTargetFinders;
};

}  // namespace fernwake::ui
