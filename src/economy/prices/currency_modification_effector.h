#pragma once
// Prices that live events change: a base currency plus effectors, each of which may change it
// while its condition holds. The expansion discount is the emergency-expansions event's effector
// on the cash or shovel price of unlocking land.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "app/currency/currency.h"
#include "foundation/time/event_query.h"

namespace fernwake::economy {

class CurrencyModificationEffector {
 public:
  virtual ~CurrencyModificationEffector() = default;
  // Whether it changes prices now.
  virtual bool HasEffect() const = 0;
  virtual float Priority() const = 0;
  virtual app::Currency GetModifiedCurrency(const app::Currency& baseCurrency) const = 0;

  app::Currency CalculateModification(const app::Currency& baseCurrency) const {
    return HasEffect() ? GetModifiedCurrency(baseCurrency) : baseCurrency;
  }
};

// The seconds left on an event's end timer; none while the event has no end process. The
// live-events framework gives its events this form.
class TimedEvent {
 public:
  virtual ~TimedEvent() = default;
  virtual std::optional<float> RemainingSeconds() const = 0;
};

// An effector that acts while an event of kind T runs.
template <class T>
class EventCurrencyModificationEffector : public CurrencyModificationEffector {
 public:
  using QueryFactory = std::function<std::shared_ptr<foundation::IEventQuery<T>>(foundation::EventQuerier&)>;

  // The query is what the factory gives; the querier has no general query per kind, so a factory
  // that gives none leaves the effector without effect.
  EventCurrencyModificationEffector(foundation::EventQuerier& querier, const QueryFactory& factory)
      : _eventQuery(factory ? factory(querier) : nullptr) {}

  const T* ActiveEvent() const { return _eventQuery ? _eventQuery->ActiveEvent() : nullptr; }
  bool HasEffect() const override { return ActiveEvent() != nullptr; }
  // An event about to end outranks the others: max(0, 100 - seconds left); 0 without a timer.
  float Priority() const override {
    const auto* timed = dynamic_cast<const TimedEvent*>(ActiveEvent());
    if (!timed) return 0;
    const std::optional<float> left = timed->RemainingSeconds();
    return left ? std::max(0.0f, 100.0f - *left) : 0.0f;
  }

 private:
  std::shared_ptr<foundation::IEventQuery<T>> _eventQuery;
};

class ExpansionDiscountCurrencyModificationEffector final
    : public EventCurrencyModificationEffector<foundation::EmergencyExpansionsEvent> {
 public:
  using DiscountType = foundation::EmergencyExpansionsEvent::DiscountType;

  ExpansionDiscountCurrencyModificationEffector(foundation::EventQuerier& querier, DiscountType discountType);

  bool HasEffect() const override;
  // base × the event's multiplier, rounded to nearest, at least 1.
  app::Currency GetModifiedCurrency(const app::Currency& baseCurrency) const override;

 private:
  DiscountType _discountType;
};

}  // namespace fernwake::economy
