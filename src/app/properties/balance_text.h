#pragma once
// The white space and number style of balance texts.
//
// Numbers are read the same, whatever the device's language: optional white space around,
// at most one "+" or "-" before or after the digits, digits optionally grouped with ",", optionally
// "." and more digits. No exponent, currency symbol, parentheses or hexadecimal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/values/decimal.h"

namespace fernwake::app::BalanceText {

enum class Outcome { Ok, Format, Overflow };

// Calls line(text) for each part of the text between line feeds, the last one included (a CR
// before the feed stays in the line).
template <class F>
void ForEachLine(std::string_view text, F&& line) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    line(text.substr(start, end - start));
    start = end + 1;
  }
}

// Unicode White_Space removed from both ends (plain ASCII texts take a fast path).
std::string Trim(std::string_view text);
// The same as a view: into the text itself, or into `room` when the Unicode rules had to make a new
// text. The balance file's thousands of lines are then read without a text made for each side.
std::string_view Trim(std::string_view text, std::string& room);

// The text as "[-]digits[.digits]" with the groups removed, or nullopt when it is not in the style.
std::optional<std::string> Normalize(std::string_view text);

// Exact: digits beyond the 28th significant place round half to even; Overflow beyond the range.
Outcome ParseDecimal(std::string_view text, foundation::decimal& value);
// Overflow also when a non-zero fraction is given (12.00 is 12, 1.5 is no integer).
Outcome ParseInt64(std::string_view text, int64_t& value);
Outcome ParseInt32(std::string_view text, int32_t& value);
// Nearest binary value of the written digits; Overflow beyond the type's finite range.
Outcome ParseDouble(std::string_view text, double& value);
Outcome ParseFloat(std::string_view text, float& value);

}  // namespace fernwake::app::BalanceText
