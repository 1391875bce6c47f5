/*
 * Checks how a ModifiableCurrency turns a base price into a current one through its effectors. An
 * effector finds its event through a querier, and Querier and Query play the live events: a test
 * starts or ends an event by assigning Query::active. The price follows the active event at the
 * next read, unless a lock holds it. Query keeps a raw pointer, so an event on the test's stack
 * must outlive the reads made while it is active.
 */
#include "economy/prices/modifiable_currency.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace fernwake::economy {
namespace {

using app::Currency;
using foundation::decimal;
using foundation::EmergencyExpansionsEvent;
using DiscountType = foundation::EmergencyExpansionsDiscountType;

// Carries the discount specs and, through TimedEvent, the time left. Without a value in `left` the
// event has no known end, which matters when events compete for priority.
class ExpansionsEvent final : public EmergencyExpansionsEvent, public TimedEvent {
 public:
  ExpansionsEvent(DiscountType type, decimal multiplier, std::optional<float> left)
      : _specs{type, multiplier}, _left(left) {}
  const foundation::EmergencyExpansionsEventSpecs& Specs() const override { return _specs; }
  std::optional<float> RemainingSeconds() const override { return _left; }

 private:
  foundation::EmergencyExpansionsEventSpecs _specs;
  std::optional<float> _left;
};

// Subscriptions are dropped, so no change is ever announced. A price that follows `active` in
// these tests does so because it asks again.
class Query final : public foundation::IEventQuery<EmergencyExpansionsEvent> {
 public:
  const EmergencyExpansionsEvent* active = nullptr;
  const EmergencyExpansionsEvent* ActiveEvent() const override { return active; }
  void SubscribeActiveEventChanged(foundation::EventQueryDelegates::ActiveEventChangedEventHandler) override {}
  void UnsubscribeActiveEventChanged(const foundation::EventQueryDelegates::ActiveEventChangedEventHandler&) override {}
};

// One query per discount type, like the live-events framework's cache.
class Querier final : public foundation::EventQuerier {
 public:
  std::map<DiscountType, std::shared_ptr<Query>> queries;
  std::shared_ptr<Query> Of(DiscountType type) {
    // Indexing inserts a null entry for a new type, which the next line fills. Later calls return
    // the same Query, so the test and the effector look at one object.
    auto& q = queries[type];
    if (!q) q = std::make_shared<Query>();
    return q;
  }
  std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> GetActiveEventQuery(foundation::EventType) override {
    return nullptr;
  }
  std::shared_ptr<foundation::IEventQuery<foundation::MunchingMadnessEvent>> GetMunchingMadnessEventByFoodType(
      foundation::MunchingMadnessFoodType) override {
    return nullptr;
  }
  std::shared_ptr<foundation::IEventQuery<EmergencyExpansionsEvent>> GetEmergencyExpansionsEventByDiscountType(
      DiscountType type) override {
    return Of(type);
  }
};

// Builds a list with one effector for `type`. The list holds unique pointers, so it is moved into
// the currency and cannot be shared between two.
ModifiableCurrency::Effectors Discount(Querier& querier, DiscountType type) {
  ModifiableCurrency::Effectors effectors;
  effectors.push_back(std::make_unique<ExpansionDiscountCurrencyModificationEffector>(querier, type));
  return effectors;
}

TEST(ModifiableCurrency, ARunningDiscountOfItsTypeChangesThePrice) {
  Querier querier;
  ModifiableCurrency cash(Currency("Cash", 999), Discount(querier, DiscountType::CashCost));
  ModifiableCurrency shovels(Currency("Shovel", 10), Discount(querier, DiscountType::ShovelCost));
  // With no active event the base price stands and does not count as modified.
  EXPECT_EQ(cash.CurrentCurrency(), Currency("Cash", 999));
  EXPECT_FALSE(cash.IsModified());

  // 999 * 1.25 = 1248.75 gives 1249, so a multiplier above 1 raises the price; 999 * 0 = 0 is
  // lifted to 1.
  struct Case {
    const char* multiplier;
    int64_t price;
  };
  // 499.5 rounds to the even 500; a price never drops below 1.
  for (const Case& c : {Case{"0.5", 500}, Case{"0", 1}, Case{"1.25", 1249}}) {
    // Lives for one iteration, so both queries are pointed at the new event before a price is
    // read.
    ExpansionsEvent event(DiscountType::CashCost, *decimal::Parse(c.multiplier), std::nullopt);
    // The cash query answers for any running expansions event; the type check is the effector's.
    querier.Of(DiscountType::CashCost)->active = &event;
    // The shovel query is given the CashCost event on purpose: the effector built for ShovelCost
    // has to ignore it and leave the price at 10.
    querier.Of(DiscountType::ShovelCost)->active = &event;
    EXPECT_EQ(cash.CurrentCurrency(), Currency("Cash", c.price)) << c.multiplier;
    // The bonus is current minus base, so a discount is negative: 500 - 999 = -499, while 1249 -
    // 999 = 250.
    EXPECT_EQ(cash.BonusValue(), c.price - 999);
    EXPECT_TRUE(cash.IsModified());
    EXPECT_EQ(shovels.CurrentCurrency(), Currency("Shovel", 10));
    EXPECT_FALSE(shovels.IsModified());
  }
}

TEST(ModifiableCurrency, ALockHoldsThePriceUntilTheLastRequesterLetsGo) {
  Querier querier;
  ModifiableCurrency cash(Currency("Cash", 999), Discount(querier, DiscountType::CashCost));
  ExpansionsEvent event(DiscountType::CashCost, *decimal::Parse("0.5"), std::nullopt);
  querier.Of(DiscountType::CashCost)->active = &event;
  // Just the addresses matter here: they tell the two requesters apart.
  int popup = 0, other = 0;
  // Taken while the event runs, so the price held is 500.
  cash.RequestLockCurrentCurrency(&popup);
  cash.RequestLockCurrentCurrency(&other);
  // The event ends under the lock. Without it the next read would give 999.
  querier.Of(DiscountType::CashCost)->active = nullptr;
  EXPECT_EQ(cash.CurrentCurrency(), Currency("Cash", 500));
  // `other` still holds its request, so one release must not free the price.
  cash.RequestUnlockCurrentCurrency(&popup);
  EXPECT_EQ(cash.CurrentCurrency(), Currency("Cash", 500));
  cash.RequestUnlockCurrentCurrency(&other);
  EXPECT_EQ(cash.CurrentCurrency(), Currency("Cash", 999));
}

TEST(ModifiableCurrency, TheEventClosestToItsEndDecidesAndTiesGoToTheFirst) {
  // Two queries of one type would be one cached query; two effectors reading separate queries
  // stand for two kinds of event.
  auto early = std::make_shared<Query>();
  auto late = std::make_shared<Query>();
  Querier querier;
  ModifiableCurrency::Effectors effectors;
  using Effector = EventCurrencyModificationEffector<EmergencyExpansionsEvent>;
  // Returns a fixed price so that the result tells which effector won, while its priority still
  // comes from the event its query reports. The querier argument is ignored in favour of the
  // captured query.
  struct Fixed final : Effector {
    Fixed(Querier& q, std::shared_ptr<Query> query, int64_t price)
        : Effector(q, [query](foundation::EventQuerier&) { return query; }), price(price) {}
    Currency GetModifiedCurrency(const Currency& base) const override { return Currency(base.Name(), price); }
    int64_t price;
  };
  effectors.push_back(std::make_unique<Fixed>(querier, early, 700));
  effectors.push_back(std::make_unique<Fixed>(querier, late, 600));
  ModifiableCurrency cash(Currency("Cash", 999), std::move(effectors));

  // The multiplier of 1 plays no part, since Fixed does not read it; these events differ in time
  // left.
  ExpansionsEvent longRunning(DiscountType::CashCost, decimal(1), 500.0f);
  ExpansionsEvent ending(DiscountType::CashCost, decimal(1), 60.0f);
  ExpansionsEvent untimed(DiscountType::CashCost, decimal(1), std::nullopt);
  early->active = &longRunning;
  late->active = &ending;
  // Less time left means a higher priority: the event with 60 seconds reads 40 and beats the one
  // with 500.
  EXPECT_EQ(cash.HighestPriorityModificationEffector()->Priority(), 40.0f);
  EXPECT_EQ(cash.CurrentCurrency(), Currency("Cash", 600));
  // An event without a known end does not outrank the one with 500 seconds, so the first
  // effector's 700 applies.
  late->active = &untimed;
  EXPECT_EQ(cash.CurrentCurrency(), Currency("Cash", 700));
}

TEST(ModifiableCurrency, TheStoredBaseReadsBackAndAMissingOneIsEmpty) {
  const ModifiableCurrency cash(Currency("Cash", 42), {});
  // Effectors are not part of the stored form; whoever restores a price supplies them again.
  EXPECT_EQ(ModifiableCurrency(cash.Serialize(), {}).BaseCurrency(), Currency("Cash", 42));
  // A missing record gives an empty name and amount 0 instead of an error.
  EXPECT_EQ(ModifiableCurrency(persistence::StorageDictionary(), {}).BaseCurrency(), Currency("", 0));
}

}  // namespace
}  // namespace fernwake::economy
