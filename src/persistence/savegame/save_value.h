#pragma once
// The in-memory tree of a save: a closed set of value kinds, exactly the ones the binary format can
// carry. Maps, lists and arrays are shared by reference, so several views (SaveObject) can edit the
// same part of one tree; copying a SaveValue never copies a container.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/util/decimal.h"

namespace fernwake::persistence {

using foundation::decimal;

// The order of the enumerators is the order of the alternatives in SaveValue::Storage.
enum class SaveKind : uint8_t {
  Null,
  Bool,
  SByte,
  Byte,
  Short,
  UShort,
  Char,
  Int,
  UInt,
  Long,
  ULong,
  Float,
  Double,
  Decimal,
  String,
  Map,
  List,
  Array,
};

// A short lower-case name of the kind ("int", "string", "map"), used in error messages.
std::string_view KindName(SaveKind kind);

class SaveMap;
struct SaveList;
struct SaveArray;

class SaveValue {
 public:
  using MapPtr = std::shared_ptr<SaveMap>;
  using ListPtr = std::shared_ptr<SaveList>;
  using ArrayPtr = std::shared_ptr<SaveArray>;
  using Storage = std::variant<std::monostate, bool, int8_t, uint8_t, int16_t, uint16_t, char16_t, int32_t,
                               uint32_t, int64_t, uint64_t, float, double, decimal, std::string, MapPtr,
                               ListPtr, ArrayPtr>;

  SaveValue() noexcept = default;
  SaveValue(std::nullptr_t) noexcept {}
  SaveValue(bool v) noexcept : storage_(v) {}
  SaveValue(int8_t v) noexcept : storage_(v) {}
  SaveValue(uint8_t v) noexcept : storage_(v) {}
  SaveValue(int16_t v) noexcept : storage_(v) {}
  SaveValue(uint16_t v) noexcept : storage_(v) {}
  SaveValue(char16_t v) noexcept : storage_(v) {}
  SaveValue(int32_t v) noexcept : storage_(v) {}
  SaveValue(uint32_t v) noexcept : storage_(v) {}
  SaveValue(int64_t v) noexcept : storage_(v) {}
  SaveValue(uint64_t v) noexcept : storage_(v) {}
  SaveValue(float v) noexcept : storage_(v) {}
  SaveValue(double v) noexcept : storage_(v) {}
  SaveValue(decimal v) noexcept : storage_(v) {}
  SaveValue(std::string v) noexcept : storage_(std::move(v)) {}
  SaveValue(std::string_view v) : storage_(std::string(v)) {}
  SaveValue(const char* v) : storage_(std::string(v)) {}
  // A null container pointer is the null value.
  SaveValue(MapPtr v) noexcept;
  SaveValue(ListPtr v) noexcept;
  SaveValue(ArrayPtr v) noexcept;
  // Nothing else is storable: an enum, a date-time, a typed vector or a set must be turned into one
  // of the kinds above first (SaveObject does that), so handing one over does not compile.
  template <class T>
  SaveValue(T) = delete;

  SaveKind Kind() const noexcept { return static_cast<SaveKind>(storage_.index()); }
  bool IsNull() const noexcept { return storage_.index() == 0; }

  // The value when it is exactly of kind T, else nullptr. T is one of the Storage alternatives.
  template <class T>
  const T* If() const noexcept {
    return std::get_if<T>(&storage_);
  }
  template <class T>
  T* If() noexcept {
    return std::get_if<T>(&storage_);
  }
  template <class T>
  bool Is() const noexcept {
    return std::holds_alternative<T>(storage_);
  }

  SaveMap* AsMap() const noexcept;
  SaveList* AsList() const noexcept;
  SaveArray* AsArray() const noexcept;
  const MapPtr* MapHandle() const noexcept { return std::get_if<MapPtr>(&storage_); }

  const Storage& Raw() const noexcept { return storage_; }

  static SaveValue NewMap();
  static SaveValue NewList();
  static SaveValue NewArray(size_t length);

  // Same kind and same value; containers compare by content, floats by their bits.
  friend bool operator==(const SaveValue& a, const SaveValue& b);

  // The text form for logs: maps as {key:value,...}, lists and arrays as [a,b], "null" for null.
  std::string ToString() const;

 private:
  Storage storage_;
};

// The hash of save map keys: short texts (nearly every key) hash with two loads and one multiply.
struct SaveKeyHash {
  size_t operator()(const std::string& key) const noexcept {
    const size_t n = key.size();
    const char* p = key.data();
    uint64_t a = 0, b = 0;
    if (n >= 8) {
      std::memcpy(&a, p, 8);
      std::memcpy(&b, p + n - 8, 8);
      if (n > 16) return std::hash<std::string>()(key);
    } else if (n >= 4) {
      uint32_t x, y;
      std::memcpy(&x, p, 4);
      std::memcpy(&y, p + n - 4, 4);
      a = x;
      b = y;
    } else if (n > 0) {
      a = static_cast<uint8_t>(p[0]) | (uint64_t{static_cast<uint8_t>(p[n / 2])} << 8) |
          (uint64_t{static_cast<uint8_t>(p[n - 1])} << 16);
    }
    const __uint128_t m = static_cast<__uint128_t>(a ^ n ^ 0x9E3779B97F4A7C15ull) * (b ^ 0xD6E8FEB86659FD93ull);
    return static_cast<size_t>(static_cast<uint64_t>(m) ^ static_cast<uint64_t>(m >> 64));
  }
};

// String keys to values in insertion order.
class SaveMap : public fernwake::OrderedMap<std::string, SaveValue, SaveKeyHash> {
 public:
  using Base = fernwake::OrderedMap<std::string, SaveValue, SaveKeyHash>;
  using Base::Base;
};

struct SaveList {
  std::vector<SaveValue> items;
};

struct SaveArray {
  std::vector<SaveValue> items;
};

}  // namespace fernwake::persistence
