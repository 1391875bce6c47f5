/*
 * Wraps a store product for the economy's consumers and hands it to the first consumer in the list
 * that accepts it.
 */
#include "shop/product_consumers.h"

#include <utility>

#include "app/rewards/reward.h"
#include "host/core/log.h"

namespace fernwake::shop {

StoreConsumableProduct::StoreConsumableProduct(std::shared_ptr<const app::FERNStoreProduct> product)
    : _product(std::move(product)) {}

std::optional<app::Reward> StoreConsumableProduct::ToReward(const app::BuildingPropertiesList& buildingList) const {
  return _product->ToReward(buildingList);
}

// The list holds plain pointers and deletes none of them, so the consumers must outlive this
// object.
ProductConsumers::ProductConsumers(std::vector<economy::IProductConsumer*> productConsumers)
    : _productConsumers(std::move(productConsumers)) {}

economy::IProductConsumer* ProductConsumers::GetProductConsumer(const economy::ConsumableProduct& product) const {
  // List order is priority: if two consumers accept a product, the earlier one gets it.
  for (economy::IProductConsumer* consumer : _productConsumers) {
    if (consumer != nullptr && consumer->ShouldConsumeProduct(product)) return consumer;
  }
  return nullptr;
}

bool ProductConsumers::Consume(const economy::ConsumableProduct& product,
                               const economy::IProductConsumer::ConsumedCallback& consumed) const {
  economy::IProductConsumer* consumer = GetProductConsumer(product);
  if (consumer == nullptr) {
    host::EngineLog::Error("Cannot find IProductConsumer for store product: " + product.Product().ToString());
    return false;
  }
  // The consumer's own result is passed on, so false does not only mean that none was found.
  return consumer->ConsumeProduct(product, consumed);
}

}  // namespace fernwake::shop
