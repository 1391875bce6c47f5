/*
 * Turns balance texts into trimmed strings and numeric values. Each parser sends its text through
 * Normalize, directly or by way of ParseInt64, so white space, sign, grouping and point are
 * settled in one place; a text Normalize refuses becomes Outcome::Format. ParseInt32 narrows the
 * result of ParseInt64, and ParseDouble and ParseFloat share ParseBinary. The output argument is
 * written only when the outcome is Ok, so a value the caller set beforehand survives a failed
 * parse.
 */
#include "app/properties/balance_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "host/text/culture.h"

namespace fernwake::app::BalanceText {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

std::string_view TrimAsciiSpace(std::string_view s) {
  // The range covers codes 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

bool HasNonAscii(std::string_view s) {
  for (char c : s) {
    // char may be signed, and then a byte such as 0xC3 is negative and would never compare as 0x80
    // or more without the cast.
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

std::string Trim(std::string_view text) {
  // Authored balance texts are ASCII; only others need the Unicode tables.
  if (HasNonAscii(text)) return host::Cultures::Trim(text);
  return std::string(TrimAsciiSpace(text));
}

// The view borrows from text or from room, so both must outlive it, and room must not be changed
// while the view is in use.
std::string_view Trim(std::string_view text, std::string& room) {
  if (!HasNonAscii(text)) return TrimAsciiSpace(text);
  room = host::Cultures::Trim(text);
  return room;
}

// Example: 1,234.50- loses its trailing minus, drops the comma and comes back as -1234.50.
std::optional<std::string> Normalize(std::string_view text) {
  // Declared outside the branch because s may point into it until the end.
  std::string trimmed;
  std::string_view s;
  if (HasNonAscii(text)) {
    trimmed = host::Cultures::Trim(text);
    s = trimmed;
  } else {
    s = TrimAsciiSpace(text);
  }

  bool negative = false;
  bool signSeen = false;
  if (!s.empty() && IsSign(s.front())) {
    negative = s.front() == '-';
    signSeen = true;
    s.remove_prefix(1);
  }
  if (!s.empty() && IsSign(s.back())) {
    // A sign at both ends is refused, even the same one twice: -5- gives nullopt.
    if (signSeen) return std::nullopt;
    negative = s.back() == '-';
    s.remove_suffix(1);
  }

  std::string plain;
  plain.reserve(s.size() + 1);
  if (negative) plain.push_back('-');
  size_t i = 0;
  size_t integerDigits = 0;
  while (i < s.size() && (IsDigit(s[i]) || s[i] == ',')) {
    // A group separator counts only after a digit of the integer part.
    if (s[i] == ',') {
      if (integerDigits == 0) return std::nullopt;
    } else {
      plain.push_back(s[i]);
      ++integerDigits;
    }
    ++i;
  }
  size_t fractionDigits = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::string fraction;
    while (i < s.size() && IsDigit(s[i])) {
      fraction.push_back(s[i]);
      ++i;
    }
    fractionDigits = fraction.size();
    // A point with no digits after it is dropped, so 12. gives 12, while .5 gets a leading zero
    // and gives 0.5.
    if (fractionDigits > 0) {
      if (integerDigits == 0) plain.push_back('0');
      plain.push_back('.');
      plain += fraction;
    }
  }
  // Leftover characters, as in 1e5 or 1.2.3, or no digit at all, as in a lone sign, fail here.
  if (i != s.size() || integerDigits + fractionDigits == 0) return std::nullopt;
  return plain;
}

Outcome ParseDecimal(std::string_view text, foundation::decimal& value) {
  std::optional<std::string> plain = Normalize(text);
  if (!plain) return Outcome::Format;
  std::optional<foundation::decimal> parsed = foundation::decimal::Parse(*plain);
  if (!parsed) return Outcome::Overflow;
  value = *parsed;
  return Outcome::Ok;
}

Outcome ParseInt64(std::string_view text, int64_t& value) {
  std::optional<std::string> plain = Normalize(text);
  if (!plain) return Outcome::Format;
  std::string_view digits = *plain;
  size_t point = digits.find('.');
  if (point != std::string_view::npos) {
    for (char c : digits.substr(point + 1)) {
      if (c != '0') return Outcome::Overflow;
    }
    digits = digits.substr(0, point);
  }
  int64_t parsed = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  if (error == std::errc::result_out_of_range) return Outcome::Overflow;
  if (error != std::errc() || end != digits.data() + digits.size()) return Outcome::Format;
  value = parsed;
  return Outcome::Ok;
}

Outcome ParseInt32(std::string_view text, int32_t& value) {
  int64_t wide = 0;
  Outcome outcome = ParseInt64(text, wide);
  if (outcome != Outcome::Ok) return outcome;
  // 2147483648 fits the 64-bit value but is one above the 32-bit maximum, so it gives Overflow.
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    return Outcome::Overflow;
  }
  value = static_cast<int32_t>(wide);
  return Outcome::Ok;
}

namespace {

template <class F>
Outcome ParseBinary(std::string_view text, F& value) {
  std::optional<std::string> plain = Normalize(text);
  if (!plain) return Outcome::Format;
  F parsed = 0;
  auto [end, error] = std::from_chars(plain->data(), plain->data() + plain->size(), parsed, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // from_chars reports underflow the same way; a value too small for the type reads as zero.
    // Tell overflow from underflow by the integer part: any non-zero integer digit overflows.
    size_t point = plain->find('.');
    // Without a point, find gives npos and substr takes the whole text. A 1 with 400 zeros
    // overflows; 0. with 400 zeros and then a 1 reads as zero.
    std::string_view integer = std::string_view(*plain).substr(0, point);
    bool large = integer.find_first_of("123456789") != std::string_view::npos;
    if (large) return Outcome::Overflow;
    // The sign is kept, so a tiny negative number becomes negative zero.
    value = plain->front() == '-' ? -F(0) : F(0);
    return Outcome::Ok;
  }
  if (error != std::errc() || end != plain->data() + plain->size()) return Outcome::Format;
  value = parsed;
  return Outcome::Ok;
}

}  // namespace

Outcome ParseDouble(std::string_view text, double& value) { return ParseBinary(text, value); }
Outcome ParseFloat(std::string_view text, float& value) { return ParseBinary(text, value); }

}  // namespace fernwake::app::BalanceText
