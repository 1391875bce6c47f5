/*
 * Carries a purchase through callbacks from the billing answer to a confirmed transaction. New
 * purchases come through InitiatePurchase and OnPurchased, redelivered ones through
 * DeliverPendingPurchases, and both meet in Deliver, which hands the product to the consumers and
 * leaves the rest to OnConsumed. Shared state guards the path: the single purchase slot, the set
 * of transactions a consumer still holds, and the list waiting for a save. The owner must call
 * OnSaveWritten after a written save, since a fresh grant is confirmed only there.
 */
#include "shop/purchase_handler.h"

#include <utility>

#include "host/core/log.h"

namespace fernwake::shop {

namespace {

constexpr std::string_view Prefix = "[PurchaseHandler]: ";

void Run(const std::function<void()>& callback) {
  if (callback) callback();
}

void Run(const PurchaseHandler::Collected& callback, const app::StorePurchase& purchase) {
  if (callback) callback(purchase);
}

}  // namespace

// _self owns a small cell holding this pointer, and callbacks keep only a weak reference to it.
// Once the handler is destroyed, lock() fails and a late answer is dropped.
PurchaseHandler::PurchaseHandler(IAPStore& store, const ProductConsumers& consumers, economy::GameStats& gameStats,
                                 IGameSaver& saver)
    : _store(store), _consumers(consumers), _gameStats(gameStats), _saver(saver),
      _self(std::make_shared<PurchaseHandler*>(this)) {}

void PurchaseHandler::InitiatePurchase(const ProductPtr& product, std::function<void()> collected,
                                       std::function<void()> failed) {
  Collected told;
  // Only a callback that is set gets wrapped. Wrapping an empty one would give a non-empty
  // Collected that passes the check in Run and then throws.
  if (collected) told = [collected = std::move(collected)](const app::StorePurchase&) { collected(); };
  InitiatePurchase(product, std::move(told), std::move(failed));
}

void PurchaseHandler::InitiatePurchase(const ProductPtr& product, Collected collected, std::function<void()> failed) {
  if (!product) {
    host::EngineLog::Error(std::string(Prefix) + "No product to buy.");
    Run(failed);
    return;
  }
  if (_purchaseInFlight) {
    host::EngineLog::Warning(std::string(Prefix) + "A purchase is in flight; '" + product->ProductId +
                             "' is refused until it ends.");
    Run(failed);
    return;
  }
  // Taken before billing is called, so that an answer arriving inside Purchase itself can free the
  // slot; set afterwards, it would stay held.
  _purchaseInFlight = true;
  if (IPricePointsSource* gameApi = _store.GameApi()) gameApi->SendPurchaseIntent(product->ProductId);
  std::weak_ptr<PurchaseHandler*> self = _self;
  host::BillingService::Purchase(product->ProductId, [self, product, collected, failed](const host::BillingResult& result) {
    if (auto alive = self.lock()) (*alive)->OnPurchased(result, product, collected, failed);
  });
}

void PurchaseHandler::OnPurchased(const host::BillingResult& result, const ProductPtr& product,
                                  const Collected& collected, const std::function<void()>& failed) {
  // A success without a purchase counts as a failure, because there is no transaction to deliver.
  // The slot is freed before failed runs, so that callback may start another purchase at once.
  if (result.answer != host::BillingAnswer::Success || !result.purchase) {
    _purchaseInFlight = false;
    if (result.answer == host::BillingAnswer::Pending) {
      host::EngineLog::Log(std::string(Prefix) + "The payment for '" + product->ProductId +
                           "' is pending; it is delivered once paid.");
    } else {
      host::EngineLog::Log(std::string(Prefix) + "The purchase of '" + product->ProductId + "' ended: " +
                           std::string(host::BillingAnswerName(result.answer)) + ".");
    }
    Run(failed);
    return;
  }
  Deliver(*result.purchase, true, collected, failed);
}

void PurchaseHandler::Deliver(const host::BillingPurchase& purchase, bool bought, Collected collected,
                              std::function<void()> failed) {
  // Only a purchase of this run frees the slot; a redelivered one must not release a slot that
  // another purchase is holding.
  auto end = [this, bought, &failed] {
    if (bought) _purchaseInFlight = false;
    Run(failed);
  };
  if (_delivering.contains(purchase.transactionId)) {
    host::EngineLog::Warning(std::string(Prefix) + "The transaction " + purchase.transactionId +
                             " is being delivered already.");
    end();
    return;
  }
  if (_store.IsGranted(purchase.transactionId)) {
    // Granted in a save that was written: only the confirmation went missing.
    host::EngineLog::Log(std::string(Prefix) + "The transaction " + purchase.transactionId + " of '" +
                         purchase.identifier + "' was granted before; it is confirmed without a second grant.");
    host::BillingService::Confirm(purchase.transactionId);
    if (bought) _purchaseInFlight = false;
    // The caller still gets its success. For a product the store does not know, only ProductId is
    // filled in, so collected cannot count on the other fields.
    const IAPStore::ProductPtr known = _store.FindProduct(purchase.identifier);
    app::FERNStoreProduct granted = known ? *known : app::FERNStoreProduct{};
    if (!known) granted.ProductId = purchase.identifier;
    Run(collected, app::StorePurchase{std::move(granted), purchase.transactionId, {}});
    return;
  }
  IAPStore::ProductPtr product = _store.FindProduct(purchase.identifier);
  if (!product) {
    host::EngineLog::Error(std::string(Prefix) + "The store knows no product '" + purchase.identifier +
                           "'; the transaction " + purchase.transactionId + " stays unconfirmed.");
    end();
    return;
  }
  auto consumable = std::make_shared<StoreConsumableProduct>(product);
  // Marked before Consume, because a consumer may answer at once and OnConsumed ignores any
  // transaction that is not in the set.
  _delivering.insert(purchase.transactionId);
  std::weak_ptr<PurchaseHandler*> self = _self;
  const bool started = _consumers.Consume(
      *consumable, [self, consumable, purchase, bought, product, collected, failed](bool granted) {
        if (auto alive = self.lock()) (*alive)->OnConsumed(granted, purchase, bought, product, collected, failed);
      });
  // The mark is taken back, or a later delivery in this run would be turned away as already under
  // way.
  if (!started) {
    _delivering.erase(purchase.transactionId);
    host::EngineLog::Error(std::string(Prefix) + "'" + purchase.identifier + "' could not be granted; the transaction " +
                           purchase.transactionId + " stays unconfirmed.");
    end();
  }
}

void PurchaseHandler::OnConsumed(bool granted, const host::BillingPurchase& purchase, bool bought,
                                 const ProductPtr& product, const Collected& collected,
                                 const std::function<void()>& failed) {
  // An answer counts once: a repeated callback finds the mark gone and cannot record the grant
  // again.
  if (!_delivering.contains(purchase.transactionId)) return;
  _delivering.erase(purchase.transactionId);
  if (bought) _purchaseInFlight = false;
  if (!granted) {
    host::EngineLog::Error(std::string(Prefix) + "'" + purchase.identifier + "' was not granted; the transaction " +
                           purchase.transactionId + " stays unconfirmed.");
    Run(failed);
    return;
  }
  // The record must be in the store before SaveNow so that the save contains it, and the id must
  // be in the waiting list by then so that a save written inside that call already confirms it.
  _store.RecordGranted(purchase.transactionId);
  const app::StorePurchase grantedPurchase{*product, purchase.transactionId, {}};
  _gameStats.IAP().IAPConsumed(grantedPurchase);
  _awaitingConfirmation.push_back(purchase.transactionId);
  host::EngineLog::Log(std::string(Prefix) + "Granted '" + purchase.identifier + "' (transaction " +
                       purchase.transactionId + "); saving before it is confirmed.");
  _saver.SaveNow();
  PurchaseGrantedEvent.Raise(grantedPurchase);
  Run(collected, grantedPurchase);
}

void PurchaseHandler::DeliverPendingPurchases() {
  const std::vector<host::BillingPurchase> pending = host::BillingService::PendingPurchases();
  if (!pending.empty()) {
    host::EngineLog::Log(std::string(Prefix) + "Delivering " + std::to_string(pending.size()) +
                         " pending purchases again.");
  }
  for (const host::BillingPurchase& purchase : pending) {
    // A purchase awaiting its first save is settled by that save.
    bool awaiting = false;
    // RecordGranted has already marked such a transaction, so Deliver would take it for one in a
    // written save and confirm it too early.
    for (const std::string& id : _awaitingConfirmation) awaiting = awaiting || id == purchase.transactionId;
    if (awaiting) continue;
    Deliver(purchase, false, nullptr, nullptr);
  }
}

void PurchaseHandler::OnSaveWritten() {
  // The list is emptied before the first Confirm, so an id added by a grant during the loop waits
  // for the next save.
  std::vector<std::string> written = std::move(_awaitingConfirmation);
  _awaitingConfirmation.clear();
  for (const std::string& transactionId : written) host::BillingService::Confirm(transactionId);
}

}  // namespace fernwake::shop
