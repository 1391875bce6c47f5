#pragma once
// Text from outside (a damaged file, a server answer) made safe to print in one log line.

#include <string>
#include <string_view>

namespace host {

// Valid UTF-8 stays as it is, except that control characters become escapes ("\n", "\t",
// "\x1B", "\u0085"), a backslash becomes "\\" and every byte that is not part of valid UTF-8
// becomes "\xNN".
std::string PrintableText(std::string_view text);

}  // namespace host
