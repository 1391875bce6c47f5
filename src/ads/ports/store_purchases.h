#pragma once
// What the interstitials need of the in-app store: word of every purchase the store grants, so
// that they keep quiet for a while after one. The composition root raises it once per transaction
// the purchase flow grants (never for a transaction a later start delivers again); a game without
// a store never raises it.

#include "app/shop/store_purchase.h"
#include "host/core/event.h"

namespace fernwake::ads {

class IStorePurchases {
 public:
  virtual ~IStorePurchases() = default;

  host::Event<const app::FERNStoreProduct&> PurchaseSuccessEvent;
};

}  // namespace fernwake::ads
