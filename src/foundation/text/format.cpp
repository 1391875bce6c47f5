/*
 * Turns numbers, dates and composite patterns into text with a culture's data. A number's format
 * string is parsed into a spec, the value becomes a string of decimal digits with a point
 * position, rounding works on those digits, and separators and sign come last; the numeric
 * overloads differ in how they produce the digits. A number format that is not recognised falls
 * back to plain text, whereas a malformed composite format throws. Dates are read run by run of
 * equal letters. Apart from a per-thread scratch buffer for doubles, nothing is kept between
 * calls.
 */
#include "foundation/text/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace fernwake::foundation::formatting {
namespace {

// A non-negative number as decimal digits with the decimal point after `integerDigits` of them.
struct Digits {
  // May stay set for a value whose digits are all zero; Render decides whether a sign is shown.
  bool negative = false;
  std::string digits;  // no sign, no point
  // 12.5 is held as digits "125" with integerDigits 2.
  int integerDigits = 0;
};

struct NumberFormatSpec {
  // Number groups the whole part and keeps exactly `decimals` fraction digits. Custom does no
  // grouping and drops trailing zeros, so there `decimals` is an upper limit.
  enum class Kind { Number, Custom } kind = Kind::Number;
  int decimals = 0;
};

// An unsupported format, an empty one included, gives nullopt, and the callers then show plain
// text.
std::optional<NumberFormatSpec> ParseNumberFormat(std::string_view format, const host::CultureData& culture) {
  NumberFormatSpec spec;
  if (!format.empty() && (format[0] == 'N' || format[0] == 'n')) {
    if (format.size() == 1) {
      spec.decimals = culture.numberDecimalDigits;
      return spec;
    }
    int k = 0;
    auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), k);
    // The number must reach the end of the format and lie in 0..99: "N2x" stops early and "N-1"
    // parses to -1, so both are rejected.
    if (error != std::errc() || end != format.data() + format.size() || k < 0 || k > 99) return std::nullopt;
    spec.decimals = k;
    return spec;
  }
  if (format.size() >= 2 && format.substr(0, 2) == "0.") {
    for (char c : format.substr(2)) {
      if (c != '#') return std::nullopt;
    }
    spec.kind = NumberFormatSpec::Kind::Custom;
    // One decimal for each '#': "0.##" has 4 characters, less 2 for "0.", which gives 2.
    spec.decimals = static_cast<int>(format.size()) - 2;
    return spec;
  }
  return std::nullopt;
}

// Parses plain decimal text ("-12.50", "3") into digits.
Digits FromPlainText(std::string_view text) {
  Digits d;
  size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.') {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') continue;
    d.digits += c;
    if (!point) ++d.integerDigits;
  }
  // Text without a digit becomes 0, so Render has a whole part to show.
  if (d.digits.empty()) {
    d.digits.assign(1, '0');
    d.integerDigits = 1;
  }
  return d;
}

// The exact value of a double (every binary double has a finite decimal expansion).
Digits ExactDigits(double value) {
  // The largest double has 309 whole digits; with sign, point and 1080 fraction digits that is
  // 1391 characters, which fits. The smallest needs 1074 fraction digits, so none are cut off. The
  // next call on the thread overwrites the buffer, so the digits must be copied out first, as
  // FromPlainText does.
  static thread_local std::string buffer(1500, '\0');
  int n = std::snprintf(buffer.data(), buffer.size(), "%.1080f", value);
  if (n < 0 || static_cast<size_t>(n) >= buffer.size()) {
    buffer.resize(static_cast<size_t>(n > 0 ? n : 0) + 1);
    n = std::snprintf(buffer.data(), buffer.size(), "%.1080f", value);
  }
  return FromPlainText(std::string_view(buffer.data(), static_cast<size_t>(n > 0 ? n : 0)));
}

// The value rounded to `significant` digits first, as a custom format shows it.
Digits SignificantDigits(double value, int significant) {
  char buffer[64];
  // "%e" prints one digit before the point, hence `significant - 1`. With 7 digits, 1234.5 prints
  // as "1.234500e+03" and ends up as digits "1234500" with integerDigits 4.
  int n = std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value);
  std::string_view text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  Digits d;
  size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  int exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view exp = text.substr(e + 1);
    // from_chars does not accept a leading '+'; left in place, "+03" would fail to parse and the
    // exponent would stay 0.
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  }
  for (char c : mantissa) {
    if (c == '-') d.negative = true;
    if (c >= '0' && c <= '9') d.digits += c;
  }
  // Mantissa digits are d.ddd…: the point sits after exponent + 1 digits.
  int point = exponent + 1;
  if (point <= 0) {
    // 0.05 has exponent -2, so point is -1 and two zeros go in front: "005000000" with one whole
    // digit.
    d.digits.insert(0, static_cast<size_t>(-point + 1), '0');
    point = 1;
  } else if (point > static_cast<int>(d.digits.size())) {
    // 1e20 at 15 digits has its point after 21, so six zeros are appended to fill the whole part.
    d.digits.append(static_cast<size_t>(point) - d.digits.size(), '0');
  }
  d.integerDigits = point;
  return d;
}

// Rounds to `decimals` fraction digits, halves away from zero, keeping exactly that many.
void RoundTo(Digits& d, int decimals) {
  // Rounding 9.995 to 2 decimals: keep is 3 and the dropped digit is 5, so "999" carries through
  // to "1000" and integerDigits grows to 2, giving 10.00.
  int keep = d.integerDigits + decimals;
  if (static_cast<int>(d.digits.size()) < keep) {
    d.digits.append(static_cast<size_t>(keep) - d.digits.size(), '0');
    return;
  }
  // The first dropped digit decides alone, since 5 or more there means at least half a unit. The
  // sign is held apart, so raising the digits moves negative values away from zero too.
  bool up = static_cast<int>(d.digits.size()) > keep && d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (d.digits[static_cast<size_t>(i)] == '9') {
        d.digits[static_cast<size_t>(i)] = '0';
      } else {
        ++d.digits[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.integerDigits;
    }
  }
  // Drop leading zeros of the whole part, keeping one.
  size_t lead = 0;
  while (static_cast<int>(lead) + 1 < d.integerDigits && d.digits[lead] == '0') ++lead;
  // The digits and integerDigits have to shrink by the same amount, or the decimal point would
  // shift.
  d.digits.erase(0, lead);
  d.integerDigits -= static_cast<int>(lead);
  if (d.integerDigits == 0) {
    d.digits.insert(d.digits.begin(), '0');
    d.integerDigits = 1;
  }
}

bool IsZero(const Digits& d) { return d.digits.find_first_not_of('0') == std::string::npos; }

// Sizes apply from the right and the last one repeats: sizes {3, 2} turn 1234567 into 12,34,567.
// An empty list, or a first size of 0 or less, means no grouping.
std::string Grouped(std::string_view whole, const host::CultureData& culture) {
  const std::vector<int>& sizes = culture.groupSizes;
  if (sizes.empty() || sizes[0] <= 0) return std::string(whole);
  std::vector<std::string_view> groups;
  size_t end = whole.size();
  size_t index = 0;
  int size = sizes[0];
  while (end > 0) {
    // A later size of 0 puts all remaining digits in one group: {3, 0} turns 1234567 into
    // 1234,567.
    if (size <= 0 || static_cast<size_t>(size) >= end) {
      groups.push_back(whole.substr(0, end));
      break;
    }
    groups.push_back(whole.substr(end - static_cast<size_t>(size), static_cast<size_t>(size)));
    end -= static_cast<size_t>(size);
    if (index + 1 < sizes.size()) size = sizes[++index];
  }
  std::string out;
  // The groups were collected from right to left, so they are joined in reverse.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if (!out.empty()) out += culture.groupSeparator;
    out += *it;
  }
  return out;
}

// Takes its own copy of the digits because RoundTo changes them in place.
std::string Render(Digits d, const NumberFormatSpec& spec, const host::CultureData& culture) {
  RoundTo(d, spec.decimals);
  // IsZero has to see the rounded digits: before RoundTo, -0.001 with "N2" would still count as
  // nonzero and come out as negative.
  bool negative = d.negative && !IsZero(d);
  // This view points into d.digits, so d must not change from here on.
  std::string_view whole(d.digits.data(), static_cast<size_t>(d.integerDigits));
  std::string fraction = d.digits.substr(static_cast<size_t>(d.integerDigits));
  // Custom formats put the negative sign in front whatever the culture's negative pattern says.
  // 1234.50 with "0.##" shows as 1234.5 with a "." separator, and a fraction of zeros loses its
  // separator too.
  if (spec.kind == NumberFormatSpec::Kind::Custom) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = negative ? culture.negativeSign : std::string();
    out += whole;
    if (!fraction.empty()) out += culture.decimalSeparator + fraction;
    return out;
  }
  std::string number = Grouped(whole, culture);
  if (!fraction.empty()) number += culture.decimalSeparator + fraction;
  if (!negative) return number;
  switch (culture.numberNegativePattern) {
    case 0: return "(" + number + ")";
    case 2: return culture.negativeSign + " " + number;
    case 3: return number + culture.negativeSign;
    case 4: return number + " " + culture.negativeSign;
    // Pattern 1 and any unknown value put the sign directly in front.
    default: return culture.negativeSign + number;
  }
}

std::optional<std::string> NonFinite(double value, const host::CultureData& culture) {
  if (std::isnan(value)) return std::string("NaN");
  if (std::isinf(value)) return value > 0 ? std::string("\u221E") : culture.negativeSign + "\u221E";
  return std::nullopt;
}

// The two digit sources can round differently. The double nearest 2.675 lies slightly below it, so
// "N2" rounds the exact value to 2.67, while "0.##" first reads 2.67500000000000 and gives 2.68.
std::string FormatBinary(double value, int customSignificant, std::string_view format,
                         const host::CultureData& culture, std::string (*fallback)(double)) {
  // Has to come before the digit conversions, which expect a finite value. It also wins over an
  // unsupported format.
  if (auto text = NonFinite(value, culture)) return *text;
  auto spec = ParseNumberFormat(format, culture);
  if (!spec) return fallback(value);
  // A custom pattern first reads the value at the type's precision (so 0.145f * 100 shows 14.5),
  // the standard number format rounds the exact binary value.
  Digits d = spec->kind == NumberFormatSpec::Kind::Custom ? SignificantDigits(value, customSignificant)
                                                          : ExactDigits(value);
  return Render(std::move(d), *spec, culture);
}

std::string ShortestDouble(double v) { return ShortestText(v); }
// The value came from a float, so casting back loses nothing. The shortest text of the double
// would show 0.1f as 0.10000000149011612.
std::string ShortestFloat(double v) { return ShortestText(static_cast<float>(v)); }

void AppendPadded(std::string& out, int value, int width) {
  // Widened before negation because the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
  if (value < 0) out += '-';
  // The width counts digits without the sign: -5 at width 2 gives "-05". Longer numbers are not
  // cut.
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
  out += digits;
}

// Whether a pattern holds a day number ("d" or "dd"), which makes month names genitive.
bool HasDayNumber(std::string_view pattern) {
  bool quoted = false;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    if (c == '\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    // The whole run is measured first, so the day name "dddd" does not pass for a day number. "d
    // MMMM" gives true, "MMMM yyyy" false.
    if (!quoted && c == 'd' && run <= 2) return true;
    i += run;
  }
  return false;
}

}  // namespace

std::string FormatNumber(int64_t value, std::string_view format, const host::CultureData& culture) {
  auto spec = ParseNumberFormat(format, culture);
  if (!spec) return std::to_string(value);
  Digits d;
  d.negative = value < 0;
  // Negating in unsigned arithmetic also covers the lowest int64, whose magnitude
  // 9223372036854775808 does not fit the signed type. No step goes through double, so large values
  // keep all their digits.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  d.digits = std::to_string(magnitude);
  d.integerDigits = static_cast<int>(d.digits.size());
  return Render(std::move(d), *spec, culture);
}

std::string FormatNumber(float value, std::string_view format, const host::CultureData& culture) {
  // The 7 significant digits apply to "0.##" style formats; "N" formats use the exact value of the
  // float.
  return FormatBinary(static_cast<double>(value), 7, format, culture, &ShortestFloat);
}

std::string FormatNumber(double value, std::string_view format, const host::CultureData& culture) {
  return FormatBinary(value, 15, format, culture, &ShortestDouble);
}

std::string FormatNumber(const decimal& value, std::string_view format, const host::CultureData& culture) {
  auto spec = ParseNumberFormat(format, culture);
  std::string text = value.ToString();
  if (!spec) return text;
  // The digits come from the decimal's own text, so no binary rounding gets in.
  return Render(FromPlainText(text), *spec, culture);
}

std::string FormatDate(const DateTime& value, std::string_view format, const host::CultureData& culture) {
  // "d" alone stands for the short date pattern; inside a longer pattern it is the day number.
  std::string_view pattern = format == "d" ? std::string_view(culture.shortDatePattern) : format;
  bool genitive = HasDayNumber(pattern);
  int month = value.Month();
  // An out-of-range month falls back to index 0 so that the name lookups do not go below the
  // table.
  size_t monthIndex = static_cast<size_t>(month >= 1 && month <= 12 ? month - 1 : 0);
  // The offset is added before any year letters are read, so "yy" shortens the shifted year: 2024
  // with an offset of 543 gives 67.
  int year = value.Year() + culture.yearOffset;
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    if (c == '\'') {
      // Quoted literal; two apostrophes in a row give one.
      size_t end = i + 1;
      while (end < pattern.size() && pattern[end] != '\'') ++end;
      if (end == i + 1 && end < pattern.size()) out += '\'';
      out.append(pattern.substr(i + 1, end - i - 1));
      // A literal without a closing apostrophe runs to the end of the pattern.
      i = end < pattern.size() ? end + 1 : end;
      continue;
    }
    if (c == '\\' && i + 1 < pattern.size()) {
      out += pattern[i + 1];
      i += 2;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    int width = static_cast<int>(run);
    switch (c) {
      case 'd': AppendPadded(out, value.Day(), width >= 2 ? 2 : 1); break;
      case 'M':
        if (run <= 2) {
          AppendPadded(out, month, width);
        } else if (run == 3) {
          // The genitive choice was made once for the whole pattern, so a day number after the
          // month counts as well.
          out += genitive ? culture.abbreviatedMonthGenitiveNames[monthIndex] : culture.abbreviatedMonthNames[monthIndex];
        } else {
          out += genitive ? culture.monthGenitiveNames[monthIndex] : culture.monthNames[monthIndex];
        }
        break;
      case 'y':
        if (run == 2) {
          AppendPadded(out, year % 100, 2);
        } else {
          // The run length is a minimum: year 987 with "yyyy" gives 0987.
          AppendPadded(out, year, run == 1 ? 1 : width);
        }
        break;
      case 'H': AppendPadded(out, value.Hour(), width >= 2 ? 2 : 1); break;
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      case 'h': AppendPadded(out, value.Hour() % 12 == 0 ? 12 : value.Hour() % 12, width >= 2 ? 2 : 1); break;
      case 'm': AppendPadded(out, value.Minute(), width >= 2 ? 2 : 1); break;
      case 's': AppendPadded(out, value.Second(), width >= 2 ? 2 : 1); break;
      case ':':
        for (size_t k = 0; k < run; ++k) out += culture.timeSeparator;
        break;
      // Characters without a meaning here, such as '/' or '.', are copied as they stand.
      default: out.append(pattern.substr(i, run)); break;
    }
    i += run;
  }
  return out;
}

// Scans once from left to right and appends arguments without rescanning them, so braces inside an
// argument stay as they are.
std::string FormatComposite(std::string_view format, const std::vector<std::string>& args) {
  static constexpr const char* kBadFormat = "Input string was not in a correct format.";
  std::string out;
  out.reserve(format.size());
  size_t i = 0;
  const size_t n = format.size();
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      throw FormatError(kBadFormat);
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    size_t start = i;
    uint64_t index = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<uint64_t>(format[i] - '0');
      // Checked after each digit, so the index cannot overflow however many digits follow.
      if (index > 1'000'000) throw FormatError(kBadFormat);
      ++i;
    }
    // A digit must follow the brace directly: "{}" and "{ 0}" both throw.
    if (i == start) throw FormatError(kBadFormat);
    while (i < n && format[i] == ' ') ++i;
    int64_t alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      bool left = false;
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      size_t digitsStart = i;
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        alignment = alignment * 10 + (format[i] - '0');
        if (alignment > 1'000'000) throw FormatError(kBadFormat);
        ++i;
      }
      if (i == digitsStart) throw FormatError(kBadFormat);
      if (left) alignment = -alignment;
      while (i < n && format[i] == ' ') ++i;
    }
    if (i < n && format[i] == ':') {
      // The arguments are texts already: a format after the colon changes nothing.
      while (i < n && format[i] != '}') {
        // Brace escapes do not apply inside an item, so "{0:{{" throws.
        if (format[i] == '{') throw FormatError(kBadFormat);
        ++i;
      }
    }
    if (i >= n || format[i] != '}') throw FormatError(kBadFormat);
    ++i;
    if (index >= args.size()) {
      throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    }
    const std::string& arg = args[static_cast<size_t>(index)];
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    // Width counts code points, not bytes.
    size_t length = 0;
    for (unsigned char ch : arg) {
      if ((ch & 0xC0) != 0x80) ++length;
    }
    size_t pad = width > length ? width - length : 0;
    // A positive alignment pads on the left, a negative one on the right: "ab" under "{0,5}" gets
    // three spaces before it, under "{0,-5}" three after. Longer arguments are not cut.
    if (alignment > 0) out.append(pad, ' ');
    out += arg;
    if (alignment < 0) out.append(pad, ' ');
  }
  return out;
}

std::string ShortestText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string ShortestText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is built from the range up to `end`.
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace fernwake::foundation::formatting
