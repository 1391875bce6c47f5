#pragma once
// What the save tree's typed view needs of the economy's currency types, which live in a later
// subsystem: persistence names the operations here and never includes economy code. The economy's
// `Currency` and `Currencies` satisfy these concepts when they land.
//
//   Currency:   built from a view of its stored map ("Name", default "Invalid"; "Value", a long,
//               default 0), and `Currency::Invalid()`, the currency ("Invalid", 0).
//   Currencies: built empty, and from a view of its stored map (one long amount per currency name,
//               in stored order).

#include <concepts>

namespace fernwake::persistence {

class StorageDictionary;

template <class C>
concept CurrencyPort = std::constructible_from<C, StorageDictionary> && requires {
  { C::Invalid() } -> std::convertible_to<C>;
};

template <class C>
concept CurrenciesPort = std::constructible_from<C, StorageDictionary> && std::default_initializable<C>;

}  // namespace fernwake::persistence
