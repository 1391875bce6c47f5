#pragma once
// Reads of the economy's save nodes. Wallets and statistics come from the player's save, so a value
// of the wrong kind must not stop the game or take the rest of its node with it: it reads as its
// default with a logged error (one bad entry of a set or dictionary is skipped, the others kept),
// and the owner's next Serialize writes the value back whole.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/values/decimal.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy::stored {

int32_t ReadInt(const persistence::StorageDictionary& node, std::string_view key, std::string_view owner);
foundation::decimal ReadDecimal(const persistence::StorageDictionary& node, std::string_view key,
                                std::string_view owner);
// A stored currency set; missing gives the empty set.
app::Currencies ReadCurrencies(const persistence::StorageDictionary& node, std::string_view key,
                               std::string_view owner);
// Text key to int, and text key to currency set; missing gives an empty map.
OrderedMap<std::string, int32_t> ReadIntDictionary(const persistence::StorageDictionary& node, std::string_view key,
                                                   std::string_view owner);
OrderedMap<std::string, app::Currencies> ReadCurrenciesDictionary(const persistence::StorageDictionary& node,
                                                                  std::string_view key, std::string_view owner);
// A list of texts; missing gives an empty list.
std::vector<std::string> ReadTexts(const persistence::StorageDictionary& node, std::string_view key,
                                   std::string_view owner);

// A list of child nodes (views, not copies); missing gives an empty list, an element that is no
// node is skipped.
std::vector<persistence::StorageDictionary> ReadNodes(const persistence::StorageDictionary& node, std::string_view key,
                                                      std::string_view owner);

// Writers of the same forms.
void WriteCurrenciesDictionary(persistence::StorageDictionary& node, std::string_view key,
                               const OrderedMap<std::string, app::Currencies>& values);

}  // namespace fernwake::economy::stored
