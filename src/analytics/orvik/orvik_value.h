#pragma once
// The values a caller hands the analytics package: event parameters and property values. Each
// keeps its kind, so the wire format can tell integers, floating numbers, booleans and texts apart.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/collections/ordered_map.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"

namespace fernwake::analytics {

class OrvikValue {
 public:
  // None: dropped from an event, and neither sets nor clears a property.
  using Kind = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, foundation::DateTime>;

  OrvikValue() = default;
  OrvikValue(std::nullptr_t) {}
  OrvikValue(bool v) : v_(v) {}
  OrvikValue(int8_t v) : v_(int64_t{v}) {}
  OrvikValue(int16_t v) : v_(int64_t{v}) {}
  OrvikValue(int32_t v) : v_(int64_t{v}) {}
  OrvikValue(int64_t v) : v_(v) {}
  OrvikValue(uint8_t v) : v_(uint64_t{v}) {}
  OrvikValue(uint16_t v) : v_(uint64_t{v}) {}
  OrvikValue(uint32_t v) : v_(uint64_t{v}) {}
  OrvikValue(uint64_t v) : v_(v) {}
  OrvikValue(float v) : v_(static_cast<double>(v)) {}
  OrvikValue(double v) : v_(v) {}
  OrvikValue(const foundation::decimal& v);
  OrvikValue(std::string v) : v_(std::move(v)) {}
  OrvikValue(std::string_view v) : v_(std::string(v)) {}
  OrvikValue(const char* v) {
    if (v) v_ = std::string(v);
  }
  // A moment travels as its invariant ISO-8601 UTC text.
  OrvikValue(foundation::DateTime v) : v_(v) {}

  const Kind& Value() const { return v_; }

 private:
  Kind v_;
};

using OrvikParams = fernwake::OrderedMap<std::string, OrvikValue>;

// "2026-12-01T12:00:00.0000000Z": the moment in UTC, seven fraction digits.
std::string IsoUtcText(foundation::DateTime moment);

}  // namespace fernwake::analytics
