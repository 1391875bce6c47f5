/*
 * Fills two shared tooltips with an item's data. Each Toggle packs its arguments into a callback
 * and hands it to the base, which runs it only after the tooltip has moved, so the old content
 * stays up while the tooltip closes. A click on the start button uses the actions that the last
 * callback stored.
 */
#include "ui/tooltips/milestones_event_tooltips.h"

#include <utility>

#include "foundation/text/localization.h"

namespace fernwake::ui::tooltips {

using foundation::Localization;

void MilestonesEventDailyTaskTooltipView::Toggle(host::Transform& target, foundation::LocalizedString description,
                                                 std::shared_ptr<QuestActions> questActions) {
  BaseMultiTargetTooltipView::Toggle(
      target, [this, description = std::move(description), questActions = std::move(questActions)]() {
        // Stored here and not in Toggle itself, so an ignored tap leaves the shown task's actions
        // in place.
        _questActions = questActions;
        if (_descriptionText) _descriptionText->SetLocalizedString(description);
        if (_startButton) _startButton->SetActive(questActions != nullptr);
      });
}

void MilestonesEventDailyTaskTooltipView::OnStartClicked() {
  if (ShowTweenerPlaying()) return;
  // The actions close popups, which may take this tooltip with them.
  const host::Ref<MilestonesEventDailyTaskTooltipView> self(this);
  // This copy keeps the actions alive through Perform even if the tooltip is destroyed meanwhile.
  std::shared_ptr<QuestActions> actions = _questActions;
  if (actions) actions->Perform();
  if (!self) return;
  // Dropped before closing, so another click performs nothing.
  _questActions = nullptr;
  HideTooltip();
}

void MilestonesEventRewardTooltipView::Initialize() {
  BaseMultiTargetTooltipView::Initialize();
  if (_unlockWithGoldPassText)
    _unlockWithGoldPassText->SetLocalizedString(
        Localization::Format(Localization::Key("unlock_with_x"), {Localization::Key("gold_pass")}));
}

void MilestonesEventRewardTooltipView::Toggle(host::Transform& target, foundation::VisualRarity rarity,
                                              foundation::LocalizedString name, foundation::LocalizedString description,
                                              bool isUnlocked) {
  // The arguments are captured by value because the callback outlives this call.
  BaseMultiTargetTooltipView::Toggle(
      target, [this, rarity, name = std::move(name), description = std::move(description), isUnlocked]() {
        if (_rarityBanner) _rarityBanner->Initialize(rarity, name);
        if (_descriptionText) _descriptionText->SetLocalizedString(description);
        if (_unlockWithGoldPassContainer) _unlockWithGoldPassContainer->SetActive(!isUnlocked);
      });
}

}  // namespace fernwake::ui::tooltips
