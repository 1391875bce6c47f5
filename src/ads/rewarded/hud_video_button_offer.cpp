/*
 * Carries one video reward from its making to its payout. A new offer draws an amount and fixes an
 * absolute expiry; a stored one takes both from its node. WatchVideo gives the ads manager a
 * callback whose success claims the offer and requests a popup, and the popup's callback marks the
 * offer collected, raises the event and then saves. Both callbacks hold the offer weakly, since it
 * may be gone before they run.
 */
#include "ads/rewarded/hud_video_button_offer.h"

#include <utility>

#include "app/popups/reward_popup_requests.h"
#include "app/telemetry/telemetry.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::ads {

using foundation::DateTime;

std::unique_ptr<HUDVideoButtonOffer> HUDVideoButtonOffer::CreateNew(const Services& services,
                                                                    const app::HUDVideoButtonRewardProperties& reward,
                                                                    double showDurationSeconds) {
  return CreateNew(services, reward.CurrencyType(), reward.MinimumAmount(), reward.MaximumAmount(),
                   showDurationSeconds);
}

std::unique_ptr<HUDVideoButtonOffer> HUDVideoButtonOffer::CreateNew(const Services& services,
                                                                    const std::string& currencyName,
                                                                    int32_t minimumAmount, int32_t maximumAmount,
                                                                    double showDurationSeconds) {
  int32_t amount = minimumAmount;
  // Bounds of 5 and 8 give 5, 6 or 7. A maximum below the minimum skips the draw too and pays the
  // minimum, so Range never gets an empty span.
  if (maximumAmount > minimumAmount)
    amount = foundation::ResolveRandomProvider(services.random).Range(minimumAmount, maximumAmount);
  const DateTime expireTime = foundation::TrustedClock::UtcNow().AddSeconds(showDurationSeconds);
  return std::unique_ptr<HUDVideoButtonOffer>(new HUDVideoButtonOffer(
      persistence::StorageDictionary{}, services, app::Currency(currencyName, amount), expireTime));
}

std::unique_ptr<HUDVideoButtonOffer> HUDVideoButtonOffer::CreateFromStorage(persistence::StorageDictionary storage,
                                                                            const Services& services) {
  app::Currency reward = storage.GetCurrency<app::Currency>(RewardKey);
  // Both values are read before the node is moved into the offer. An offer without a stored expiry
  // counts as expired as soon as the clock moves on.
  const DateTime expireTime = storage.GetDateTime(ExpireTimeKey, foundation::TrustedClock::UtcNow());
  return std::unique_ptr<HUDVideoButtonOffer>(
      new HUDVideoButtonOffer(std::move(storage), services, std::move(reward), expireTime));
}

HUDVideoButtonOffer::HUDVideoButtonOffer(persistence::StorageDictionary storage, const Services& services,
                                         app::Currency reward, DateTime expireTime)
    : _storage(std::move(storage)),
      _services(services),
      _reward(std::move(reward)),
      _startTime(foundation::TrustedClock::UtcNow()),
      _expireTime(expireTime) {
  // The handler holds a plain this, so Release must drop the subscription before the offer is
  // gone. Passing the expiry raises nothing here; listeners hear of it at the next change of
  // availability.
  _availabilityChanged = host::EventSubscription<>::WhileAlive(
      _services.videoAdsManager.Lifetime(), _services.videoAdsManager.AvailabilityChangedEvent,
      [this] { IsVisibleChangedEvent.Raise(IsVisible()); });
}

HUDVideoButtonOffer::~HUDVideoButtonOffer() { Release(); }

void HUDVideoButtonOffer::Release() { _availabilityChanged.Reset(); }

bool HUDVideoButtonOffer::HasExpired() const {
  // The comparison is strict: at the exact moment of expiry the offer still stands.
  return _isCollected || _expireTime < foundation::TrustedClock::UtcNow();
}

bool HUDVideoButtonOffer::IsVisible() const { return !HasExpired() && _services.videoAdsManager.IsReady(); }

void HUDVideoButtonOffer::WatchVideo() {
  if (_isCollected || _isClaimed || !IsVisible()) return;
  app::Analytics::HUDVideoButtonClicked();
  std::weak_ptr<HUDVideoButtonOffer*> self = _self;
  _services.videoAdsManager.ShowAdWithConfirmation(
      [self](bool success) {
        if (auto offer = self.lock()) (*offer)->OnVideoWatched(success);
      },
      foundation::VideoSource::HUDVideoButton, foundation::SecondarySource::Unknown, nullptr, _reward);
}

void HUDVideoButtonOffer::OnVideoWatched(bool success) {
  // Only the first watched video of an offer pays: a second confirmation may have been accepted
  // while the first video's reward popup waited.
  if (!success || _isClaimed || _isCollected) return;
  // Set before the popup is requested, so a second success finds the offer claimed however long
  // the popup waits.
  _isClaimed = true;
  std::weak_ptr<HUDVideoButtonOffer*> self = _self;
  _services.popupManager.RequestSinglePopup(std::make_shared<app::ReceiveRewardPopupRequest>(
      app::Reward(_reward), foundation::CurrenciesEarnedReason::HUDVideoButton,
      foundation::WarehouseSource::HUDVideoButton, _services.properties, false,
      // The save follows even when the offer expired while its popup waited: the reward is paid.
      [self, saveNow = _services.saveNow](const app::Reward&) {
        // Collecting comes before saving, so the save sees whatever the event's listeners changed.
        // saveNow is the lambda's own copy and works without the offer.
        if (auto offer = self.lock()) (*offer)->OnRewardCollected();
        if (saveNow) saveNow();
      },
      true));
}

void HUDVideoButtonOffer::OnRewardCollected() {
  // Set before the event, so listeners already see HasExpired return true.
  _isCollected = true;
  RewardCollectedEvent.Raise(this);
}

persistence::StorageDictionary HUDVideoButtonOffer::Serialize() const {
  // Starting from the stored node keeps entries other than the two written here.
  persistence::StorageDictionary node = _storage;
  node.Set(RewardKey, _reward.Serialize());
  node.Set(ExpireTimeKey, _expireTime);
  return node;
}

}  // namespace fernwake::ads
