/*
 * Turns price-point text into product dictionaries in three layers. TryConvertResponseToDictionary
 * splits lines into ordered pairs, TryParsePricePoints groups the pairs into products and converts
 * their fields, and TryReadProducts drops products that lack an identifier or a price. A failure
 * in one layer ends those above it, and Fail logs the reason where it is found. Line order
 * matters, because a pair's token is compared only with the token before it.
 */
#include "shop/price_points_parser.h"

#include <optional>

#include "app/shop/store_purchase.h"
#include "foundation/text/format.h"
#include "foundation/text/localization.h"
#include "foundation/values/decimal.h"
#include "host/core/log.h"
#include "host/text/culture.h"

namespace fernwake::shop {

namespace {

using app::FERNStoreProduct;
using foundation::decimal;

constexpr std::string_view Failed = "Failed to parse pricepoints: ";

bool Fail(const std::string& reason) {
  host::EngineLog::Error(std::string(Failed) + reason);
  return false;
}

// The device's culture for the price text; the invariant digits when none is set.
host::CultureData PriceCulture() {
  if (auto culture = foundation::Localization::CurrentCulture()) return culture->Info();
  host::CultureData invariant;
  invariant.name = "";
  invariant.decimalSeparator = ".";
  invariant.groupSeparator = ",";
  invariant.negativeSign = "-";
  invariant.groupSizes = {3};
  return invariant;
}

// An amount a store can ask: a decimal that is not negative.
std::optional<decimal> ParsePrice(std::string_view text) {
  std::optional<decimal> amount = decimal::Parse(text);
  if (!amount || *amount < decimal(0)) return std::nullopt;
  return amount;
}

// Parsing as a decimal lets both checks run before the conversion: 7.5 is refused because it
// truncates to 7, and 2147483648 because it exceeds INT32_MAX. A refused text leaves version
// untouched.
bool ParseVersion(std::string_view text, int32_t& version) {
  const std::optional<decimal> number = decimal::Parse(text);
  if (!number || decimal::Truncate(*number) != *number) return false;
  if (*number < decimal(INT32_MIN) || *number > decimal(INT32_MAX)) return false;
  version = number->ToInt32();
  return true;
}

}  // namespace

bool PricePointsParser::TryConvertResponseToDictionary(std::string_view pricepointsRawText, Pairs& result) {
  result.clear();
  size_t start = 0;
  while (start <= pricepointsRawText.size()) {
    const size_t end = pricepointsRawText.find('\n', start);
    const std::string_view line = pricepointsRawText.substr(
        start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // After the last line, start moves past the size and ends the loop. In "a=1\nb=2", of size 7,
    // it goes 0, 4, 8. A trailing newline gives one more, empty line, which has no "=" and is
    // skipped.
    start = end == std::string_view::npos ? pricepointsRawText.size() + 1 : end + 1;
    // Only the first "=" splits the line, so a value may itself contain one.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string key = host::Cultures::Trim(line.substr(0, equals));
    std::string value = host::Cultures::Trim(line.substr(equals + 1));
    // Keys are compared after trimming, so spacing does not hide a duplicate. The pairs read so
    // far are cleared, leaving the caller no partial result.
    if (result.contains(key)) {
      result.clear();
      return Fail("Duplicate key '" + key + "'");
    }
    result.insert_or_assign(std::move(key), std::move(value));
  }
  return true;
}

bool PricePointsParser::TryParsePricePoints(std::string_view pricepointsRawText,
                                            std::vector<persistence::StorageDictionary>& result, int32_t& version) {
  version = -1;
  result.clear();
  if (pricepointsRawText.empty()) return Fail("Empty response");
  Pairs pairs;
  if (!TryConvertResponseToDictionary(pricepointsRawText, pairs)) return false;

  // Products gather here and move to result only on success, so a failure leaves result empty.
  // version is different: it is written when its line is read, and may hold a rejected text's
  // number after a false return.
  std::vector<persistence::StorageDictionary> products;
  std::optional<std::string> previousToken;
  const host::CultureData culture = PriceCulture();
  for (const auto& [key, value] : pairs) {
    if (key == "version") {
      if (!ParseVersion(value, version)) return Fail("Cannot convert version '" + value + "' to int.");
      continue;
    }
    // The last dot splits the key, so a token may contain dots: "pack.small.dollar" gives token
    // "pack.small" and field "dollar".
    const size_t dot = key.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string token = key.substr(0, dot);
    const std::string field = key.substr(dot + 1);
    // Lines in the token order a, a, b, a make three products, the last a second "a" with only its
    // own fields. A version line or a key without a dot does not break a group, since neither
    // reaches this point.
    if (!previousToken || *previousToken != token) products.emplace_back();
    previousToken = token;
    persistence::StorageDictionary& product = products.back();

    if (field == "name") {
      product.Set(FERNStoreProduct::IdentifierKey, value);
    } else if (field == "dollar" || field == "euro") {
      const bool dollar = field == "dollar";
      const std::optional<decimal> amount = ParsePrice(value);
      if (!amount) {
        return Fail(std::string("Cannot convert ") + (dollar ? "dollar" : "euro") + " price '" + value +
                    "' to decimal");
      }
      // Both currencies write the price, formatted price and currency code, so the later line
      // decides them: dollar 4.99 then euro 5.49 leaves 5.49 and EUR. The separate dollar and euro
      // amounts are both kept.
      product.Set(FERNStoreProduct::PriceKey, *amount);
      product.Set(dollar ? FERNStoreProduct::DollarPriceKey : FERNStoreProduct::EuroPriceKey, *amount);
      product.Set(FERNStoreProduct::FormattedPriceKey,
                  std::string(dollar ? "$ " : "\xE2\x82\xAC ") + foundation::formatting::FormatNumber(*amount, "0.00", culture));
      product.Set(FERNStoreProduct::CurrencyCodeKey, dollar ? "USD" : "EUR");
    } else if (field == "description") {
      product.Set(FERNStoreProduct::DescriptionKey, value);
    } else if (field == "available") {
      std::string lower = value;
      for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower != "true" && lower != "false") return Fail("Cannot convert available '" + value + "' to bool");
      product.Set(FERNStoreProduct::AvailableKey, lower == "true");
    } else if (field == "type") {
      std::optional<app::IAPType> type = app::IAPTypeFromName(value);
      // Unlike a bad price or availability flag, an unknown type name does not reject the text.
      if (!type) {
        host::EngineLog::Warning(std::string(Failed) + "Cannot convert type '" + value +
                                 "' to IAPType. Fallback to Unknown");
        type = app::IAPType::Unknown;
      }
      product.Set(FERNStoreProduct::TypeKey, static_cast<int32_t>(*type));
    } else {
      // Any other field becomes a custom property, kept as text. TryReadProducts looks for this
      // nested dictionary on the first product.
      persistence::StorageDictionary custom = product.GetStorageDict(FERNStoreProduct::CustomPropertiesKey);
      custom.Set(field, value);
    }
  }
  if (products.empty()) {
    return Fail("Non-empty response contains no pricepoints\nReponse=" + std::string(pricepointsRawText));
  }
  result = std::move(products);
  return true;
}

bool PricePointsParser::TryReadProducts(std::string_view pricepointsRawText,
                                        std::vector<persistence::StorageDictionary>& result, int32_t& version) {
  std::vector<persistence::StorageDictionary> parsed;
  result.clear();
  if (!TryParsePricePoints(pricepointsRawText, parsed, version)) return false;
  // front() is valid because TryParsePricePoints succeeds only with at least one product.
  const persistence::StorageDictionary& first = parsed.front();
  if (!first.Contains(FERNStoreProduct::IdentifierKey) || !first.Contains(FERNStoreProduct::PriceKey) ||
      !first.Contains(FERNStoreProduct::CustomPropertiesKey) ||
      first.Get<std::string>(FERNStoreProduct::IdentifierKey, "").empty()) {
    return Fail("First product is missing data");
  }
  // The first product has already passed these checks, so a true return brings at least one
  // product even if all the others are skipped.
  for (persistence::StorageDictionary& product : parsed) {
    const std::string identifier = product.Get<std::string>(FERNStoreProduct::IdentifierKey, "");
    if (identifier.empty() || !product.Contains(FERNStoreProduct::PriceKey)) {
      host::EngineLog::Error("[IAPStore]: Skipping a price point without " +
                             std::string(identifier.empty() ? "a product identifier" : "a price") +
                             (identifier.empty() ? std::string() : " ('" + identifier + "')") +
                             "; its lines stand apart from the rest of their product.");
      continue;
    }
    result.push_back(std::move(product));
  }
  return true;
}

}  // namespace fernwake::shop
