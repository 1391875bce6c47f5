#pragma once
// The purchase flow: buys a product from the billing service, hands the bought product to the
// product consumers, and settles the transaction so that a purchase is granted exactly once. After
// the consumer's true the transaction is recorded as granted in the store's save node, the game is
// saved at once, and only once that save is written is the purchase confirmed to billing. A
// purchase billing delivers again (at start-up) whose transaction the save already records is
// confirmed without a second grant. A purchase that starts is told to the game API, when the store
// has its source. No consumer, a refusal or a false answer leaves the
// transaction unconfirmed, and billing delivers it again at the next start.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/stats/game_stats.h"
#include "foundation/collections/ordered_map.h"
#include "host/billing/billing_service.h"
#include "host/core/event.h"
#include "shop/iap_store.h"
#include "shop/product_consumers.h"

namespace fernwake::shop {

// Saves the game now; the owner tells the handler when a save has been written (OnSaveWritten).
class IGameSaver {
 public:
  virtual ~IGameSaver() = default;
  virtual void SaveNow() = 0;
};

class PurchaseHandler {
 public:
  using ProductPtr = std::shared_ptr<const app::FERNStoreProduct>;
  // Told the granted purchase: the product as the store knows it and the transaction.
  using Collected = std::function<void(const app::StorePurchase& purchase)>;

  // Everything must outlive the handler.
  PurchaseHandler(IAPStore& store, const ProductConsumers& consumers, economy::GameStats& gameStats, IGameSaver& saver);
  PurchaseHandler(const PurchaseHandler&) = delete;
  PurchaseHandler& operator=(const PurchaseHandler&) = delete;

  // Buys the product. Collected runs once it is granted; failed when it is cancelled, fails, is
  // pending, cannot be granted, or while another purchase is in flight (one at a time, so that a
  // button pressed twice never buys twice).
  void InitiatePurchase(const ProductPtr& product, std::function<void()> collected, std::function<void()> failed);
  // The same, handing the granted purchase to the collected callback.
  void InitiatePurchase(const ProductPtr& product, Collected collected, std::function<void()> failed);
  // Delivers every purchase billing holds unconfirmed (once the game exists and saves).
  void DeliverPendingPurchases();
  // A save has been written: the granted transactions it holds are confirmed to billing.
  void OnSaveWritten();

  bool PurchaseInFlight() const { return _purchaseInFlight; }

  // Raised once per transaction granted in this run, after its save was asked for; a transaction
  // the save already records (delivered again at a start) raises nothing.
  host::Event<const app::StorePurchase&> PurchaseGrantedEvent;

 private:
  void OnPurchased(const host::BillingResult& result, const ProductPtr& product, const Collected& collected,
                   const std::function<void()>& failed);
  // `bought`: a purchase of this run, which holds the one purchase slot until it ends.
  void Deliver(const host::BillingPurchase& purchase, bool bought, Collected collected, std::function<void()> failed);
  void OnConsumed(bool granted, const host::BillingPurchase& purchase, bool bought, const ProductPtr& product,
                  const Collected& collected, const std::function<void()>& failed);

  IAPStore& _store;
  const ProductConsumers& _consumers;
  economy::GameStats& _gameStats;
  IGameSaver& _saver;
  bool _purchaseInFlight = false;
  // Handed to a consumer and not yet answered.
  OrderedSet<std::string> _delivering;
  // Granted and recorded, waiting for a written save.
  std::vector<std::string> _awaitingConfirmation;
  std::shared_ptr<PurchaseHandler*> _self;
};

}  // namespace fernwake::shop
