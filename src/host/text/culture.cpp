/*
 * Answers language questions with ICU's data. Cultures::Get checks a name and fills one
 * CultureData from ICU's number, month, date and calendar objects; the case functions share one
 * code point mapper, and Comparison wraps a collator in a callable. The tables of known languages
 * and regions are built on first use and then only read. The device language override can change
 * at run time and is guarded by a mutex.
 */
#include "host/text/culture.h"

#include <unicode/calendar.h>
#include <unicode/coll.h>
#include <unicode/datefmt.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <climits>
#include <cstdint>
#include <mutex>
#include <set>

namespace host {
namespace {

std::string ToUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// Languages ICU has data for, and the region codes it knows.
const std::set<std::string>& KnownLanguages() {
  // A function-local static is built once, on the first call, even when several threads arrive
  // together. Locales that share a language, such as en_US and en_GB, fold into one "en".
  static const std::set<std::string> languages = [] {
    std::set<std::string> set;
    int32_t count = uloc_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
      char language[ULOC_LANG_CAPACITY] = {};
      UErrorCode status = U_ZERO_ERROR;
      uloc_getLanguage(uloc_getAvailable(i), language, sizeof language, &status);
      if (U_SUCCESS(status)) set.insert(language);
    }
    return set;
  }();
  return languages;
}

const std::set<std::string>& KnownRegions() {
  static const std::set<std::string> regions = [] {
    std::set<std::string> set;
    // ICU ends this array with a null pointer instead of giving a count.
    for (const char* const* c = uloc_getISOCountries(); *c != nullptr; ++c) set.insert(*c);
    return set;
  }();
  return regions;
}

// ICU patterns give years as "y" or "yy"; shown dates always carry four digits, and the stand-alone
// month letter reads as the month.
std::string NormalizeDatePattern(const std::string& pattern) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    // Quotes are copied along with the text between them. A doubled quote flips the state twice
    // and so leaves it as it was.
    if (c == '\'') {
      quoted = !quoted;
      out += c;
      ++i;
      continue;
    }
    // A whole run of one year letter becomes a single "yyyy", so "M/d/yy" and "M/d/y" both give
    // "M/d/yyyy". Quoted letters are literal text and stay.
    if (!quoted && (c == 'y' || c == 'Y' || c == 'u')) {
      while (i < pattern.size() && pattern[i] == c) ++i;
      out += "yyyy";
      continue;
    }
    out += (!quoted && c == 'L') ? 'M' : c;
    ++i;
  }
  return out;
}

// The literal between the hour and the minute of a time pattern.
std::string TimeSeparatorOf(const std::string& pattern) {
  // In "HH:mm" the hour run ends at index 2 and the minute starts at 3, which leaves ":". A
  // pattern without an hour, a later minute or text between them gives ":" too.
  size_t h = pattern.find_first_of("HhkK");
  if (h == std::string::npos) return ":";
  size_t end = h;
  while (end < pattern.size() && pattern[end] == pattern[h]) ++end;
  size_t m = pattern.find('m', end);
  if (m == std::string::npos || m == end) return ":";
  std::string sep = pattern.substr(end, m - end);
  // Literal letters come quoted: "HH'h'mm" cuts out "'h'", which becomes "h".
  if (sep.size() >= 2 && sep.front() == '\'' && sep.back() == '\'') sep = sep.substr(1, sep.size() - 2);
  return sep.empty() ? ":" : sep;
}

// Reads the part after ';', which is how an ICU number pattern spells negative numbers. Without
// that part ICU puts the minus sign in front, which is pattern 1.
int NegativePatternOf(const std::string& pattern) {
  size_t semi = pattern.find(';');
  if (semi == std::string::npos) return 1;
  std::string negative = pattern.substr(semi + 1);
  if (!negative.empty() && negative.front() == '(') return 0;
  size_t digits = negative.find_first_of("#0");
  size_t sign = negative.find('-');
  if (sign == std::string::npos) return 1;
  // A sign before the digits gives 2 for "- #" and 1 for "-#".
  if (sign < digits) return negative.compare(sign + 1, 1, " ") == 0 ? 2 : 1;
  // A sign after the digits gives 4 for "# -" and 3 for "#-".
  return (sign > 0 && negative[sign - 1] == ' ') ? 4 : 3;
}

template <size_t N>
void CopyMonths(std::array<std::string, N>& target, const icu::DateFormatSymbols& symbols,
                icu::DateFormatSymbols::DtContextType context, icu::DateFormatSymbols::DtWidthType width) {
  int32_t count = 0;
  const icu::UnicodeString* months = symbols.getMonths(count, context, width);
  // Every slot is written, with an empty string where ICU has no name. Names past the Nth, as in a
  // calendar of thirteen months, are left out.
  for (size_t i = 0; i < N; ++i) {
    target[i] = (months != nullptr && static_cast<int32_t>(i) < count) ? ToUtf8(months[i]) : std::string();
  }
}

// Expects the bare language code; a full name such as "tr-TR" does not match.
bool IsTurkic(std::string_view language) { return language == "tr" || language == "az"; }

// Maps at most `limit` code points and copies the rest byte for byte. Each code point maps to
// exactly one other, so a letter whose upper case is two letters, such as U+00DF, stays as it is.
template <class Map>
std::string MapCodePoints(std::string_view text, size_t limit, Map map) {
  std::string out;
  out.reserve(text.size());
  int32_t i = 0;
  int32_t length = static_cast<int32_t>(text.size());
  size_t mapped = 0;
  while (i < length) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    // Ill-formed bytes within the limit come out as the replacement character U+FFFD.
    if (c < 0) c = 0xFFFD;
    if (mapped >= limit) {
      // `start` is the place before the code point just decoded, so that one is copied unchanged
      // as well.
      out.append(text.substr(static_cast<size_t>(start)));
      break;
    }
    UChar32 m = map(c);
    // The append macro checks no bounds; four bytes are the longest UTF-8 form of a code point.
    char buffer[4];
    int32_t n = 0;
    U8_APPEND_UNSAFE(buffer, n, m);
    out.append(buffer, static_cast<size_t>(n));
    ++mapped;
  }
  return out;
}

// Guards device_override, which is read and replaced through DeviceLocale.
std::mutex device_mutex;
std::optional<std::string> device_override;

}  // namespace

std::optional<CultureData> Cultures::Get(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string tag(name);
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  char id[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t parsed = 0;
  uloc_forLanguageTag(tag.c_str(), id, sizeof id, &parsed, &status);
  // The parser can succeed after reading only a well-formed beginning, so the parsed length must
  // cover the whole name.
  if (U_FAILURE(status) || parsed != static_cast<int32_t>(tag.size())) return std::nullopt;

  icu::Locale base(id);
  if (base.isBogus()) return std::nullopt;
  std::string language = base.getLanguage();
  std::string region = base.getCountry();
  if (language.empty() || KnownLanguages().count(language) == 0) return std::nullopt;
  if (!region.empty() && KnownRegions().count(region) == 0) return std::nullopt;

  CultureData data;
  // The name is rebuilt from the parsed parts, which settles its spelling: "pt_BR" becomes "pt-BR"
  // and "zh-hant-tw" becomes "zh-Hant-TW". Variants and extensions are not carried over.
  data.name = language;
  if (base.getScript()[0] != '\0') data.name += std::string("-") + base.getScript();
  if (!region.empty()) data.name += "-" + region;
  data.twoLetterIsoLanguageName = language;

  icu::Locale latin(base);
  // ICU calls do nothing when handed a status that already failed, so it is reset before each
  // independent step.
  status = U_ZERO_ERROR;
  // Only the number symbols and the number format use this copy; dates and the calendar are read
  // from `base`.
  latin.setKeywordValue("numbers", "latn", status);

  status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(latin, status);
  if (U_FAILURE(status)) return std::nullopt;
  data.decimalSeparator = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
  data.groupSeparator = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
  data.negativeSign = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));

  status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> number(icu::NumberFormat::createInstance(latin, status));
  auto* decimal = dynamic_cast<icu::DecimalFormat*>(number.get());
  if (U_SUCCESS(status) && decimal != nullptr) {
    int primary = decimal->getGroupingSize();
    int secondary = decimal->getSecondaryGroupingSize();
    // Hindi as written in India groups by 3 and then by 2, giving {3, 2} and 12,34,567. A
    // secondary size that is zero or equal to the first adds nothing, and a missing primary size
    // becomes 3.
    data.groupSizes = {primary > 0 ? primary : 3};
    if (secondary > 0 && secondary != primary) data.groupSizes.push_back(secondary);
    data.numberDecimalDigits = decimal->getMaximumFractionDigits();
    icu::UnicodeString pattern;
    decimal->toPattern(pattern);
    data.numberNegativePattern = NegativePatternOf(ToUtf8(pattern));
  } else {
    // The number of decimals and the negative pattern keep their defaults from CultureData here, 2
    // and 1.
    data.groupSizes = {3};
  }

  status = U_ZERO_ERROR;
  icu::DateFormatSymbols dates(base, status);
  if (U_FAILURE(status)) return std::nullopt;
  using Sym = icu::DateFormatSymbols;
  CopyMonths(data.monthNames, dates, Sym::STANDALONE, Sym::WIDE);
  CopyMonths(data.abbreviatedMonthNames, dates, Sym::STANDALONE, Sym::ABBREVIATED);
  CopyMonths(data.monthGenitiveNames, dates, Sym::FORMAT, Sym::WIDE);
  CopyMonths(data.abbreviatedMonthGenitiveNames, dates, Sym::FORMAT, Sym::ABBREVIATED);

  // This factory reports no status and may return null. The cast of null is null again, so the
  // fallback pattern covers that case as well as another formatter class.
  std::unique_ptr<icu::DateFormat> shortDate(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, base));
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(shortDate.get())) {
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    data.shortDatePattern = NormalizeDatePattern(ToUtf8(pattern));
  } else {
    data.shortDatePattern = "M/d/yyyy";
  }
  std::unique_ptr<icu::DateFormat> shortTime(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, base));
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(shortTime.get())) {
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    data.timeSeparator = TimeSeparatorOf(ToUtf8(pattern));
  }

  status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(base, status));
  // The Gregorian year 2024 is 2567 in this calendar. For other calendars the offset stays 0.
  if (U_SUCCESS(status) && calendar && std::string_view(calendar->getType()) == "buddhist") data.yearOffset = 543;

  data.isRightToLeft = uloc_isRightToLeft(id) != 0;
  return data;
}

std::string Cultures::ToUpper(std::string_view text, std::string_view language) {
  bool turkic = IsTurkic(language);
  return MapCodePoints(text, SIZE_MAX, [turkic](UChar32 c) -> UChar32 {
    // Turkish and Azerbaijani pair i with the dotted capital U+0130, while the general mapping
    // would give a plain I.
    if (turkic && c == 'i') return 0x0130;
    return u_toupper(c);
  });
}

std::string Cultures::ToLower(std::string_view text, std::string_view language) {
  bool turkic = IsTurkic(language);
  return MapCodePoints(text, SIZE_MAX, [turkic](UChar32 c) -> UChar32 {
    if (turkic && c == 'I') return 0x0131;
    if (turkic && c == 0x0130) return 'i';
    return u_tolower(c);
  });
}

std::string Cultures::FirstToUpper(std::string_view text, std::string_view language) {
  bool turkic = IsTurkic(language);
  // The limit of 1 maps only the first code point: "istanbul" in Turkish starts with U+0130 and
  // keeps its other letters.
  return MapCodePoints(text, 1, [turkic](UChar32 c) -> UChar32 {
    if (turkic && c == 'i') return 0x0130;
    return u_toupper(c);
  });
}

Cultures::TextComparison Cultures::Comparison(std::string_view name) {
  std::string tag(name);
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  // std::function needs a copyable callable, so copies of the comparison share one collator, which
  // lives as long as the last of them.
  std::shared_ptr<icu::Collator> collator;
  if (U_SUCCESS(status) && !locale.isBogus()) {
    collator.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status)) collator.reset();
  }
  if (!collator) {
    return [](std::string_view left, std::string_view right) { return left.compare(right); };
  }
  return [collator](std::string_view left, std::string_view right) {
    constexpr size_t kMax = static_cast<size_t>(INT32_MAX);
    // ICU takes lengths as 32-bit signed numbers; a longer text is compared by bytes instead.
    if (left.size() > kMax || right.size() > kMax) return left.compare(right);
    UErrorCode s = U_ZERO_ERROR;
    const UCollationResult r = collator->compareUTF8(icu::StringPiece(left.data(), static_cast<int32_t>(left.size())),
                                                     icu::StringPiece(right.data(), static_cast<int32_t>(right.size())), s);
    if (U_FAILURE(s)) return left.compare(right);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
  };
}

bool Cultures::IsWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; }

std::string Cultures::Trim(std::string_view text) {
  int32_t length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(text.data(), next, length, c);
    // An ill-formed sequence counts as text, so trimming stops there and keeps it.
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t previous = end;
    UChar32 c;
    // `begin` is the lower bound, so the backward step cannot enter what was already trimmed. For
    // a text of white space alone `begin` equals `length`, this loop does not run and the result
    // is empty.
    U8_PREV(text.data(), begin, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return std::string(text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

std::string DeviceLocale::LanguageCode() {
  {
    // The lock covers copying the override, so a concurrent change cannot touch the string midway.
    // It is released before ICU is asked.
    std::lock_guard<std::mutex> lock(device_mutex);
    if (device_override) return *device_override;
  }
  return icu::Locale::getDefault().getLanguage();
}

void DeviceLocale::SetLanguageCodeForTesting(std::optional<std::string> code) {
  std::lock_guard<std::mutex> lock(device_mutex);
  device_override = std::move(code);
}

}  // namespace host
