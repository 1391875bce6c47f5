#pragma once
// The packages' typed view of one map of a save tree. A SaveObject owns nothing: views share the
// map they wrap, and a child map stays part of its parent's tree. Values are read back only as the
// exact kind they were stored as; nothing converts between numeric kinds.
//
// C++ rendering of the collection forms: an array is given as a std::span (or std::array) and read
// back as a std::vector; a list is a std::vector; a queue of models a std::deque; a string-keyed map
// any map with std::string keys, read back as an OrderedMap. String elements are
// std::optional<std::string>, because a stored null string element stays null.

#include <array>
#include <concepts>
#include <deque>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/values/date_time.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::persistence {

using foundation::DateTime;

// A stored value of another kind than the one asked for.
class SaveTypeMismatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stored null read as a value kind, an enum or a collection.
class SaveMissingValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveObject;

// A package model that can turn itself into a SaveObject; it is rebuilt by a factory taking one.
class ICanSerialize {
 public:
  virtual ~ICanSerialize() = default;
  virtual SaveObject Serialize() const = 0;
};

namespace save_detail {

template <class T>
concept ValueKind =
    std::same_as<T, bool> || std::same_as<T, char16_t> || std::same_as<T, float> || std::same_as<T, double> ||
    std::same_as<T, int8_t> || std::same_as<T, uint8_t> || std::same_as<T, int16_t> || std::same_as<T, uint16_t> ||
    std::same_as<T, int32_t> || std::same_as<T, uint32_t> || std::same_as<T, int64_t> ||
    std::same_as<T, uint64_t> || std::same_as<T, decimal>;

template <class T>
concept PlainKind = ValueKind<T> || std::same_as<T, std::string>;

template <class T>
concept Model = std::derived_from<T, ICanSerialize>;

template <class T>
concept ModelPointer = requires(const T& p) {
  { *p } -> std::convertible_to<const ICanSerialize&>;
  { static_cast<bool>(p) };
};

template <class M>
concept StringKeyedMap = requires(const M& m) {
  typename M::mapped_type;
  requires std::same_as<std::remove_cvref_t<typename M::key_type>, std::string>;
  m.begin();
  m.end();
};

template <class T>
constexpr SaveKind KindOf() {
  if constexpr (std::same_as<T, bool>) return SaveKind::Bool;
  else if constexpr (std::same_as<T, int8_t>) return SaveKind::SByte;
  else if constexpr (std::same_as<T, uint8_t>) return SaveKind::Byte;
  else if constexpr (std::same_as<T, int16_t>) return SaveKind::Short;
  else if constexpr (std::same_as<T, uint16_t>) return SaveKind::UShort;
  else if constexpr (std::same_as<T, char16_t>) return SaveKind::Char;
  else if constexpr (std::same_as<T, int32_t>) return SaveKind::Int;
  else if constexpr (std::same_as<T, uint32_t>) return SaveKind::UInt;
  else if constexpr (std::same_as<T, int64_t>) return SaveKind::Long;
  else if constexpr (std::same_as<T, uint64_t>) return SaveKind::ULong;
  else if constexpr (std::same_as<T, float>) return SaveKind::Float;
  else if constexpr (std::same_as<T, double>) return SaveKind::Double;
  else if constexpr (std::same_as<T, decimal>) return SaveKind::Decimal;
  else return SaveKind::String;
}

[[noreturn]] void ThrowMismatch(std::string_view key, SaveKind stored, std::string_view asked);
[[noreturn]] void ThrowMissing(std::string_view key, std::string_view asked);
void LogNoMap(std::string_view operation);
DateTime DateTimeFromStored(int64_t binary);

}  // namespace save_detail

class SaveObject {
 public:
  // A new empty map.
  SaveObject();
  // A view on the given map, not a copy; nullptr gives a view without a map, which reads as empty
  // and logs an error instead of storing.
  explicit SaveObject(SaveValue::MapPtr data) noexcept : data_(std::move(data)) {}
  // A tree read from Base64 text or from bytes; failures are those of the format reader.
  explicit SaveObject(std::string_view base64Data);
  explicit SaveObject(std::span<const uint8_t> bytes);

  const SaveValue::MapPtr& Data() const noexcept { return data_; }
  size_t Count() const noexcept { return data_ ? data_->size() : 0; }
  bool HasMap() const noexcept { return data_ != nullptr; }

  std::string ToBase64String() const;
  std::vector<uint8_t> ToBytes() const;
  // {key:value,...} with lists as [a,b], for logs.
  std::string ToString() const;

  // Present with any value, null included.
  bool Contains(std::string_view key) const;
  // Present and exactly of kind M (a stored null is not a string).
  template <save_detail::PlainKind M>
  bool ContainsKey(std::string_view key) const {
    const SaveValue* v = Find(key);
    return v && v->Is<M>();
  }
  void Remove(std::string_view key);
  void Clear();

  // ----- plain values -----
  template <save_detail::ValueKind T>
  void Set(std::string_view key, T value) {
    Store(key, SaveValue(value));
  }
  void Set(std::string_view key, std::string value) { Store(key, SaveValue(std::move(value))); }
  void Set(std::string_view key, std::string_view value) { Store(key, SaveValue(value)); }
  void Set(std::string_view key, const char* value);  // nullptr removes the key
  void Set(std::string_view key, const std::optional<std::string>& value);  // none removes the key
  template <save_detail::ValueKind T>
  void Set(std::string_view key, std::optional<T> value) {
    if (value) Store(key, SaveValue(*value));
    else Remove(key);
  }
  void Set(std::string_view key, const DateTime& value);
  // Stores the object's map itself, so the parent then shares it.
  void Set(std::string_view key, const SaveObject& value);
  void Set(std::string_view key, const SaveObject* value);  // nullptr removes the key
  void Set(std::string_view key, const ICanSerialize& model);
  void Set(std::string_view key, const ICanSerialize* model);  // nullptr removes the key

  template <save_detail::ValueKind T>
  T Get(std::string_view key, T defaultValue) const {
    const SaveValue* v = Find(key);
    if (!v) return defaultValue;
    if (auto p = v->If<T>()) return *p;
    if (v->IsNull()) save_detail::ThrowMissing(key, KindName(save_detail::KindOf<T>()));
    save_detail::ThrowMismatch(key, v->Kind(), KindName(save_detail::KindOf<T>()));
  }
  // A stored null string reads as none.
  std::optional<std::string> Get(std::string_view key, std::optional<std::string> defaultValue) const;
  template <save_detail::ValueKind T>
  std::optional<T> Get(std::string_view key, std::optional<T> defaultValue) const {
    const SaveValue* v = Find(key);
    if (!v) return defaultValue;
    if (v->IsNull()) return std::nullopt;
    if (auto p = v->If<T>()) return *p;
    save_detail::ThrowMismatch(key, v->Kind(), KindName(save_detail::KindOf<T>()));
  }
  // Never fails on a stored value of another kind: it answers the default.
  DateTime Get(std::string_view key, DateTime defaultValue) const;

  template <save_detail::PlainKind T>
  bool TryGet(std::string_view key, T& value) const {
    const SaveValue* v = Find(key);
    if (v) {
      if (auto p = v->If<T>()) {
        value = *p;
        return true;
      }
    }
    value = T{};
    return false;
  }
  bool TryGet(std::string_view key, SaveObject& value) const;

  // ----- nested objects and models -----
  // A view on the stored map; a missing key gives a new empty object that is not stored.
  SaveObject GetStorageDict(std::string_view key) const;
  // A view on the stored map; a missing key first gets a new empty map.
  SaveObject GetOrCreateObject(std::string_view key);

  template <class Factory, class CreateNew>
  auto GetModel(std::string_view key, Factory factoryMethod, CreateNew createNew) const {
    SaveObject child;
    if (TryGet(key, child)) return factoryMethod(child);
    return createNew();
  }

  template <class E>
    requires std::is_enum_v<E>
  void SetEnum(std::string_view key, E value) {
    Set(key, static_cast<int32_t>(value));
  }
  template <class E>
    requires std::is_enum_v<E>
  E GetEnum(std::string_view key, E defaultValue) const {
    return static_cast<E>(Get<int32_t>(key, static_cast<int32_t>(defaultValue)));
  }

  // ----- collections: setters (a missing collection is not expressible; Remove does that) -----
  template <class E>
  void Set(std::string_view key, std::span<const E> values) {
    auto array = std::make_shared<SaveArray>();
    array->items.reserve(values.size());
    for (const E& e : values) array->items.push_back(ToElement(e));
    Store(key, SaveValue(std::move(array)));
  }
  template <class E, size_t N>
  void Set(std::string_view key, const std::array<E, N>& values) {
    Set(key, std::span<const E>(values));
  }
  template <class E>
  void Set(std::string_view key, const std::vector<E>& values) {
    Store(key, ToList(values));
  }
  template <class E>
  void Set(std::string_view key, const std::deque<E>& values) {
    Store(key, ToList(values));
  }
  template <save_detail::StringKeyedMap M>
  void Set(std::string_view key, const M& values) {
    auto map = std::make_shared<SaveMap>();
    map->reserve(values.size());
    for (const auto& [k, e] : values) map->insert_or_assign(k, ToElement(e));
    Store(key, SaveValue(std::move(map)));
  }

  // ----- collections: getters (copies; a missing key gives an empty collection, not stored) -----
  template <class E>
  std::vector<E> GetArray(std::string_view key) const {
    std::vector<E> out;
    if (const auto* items = Items(key, SaveKind::Array)) {
      out.reserve(items->size());
      for (const SaveValue& v : *items) out.push_back(FromElement<E>(key, v));
    }
    return out;
  }
  template <class E>
  std::vector<E> GetList(std::string_view key) const {
    std::vector<E> out;
    if (const auto* items = Items(key, SaveKind::List)) {
      out.reserve(items->size());
      for (const SaveValue& v : *items) out.push_back(FromElement<E>(key, v));
    }
    return out;
  }
  template <class E>
  fernwake::OrderedMap<std::string, E> GetDictionary(std::string_view key) const {
    fernwake::OrderedMap<std::string, E> out;
    if (const SaveMap* map = StoredMap(key)) {
      out.reserve(map->size());
      for (const auto& [k, v] : *map) out.insert_or_assign(k, FromElement<E>(key, v));
    }
    return out;
  }
  template <class Factory>
  auto GetArrayModel(std::string_view key, Factory factoryMethod) const {
    std::vector<std::invoke_result_t<Factory, SaveObject>> out;
    for (SaveObject& o : GetArray<SaveObject>(key)) out.push_back(factoryMethod(o));
    return out;
  }
  template <class Factory>
  auto GetListModel(std::string_view key, Factory factoryMethod) const {
    std::vector<std::invoke_result_t<Factory, SaveObject>> out;
    for (SaveObject& o : GetList<SaveObject>(key)) out.push_back(factoryMethod(o));
    return out;
  }
  template <class Factory>
  auto GetQueueModel(std::string_view key, Factory factoryMethod) const {
    std::deque<std::invoke_result_t<Factory, SaveObject>> out;
    for (SaveObject& o : GetList<SaveObject>(key)) out.push_back(factoryMethod(o));
    return out;
  }
  template <class Factory>
  auto GetDictionaryModel(std::string_view key, Factory factoryMethod) const {
    fernwake::OrderedMap<std::string, std::invoke_result_t<Factory, SaveObject>> out;
    for (auto& [k, o] : GetDictionary<SaveObject>(key)) out.insert_or_assign(k, factoryMethod(o));
    return out;
  }

  // Succeed only when the stored collection has the right form and every element is exactly of
  // the element kind (a null element fails too); otherwise `values` is emptied.
  template <save_detail::PlainKind E>
  bool TryGetArray(std::string_view key, std::vector<E>& values) const {
    return TryItems(Find(key), SaveKind::Array, values);
  }
  template <save_detail::PlainKind E>
  bool TryGetList(std::string_view key, std::vector<E>& values) const {
    return TryItems(Find(key), SaveKind::List, values);
  }
  template <save_detail::PlainKind E>
  bool TryGetDictionary(std::string_view key, fernwake::OrderedMap<std::string, E>& values) const {
    values.clear();
    const SaveValue* v = Find(key);
    const SaveMap* map = v ? v->AsMap() : nullptr;
    if (!map) return false;
    for (const auto& [k, item] : *map) {
      auto p = item.template If<E>();
      if (!p) {
        values.clear();
        return false;
      }
      values.insert_or_assign(k, *p);
    }
    return true;
  }

#define FERNWAKE_SAVE_OBJECT_GETTERS(Name, Type)                                              \
  std::vector<Type> GetArray##Name(std::string_view key) const { return GetArray<Type>(key); } \
  std::vector<Type> GetList##Name(std::string_view key) const { return GetList<Type>(key); }   \
  fernwake::OrderedMap<std::string, Type> GetDictionary##Name(std::string_view key) const {    \
    return GetDictionary<Type>(key);                                                           \
  }
  FERNWAKE_SAVE_OBJECT_GETTERS(Bool, bool)
  FERNWAKE_SAVE_OBJECT_GETTERS(Char, char16_t)
  FERNWAKE_SAVE_OBJECT_GETTERS(Float, float)
  FERNWAKE_SAVE_OBJECT_GETTERS(Double, double)
  FERNWAKE_SAVE_OBJECT_GETTERS(SByte, int8_t)
  FERNWAKE_SAVE_OBJECT_GETTERS(Byte, uint8_t)
  FERNWAKE_SAVE_OBJECT_GETTERS(Short, int16_t)
  FERNWAKE_SAVE_OBJECT_GETTERS(UShort, uint16_t)
  FERNWAKE_SAVE_OBJECT_GETTERS(Int, int32_t)
  FERNWAKE_SAVE_OBJECT_GETTERS(UInt, uint32_t)
  FERNWAKE_SAVE_OBJECT_GETTERS(Long, int64_t)
  FERNWAKE_SAVE_OBJECT_GETTERS(ULong, uint64_t)
  FERNWAKE_SAVE_OBJECT_GETTERS(Decimal, decimal)
  FERNWAKE_SAVE_OBJECT_GETTERS(String, std::optional<std::string>)
  FERNWAKE_SAVE_OBJECT_GETTERS(DateTime, DateTime)
#undef FERNWAKE_SAVE_OBJECT_GETTERS
  std::vector<SaveObject> GetArrayObject(std::string_view key) const { return GetArray<SaveObject>(key); }
  std::vector<SaveObject> GetListObject(std::string_view key) const { return GetList<SaveObject>(key); }
  fernwake::OrderedMap<std::string, SaveObject> GetDictionarySaveObject(std::string_view key) const {
    return GetDictionary<SaveObject>(key);
  }

 private:
  const SaveValue* Find(std::string_view key) const;
  void Store(std::string_view key, SaveValue value);
  // The stored elements of a collection of the given form; nullptr for a missing key.
  const SaveItems* Items(std::string_view key, SaveKind form) const;
  const SaveMap* StoredMap(std::string_view key) const;

  template <class C>
  static SaveValue ToList(const C& values) {
    auto list = std::make_shared<SaveList>();
    list->items.reserve(values.size());
    for (const auto& e : values) list->items.push_back(ToElement(e));
    return SaveValue(std::move(list));
  }

  template <class E>
  static SaveValue ToElement(const E& e) {
    if constexpr (save_detail::ValueKind<E>) {
      return SaveValue(e);
    } else if constexpr (std::same_as<E, std::string>) {
      return SaveValue(e);
    } else if constexpr (std::same_as<E, std::optional<std::string>>) {
      return e ? SaveValue(*e) : SaveValue();
    } else if constexpr (std::same_as<E, DateTime>) {
      return SaveValue(e.ToBinary());
    } else if constexpr (std::same_as<E, SaveObject>) {
      return SaveValue(e.Data());
    } else if constexpr (save_detail::Model<E>) {
      return SaveValue(e.Serialize().Data());
    } else if constexpr (save_detail::ModelPointer<E>) {
      if (!e) return SaveValue();
      return SaveValue(static_cast<const ICanSerialize&>(*e).Serialize().Data());
    } else {
      static_assert(sizeof(E) == 0, "not a storable element");
    }
  }

  template <class E>
  static E FromElement(std::string_view key, const SaveValue& v) {
    if constexpr (std::same_as<E, std::optional<std::string>>) {
      if (v.IsNull()) return std::nullopt;
      if (auto s = v.If<std::string>()) return *s;
      save_detail::ThrowMismatch(key, v.Kind(), "string");
    } else if constexpr (std::same_as<E, DateTime>) {
      if (const auto* l = v.If<int64_t>()) return save_detail::DateTimeFromStored(*l);
      if (v.IsNull()) save_detail::ThrowMissing(key, "date-time");
      save_detail::ThrowMismatch(key, v.Kind(), "long");
    } else if constexpr (std::same_as<E, SaveObject>) {
      if (v.IsNull()) return SaveObject(SaveValue::MapPtr());
      if (const auto* m = v.MapHandle()) return SaveObject(*m);
      save_detail::ThrowMismatch(key, v.Kind(), "map");
    } else {
      static_assert(save_detail::ValueKind<E>, "not a readable element");
      if (auto p = v.If<E>()) return *p;
      if (v.IsNull()) save_detail::ThrowMissing(key, KindName(save_detail::KindOf<E>()));
      save_detail::ThrowMismatch(key, v.Kind(), KindName(save_detail::KindOf<E>()));
    }
  }

  template <class E>
  static bool TryItems(const SaveValue* v, SaveKind form, std::vector<E>& values) {
    values.clear();
    if (!v || v->Kind() != form) return false;
    const auto& items = form == SaveKind::Array ? v->AsArray()->items : v->AsList()->items;
    values.reserve(items.size());
    for (const SaveValue& item : items) {
      auto p = item.If<E>();
      if (!p) {
        values.clear();
        return false;
      }
      values.push_back(*p);
    }
    return true;
  }

  SaveValue::MapPtr data_;
};

}  // namespace fernwake::persistence
