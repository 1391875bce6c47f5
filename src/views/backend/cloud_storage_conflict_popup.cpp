/*
 * Shows two saved games side by side and turns the player's pick into a call of one of two
 * callbacks taken from the request. OnPopupOpen copies the callbacks, levels and dates; a click
 * goes through Choose, then ShowLevelWarning if the picked level is the lower one, then
 * ShowConfirmation, whose OK button runs the callback. That callback is handed a completion
 * function leading to OnConflictCallback, which closes the popup. From the click on the popup is
 * not interactable, and the cancel button of either follow-up makes it so again.
 */
#include "views/backend/cloud_storage_conflict_popup.h"

#include <utility>

#include "app/popups/generic_popup_request.h"
#include "economy/state/game_state.h"
#include "foundation/text/localization.h"
#include "popups/template_parts.h"
#include "views/backend/popup_answers.h"

namespace fernwake::views {

namespace {

using account_popups::WhileShowing;
using foundation::Localization;
namespace parts = popups::parts;

}  // namespace

// ---------------------------------------------------------------- one side

void CloudStorageConflictGroupView::Initialize(int32_t level, const std::optional<foundation::DateTime>& date) {
  // Either label may be unset in the template; it is then skipped and the other is still filled.
  if (ui::VRNText* label = _level.get()) label->SetLocalizedString(Localization::Integer(level));
  if (ui::VRNText* label = _date.get()) label->SetLocalizedString(GetLocalizedDate(date));
}

foundation::LocalizedString CloudStorageConflictGroupView::GetLocalizedDate(
    const std::optional<foundation::DateTime>& date) {
  if (!date) return Localization::EmptyLocalizedString();
  // The dates arrive as UTC save times and are shifted to local time only here, for display; the
  // popup's own members stay in UTC.
  return Localization::Concat({Localization::Literal("("), Localization::LongDateTime(date->ToLocalTime()),
                               Localization::Literal(")")});
}

// ---------------------------------------------------------------- the popup

void CloudStorageConflictPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  ToggleableInteractionPopup::Initialize(model, popupViewModel);
  _model = &model;
}

void CloudStorageConflictPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  ToggleableInteractionPopup::OnPopupOpen(request);
  // The request has to be a CloudStorageConflictPopupRequest, as the result is used without a null
  // test.
  auto own = GetRequest<app::CloudStorageConflictPopupRequest>();
  // A request shown again keeps what it had: its choices may already have been carried out.
  if (_boundRequest.lock() != request) {
    // Requests are told apart by identity, not by content. Once OnConflictCallback has emptied the
    // actions, showing the same request again leaves them empty, so a choice already carried out
    // is not offered for a second run.
    _boundRequest = request;
    _localAction = own->LocalAction;
    _remoteAction = own->RemoteAction;
  }
  economy::GameState* gameState = _model != nullptr ? _model->GameState() : nullptr;
  // A missing game state or remote game counts as level 0. With local level 12 and no remote game
  // the sides show 12 and 0, and picking the cloud side brings the level warning.
  _localLevel = gameState != nullptr ? gameState->Level() : 0;
  _localSaveTime = own->UTCSaveTime;
  _remoteLevel = own->RemoteGameState ? own->RemoteGameState->PlayerLevel : 0;
  _remoteSaveTime = own->RemoteGameState ? own->RemoteGameState->UTCSaveTime() : std::nullopt;
  if (CloudStorageConflictGroupView* local = _local.get()) local->Initialize(_localLevel, _localSaveTime);
  if (CloudStorageConflictGroupView* remote = _remote.get()) remote->Initialize(_remoteLevel, _remoteSaveTime);
}

// Puts a follow-up into the sequence this popup's own request belongs to. Request() is read only
// after the IsOpen() test, and without a manager or an open popup the follow-up is dropped.
void CloudStorageConflictPopup::RequestInOwnSequence(std::shared_ptr<app::PopupRequest> request) {
  app::PopupManager* manager = PopupManager();
  if (manager == nullptr || !IsOpen()) return;
  manager->RequestInSequence(Request()->ParentPopupSequence(), std::move(request));
}

std::optional<std::string> CloudStorageConflictPopup::LevelWarningKey(bool localChosen, int32_t localLevel,
                                                                      int32_t remoteLevel) {
  // With local 10 and remote 15, keeping the local game compares 10 with 15 and gives the local
  // warning key, while loading the remote one compares 15 with 10 and gives none. Equal levels
  // give none either.
  const int32_t chosen = localChosen ? localLevel : remoteLevel;
  const int32_t other = localChosen ? remoteLevel : localLevel;
  if (chosen >= other) return std::nullopt;
  return localChosen ? "conflict.keep_local_warning" : "conflict.load_remote_warning";
}

void CloudStorageConflictPopup::Choose(bool local) {
  if (!IsOpen() || !Interactable()) return;
  // Switched off before any follow-up is requested, so a second click on either side fails the
  // test above and cannot start a second chain.
  SetInteractable(false);
  if (LevelWarningKey(local, _localLevel, _remoteLevel)) {
    ShowLevelWarning(local);
  } else {
    ShowConfirmation(local);
  }
}

// Call this only when LevelWarningKey gives a key for the same side, as Choose makes sure: the key
// is dereferenced without a test. The text takes the chosen level first, so picking level 10 over
// level 15 fills it with 10, then 15.
void CloudStorageConflictPopup::ShowLevelWarning(bool local) {
  const int32_t chosen = local ? _localLevel : _remoteLevel;
  const int32_t other = local ? _remoteLevel : _localLevel;
  auto warning = std::make_shared<app::GenericPopupRequest>("cloudstorage_conflict_level_warning", false);
  // OK only moves on to the confirmation; no choice is carried out yet. A dismissal with neither
  // button pressed would leave the conflict popup non-interactable, hence the
  // SetDismissable(false).
  warning
      ->SetTexts(Localization::Key("conflict_title"),
                 Localization::Concat({Localization::Format(Localization::Key(*LevelWarningKey(local, _localLevel, _remoteLevel)),
                                                            {Localization::Integer(chosen), Localization::Integer(other)}),
                                       Localization::LiteralDoubleNewLineString(), Localization::Key("cannot_be_undone")}),
                 nullptr, nullptr)
      .SetGreenOkButton(WhileShowing(*this, [local](CloudStorageConflictPopup& popup) { popup.ShowConfirmation(local); }))
      .SetRedCancelButton(WhileShowing(*this, [](CloudStorageConflictPopup& popup) { popup.SetInteractable(true); }))
      .SetDismissable(false);
  RequestInOwnSequence(std::move(warning));
}

void CloudStorageConflictPopup::ShowConfirmation(bool local) {
  auto confirmation = std::make_shared<app::GenericPopupRequest>("cloudstorage_conflict_confirm", false);
  confirmation
      ->SetTexts(Localization::Key("conflict_title"),
                 Localization::Concat({Localization::Key("confirmspend.sure"), Localization::LiteralNewLineString(),
                                       Localization::Key("conflict.warning")}),
                 nullptr, nullptr)
      .SetGreenOkButton(WhileShowing(*this,
                                     [local](CloudStorageConflictPopup& popup) {
                                       // Looked up when OK is pressed, not when the confirmation
                                       // is built, so a choice forgotten in the meantime is found
                                       // empty and nothing runs.
                                       const ConflictResolutionCallback& choice =
                                           local ? popup._localAction : popup._remoteAction;
                                       if (!choice) return;
                                       // The choice may answer at once, which forgets it: call a copy.
                                       ConflictResolutionCallback run = choice;
                                       // The popup stays open and non-interactable while the
                                       // choice is carried out; the function passed here is what
                                       // ends that state.
                                       run(WhileShowing(popup, [](CloudStorageConflictPopup& resolved) {
                                         resolved.OnConflictCallback();
                                       }));
                                     }))
      .SetRedCancelButton(WhileShowing(*this, [](CloudStorageConflictPopup& popup) { popup.SetInteractable(true); }))
      .SetDismissable(false);
  RequestInOwnSequence(std::move(confirmation));
}

// Both actions go, not just the one used, so the rejected choice cannot run afterwards. Choose has
// left the popup non-interactable, which is why closing goes through ForceClose.
void CloudStorageConflictPopup::OnConflictCallback() {
  _localAction = nullptr;
  _remoteAction = nullptr;
  ForceClose();
}

void CloudStorageConflictPopup::OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) {
  ToggleableInteractionPopup::OnPopupRequestClosed(request, instant);
  // The cast gives null for a null request or one of another type, and neither has a close action
  // to run.
  auto* conflict = dynamic_cast<app::CloudStorageConflictPopupRequest*>(request.get());
  if (conflict == nullptr) return;
  // The closed request need not be the one bound now. Its actions are dropped only on a match, so
  // the closing of an older request leaves the choices of a newer one in place, while the close
  // action runs in both cases.
  if (_boundRequest.lock() == request) {
    _boundRequest.reset();
    _localAction = nullptr;
    _remoteAction = nullptr;
  }
  // The view side reports each closed request once, so the close action runs once.
  if (conflict->CloseAction) conflict->CloseAction();
}

CloudStorageConflictPopup& CloudStorageConflictPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("CloudStorageConflictPopup", {1000, 900});
  auto& popup = frame.root.Add<CloudStorageConflictPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  parts::Label("Title", panel, {900, 100}, {0, 360}, "conflict_title");
  parts::Label("Body", panel, {900, 100}, {0, 250}, "conflict_choose_body");
  // Lays out either side with the same parts. Taking x as the centre, the groups are 440 wide at
  // -240 and 240, so they cover -460 to -20 and 20 to 460, which leaves a gap of 40 between them
  // and fits the 1000 wide frame.
  const auto side = [&](const char* name, float x, const char* titleKey, const char* buttonKey,
                        void (CloudStorageConflictPopup::*handler)()) -> CloudStorageConflictGroupView& {
    host::GameObject& group = parts::Element(name, panel, {440, 520}, {x, -90});
    auto& view = group.Add<CloudStorageConflictGroupView>();
    parts::Label("Title", group, {420, 80}, {0, 200}, titleKey);
    parts::Label("LevelTitle", group, {420, 60}, {0, 110}, "level");
    view._level = &parts::Label("Level", group, {420, 80}, {0, 40});
    view._date = &parts::Label("Date", group, {420, 80}, {0, -50});
    ui::buttons::VRNButton& button = parts::Button("ChooseButton", group, {340, 110}, {0, -180}, buttonKey);
    button.onClick.Subscribe({&popup, handler});
    // The list belongs to the base class; a choice button left out of it would not be among those
    // the base knows about.
    popup._buttons.push_back(&button);
    return view;
  };
  popup._local = &side("Local", -240, "conflict_local_game", "conflict_keep_local", &CloudStorageConflictPopup::OnLocalClicked);
  popup._remote =
      &side("Remote", 240, "conflict_cloud_game", "conflict_load_remote", &CloudStorageConflictPopup::OnRemoteClicked);
  return popup;
}

// Hands over Build as a factory, not a popup that has already been built.
popups::PopupTemplate CloudStorageConflictPopup::Template() {
  return popups::PopupTemplate::Of<CloudStorageConflictPopup>(
      std::function<CloudStorageConflictPopup&()>(&CloudStorageConflictPopup::Build));
}

}  // namespace fernwake::views
