/*
 * Answers where a flyer should land by scanning two authored lists in order, so of two entries
 * with the same key the earlier one hides the later.
 */
#include "views/hud/hud_currency_animator_target_finder.h"

namespace fernwake::views {

void HUDCurrencyAnimatorTargetFinder::Initialize(ui::CurrencyAnimator& currencyAnimator,
                                                 ui::BuildingCurrencyAnimator& buildingCurrencyAnimator) {
  // The animators get a reference to this component itself, under both of its finder interfaces.
  currencyAnimator.RegisterCurrencyAnimationTargetFinder(*this);
  buildingCurrencyAnimator.RegisterBuilderCurrencyAnimationTargetFinder(*this);
}

ui::CurrencyAnimationTarget* HUDCurrencyAnimatorTargetFinder::FindCurrencyAnimationTarget(const app::Currency& currency) {
  // The match is by type alone: two currencies that differ in anything else share one target.
  const foundation::CurrencyType type = currency.ToCurrencyType();
  for (const ui::SerializedCurrencyAnimationTarget& entry : _currencyAnimationTargets) {
    if (entry.CurrencyType() == type) return entry.CurrencyAnimationTarget();
  }
  return nullptr;
}

ui::CurrencyAnimationTarget* HUDCurrencyAnimatorTargetFinder::FindCurrencyAnimationTarget(
    ui::BuildingAnimationSource buildingSource) {
  for (const ui::SerializedBuildingCurrencyAnimationTarget& entry : _buildCancelledAnimationTargets) {
    if (entry.BuildingSource() == buildingSource) return entry.CurrencyAnimationTarget();
  }
  return nullptr;
}

}  // namespace fernwake::views
