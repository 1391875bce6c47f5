/*
 * Holds incoming message data until someone claims it: gifts pile up in a list, while a popup has
 * a single slot. Claiming empties the holder before the data is parsed, so a message is handed out
 * once.
 */
#include "analytics/sdk/firebase_messaging.h"

#include <utility>

namespace fernwake::analytics {

std::vector<MessageData> FirebaseMessagingGifts::ClaimGiftMessages() { return std::exchange(_unclaimedGifts, {}); }

app::Reward FirebaseMessagingGifts::ClaimGift(const app::BuildingPropertiesList& buildingPropertiesList) {
  // A sum past the largest amount stays at it (logged by the currencies).
  app::Reward sum;
  for (const MessageData& data : ClaimGiftMessages())
    sum = sum + app::Reward::ParseFromFirebaseMessage(data, buildingPropertiesList);
  return sum;
}

void FirebaseMessagingGifts::OnMessageReceived(const MessageData& data) {
  if (data.empty()) return;
  // Stored before the event is raised, so a listener that claims at once finds it.
  _unclaimedGifts.push_back(data);
  _receivedGift.Raise();
}

std::shared_ptr<app::PopupRequest> FirebaseMessagingPopupRequest::ClaimPopupRequest() {
  if (!_popupRequest) return nullptr;
  // Taken out before parsing, so a message that fails to parse is not tried again.
  const MessageData data = std::move(*_popupRequest);
  _popupRequest.reset();
  return app::PopupRequest::ParseFromFirebaseMessage(data);
}

void FirebaseMessagingPopupRequest::OnMessageReceived(const MessageData& data) {
  if (data.empty()) return;
  _popupRequest = data;
}

}  // namespace fernwake::analytics
