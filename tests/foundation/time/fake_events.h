/*
 * Lets a test start and end live events by hand while the code under test listens through the
 * ordinary query interfaces. The querier keeps one query per event type, food type or discount
 * type, made on first request, so the test and the code under test hold the same object. Setting
 * an event on that query raises its change event to the subscribers. Event objects belong to the
 * test and must stay alive while they are active.
 */
#pragma once
// Test doubles of the live-events port: queries whose active event tests set by hand.

#include <map>
#include <memory>
#include <vector>

#include "foundation/time/event_query.h"

namespace fernwake::foundation::testing {

template <class T>
class FakeQuery final : public IEventQuery<T> {
 public:
  const T* ActiveEvent() const override { return active_; }
  void SubscribeActiveEventChanged(EventQueryDelegates::ActiveEventChangedEventHandler handler) override {
    changed_.Subscribe(std::move(handler));
  }
  void UnsubscribeActiveEventChanged(const EventQueryDelegates::ActiveEventChangedEventHandler& handler) override {
    changed_.Unsubscribe(handler);
  }
  // Takes no ownership. Null ends the event, and the change is raised even when the same pointer
  // is set again.
  void SetActive(const T* event) {
    const T* old = active_;
    // The new event is stored before the raise, so a handler that calls ActiveEvent reads the new
    // one, while its argument is the previous one, or null if none was active.
    active_ = event;
    changed_.Raise(old);
  }
  size_t Subscribers() const { return changed_.Count(); }

 private:
  const T* active_ = nullptr;
  host::Event<const EventBase*> changed_;
};

class FakeFoodEvent final : public MunchingMadnessEvent {
 public:
  FakeFoodEvent(FoodType type, decimal multiplier) { specs_ = {type, multiplier}; }
  const MunchingMadnessEventSpecs& Specs() const override { return specs_; }

 private:
  MunchingMadnessEventSpecs specs_;
};

class FakeExpansionEvent final : public EmergencyExpansionsEvent {
 public:
  FakeExpansionEvent(DiscountType type, decimal multiplier) { specs_ = {type, multiplier}; }
  const EmergencyExpansionsEventSpecs& Specs() const override { return specs_; }

 private:
  EmergencyExpansionsEventSpecs specs_;
};

class FakeEventQuerier final : public EventQuerier {
 public:
  std::shared_ptr<IEventQuery<EventBase>> GetActiveEventQuery(EventType type) override { return Active(type); }
  std::shared_ptr<FakeQuery<EventBase>> Active(EventType type = EventType::EmergencyExpansions) {
    // For a type not asked for before, operator[] inserts a null pointer that the next line
    // replaces. A test can therefore set an event before or after the code under test subscribes.
    auto& q = active_[type];
    if (!q) q = std::make_shared<FakeQuery<EventBase>>();
    return q;
  }
  std::shared_ptr<IEventQuery<MunchingMadnessEvent>> GetMunchingMadnessEventByFoodType(
      MunchingMadnessEvent::FoodType foodType) override {
    return Food(foodType);
  }
  std::shared_ptr<IEventQuery<EmergencyExpansionsEvent>> GetEmergencyExpansionsEventByDiscountType(
      EmergencyExpansionsEvent::DiscountType discountType) override {
    return Expansion(discountType);
  }
  std::shared_ptr<FakeQuery<MunchingMadnessEvent>> Food(MunchingMadnessEvent::FoodType type) {
    auto& q = food_[type];
    if (!q) q = std::make_shared<FakeQuery<MunchingMadnessEvent>>();
    return q;
  }
  std::shared_ptr<FakeQuery<EmergencyExpansionsEvent>> Expansion(
      EmergencyExpansionsEvent::DiscountType type = EmergencyExpansionsEvent::DiscountType::TimerDuration) {
    auto& q = expansion_[type];
    if (!q) q = std::make_shared<FakeQuery<EmergencyExpansionsEvent>>();
    return q;
  }

 private:
  std::map<EventType, std::shared_ptr<FakeQuery<EventBase>>> active_;
  std::map<MunchingMadnessEvent::FoodType, std::shared_ptr<FakeQuery<MunchingMadnessEvent>>> food_;
  std::map<EmergencyExpansionsEvent::DiscountType, std::shared_ptr<FakeQuery<EmergencyExpansionsEvent>>> expansion_;
};

}  // namespace fernwake::foundation::testing
