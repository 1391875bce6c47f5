#pragma once
// The in-memory tree of a save: a closed set of value kinds, exactly the ones the binary format can
// carry. Maps, lists and arrays are shared by reference, so several views (SaveObject) can edit the
// same part of one tree; copying a SaveValue never copies a container.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <compare>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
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
  SaveValue(MapPtr v) noexcept {
    if (v) storage_.emplace<MapPtr>(std::move(v));
  }
  SaveValue(ListPtr v) noexcept {
    if (v) storage_.emplace<ListPtr>(std::move(v));
  }
  SaveValue(ArrayPtr v) noexcept {
    if (v) storage_.emplace<ArrayPtr>(std::move(v));
  }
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

  SaveMap* AsMap() const noexcept {
    auto* p = std::get_if<MapPtr>(&storage_);
    return p ? p->get() : nullptr;
  }
  SaveList* AsList() const noexcept {
    auto* p = std::get_if<ListPtr>(&storage_);
    return p ? p->get() : nullptr;
  }
  SaveArray* AsArray() const noexcept {
    auto* p = std::get_if<ArrayPtr>(&storage_);
    return p ? p->get() : nullptr;
  }
  const MapPtr* MapHandle() const noexcept { return std::get_if<MapPtr>(&storage_); }

  const Storage& Raw() const noexcept { return storage_; }

  // Replaces the value with a T built in place from `args`; T is one of the Storage alternatives
  // (the reader fills the entries of a tree this way, without a temporary per value). A container
  // pointer handed over must not be null.
  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    return storage_.template emplace<T>(std::forward<Args>(args)...);
  }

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
  size_t operator()(std::string_view key) const noexcept {
    const size_t n = key.size();
    const char* p = key.data();
    uint64_t a = 0, b = 0;
    if (n >= 8) {
      std::memcpy(&a, p, 8);
      std::memcpy(&b, p + n - 8, 8);
      if (n > 16) return std::hash<std::string_view>()(key);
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

// String keys to values in insertion order, erase keeping the order of the rest. Nearly every map
// of a save is a small record of a handful of keys, so the entries live in one vector (one
// allocation per map) and are found by a linear scan; a hash index over the entries is kept only
// once a map grows past kIndexThreshold. The member names follow tsl::ordered_map, which callers
// were written against: iterators give const pairs, and it.value() is the writable value.
class SaveMap {
 public:
  using key_type = std::string;
  using mapped_type = SaveValue;
  using value_type = std::pair<std::string, SaveValue>;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;

  // Maps up to this size are searched linearly.
  static constexpr size_t kIndexThreshold = 16;

  template <bool Const>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = SaveMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;
    using Entry = std::conditional_t<Const, const value_type, value_type>;

    Iterator() noexcept = default;
    explicit Iterator(Entry* at) noexcept : at_(at) {}
    template <bool C = Const, class = std::enable_if_t<C>>
    Iterator(const Iterator<false>& other) noexcept : at_(other.at_) {}

    reference operator*() const noexcept { return *at_; }
    pointer operator->() const noexcept { return at_; }
    reference operator[](difference_type n) const noexcept { return at_[n]; }
    const std::string& key() const noexcept { return at_->first; }
    std::conditional_t<Const, const SaveValue&, SaveValue&> value() const noexcept { return at_->second; }

    Iterator& operator++() noexcept { ++at_; return *this; }
    Iterator operator++(int) noexcept { Iterator old = *this; ++at_; return old; }
    Iterator& operator--() noexcept { --at_; return *this; }
    Iterator operator--(int) noexcept { Iterator old = *this; --at_; return old; }
    Iterator& operator+=(difference_type n) noexcept { at_ += n; return *this; }
    Iterator& operator-=(difference_type n) noexcept { at_ -= n; return *this; }
    friend Iterator operator+(Iterator it, difference_type n) noexcept { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) noexcept { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) noexcept { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) noexcept { return a.at_ - b.at_; }
    friend bool operator==(const Iterator& a, const Iterator& b) noexcept { return a.at_ == b.at_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) noexcept { return a.at_ <=> b.at_; }

   private:
    friend class SaveMap;
    friend class Iterator<true>;
    Entry* at_ = nullptr;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  SaveMap() noexcept = default;
  SaveMap(std::initializer_list<value_type> entries);
  SaveMap(const SaveMap&) = default;
  SaveMap(SaveMap&&) noexcept = default;
  SaveMap& operator=(const SaveMap&) = default;
  SaveMap& operator=(SaveMap&&) noexcept = default;

  iterator begin() noexcept { return iterator(entries_.data()); }
  iterator end() noexcept { return iterator(entries_.data() + entries_.size()); }
  const_iterator begin() const noexcept { return const_iterator(entries_.data()); }
  const_iterator end() const noexcept { return const_iterator(entries_.data() + entries_.size()); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

  size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  size_t max_size() const noexcept { return 0x7FFFFFFFu; }
  void reserve(size_t count) { entries_.reserve(count); }
  void clear() noexcept {
    entries_.clear();
    index_.clear();
  }

  iterator find(std::string_view key) noexcept { return iterator(entries_.data() + Locate(key)); }
  const_iterator find(std::string_view key) const noexcept { return const_iterator(entries_.data() + Locate(key)); }
  bool contains(std::string_view key) const noexcept { return Locate(key) != entries_.size(); }
  size_t count(std::string_view key) const noexcept { return contains(key) ? 1 : 0; }

  // std::out_of_range when the key is absent.
  SaveValue& at(std::string_view key);
  const SaveValue& at(std::string_view key) const;
  SaveValue& operator[](std::string_view key) { return try_emplace(key).first.value(); }

  // The n-th entry in insertion order (n < size()).
  iterator nth(size_t n) noexcept { return begin() + static_cast<difference_type>(n); }
  const_iterator nth(size_t n) const noexcept { return begin() + static_cast<difference_type>(n); }
  const value_type& front() const noexcept { return entries_.front(); }
  const value_type& back() const noexcept { return entries_.back(); }

  // Adds the key with a value built from `args` unless it is present; the bool tells which.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(std::string_view key, Args&&... args) {
    const size_t at = Locate(key);
    if (at != entries_.size()) return {iterator(entries_.data() + at), false};
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    Indexed();
    return {iterator(&entries_.back()), true};
  }
  template <class... Args>
  std::pair<iterator, bool> try_emplace(std::string&& key, Args&&... args) {
    const size_t at = Locate(key);
    if (at != entries_.size()) return {iterator(entries_.data() + at), false};
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    Indexed();
    return {iterator(&entries_.back()), true};
  }
  template <class... Args>
  std::pair<iterator, bool> try_emplace(const std::string& key, Args&&... args) {
    return try_emplace(std::string_view(key), std::forward<Args>(args)...);
  }
  template <class... Args>
  std::pair<iterator, bool> try_emplace(const char* key, Args&&... args) {
    return try_emplace(std::string_view(key), std::forward<Args>(args)...);
  }

  template <class K, class M>
  std::pair<iterator, bool> insert_or_assign(K&& key, M&& value) {
    auto result = try_emplace(std::forward<K>(key));
    result.first.value() = std::forward<M>(value);
    return result;
  }
  template <class K, class M>
  std::pair<iterator, bool> emplace(K&& key, M&& value) {
    return try_emplace(std::forward<K>(key), std::forward<M>(value));
  }
  std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
  std::pair<iterator, bool> insert(value_type&& entry) {
    return try_emplace(std::move(entry.first), std::move(entry.second));
  }

  // Erasing keeps the order of the remaining entries. The iterator forms return the entry that
  // followed the erased ones.
  size_t erase(std::string_view key);
  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  iterator erase(iterator pos) { return erase(const_iterator(pos), const_iterator(pos) + 1); }
  iterator erase(const_iterator first, const_iterator last);

  void swap(SaveMap& other) noexcept {
    entries_.swap(other.entries_);
    index_.swap(other.index_);
  }

  // Same keys with equal values in the same order.
  friend bool operator==(const SaveMap& a, const SaveMap& b);

 private:
  // The position of `key`, or size() when absent.
  size_t Locate(std::string_view key) const noexcept {
    if (index_.empty()) {
      const size_t n = entries_.size();
      const value_type* e = entries_.data();
      for (size_t i = 0; i < n; ++i) {
        // Keys of one record nearly always differ in length or first byte: no call for those.
        const std::string& k = e[i].first;
        if (k.size() == key.size() && (key.empty() || (k[0] == key[0] && std::memcmp(k.data(), key.data(), key.size()) == 0))) {
          return i;
        }
      }
      return n;
    }
    return LocateIndexed(key);
  }
  size_t LocateIndexed(std::string_view key) const noexcept;
  // Keeps the index in step after the last entry was appended.
  void Indexed() {
    if (entries_.size() > kIndexThreshold) AddToIndex();
  }
  void AddToIndex();
  void RebuildIndex();

  std::vector<value_type> entries_;
  // Open addressing over entry positions + 1 (0 is an empty slot); empty while the map is small.
  std::vector<uint32_t> index_;
};

struct SaveList {
  std::vector<SaveValue> items;
};

struct SaveArray {
  std::vector<SaveValue> items;
};

}  // namespace fernwake::persistence
