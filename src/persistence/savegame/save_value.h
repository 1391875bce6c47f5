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
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/values/decimal.h"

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
namespace save_detail {
class TreeBuilder;
}
struct SaveArray;

// What SaveValue::If<std::string>() gives: the stored text when the value is a string, else
// nothing. Texts are kept in a compact form inside the value (short ones in place), so this is a
// view rather than a pointer; `*handle` gives a std::string copy, handle->size() reads the view.
class SaveTextHandle {
 public:
  SaveTextHandle() noexcept = default;
  explicit SaveTextHandle(std::string_view text) noexcept : text_(text), present_(true) {}

  explicit operator bool() const noexcept { return present_; }
  std::string operator*() const { return std::string(text_); }
  const std::string_view* operator->() const noexcept { return &text_; }
  std::string_view view() const noexcept { return text_; }

 private:
  std::string_view text_;
  bool present_ = false;
};

class SaveValue {
 public:
  using MapPtr = std::shared_ptr<SaveMap>;
  using ListPtr = std::shared_ptr<SaveList>;
  using ArrayPtr = std::shared_ptr<SaveArray>;
  // The kinds a value can hold, in the order of SaveKind (a type list: values are not stored as
  // this variant, which would take 40 bytes; see the members below).
  using Storage = std::variant<std::monostate, bool, int8_t, uint8_t, int16_t, uint16_t, char16_t, int32_t,
                               uint32_t, int64_t, uint64_t, float, double, decimal, std::string, MapPtr,
                               ListPtr, ArrayPtr>;

  SaveValue() noexcept = default;
  SaveValue(std::nullptr_t) noexcept {}
  SaveValue(bool v) noexcept { Put(v); }
  SaveValue(int8_t v) noexcept { Put(v); }
  SaveValue(uint8_t v) noexcept { Put(v); }
  SaveValue(int16_t v) noexcept { Put(v); }
  SaveValue(uint16_t v) noexcept { Put(v); }
  SaveValue(char16_t v) noexcept { Put(v); }
  SaveValue(int32_t v) noexcept { Put(v); }
  SaveValue(uint32_t v) noexcept { Put(v); }
  SaveValue(int64_t v) noexcept { Put(v); }
  SaveValue(uint64_t v) noexcept { Put(v); }
  SaveValue(float v) noexcept { Put(v); }
  SaveValue(double v) noexcept { Put(v); }
  SaveValue(decimal v) noexcept { Put(v); }
  SaveValue(const std::string& v) { PutText(v); }
  SaveValue(std::string_view v) { PutText(v); }
  // A null pointer is no text: refused rather than read.
  SaveValue(const char* v) {
    if (!v) throw std::invalid_argument("A save value cannot be built from a null text pointer.");
    PutText(std::string_view(v));
  }
  // A null container pointer is the null value.
  SaveValue(MapPtr v) noexcept {
    if (v) Put(std::move(v));
  }
  SaveValue(ListPtr v) noexcept {
    if (v) Put(std::move(v));
  }
  SaveValue(ArrayPtr v) noexcept {
    if (v) Put(std::move(v));
  }
  // Nothing else is storable: an enum, a date-time, a typed vector or a set must be turned into one
  // of the kinds above first (SaveObject does that), so handing one over does not compile.
  template <class T>
  SaveValue(T) = delete;

  SaveValue(const SaveValue& other) { CopyFrom(other); }
  SaveValue(SaveValue&& other) noexcept { MoveFrom(other); }
  SaveValue& operator=(const SaveValue& other) {
    if (this != &other) {
      SaveValue copy(other);
      Reset();
      MoveFrom(copy);
    }
    return *this;
  }
  SaveValue& operator=(SaveValue&& other) noexcept {
    if (this != &other) {
      // The old value may own `other` (a map holding it): it goes only after the move.
      SaveValue old(std::move(*this));
      MoveFrom(other);
    }
    return *this;
  }
  ~SaveValue() { Reset(); }

  SaveKind Kind() const noexcept { return kind_; }
  bool IsNull() const noexcept { return kind_ == SaveKind::Null; }

  // The value when it is exactly of kind T, else nullptr (for a string: an empty handle). T is one
  // of the Storage alternatives.
  template <class T>
  auto If() const noexcept {
    if constexpr (std::is_same_v<T, std::string>) {
      return kind_ == SaveKind::String ? SaveTextHandle(TextView()) : SaveTextHandle();
    } else {
      return kind_ == KindOf<T>() ? At<T>() : static_cast<const T*>(nullptr);
    }
  }
  template <class T>
  auto If() noexcept {
    if constexpr (std::is_same_v<T, std::string>) {
      return std::as_const(*this).template If<T>();
    } else {
      return kind_ == KindOf<T>() ? const_cast<T*>(At<T>()) : static_cast<T*>(nullptr);
    }
  }
  template <class T>
  bool Is() const noexcept {
    return kind_ == KindOf<T>();
  }

  SaveMap* AsMap() const noexcept { return kind_ == SaveKind::Map ? At<MapPtr>()->get() : nullptr; }
  SaveList* AsList() const noexcept { return kind_ == SaveKind::List ? At<ListPtr>()->get() : nullptr; }
  SaveArray* AsArray() const noexcept { return kind_ == SaveKind::Array ? At<ArrayPtr>()->get() : nullptr; }
  const MapPtr* MapHandle() const noexcept { return kind_ == SaveKind::Map ? At<MapPtr>() : nullptr; }

  // The text of a string value (empty for any other kind).
  std::string_view TextView() const noexcept {
    if (kind_ != SaveKind::String) return {};
    if (textLength_ != kLongText) return std::string_view(reinterpret_cast<const char*>(bytes_), textLength_);
    const LongText* t = At<LongText>();
    return std::string_view(t->data, t->size);
  }

  // A text kept in place (at most 16 bytes): its bytes, zero-padded to 16, and its length; nullptr
  // for a longer text and for any other kind. The writer reads such a text as two words.
  const unsigned char* InlineText(size_t& length) const noexcept {
    if (kind_ != SaveKind::String || textLength_ == kLongText) return nullptr;
    length = textLength_;
    return bytes_;
  }

  // Replaces the value with a T built from `args`; T is one of the Storage alternatives (the
  // reader fills the entries of a tree this way, without a temporary per value). A container
  // pointer handed over must not be null.
  template <class T, class... Args>
  void Emplace(Args&&... args) {
    if (kind_ == SaveKind::Null) {
      PutNew<T>(std::forward<Args>(args)...);
      return;
    }
    // The old value may own what `args` refer to: it goes only after the new one is built.
    SaveValue old;
    old.MoveFrom(*this);
    PutNew<T>(std::forward<Args>(args)...);
  }

  static SaveValue NewMap();
  static SaveValue NewList();
  static SaveValue NewArray(size_t length);

  // Same kind and same value; containers compare by content, floats by their bits.
  friend bool operator==(const SaveValue& a, const SaveValue& b);

  // The text form for logs: maps as {key:value,...}, lists and arrays as [a,b], "null" for null.
  std::string ToString() const;

 private:
  friend class save_detail::TreeBuilder;

  // A text too long to keep in place: its own bytes, not shared.
  struct LongText {
    char* data;
    size_t size;
  };
  static constexpr size_t kPayload = 16;
  static constexpr uint8_t kLongText = 0xFF;
  static_assert(sizeof(decimal) <= kPayload && std::is_trivially_copyable_v<decimal>);
  static_assert(sizeof(MapPtr) <= kPayload && sizeof(LongText) <= kPayload);

  template <class T, size_t I = 0>
  static constexpr SaveKind KindOf() noexcept {
    if constexpr (I == std::variant_size_v<Storage>) {
      static_assert(I == 0, "not a kind a save value holds");
      return SaveKind::Null;
    } else if constexpr (std::is_same_v<T, std::variant_alternative_t<I, Storage>>) {
      return static_cast<SaveKind>(I);
    } else {
      return KindOf<T, I + 1>();
    }
  }

  template <class T>
  const T* At() const noexcept {
    return std::launder(reinterpret_cast<const T*>(bytes_));
  }
  template <class T>
  T* At() noexcept {
    return std::launder(reinterpret_cast<T*>(bytes_));
  }

  // Only on a null value.
  template <class T, class... Args>
  void PutNew(Args&&... args) {
    if constexpr (std::is_same_v<T, std::string>) {
      PutText(std::string_view(std::forward<Args>(args)...));
    } else {
      Put(T(std::forward<Args>(args)...));
    }
  }
  // Only on a null value.
  template <class T>
  void Put(T v) noexcept {
    ::new (static_cast<void*>(bytes_)) T(std::move(v));
    kind_ = KindOf<T>();
  }
  // Only on a null value.
  void PutText(std::string_view text) {
    if (text.size() <= kPayload) {
      // `text` may be this value's own old bytes (Emplace from its own view), hence memmove. The
      // padding is zeroed: InlineText hands out all 16 bytes.
      if (!text.empty()) std::memmove(bytes_, text.data(), text.size());
      std::memset(bytes_ + text.size(), 0, kPayload - text.size());
      textLength_ = static_cast<uint8_t>(text.size());
    } else {
      char* data = new char[text.size()];
      std::memcpy(data, text.data(), text.size());
      ::new (static_cast<void*>(bytes_)) LongText{data, text.size()};
      textLength_ = kLongText;
    }
    kind_ = SaveKind::String;
  }

  // Only on a null value: a text of at most 16 bytes given as its bytes in memory order, zero-padded
  // to two words (the form InlineText hands out).
  void PutShortText(uint64_t a, uint64_t b, size_t length) noexcept {
    std::memcpy(bytes_, &a, 8);
    std::memcpy(bytes_ + 8, &b, 8);
    textLength_ = static_cast<uint8_t>(length);
    kind_ = SaveKind::String;
  }

  void Reset() noexcept {
    // Texts, maps, lists and arrays are the last kinds: nothing else owns anything.
    static_assert(SaveKind::String < SaveKind::Map && SaveKind::Map < SaveKind::List &&
                  SaveKind::List < SaveKind::Array && SaveKind::Array == SaveKind(std::variant_size_v<Storage> - 1));
    if (kind_ < SaveKind::String) {
      kind_ = SaveKind::Null;
      return;
    }
    switch (kind_) {
      case SaveKind::Map: At<MapPtr>()->~MapPtr(); break;
      case SaveKind::List: At<ListPtr>()->~ListPtr(); break;
      case SaveKind::Array: At<ArrayPtr>()->~ArrayPtr(); break;
      case SaveKind::String:
        if (textLength_ == kLongText) delete[] At<LongText>()->data;
        break;
      default: break;
    }
    kind_ = SaveKind::Null;
  }

  // Only on a null value.
  void CopyFrom(const SaveValue& other) {
    switch (other.kind_) {
      case SaveKind::Map: Put(*other.At<MapPtr>()); return;
      case SaveKind::List: Put(*other.At<ListPtr>()); return;
      case SaveKind::Array: Put(*other.At<ArrayPtr>()); return;
      case SaveKind::String:
        if (other.textLength_ == kLongText) {
          PutText(other.TextView());
          return;
        }
        [[fallthrough]];
      default:
        std::memcpy(bytes_, other.bytes_, kPayload);
        textLength_ = other.textLength_;
        kind_ = other.kind_;
        return;
    }
  }
  // Only on a null value; leaves `other` null.
  void MoveFrom(SaveValue& other) noexcept {
    switch (other.kind_) {
      case SaveKind::Map: Put(std::move(*other.At<MapPtr>())); other.Reset(); return;
      case SaveKind::List: Put(std::move(*other.At<ListPtr>())); other.Reset(); return;
      case SaveKind::Array: Put(std::move(*other.At<ArrayPtr>())); other.Reset(); return;
      default:
        // Scalars, decimals and texts (a long text's bytes change owner) move as plain bytes.
        std::memcpy(bytes_, other.bytes_, kPayload);
        textLength_ = other.textLength_;
        kind_ = other.kind_;
        other.kind_ = SaveKind::Null;
        return;
    }
  }

  alignas(8) unsigned char bytes_[kPayload] = {};
  SaveKind kind_ = SaveKind::Null;
  uint8_t textLength_ = 0;  // a string's length when kept in place, or kLongText
};
// A map entry is a key and one of these; keeping it small keeps a park's tree in the cache.
static_assert(sizeof(SaveValue) <= 24);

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

namespace save_detail {

// Whether the first and the last sizeof(Word) of `n` bytes (sizeof(Word) <= n, the two loads may
// overlap) are equal.
template <class Word>
[[gnu::always_inline]] inline bool SameEnds(const char* x, const char* y, size_t n) noexcept {
  Word a, b, c, d;
  std::memcpy(&a, x, sizeof(Word));
  std::memcpy(&b, y, sizeof(Word));
  std::memcpy(&c, x + n - sizeof(Word), sizeof(Word));
  std::memcpy(&d, y + n - sizeof(Word), sizeof(Word));
  return ((a ^ b) | (c ^ d)) == 0;
}

// Whether two texts of `n` bytes are equal. Keys are nearly all short: those compare with at most
// two overlapping loads from each side, all within the `n` bytes, instead of a call to memcmp.
[[gnu::always_inline]] inline bool SameKeyBytes(const char* x, const char* y, size_t n) noexcept {
  if (n > 16) return std::memcmp(x, y, n) == 0;
  if (n >= 8) return SameEnds<uint64_t>(x, y, n);
  if (n >= 4) return SameEnds<uint32_t>(x, y, n);
  // One to three bytes: the first, middle and last cover them all.
  return n == 0 || (x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1]);
}

// Memory for objects aligned to `Align`: plain operator new when it aligns enough already (the
// aligned form costs a check and a slower allocation path on every call).
template <size_t Align>
void* Allocate(size_t bytes) {
  if constexpr (Align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    return ::operator new(bytes);
  } else {
    return ::operator new(bytes, std::align_val_t{Align});
  }
}
template <size_t Align>
void Deallocate(void* p) noexcept {
  if constexpr (Align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    ::operator delete(p);
  } else {
    ::operator delete(p, std::align_val_t{Align});
  }
}

// The entries of one map: a growable array like std::vector, which can also start in bytes it
// does not own (room allocated in one block with the map object, see SaveMap::MakeShared), so a
// record read from a file costs one allocation instead of two.
template <class T>
class EntryBuffer {
 public:
  EntryBuffer() noexcept = default;
  EntryBuffer(const EntryBuffer& other) : EntryBuffer() {
    reserve(other.size_);
    for (size_t i = 0; i < other.size_; ++i) emplace_back(other.data_[i]);
  }
  EntryBuffer& operator=(const EntryBuffer& other) {
    if (this != &other) {
      EntryBuffer copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  // Not noexcept: entries kept in another map's room are moved one by one into a new array.
  EntryBuffer(EntryBuffer&& other) : EntryBuffer() { TakeFrom(other); }
  EntryBuffer& operator=(EntryBuffer&& other) {
    if (this != &other) {
      // Taken out first: the entries about to go may own the map that holds `other`.
      EntryBuffer taken;
      taken.TakeFrom(other);
      Release();
      TakeFrom(taken);
    }
    return *this;
  }
  ~EntryBuffer() { Release(); }

  // Starts an empty buffer in `room` (capacity entries, suitably aligned), which outlives it.
  void UseRoom(void* room, size_t capacity) noexcept {
    data_ = static_cast<T*>(room);
    capacity_ = capacity;
    owned_ = false;
  }

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T& operator[](size_t i) noexcept { return data_[i]; }
  const T& operator[](size_t i) const noexcept { return data_[i]; }
  const T& front() const noexcept { return data_[0]; }
  const T& back() const noexcept { return data_[size_ - 1]; }
  T& back() noexcept { return data_[size_ - 1]; }

  void reserve(size_t count) {
    if (count > capacity_) Grow(count);
  }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) {
      // Built first in the new array: the arguments may refer to an entry that is about to move.
      const size_t capacity = capacity_ < 4 ? 4 : capacity_ * 2;
      T* fresh = static_cast<T*>(Allocate<alignof(T)>(capacity * sizeof(T)));
      try {
        ::new (static_cast<void*>(fresh + size_)) T(std::forward<Args>(args)...);
      } catch (...) {
        Deallocate<alignof(T)>(fresh);
        throw;
      }
      MoveInto(fresh, capacity);
    } else {
      ::new (static_cast<void*>(data_ + size_)) T(std::forward<Args>(args)...);
    }
    return data_[size_++];
  }

  // Uninitialised room for one more entry, which the caller builds there and then announces with
  // Filled() (nothing else may touch the buffer in between).
  T* Slot() {
    if (size_ == capacity_) Grow(capacity_ < 4 ? 4 : capacity_ * 2);
    return data_ + size_;
  }
  void Filled() noexcept { ++size_; }

  // Removes [from, to), keeping the order of the rest.
  void erase(size_t from, size_t to) noexcept {
    if (from >= to) return;
    const size_t n = to - from;
    for (size_t i = from; i + n < size_; ++i) data_[i] = std::move(data_[i + n]);
    for (size_t i = size_ - n; i < size_; ++i) data_[i].~T();
    size_ -= n;
  }

  void clear() noexcept {
    for (size_t i = 0; i < size_; ++i) data_[i].~T();
    size_ = 0;
  }

 private:
  static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>);

  void Grow(size_t capacity) {
    T* fresh = static_cast<T*>(Allocate<alignof(T)>(capacity * sizeof(T)));
    MoveInto(fresh, capacity);
  }
  // Moves the entries to `fresh` (which may already hold one more, built at size_).
  void MoveInto(T* fresh, size_t capacity) noexcept {
    for (size_t i = 0; i < size_; ++i) {
      ::new (static_cast<void*>(fresh + i)) T(std::move(data_[i]));
      data_[i].~T();
    }
    if (owned_ && data_) Deallocate<alignof(T)>(data_);
    data_ = fresh;
    capacity_ = capacity;
    owned_ = true;
  }
  // Leaves `other` empty; this one must be empty.
  void TakeFrom(EntryBuffer& other) {
    if (other.owned_ || other.data_ == nullptr) {
      Release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
      owned_ = std::exchange(other.owned_, true);
      return;
    }
    // The other's entries live in its map's own block: moved one by one.
    reserve(other.size_);
    for (size_t i = 0; i < other.size_; ++i) ::new (static_cast<void*>(data_ + i)) T(std::move(other.data_[i]));
    size_ = other.size_;
    other.clear();
  }
  void Release() noexcept {
    clear();
    if (owned_ && data_) Deallocate<alignof(T)>(data_);
    data_ = nullptr;
    capacity_ = 0;
    owned_ = true;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool owned_ = true;
};

}  // namespace save_detail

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
  SaveMap(SaveMap&&) = default;
  SaveMap& operator=(const SaveMap&) = default;
  SaveMap& operator=(SaveMap&&) = default;

  // A new empty map with room for `capacity` entries in the same allocation as the map itself.
  static std::shared_ptr<SaveMap> MakeShared(size_t capacity);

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

  void swap(SaveMap& other) {
    SaveMap held(std::move(other));
    other = std::move(*this);
    *this = std::move(held);
  }

  // Same keys with equal values in the same order.
  friend bool operator==(const SaveMap& a, const SaveMap& b);

 private:
  // Appends entries whose keys the save reader has already checked for repeats.
  friend class save_detail::TreeBuilder;
  SaveValue& AppendAbsent(std::string_view key) {
    value_type* at = entries_.Slot();
    PutEntry(at, key);
    entries_.Filled();
    Indexed();
    return at->second;
  }
  // Builds an entry with the key and a null value in uninitialised memory.
  static void PutEntry(value_type* at, std::string_view key);

  // The position of `key`, or size() when absent.
  size_t Locate(std::string_view key) const noexcept {
    if (index_.empty()) {
      const size_t n = entries_.size();
      const value_type* e = entries_.data();
      for (size_t i = 0; i < n; ++i) {
        // Keys of one record nearly always differ in length; a short key compares without a call.
        const std::string& k = e[i].first;
        if (k.size() == key.size() && save_detail::SameKeyBytes(k.data(), key.data(), key.size())) {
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

  save_detail::EntryBuffer<value_type> entries_;
  // Open addressing over entry positions + 1 (0 is an empty slot); empty while the map is small.
  std::vector<uint32_t> index_;
};

// The elements of a list or an array, in order: a growable array with the members of std::vector
// that callers use, whose first elements can live in the same allocation as the list itself (a
// list read from a file costs one allocation, not two).
class SaveItems {
 public:
  using value_type = SaveValue;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = SaveValue&;
  using const_reference = const SaveValue&;
  using iterator = SaveValue*;
  using const_iterator = const SaveValue*;

  SaveItems() noexcept = default;
  SaveItems(std::initializer_list<SaveValue> items) { Append(items.begin(), items.end()); }
  SaveItems(const std::vector<SaveValue>& items) { Append(items.data(), items.data() + items.size()); }
  SaveItems(const SaveItems&) = default;
  SaveItems(SaveItems&&) = default;
  SaveItems& operator=(const SaveItems&) = default;
  SaveItems& operator=(SaveItems&&) = default;
  SaveItems& operator=(std::initializer_list<SaveValue> items) { return *this = SaveItems(items); }
  SaveItems& operator=(const std::vector<SaveValue>& items) { return *this = SaveItems(items); }

  iterator begin() noexcept { return buffer_.data(); }
  iterator end() noexcept { return buffer_.data() + buffer_.size(); }
  const_iterator begin() const noexcept { return buffer_.data(); }
  const_iterator end() const noexcept { return buffer_.data() + buffer_.size(); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

  size_t size() const noexcept { return buffer_.size(); }
  bool empty() const noexcept { return buffer_.empty(); }
  SaveValue* data() noexcept { return buffer_.data(); }
  const SaveValue* data() const noexcept { return buffer_.data(); }
  SaveValue& operator[](size_t i) noexcept { return buffer_[i]; }
  const SaveValue& operator[](size_t i) const noexcept { return buffer_[i]; }
  SaveValue& front() noexcept { return buffer_[0]; }
  const SaveValue& front() const noexcept { return buffer_.front(); }
  SaveValue& back() noexcept { return buffer_.back(); }
  const SaveValue& back() const noexcept { return buffer_.back(); }

  void reserve(size_t count) { buffer_.reserve(count); }
  void push_back(const SaveValue& value) { buffer_.emplace_back(value); }
  void push_back(SaveValue&& value) { buffer_.emplace_back(std::move(value)); }
  template <class... Args>
  SaveValue& emplace_back(Args&&... args) {
    return buffer_.emplace_back(std::forward<Args>(args)...);
  }
  void pop_back() noexcept { buffer_.erase(buffer_.size() - 1, buffer_.size()); }
  // New elements are null.
  void resize(size_t count) {
    if (count <= buffer_.size()) {
      buffer_.erase(count, buffer_.size());
      return;
    }
    buffer_.reserve(count);
    while (buffer_.size() < count) buffer_.emplace_back();
  }
  void clear() noexcept { buffer_.clear(); }
  // Erasing keeps the order of the rest; the answer is the element that followed the erased ones.
  iterator erase(const_iterator pos) noexcept { return erase(pos, pos + 1); }
  iterator erase(const_iterator first, const_iterator last) noexcept {
    const auto from = static_cast<size_t>(first - buffer_.data());
    buffer_.erase(from, static_cast<size_t>(last - buffer_.data()));
    return buffer_.data() + from;
  }

 private:
  friend class save_detail::TreeBuilder;
  void UseRoom(void* room, size_t capacity) noexcept { buffer_.UseRoom(room, capacity); }
  void Append(const SaveValue* first, const SaveValue* last) {
    buffer_.reserve(static_cast<size_t>(last - first));
    for (; first != last; ++first) buffer_.emplace_back(*first);
  }

  save_detail::EntryBuffer<SaveValue> buffer_;
};

struct SaveList {
  SaveItems items;
};

struct SaveArray {
  SaveItems items;
};

namespace save_detail {

class NodeChunk;

// Builds the tree the save reader reads. Its maps, lists and arrays come with room for their first
// entries in their own allocation, and those allocations are carved one after another from a few
// large chunks instead of each taking one from the general heap. Every node still lives and dies on
// its own (shared, edited, outliving the rest of its tree); a chunk goes back to the heap when the
// last node carved from it has gone, so a node that outlives its tree keeps its chunk (at most
// kMaxChunk bytes) alive.
class TreeBuilder {
 public:
  TreeBuilder() noexcept = default;
  ~TreeBuilder();
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  std::shared_ptr<SaveMap> NewMap(size_t capacity);
  std::shared_ptr<SaveList> NewList(size_t capacity);
  std::shared_ptr<SaveArray> NewArray(size_t capacity);

  // Appends an entry whose key the caller has checked is not in the map yet.
  static SaveValue& AppendAbsent(SaveMap& map, std::string_view key);
  // Fills a null value with a text of at most 16 bytes in the two-word form of SaveValue::InlineText.
  static void PutShortText(SaveValue& value, uint64_t a, uint64_t b, size_t length) noexcept {
    value.PutShortText(a, b, length);
  }

  static constexpr size_t kFirstChunk = 4096;
  static constexpr size_t kMaxChunk = 64 * 1024;

 private:
  // A chunk with `bytes` free; `dedicated` when it was made for this one node alone.
  NodeChunk* RoomFor(size_t bytes, bool& dedicated);
  template <class Node, class Items>
  std::shared_ptr<Node> NewNode(size_t capacity, size_t entryBytes, Items Node::*items);

  NodeChunk* chunk_ = nullptr;
  size_t nextChunk_ = kFirstChunk;
};

inline SaveValue& TreeBuilder::AppendAbsent(SaveMap& map, std::string_view key) { return map.AppendAbsent(key); }

}  // namespace save_detail

}  // namespace fernwake::persistence
