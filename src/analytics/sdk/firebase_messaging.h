#pragma once
// The two holders of cloud messages: gift messages wait in a list until the server-gift manager
// claims them, and a popup message waits until the popup manager asks (a newer one replaces an
// unclaimed one). Both are in memory only: what is not claimed before the process ends is lost.
// Messages reach them on the main thread.

#include <memory>
#include <vector>

#include "app/rewards/reward.h"
#include "app/sdk/firebase_manager.h"

namespace fernwake::analytics {

using MessageData = app::IFirebaseMessagingGifts::MessageData;

class IFirebaseMessaging {
 public:
  virtual ~IFirebaseMessaging() = default;
  virtual void OnMessageReceived(const MessageData& data) = 0;
};

class FirebaseMessagingGifts final : public app::IFirebaseMessagingGifts, public IFirebaseMessaging {
 public:
  bool HasUnclaimedGift() const override { return !_unclaimedGifts.empty(); }
  std::vector<MessageData> ClaimGiftMessages() override;
  host::Event<>& ReceivedGiftEvent() override { return _receivedGift; }
  // The sum of every held gift's reward; the list is empty afterwards.
  app::Reward ClaimGift(const app::BuildingPropertiesList& buildingPropertiesList);
  // A message without data is ignored.
  void OnMessageReceived(const MessageData& data) override;

 private:
  std::vector<MessageData> _unclaimedGifts;
  host::Event<> _receivedGift;
};

class FirebaseMessagingPopupRequest final : public app::IMessagingPopupRequest, public IFirebaseMessaging {
 public:
  bool HasPopupRequest() const override { return _popupRequest.has_value(); }
  std::shared_ptr<app::PopupRequest> ClaimPopupRequest() override;
  void OnMessageReceived(const MessageData& data) override;

 private:
  std::optional<MessageData> _popupRequest;
};

}  // namespace fernwake::analytics
