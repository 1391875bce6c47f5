#pragma once
// Player text kept as UTF-8 but measured in UTF-16 code units, as phone keyboards and the game's
// character limits count (a character outside the basic plane counts two). Decoding is ICU's, so
// what counts as UTF-8 here (no overlong forms, no encoded surrogates, nothing past U+10FFFF) is
// the same everywhere in the host.

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// `text` without the bytes that are not part of well-formed UTF-8; `dropped` (optional) gets how
// many were left out.
std::string WellFormedUtf8(std::string_view text, size_t* dropped = nullptr);

// The UTF-16 length of the well-formed parts of `utf8`.
int Utf16Length(std::string_view utf8);

// The number of leading bytes of well-formed `utf8` that hold at most `units` UTF-16 units, ending
// between two code points (a character that would pass the bound is left out whole).
size_t Utf8PrefixWithinUtf16Units(std::string_view utf8, int units);

}  // namespace host
