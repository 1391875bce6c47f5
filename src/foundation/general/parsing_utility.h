#pragma once

// Typed reading of key/value texts (URL queries, deep-link and server parameters). Never throws:
// a missing key or a text that does not parse gives the caller's default.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/ordered_map.h"
#include "foundation/values/decimal.h"

namespace fernwake::foundation {

namespace ParsingUtility {

using ParameterMap = OrderedMap<std::string, std::string>;

inline constexpr char UrlParameterSplitChars = '&';

// Text as is.
std::string Get(const ParameterMap& map, std::string_view key, std::string defaultValue);
std::string Get(const ParameterMap& map, std::string_view key, const char* defaultValue);
// "true" or "false" in any letter case.
bool Get(const ParameterMap& map, std::string_view key, bool defaultValue);
// Optional sign and surrounding white space.
int32_t Get(const ParameterMap& map, std::string_view key, int32_t defaultValue);
int64_t Get(const ParameterMap& map, std::string_view key, int64_t defaultValue);
// Invariant: sign, digits with "," group separators, "." and an exponent.
double Get(const ParameterMap& map, std::string_view key, double defaultValue);
// Invariant: sign, digits with "," group separators and ".".
decimal Get(const ParameterMap& map, std::string_view key, const decimal& defaultValue);

// The parsers behind Get, false for text that does not read.
bool TryParseBool(std::string_view text, bool& out);
bool TryParseInt32(std::string_view text, int32_t& out);
bool TryParseInt64(std::string_view text, int64_t& out);
bool TryParseDouble(std::string_view text, double& out);

// The query after the first "?": pieces split at "&" (empty ones dropped), each "key=value";
// a piece without exactly one "=" is logged and skipped; a later key replaces an earlier one.
// Nothing is percent-decoded.
ParameterMap ParseUrlParameters(std::string_view url);

}  // namespace ParsingUtility
}  // namespace fernwake::foundation
