#pragma once
// Culture data by language-region name, taken from ICU: what number and date formatting, text
// direction and case mapping need. The formatting itself lives above the host; this adapter only
// hands over the culture's facts. Digits are always Latin, so symbols are read for the Latin
// numbering system.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct CultureData {
  // The canonical language-region name, "en-US".
  std::string name;
  // The two-letter (or, where none exists, three-letter) language code, "en".
  std::string twoLetterIsoLanguageName;

  // Numbers.
  std::string decimalSeparator;
  std::string groupSeparator;
  std::string negativeSign;
  // Group sizes from the decimal point outwards; the last one repeats ({3} or {3, 2}).
  std::vector<int> groupSizes;
  // Where the sign goes: 0 "(n)", 1 "-n", 2 "- n", 3 "n-", 4 "n -".
  int numberNegativePattern = 1;
  // Decimals shown by the "N" format without a count.
  int numberDecimalDigits = 2;

  // Dates.
  std::array<std::string, 12> monthNames;             // stand-alone, "January"
  std::array<std::string, 12> abbreviatedMonthNames;  // stand-alone, "Jan"
  std::array<std::string, 12> monthGenitiveNames;     // used beside a day number
  std::array<std::string, 12> abbreviatedMonthGenitiveNames;
  // Short date pattern in the pattern letters d, M, y with quoted literals ('...'); years are
  // always four digits ("M/d/yyyy").
  std::string shortDatePattern;
  std::string timeSeparator = ":";
  // Added to the Gregorian year by the culture's calendar (543 for the Buddhist era).
  int yearOffset = 0;

  bool isRightToLeft = false;
};

class Cultures {
 public:
  // The data of a culture name such as "en-US" or "pt_BR"; nullopt when ICU does not know the
  // language or the region.
  static std::optional<CultureData> Get(std::string_view name);

  // Case mapping of UTF-8 text, one code point at a time, with the rules of the language
  // ("tr" and "az" map the dotted and dotless i).
  static std::string ToUpper(std::string_view text, std::string_view language);
  static std::string ToLower(std::string_view text, std::string_view language);
  // The first code point upper-cased, the rest unchanged.
  static std::string FirstToUpper(std::string_view text, std::string_view language);

  // The culture's text comparison of UTF-8 texts (ICU collation): negative, zero or positive.
  // A name ICU cannot open a collator for compares ordinally, byte by byte.
  using TextComparison = std::function<int(std::string_view, std::string_view)>;
  static TextComparison Comparison(std::string_view name);

  // Unicode White_Space.
  static bool IsWhiteSpace(char32_t c);
  // Text with White_Space removed from both ends.
  static std::string Trim(std::string_view text);
};

// The device's locale: its language code (from ICU's default locale, which follows the process
// environment). Tests put a code in place.
class DeviceLocale {
 public:
  static std::string LanguageCode();
  // nullopt restores the platform's answer.
  static void SetLanguageCodeForTesting(std::optional<std::string> code);
};

}  // namespace host
