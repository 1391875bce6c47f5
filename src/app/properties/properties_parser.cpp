/*
 * Turns balance text into typed values and throws a typed error when the text does not fit.
 * Numbers go through BalanceText, whose outcome Checked maps to a value or an exception. Dates are
 * read by hand: one Cursor moves through ReadDate, ReadTime and ReadZone in that order, each
 * filling part of a shared DateParts, and ParseDateTime checks the ranges at the end. The split
 * and throw helpers in properties_detail serve the templates of the header.
 */
#include "app/properties/properties_parser.h"

#include <optional>

#include "app/properties/balance_text.h"
#include "host/text/ascii.h"

namespace fernwake::app {

namespace properties_detail {

void ThrowEnumNotFound(std::string_view text, const std::string& typeName) {
  throw ArgumentError("Requested value '" + std::string(text) + "' was not found in " + typeName + ".");
}

void ThrowPairCast(std::string_view text, const std::string& keyType, const std::string& valueType) {
  throw InvalidCastError("Cannot parse '" + std::string(text) + "' into a 'KeyValuePair' " + keyType + "," +
                         valueType);
}

void ThrowRangeCast(std::string_view text, const std::string& elementType) {
  throw InvalidCastError("Cannot parse '" + std::string(text) + "' into a 'Range' " + elementType);
}

// Reached at run time, not at compile time: Parse<T> still compiles for a type that none of its
// branches handles, and the call then ends here.
void ThrowUnsupported(const std::string& typeName) {
  throw InvalidCastError("Cannot parse property to type: " + typeName);
}

// The returned views point into text, so they are valid no longer than its characters. "a,,b"
// gives "a" and "b". With no separator left, end becomes text.size() and start moves one past it,
// which ends the loop; empty text gives no parts.
std::vector<std::string_view> SplitDroppingEmpty(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace properties_detail

namespace {

using BalanceText::Outcome;

[[noreturn]] void ThrowFormat(std::string_view text, std::string_view typeName) {
  throw FormatError("The input string '" + std::string(text) + "' was not in a correct format for " +
                    std::string(typeName) + ".");
}

// Callers pass the parse call and its output variable in the same argument list. This works in
// whichever order the arguments are evaluated because value is a reference, read here after the
// parse has written it. Taking it by value could copy the variable before the parse.
template <class T>
T Checked(Outcome outcome, const T& value, std::string_view text, std::string_view typeName) {
  switch (outcome) {
    case Outcome::Ok: return value;
    case Outcome::Overflow:
      throw OverflowError("Value '" + std::string(text) + "' was either too large or too small for " +
                          std::string(typeName) + ".");
    case Outcome::Format: break;
  }
  ThrowFormat(text, typeName);
}

// A reader over the date-time text.
struct Cursor {
  std::string_view s;
  size_t i = 0;

  bool AtEnd() const { return i >= s.size(); }
  bool Take(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // minDigits..maxDigits decimal digits.
  std::optional<int> Number(size_t minDigits, size_t maxDigits) {
    // Stops after maxDigits even when more digits follow: Number(4, 4) on "20230" gives 2023 and
    // leaves the "0". On failure the digits already read stay consumed, so a caller that wants to
    // try another form must restore i itself. Callers ask for at most 4 digits, so the int cannot
    // overflow.
    size_t start = i;
    int value = 0;
    while (i < s.size() && i - start < maxDigits && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
    if (i - start < minDigits) return std::nullopt;
    return value;
  }
};

struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int64_t fractionTicks = 0;
  bool utc = false;
  int64_t offsetMinutes = 0;
};

bool ReadDate(Cursor& c, DateParts& p) {
  size_t start = c.i;
  // Year first: 2023-05-01 or 2023/05/01.
  if (auto year = c.Number(4, 4)) {
    char sep = c.i < c.s.size() ? c.s[c.i] : '\0';
    // The second separator must equal the first, so "2023-05/01" is not accepted as year first.
    if ((sep == '-' || sep == '/') && c.Take(sep)) {
      auto month = c.Number(1, 2);
      if (month && c.Take(sep)) {
        if (auto day = c.Number(1, 2)) {
          p.year = *year, p.month = *month, p.day = *day;
          return true;
        }
      }
    }
  }
  // Month first, the invariant form: 05/01/2023.
  c.i = start;
  // The rewind above matters: for "05/01/2023" the year attempt has already consumed "05" before
  // failing.
  auto month = c.Number(1, 2);
  if (!month || !c.Take('/')) return false;
  auto day = c.Number(1, 2);
  if (!day || !c.Take('/')) return false;
  auto year = c.Number(4, 4);
  if (!year) return false;
  p.year = *year, p.month = *month, p.day = *day;
  return true;
}

bool ReadTime(Cursor& c, DateParts& p) {
  auto hour = c.Number(1, 2);
  if (!hour || !c.Take(':')) return false;
  auto minute = c.Number(2, 2);
  if (!minute) return false;
  p.hour = *hour, p.minute = *minute;
  if (c.Take(':')) {
    auto second = c.Number(2, 2);
    if (!second) return false;
    p.second = *second;
    if (c.Take('.')) {
      size_t start = c.i;
      int64_t ticks = 0;
      while (!c.AtEnd() && c.s[c.i] >= '0' && c.s[c.i] <= '9') {
        // The fraction counts ticks of 100 ns, seven digits to a second. Further digits are
        // consumed but cut off without rounding. The loop below pads short fractions: ".5" reads 5
        // and is multiplied by ten six times, giving 5000000.
        if (c.i - start < 7) ticks = ticks * 10 + (c.s[c.i] - '0');
        ++c.i;
      }
      if (c.i == start) return false;
      for (size_t n = c.i - start; n < 7; ++n) ticks *= 10;
      p.fractionTicks = ticks;
    }
  }
  // The invariant 12-hour designators.
  size_t beforeDesignator = c.i;
  // The space is taken on trial. If no designator follows, the cursor goes back to it, and
  // ReadZone then rejects it, so "12:30 +02:00" fails while "12:30+02:00" parses.
  c.Take(' ');
  std::string_view rest = c.s.substr(c.i, 2);
  bool am = host::EqualsIgnoreAsciiCase(rest, "AM");
  bool pm = host::EqualsIgnoreAsciiCase(rest, "PM");
  if (am || pm) {
    // With a designator the hour must be 1 to 12: "12 AM" becomes 0, "12 PM" stays 12 and "1 PM"
    // becomes 13. Without one, the hour's upper limit is left to ParseDateTime.
    if (p.hour < 1 || p.hour > 12) return false;
    if (am && p.hour == 12) p.hour = 0;
    if (pm && p.hour != 12) p.hour += 12;
    c.i += 2;
  } else {
    c.i = beforeDesignator;
  }
  return true;
}

bool ReadZone(Cursor& c, DateParts& p) {
  // As the last reader, this succeeds only when the whole text is used up, which is how trailing
  // characters get rejected. No zone at all is fine and leaves utc false.
  if (c.AtEnd()) return true;
  if (c.Take('Z') || c.Take('z')) {
    p.utc = true;
    return c.AtEnd();
  }
  char sign = c.s[c.i];
  if (sign != '+' && sign != '-') return false;
  ++c.i;
  auto hours = c.Number(2, 2);
  if (!hours) return false;
  // The colon is optional, so "+0230" reads like "+02:30".
  c.Take(':');
  auto minutes = c.Number(2, 2);
  if (!minutes || *hours > 14 || *minutes > 59) return false;
  p.utc = true;
  // The sign applies to hours and minutes together: "-02:30" gives -150.
  p.offsetMinutes = (sign == '-' ? -1 : 1) * (*hours * 60 + *minutes);
  return c.AtEnd();
}

}  // namespace

bool PropertiesParser::ParseBool(std::string_view text) {
  std::string trimmed = BalanceText::Trim(text);
  if (host::EqualsIgnoreAsciiCase(trimmed, "true")) return true;
  if (host::EqualsIgnoreAsciiCase(trimmed, "false")) return false;
  throw FormatError("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

int32_t PropertiesParser::ParseInt(std::string_view text) {
  int32_t value = 0;
  return Checked(BalanceText::ParseInt32(text, value), value, text, "int32_t");
}

int64_t PropertiesParser::ParseLong(std::string_view text) {
  int64_t value = 0;
  return Checked(BalanceText::ParseInt64(text, value), value, text, "int64_t");
}

double PropertiesParser::ParseDouble(std::string_view text) {
  double value = 0;
  return Checked(BalanceText::ParseDouble(text, value), value, text, "double");
}

float PropertiesParser::ParseFloat(std::string_view text) {
  float value = 0;
  return Checked(BalanceText::ParseFloat(text, value), value, text, "float");
}

foundation::decimal PropertiesParser::ParseDecimal(std::string_view text) {
  foundation::decimal value;
  return Checked(BalanceText::ParseDecimal(text, value), value, text, "decimal");
}

Currencies PropertiesParser::ParseCurrencies(std::string_view text) { return Currencies::Parse(text); }

Currency PropertiesParser::ParseCurrency(std::string_view text) { return Currency::Parse(text); }

foundation::DateTime PropertiesParser::ParseDateTime(std::string_view text) {
  std::string trimmed = BalanceText::Trim(text);
  // The cursor keeps a view of trimmed, which must therefore outlive it.
  Cursor c{trimmed};
  DateParts p;
  bool ok = ReadDate(c, p);
  // The time is optional, and a zone may follow the date directly, as in "2023-05-01Z". A "T"
  // commits to a time: "2023-05-01T" fails in ReadTime.
  if (ok && !c.AtEnd() && (c.s[c.i] == 'T' || c.s[c.i] == ' ')) {
    ++c.i;
    ok = ReadTime(c, p);
  }
  ok = ok && ReadZone(c, p);
  // The order of tests matters: year and month are known to be at least 1, and month at most 12,
  // before DaysInMonth is asked.
  if (ok && p.month >= 1 && p.month <= 12 && p.year >= 1 && p.day >= 1 &&
      p.day <= foundation::DateTime::DaysInMonth(p.year, p.month) && p.hour < 24 && p.minute < 60 && p.second < 60) {
    foundation::DateTime value(p.year, p.month, p.day, p.hour, p.minute, p.second,
                               p.utc ? foundation::DateTimeKind::Utc : foundation::DateTimeKind::Unspecified);
    // The offset is subtracted to reach UTC: 12:30 at "+02:00" becomes 10:30. Near either end of
    // the calendar this can leave the valid range, so the ticks are checked before a DateTime is
    // built from them.
    int64_t ticks = value.Ticks() + p.fractionTicks - p.offsetMinutes * foundation::TimeSpan::TicksPerMinute;
    if (ticks >= foundation::DateTime::MinTicks && ticks <= foundation::DateTime::MaxTicks) {
      return foundation::DateTime(ticks, value.Kind());
    }
  }
  throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

std::vector<std::string> PropertiesParser::ParseStringList(std::string_view text, char separator) {
  // Both searches start at the beginning of the text, so "a][b]" is rejected although it holds a
  // complete pair later. "[]" passes and gives an empty list.
  size_t open = text.find('[');
  size_t close = text.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    throw FormatError("Unable to parse array: " + std::string(text));
  }
  std::vector<std::string> elements;
  for (std::string_view part : properties_detail::SplitDroppingEmpty(text.substr(open + 1, close - open - 1), separator)) {
    elements.push_back(BalanceText::Trim(part));
  }
  return elements;
}

}  // namespace fernwake::app
