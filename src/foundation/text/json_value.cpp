/*
 * Converts between numbers and their JSON texts, and trims Unicode white space. Writing goes from
 * JsonNumberText through NumberText, which asks std::to_chars for the shortest digits, to
 * LayOutGeneral, which places the point and exponent. Reading starts in NormaliseSign, which trims
 * the text and brings the sign to the form std::from_chars accepts; the text must then be consumed
 * to its end. The readers zero their output first, so a failed read leaves 0.
 */
#include "foundation/text/json_value.h"

#include "foundation/values/decimal.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fernwake::foundation {

// Defined here because the header only forward-declares decimal.
JsonValue::JsonValue(const decimal& v) : v_(v.ToDouble()) {}

// Kinds are compared before contents, so an Int64 1 and a Double 1.0 are not equal. Arrays and
// objects compare by content, not by address.
bool JsonValue::operator==(const JsonValue& other) const { return v_ == other.v_; }

namespace {

// Lays out the shortest round-trip digits of a scientific text ("d.ddde+XX") as the platform's
// general form: plain digits for exponents -4..14, else one digit, the rest and "E+XX".
std::string LayOutGeneral(const char* begin, const char* end) {
  // "1.234e+02" becomes digits "1234" with exponent 2 and is laid out as 123.4; "1.5e-07" falls
  // outside the plain range and gives 1.5E-07.
  std::string_view text(begin, static_cast<size_t>(end - begin));
  std::string out;
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  int exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view exp = text.substr(e + 1);
    // std::from_chars accepts a minus but no plus.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  }
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits.push_back(c);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (negative) out.push_back('-');
  if (exponent > -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      // Exponent -3 puts two zeros after the point: 1.5e-03 gives 0.0015.
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      size_t intDigits = static_cast<size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits;
        // Fills up to the units place: digits "12" with exponent 4 need five places, giving 12000.
        out.append(intDigits - digits.size(), '0');
      } else {
        out.append(digits, 0, intDigits);
        out.push_back('.');
        out.append(digits, intDigits, std::string::npos);
      }
    }
  } else {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    int magnitude = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits; a three-digit one such as E+100 is left as it is.
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
  }
  return out;
}

// Kept generic so that a float gets the shortest digits for its own width: 0.1f gives 0.1. NaN,
// infinities and zeros are answered first, since LayOutGeneral expects digits with an exponent.
template <class F>
std::string NumberText(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The longest shortest-form double takes 24 characters, so to_chars has room and its error code
  // is not consulted.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return LayOutGeneral(buf, r.ptr);
}

// Strips white space and moves one leading or trailing sign to the front; "-" stays, "+" goes.
// Returns false when the signs are misplaced.
bool NormaliseSign(std::string_view text, bool allowTrailingSign, std::string& out) {
  // Trimming first puts the sign at the very edge: " 5- " becomes "-5".
  text = JsonTrimWhiteSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  } else if (allowTrailingSign && !text.empty() && (text.back() == '+' || text.back() == '-')) {
    negative = text.back() == '-';
    text.remove_suffix(1);
  }
  // Refuses an empty text, a lone sign and a doubled one such as "+-5". In "-5-" the last sign
  // stays in the text and makes the number reader stop short of the end.
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  out.clear();
  if (negative) out.push_back('-');
  out.append(text);
  return true;
}

}  // namespace

std::string JsonNumberText(double value) { return NumberText(value); }
std::string JsonNumberText(float value) { return NumberText(value); }

bool JsonParseDouble(std::string_view text, double& out) {
  out = 0;
  std::string s;
  if (!NormaliseSign(text, true, s)) return false;
  // Only digits, one point and an exponent: no "inf", "nan" or hexadecimal forms.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // This error code does not tell too large from too small and leaves v unset, so strtod decides:
  // 1e999 gives infinity and fails, while -1e-999 reads as negative zero.
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to represent reads as zero; too large does not read.
    double probe = std::strtod(s.c_str(), nullptr);
    if (std::isinf(probe)) return false;
    v = std::copysign(0.0, probe);
  } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    return false;
  }
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

bool JsonParseInt64(std::string_view text, int64_t& out) {
  out = 0;
  std::string s;
  if (!NormaliseSign(text, true, s)) return false;
  int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // "12.5" and "1e3" stop before the end and fail, and 9223372036854775808 is out of range. The
  // sign is parsed with the digits, so the lowest 64-bit value still reads.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool JsonParseInt32(std::string_view text, int32_t& out) {
  out = 0;
  std::string s;
  // With trailing signs not allowed, "5-" keeps its minus and fails the end check below.
  if (!NormaliseSign(text, false, s)) return false;
  int32_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool JsonIsWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

// Steps by whole UTF-8 characters, so a no-break space goes as one unit of two bytes. The result
// is a view into text's own memory and lives no longer than that.
std::string_view JsonTrimWhiteSpace(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(s, next, length, c);
    // A malformed byte sequence gives a negative c; trimming stops there and the bytes are kept.
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  int32_t end = length;
  // Going back no further than begin makes a text of white space only come out empty.
  while (end > begin) {
    int32_t prev = end;
    UChar32 c;
    U8_PREV(s, begin, prev, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = prev;
  }
  return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

}  // namespace fernwake::foundation
