#pragma once
// The shared ad vocabulary: the kinds of full-screen ads, the state of one ad and of one provider
// group, the provider kinds (named in breadcrumbs), and the two provider seams: one provider of one
// ad type, and a group of providers over one ads SDK. Stored values are the enumerations' integers.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/routines/routine.h"

namespace fernwake::ads {

using foundation::SecondarySource;
using foundation::VideoSource;

enum class AdType : int32_t { Video = 0, Interstitial = 1, RewardedInterstitial = 2, AppOpen = 3 };
enum class AdState : int32_t { None = 0, Requesting = 1, Available = 2, Showing = 3 };
enum class AdProviderState : int32_t { None = 0, Initializing = 1, Initialized = 2, Errored = 3 };
// Vungle and EditorProvider have no provider in this game; the names still go into breadcrumbs.
enum class AdProviderType : int32_t {
  AdMobInterstitial = 0,
  AdMobVideo = 1,
  Vungle = 2,
  AdMobRewardedInterstitial = 3,
  AdMobAppOpenAds = 4,
  EditorProvider = 5,
};

std::string_view AdTypeName(AdType type);
std::string_view AdProviderTypeName(AdProviderType type);

// Told once whether the ad was watched.
using AdWatchedCallback = std::function<void(bool success)>;

class IAdProvider;
// (the provider whose availability may have changed).
using AdAvailabilityChangedEvent = host::Event<IAdProvider*>;

class IAdProvider {
 public:
  virtual ~IAdProvider() = default;
  virtual AdAvailabilityChangedEvent& AvailabilityChangedEvent() = 0;
  virtual ads::AdProviderType AdProviderType() const = 0;
  virtual ads::AdState AdState() const = 0;
  // A loaded ad can be shown now.
  virtual bool IsReady() const = 0;
  // True when an ad began to show; the callback then reports once, later, whether it was watched.
  virtual bool ShowAd(VideoSource videoSource, SecondarySource secondarySource, AdWatchedCallback callback) = 0;
};

class IAdProviderGroup {
 public:
  virtual ~IAdProviderGroup() = default;
  // Ends when the group is ready or has failed.
  virtual host::Routine Initialize() = 0;
  virtual void Release() = 0;
  virtual void UpdateConsent(bool hasConsent) = 0;
  // The group's provider of the type, if it has one.
  virtual bool TryGetAdProvider(AdType adType, IAdProvider*& adProvider) = 0;
  // Loads ads into every provider.
  virtual host::Routine StartCaching() = 0;
  virtual void ClearCache() = 0;
  virtual bool HasCachedSuccessfully() const = 0;
};

// The class name of a provider, without its namespace, for the logs.
std::string ProviderClassName(const IAdProvider& provider);

}  // namespace fernwake::ads
