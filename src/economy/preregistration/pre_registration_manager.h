#pragma once
// The reward of players who pre-registered in the store, delivered like a bought product: kept
// until the player claims it through a claim message and then the receive-reward popup.
//
// One claim at a time: a claim while one is open (a dismiss and a button press of the message, or
// a message opened twice) or with nothing waiting does nothing, so one reward is never paid twice.
// A product that arrives while a claim is open waits, and its message opens once that claim is
// collected.

#include <memory>
#include <optional>
#include <string_view>

#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/rewards/reward.h"
#include "economy/rewards/product_consumer.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

class PreRegistrationManager final : public IProductConsumer {
 public:
  static constexpr std::string_view UnclaimedRewardKey = "UnclaimedReward";

  // A stored reward is read back (an unreadable one as an empty reward, logged) and its claim
  // message opens.
  PreRegistrationManager(persistence::StorageDictionary storage, const app::Properties& properties,
                         app::PopupManager& popupManager);

  PreRegistrationManager(const PreRegistrationManager&) = delete;
  PreRegistrationManager& operator=(const PreRegistrationManager&) = delete;

  bool ShouldConsumeProduct(const ConsumableProduct& product) const override;
  // The product's reward replaces any waiting one; reported consumed at once.
  bool ConsumeProduct(const ConsumableProduct& product, const ConsumedCallback& consumed) override;

  void OpenClaimRewardPopup();
  void ClaimReward();

  const std::optional<app::Reward>& UnclaimedReward() const { return _unclaimedReward; }
  bool IsClaiming() const { return _claiming; }

  persistence::StorageDictionary Serialize();

 private:
  void OnCollected();

  persistence::StorageDictionary _storage;
  const app::Properties& _properties;
  app::PopupManager& _popupManager;
  std::optional<app::Reward> _unclaimedReward;
  // Which delivery the waiting reward came from, and which one the open claim pays.
  uint64_t _delivery = 0;
  uint64_t _claimedDelivery = 0;
  bool _claiming = false;
  // Guards the collect callback of a claim against a released manager.
  std::shared_ptr<PreRegistrationManager*> _self = std::make_shared<PreRegistrationManager*>(this);
};

}  // namespace fernwake::economy
