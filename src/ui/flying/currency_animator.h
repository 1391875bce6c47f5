#pragma once
// Turns every gain of the game state into flyers towards the elements that show the currency, and
// flies the cranes hired and the buildings put into the warehouse the same way. Spends fly nothing.
// The single instance of the game scene; its bursts run as its own routines.

#include <cstdint>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "economy/state/game_state.h"
#include "foundation/scene/scene_singletons.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "island/cranes/crane_manager.h"
#include "ui/flying/currency_animation_spawner.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/buildings.h"
#include "ui/ports/islands.h"

namespace fernwake::ui {

class CurrencyAnimator final : public foundation::SingletonComponent<CurrencyAnimator> {
 public:
  static constexpr std::string_view CraneCurrencyName = "Crane";
  static constexpr std::string_view BuildingCurrencyName = "Building";

  // Called once by the game scene's start-up. The crane manager and the warehouse may be none. The
  // game state and the managers belong to the game, which is released before the scene's objects
  // are destroyed: the animator then lets go of their events unseen.
  void Initialize(CurrencyAnimationSpawner& spawner, economy::GameState& gameState, island::CraneManager* craneManager,
                  IBuildingWarehouseManager* buildingWarehouseManager);

  // Kept sorted by descending priority, sorted again at every registration (equal priorities keep
  // no defined order).
  void RegisterCurrencyAnimationTargetFinder(ICurrencyAnimatorTargetFinder& finder);
  // The first answer of the active finders by priority; none is warned.
  CurrencyAnimationTarget* FindAnimationTarget(const app::Currency& currency);
  // Every answer of the active finders, by priority.
  CurrencyAnimationTargets FindAnimationTargets(const app::Currency& currency);

 protected:
  void OnDestroy() override;

 private:
  void OnBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                        const economy::OptionalFlyingData& flyingData);
  void OnWorkerCountChanged(int32_t delta);
  void OnWarehouseBuildingAdded(const app::TARNBuildingProperties& building);
  // The finders still alive, by priority.
  std::vector<ICurrencyAnimatorTargetFinder*> LiveFinders() const;
  void Unsubscribe();

  host::Ref<CurrencyAnimationSpawner> _currencyAnimationSpawner;
  host::EventSubscription<const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&>
      _balanceChanged;
  host::EventSubscription<int32_t> _workerCountChanged;
  host::EventSubscription<const app::TARNBuildingProperties&> _warehouseBuildingAdded;
  std::vector<InterfaceRef<ICurrencyAnimatorTargetFinder>> _currencyAnimationTargetFinders;
};

}  // namespace fernwake::ui
