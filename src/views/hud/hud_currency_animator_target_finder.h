#pragma once
// Tells the flying currencies where the HUD shows each currency, and where a building whose
// placement was cancelled flies back to. Always active, at the lowest priority (0): a popup that
// shows its own bars registers a finder of a higher one, and the HUD bars count those flyers too.

#include <cstdint>
#include <vector>

#include "app/currency/currency.h"
#include "host/core/component.h"
#include "ui/flying/building_currency_animator.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/flying/currency_animator.h"
#include "ui/ports/buildings.h"

namespace fernwake::views {

class HUDCurrencyAnimatorTargetFinder final : public host::Behaviour,
                                              public ui::ICurrencyAnimatorTargetFinder,
                                              public ui::IBuildingCurrencyAnimatorTargetFinder {
 public:
  // Authored.
  std::vector<ui::SerializedCurrencyAnimationTarget> _currencyAnimationTargets;
  std::vector<ui::SerializedBuildingCurrencyAnimationTarget> _buildCancelledAnimationTargets;

  // Once, by the HUD view: registers with both animators.
  void Initialize(ui::CurrencyAnimator& currencyAnimator, ui::BuildingCurrencyAnimator& buildingCurrencyAnimator);

  int32_t Priority() const override { return 0; }
  bool IsActive() const override { return true; }
  // The first entry of the currency's type; none for a currency it has no entry for.
  ui::CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) override;
  // The first entry of the source.
  ui::CurrencyAnimationTarget* FindCurrencyAnimationTarget(ui::BuildingAnimationSource buildingSource) override;
};

}  // namespace fernwake::views
