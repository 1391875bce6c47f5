/*
 * Holds the event tokens and one process-wide pointer to the asset initialized last, which
 * Instance() returns. The pointer does not own the asset.
 */
#include "analytics/attribution/adjust_event_ids_asset_collection.h"

#include <utility>

namespace fernwake::analytics {
namespace {
const AdjustEventIdsAssetCollection*& Current() {
  static const AdjustEventIdsAssetCollection* instance = nullptr;
  return instance;
}
}  // namespace

AdjustEventIdsAssetCollection::AdjustEventIdsAssetCollection(AdjustPlatformIds levelUpEventIds,
                                                             AdjustPlatformIds iapValidatedIds,
                                                             AdjustPlatformIds installIdEventId)
    : _levelUpEventIds(std::move(levelUpEventIds)),
      _iapValidatedIds(std::move(iapValidatedIds)),
      _installIdEventId(std::move(installIdEventId)) {}

// Clears the pointer only if it is this asset's, so destroying an older one leaves a newer
// instance in place.
AdjustEventIdsAssetCollection::~AdjustEventIdsAssetCollection() {
  // A gone asset must not be read through the instance.
  if (Current() == this) Current() = nullptr;
}

// A later call replaces the earlier asset, which does not come back when the later one is
// destroyed.
void AdjustEventIdsAssetCollection::Initialize() { Current() = this; }

const AdjustEventIdsAssetCollection* AdjustEventIdsAssetCollection::Instance() { return Current(); }

}  // namespace fernwake::analytics
