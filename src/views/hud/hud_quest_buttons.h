#pragma once
// A quest strip a HUD can wire: one small button per daily quest (at most three, taken from a pool
// on every change of the daily list) beside an ongoing-quests button with a badge of achieved
// ongoing quests and an attention pulse. Every button opens the quest popup. The game's HUD uses
// the simpler quest button instead.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/popups/popup_manager.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "popups/hud/hud_region_element.h"
#include "ui/buttons/badge_view.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/quests.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {

// One quest: its icon, its progress and the achieved and collected marks.
class QuestButton : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::QuestIconView> _questIcon;
  host::Ref<host::GameObject> _achievedRoot;
  host::Ref<host::GameObject> _collectedRoot;
  host::Ref<host::Image> _progressBar;

  // Follows the quest (until Deinitialize or the quest's end).
  void Initialize(ui::IQuest& quest);
  // Lets go of the quest.
  virtual void Deinitialize();
  virtual void OnClicked() = 0;
  const ui::IQuest* Quest() const { return _quest.get(); }

 protected:
  void OnDestroy() override;

 private:
  void UpdateVisual();
  void OnStateChanged(ui::QuestState, ui::QuestState) { UpdateVisual(); }
  void OnProgressChanged(int64_t, int64_t) { UpdateVisual(); }

  host::LifetimePtr<ui::IQuest> _quest;
  host::EventSubscription<ui::QuestState, ui::QuestState> _stateChanged;
  host::EventSubscription<int64_t, int64_t> _progressChanged;
};

class DailyQuestButton : public QuestButton, public ui::IObjectPoolElement {
 public:
  void Initialize(ui::IQuest& quest, app::PopupManager& popupManager);
  void Deinitialize() override;
  void OnClicked() override;

  // Lives as long as the program: the pools keep a pointer to it.
  static const host::Template<DailyQuestButton>& Template();

 private:
  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
};

class DailyQuestButtonObjectPool : public ui::TemplatePool<DailyQuestButton> {
 public:
  using TemplatePool::TemplatePool;
};

class HUDQuestButtons : public popups::HUDRegionElement {
 public:
  static constexpr int32_t MaxDailyQuestButtons = 3;

  // Authored.
  host::Ref<ui::buttons::BadgeView> _badgeView;
  host::Ref<DailyQuestButtonObjectPool> _dailyQuestButtonObjectPool;
  host::Ref<host::GameObject> _dailyQuestButtonParent;
  host::Ref<ui::tweening::Tweener> _ongoingQuestsButtonTweener;
  host::Ref<host::RectTransform> _ongoingQuestButtonTutorialMask;

  host::RectTransform* OngoingQuestButtonTutorialMask() const { return _ongoingQuestButtonTutorialMask.get(); }

  // The pulse starts here when achieved quests exist, and only here.
  void Initialize(app::PopupManager& popupManager, ui::IQuestsManager& questsManager);
  void OnOngoingQuestsClicked();

  // The daily buttons in use, in list order.
  const std::vector<host::Ref<DailyQuestButton>>& DailyButtons() const { return _dailyButtons; }

  static host::Template<HUDQuestButtons> Template();

 protected:
  void OnDestroy() override;

 private:
  void OnDailyQuestsChanged();
  void OnAchievedOngoingQuestCountChanged(int32_t count);
  void ShowOngoingQuestsButtonPulse(bool show);
  void OnPopupOpenedEvent(std::shared_ptr<app::PopupRequest> request);

  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
  host::LifetimePtr<ui::IDailyQuestsManager> _dailyQuestsManager;
  host::LifetimePtr<ui::IOngoingQuestsManager> _ongoingQuestsManager;
  std::vector<host::Ref<DailyQuestButton>> _dailyButtons;
  host::EventSubscription<std::shared_ptr<app::PopupRequest>> _popupOpened;
  host::EventSubscription<int32_t> _achievedCountChanged;
  host::EventSubscription<> _dailyQuestsChanged;
};

}  // namespace fernwake::views
