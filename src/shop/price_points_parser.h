#pragma once
// The price-point text: "key = value" lines, a "version" and per-product fields
// ("<product token>.<field>"), read into one storage dictionary per product in the record's keys
// (app::FERNStoreProduct). The text comes from outside (the app's resources, the game API), so
// every defect is logged with its reason; a text that fails is rejected whole.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::shop {

class PricePointsParser {
 public:
  using Pairs = OrderedMap<std::string, std::string>;

  PricePointsParser() = delete;

  // The lines as trimmed key and value, in line order; a line without "=" is ignored. A key seen
  // twice fails the text.
  static bool TryConvertResponseToDictionary(std::string_view pricepointsRawText, Pairs& result);
  // One dictionary per product in text order (only neighbouring lines of one token group), and the
  // text's version (-1 when it has none). False, logged, for a text that must not be used.
  static bool TryParsePricePoints(std::string_view pricepointsRawText, std::vector<persistence::StorageDictionary>& result,
                                  int32_t& version);
  // TryParsePricePoints, then what makes the products usable: the first product holds an identifier,
  // a price and custom properties (else the text is not used), and any other product without an
  // identifier or a price is skipped with an error, so that it never stands in as a product of its
  // own.
  static bool TryReadProducts(std::string_view pricepointsRawText, std::vector<persistence::StorageDictionary>& result,
                              int32_t& version);
};

}  // namespace fernwake::shop
