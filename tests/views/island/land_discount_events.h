#pragma once
// A land discount the island popups' tests start and end by hand: the event with its specs and a
// query that tells its subscribers of each change, as the live-events service would.

#include <utility>
#include <vector>

#include "ui/ports/live_events.h"

namespace fernwake::views::testing {

// A running land discount, with the content a banner needs (none here: the banner shows empty).
class LandDiscountEvent final : public ui::EventBase, public foundation::EmergencyExpansionsEvent {
 public:
  LandDiscountEvent(foundation::EmergencyExpansionsDiscountType type, double multiplier) {
    specs.DiscountType = type;
    specs.Multiplier = foundation::decimal::FromDouble(multiplier);
  }
  ui::RequestableAsset* EventAsset() const override { return nullptr; }
  foundation::IRoutineAction* EventProcess() const override { return nullptr; }
  ui::EventState State() const override { return ui::EventState::Active; }
  const foundation::EmergencyExpansionsEventSpecs& Specs() const override { return specs; }
  foundation::EmergencyExpansionsEventSpecs specs;
};

template <class T>
class LandDiscountQuery final : public foundation::IEventQuery<T> {
 public:
  const T* ActiveEvent() const override { return active; }
  void SubscribeActiveEventChanged(foundation::EventQueryDelegates::ActiveEventChangedEventHandler handler) override {
    handlers.push_back(std::move(handler));
  }
  void UnsubscribeActiveEventChanged(const foundation::EventQueryDelegates::ActiveEventChangedEventHandler& handler) override {
    std::erase(handlers, handler);
  }
  void Change(const T* next) {
    const T* old = std::exchange(active, next);
    for (auto handler : std::vector(handlers)) handler(old);
  }
  const T* active = nullptr;
  std::vector<foundation::EventQueryDelegates::ActiveEventChangedEventHandler> handlers;
};

}  // namespace fernwake::views::testing
