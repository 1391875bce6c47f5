#pragma once
// The quest popup: the endless ongoing quests with a bar towards the next Challenge card pack. At
// opening, and whenever an ongoing quest changes state, the list is sorted and filled again, and
// depending on the balance setting it scrolls to the first quest waiting to be collected.
//
// The rows open their popups in the quest popup's own sequence, so a popup opened from a row
// returns to the quest popup when it closes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_types.h"
#include "app/properties/properties.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/ui/canvas.h"
#include "popups/card_progress_bar.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/ports/quests.h"

namespace fernwake::views {

class QuestPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::QuestPopup;
  // A full scroll, from the first quest to the last, takes this long.
  static constexpr float MaxScrollSeconds = 3;

  // Authored.
  host::Ref<ui::QuestsRecyclerScrollRect> _ongoingQuestsRecyclerScrollRect;
  host::Ref<popups::CardProgressBar> _cardpackProgressBar;
  // Drawn one above the popup.
  host::Ref<host::Canvas> _cardpackCanvas;

  app::PopupType ViewType() const override { return Type; }
  // "quests_{0}" with "ongoing".
  std::string AnalyticsScreenName() const override;

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void UpdateSortingOrder() override;

  // Sorts and fills the list, scrolls as the balance says and shows the card-pack progress.
  void ShowOngoingQuests();
  // The first ongoing quest in state Achieved; -1 without one.
  int32_t FirstCollectableQuestIndex() const;

  static QuestPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  ui::IOngoingQuestsManager* OngoingQuestsManager() const;
  void OnQuestStateChanged(ui::QuestState, ui::QuestState) { ShowOngoingQuests(); }
  void ReleaseFrameRate();

  host::LifetimePtr<ui::IQuestsManager> _questsManager;
  const app::Properties* _properties = nullptr;
  bool _holdsFrameRate = false;
  std::vector<host::EventSubscription<ui::QuestState, ui::QuestState>> _questStateChanged;
};

}  // namespace fernwake::views
