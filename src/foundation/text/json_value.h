#pragma once
// The dynamic value both JSON codecs read into and write from. Objects keep their insertion order.
// Decoded values only ever hold null, bool, Int64, Double, String, Array and Object; the other
// kinds exist so that callers can hand the writers what they have (unsigned and 32-bit float
// numbers, and objects that are not JSON at all, given by their text form).

#include "foundation/collections/ordered_map.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace fernwake::foundation {

class decimal;
class JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = fernwake::OrderedMap<std::string, JsonValue>;

enum class JsonKind { Null, Bool, Int64, UInt64, Float, Double, String, Array, Object, Other };

// A value that is not JSON; the writers see only its text form.
struct JsonOther {
  std::string text;
  bool operator==(const JsonOther&) const = default;
};

// A malformed or truncated text given to a reader that fails instead of answering a default.
class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Nesting deeper than this is refused by the readers and writers, so hostile texts cannot
// exhaust the stack.
inline constexpr int kMaxJsonDepth = 512;

namespace detail {
// Owning pointer with value semantics, so that the value can hold containers of itself.
template <class T>
class JsonBox {
 public:
  JsonBox() : p_(std::make_unique<T>()) {}
  explicit JsonBox(T v) : p_(std::make_unique<T>(std::move(v))) {}
  JsonBox(const JsonBox& o) : p_(std::make_unique<T>(*o.p_)) {}
  JsonBox(JsonBox&&) noexcept = default;
  JsonBox& operator=(const JsonBox& o) {
    if (this != &o) p_ = std::make_unique<T>(*o.p_);
    return *this;
  }
  JsonBox& operator=(JsonBox&&) noexcept = default;
  T& get() { return *p_; }
  const T& get() const { return *p_; }
  bool operator==(const JsonBox& o) const { return *p_ == *o.p_; }

 private:
  std::unique_ptr<T> p_;
};
template <class T>
concept JsonCharType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
                       std::same_as<T, char16_t> || std::same_as<T, char32_t>;
}  // namespace detail

class JsonValue {
 public:
  JsonValue() = default;
  JsonValue(std::nullptr_t) {}
  JsonValue(bool v) : v_(v) {}
  template <std::signed_integral T>
    requires(!detail::JsonCharType<T>)
  JsonValue(T v) : v_(static_cast<int64_t>(v)) {}
  template <std::unsigned_integral T>
    requires(!detail::JsonCharType<T> && !std::same_as<T, bool>)
  JsonValue(T v) : v_(static_cast<uint64_t>(v)) {}
  JsonValue(float v) : v_(v) {}
  JsonValue(double v) : v_(v) {}
  // A decimal is written as the 64-bit float nearest to it.
  JsonValue(const decimal& v);
  JsonValue(std::string v) : v_(std::move(v)) {}
  JsonValue(std::string_view v) : v_(std::string(v)) {}
  JsonValue(const char* v) {
    if (v) v_ = std::string(v);
  }
  JsonValue(JsonArray v) : v_(detail::JsonBox<JsonArray>(std::move(v))) {}
  JsonValue(JsonObject v) : v_(detail::JsonBox<JsonObject>(std::move(v))) {}
  JsonValue(JsonOther v) : v_(std::move(v)) {}

  JsonKind Kind() const { return static_cast<JsonKind>(v_.index()); }
  bool IsNull() const { return Kind() == JsonKind::Null; }

  // The stored value when it is exactly of type T (no conversion), else nullptr. T is one of
  // bool, int64_t, uint64_t, float, double, std::string, JsonArray, JsonObject, JsonOther.
  template <class T>
  const T* Get() const {
    if constexpr (std::is_same_v<T, JsonArray> || std::is_same_v<T, JsonObject>) {
      auto* box = std::get_if<detail::JsonBox<T>>(&v_);
      return box ? &box->get() : nullptr;
    } else {
      return std::get_if<T>(&v_);
    }
  }
  template <class T>
  T* Get() {
    return const_cast<T*>(std::as_const(*this).template Get<T>());
  }

  bool operator==(const JsonValue& other) const;

 private:
  std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string, detail::JsonBox<JsonArray>,
               detail::JsonBox<JsonObject>, JsonOther>
      v_;
};

// Number texts shared by the codecs: invariant (period as decimal point, "E" exponent), the
// shortest digits that read back to the same value.
std::string JsonNumberText(double value);
std::string JsonNumberText(float value);

// Reads a number the way the platform's most permissive invariant syntax does: surrounding white
// space, a leading or trailing sign. Out-of-range, non-finite and malformed texts do not read.
bool JsonParseDouble(std::string_view text, double& out);
bool JsonParseInt64(std::string_view text, int64_t& out);
// A plain decimal integer: surrounding white space and a leading sign only.
bool JsonParseInt32(std::string_view text, int32_t& out);

// Unicode White_Space (not the C locale's isspace).
bool JsonIsWhiteSpace(char32_t c);
std::string_view JsonTrimWhiteSpace(std::string_view text);

}  // namespace fernwake::foundation
