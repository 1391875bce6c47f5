/*
 * Reads typed values out of text and out of key/value maps, and builds such a map from a URL's
 * query. Each Get overload looks its key up with Find, hands the text to the parser for its type
 * and falls back to the caller's default when either step fails. Both integer parsers share
 * ParseInteger, while TryParseDouble checks the grammar itself before it converts. The parsers
 * write their output only on success.
 */
#include "foundation/general/parsing_utility.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/text/ascii.h"
#include "host/text/culture.h"

namespace fernwake::foundation::ParsingUtility {
namespace {

// Returns a pointer to the map's own value, not a copy, or null when the key is absent; use it
// before the map changes.
const std::string* Find(const ParameterMap& map, std::string_view key) {
  auto it = map.find(std::string(key));
  return it == map.end() ? nullptr : &it->second;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses a signed integer within [lo, hi] after trimming white space.
bool ParseInteger(std::string_view text, int64_t& out) {
  // The view below points into this string, so it has to stay alive for the whole parse.
  const std::string trimmed = host::Cultures::Trim(text);
  std::string_view s = trimmed;
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  // Checking each character first refuses a second sign, as in "+-5", as well as group separators
  // and decimal points.
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  // Read the magnitude as unsigned so that the smallest value, whose magnitude exceeds the
  // largest, still reads.
  uint64_t magnitude = 0;
  // A number too large for 64 unsigned bits comes back as an error code and is refused, not
  // wrapped.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  if (negative) {
    if (magnitude > static_cast<uint64_t>(INT64_MAX) + 1) return false;
    // The magnitude 9223372036854775808 does not fit in int64_t, so it cannot be cast and then
    // negated; the smallest value is given directly.
    out = magnitude == static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
  } else {
    if (magnitude > static_cast<uint64_t>(INT64_MAX)) return false;
    out = static_cast<int64_t>(magnitude);
  }
  return true;
}

}  // namespace

bool TryParseBool(std::string_view text, bool& out) {
  // The text is not trimmed here, unlike in the number parsers.
  if (host::EqualsIgnoreAsciiCase(text, "true")) {
    out = true;
    return true;
  }
  if (host::EqualsIgnoreAsciiCase(text, "false")) {
    out = false;
    return true;
  }
  return false;
}

bool TryParseInt64(std::string_view text, int64_t& out) { return ParseInteger(text, out); }

bool TryParseInt32(std::string_view text, int32_t& out) {
  int64_t wide = 0;
  // Parsing wide first lets the range test be a plain comparison: 2147483648 reads as 64 bits and
  // is then refused, with `out` untouched.
  if (!ParseInteger(text, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
  out = static_cast<int32_t>(wide);
  return true;
}

bool TryParseDouble(std::string_view text, double& out) {
  const std::string trimmed = host::Cultures::Trim(text);
  std::string_view s = trimmed;
  std::string plain;  // the text without group separators
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
  size_t intDigits = 0;
  while (i < s.size() && (IsDigit(s[i]) || s[i] == ',')) {
    // A group separator only counts between or after digits of the integer part.
    if (s[i] == ',') {
      // Separators are dropped without checking group sizes, so "1,234.5" and "12,34.5" both
      // become "1234.5", while ",5" is refused.
      if (intDigits == 0) return false;
    } else {
      plain += s[i];
      ++intDigits;
    }
    ++i;
  }
  size_t fracDigits = 0;
  if (i < s.size() && s[i] == '.') {
    plain += s[i++];
    while (i < s.size() && IsDigit(s[i])) {
      plain += s[i++];
      ++fracDigits;
    }
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not. It also
  // guarantees that `plain` is not empty when its first character is read below.
  if (intDigits + fracDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain += s[i++];
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      plain += s[i++];
      ++expDigits;
    }
    // Without this test "1e" would reach from_chars, which reads the 1 and stops before the "e".
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  const char* begin = plain.data();
  if (*begin == '+') ++begin;  // from_chars takes no plus sign
  double value = 0;
  auto [ptr, ec] = std::from_chars(begin, plain.data() + plain.size(), value);
  // Conversion must use up the whole text and give a finite number, so "1e999" fails here although
  // its form is right.
  if (ec != std::errc() || ptr != plain.data() + plain.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

std::string Get(const ParameterMap& map, std::string_view key, std::string defaultValue) {
  const std::string* text = Find(map, key);
  return text != nullptr ? *text : std::move(defaultValue);
}

std::string Get(const ParameterMap& map, std::string_view key, const char* defaultValue) {
  // A null default is read as the empty text, since a std::string cannot be built from a null
  // pointer.
  return Get(map, key, std::string(defaultValue != nullptr ? defaultValue : ""));
}

namespace {

// The parameter parsed by `tryParse`, or the default when it is absent or does not parse.
template <class T>
T GetParsed(const ParameterMap& map, std::string_view key, T defaultValue, bool (*tryParse)(std::string_view, T&)) {
  const std::string* text = Find(map, key);
  // The parser works on a copy, so the default is still intact to return if it fails.
  T value = defaultValue;
  return text != nullptr && tryParse(*text, value) ? value : defaultValue;
}

}  // namespace

bool Get(const ParameterMap& map, std::string_view key, bool defaultValue) {
  return GetParsed(map, key, defaultValue, TryParseBool);
}

int32_t Get(const ParameterMap& map, std::string_view key, int32_t defaultValue) {
  return GetParsed(map, key, defaultValue, TryParseInt32);
}

int64_t Get(const ParameterMap& map, std::string_view key, int64_t defaultValue) {
  return GetParsed(map, key, defaultValue, TryParseInt64);
}

double Get(const ParameterMap& map, std::string_view key, double defaultValue) {
  return GetParsed(map, key, defaultValue, TryParseDouble);
}

decimal Get(const ParameterMap& map, std::string_view key, const decimal& defaultValue) {
  // Kept apart from GetParsed because decimal::Parse returns an optional instead of filling a
  // reference.
  const std::string* text = Find(map, key);
  if (text == nullptr) return defaultValue;
  std::optional<decimal> value = decimal::Parse(*text);
  return value ? *value : defaultValue;
}

// For "x?a=1&&b&a=2" the pieces are "a=1", an empty one, "b" and "a=2": the empty one is dropped,
// "b" is logged, and the result holds only a = "2".
ParameterMap ParseUrlParameters(std::string_view url) {
  ParameterMap result;
  const size_t question = url.find('?');
  if (question == std::string_view::npos) return result;
  std::string_view query = url.substr(question + 1);
  size_t start = 0;
  // The last piece sets `end` to the query's size, so `start` passes it by one and the loop ends.
  // An empty query makes one pass and yields nothing.
  while (start <= query.size()) {
    size_t end = query.find(UrlParameterSplitChars, start);
    if (end == std::string_view::npos) end = query.size();
    std::string_view piece = query.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const size_t eq = piece.find('=');
    // "a=" is accepted with an empty value, and "=b" with an empty key; "a=b=c" is refused.
    if (eq == std::string_view::npos || piece.find('=', eq + 1) != std::string_view::npos) {
      host::EngineLog::Error("Invalid url query value: " + std::string(piece));
      continue;
    }
    result.insert_or_assign(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));
  }
  return result;
}

}  // namespace fernwake::foundation::ParsingUtility
