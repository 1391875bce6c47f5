#pragma once
// The balance record of one local A/B test, built from its own node: an id, a window on the
// trusted clock (start inclusive, end exclusive) and the candidate values, the first being the
// control value. Subclasses fix the value type and how a value is kept as text.
//
// The file or a server override may give an empty "abValues" list; such a test has no value to
// draw or to answer, so it answers 0 with a logged error and no player is assigned to it.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "app/abtests/local_ab_test_manager.h"
#include "app/properties/property_dictionary.h"
#include "foundation/time/trusted_clock.h"
#include "foundation/values/date_time.h"
#include "host/core/log.h"
#include "host/math/random.h"

namespace fernwake::app {

namespace local_ab_detail {
void LogNoValues(const std::string& baseKey, int32_t testId);
void LogUnreadableValue(const std::string& baseKey, const LocalAbTest& test, const std::exception& e);
}  // namespace local_ab_detail

template <class T>
class LocalAbTestProperties {
 public:
  static constexpr const char* TestIdKey = "testId";
  static constexpr const char* StartDateKey = "startDate";
  static constexpr const char* EndDateKey = "endDate";
  static constexpr const char* AbValuesKey = "abValues";

  // All four keys are required; a missing or unreadable one throws the property error.
  explicit LocalAbTestProperties(const IPropertyDictionary& node)
      : _baseKey(node.BaseKey()),
        _testId(node.GetProperty<int32_t>(TestIdKey)),
        _startDate(node.GetProperty<foundation::DateTime>(StartDateKey)),
        _endDate(node.GetProperty<foundation::DateTime>(EndDateKey)),
        _abValues(node.GetPropertyList<T>(AbValuesKey)) {}
  virtual ~LocalAbTestProperties() = default;

  const std::string& BaseKey() const { return _baseKey; }
  int32_t TestId() const { return _testId; }
  foundation::DateTime StartDate() const { return _startDate; }
  foundation::DateTime EndDate() const { return _endDate; }
  const std::vector<T>& AbValues() const { return _abValues; }

  bool IsActive() const {
    const foundation::DateTime now = foundation::TrustedClock::UtcNow();
    return now >= _startDate && now < _endDate;
  }

  // While active a uniformly drawn value, else the control value; group is its letter.
  T GetAbValue(std::string& group) const {
    if (_abValues.empty()) {
      local_ab_detail::LogNoValues(_baseKey, _testId);
      group.clear();
      return T{};
    }
    const int index = IsActive() ? host::Random::Range(0, static_cast<int>(_abValues.size())) : 0;
    group = ToGroup(index);
    return _abValues[static_cast<size_t>(index)];
  }

  T GetControlValue() const {
    if (_abValues.empty()) {
      local_ab_detail::LogNoValues(_baseKey, _testId);
      return T{};
    }
    return _abValues.front();
  }

  // "A" for 0, "B" for 1, …
  static std::string ToGroup(int index) { return std::string(1, static_cast<char>(65 + index)); }

  // The value as the assignment keeps it, and back (invariant culture). StringToValue may throw
  // for a text it cannot read.
  virtual std::string ValueToString(const T& value) const = 0;
  virtual T StringToValue(const std::string& text) const = 0;

 private:
  std::string _baseKey;
  int32_t _testId;
  foundation::DateTime _startDate;
  foundation::DateTime _endDate;
  std::vector<T> _abValues;
};

template <class T>
T LocalAbTestManager::GetValue(const LocalAbTestProperties<T>& test) {
  if (const LocalAbTest* assigned = Find(test.TestId())) {
    try {
      return test.StringToValue(assigned->Value());
    } catch (const std::exception& e) {
      // A damaged save: the assignment stays as it is, the player gets the control value meanwhile.
      local_ab_detail::LogUnreadableValue(test.BaseKey(), *assigned, e);
      return test.GetControlValue();
    }
  }
  if (test.IsActive() && !test.AbValues().empty()) {
    std::string group;
    T value = test.GetAbValue(group);
    _localAbTests.emplace_back(test.TestId(), std::move(group), test.ValueToString(value));
    return value;
  }
  return test.GetControlValue();
}

}  // namespace fernwake::app
