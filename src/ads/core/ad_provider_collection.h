#pragma once
// The providers of one ad type, as one ad budget reaches them: a small waterfall that shows the
// first ready provider through the pool and then reshuffles its order, so the next call may start
// with another.

#include <memory>
#include <vector>

#include "ads/core/ad_provider_pool.h"
#include "ads/core/ad_types.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"

namespace fernwake::ads {

class AdProviderCollection {
 public:
  AdProviderCollection(AdProviderPool& adProviderPool, AdType adType);
  AdProviderCollection(const AdProviderCollection&) = delete;
  AdProviderCollection& operator=(const AdProviderCollection&) = delete;

  // Any provider is ready.
  bool IsReady() const;
  // True when an ad began to show (the pool calls back later); otherwise the callback has got
  // false already.
  bool ShowAd(const AdWatchedCallback& callback, VideoSource source, SecondarySource secondarySource);

  const std::vector<IAdProvider*>& Providers() const { return _adProviders; }

  // Raised whenever one of the providers raises its availability event.
  host::Event<> AvailabilityChangedEvent;

 private:
  AdProviderPool& _adProviderPool;
  std::vector<IAdProvider*> _adProviders;
  std::vector<host::EventSubscription<IAdProvider*>> _subscriptions;
};

}  // namespace fernwake::ads
