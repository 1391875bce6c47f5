// Server answers and currency texts: any text through ServerProperties and both currency parsers.
// The parsers may refuse a currency text with a PropertyError; nothing may crash or throw
// anything else. What they accept must keep its invariants.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/currency/currency.h"
#include "app/properties/property_errors.h"
#include "app/properties/server_properties.h"
#include "host/core/log.h"
#include "fuzz_text.h"

using namespace fernwake::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = FuzzInputText(data, size);

  ServerProperties server(text, "WebService");
  for (const auto& [key, value] : server.OverrideProperties()) {
    auto found = server.Properties().find(std::string(ServerProperties::OverriddenPropertiesPrefix) + key);
    if (found == server.Properties().end() || found->second != value) std::abort();
  }
  if (server.ABGroup().empty() && server.Properties().find("abgroup") == server.Properties().end()) std::abort();

  try {
    Currencies set = Currencies::Parse(text);
    Currencies doubled = set + set;
    Currencies none = doubled - set - set;
    if (!none.IsEmpty()) {
      // Only saturation may leave something over.
      bool saturated = false;
      for (int i = 0; i < set.KeyCount(); ++i) {
        int64_t v = set[i].Value();
        if (v > INT64_MAX / 2 || v < INT64_MIN / 2) saturated = true;
      }
      if (!saturated) std::abort();
    }
    (void)set.ToString();
    (void)(set * fernwake::foundation::decimal(3)).SumValues();
    (void)(set / fernwake::foundation::decimal(0)).SumValues();
    if (Currencies(set.Serialize()) != set) std::abort();
  } catch (const PropertyError&) {
  }

  try {
    Currency one = Currency::Parse(text);
    Currency back = Currency(one.Serialize());
    if (back != one) std::abort();
    (void)(-one + 1).ToString();
  } catch (const PropertyError&) {
  }
  return 0;
}
