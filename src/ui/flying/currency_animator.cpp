/*
 * Listens to balance, worker count and warehouse events and turns each into flyers aimed at the
 * targets the registered finders name. A balance gain goes to the answers of all active finders
 * and, when it cannot fly, is reported to the listeners at once. Cranes and stored buildings go to
 * the first answer only and do nothing without a spawner or a target. Finders are held weakly in
 * priority order, and every search works on a fresh list of those still alive.
 */
#include "ui/flying/currency_animator.h"

#include <algorithm>
#include <string>

#include "host/core/delegate.h"
#include "host/core/log.h"

namespace fernwake::ui {

namespace {

using BalanceHandler =
    host::Delegate<void(const app::Currencies&, const app::Currencies&, const economy::OptionalFlyingData&)>;
using WorkerHandler = host::Delegate<void(int32_t)>;
using WarehouseHandler = host::Delegate<void(const app::TARNBuildingProperties&)>;

}  // namespace

void CurrencyAnimator::Initialize(CurrencyAnimationSpawner& spawner, economy::GameState& gameState,
                                  island::CraneManager* craneManager, IBuildingWarehouseManager* buildingWarehouseManager) {
  // Dropping the old subscriptions first means a second call replaces them. A manager passed as
  // null then leaves its event without a handler, even if an earlier call had set one.
  Unsubscribe();
  _currencyAnimationSpawner = &spawner;
  _balanceChanged = decltype(_balanceChanged)::WhileAlive(gameState.Lifetime(), gameState.BalanceChangedEvent,
                                                          BalanceHandler(this, &CurrencyAnimator::OnBalanceChanged));
  if (craneManager != nullptr) {
    _workerCountChanged =
        decltype(_workerCountChanged)::WhileAlive(craneManager->Lifetime(), craneManager->WorkerCountChangedEvent,
                                                  WorkerHandler(this, &CurrencyAnimator::OnWorkerCountChanged));
  }
  if (buildingWarehouseManager != nullptr) {
    _warehouseBuildingAdded = decltype(_warehouseBuildingAdded)::WhileAlive(
        buildingWarehouseManager->Lifetime(), buildingWarehouseManager->WarehouseBuildingAddedEvent(),
        WarehouseHandler(this, &CurrencyAnimator::OnWarehouseBuildingAdded));
  }
}

void CurrencyAnimator::Unsubscribe() {
  _balanceChanged.Reset();
  _workerCountChanged.Reset();
  _warehouseBuildingAdded.Reset();
}

void CurrencyAnimator::OnDestroy() {
  Unsubscribe();
  SingletonComponent::OnDestroy();
}

void CurrencyAnimator::RegisterCurrencyAnimationTargetFinder(ICurrencyAnimatorTargetFinder& finder) {
  // Dead finders must go before the sort: the comparator calls Priority() through the handle,
  // which yields a null pointer for a destroyed finder.
  std::erase_if(_currencyAnimationTargetFinders, [](const InterfaceRef<ICurrencyAnimatorTargetFinder>& f) { return !f; });
  _currencyAnimationTargetFinders.emplace_back(&finder);
  // Priority() is read only here, so a finder whose priority changes later keeps its place until
  // another finder registers.
  std::sort(_currencyAnimationTargetFinders.begin(), _currencyAnimationTargetFinders.end(),
            [](const InterfaceRef<ICurrencyAnimatorTargetFinder>& a, const InterfaceRef<ICurrencyAnimatorTargetFinder>& b) {
              return a->Priority() > b->Priority();
            });
}

std::vector<ICurrencyAnimatorTargetFinder*> CurrencyAnimator::LiveFinders() const {
  std::vector<ICurrencyAnimatorTargetFinder*> live;
  live.reserve(_currencyAnimationTargetFinders.size());
  for (const auto& finder : _currencyAnimationTargetFinders) {
    if (ICurrencyAnimatorTargetFinder* f = finder.get()) live.push_back(f);
  }
  return live;
}

CurrencyAnimationTarget* CurrencyAnimator::FindAnimationTarget(const app::Currency& currency) {
  for (ICurrencyAnimatorTargetFinder* finder : LiveFinders()) {
    // An inactive finder stays registered and is passed over, so switching it on or off needs no
    // new registration.
    if (!finder->IsActive()) continue;
    if (CurrencyAnimationTarget* target = finder->FindCurrencyAnimationTarget(currency)) return target;
  }
  host::EngineLog::Warning("No CurrencyAnimationTarget found for Currency '" + currency.Name() + "'");
  return nullptr;
}

// Unlike FindAnimationTarget, this stays quiet when nobody answers and returns an empty list. Two
// finders that name the same target put it in twice.
CurrencyAnimationTargets CurrencyAnimator::FindAnimationTargets(const app::Currency& currency) {
  CurrencyAnimationTargets targets;
  for (ICurrencyAnimatorTargetFinder* finder : LiveFinders()) {
    if (!finder->IsActive()) continue;
    if (CurrencyAnimationTarget* target = finder->FindCurrencyAnimationTarget(currency)) targets.emplace_back(target);
  }
  return targets;
}

void CurrencyAnimator::OnBalanceChanged(const app::Currencies& oldBalance, const app::Currencies& newBalance,
                                        const economy::OptionalFlyingData& flyingData) {
  CurrencyAnimationSpawner* spawner = _currencyAnimationSpawner.get();
  // Only increases remain. If one currency goes from 100 to 150 and another from 20 to 5, the
  // differences are 50 and -15, and only the 50 is handled below.
  const app::Currencies gains = (newBalance - oldBalance).WithoutNegative();
  for (int i = 0; i < gains.KeyCount(); ++i) {
    const app::Currency gain = gains[i];
    // Cranes fly through the crane manager's event.
    if (gain.Name() == CraneCurrencyName) continue;
    const CurrencyAnimationTargets targets = FindAnimationTargets(gain);
    if (targets.empty()) continue;
    // Missing flying data counts as zero flyers. The flight branch below requires more than zero,
    // which is what makes it valid to dereference flyingData there.
    const int32_t flyers = flyingData ? flyingData->AmountOfFlyingCurrencies : 0;
    if (spawner != nullptr && flyers > 0 && spawner->CurrencyHasFlyingCurrency(gain)) {
      // Several flyers are spawned over time by a routine running on this component; a single one
      // starts directly with index 0. Either way the whole gain is passed along, not a share per
      // flyer.
      if (flyers > 1) {
        StartRoutine(spawner->SpawnFlyingCurrencyRoutine(gain, flyers, flyingData->EarnSource, flyingData->Multiplier,
                                                         targets));
      } else {
        spawner->PlayAnimation(gain, flyingData->EarnSource, flyingData->Multiplier, 0, targets);
      }
      continue;
    }
    // Without a flight the bars jump to the new value at once.
    for (const auto& handle : targets) {
      // The handle is read again for each target because a listener called for an earlier one may
      // have destroyed it.
      CurrencyAnimationTarget* target = handle.get();
      if (target == nullptr) continue;
      for (ICurrencyAnimationTarget* listener : target->Targets()) {
        listener->FlyingCurrencyFinishedPlaying(nullptr, gain, false);
      }
    }
  }
}

void CurrencyAnimator::OnWorkerCountChanged(int32_t delta) {
  CurrencyAnimationSpawner* spawner = _currencyAnimationSpawner.get();
  if (spawner == nullptr) return;
  const app::Currency cranes(std::string(CraneCurrencyName), delta);
  CurrencyAnimationTarget* target = FindAnimationTarget(cranes);
  if (target == nullptr) return;
  const CurrencyAnimationTargets targets{host::Ref<CurrencyAnimationTarget>(target)};
  // The change in workers serves as both the currency amount and the flyer count: a delta of 3
  // starts a burst of 3, a delta of 1 spawns one flyer directly.
  if (delta > 1) {
    StartRoutine(spawner->SpawnFlyingCurrencyRoutine(cranes, delta, nullptr, 1, targets));
  } else {
    spawner->SpawnFlyingCurrency(cranes, nullptr, 1, targets);
  }
}

void CurrencyAnimator::OnWarehouseBuildingAdded(const app::TARNBuildingProperties& building) {
  CurrencyAnimationSpawner* spawner = _currencyAnimationSpawner.get();
  if (spawner == nullptr) return;
  const app::Currency stored(std::string(BuildingCurrencyName), 1);
  CurrencyAnimationTarget* target = FindAnimationTarget(stored);
  if (target == nullptr) return;
  // The earn source is the address of the properties object itself, so only an animation source
  // initialized with that same address matches it.
  FlyingCurrency* flyer = spawner->SpawnFlyingCurrency(stored, SourceIdentity(&building), 1,
                                                       {host::Ref<CurrencyAnimationTarget>(target)});
  if (flyer == nullptr) return;
  // The picture can be set only after spawning, since it belongs to the flyer. A flyer without a
  // building image still flies, just without this step.
  if (ui::IBuildingImage* image = flyer->BuildingImage()) {
    image->Initialize(building, MaterialType::UITransparent, BuildingImageFilterFallback::FullyLocked, 0);
  }
}

}  // namespace fernwake::ui
