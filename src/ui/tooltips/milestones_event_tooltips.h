#pragma once
// The two tooltips of the milestone event's popup: one explains a daily task and offers its "go to"
// action, the other describes a milestone reward and says when it needs the gold pass.

#include <memory>

#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/core/transform.h"
#include "ui/ports/quests.h"
#include "ui/text/vrn_text.h"
#include "ui/tooltips/base_tooltip_view.h"
#include "ui/widgets/rarity_banner.h"

namespace fernwake::ui::tooltips {

class MilestonesEventDailyTaskTooltipView : public BaseMultiTargetTooltipView {
 public:
  // Authored.
  host::Ref<VRNText> _descriptionText;
  host::Ref<host::GameObject> _startButton;

  using BaseMultiTargetTooltipView::Toggle;
  // The start button shows only for a task with "go to" actions.
  void Toggle(host::Transform& target, foundation::LocalizedString description, std::shared_ptr<QuestActions> questActions);
  // Bound to the start button: performs the task's actions once and closes. Ignored while the
  // show tweener plays.
  void OnStartClicked();

 private:
  std::shared_ptr<QuestActions> _questActions;
};

class MilestonesEventRewardTooltipView : public BaseMultiTargetTooltipView {
 public:
  // Authored.
  host::Ref<widgets::RarityBanner> _rarityBanner;
  host::Ref<VRNText> _descriptionText;
  host::Ref<host::GameObject> _unlockWithGoldPassContainer;
  host::Ref<VRNText> _unlockWithGoldPassText;

  // Also writes the gold-pass hint.
  void Initialize() override;
  using BaseMultiTargetTooltipView::Toggle;
  // The gold-pass hint shows only for a reward that is not unlocked.
  void Toggle(host::Transform& target, foundation::VisualRarity rarity, foundation::LocalizedString name,
              foundation::LocalizedString description, bool isUnlocked);
};

}  // namespace fernwake::ui::tooltips
