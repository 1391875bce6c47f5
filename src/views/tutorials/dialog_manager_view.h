#pragma once
// The game scene's view of the character dialogs. It follows the dialog manager's active dialog:
// frames the screen in the dialog's cinematic mode (a black overlay, letterbox bars, or nothing),
// shows each line in the line view the line asks for (full or ring), keeps the island's input off
// while a dialog plays, hides the whole HUD for dialogs in the Bars mode, and draws no new line
// while a popup is open (the line follows once the popup view reports a popup hidden). A paused
// dialog hides its views and gives the island's input back.
//
// After the last dialog the views animate out and the view's object goes inactive a moment later;
// a new dialog in that time cancels that. Bound while a dialog already plays, the view shows it at
// once. Its input-disable and HUD hide requests go back when it is deinitialised or destroyed,
// once each.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/hud_region.h"
#include "app/scenes/input_disable_port.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/popup_manager_view.h"
#include "tutorials/dialogs/dialog.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "ui/flying/interface_ref.h"
#include "ui/tweening/tweener.h"
#include "views/tutorials/dialog_views.h"

namespace fernwake::views {

using DialogCinematicModeType = tutorials::DialogSettings::DialogCinematicModeType;

// The screen framing of one cinematic mode.
class DialogCinematicModeTypeSettings {
 public:
  host::Ref<ui::tweening::Tweener> _tweener;

  // Forwards from the start, when it can play.
  void Show();
  // Backwards from the end, when it can.
  void Hide();
  void Reset();
};

// The line view of one visualisation type.
class DialogVisualisationTypeSettings {
 public:
  host::Ref<BaseDialogView> _dialogView;

  void Initialize(tutorials::Dialog& dialog, const tutorials::DialogLineSettings& line, bool isFirstDialogLine);
  void Deinitialize();
  void Show();
  void Hide(bool instant);
};

struct DialogCinematicModeTypeSettingsDictionary {
  DialogCinematicModeType Key = DialogCinematicModeType::None;
  DialogCinematicModeTypeSettings Value;
};

struct DialogVisualisationTypeSettingsDictionary {
  tutorials::DialogVisualisationType Key = tutorials::DialogVisualisationType::Full;
  DialogVisualisationTypeSettings Value;
};

class DialogManagerView final : public host::Behaviour {
 public:
  static constexpr const char* LogPrefix = "[DialogManagerView] ";

  // Authored.
  std::vector<DialogCinematicModeTypeSettingsDictionary> _dialogCinematicModeTypeSettings;
  std::vector<DialogVisualisationTypeSettingsDictionary> _dialogVisualisationTypeSettings;
  // Seconds the view's object stays active after the last dialog ended (for the hide animations).
  float _disableViewTime = 0.5f;

  DialogManagerView();

  // Once, by the game scene. The manager may go first (its Lifetime); the scene's handler, updater
  // and popup view are scene objects.
  void Initialize(tutorials::DialogManager& dialogManager, app::IInputDisableRequestHandler* inputDisableRequestHandler,
                  popups::HUDRegionUpdater* hudRegionUpdater, popups::PopupManagerView* popupManagerView);
  // Lets go of the manager and the popup view, clears the views and gives back its requests.
  void Deinitialize();

  const std::shared_ptr<tutorials::Dialog>& CurrentDialog() const { return _currentDialog; }
  const tutorials::DialogLineSettings* CurrentDialogLine() const { return _currentDialogLine; }
  // The line view and the framing in use; none while nothing shows.
  BaseDialogView* CurrentDialogView() const;
  ui::tweening::Tweener* CurrentFraming() const;
  bool HoldsInputDisableRequest() const { return _inputDisabled; }
  bool HoldsHudHideRequest() const { return _hudHidden; }
  const app::InputDisableRequest& InputDisableRequest() const { return _inputDisableRequest; }
  const app::HUDRegionHideRequest& HudRegionHideRequest() const { return _hudRegionHideRequest; }

  // The view's tree under the UI canvas: a black overlay and letterbox bars, the full and the ring
  // line views, all with stand-in art; inactive until a dialog plays.
  static DialogManagerView& Build(host::GameObject& parent);

 protected:
  void OnDestroy() override;

 private:
  void OnDialogChanged();
  void OnDialogUpdated(tutorials::Dialog&) { UpdateVisuals(); }
  void OnDialogPaused(tutorials::Dialog& dialog);
  void OnPopupHidden(popups::Popup&);
  void UpdateVisuals();
  void ClearVisuals();
  void DeactivateView();
  void CancelDeactivation();
  DialogCinematicModeTypeSettings* FindFraming(DialogCinematicModeType mode);
  DialogVisualisationTypeSettings* FindLineView(tutorials::DialogVisualisationType type);
  void DisableInput();
  void EnableInput();
  void HideHud();
  void ShowHud();

  host::LifetimePtr<tutorials::DialogManager> _dialogManager;
  ui::InterfaceRef<app::IInputDisableRequestHandler> _inputDisableRequestHandler;
  host::Ref<popups::HUDRegionUpdater> _hudRegionUpdater;
  host::Ref<popups::PopupManagerView> _popupManagerView;
  std::shared_ptr<tutorials::Dialog> _currentDialog;
  const tutorials::DialogLineSettings* _currentDialogLine = nullptr;
  DialogVisualisationTypeSettings* _currentDialogVisualisationTypeSettings = nullptr;
  DialogCinematicModeTypeSettings* _currentDialogCinematicModeTypeSettings = nullptr;
  const app::InputDisableRequest _inputDisableRequest;
  const app::HUDRegionHideRequest _hudRegionHideRequest;
  bool _inputDisabled = false;
  bool _hudHidden = false;
  std::string _lineLog;
  host::EventSubscription<> _dialogChanged;
  host::EventSubscription<tutorials::Dialog&> _dialogUpdated;
  host::EventSubscription<tutorials::Dialog&> _dialogPaused;
  host::EventSubscription<popups::Popup&> _popupHidden;
};

}  // namespace fernwake::views
