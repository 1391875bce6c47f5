#pragma once
// Rewards handed to the player from the server side: a "gift." entry among the server properties of
// a game-API pull (the rest of the key is the gift's id), or the data of a push message. Each new
// gift is added to the undelivered reward, which is shown in the receive-reward popup; that popup
// pays it (reason ServerGift, warehouse source Gift) and reports it collected. What was shown but
// not collected is saved with the undelivered reward, so it is shown again at the next start.
//
// A gift reaches the player only when it is present in a pull made under the same registered
// game-API user id as the previous pull: the first pull after an install, or after the account
// changed, only records the gift keys it sees.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/rewards/reward.h"
#include "app/web/web_service.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class PopupManager;
class Properties;

class ServerGifts final : public persistence::IStorable {
 public:
  static constexpr const char* GiftPrefix = "gift.";
  static constexpr const char* OwnerIdKey = "OwnerId";
  static constexpr const char* ConsumedGiftsKey = "ConsumedGifts";
  static constexpr const char* UndeliveredKey = "Undelivered";

  // Restores the record, handles the web service's last pull at once, claims the push-message
  // gifts already waiting (when the messaging service is available) and shows what is undelivered.
  // The collaborators must outlive the record.
  ServerGifts(persistence::StorageDictionary storage, WebService& webService, PopupManager& popupManager,
              const Properties& properties);
  ~ServerGifts() override;
  ServerGifts(const ServerGifts&) = delete;
  ServerGifts& operator=(const ServerGifts&) = delete;

  // Added to the undelivered reward; nothing is shown by itself.
  void AddGift(const Reward& reward);
  void AddGift(const Currencies& currencies);
  // Requests the receive-reward popup for the undelivered reward, which becomes pending until the
  // popup reports it collected. Nothing when there is nothing undelivered.
  void ReceiveUndeliveredGifts(bool enqueue);

  // Writes "OwnerId", "Undelivered" (undelivered and pending together) and "ConsumedGifts".
  persistence::StorageDictionary Serialize() const override;
  // Stops listening to the web service and the push-message gifts; a second call does nothing.
  void Release();

  int64_t OwnerId() const { return _ownerId; }
  const std::vector<std::string>& ConsumedGiftIds() const { return _consumedGiftIds; }
  const Reward& UndeliveredReward() const { return _undeliveredReward; }
  const Reward& PendingReward() const { return _pendingReward; }

 private:
  void OnPullRequestCompleted(const WebService::PropertyMap& serverProperties);
  void OnReceivedFirebaseMessagingGift();
  void OnCollectedGift(const Reward& reward);
  // The push-message gifts waiting, summed into one reward; the queue is empty afterwards.
  Reward ClaimMessagingGifts();

  persistence::StorageDictionary _storage;
  WebService& _webService;
  PopupManager& _popupManager;
  const Properties& _properties;
  int64_t _ownerId = -1;
  std::vector<std::string> _consumedGiftIds;
  Reward _undeliveredReward;
  Reward _pendingReward;
  host::EventSubscription<const WebService::PropertyMap&> _pullSubscription;
  host::EventSubscription<> _messagingGiftSubscription;
  // The popup's collect callback holds it weakly: the request may outlive the record.
  std::shared_ptr<ServerGifts*> _self = std::make_shared<ServerGifts*>(this);
};

}  // namespace fernwake::app
