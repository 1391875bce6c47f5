/*
 * Holds one reward in two amounts, multiplied and divided, with a flag that tells whether the
 * multiplication has been granted. The flag goes from false to true once and never back; watching
 * a video and multiplying without one both end in the same method, which sets it and tells the
 * listeners. All but the ads manager, the step log and the video source is saved, so a restored
 * reward remembers whether it was multiplied.
 */
#include "economy/rewards/video_multiplied_reward.h"

#include "app/device/record_reads.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::economy {

namespace {

constexpr std::string_view kOwner = "VideoMultipliedReward";

// The multiplier is used as a divisor, so zero can't be accepted, and a negative one would turn
// the reward's sign. With the fallback of 1 both amounts are equal.
foundation::decimal UsableMultiplier(const foundation::decimal& multiplier) {
  if (multiplier > foundation::decimal(0)) return multiplier;
  host::EngineLog::Error("[VideoMultipliedReward] The multiplier " + multiplier.ToString() +
                         " is not above 0; 1 is used.");
  return foundation::decimal(1);
}

app::Currency ReadCurrency(const persistence::StorageDictionary& storage, std::string_view key) {
  const std::optional<persistence::StorageDictionary> node = app::records::OptionalChild(storage, key, kOwner);
  // A missing node gives the invalid currency; a node that is there but lacks its fields gives the
  // invalid name with 0.
  if (!node) return app::Currency::Invalid();
  const std::string name = app::records::ReadText(*node, app::Currency::NameKey,
                                                  std::string(app::Currency::InvalidCurrency), kOwner);
  const int64_t value = app::records::Read<int64_t>(*node, app::Currency::ValueKey, int64_t{0}, kOwner);
  return app::Currency(name, value);
}

}  // namespace

VideoMultipliedReward::VideoMultipliedReward(app::BaseVideoAdsManager& videoAdsManager,
                                             app::GameEventSequenceManager& stepLog,
                                             app::Currency multipliedCurrency, foundation::decimal multiplier,
                                             foundation::VideoSource videoSource, bool isMultiplied)
    : _videoAdsManager(videoAdsManager),
      _stepLog(stepLog),
      _videoSource(videoSource),
      _multipliedCurrency(std::move(multipliedCurrency)),
      _multiplier(UsableMultiplier(multiplier)),
      _isMultiplied(isMultiplied) {
  // The caller passes the amount that is already multiplied, and the smaller one is derived from
  // it: 100 with a multiplier of 2 gives 50. The checked member is the divisor here, not the raw
  // parameter.
  _dividedCurrency = _multipliedCurrency / _multiplier;
}

// Both amounts are read back as they were saved; the divided one isn't computed again from the
// multiplier. A missing multiplier reads as 2 and a missing flag as not multiplied.
VideoMultipliedReward::VideoMultipliedReward(const persistence::StorageDictionary& storage,
                                             app::BaseVideoAdsManager& videoAdsManager,
                                             app::GameEventSequenceManager& stepLog,
                                             foundation::VideoSource videoSource)
    : _videoAdsManager(videoAdsManager),
      _stepLog(stepLog),
      _videoSource(videoSource),
      _multipliedCurrency(ReadCurrency(storage, MultipliedCurrencyKey)),
      _dividedCurrency(ReadCurrency(storage, DividedCurrencyKey)),
      _multiplier(UsableMultiplier(
          app::records::Read<foundation::decimal>(storage, MultiplierKey, foundation::decimal(2), kOwner))),
      _isMultiplied(app::records::Read<bool>(storage, IsMultipliedKey, false, kOwner)) {}

bool VideoMultipliedReward::CanMultiply() const { return !_isMultiplied && _videoAdsManager.IsReady(); }

void VideoMultipliedReward::MultiplyWithVideo(MultipliedCallback callback) {
  if (_isMultiplied) {
    // False tells the caller that this call multiplied nothing, although the reward is multiplied
    // already.
    if (callback) callback(false);
    return;
  }
  if (!_videoAdsManager.CanShowAd()) return;
  // The callback captures this object, so the reward must stay alive until the ad has reported its
  // result.
  _videoAdsManager.ShowAd(
      [this, callback = std::move(callback)](bool watched) {
        // Multiplying comes before the caller's callback, which therefore sees the new state. An
        // ad that wasn't watched to its reward leaves the flag alone, and the player can try
        // again.
        if (watched) MultiplyWithoutVideo(true);
        if (callback) callback(watched);
      },
      _videoSource, foundation::SecondarySource::Unknown);
}

void VideoMultipliedReward::MultiplyWithoutVideo(bool byUserInput) {
  if (_isMultiplied) return;
  // Set before the log and the event, so a handler that calls this method again returns at once
  // and the event is raised a single time.
  _isMultiplied = true;
  // The flag changes only what is logged; the multiplication and the event are the same either
  // way.
  if (byUserInput) _stepLog.LogDoubleReward(_videoSource);
  RewardMultipliedEvent.Raise();
}

persistence::StorageDictionary VideoMultipliedReward::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(MultipliedCurrencyKey, _multipliedCurrency.Serialize());
  storage.Set(DividedCurrencyKey, _dividedCurrency.Serialize());
  storage.Set(MultiplierKey, _multiplier);
  storage.Set(IsMultipliedKey, _isMultiplied);
  return storage;
}

std::string VideoMultipliedReward::ToString() const {
  // The last part asks the ads manager at the time of the call, so the text can differ between
  // calls while the reward stays the same.
  return "reward: " + Currency().ToString() + ", is multiplied: " + (_isMultiplied ? "True" : "False") +
         ", multiplier: " + _multiplier.ToString() + ", can multiply: " + (CanMultiply() ? "True" : "False");
}

}  // namespace fernwake::economy
