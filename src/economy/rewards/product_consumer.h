#pragma once
// What the store delivers to the economy: a product of a category that converts into a reward,
// and the consumers that take products of their kind. The store subsystem (13) implements
// ConsumableProduct for its products and hands each delivered product to the consumers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/records/building_properties_list.h"
#include "app/rewards/reward.h"
#include "app/shop/store_purchase.h"

namespace fernwake::economy {

using app::StoreProductCategory;

class ConsumableProduct {
 public:
  virtual ~ConsumableProduct() = default;
  virtual StoreProductCategory Category() const = 0;
  virtual std::string Title() const = 0;
  // The cranes a crane product grants; 0 for every other product.
  virtual int32_t CraneCount() const = 0;
  // What the product grants, buildings resolved through the list; none (logged) when a building it
  // names is unknown.
  virtual std::optional<app::Reward> ToReward(const app::BuildingPropertiesList& buildingList) const = 0;
  // The store's record of the product (consumers that match by the game's product name read it).
  virtual const app::FERNStoreProduct& Product() const = 0;
};

class IProductConsumer {
 public:
  using ConsumedCallback = std::function<void(bool consumed)>;
  virtual ~IProductConsumer() = default;
  virtual bool ShouldConsumeProduct(const ConsumableProduct& product) const = 0;
  virtual bool ConsumeProduct(const ConsumableProduct& product, const ConsumedCallback& consumed) = 0;
};

}  // namespace fernwake::economy
