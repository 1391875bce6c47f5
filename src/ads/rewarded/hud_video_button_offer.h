#pragma once
// One offer of the HUD's video button: a currency reward for watching a rewarded video of the
// first video budget, until its expiry on the trusted clock or until the reward is collected.
//
// A tap plays the video after the budget's confirmation. The first answer that the video was
// watched claims the offer and requests its reward popup; later taps, and a second answer, are
// ignored, so one offer never pays twice. A tap while the offer is not visible (expired, or no
// video ready, as while a video plays) does nothing either.
//
// Saved as "Reward" (a stored currency) and "ExpireTime".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ads/ads_manager.h"
#include "app/ads/hud_video_button.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/records/hud_video_button_properties.h"
#include "foundation/collections/random_provider.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::ads {

class HUDVideoButtonOffer final : public app::IHUDVideoButtonOffer, public persistence::IStorable {
 public:
  static constexpr const char* RewardKey = "Reward";
  static constexpr const char* ExpireTimeKey = "ExpireTime";

  // What an offer needs of the game; all of it outlives the offer. `saveNow` (may be empty) runs
  // right after the reward was collected, so a kill then cannot pay it again.
  struct Services {
    app::BaseVideoAdsManager& videoAdsManager;
    app::PopupManager& popupManager;
    const app::Properties& properties;
    std::function<void()> saveNow;
    foundation::IRandomProvider* random = nullptr;
  };

  // The entry's currency with an amount from the minimum (included) to the maximum (excluded);
  // equal bounds give the minimum. Expires `showDurationSeconds` from the trusted now.
  static std::unique_ptr<HUDVideoButtonOffer> CreateNew(const Services& services,
                                                        const app::HUDVideoButtonRewardProperties& reward,
                                                        double showDurationSeconds);
  static std::unique_ptr<HUDVideoButtonOffer> CreateNew(const Services& services, const std::string& currencyName,
                                                        int32_t minimumAmount, int32_t maximumAmount,
                                                        double showDurationSeconds);
  // A missing "ExpireTime" reads as the trusted now; a value of the wrong kind throws
  // persistence::StorageError.
  static std::unique_ptr<HUDVideoButtonOffer> CreateFromStorage(persistence::StorageDictionary storage,
                                                                const Services& services);

  ~HUDVideoButtonOffer() override;
  HUDVideoButtonOffer(const HUDVideoButtonOffer&) = delete;
  HUDVideoButtonOffer& operator=(const HUDVideoButtonOffer&) = delete;

  // Stops listening to the video budget.
  void Release();

  app::Currency Reward() const override { return _reward; }
  foundation::DateTime StartTime() const override { return _startTime; }
  foundation::DateTime ExpireTime() const override { return _expireTime; }
  // Collected, or the expiry is past.
  bool HasExpired() const;
  bool IsVisible() const override;
  void WatchVideo() override;
  bool IsCollected() const { return _isCollected; }
  // A watched video granted the reward; its popup may still wait.
  bool IsClaimed() const { return _isClaimed; }

  persistence::StorageDictionary Serialize() const override;

  host::Event<HUDVideoButtonOffer*> RewardCollectedEvent;

 private:
  HUDVideoButtonOffer(persistence::StorageDictionary storage, const Services& services, app::Currency reward,
                      foundation::DateTime expireTime);
  void OnVideoWatched(bool success);
  void OnRewardCollected();

  persistence::StorageDictionary _storage;
  Services _services;
  app::Currency _reward;
  foundation::DateTime _startTime;
  foundation::DateTime _expireTime;
  bool _isClaimed = false;
  bool _isCollected = false;
  host::EventSubscription<> _availabilityChanged;
  std::shared_ptr<HUDVideoButtonOffer*> _self = std::make_shared<HUDVideoButtonOffer*>(this);
};

}  // namespace fernwake::ads
