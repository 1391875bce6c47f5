#pragma once
// What the tutorials use of the interstitial ads: while a tutorial runs the tutorial manager asks
// that none be shown. The ads subsystem implements it. Until it lands no interstitial is ever
// shown, so the game's form (NoInterstitialAds) keeps no request.

namespace fernwake::tutorials {

class IInterstitialAdsManager {
 public:
  virtual ~IInterstitialAdsManager() = default;
  // Adds the requester to the disable requests unless it is there already; no interstitial shows
  // while any request is held.
  virtual void PushDisableInterstitialsRequest(const void* requester) = 0;
  // Removes the requester's request; nothing when it holds none.
  virtual void PopDisableInterstitialsRequest(const void* requester) = 0;
};

// The ads' absence: no interstitial is ever shown, so holding them back changes nothing.
class NoInterstitialAds final : public IInterstitialAdsManager {
 public:
  void PushDisableInterstitialsRequest(const void*) override {}
  void PopDisableInterstitialsRequest(const void*) override {}
};

}  // namespace fernwake::tutorials
