/*
 * Turns persistence's plain popup data into real popup requests and passes them to the popup
 * manager, moving the texts and actions out of the data on the way.
 */
#include "app/popups/persistence_popups.h"

#include "app/popups/cloud_conflict_popup_request.h"
#include "app/popups/generic_popup_request.h"

namespace fernwake::app {

namespace {

std::shared_ptr<GenericPopupRequest> MessageRequest(persistence::MessagePopup popup) {
  auto request = std::make_shared<GenericPopupRequest>(std::move(popup.AnalyticsScreenName), false);
  // SetTexts takes the body before the subtitle, so the two nulls leave out the subtitle and the
  // warning.
  request->SetDismissable(popup.Dismissable)
      .SetTexts(std::move(popup.Title), std::move(popup.Body), nullptr, nullptr)
      .SetGreenOkButton(std::move(popup.OkAction));
  return request;
}

}  // namespace

void PersistencePopups::RequestSinglePopup(persistence::MessagePopup popup) {
  _popupManager.RequestSinglePopup(MessageRequest(std::move(popup)));
}

// With no sequence active, the manager gives the request a sequence of its own, just as
// RequestSinglePopup does.
void PersistencePopups::RequestInActiveSequence(persistence::MessagePopup popup) {
  _popupManager.RequestInActiveSequence(MessageRequest(std::move(popup)));
}

void PersistencePopups::RequestInActiveSequence(persistence::CloudConflictPopup popup) {
  _popupManager.RequestInActiveSequence(std::make_shared<CloudStorageConflictPopupRequest>(
      std::move(popup.LocalAction), std::move(popup.CloudAction), popup.LocalSaveTime,
      std::move(popup.CloudGameState), std::move(popup.CloseAction)));
}

}  // namespace fernwake::app
