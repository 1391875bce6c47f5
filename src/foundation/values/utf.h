#pragma once

// UTF-8 <-> UTF-16. Texts are UTF-8 everywhere; UTF-16 is used where code units are counted
// or hashed. Bad input never fails: it is replaced by U+FFFD.

#include <string>
#include <string_view>

namespace fernwake::foundation {

// Each malformed UTF-8 sequence (bad lead byte, truncated, overlong, surrogate, above
// U+10FFFF) reads as one U+FFFD per maximal bad subpart.
std::u16string Utf8ToUtf16(std::string_view text);

// Unpaired surrogates are written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// A surrogate or a value above U+10FFFF is written as U+FFFD.
std::string CodePointToUtf8(char32_t codePoint);

}  // namespace fernwake::foundation
