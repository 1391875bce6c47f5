#pragma once
// A provider group for tests: one rewarded-video provider whose caching fills or fails as told,
// and whose shown ads answer when the test says (now inside ShowAd, later, or never). It may also
// refuse to show. The consent is the test's own.

#include <optional>
#include <vector>

#include "ads/consent/ad_consent_manager.h"
#include "ads/core/ad_types.h"

namespace fernwake::ads::testing {

class FakeVideoProvider final : public IAdProvider {
 public:
  AdAvailabilityChangedEvent& AvailabilityChangedEvent() override { return availability; }
  ads::AdProviderType AdProviderType() const override { return ads::AdProviderType::AdMobVideo; }
  ads::AdState AdState() const override { return loaded ? AdState::Available : AdState::None; }
  bool IsReady() const override { return loaded; }
  bool ShowAd(VideoSource source, SecondarySource, AdWatchedCallback callback) override {
    ++shows;
    lastSource = source;
    if (refuses) return false;
    loaded = false;
    if (answerAtOnce) {
      callback(*answerAtOnce);
      return true;
    }
    pending.push_back(std::move(callback));
    return true;
  }
  // Answers the oldest ad still waiting.
  void Answer(bool success) {
    AdWatchedCallback callback = std::move(pending.front());
    pending.erase(pending.begin());
    callback(success);
  }
  void Load(bool value) {
    loaded = value;
    availability.Raise(this);
  }

  AdAvailabilityChangedEvent availability;
  bool loaded = false;
  bool refuses = false;
  std::optional<bool> answerAtOnce;
  int shows = 0;
  VideoSource lastSource = VideoSource::Unknown;
  std::vector<AdWatchedCallback> pending;
};

class FakeAdGroup final : public IAdProviderGroup {
 public:
  host::Routine Initialize() override { return InitializeSteps(this); }
  void Release() override { ++releases; }
  void UpdateConsent(bool hasConsent) override { consents.push_back(hasConsent); }
  bool TryGetAdProvider(AdType adType, IAdProvider*& adProvider) override {
    if (adType != AdType::Video || !hasVideo) return false;
    adProvider = &video;
    return true;
  }
  host::Routine StartCaching() override { return CacheSteps(this); }
  void ClearCache() override { video.Load(false); }
  bool HasCachedSuccessfully() const override { return video.loaded; }

  static host::Routine InitializeSteps(FakeAdGroup* self) {
    co_yield host::NextFrame{};
    ++self->initializations;
  }
  static host::Routine CacheSteps(FakeAdGroup* self) {
    ++self->cachingRuns;
    co_yield host::NextFrame{};
    if (self->fills && !self->video.loaded) self->video.Load(true);
  }

  FakeVideoProvider video;
  bool hasVideo = true;
  bool fills = true;
  int initializations = 0, cachingRuns = 0, releases = 0;
  std::vector<bool> consents;
};

// The consent as a test sets it; a change raises the manager's event.
class ScriptedConsent final : public IAdConsentRequester {
 public:
  bool HasConsent() const override { return consent; }
  bool CanManageConsent() const override { return false; }
  void RequestConsent(ConsentCallback callback) override {
    if (callback) callback(true);
  }
  void ManageConsent(ConsentCallback callback) override {
    if (callback) callback(false);
  }
  void Set(bool value) {
    consent = value;
    AdConsentManager::RaiseConsentChanged();
  }
  bool consent = true;
};

}  // namespace fernwake::ads::testing
