#pragma once

// The game's small general-purpose operations: typed web-form fields, scene-node names and
// rectangles, seconds left on the trusted clock, store-product price ratios and currency worth,
// first-letter case changes, clamped list access, map counters, and naming of callbacks.

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "foundation/collections/dictionary_queries.h"
#include "foundation/collections/list_queries.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"
#include "foundation/values/friendly_type_name.h"
#include "foundation/time/trusted_clock_port.h"
#include "host/core/delegate.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/math/rect.h"
#include "host/math/vector.h"
#include "host/net/http.h"
#include "host/ui/rect_transform.h"

namespace fernwake::foundation {

// What these operations read of the shop's types; the shop's classes satisfy them.
// A store product's price sources, always tried in this order.
template <class P>
concept StoreProductPrices = requires(const P& p) {
  { p.Price() } -> std::convertible_to<decimal>;
  { p.EuroPrice() } -> std::convertible_to<decimal>;
  { p.DollarPrice() } -> std::convertible_to<decimal>;
};
// A currency amount (name and 64-bit value).
template <class C>
concept CurrencyAmount = requires(const C& c, const std::string& name) {
  { c.Name() } -> std::convertible_to<std::string>;
  { c.Value() } -> std::convertible_to<int64_t>;
  { c.IsValid() } -> std::convertible_to<bool>;
  { c.IsMatchingName(name) } -> std::convertible_to<bool>;
};
// A currency amount set read by name.
template <class C>
concept CurrencyValues = requires(const C& c, const std::string& name) {
  { c.GetValue(name) } -> std::convertible_to<int64_t>;
};
// A currency shop bundle: the first currency its normal product grants, and that product.
template <class B>
concept CurrencyBundle = requires(const B& b) {
  { b.NormalCurrency() } -> CurrencyAmount;
  { *b.NormalStoreProduct() } -> StoreProductPrices;
  { static_cast<bool>(b.NormalStoreProduct()) };
};

namespace Extensions {

namespace detail {

// The price sources of a product in order.
template <StoreProductPrices P>
decimal PriceSource(const P& product, int source) {
  switch (source) {
    case 0:
      return decimal(product.Price());
    case 1:
      return decimal(product.EuroPrice());
    default:
      return decimal(product.DollarPrice());
  }
}

// a / b, or 0 (logged) when the quotient cannot be formed.
decimal SafeDivide(const decimal& a, const decimal& b, std::string_view what);

// Like `!p` for pointers, smart pointers and optionals; false for plain objects.
template <class T>
bool IsAbsent(const T& p) {
  if constexpr (requires { static_cast<bool>(p); }) {
    return !static_cast<bool>(p);
  } else {
    return false;
  }
}

}  // namespace detail

// Adds `key` holding the value in invariant decimal digits ("-" for negatives, no grouping).
void AddField(host::HttpForm& form, std::string key, int64_t value);
inline void AddField(host::HttpForm& form, std::string key, int32_t value) {
  AddField(form, std::move(key), static_cast<int64_t>(value));
}
// "True" or "False".
void AddField(host::HttpForm& form, std::string key, bool value);
// The amount of `currency` in `value` (0 when absent), as by the 64-bit form.
template <CurrencyValues C>
void AddField(host::HttpForm& form, std::string key, const C& value, const std::string& currency) {
  AddField(form, std::move(key), static_cast<int64_t>(value.GetValue(currency)));
}

// The names of the node and its ancestors, topmost first, joined by " -> ".
std::string GetHierarchyName(const host::GameObject& transform);

// Position: the node's first (bottom-left) world corner; size: its local size times its world scale.
host::Rect GetWorldSpaceRect(const host::RectTransform& rectTransform);
// Whether a corner of the second node's world rectangle lies inside the first's (minimum edges
// inside, maximum edges outside).
bool Contains(const host::RectTransform& rectTransform, const host::RectTransform& otherRectTransform);
bool Contains(const host::Rect& rect, const host::Rect& other);

inline std::string GetFriendlyName(const std::type_info& type) { return foundation::GetFriendlyName(type); }

// The same ticks with the kind replaced.
DateTime SpecifyKind(const DateTime& dateTime, DateTimeKind dateTimeKind);

// Seconds from the trusted now to the moment (tick difference / 10^7, kinds not compared);
// negative once the moment has passed.
double GetSecondsLeft(const DateTime& dateTime, const ITrustedClock& clock);

// The first product's price over the second's, from the first source in which both are positive;
// 0 when either product is absent or no source has both positive.
template <class P1, class P2>
  requires StoreProductPrices<std::remove_cvref_t<decltype(*std::declval<P1>())>> &&
           StoreProductPrices<std::remove_cvref_t<decltype(*std::declval<P2>())>>
decimal GetPriceRatio(const P1& iap, const P2& originalPriceIAP) {
  if (detail::IsAbsent(iap) || detail::IsAbsent(originalPriceIAP)) return decimal(0);
  for (int source = 0; source < 3; ++source) {
    const decimal a = detail::PriceSource(*iap, source);
    const decimal b = detail::PriceSource(*originalPriceIAP, source);
    if (a > decimal(0) && b > decimal(0)) return detail::SafeDivide(a, b, "price ratio");
  }
  return decimal(0);
}

// How much `price` exceeds the product's price as a fraction (price / product price - 1), from the
// first positive source; 0 for an absent product, a price of at most 0 or no positive source.
template <class P>
  requires StoreProductPrices<std::remove_cvref_t<decltype(*std::declval<P>())>>
decimal GetPriceRatio(const P& iap, const decimal& price) {
  if (detail::IsAbsent(iap) || price <= decimal(0)) return decimal(0);
  for (int source = 0; source < 3; ++source) {
    const decimal value = detail::PriceSource(*iap, source);
    if (value > decimal(0)) return detail::SafeDivide(price, value, "price ratio") - decimal(1);
  }
  return decimal(0);
}

// The money worth of an amount of the bundle's currency: amount / the normal currency's amount ×
// the normal product's first positive price. 0 for an absent bundle, an invalid or other currency,
// no positive price, or (logged) a normal amount of 0.
template <class B, CurrencyAmount C>
  requires CurrencyBundle<std::remove_cvref_t<decltype(*std::declval<B>())>>
decimal GetCurrencyValue(const B& productBundle, const C& currency) {
  if (detail::IsAbsent(productBundle) || !currency.IsValid()) return decimal(0);
  const auto normal = productBundle->NormalCurrency();
  if (!normal.IsMatchingName(std::string(currency.Name()))) return decimal(0);
  const auto product = productBundle->NormalStoreProduct();
  if (detail::IsAbsent(product)) return decimal(0);
  for (int source = 0; source < 3; ++source) {
    const decimal value = detail::PriceSource(*product, source);
    if (value > decimal(0)) {
      const decimal share =
          detail::SafeDivide(decimal(static_cast<int64_t>(currency.Value())),
                             decimal(static_cast<int64_t>(normal.Value())), "currency value");
      try {
        return share * value;
      } catch (const std::exception& e) {
        host::EngineLog::Error(std::string("[Extensions] The currency value does not fit: ") + e.what());
        return decimal(0);
      }
    }
  }
  return decimal(0);
}

// Absent stays absent; fewer than 2 characters: upper-cased whole; otherwise the first character
// upper-cased and the rest unchanged (invariant rules).
std::optional<std::string> ToFirstUpper(const std::optional<std::string>& text);
// Absent and texts of fewer than 2 characters unchanged; otherwise the first character lower-cased.
std::optional<std::string> ToFirstLower(const std::optional<std::string>& text);

// The element at the index clamped into the list; the default value for an empty list.
template <class L>
auto GetElementClamped(const L& list, int index) {
  return foundation::GetElementClamped(list, index);
}

// A strict add when the key is not null (duplicate keys fail like the map's own add).
template <class M, class K, class V>
M& AddIfNotNull(M& dict, K&& key, V&& value) {
  return AddIfKeyNotNull(dict, std::forward<K>(key), std::forward<V>(value));
}

// The key's count plus 1, or 1 for a new key.
template <class M, class K>
void Increment(M& dict, const K& key) {
  auto it = dict.find(key);
  if (it == dict.end()) {
    dict.emplace(key, 1);
  } else {
    // Written through the map so that the insertion-ordered maps (whose iterators give const
    // values) work too.
    dict[key] = it->second + 1;
  }
}

// `func` applied to `self`, so a conversion can be chained behind an expression.
template <class TSelf, class F>
auto Invoke(TSelf&& self, F&& func) -> decltype(std::forward<F>(func)(std::forward<TSelf>(self))) {
  return std::forward<F>(func)(std::forward<TSelf>(self));
}

}  // namespace Extensions

// Names of the methods that callbacks run, for messages and log lines. A callback carries its
// method's name when made with Named; others are named "Delegate".
namespace MethodExtensions {

// A callback on `target` that knows its method's and its declaring class's names.
template <class T>
host::Action Named(T* target, void (T::*method)(), std::string_view methodName) {
  return host::Action(target, method).Named(GetFriendlyName<T>() + "." + std::string(methodName));
}

// The method's name.
std::string GetMethodName(const host::Action& a);
// The declaring class's readable name, ".", and the method's name.
std::string GetFullMethodName(const host::Action& a);

}  // namespace MethodExtensions
}  // namespace fernwake::foundation
