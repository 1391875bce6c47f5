#pragma once
// The product consumer through which a bought store product reaches the running events: today
// the gold pass of a milestones event. One purchase is one grant: the product goes to the first
// running event (in roster order) that accepts it, and the callback runs once.

#include <vector>

#include "economy/rewards/product_consumer.h"

namespace fernwake::events {

class LiveEventRoster;

class EventProductConsumer final : public economy::IProductConsumer {
 public:
  // GoldPass only.
  static const std::vector<app::StoreProductCategory>& ProductCategories();

  explicit EventProductConsumer(LiveEventRoster& roster) : _roster(roster) {}

  bool ShouldConsumeProduct(const economy::ConsumableProduct& product) const override;
  // False, logged, when no running event accepts the product: the store then leaves the purchase
  // unconfirmed.
  bool ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) override;

 private:
  LiveEventRoster& _roster;
};

}  // namespace fernwake::events
