/*
 * Turns the text-value tree into strings. Translate walks from a composite value down to its
 * children and reads the current culture from Localization during the call, so nothing computed
 * here is stored back in a value. Numbers and dates go through the formatting helpers with that
 * culture's data, while percentages and durations are built as temporary Format values around
 * translation keys. Absent children are routed through TranslateOrEmpty and DebugTextOf. ToString
 * stays apart from this path: it prints the stored fields and translates nothing.
 */
#include "foundation/text/localized_string.h"

#include <stdexcept>

#include "foundation/text/format.h"
#include "foundation/text/localization.h"
#include "host/text/culture.h"

namespace fernwake::foundation {
namespace {

const host::CultureData& CurrentData() { return Localization::CurrentCulture()->Info(); }
const std::string& CurrentLanguage() { return CurrentData().twoLetterIsoLanguageName; }

// Absent entries stay visible as "null", so a literal a followed by an absent value gives
// "[Literal=a];null".
std::string JoinDebug(const LocalizedStrings& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += ";";
    out += DebugTextOf(args[i]);
  }
  return out;
}

// The text of one unit ("5m"): the unit's symbol format with the number.
std::string UnitText(const char* symbolKey, uint64_t number) {
  // The number goes in as a literal of plain digits, so it gets no culture formatting; the unit's
  // sign and its place come from the translation of symbolKey.
  return Localization::Format(Localization::Key(symbolKey), {Localization::Literal(std::to_string(number))})
      ->Translate();
}

}  // namespace

std::string TranslateOrEmpty(const LocalizedString& value) { return value ? value->Translate() : std::string(); }
std::string DebugTextOf(const LocalizedString& value) { return value ? value->ToString() : std::string("null"); }

std::string RawLiteralString::ToString() const { return "[Literal=" + _string + "]"; }

// Widened to int64_t so that both integer values use the same formatting call.
std::string RawIntegerString::Translate() const { return formatting::FormatNumber(int64_t{_int}, "N0", CurrentData()); }
std::string RawIntegerString::ToString() const { return "[IntegerString=" + std::to_string(_int) + "]"; }

std::string RawLongString::Translate() const { return formatting::FormatNumber(_long, "N0", CurrentData()); }
std::string RawLongString::ToString() const { return "[LongString=" + std::to_string(_long) + "]"; }

std::string RawFloatString::Translate() const { return formatting::FormatNumber(_float, _format, CurrentData()); }
std::string RawFloatString::ToString() const {
  return "[FloatString=" + formatting::ShortestText(_float) + ",Format=" + _format + "]";
}

std::string RawDoubleString::Translate() const { return formatting::FormatNumber(_double, _format, CurrentData()); }
std::string RawDoubleString::ToString() const {
  return "[DoubleString=" + formatting::ShortestText(_double) + ",Format=" + _format + "]";
}

std::string RawDecimalString::Translate() const { return formatting::FormatNumber(_decimal, _format, CurrentData()); }
std::string RawDecimalString::ToString() const {
  return "[DecimalString=" + _decimal.ToString() + ",Format=" + _format + "]";
}

std::string RawPercentageString::Translate() const {
  // The number is formatted first, without trailing zeroes, and then handed to the "percentage"
  // translation, which lets each language place the percent sign its own way.
  return Localization::Format(Localization::Key("percentage"), {Localization::Float(_percentage, _decimals, false)})
      ->Translate();
}
std::string RawPercentageString::ToString() const {
  return "[PercantageString=" + formatting::ShortestText(_percentage) + ",Decimals=" + std::to_string(_decimals) + "]";
}

std::string RawDateTimeString::Translate() const { return formatting::FormatDate(_dateTime, _format, CurrentData()); }
std::string RawDateTimeString::ToString() const {
  return "[Date=" + _dateTime.ToString() + ",Format=" + _format + "]";
}

std::string RawTimeSpanString::Translate() const {
  // The parts are taken from the magnitude and the sign is written once in front, so a negative
  // duration (an overdue timer) keeps all of its parts.
  int64_t ticks = _dateTime.Ticks();
  bool negative = ticks < 0;
  // Negating after the cast to unsigned also gives the right magnitude for the smallest int64_t,
  // whose signed negation would overflow.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  // Fractions of a second are dropped here. For 93784 seconds the parts below become d=1,
  // h=26%24=2, m=1563%60=3 and s=4.
  uint64_t totalSeconds = magnitude / static_cast<uint64_t>(TimeSpan::TicksPerSecond);
  uint64_t d = totalSeconds / 86400;
  uint64_t h = (totalSeconds / 3600) % 24;
  uint64_t m = (totalSeconds / 60) % 60;
  uint64_t s = totalSeconds % 60;
  const int P = _showParts;
  const bool H = _hidePartWhenZero;

  std::optional<std::string> first, second, third, fourth;
  // Lambdas, so that a unit is looked up and formatted only when the branches below choose it.
  auto days = [&] { return UnitText("day_symbol", d); };
  auto hours = [&] { return UnitText("hour_symbol", h); };
  auto minutes = [&] { return UnitText("minute_symbol", m); };
  auto seconds = [&] { return UnitText("second_symbol", s); };

  // The largest unit that is not zero leads, and P counts units from there: with P=2, 1d 2h 3m 4s
  // shows days and hours, while 2h 3m 4s shows hours and minutes.
  if (d >= 1) {
    first = days();
    if (P >= 2) {
      if (h >= 1 || !H) second = hours();
      if (P >= 3 && (m >= 1 || !H)) third = minutes();
      if (P >= 4 && (s >= 1 || !H)) fourth = seconds();
    }
  } else if (h >= 1) {
    first = hours();
    if (P >= 2) {
      if (m >= 1 || !H) second = minutes();
      if (P >= 3 && (s >= 1 || !H)) third = seconds();
    }
  } else {
    if (m >= 1) {
      first = minutes();
    } else if (P > 1) {
      // Below one minute with more than one part allowed, the lead stays empty and the seconds
      // follow as the second part, so 5 seconds yields the unit text with a space before it.
      first = std::string();
    } else {
      first = seconds();
    }
    // With a single part nothing may follow; below one minute, first already holds the seconds and
    // they would appear twice.
    if (!(P < 2 || (s < 1 && H))) second = seconds();
  }

  std::string result = *first;
  // A part is written only if the one before it was. One day, no hours and 5 minutes with P=3 and
  // zero parts hidden therefore shows the day alone.
  if (second) {
    result += " " + *second;
    if (third) {
      result += " " + *third;
      if (fourth) result += " " + *fourth;
    }
  }
  if (negative && magnitude > 0 && !result.empty()) {
    // Skips the leading space left by an empty first part, so the sign touches the number. An
    // empty result, such as a hidden zero, gets no sign at all.
    size_t at = result.find_first_not_of(' ');
    if (at == std::string::npos) at = result.size();
    result.insert(at, CurrentData().negativeSign);
  }
  return result;
}
std::string RawTimeSpanString::ToString() const {
  return "[TimeSpan=" + _dateTime.ToString() + ",HideZero=" + (_hidePartWhenZero ? "True" : "False") +
         ",#Parts=" + std::to_string(_showParts) + "]";
}

FormatString::FormatString(LocalizedString format, LocalizedStrings args)
    : _format(std::move(format)), _args(std::move(args)) {
  // Tests the member, since the parameter has already been moved from. Translate and ToString rely
  // on this check and use _format without one.
  if (!_format) throw std::invalid_argument("PLAVO Localization: format");
}
std::string FormatString::Translate() const {
  std::string format = _format->Translate();
  std::vector<std::string> args;
  args.reserve(_args.size());
  // An absent argument still takes its slot as an empty text; leaving it out would shift the later
  // ones to the wrong placeholder numbers.
  for (const auto& arg : _args) args.push_back(TranslateOrEmpty(arg));
  return formatting::FormatComposite(format, args);
}
std::string FormatString::ToString() const {
  return "[FormatString=" + _format->ToString() + ",Args=[" + JoinDebug(_args) + "]]";
}

std::string LocalizedConcat::Translate() const {
  std::string out;
  for (const auto& arg : _args) out += TranslateOrEmpty(arg);
  return out;
}
std::string LocalizedConcat::ToString() const { return "[Concat=" + JoinDebug(_args) + "]"; }

// The empty value stands in for an absent separator, so Translate can call it without a check.
LocalizedJoin::LocalizedJoin(LocalizedString separator, LocalizedStrings args)
    : _seperator(separator ? std::move(separator) : Localization::EmptyLocalizedString()), _args(std::move(args)) {}
std::string LocalizedJoin::Translate() const {
  std::string separator = _seperator->Translate();
  std::string out;
  for (size_t i = 0; i < _args.size(); ++i) {
    // Separators depend on position, not content: a, an absent value and b joined with "-" give
    // "a--b".
    if (i > 0) out += separator;
    out += TranslateOrEmpty(_args[i]);
  }
  return out;
}
std::string LocalizedJoin::ToString() const { return "LocalizedJoin"; }

std::string RawCapitalizedString::Translate() const {
  // Case rules depend on the language (Turkish pairs i with a dotted capital), so the current
  // language code goes along with the text.
  return host::Cultures::ToUpper(TranslateOrEmpty(_original), CurrentLanguage());
}
std::string RawCapitalizedString::ToString() const { return "[CapitalizedString=" + DebugTextOf(_original) + "]"; }

std::string RawLowercasedString::Translate() const {
  return host::Cultures::ToLower(TranslateOrEmpty(_original), CurrentLanguage());
}
std::string RawLowercasedString::ToString() const { return "[LowercasedString=" + DebugTextOf(_original) + "]"; }

std::string RawFirstCharCapitalizedString::Translate() const {
  return host::Cultures::FirstToUpper(TranslateOrEmpty(_original), CurrentLanguage());
}
std::string RawFirstCharCapitalizedString::ToString() const {
  return "[FirstCharCapitalizedString=" + DebugTextOf(_original) + "]";
}

std::string StylizedString::Translate() const {
  std::string text = TranslateOrEmpty(_originalString);
  // With tag "b" and text "Hi" this returns "<b>Hi</b>"; the mirrored form below returns ">/b< Hi
  // >b<", where trimming leaves exactly one space on each side of the text.
  if (!Localization::IsCurrentCultureArabic()) return "<" + _openTag + ">" + text + "</" + _closeTag + ">";
  // Written mirrored: the text component reverses right-to-left text for display.
  return ">/" + _closeTag + "< " + host::Cultures::Trim(text) + " >" + _openTag + "<";
}
std::string StylizedString::ToString() const {
  return "[StylizedString=" + DebugTextOf(_originalString) + ", OpenTag=" + _openTag + ", CloseTag=" + _closeTag +
         "]";
}

}  // namespace fernwake::foundation
