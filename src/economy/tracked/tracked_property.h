#pragma once
// Observable counters: a value whose every set raises ValueChangedEvent (old, new), also when the
// value did not change, so quests, tutorials and event conditions can watch a counter instead of
// hooking the code that raises it. Owners hand out the read-only base; only the owner (through
// the writable kind) sets the value. A handler runs synchronously inside the set, after the value
// changed; a handler that sets the same property raises a nested event.
//
// The properties are not stored themselves: their owner reads the initial values and writes
// Value() back when it serialises.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/currency/currency.h"
#include "economy/tracked/counter_math.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/values/decimal.h"
#include "host/core/event.h"

namespace fernwake::economy {

template <class T>
class TrackedPropertyReadOnly {
 public:
  using ValueChangedHandler = host::Delegate<void(const T& oldValue, const T& newValue)>;

  explicit TrackedPropertyReadOnly(T initialValue) : _value(std::move(initialValue)) {}
  virtual ~TrackedPropertyReadOnly() = default;
  // Watchers keep references to the property, so it never moves.
  TrackedPropertyReadOnly(const TrackedPropertyReadOnly&) = delete;
  TrackedPropertyReadOnly& operator=(const TrackedPropertyReadOnly&) = delete;

  const T& Value() const { return _value; }
  host::Event<const T&, const T&> ValueChangedEvent;

  std::string ToString() const {
    if constexpr (std::is_arithmetic_v<T>)
      return std::to_string(_value);
    else
      return _value.ToString();
  }

 protected:
  void SetValue(T newValue) {
    T oldValue = std::exchange(_value, std::move(newValue));
    ValueChangedEvent.Raise(oldValue, _value);
  }

 private:
  T _value;
};

template <class T>
class TrackedProperty : public TrackedPropertyReadOnly<T> {
 public:
  explicit TrackedProperty(T initialValue) : TrackedPropertyReadOnly<T>(std::move(initialValue)) {}
  virtual void UpdateValue(T newValue) { this->SetValue(std::move(newValue)); }
};

// A 32-bit counter; additions wrap like the stored int.
class TrackedIntProperty final : public TrackedProperty<int32_t> {
 public:
  explicit TrackedIntProperty(int32_t initialValue = 0) : TrackedProperty(initialValue) {}
  void Increment(int32_t delta) { UpdateValue(WrappingAdd(Value(), delta)); }
  void Decrement(int32_t delta) { UpdateValue(WrappingSubtract(Value(), delta)); }
};

class TrackedLongProperty final : public TrackedProperty<int64_t> {
 public:
  explicit TrackedLongProperty(int64_t initialValue = 0) : TrackedProperty(initialValue) {}
  void Increment(int64_t delta) { UpdateValue(WrappingAdd(Value(), delta)); }
};

class TrackedDecimalProperty final : public TrackedProperty<foundation::decimal> {
 public:
  explicit TrackedDecimalProperty(foundation::decimal initialValue = {}) : TrackedProperty(initialValue) {}
  // A sum beyond the decimal range logs an error and keeps the value (nothing is raised).
  void Increment(const foundation::decimal& delta);
};

// Sets drop any entry named "Invalid"; sums use the currency arithmetic, which saturates.
class TrackedCurrenciesProperty final : public TrackedProperty<app::Currencies> {
 public:
  explicit TrackedCurrenciesProperty(app::Currencies initialValue = {});
  void UpdateValue(app::Currencies newValue) override;
  void Increment(const app::Currencies& delta) { UpdateValue(Value() + delta); }
  void Increment(const app::Currency& delta) { UpdateValue(Value() + delta); }
};

// Tracked values by text key. GetValue creates and keeps a zero entry for a new key, so a watcher
// can subscribe before the first count (and the entry is stored from then on).
template <class P, class V>
class TrackedDictionaryProperty {
 public:
  TrackedDictionaryProperty() = default;
  explicit TrackedDictionaryProperty(const OrderedMap<std::string, V>& initialValues) {
    for (const auto& [key, value] : initialValues) _values.insert_or_assign(key, std::make_unique<P>(value));
  }

  P& GetValue(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) it = _values.insert_or_assign(key, std::make_unique<P>()).first;
    return *it->second;
  }
  OrderedMap<std::string, V> ToDictionary() const {
    OrderedMap<std::string, V> out;
    for (const auto& [key, property] : _values) out.insert_or_assign(key, property->Value());
    return out;
  }
  size_t Count() const { return _values.size(); }

 private:
  OrderedMap<std::string, std::unique_ptr<P>> _values;
};

using TrackedDictionaryIntProperty = TrackedDictionaryProperty<TrackedIntProperty, int32_t>;
using TrackedDictionaryCurrenciesProperty = TrackedDictionaryProperty<TrackedCurrenciesProperty, app::Currencies>;

}  // namespace fernwake::economy
