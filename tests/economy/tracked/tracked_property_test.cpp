/*
 * Checks the property types that hold one value and raise an event with the old and the new value
 * when it is set. The number, currency set, decimal and dictionary variants differ in what they do
 * at the limits: integer counters wrap, currency amounts stop at the maximum, and a decimal
 * refuses the change.
 */
#include "economy/tracked/tracked_property.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "host/core/log.h"

namespace fernwake::economy {
namespace {

using app::Currencies;
using app::Currency;

// Collects the (old, new) pairs a property raises.
template <class T>
struct Watcher {
  // The handler captures this, so a Watcher must stay where it is for as long as the property can
  // raise events.
  explicit Watcher(TrackedPropertyReadOnly<T>& property) {
    property.ValueChangedEvent.Subscribe([this](const T& o, const T& n) { changes.emplace_back(o, n); });
  }
  std::vector<std::pair<T, T>> changes;
};

TEST(TrackedPropertyTest, EverySetRaisesOldAndNewEvenWhenUnchanged) {
  TrackedIntProperty counter(4);
  Watcher<int32_t> watcher(counter);
  counter.UpdateValue(4);
  counter.Increment(3);
  counter.Decrement(10);
  // Setting 4 over 4 still gives a pair; then 4 + 3 = 7 and 7 - 10 = -3, as nothing stops at zero.
  EXPECT_EQ(watcher.changes, (std::vector<std::pair<int32_t, int32_t>>{{4, 4}, {4, 7}, {7, -3}}));
}

TEST(TrackedPropertyTest, AHandlerThatSetsTheSamePropertyRaisesANestedEventAfterTheValueChanged) {
  TrackedIntProperty counter(0);
  std::vector<std::pair<int32_t, int32_t>> seen;
  counter.ValueChangedEvent.Subscribe([&](const int32_t& o, const int32_t& n) {
    seen.emplace_back(o, n);
    EXPECT_EQ(counter.Value(), n);
    // The condition ends the recursion: the nested call raises (1, 2), and n is then no longer 1.
    // The outer pair is recorded before the nested one starts.
    if (n == 1) counter.Increment(1);
  });
  counter.Increment(1);
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 2}}));
}

TEST(TrackedPropertyTest, IntAndLongCountersWrapAtTheEndsOfTheirRange) {
  TrackedIntProperty counter(std::numeric_limits<int32_t>::max());
  counter.Increment(1);
  EXPECT_EQ(counter.Value(), std::numeric_limits<int32_t>::min());
  counter.Decrement(1);
  EXPECT_EQ(counter.Value(), std::numeric_limits<int32_t>::max());

  TrackedLongProperty total(std::numeric_limits<int64_t>::max());
  total.Increment(2);
  // The first step wraps to the minimum and the second moves one above it.
  EXPECT_EQ(total.Value(), std::numeric_limits<int64_t>::min() + 1);
}

TEST(TrackedPropertyTest, CurrencySetsDropInvalidAndSaturate) {
  TrackedCurrenciesProperty total(Currencies{Currency("Cash", 1)});
  total.Increment(Currencies{Currency("Invalid", 2), Currency("Cash", 1)});
  EXPECT_EQ(total.Value(), Currencies("Cash", 2));
  EXPECT_FALSE(total.Value().Contains("Invalid"));

  // 2 plus the maximum does not fit into an int64_t, so the amount stays at the maximum and does
  // not turn negative.
  total.Increment(Currency("Cash", std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(total.Value().GetValue("Cash"), std::numeric_limits<int64_t>::max());
}

TEST(TrackedPropertyTest, ADecimalSumBeyondTheRangeKeepsTheValue) {
  TrackedDecimalProperty spent(foundation::decimal::MaxValue());
  Watcher<foundation::decimal> watcher(spent);
  host::LogCapture logs;
  spent.Increment(foundation::decimal(1));
  EXPECT_EQ(spent.Value(), foundation::decimal::MaxValue());
  // A refused sum raises no event, so listeners never see a change that did not happen; the error
  // in the log is the only sign.
  EXPECT_TRUE(watcher.changes.empty());
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u);
}

TEST(TrackedPropertyTest, DictionariesCreateAndKeepAZeroEntryOnFirstRead) {
  TrackedDictionaryIntProperty counts(OrderedMap<std::string, int32_t>{{"a", 3}});
  TrackedIntProperty& fresh = counts.GetValue("b");
  EXPECT_EQ(fresh.Value(), 0);
  // The same object must come back, since callers keep the reference and count through it, as the
  // Increment below does.
  EXPECT_EQ(&counts.GetValue("b"), &fresh);
  fresh.Increment(2);
  EXPECT_EQ(counts.ToDictionary(), (OrderedMap<std::string, int32_t>{{"a", 3}, {"b", 2}}));

  TrackedDictionaryCurrenciesProperty sets;
  EXPECT_TRUE(sets.GetValue("x").Value().IsEmpty());
  // Reading was enough to create the entry.
  EXPECT_EQ(sets.Count(), 1u);
}

}  // namespace
}  // namespace fernwake::economy
