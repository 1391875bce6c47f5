#pragma once
// The number, date and composite formats behind the localized text values. They read a culture's
// data (separators, group sizes, month names, patterns) but do the formatting themselves, so that
// every machine shows the same text for the same culture.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"
#include "host/text/culture.h"

namespace fernwake::foundation {

// A composite format that names an argument it was not given, or is malformed.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace formatting {

// Number formats: "N" (the culture's default decimals), "N" + k, and "0." + k times "#".
// Rounding is to k decimals with halves away from zero; a value that rounds to zero shows no sign.
std::string FormatNumber(int64_t value, std::string_view format, const host::CultureData& culture);
std::string FormatNumber(float value, std::string_view format, const host::CultureData& culture);
std::string FormatNumber(double value, std::string_view format, const host::CultureData& culture);
std::string FormatNumber(const decimal& value, std::string_view format, const host::CultureData& culture);

// Date formats: "d" (the culture's short date pattern) or a pattern of d, dd, M, MM, MMM, MMMM,
// y, yy, yyyy, H, HH, h, hh, m, mm, s, ss, ":" (the culture's time separator) and quoted literals.
std::string FormatDate(const DateTime& value, std::string_view format, const host::CultureData& culture);

// Composite formatting: "{index[,alignment][:format]}" replaced by the argument, "{{" and "}}" give
// braces. Throws FormatError for a malformed format or an index without an argument.
std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

// Shortest round-trip text of a binary float, as shown in debug texts ("2.5", "1E+20").
std::string ShortestText(float value);
std::string ShortestText(double value);

}  // namespace formatting
}  // namespace fernwake::foundation
