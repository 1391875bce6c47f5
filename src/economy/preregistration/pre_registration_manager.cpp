/*
 * Holds at most one waiting reward and leads it through a claim message, then a receive popup, to
 * OnCollected, which clears it. Each reward that comes in, from the save or from a product, raises
 * a delivery counter. Comparing that counter with the number noted when the claim began tells
 * whether the collected reward is still the waiting one.
 */
#include "economy/preregistration/pre_registration_manager.h"

#include <exception>

#include "app/device/record_reads.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::economy {

namespace {

constexpr std::string_view kOwner = "PreRegistrationManager";

}  // namespace

PreRegistrationManager::PreRegistrationManager(persistence::StorageDictionary storage,
                                               const app::Properties& properties, app::PopupManager& popupManager)
    : _storage(std::move(storage)), _properties(properties), _popupManager(popupManager) {
  // Without the key nothing is waiting and no message opens. With the key, even an unreadable
  // value leaves an empty reward to claim, so the message still appears.
  if (!_storage.Contains(UnclaimedRewardKey)) return;
  if (const auto node = app::records::OptionalChild(_storage, UnclaimedRewardKey, kOwner)) {
    try {
      _unclaimedReward.emplace(*node, _properties.BuildingPropertiesList());
    } catch (const std::exception& e) {
      app::records::LogBadValue(kOwner, std::string("\"UnclaimedReward\" is unreadable: ") + e.what());
      _unclaimedReward.emplace();
    }
  } else {
    _unclaimedReward.emplace();
  }
  ++_delivery;
  OpenClaimRewardPopup();
}

bool PreRegistrationManager::ShouldConsumeProduct(const ConsumableProduct& product) const {
  return product.Category() == StoreProductCategory::PreRegistrationReward;
}

bool PreRegistrationManager::ConsumeProduct(const ConsumableProduct& product, const ConsumedCallback& consumed) {
  std::optional<app::Reward> reward = product.ToReward(_properties.BuildingPropertiesList());
  // On failure the waiting reward and the counter stay as they were, and the callback isn't
  // called.
  if (!reward) {
    host::EngineLog::Error("[PreRegistrationManager]: The product '" + product.Title() +
                           "' could not be converted into a reward.");
    return false;
  }
  // Stored and counted before the callback runs, so a Serialize made from inside it already
  // includes the new reward.
  _unclaimedReward = std::move(*reward);
  ++_delivery;
  if (consumed) consumed(true);
  // An open claim reopens the message for this reward once it is collected.
  if (!_claiming) OpenClaimRewardPopup();
  return true;
}

void PreRegistrationManager::OpenClaimRewardPopup() {
  using foundation::Localization;
  auto request = std::make_shared<app::GenericPopupRequest>("claim_pre_registration_reward", false);
  request->SetTexts(Localization::Key("reward_congratulations"), Localization::Key("preregistration_reward_message"),
                    nullptr, nullptr);
  // The popup request may outlive the manager, so the callback holds a weak pointer and does
  // nothing once the manager is gone.
  std::weak_ptr<PreRegistrationManager*> self = _self;
  const auto claim = [self] {
    if (auto alive = self.lock()) (*alive)->ClaimReward();
  };
  request->SetGreenButton(Localization::Key("quests.claim_reward"), nullptr, claim);
  request->SetDismissable(false, claim);
  _popupManager.RequestInActiveSequence(std::move(request));
}

void PreRegistrationManager::ClaimReward() {
  if (_claiming || !_unclaimedReward) return;
  _claiming = true;
  // Notes which delivery this claim pays. The reward itself stays in _unclaimedReward until it is
  // collected, so a save made while the popup is open still holds it and the next start offers it
  // again.
  _claimedDelivery = _delivery;
  std::weak_ptr<PreRegistrationManager*> self = _self;
  auto request = std::make_shared<app::ReceiveRewardPopupRequest>(
      *_unclaimedReward, foundation::CurrenciesEarnedReason::PreRegistrationReward, foundation::WarehouseSource::Gift,
      _properties, true,
      [self](const app::Reward&) {
        if (auto alive = self.lock()) (*alive)->OnCollected();
      },
      true, foundation::RewardHeaderTitleType::Default, std::nullopt);
  _popupManager.RequestInActiveSequence(std::move(request));
}

void PreRegistrationManager::OnCollected() {
  // Cleared on both paths, because ClaimReward returns at once while it is set and a reopened
  // message could not be claimed.
  _claiming = false;
  // Example: delivery 1 is being claimed when a product raises _delivery to 2. On collection 1
  // differs from 2, so the newer reward is kept and its message opens. Had nothing arrived, 1
  // equals 1 and the reward is cleared.
  if (_claimedDelivery == _delivery) {
    _unclaimedReward.reset();
    return;
  }
  OpenClaimRewardPopup();
}

persistence::StorageDictionary PreRegistrationManager::Serialize() {
  if (_unclaimedReward) {
    _storage.Set(UnclaimedRewardKey, _unclaimedReward->Serialize());
  } else {
    // _storage still has the key it was loaded with, so it must be removed, or the next start
    // would offer a collected reward again.
    _storage.Remove(UnclaimedRewardKey);
  }
  return _storage;
}

}  // namespace fernwake::economy
