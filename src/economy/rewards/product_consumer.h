#pragma once
// What the store delivers to the economy: a product of a category that converts into a reward,
// and the consumers that take products of their kind. The store subsystem (13) implements
// ConsumableProduct for its products and hands each delivered product to the consumers.

#include <cstdint>
#include <functional>

#include "app/records/building_properties_list.h"
#include "app/rewards/reward.h"

namespace fernwake::economy {

enum class StoreProductCategory : int32_t {
  Unknown = 0, Shop = 1, ShopSale = 2, OriginalPrice = 3, Cranes = 4, SpecialDeal = 5, CardPack = 6, VIP = 7,
  ZooEntranceStyle = 8, ContentPack = 9, PreRegistrationReward = 10, GoldPass = 11,
};

class ConsumableProduct {
 public:
  virtual ~ConsumableProduct() = default;
  virtual StoreProductCategory Category() const = 0;
  // What the product grants, buildings resolved through the list.
  virtual app::Reward ToReward(const app::BuildingPropertiesList& buildingList) const = 0;
};

class IProductConsumer {
 public:
  using ConsumedCallback = std::function<void(bool consumed)>;
  virtual ~IProductConsumer() = default;
  virtual bool ShouldConsumeProduct(const ConsumableProduct& product) const = 0;
  virtual bool ConsumeProduct(const ConsumableProduct& product, const ConsumedCallback& consumed) = 0;
};

}  // namespace fernwake::economy
