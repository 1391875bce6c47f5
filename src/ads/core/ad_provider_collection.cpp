/*
 * Puts all providers of one ad type behind a single ready check and a single show call, taking the
 * list from the pool once, at construction. Every ShowAd that returns false has already answered
 * its callback.
 */
#include "ads/core/ad_provider_collection.h"

#include "foundation/collections/list_operations.h"
#include "host/core/log.h"

namespace fernwake::ads {

AdProviderCollection::AdProviderCollection(AdProviderPool& adProviderPool, AdType adType)
    : _adProviderPool(adProviderPool), _adProviders(adProviderPool.GetAdProviders(adType)) {
  for (IAdProvider* provider : _adProviders) {
    // The handler captures this, which is why the class can't be copied.
    _subscriptions.emplace_back(provider->AvailabilityChangedEvent(),
                                [this](IAdProvider*) { AvailabilityChangedEvent.Raise(); });
  }
}

bool AdProviderCollection::IsReady() const {
  for (const IAdProvider* provider : _adProviders)
    if (provider->IsReady()) return true;
  return false;
}

bool AdProviderCollection::ShowAd(const AdWatchedCallback& callback, VideoSource source,
                                  SecondarySource secondarySource) {
  if (IsReady()) {
    IAdProvider* chosen = nullptr;
    for (IAdProvider* provider : _adProviders) {
      if (provider->IsReady()) {
        chosen = provider;
        break;
      }
    }
    if (chosen) {
      // Shuffling reorders only the pointers, so chosen stays valid.
      foundation::ShuffleNonAlloc(_adProviders);
      if (_adProviderPool.ShowAd(*chosen, callback, source, secondarySource)) return true;
      host::EngineLog::Error("[AdProviderCollection] Failed to ShowAd for '" + ProviderClassName(*chosen) + "'");
    }
  }
  // The pool refuses without calling back, for instance while another ad shows, so the answer is
  // given here.
  if (callback) callback(false);
  return false;
}

}  // namespace fernwake::ads
