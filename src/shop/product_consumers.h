#pragma once
// Every bought store product is granted here: the consumers of each feature that sells products,
// in a fixed order, and the first that accepts a product (by its category) grants it.

#include <memory>
#include <vector>

#include "app/records/building_properties_list.h"
#include "app/shop/store_purchase.h"
#include "economy/rewards/product_consumer.h"

namespace fernwake::shop {

// A store product as the consumers take it.
class StoreConsumableProduct final : public economy::ConsumableProduct {
 public:
  explicit StoreConsumableProduct(std::shared_ptr<const app::FERNStoreProduct> product);
  app::StoreProductCategory Category() const override { return _product->Category; }
  std::string Title() const override { return _product->Title.empty() ? _product->ProductId : _product->Title; }
  int32_t CraneCount() const override { return _product->CraneCount; }
  std::optional<app::Reward> ToReward(const app::BuildingPropertiesList& buildingList) const override;
  const app::FERNStoreProduct& Product() const override { return *_product; }

 private:
  std::shared_ptr<const app::FERNStoreProduct> _product;
};

class ProductConsumers {
 public:
  // In the game's order (card packs, shop, special deals, cranes, content packs, the
  // pre-registration reward, event products); members not built are left out.
  explicit ProductConsumers(std::vector<economy::IProductConsumer*> productConsumers);

  // The first member that accepts the product; none when no member does.
  economy::IProductConsumer* GetProductConsumer(const economy::ConsumableProduct& product) const;
  // Hands the product to its consumer; false (logged) when nobody takes it or the consumer could
  // not start. The callback's true tells that the product has been granted.
  bool Consume(const economy::ConsumableProduct& product, const economy::IProductConsumer::ConsumedCallback& consumed) const;

 private:
  const std::vector<economy::IProductConsumer*> _productConsumers;
};

}  // namespace fernwake::shop
