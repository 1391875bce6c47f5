/*
 * Implements the tracked kinds whose updates need a check before the value is set and watchers are
 * told.
 */
#include "economy/tracked/tracked_property.h"

#include <stdexcept>

#include "host/core/log.h"

namespace fernwake::economy {

namespace {

app::Currencies WithoutInvalid(const app::Currencies& set) {
  if (!set.ContainsInvalid()) return set;
  const std::string invalid[] = {std::string(app::Currency::InvalidCurrency)};
  return set.Filter(invalid);
}

}  // namespace

void TrackedDecimalProperty::Increment(const foundation::decimal& delta) {
  foundation::decimal sum;
  // Only the addition is guarded. UpdateValue stays outside the try, so an overflow_error thrown
  // by a watcher is not mistaken for one from this sum.
  try {
    sum = Value() + delta;
  } catch (const std::overflow_error&) {
    host::EngineLog::Error("[TrackedDecimalProperty] " + Value().ToString() + " + " + delta.ToString() +
                           " is beyond the decimal range; the value is kept.");
    return;
  }
  UpdateValue(sum);
}

TrackedCurrenciesProperty::TrackedCurrenciesProperty(app::Currencies initialValue)
    : TrackedProperty(std::move(initialValue)) {}

// Both Increment overloads come through here, so their sums are filtered too.
void TrackedCurrenciesProperty::UpdateValue(app::Currencies newValue) { SetValue(WithoutInvalid(newValue)); }

}  // namespace fernwake::economy
