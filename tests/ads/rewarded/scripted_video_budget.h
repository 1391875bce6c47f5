#pragma once
// A rewarded-video budget whose answers the caller scripts: ready or not, whether the player has
// its level, the confirmation questions it was asked, and the videos playing until answered. At
// most one video plays at a time; a show while one plays answers false at once, as the real
// budget does while its ad runs.

#include <deque>
#include <memory>

#include "app/ads/ads_manager.h"

namespace fernwake::ads::testing {

class ScriptedVideoBudget final : public app::BaseVideoAdsManager {
 public:
  struct Confirmation {
    AdWatchedDelegate callback;
    foundation::VideoSource source;
    app::Currency reward;
  };

  bool IsReady() const override { return ready && pending.empty(); }
  bool CanShowAd() const override { return canShow; }
  void ShowAd(AdWatchedDelegate callback, foundation::VideoSource source, foundation::SecondarySource) override {
    if (!IsReady()) {
      if (callback) callback(false);
      return;
    }
    ++shows;
    lastSource = source;
    pending.push_back(std::move(callback));
    AvailabilityChangedEvent.Raise();
  }
  void ShowAdWithConfirmation(AdWatchedDelegate callback, foundation::VideoSource source,
                              foundation::SecondarySource, const std::shared_ptr<app::PopupSequence>&,
                              app::Currency reward) override {
    if (!canShow) return;
    confirmations.push_back({std::move(callback), source, std::move(reward)});
  }
  float RemainingSecondsUntilNextVideo() const override { return 0; }

  // The player confirms the oldest open question: the video starts (or answers false at once when
  // the budget is not ready).
  void Confirm() {
    Confirmation confirmation = std::move(confirmations.front());
    confirmations.pop_front();
    ShowAd(std::move(confirmation.callback), confirmation.source, foundation::SecondarySource::Unknown);
  }
  // The oldest video playing ends, watched or not.
  void Answer(bool watched) {
    AdWatchedDelegate callback = std::move(pending.front());
    pending.pop_front();
    AvailabilityChangedEvent.Raise();
    if (callback) callback(watched);
  }
  void SetReady(bool value) {
    ready = value;
    AvailabilityChangedEvent.Raise();
  }

  bool ready = true;
  bool canShow = true;
  int shows = 0;
  foundation::VideoSource lastSource{};
  std::deque<Confirmation> confirmations;
  std::deque<AdWatchedDelegate> pending;
};

}  // namespace fernwake::ads::testing
