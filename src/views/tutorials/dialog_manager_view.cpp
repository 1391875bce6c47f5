/*
 * Puts the active dialog of the dialog manager on screen: a framing around the island, one line
 * view for the current line, and requests that hide the HUD and block island input.
 * OnDialogChanged swaps the held dialog and its subscriptions, and UpdateVisuals draws a line once
 * no popup is in the way. OnPopupHidden calls UpdateVisuals again for a line that had to wait. The
 * framing and line view in use are remembered, so that only a real change plays an animation. When
 * the last dialog ends, the object stays active for a short time and is then switched off.
 */
#include "views/tutorials/dialog_manager_view.h"

#include <string>

#include "foundation/routines/action_invoker.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "ui/tweening/tracks.h"
#include "views/hud/hud_template_parts.h"

namespace fernwake::views {

using tutorials::Dialog;
using tutorials::DialogLineSettings;
using tutorials::DialogVisualisationType;
using ui::tweening::Tweener;

// ---- the settings records ----

void DialogCinematicModeTypeSettings::Show() {
  // A framing without a tweener, or one whose tweener refuses to play, is passed over without an
  // error.
  if (_tweener && _tweener->CanPlay()) _tweener->PlayFromStart();
}

void DialogCinematicModeTypeSettings::Hide() {
  if (_tweener && _tweener->CanPlayReverse()) _tweener->PlayReverseFromEnd();
}

// Used at binding to put the framing back to its start, where Hide would play the animation
// backwards.
void DialogCinematicModeTypeSettings::Reset() {
  if (_tweener) _tweener->StopAndReset(false);
}

void DialogVisualisationTypeSettings::Initialize(Dialog& dialog, const DialogLineSettings& line,
                                                 bool isFirstDialogLine) {
  // An entry may have no view. This and the three methods below then do nothing.
  if (_dialogView) _dialogView->Initialize(dialog, line, isFirstDialogLine);
}

void DialogVisualisationTypeSettings::Deinitialize() {
  if (_dialogView) _dialogView->Deinitialize();
}

void DialogVisualisationTypeSettings::Show() {
  if (_dialogView) _dialogView->Show();
}

void DialogVisualisationTypeSettings::Hide(bool instant) {
  if (_dialogView) _dialogView->Hide(instant);
}

// ---- the view ----

namespace {

const char* ModeName(DialogCinematicModeType mode) {
  switch (mode) {
    case DialogCinematicModeType::None: return "None";
    case DialogCinematicModeType::BlackOverlay: return "BlackOverlay";
    case DialogCinematicModeType::Bars: return "Bars";
  }
  // No enumerator leads here. The mark keeps the log readable if a value outside the enum arrives.
  return "?";
}

const char* VisualisationName(DialogVisualisationType type) {
  switch (type) {
    case DialogVisualisationType::Full: return "Full";
    case DialogVisualisationType::Ring: return "Ring";
  }
  return "?";
}

}  // namespace

// Both requests are members because the same object is passed when something is blocked and again
// when it is released.
DialogManagerView::DialogManagerView()
    : _inputDisableRequest(app::InputDisableRequestSource::Dialog, app::InputHandlerFlags::Island),
      _hudRegionHideRequest(app::HUDRegionHideRequestSource::Dialog, app::HUDRegionFlags::All) {}

void DialogManagerView::Initialize(tutorials::DialogManager& dialogManager,
                                   app::IInputDisableRequestHandler* inputDisableRequestHandler,
                                   popups::HUDRegionUpdater* hudRegionUpdater,
                                   popups::PopupManagerView* popupManagerView) {
  // Ends an earlier binding first, while the old handlers are still stored, so that its input and
  // HUD requests go back to the handlers that received them.
  Deinitialize();
  _dialogManager = host::LifetimePtr<tutorials::DialogManager>(dialogManager);
  _inputDisableRequestHandler = inputDisableRequestHandler;
  _hudRegionUpdater = hudRegionUpdater;
  _popupManagerView = popupManagerView;
  for (DialogVisualisationTypeSettingsDictionary& entry : _dialogVisualisationTypeSettings) entry.Value.Hide(true);
  for (DialogCinematicModeTypeSettingsDictionary& entry : _dialogCinematicModeTypeSettings) entry.Value.Reset();
  _dialogChanged = host::EventSubscription<>::WhileAlive(dialogManager.Lifetime(), dialogManager.DialogChangedEvent(),
                                                         {this, &DialogManagerView::OnDialogChanged});
  // A dialog that became active before the subscription raises no event for this view, so the
  // state is read once by hand. With no active dialog the call returns at once, since null equals
  // null, and the object is switched off at the end of this method.
  OnDialogChanged();
  if (popupManagerView != nullptr) {
    _popupHidden = host::EventSubscription<popups::Popup&>::WhileAlive(
        *popupManagerView, popupManagerView->PopupHiddenEvent, {this, &DialogManagerView::OnPopupHidden});
  }
  // A dialog already playing stays on screen; only an idle view steps out of the way.
  if (_currentDialog == nullptr) gameObject().SetActive(false);
}

void DialogManagerView::Deinitialize() {
  // The subscriptions go first, so no event can start a redraw while the rest is being taken
  // apart.
  _dialogChanged.Reset();
  _popupHidden.Reset();
  _dialogUpdated.Reset();
  _dialogPaused.Reset();
  // A pending switch-off would otherwise still fire and could hide a view that has been bound
  // again in the meantime.
  CancelDeactivation();
  if (_currentDialog != nullptr) {
    _currentDialog = nullptr;
    _currentDialogLine = nullptr;
    _currentDialogVisualisationTypeSettings = nullptr;
    _currentDialogCinematicModeTypeSettings = nullptr;
    for (DialogVisualisationTypeSettingsDictionary& entry : _dialogVisualisationTypeSettings) {
      entry.Value.Deinitialize();
    }
    for (DialogCinematicModeTypeSettingsDictionary& entry : _dialogCinematicModeTypeSettings) entry.Value.Hide();
  }
  ShowHud();
  EnableInput();
  _dialogManager.reset();
}

void DialogManagerView::OnDestroy() {
  Deinitialize();
  Behaviour::OnDestroy();
}

BaseDialogView* DialogManagerView::CurrentDialogView() const {
  return _currentDialogVisualisationTypeSettings != nullptr ? _currentDialogVisualisationTypeSettings->_dialogView.get()
                                                            : nullptr;
}

Tweener* DialogManagerView::CurrentFraming() const {
  return _currentDialogCinematicModeTypeSettings != nullptr ? _currentDialogCinematicModeTypeSettings->_tweener.get()
                                                            : nullptr;
}

void DialogManagerView::OnDialogChanged() {
  tutorials::DialogManager* manager = _dialogManager.get();
  // A manager that has gone away counts as having no active dialog, so the view clears itself in
  // the same way.
  const std::shared_ptr<Dialog> target = manager != nullptr ? manager->ActiveDialog() : nullptr;
  if (target == _currentDialog) return;
  if (_currentDialog != nullptr) {
    _dialogUpdated.Reset();
    _dialogPaused.Reset();
    // The HUD stays hidden between two dialogs that both use bars. From Bars to Bars nothing is
    // shown here and HideHud below finds its flag already set; from Bars to BlackOverlay the HUD
    // returns.
    if (_currentDialog->DialogCinematicMode() == DialogCinematicModeType::Bars &&
        (target == nullptr || target->DialogCinematicMode() != DialogCinematicModeType::Bars)) {
      ShowHud();
    }
    _currentDialog = nullptr;
    // Cleared so that the next dialog's opening line counts as its first. The framing and line
    // view pointers stay when another dialog follows, so UpdateVisuals can compare them and keep
    // what fits.
    _currentDialogLine = nullptr;
  }
  if (target == nullptr) {
    _currentDialogVisualisationTypeSettings = nullptr;
    _currentDialogCinematicModeTypeSettings = nullptr;
    EnableInput();
    ClearVisuals();
    return;
  }
  // The dialog before may have ended a moment ago with its delayed switch-off still pending, which
  // would hide the new dialog in the middle of a line.
  CancelDeactivation();
  gameObject().SetActive(true);
  if (target->DialogCinematicMode() == DialogCinematicModeType::Bars) HideHud();
  // Shared ownership keeps the dialog alive while it is drawn, even if the manager lets go of it.
  _currentDialog = target;
  _dialogUpdated = host::EventSubscription<Dialog&>(target->DialogUpdatedEvent, {this, &DialogManagerView::OnDialogUpdated});
  _dialogPaused = host::EventSubscription<Dialog&>(target->DialogPausedEvent, {this, &DialogManagerView::OnDialogPaused});
  DisableInput();
  UpdateVisuals();
}

void DialogManagerView::UpdateVisuals() {
  if (_currentDialog == nullptr) return;
  Dialog& dialog = *_currentDialog;
  if (dialog.IsPaused()) {
    if (_currentDialogCinematicModeTypeSettings != nullptr) _currentDialogCinematicModeTypeSettings->Hide();
    _currentDialogCinematicModeTypeSettings = nullptr;
    if (_currentDialogVisualisationTypeSettings != nullptr) _currentDialogVisualisationTypeSettings->Hide(false);
    _currentDialogVisualisationTypeSettings = nullptr;
    return;
  }
  const DialogLineSettings* line = dialog.CurrentDialogLine();
  // Lines are compared by address. Repeated updates for the same line stop here, so its view is
  // not set up again and the log gets no second entry.
  if (line == nullptr || line == _currentDialogLine) return;
  if (popups::PopupManagerView* popups = _popupManagerView.get()) {
    const app::PopupManager* manager = popups->PopupManager();
    // Returns before the line is recorded. Once the popup has hidden, OnPopupHidden comes back
    // here and the line still counts as new.
    if (manager != nullptr && manager->IsShowingPopup()) return;
  }

  const DialogCinematicModeType mode = dialog.DialogCinematicMode();
  DialogCinematicModeTypeSettings* framing = FindFraming(mode);
  // Only None may go without an entry. A null framing then means that the one before is hidden and
  // nothing takes its place.
  if (framing == nullptr && mode != DialogCinematicModeType::None) {
    host::EngineLog::Error(std::string(LogPrefix) + std::string("There are no suitable DialogCinematicModeTypeSettings for "
                                          "DialogCinematicModeType=>") +
                              ModeName(mode));
    return;
  }
  // Consecutive lines with the same framing leave it standing, so the overlay or the bars do not
  // animate again at each line.
  if (framing != _currentDialogCinematicModeTypeSettings) {
    if (_currentDialogCinematicModeTypeSettings != nullptr) _currentDialogCinematicModeTypeSettings->Hide();
    _currentDialogCinematicModeTypeSettings = framing;
    if (framing != nullptr) framing->Show();
  }

  // Read before the next statement overwrites the pointer. For the opening line it is false, so
  // the line view is told that this is the first line; from the second line on it is true.
  const bool lineShownBefore = _currentDialogLine != nullptr;
  _currentDialogLine = line;

  DialogVisualisationTypeSettings* lineView = FindLineView(line->VisualisationType());
  // The line is already recorded at this point, so a missing view is logged once for it and not
  // again at each update.
  if (lineView == nullptr) {
    host::EngineLog::Error(std::string(LogPrefix) + std::string("There are no suitable DialogVisualisationTypeSettings for "
                                          "DialogVisualisationType=>") +
                              VisualisationName(line->VisualisationType()));
    return;
  }
  lineView->Initialize(dialog, *line, !lineShownBefore);
  // When the next line uses the same view, it is refilled in place. Only a change of view hides
  // the old one, with its animation.
  if (lineView != _currentDialogVisualisationTypeSettings) {
    if (_currentDialogVisualisationTypeSettings != nullptr) _currentDialogVisualisationTypeSettings->Hide(false);
    _currentDialogVisualisationTypeSettings = lineView;
  }
  lineView->Show();
  // Written into a kept buffer: a line change allocates for its texts and the log's copy only.
  _lineLog.assign(LogPrefix)
      .append("Shows the line \"")
      .append(line->DialogLocalizationKey())
      .append("\" (")
      .append(VisualisationName(line->VisualisationType()))
      .append(", ")
      .append(ModeName(mode))
      .append(")");
  host::EngineLog::Log(_lineLog);
}

void DialogManagerView::ClearVisuals() {
  for (DialogCinematicModeTypeSettingsDictionary& entry : _dialogCinematicModeTypeSettings) entry.Value.Hide();
  for (DialogVisualisationTypeSettingsDictionary& entry : _dialogVisualisationTypeSettings) entry.Value.Deinitialize();
  // An active object is switched off after _disableViewTime, which leaves the hiding framing time
  // to play. In an inactive hierarchy nothing can be seen, so the object's own flag is cleared at
  // once and the view does not reappear with its parent.
  if (gameObject().activeInHierarchy()) {
    foundation::ActionInvoker::Invoke(*this, host::Action(this, &DialogManagerView::DeactivateView), _disableViewTime,
                                      false);
  } else {
    gameObject().SetActive(false);
  }
}

void DialogManagerView::DeactivateView() { gameObject().SetActive(false); }

void DialogManagerView::CancelDeactivation() {
  // The pending call is found by its action, so this must name the same object and method as the
  // Invoke in ClearVisuals.
  foundation::ActionInvoker::CancelInvoke(*this, host::Action(this, &DialogManagerView::DeactivateView));
}

void DialogManagerView::OnDialogPaused(Dialog& dialog) {
  // A paused dialog gives island input back and a resumed one takes it again. The HUD request is
  // not touched here.
  if (dialog.IsPaused()) {
    EnableInput();
  } else {
    DisableInput();
  }
}

void DialogManagerView::OnPopupHidden(popups::Popup&) {
  // Harmless when the line is already on screen, because UpdateVisuals stops at a line it has
  // recorded.
  if (_currentDialog != nullptr) UpdateVisuals();
}

// The first entry with the key wins. The returned address points into the list and is kept between
// calls, so the list must not change while a dialog shows.
DialogCinematicModeTypeSettings* DialogManagerView::FindFraming(DialogCinematicModeType mode) {
  for (DialogCinematicModeTypeSettingsDictionary& entry : _dialogCinematicModeTypeSettings) {
    if (entry.Key == mode) return &entry.Value;
  }
  return nullptr;
}

DialogVisualisationTypeSettings* DialogManagerView::FindLineView(DialogVisualisationType type) {
  for (DialogVisualisationTypeSettingsDictionary& entry : _dialogVisualisationTypeSettings) {
    if (entry.Key == type) return &entry.Value;
  }
  return nullptr;
}

void DialogManagerView::DisableInput() {
  // The flag keeps the requests paired: asking twice sends one request, and EnableInput sends
  // nothing unless one was made.
  if (_inputDisabled) return;
  _inputDisabled = true;
  if (app::IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) {
    handler->RequestDisableInput(_inputDisableRequest);
  }
}

void DialogManagerView::EnableInput() {
  if (!_inputDisabled) return;
  _inputDisabled = false;
  if (app::IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) {
    handler->RequestEnableInput(_inputDisableRequest);
  }
}

// Paired by its flag in the same way as the input request, so callers need not know whether the
// HUD is already hidden.
void DialogManagerView::HideHud() {
  if (_hudHidden) return;
  _hudHidden = true;
  if (_hudRegionUpdater) _hudRegionUpdater->RequestHide(_hudRegionHideRequest, false);
}

void DialogManagerView::ShowHud() {
  if (!_hudHidden) return;
  _hudHidden = false;
  if (_hudRegionUpdater) _hudRegionUpdater->RequestShow(_hudRegionHideRequest);
}

// ---- the stand-in scene tree ----

DialogManagerView& DialogManagerView::Build(host::GameObject& parent) {
  host::GameObject& root = parts::Element("DialogManagerView", parent, {1080, 1920});
  auto& view = root.Add<DialogManagerView>();

  // The black overlay fades in over the island.
  host::GameObject& overlay = parts::Element("BlackOverlay", root, {1080, 1920});
  host::Image& shade = overlay.Add<host::Image>();
  // Starts fully transparent, matching the start value of the fade below, so nothing flashes up
  // before the first play.
  shade.SetColor(host::Color{0, 0, 0, 0});
  // The overlay covers the whole screen, so it must not be a target for taps meant for something
  // else.
  shade.raycastTarget = false;
  auto& fade = overlay.Add<ui::tweening::ImageAlphaTweenerTrack>(ui::tweening::ImageAlphaTweenerTrack::Settings{
      .component = &shade, .from = 0, .to = 0.7f, .timing = {.duration = 0.3f}});
  view._dialogCinematicModeTypeSettings.push_back(
      {DialogCinematicModeType::BlackOverlay, {&overlay.Add<Tweener>(ui::tweening::TweenerSettings{.tracks = {&fade}})}});

  // The letterbox bars slide in from the top and the bottom edge.
  host::GameObject& bars = parts::Element("Bars", root, {1080, 1920});
  std::vector<host::Ref<ui::tweening::TweenerTrackBase>> slides;
  // Runs once per bar, with y as the sign. The top bar goes from 1050 to 870 and the bottom bar
  // from -1050 to -870. Each travels 180, its own height: measured from the centre of the
  // 1920-high root, the edge lies at 960, so the bar starts just outside it and ends flush with
  // it.
  for (const float y : {1, -1}) {
    host::GameObject& bar = parts::Element(y > 0 ? "TopBar" : "BottomBar", bars, {1080, 180}, {0, y * 1050});
    host::Image& black = bar.Add<host::Image>();
    black.SetColor(host::Color{0, 0, 0, 1});
    black.raycastTarget = false;
    // The tracks sit on the common parent and are collected, so one tweener moves both bars
    // together.
    slides.push_back(&bars.Add<ui::tweening::RectTransformAnchoredPositionTweenerTrack>(
        ui::tweening::RectTransformAnchoredPositionTweenerTrack::Settings{
            .component = &host::RectTransform::Ensure(bar),
            .from = {0, y * 1050, 0},
            .to = {0, y * 870, 0},
            .timing = {.duration = 0.3f}}));
  }
  view._dialogCinematicModeTypeSettings.push_back(
      {DialogCinematicModeType::Bars, {&bars.Add<Tweener>(ui::tweening::TweenerSettings{.tracks = slides})}});

  view._dialogVisualisationTypeSettings.push_back({DialogVisualisationType::Full, {&FullDialogView::Build(root)}});
  // UpdateVisuals finds line views through this list. A new visualisation type needs an entry
  // here, or its lines are logged as an error and not drawn.
  view._dialogVisualisationTypeSettings.push_back({DialogVisualisationType::Ring, {&RingDialogView::Build(root)}});
  return view;
}

}  // namespace fernwake::views
