#pragma once
// An analytics event's parameter value with its kind: the service converts each kind its own way
// (64-bit integers and doubles stay numbers, everything else becomes a text), while the in-house
// pipeline receives the value as it is.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/values/decimal.h"

namespace fernwake::analytics {

class AnalyticsValue {
 public:
  // An enumeration value, kept as its member name.
  struct Enumeration {
    std::string name;
    bool operator==(const Enumeration&) const = default;
  };
  using Kind = std::variant<std::monostate, std::string, int32_t, int64_t, double, foundation::decimal, bool,
                            Enumeration>;

  AnalyticsValue() = default;
  AnalyticsValue(std::nullptr_t) {}
  AnalyticsValue(std::string v) : _value(std::move(v)) {}
  AnalyticsValue(std::string_view v) : _value(std::string(v)) {}
  AnalyticsValue(const char* v) : _value(std::string(v ? v : "")) {}
  AnalyticsValue(int32_t v) : _value(v) {}
  AnalyticsValue(int64_t v) : _value(v) {}
  AnalyticsValue(double v) : _value(v) {}
  AnalyticsValue(const foundation::decimal& v) : _value(v) {}
  AnalyticsValue(bool v) : _value(v) {}
  AnalyticsValue(Enumeration v) : _value(std::move(v)) {}
  template <class E>
    requires std::is_enum_v<E>
  AnalyticsValue(E v) : _value(Enumeration{foundation::EnumExtensions::EnumName(v)}) {}

  // A member name handed over as a text.
  static AnalyticsValue EnumerationNamed(std::string name) { return AnalyticsValue(Enumeration{std::move(name)}); }

  const Kind& Value() const { return _value; }

 private:
  Kind _value;
};

// In insertion order, which is the order the service receives the parameters in.
using AnalyticsParams = OrderedMap<std::string, AnalyticsValue>;

}  // namespace fernwake::analytics
