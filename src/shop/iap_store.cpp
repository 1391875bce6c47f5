/*
 * Merges price-point texts and billing data into one map of shared products and answers queries
 * from it. A text passes through ApplyPricePoints into Apply, and ApplyBillingProducts then writes
 * the platform's prices over the result. Queries filter that map by availability and predicate,
 * and rank matches with CompareTo. The set of granted transactions is separate: the constructor
 * loads it, and Serialize writes it back.
 */
#include "shop/iap_store.h"

#include <algorithm>
#include <utility>

#include "host/billing/billing_service.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "shop/price_points_parser.h"

namespace fernwake::shop {

namespace {

constexpr std::string_view Prefix = "[IAPStore]: ";

}  // namespace

IAPStore::IAPStore(persistence::StorageDictionary storage, IPricePointsSource* gameApi)
    : _storage(std::move(storage)), _gameApi(gameApi), _self(std::make_shared<IAPStore*>(this)) {
  try {
    for (std::string& id : _storage.GetList<std::string>(GrantedTransactionsKey)) _grantedTransactions.insert(std::move(id));
  } catch (const persistence::StorageError& e) {
    host::EngineLog::Error(std::string(Prefix) + "The granted transactions could not be read (" + e.what() +
                           "); none is known as granted.");
    _grantedTransactions.clear();
  }
}

void IAPStore::Initialize() {
  const std::optional<std::string> text = host::Resources::LoadText(DefaultPricePointsResource);
  if (text) {
    ApplyPricePoints(*text, std::string("the resource text '") + DefaultPricePointsResource + "'");
  } else {
    host::EngineLog::Error(std::string(Prefix) + "The resource text '" + DefaultPricePointsResource + "' is missing.");
  }
  if (_gameApi != nullptr) {
    // The answer may arrive after the store is gone. The callback therefore holds only a weak
    // handle to _self, which expires with the store, and a late answer is dropped.
    std::weak_ptr<IAPStore*> self = _self;
    _gameApi->RequestPricePoints([self](std::optional<std::string> answer) {
      if (auto alive = self.lock()) (*alive)->OnGameApiPricePoints(std::move(answer));
    });
  } else {
    host::EngineLog::Log(std::string(Prefix) + "No game API source of price points in this build; the resource "
                                                 "text stands.");
  }
  // Runs last so that billing overrides the texts. If the source answered during the request,
  // _billingApplied was still false and this call does the work; an answer that comes later finds
  // it true and reapplies billing from ApplyPricePoints.
  ApplyBillingProducts();
}

void IAPStore::OnGameApiPricePoints(std::optional<std::string> text) {
  if (!text) {
    host::EngineLog::Warning(std::string(Prefix) + "The game API's " + IPricePointsSource::Action +
                             " failed; the products stay as they were.");
    return;
  }
  ApplyPricePoints(*text, std::string("the game API's ") + IPricePointsSource::Action);
}

bool IAPStore::ApplyPricePoints(std::string_view text, std::string_view source) {
  std::vector<persistence::StorageDictionary> products;
  int32_t version = -1;
  if (!PricePointsParser::TryReadProducts(text, products, version)) {
    // The error changes only while the store is empty. A bad text after a good one leaves
    // LoadingError() at None, because the earlier products are still usable.
    if (_products.empty()) _loadingError = IAPStoreError::NoProducts;
    host::EngineLog::Error(std::string(Prefix) + "The price points of " + std::string(source) +
                           " are rejected; the store keeps its " + std::to_string(_products.size()) + " products.");
    return false;
  }
  // Counted before the move below gives the list away. It is the size of the text, not of the
  // growth: 3 products, 2 of them already known to a store of 10, log 3 loaded and 11 held.
  const size_t count = products.size();
  Apply(std::move(products));
  // A new text resets prices and availability: the platform's store has the last word.
  if (_billingApplied) ApplyBillingProducts();
  host::EngineLog::Log(std::string(Prefix) + "Loaded " + std::to_string(count) + " products (version " +
                       std::to_string(version) + ") from " + std::string(source) + "; the store holds " +
                       std::to_string(_products.size()) + ".");
  // Once billing has been applied, ApplyBillingProducts has just raised this event too, so
  // listeners hear a late text twice and must tolerate the repeat.
  InitializedEvent.Raise();
  return true;
}

// Adds or overwrites, and never removes: a product that a newer text leaves out stays in the store
// with its old values.
void IAPStore::Apply(std::vector<persistence::StorageDictionary> products) {
  for (const persistence::StorageDictionary& storage : products) {
    app::FERNStoreProduct updated(storage);
    auto found = _products.find(updated.ProductId);
    if (found != _products.end()) {
      *found->second = std::move(updated);
    } else {
      // The key is copied out first because the order in which call arguments are evaluated is not
      // fixed; reading ProductId beside the move of updated could yield a moved-from string.
      std::string id = updated.ProductId;
      _products.insert_or_assign(std::move(id), std::make_shared<app::FERNStoreProduct>(std::move(updated)));
    }
  }
  _loadingError = _products.empty() ? IAPStoreError::NoProducts : IAPStoreError::None;
}

void IAPStore::ApplyBillingProducts() {
  _billingApplied = true;
  int available = 0;
  for (auto& entry : _products) {
    app::FERNStoreProduct& product = *entry.second;
    const host::BillingProduct* billing = host::BillingService::FindProduct(product.ProductId);
    // A billing price that does not parse is treated like a product billing does not sell: it
    // becomes unavailable and its price fields keep their last values.
    std::optional<foundation::decimal> price = billing ? foundation::decimal::Parse(billing->price) : std::nullopt;
    if (billing == nullptr || !price) {
      product.Available = false;
      continue;
    }
    product.FormattedPrice = billing->formattedPrice;
    product.Price = *price;
    product.CurrencyCode = billing->currencyCode;
    // Billing only takes availability away. A product the text marks unavailable gets its
    // localized price here but stays unavailable and is not counted.
    if (product.Available) ++available;
  }
  host::EngineLog::Log(std::string(Prefix) + "Billing prices applied: " + std::to_string(available) + " of " +
                       std::to_string(_products.size()) + " products available.");
  InitializedEvent.Raise();
}

IAPStore::ProductPtr IAPStore::FindProduct(std::string_view identifier) const {
  auto found = _products.find(std::string(identifier));
  return found == _products.end() ? nullptr : found->second;
}

std::vector<IAPStore::ProductPtr> IAPStore::GetProducts(const Predicate& predicate, bool includeUnavailable) const {
  std::vector<ProductPtr> matching;
  for (const auto& entry : _products) {
    const app::FERNStoreProduct& product = *entry.second;
    if (!includeUnavailable && !product.Available) continue;
    if (predicate && !predicate(product)) continue;
    matching.push_back(entry.second);
  }
  // The sort is stable, so products that compare equal keep their map order.
  std::stable_sort(matching.begin(), matching.end(),
                   [](const ProductPtr& a, const ProductPtr& b) { return a->CompareTo(*b) < 0; });
  return matching;
}

IAPStore::ProductPtr IAPStore::FindProductPtr(const Predicate& predicate, bool includeUnavailable) const {
  // The first in the product order, without sorting all of them.
  ProductPtr best;
  for (const auto& entry : _products) {
    const app::FERNStoreProduct& product = *entry.second;
    if (!includeUnavailable && !product.Available) continue;
    if (predicate && !predicate(product)) continue;
    // The strict comparison keeps the earlier of two equal products, which matches the stable sort
    // in GetProducts; with <= the two methods could disagree on which product is first.
    if (!best || product.CompareTo(*best) < 0) best = entry.second;
  }
  return best;
}

std::vector<app::FERNStoreProduct> IAPStore::AvailableProducts() const {
  std::vector<app::FERNStoreProduct> available;
  for (const ProductPtr& product : GetProducts(nullptr, false)) available.push_back(*product);
  return available;
}

// Returns a copy, as AvailableProducts does, so later price changes do not reach it, unlike the
// shared pointers from FindProductPtr.
std::optional<app::FERNStoreProduct> IAPStore::FindProduct(const ProductPredicate& predicate,
                                                           bool includeUnavailableProducts) const {
  ProductPtr found = FindProductPtr(predicate, includeUnavailableProducts);
  if (!found) return std::nullopt;
  return *found;
}

bool IAPStore::IsGranted(const std::string& transactionId) const { return _grantedTransactions.contains(transactionId); }

// Changes only the set in memory, where a repeated id has no effect; the id enters the save node
// at the next Serialize.
void IAPStore::RecordGranted(const std::string& transactionId) { _grantedTransactions.insert(transactionId); }

persistence::StorageDictionary IAPStore::Serialize() {
  std::vector<std::string> granted(_grantedTransactions.begin(), _grantedTransactions.end());
  _storage.Set(GrantedTransactionsKey, granted);
  return _storage;
}

}  // namespace fernwake::shop
