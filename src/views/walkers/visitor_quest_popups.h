#pragma once
// The popups of visitor quests. VisitorQuestPopup runs while the player looks for the building a
// visitor asked for: it shows that building and the time left, puts the game in the visitor-quest
// gameplay mode (the island's own input is off then), and reads the pointer itself every frame,
// casting each tap into the island; the first building it hits (the asked one when among the
// hits, else the last one) answers the quest. It closes when the quest ends, and closing it while
// the quest runs gives the quest up. VisitorCenterPopup tells the state of the current island's
// visitor quests at its visitor center: a visitor waiting for guidance, the day's quests used up
// (with the time to the next UTC day), or the time to the next visitor.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "app/popups/popup_types.h"
#include "buildings/modes/gameplay_mode_manager.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/input/colliders2d.h"
#include "host/input/pointer_data.h"
#include "host/math/gradient.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "island/islands_manager.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/buildings.h"
#include "ui/ports/islands.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "walkers/quests/visitor_quest.h"
#include "walkers/quests/visitor_quest_manager.h"

namespace fernwake::views {
using namespace popups;

class VisitorQuestPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = walkers::VisitorQuestPopupTypes::VisitorQuestPopup;
  static constexpr const char* ScreenName = "visitor_quest";
  // Screen pixels a press may move, on either axis, and still be a tap.
  static constexpr float DragThreshold = 10.0f;
  static constexpr size_t RaycastCacheSize = 10;
  static constexpr float FillerSeconds = 0.1f;
  // The layer of the interface's objects: a release over one of them is no tap.
  static constexpr int UILayer = 5;

  // Authored.
  host::Ref<host::Image> _timerFiller;
  host::Gradient _fillerGradient;
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  // The quest shown; none once it ended or while none is shown.
  walkers::VisitorQuest* Quest() const { return _quest.get(); }
  bool IsFillerRunning() const { return _animateFillerRoutine.has_value(); }
  // A tap at a screen point, as the pointer reading finds one.
  void TapAt(host::Vector2 screenPosition);

  static VisitorQuestPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ReadPointer();
  bool IsOverInterface(host::Vector2 screenPosition);
  void OnQuestEnded(bool success);
  void LetGoOfQuest();
  void StopFiller();
  host::Routine AnimateFiller();
  void ShowProgress(float progress);

  host::LifetimePtr<island::IslandsManager> _islandsManager;
  ui::IIslandsManagerView* _islandsManagerView = nullptr;
  host::LifetimePtr<buildings::GameplayModeManager> _gameplayModeManager;
  host::LifetimePtr<walkers::VisitorQuest> _quest;
  std::optional<host::Routine> _animateFillerRoutine;
  host::Vector3 _lastMousePosition;
  host::Vector3 _dragDistance;
  // A release counts only for a press this popup saw (not the tap that opened it).
  bool _pressSeen = false;
  host::EventSubscription<bool> _questEnded;
  std::vector<host::EventSubscription<>> _clicks;
  // Kept for their storage: a tap allocates nothing once they have grown.
  std::vector<host::RaycastResult> _interfaceHits;
  host::PointerData _pointer;

  static std::array<host::RaycastHit2D, RaycastCacheSize> RaycastCache;
};

class VisitorCenterPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::VisitorCenterPopup;
  static constexpr const char* ScreenName = "visitor_center";
  static constexpr float CameraScrollSeconds = 0.6f;

  // Authored.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<ui::VRNText> _headerText;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<ui::VRNText> _buttonText;
  host::Ref<ui::timers::DateTimeTimerView> _timerView;
  host::Ref<ui::FrameGradient> _frameGradient;
  host::Ref<host::GameObject> _timerContainer;
  host::Ref<ui::buttons::VRNButton> _actionButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  // With a quest offered or running, the camera goes to its visitor; the popup closes either way.
  void OnTakeActionClicked();

  static VisitorCenterPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void UpdateView();
  walkers::VisitorQuestManager* Manager() const { return _visitorQuestManager.get(); }

  host::LifetimePtr<island::IslandsManager> _islandsManager;
  host::LifetimePtr<walkers::VisitorQuestManager> _visitorQuestManager;
  const island::IZooEntrancePlazaBuilding* _building = nullptr;
  host::EventSubscription<> _questChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
