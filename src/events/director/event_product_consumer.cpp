/*
 * Hands a bought product to a running event that will take it. The roster is searched for
 * organizers with a running event that accepts the product's name, and the first match consumes
 * it. With no match the purchase is refused and logged, and the callback is not called.
 */
#include "events/director/event_product_consumer.h"

#include <algorithm>
#include <string>

#include "events/director/event_roster.h"
#include "events/model/event_base.h"
#include "host/core/log.h"

namespace fernwake::events {

const std::vector<app::StoreProductCategory>& EventProductConsumer::ProductCategories() {
  static const std::vector<app::StoreProductCategory> categories = {app::StoreProductCategory::GoldPass};
  return categories;
}

bool EventProductConsumer::ShouldConsumeProduct(const economy::ConsumableProduct& product) const {
  const auto& categories = ProductCategories();
  return std::find(categories.begin(), categories.end(), product.Category()) != categories.end();
}

bool EventProductConsumer::ConsumeProduct(const economy::ConsumableProduct& product, const ConsumedCallback& consumed) {
  const std::string& name = product.Product().GameProductName;
  std::vector<EventOrganizerBase*> accepting = _roster.FindEventOrganizers([&name](const EventOrganizerBase& organizer) {
    return organizer.RunningEvent() != nullptr && organizer.RunningEvent()->ShouldConsumeProduct(name);
  });
  if (accepting.empty()) {
    host::EngineLog::Error("Can't consume product '" + product.Title() +
                           "' because there are no active events able to consume this product.");
    return false;
  }
  // Only the first: a second accepting event would grant a second pass for one payment.
  accepting.front()->RunningEvent()->ConsumeProduct(name, [consumed](bool) {
    // The callback is captured by value, so it stays usable if the event answers after this
    // function has returned. The event's own flag is not passed on.
    if (consumed) consumed(true);
  });
  return true;
}

}  // namespace fernwake::events
