/*
 * Listens for cancelled building placements and sends a flyer to the shop for each one that came
 * from there. Two subscriptions are chained: the islands view reports a change of island, and each
 * change moves the second subscription to the build mode of the new island. A cancel then asks the
 * registered finders for a target and the spawner for a flyer. Initialize sets up the chain and
 * OnDestroy takes it down.
 */
#include "ui/flying/building_currency_animator.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/delegate.h"
#include "host/core/log.h"
#include "ui/flying/currency_animator.h"

namespace fernwake::ui {

namespace {

using IslandHandler = host::Delegate<void(IBaseIslandView*)>;
using CancelHandler = host::Delegate<void(ITARNBuildingPreview&)>;

}  // namespace

void BuildingCurrencyAnimator::Initialize(CurrencyAnimationSpawner& spawner, IIslandsManagerView* islandsManagerView) {
  // A repeated call leaves the earlier islands view first; otherwise its changes would still
  // arrive here.
  if (IIslandsManagerView* previous = _islandsManagerView.get()) {
    previous->IslandChangedEvent().Unsubscribe(IslandHandler(this, &BuildingCurrencyAnimator::OnIslandChanged));
  }
  _currencyAnimationSpawner = &spawner;
  _islandsManagerView = islandsManagerView;
  // Without an islands view no change would ever end the current subscription, so it is ended
  // here.
  if (islandsManagerView == nullptr) {
    LeaveBuilderView();
    return;
  }
  islandsManagerView->IslandChangedEvent().Subscribe(IslandHandler(this, &BuildingCurrencyAnimator::OnIslandChanged));
  // An island already shown is followed from now on, as a later one would be.
  FollowIsland(islandsManagerView->CurrentIslandView());
}

// Both subscriptions hold this object's address and must end before it goes. A view that is
// already gone reads as null and is skipped.
void BuildingCurrencyAnimator::OnDestroy() {
  if (IIslandsManagerView* islands = _islandsManagerView.get()) {
    islands->IslandChangedEvent().Unsubscribe(IslandHandler(this, &BuildingCurrencyAnimator::OnIslandChanged));
  }
  LeaveBuilderView();
  SingletonComponent::OnDestroy();
}

void BuildingCurrencyAnimator::RegisterBuilderCurrencyAnimationTargetFinder(
    IBuildingCurrencyAnimatorTargetFinder& finder) {
  _buildingCurrencyAnimatorTargetFinders.emplace_back(&finder);
}

CurrencyAnimationTarget* BuildingCurrencyAnimator::FindAnimationTarget(BuildingAnimationSource buildingSource) {
  // A finder that has been destroyed is passed over but keeps its entry. One that answers null
  // passes the question to the next.
  for (const auto& handle : _buildingCurrencyAnimatorTargetFinders) {
    IBuildingCurrencyAnimatorTargetFinder* finder = handle.get();
    if (finder == nullptr) continue;
    if (CurrencyAnimationTarget* target = finder->FindCurrencyAnimationTarget(buildingSource)) return target;
  }
  host::EngineLog::Warning("No CurrencyAnimationTarget found for BuildingAnimationSource '" +
                           foundation::EnumExtensions::EnumName(buildingSource) + "'");
  return nullptr;
}

void BuildingCurrencyAnimator::OnIslandChanged(IBaseIslandView* islandView) { FollowIsland(islandView); }

// The old build mode is left before the new view is looked at, so a null island, or one without a
// build mode, ends with nothing followed. The cast of a null view gives null.
void BuildingCurrencyAnimator::FollowIsland(IBaseIslandView* islandView) {
  LeaveBuilderView();
  auto* fullView = dynamic_cast<IIslandView*>(islandView);
  // An island view without a build mode has no cancelled placements to follow.
  IBuildingBuilderView* builder = fullView != nullptr ? fullView->GetBuildingBuilderView() : nullptr;
  if (builder == nullptr) return;
  builder->BuilidCancelledEvent().Subscribe(CancelHandler(this, &BuildingCurrencyAnimator::OnBuildingCancelled));
  _buildingBuilderView = builder;
}

// Clearing the reference makes a second call do nothing, so each path can call it without asking
// whether a builder is followed.
void BuildingCurrencyAnimator::LeaveBuilderView() {
  if (IBuildingBuilderView* builder = _buildingBuilderView.get()) {
    builder->BuilidCancelledEvent().Unsubscribe(CancelHandler(this, &BuildingCurrencyAnimator::OnBuildingCancelled));
  }
  _buildingBuilderView = nullptr;
}

void BuildingCurrencyAnimator::OnBuildingCancelled(ITARNBuildingPreview& preview) {
  // A building from the warehouse flies back when the warehouse stores it again.
  if (preview.BuildingSource() != BuildingAnimationSource::Shop) return;
  CurrencyAnimationSpawner* spawner = _currencyAnimationSpawner.get();
  if (spawner == nullptr) return;
  CurrencyAnimationTarget* target = FindAnimationTarget(BuildingAnimationSource::Shop);
  if (target == nullptr) return;
  // The amount is 0 because the flyer stands for a building and brings no currency with it.
  const app::Currency building(std::string(CurrencyAnimator::BuildingCurrencyName), 0);
  // The preview serves as the earner: a source registered for it gives the start position, else
  // the flyer starts at the spawner. The result is null when the building currency has no
  // template.
  FlyingCurrency* flyer =
      spawner->SpawnFlyingCurrency(building, SourceIdentity(&preview), 1, {host::Ref<CurrencyAnimationTarget>(target)});
  if (flyer == nullptr) return;
  // The template is shared by all buildings, so the flyer learns which one to show only after it
  // has been made.
  if (ui::IBuildingImage* image = flyer->BuildingImage()) {
    image->Initialize(preview.BuildingProperties(), MaterialType::UITransparent, BuildingImageFilterFallback::FullyLocked,
                      0);
  }
}

}  // namespace fernwake::ui
