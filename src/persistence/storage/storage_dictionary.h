#pragma once
// A typed view of one string-keyed map of the save tree. The view shares the map (no copy): what a
// model writes through it is what the next save writes, and two views of one map see each other's
// changes at once.
//
// Fixed stored forms: enums as 32-bit ints, date-times as the long of their binary form, sets as
// lists, models as maps. Reads never convert between stored kinds (a long is not an int, a double
// is not a float). GetList, GetHashSet, GetDictionary and the nested and model readers store an
// empty entry under a missing key; the plain getters, GetDateTimeList and GetModel store nothing.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"
#include "persistence/currency_port.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::persistence {

// The storage's invalid-operation errors (a wrong stored kind, an attempt to store nothing).
class StorageError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class StorageDictionary;

// A model that can write itself.
class IStorable {
 public:
  virtual ~IStorable() = default;
  virtual StorageDictionary Serialize() const = 0;
};

template <class M>
concept StorableModel = requires(const M& m) {
  { m.Serialize() } -> std::convertible_to<StorageDictionary>;
};

namespace storage_detail {

template <class T, class V>
struct AlternativeIndex;
template <class T, class... Ts>
struct AlternativeIndex<T, std::variant<Ts...>> {
  static constexpr size_t value = [] {
    constexpr bool same[] = {std::is_same_v<T, Ts>...};
    for (size_t i = 0; i < sizeof...(Ts); ++i)
      if (same[i]) return i;
    return sizeof...(Ts);
  }();
};

// A kind the tree holds as it is: the scalars, strings and container handles.
template <class T>
concept StoredKind = AlternativeIndex<T, SaveValue::Storage>::value < std::variant_size_v<SaveValue::Storage> &&
                     !std::is_same_v<T, std::monostate>;

// The plain values a model stores as they are (no strings, no containers).
template <class T>
concept PlainKind = StoredKind<T> && !std::is_same_v<T, std::string> && !std::is_same_v<T, SaveValue::MapPtr> &&
                    !std::is_same_v<T, SaveValue::ListPtr> && !std::is_same_v<T, SaveValue::ArrayPtr>;

template <StoredKind T>
std::string_view KindNameOf() {
  return KindName(static_cast<SaveKind>(AlternativeIndex<T, SaveValue::Storage>::value));
}

// The friendly name of what a key holds ("null" for no value).
std::string FoundName(const SaveValue& value);

[[noreturn]] void ThrowNull(std::string_view key);
[[noreturn]] void ThrowFound(const SaveValue& found, std::string_view key, std::string_view expected);
[[noreturn]] void ThrowFoundElement(const SaveValue& found, std::string_view key, size_t index,
                                    std::string_view expected);
[[noreturn]] void ThrowInvalidDate(int64_t binary, std::string_view key);
[[noreturn]] void ThrowMissingKey(std::string_view key);
[[noreturn]] void ThrowDuplicateKey(std::string_view key);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Pointer-like holders of a model (shared_ptr, unique_ptr, raw pointer, optional).
template <class P>
concept ModelHolder = requires(const P& p) {
  static_cast<bool>(p);
  { *p } -> StorableModel;
};

template <class M>
const auto& Deref(const M& m) {
  if constexpr (ModelHolder<M> && !StorableModel<M>)
    return *m;
  else
    return m;
}
template <class M>
bool IsAbsent(const M& m) {
  if constexpr (ModelHolder<M> && !StorableModel<M>)
    return !static_cast<bool>(m);
  else
    return false;
}

// One element or entry for a collection writer: the value as stored, or error A for no value.
template <class X>
SaveValue ToStored(const X& x, std::string_view key) {
  if constexpr (IsOptional<X>::value) {
    if (!x) ThrowNull(key);
    return ToStored(*x, key);
  } else if constexpr (std::is_same_v<X, foundation::DateTime>) {
    return SaveValue(static_cast<int64_t>(x.ToBinary()));
  } else if constexpr (std::is_enum_v<X>) {
    return SaveValue(static_cast<int32_t>(x));
  } else if constexpr (std::is_convertible_v<const X&, std::string_view>) {
    return SaveValue(std::string(std::string_view(x)));
  } else {
    static_assert(PlainKind<X>, "not a storable element kind");
    return SaveValue(x);
  }
}

SaveValue::MapPtr NewMap();
SaveValue::ListPtr NewList();

}  // namespace storage_detail

class StorageDictionary {
 public:
  using MapPtr = SaveValue::MapPtr;

  // A view over a new empty map.
  StorageDictionary();
  // A view over the given map (shared, not copied). No map gives a view over a new empty map.
  explicit StorageDictionary(MapPtr storage);

  const MapPtr& InternalDictionary() const { return _storage; }
  bool Contains(std::string_view key) const;
  void Remove(std::string_view key);

  // ---- single values ----

  template <storage_detail::PlainKind T>
  void Set(std::string_view key, T value) {
    Put(key, SaveValue(value));
  }
  void Set(std::string_view key, std::string_view value) { Put(key, SaveValue(std::string(value))); }
  void Set(std::string_view key, const char* value) {
    if (!value) storage_detail::ThrowNull(key);
    Put(key, SaveValue(std::string(value)));
  }
  void Set(std::string_view key, const std::string& value) { Put(key, SaveValue(value)); }
  // A string that may be absent: absent is error A.
  void Set(std::string_view key, const std::optional<std::string>& value) {
    if (!value) storage_detail::ThrowNull(key);
    Put(key, SaveValue(*value));
  }
  void Set(std::string_view key, foundation::DateTime value) { Put(key, storage_detail::ToStored(value, key)); }
  template <class E>
    requires std::is_enum_v<E>
  void Set(std::string_view key, E value) {
    Put(key, SaveValue(static_cast<int32_t>(value)));
  }
  template <class E>
    requires std::is_enum_v<E>
  void SetEnum(std::string_view key, E value) {
    Set(key, value);
  }
  void Set(std::string_view key, std::optional<double> value) {
    if (value)
      Put(key, SaveValue(*value));
    else
      Remove(key);
  }
  // Stores the view's own map: later changes through that view show in the tree.
  void Set(std::string_view key, const StorageDictionary& value) { Put(key, SaveValue(value._storage)); }
  template <StorableModel M>
  void Set(std::string_view key, const M& model) {
    Put(key, SaveValue(StorageDictionary(model.Serialize())._storage));
  }
  // A model that may be absent: absent is error A.
  template <StorableModel M>
  void Set(std::string_view key, const M* model) {
    if (!model) storage_detail::ThrowNull(key);
    Set(key, *model);
  }
  template <class M, class F>
    requires std::is_invocable_r_v<StorageDictionary, F, const M&>
  void Set(std::string_view key, const M& model, F serialize) {
    Put(key, SaveValue(StorageDictionary(serialize(model))._storage));
  }

  void SetOrRemove(std::string_view key, const std::optional<std::string>& value) {
    if (value)
      Set(key, *value);
    else
      Remove(key);
  }
  void SetOrRemove(std::string_view key, const char* value) {
    if (value)
      Set(key, std::string_view(value));
    else
      Remove(key);
  }
  template <class T>
    requires(std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int32_t> ||
             std::is_same_v<T, foundation::DateTime>)
  void SetOrRemove(std::string_view key, std::optional<T> value) {
    if (value)
      Set(key, *value);
    else
      Remove(key);
  }
  void SetOrRemove(std::string_view key, const IStorable* model) {
    if (model)
      Set(key, *model);
    else
      Remove(key);
  }
  template <class E>
    requires std::is_enum_v<E>
  void SetOrRemoveEnum(std::string_view key, std::optional<E> value) {
    if (value)
      SetEnum(key, *value);
    else
      Remove(key);
  }
  template <StorableModel M>
  void SetOrRemoveStorable(std::string_view key, const M* model, bool remove) {
    if (remove)
      Remove(key);
    else
      Set(key, model);
  }

  // ---- collections: built completely before anything under the key changes ----

  // Lists and sets of plain values, strings, date-times or enums (elements may be optionals: an
  // absent element is error A). Sets are written in their iteration order.
  template <std::ranges::input_range R>
    requires(!std::is_convertible_v<const R&, std::string_view> &&
             !StorableModel<std::ranges::range_value_t<R>> &&
             !storage_detail::ModelHolder<std::ranges::range_value_t<R>>)
  void Set(std::string_view key, const R& values) {
    auto list = storage_detail::NewList();
    for (const auto& v : values) list->items.push_back(storage_detail::ToStored(v, key));
    Put(key, SaveValue(std::move(list)));
  }
  template <std::ranges::input_range R>
  void SetEnums(std::string_view key, const R& values) {
    Set(key, values);
  }
  // A map from text to plain values, strings or date-times (optionals: absent is error A).
  template <class K, class X, class H, class Eq>
    requires std::is_convertible_v<const K&, std::string_view>
  void Set(std::string_view key, const OrderedMap<K, X, H, Eq>& values) {
    auto map = storage_detail::NewMap();
    for (const auto& [k, v] : values) map->insert_or_assign(std::string(std::string_view(k)), storage_detail::ToStored(v, key));
    Put(key, SaveValue(std::move(map)));
  }

  // Models: every model must be present (an absent one is error A).
  template <std::ranges::input_range R>
    requires(StorableModel<std::ranges::range_value_t<R>> || storage_detail::ModelHolder<std::ranges::range_value_t<R>>)
  void Set(std::string_view key, const R& models) {
    auto list = storage_detail::NewList();
    for (const auto& m : models) {
      if (storage_detail::IsAbsent(m)) storage_detail::ThrowNull(key);
      list->items.push_back(SaveValue(StorageDictionary(storage_detail::Deref(m).Serialize())._storage));
    }
    Put(key, SaveValue(std::move(list)));
  }
  template <std::ranges::input_range R, class F>
  void Set(std::string_view key, const R& models, F serialize)
    requires std::is_invocable_r_v<StorageDictionary, F, const std::ranges::range_value_t<R>&>
  {
    auto list = storage_detail::NewList();
    for (const auto& m : models) list->items.push_back(SaveValue(StorageDictionary(serialize(m))._storage));
    Put(key, SaveValue(std::move(list)));
  }
  // Models keyed by getKey(model); two models with one key fail and store nothing.
  template <std::ranges::input_range R, class G>
  void Set(std::string_view key, const R& models, G getKey)
    requires std::is_invocable_r_v<std::string, G, const std::ranges::range_value_t<R>&>
  {
    auto map = storage_detail::NewMap();
    for (const auto& m : models) {
      if (storage_detail::IsAbsent(m)) storage_detail::ThrowNull(key);
      std::string k = getKey(m);
      if (map->find(k) != map->end()) storage_detail::ThrowDuplicateKey(k);
      map->insert_or_assign(std::move(k), SaveValue(StorageDictionary(storage_detail::Deref(m).Serialize())._storage));
    }
    Put(key, SaveValue(std::move(map)));
  }
  template <class K, class M, class H, class Eq>
    requires(StorableModel<M> || storage_detail::ModelHolder<M>)
  void Set(std::string_view key, const OrderedMap<K, M, H, Eq>& models) {
    auto map = storage_detail::NewMap();
    for (const auto& [k, m] : models) {
      if (storage_detail::IsAbsent(m)) storage_detail::ThrowNull(key);
      map->insert_or_assign(std::string(k), SaveValue(StorageDictionary(storage_detail::Deref(m).Serialize())._storage));
    }
    Put(key, SaveValue(std::move(map)));
  }
  // As above, an absent model stored as a no-value entry or element.
  template <class K, class M, class H, class Eq>
  void SetWithNulls(std::string_view key, const OrderedMap<K, M, H, Eq>& models) {
    auto map = storage_detail::NewMap();
    for (const auto& [k, m] : models) map->insert_or_assign(std::string(k), ModelOrNull(m));
    Put(key, SaveValue(std::move(map)));
  }
  template <std::ranges::input_range R>
  void SetWithNulls(std::string_view key, const R& models) {
    auto list = storage_detail::NewList();
    for (const auto& m : models) list->items.push_back(ModelOrNull(m));
    Put(key, SaveValue(std::move(list)));
  }
  template <std::ranges::input_range R>
  void SetOrRemove(std::string_view key, const R* models) {
    if (models)
      Set(key, *models);
    else
      Remove(key);
  }

  // ---- readers ----

  // The stored value when it is exactly of kind T; a missing key gives the default and stores
  // nothing; another kind (or no value) is error B.
  template <storage_detail::StoredKind T>
  T Get(std::string_view key, T defaultValue) const {
    const SaveValue* v = Find(key);
    if (!v) return defaultValue;
    if (auto t = v->If<T>()) return *t;
    storage_detail::ThrowFound(*v, key, storage_detail::KindNameOf<T>());
  }
  std::string Get(std::string_view key, const char* defaultValue) const {
    return Get<std::string>(key, std::string(defaultValue ? defaultValue : ""));
  }
  std::optional<double> Get(std::string_view key, std::optional<double> defaultValue) const;

  foundation::DateTime GetDateTime(std::string_view key, foundation::DateTime defaultValue) const;
  std::optional<foundation::DateTime> GetDateTime(std::string_view key,
                                                  std::optional<foundation::DateTime> defaultValue) const;

  template <class E>
    requires std::is_enum_v<E>
  E GetEnum(std::string_view key, E defaultValue) const {
    return static_cast<E>(Get<int32_t>(key, static_cast<int32_t>(defaultValue)));
  }
  template <class E>
    requires std::is_enum_v<E>
  std::optional<E> GetNullableEnum(std::string_view key) const {
    const SaveValue* v = Find(key);
    if (!v || v->IsNull()) return std::nullopt;
    if (const int32_t* i = v->If<int32_t>()) return static_cast<E>(*i);
    storage_detail::ThrowFound(*v, key, "int?");
  }
  template <class E>
    requires std::is_enum_v<E>
  std::vector<E> GetEnums(std::string_view key) {
    std::vector<E> out;
    for (int32_t i : GetList<int32_t>(key)) out.push_back(static_cast<E>(i));
    return out;
  }

  // A copy of a stored list; a missing key stores an empty list.
  template <storage_detail::StoredKind T>
  std::vector<T> GetList(std::string_view key) {
    const SaveList& list = ListAt(key, true);
    std::vector<T> out;
    out.reserve(list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i) {
      auto t = list.items[i].template If<T>();
      if (!t) storage_detail::ThrowFoundElement(list.items[i], key, i, storage_detail::KindNameOf<T>());
      out.push_back(*t);
    }
    return out;
  }
  template <storage_detail::StoredKind T>
  OrderedSet<T> GetHashSet(std::string_view key) {
    OrderedSet<T> out;
    for (T& v : GetList<T>(key)) out.insert(std::move(v));
    return out;
  }
  // A copy of a stored map; a missing key stores an empty map.
  template <storage_detail::StoredKind T>
  OrderedMap<std::string, T> GetDictionary(std::string_view key) {
    const SaveMap& map = MapAt(key);
    OrderedMap<std::string, T> out;
    for (const auto& [k, v] : map) {
      auto t = v.template If<T>();
      if (!t) storage_detail::ThrowFound(v, key, storage_detail::KindNameOf<T>());
      out.insert_or_assign(k, *t);
    }
    return out;
  }
  std::vector<foundation::DateTime> GetDateTimeList(std::string_view key) const;
  OrderedMap<std::string, foundation::DateTime> GetDateTimeDictionary(std::string_view key);

  // A view of the child map; a missing key stores a new empty map.
  StorageDictionary GetStorageDict(std::string_view key);
  bool TryGetStorageDict(std::string_view key, std::optional<StorageDictionary>& storageDict) const;
  std::vector<StorageDictionary> GetStorageDicts(std::string_view key);

  // factoryMethod(GetStorageDict(key)); the default is not consulted (the child map is created).
  template <class M, class F>
    requires std::is_invocable_r_v<M, F, StorageDictionary>
  M Get(std::string_view key, const M& /*defaultValue*/, F factoryMethod) {
    return factoryMethod(GetStorageDict(key));
  }
  // A missing key gives the default function's result (or M's empty value) and stores nothing.
  template <class M, class F>
    requires std::is_invocable_r_v<M, F, StorageDictionary>
  M GetModel(std::string_view key, F factoryMethod, std::function<M()> defaultValue = {}) {
    if (!Find(key)) return defaultValue ? defaultValue() : M{};
    return factoryMethod(GetStorageDict(key));
  }
  template <class F>
  auto GetModels(std::string_view key, F factoryMethod) {
    using M = std::invoke_result_t<F, StorageDictionary>;
    std::vector<M> out;
    for (StorageDictionary& d : GetStorageDicts(key)) out.push_back(factoryMethod(std::move(d)));
    return out;
  }
  // As GetModels; results with no value are dropped.
  template <class F>
  auto GetModelsWithoutNulls(std::string_view key, F factoryMethod) {
    using M = std::invoke_result_t<F, StorageDictionary>;
    std::vector<M> out;
    for (StorageDictionary& d : GetStorageDicts(key)) {
      M m = factoryMethod(std::move(d));
      if (m) out.push_back(std::move(m));
    }
    return out;
  }
  // The key must be present (callers check Contains first). A no-value element gives M's empty
  // value.
  template <class F>
  auto GetModelsWithNulls(std::string_view key, F factoryMethod) const {
    using M = std::invoke_result_t<F, StorageDictionary>;
    const SaveValue* v = Find(key);
    if (!v) storage_detail::ThrowMissingKey(key);
    const SaveList* list = v->AsList();
    if (!list) storage_detail::ThrowFound(*v, key, KindName(SaveKind::List));
    std::vector<M> out;
    for (size_t i = 0; i < list->items.size(); ++i) {
      const SaveValue& e = list->items[i];
      if (e.IsNull())
        out.push_back(M{});
      else if (const MapPtr* m = e.MapHandle())
        out.push_back(factoryMethod(StorageDictionary(*m)));
      else
        storage_detail::ThrowFoundElement(e, key, i, KindName(SaveKind::Map));
    }
    return out;
  }
  template <class F>
  auto GetDictionaryModels(std::string_view key, F factoryMethod) {
    using M = std::invoke_result_t<F, StorageDictionary>;
    OrderedMap<std::string, M> out;
    for (auto& [k, m] : GetDictionary<MapPtr>(key)) out.insert_or_assign(k, factoryMethod(StorageDictionary(m)));
    return out;
  }
  template <class F>
  auto GetDictionaryModelsWithNulls(std::string_view key, F factoryMethod) {
    using M = std::invoke_result_t<F, StorageDictionary>;
    const SaveMap& map = MapAt(key);
    OrderedMap<std::string, M> out;
    for (const auto& [k, v] : map) {
      if (v.IsNull())
        out.insert_or_assign(k, M{});
      else if (const MapPtr* m = v.MapHandle())
        out.insert_or_assign(k, factoryMethod(StorageDictionary(*m)));
      else
        storage_detail::ThrowFound(v, key, KindName(SaveKind::Map));
    }
    return out;
  }
  // Existing models restore their state from the map stored under their own key (the reader that
  // matches Set(key, models, getKey)). Results with no value are dropped.
  template <std::ranges::input_range R, class G, class F>
  auto Get(std::string_view key, const R& list, G getKey, F factoryMethod) {
    using Model = std::ranges::range_value_t<R>;
    using M = std::invoke_result_t<F, StorageDictionary, const Model&>;
    StorageDictionary child = GetStorageDict(key);
    std::vector<M> out;
    for (const Model& model : list) {
      M m = factoryMethod(child.GetStorageDict(std::string(getKey(model))), model);
      if constexpr (storage_detail::ModelHolder<M>) {
        if (!m) continue;
      }
      out.push_back(std::move(m));
    }
    return out;
  }

  // The economy's value types, read through their storage constructors (persistence/currency_port.h):
  // a missing key gives an empty set or the invalid currency and stores nothing.
  template <CurrenciesPort TCurrencies>
  TCurrencies GetCurrencies(std::string_view key) {
    return GetModel<TCurrencies>(key, [](StorageDictionary d) { return TCurrencies(std::move(d)); },
                                 [] { return TCurrencies(); });
  }
  template <CurrencyPort TCurrency>
  TCurrency GetCurrency(std::string_view key) {
    return GetModel<TCurrency>(key, [](StorageDictionary d) { return TCurrency(std::move(d)); },
                               [] { return TCurrency(TCurrency::Invalid()); });
  }

 private:
  const SaveValue* Find(std::string_view key) const;
  void Put(std::string_view key, SaveValue value);
  // The list or map under the key (error B for another kind), created when missing.
  const SaveList& ListAt(std::string_view key, bool create);
  const SaveMap& MapAt(std::string_view key);

  template <class M>
  static SaveValue ModelOrNull(const M& m) {
    if (storage_detail::IsAbsent(m)) return SaveValue();
    return SaveValue(StorageDictionary(storage_detail::Deref(m).Serialize())._storage);
  }

  MapPtr _storage;
};

}  // namespace fernwake::persistence
