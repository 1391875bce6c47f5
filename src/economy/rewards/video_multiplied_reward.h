#pragma once
// One currency that the player may multiply once by watching a rewarded video: the full
// (multiplied) amount, the plain amount derived from it, the factor and whether the multiplication
// happened. It pays nothing itself: its owner pays Currency() when the player collects.
//
// A factor of 0 or less (stored or given) would divide by zero; it is logged and taken as 1.

#include <functional>
#include <string>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/currency/currency.h"
#include "foundation/values/decimal.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

class VideoMultipliedReward {
 public:
  static constexpr std::string_view MultipliedCurrencyKey = "MultipliedCurrency";
  static constexpr std::string_view DividedCurrencyKey = "DividedCurrency";
  static constexpr std::string_view MultiplierKey = "Multiplier";
  static constexpr std::string_view IsMultipliedKey = "IsMultiplied";

  using MultipliedCallback = std::function<void(bool watched)>;

  VideoMultipliedReward(app::BaseVideoAdsManager& videoAdsManager, app::GameEventSequenceManager& stepLog,
                        app::Currency multipliedCurrency, foundation::decimal multiplier,
                        foundation::VideoSource videoSource, bool isMultiplied = false);
  // The stored form; the plain amount is read, not recomputed. Values of the wrong kind read as
  // their defaults (multiplier 2, not multiplied, the invalid currency) with a logged error.
  VideoMultipliedReward(const persistence::StorageDictionary& storage, app::BaseVideoAdsManager& videoAdsManager,
                        app::GameEventSequenceManager& stepLog, foundation::VideoSource videoSource);

  const app::Currency& MultipliedCurrency() const { return _multipliedCurrency; }
  const app::Currency& DividedCurrency() const { return _dividedCurrency; }
  const foundation::decimal& Multiplier() const { return _multiplier; }
  bool IsMultiplied() const { return _isMultiplied; }
  foundation::VideoSource VideoSource() const { return _videoSource; }
  // The budget whose video multiplies it.
  app::BaseVideoAdsManager& VideoAdsManager() const { return _videoAdsManager; }
  // The step log a multiplication by the player is logged to.
  app::GameEventSequenceManager& StepLog() const { return _stepLog; }
  // What to pay now.
  const app::Currency& Currency() const { return _isMultiplied ? _multipliedCurrency : _dividedCurrency; }

  // Not yet multiplied and a video is ready.
  bool CanMultiply() const;
  // Already multiplied: the callback gets false at once. Otherwise, when the budget can show an
  // ad, a video; a watched one multiplies, and the callback gets the watched flag. When the budget
  // cannot show an ad nothing happens.
  void MultiplyWithVideo(MultipliedCallback callback = {});
  // At most once; a multiplication the player asked for logs the "double_reward" step.
  void MultiplyWithoutVideo(bool byUserInput);

  persistence::StorageDictionary Serialize() const;
  std::string ToString() const;

  host::Event<> RewardMultipliedEvent;

 private:
  app::BaseVideoAdsManager& _videoAdsManager;
  app::GameEventSequenceManager& _stepLog;
  foundation::VideoSource _videoSource;
  app::Currency _multipliedCurrency;
  app::Currency _dividedCurrency;
  foundation::decimal _multiplier;
  bool _isMultiplied = false;
};

}  // namespace fernwake::economy
