#pragma once
// The service counts a text's length in UTF-16 code units and refuses values beyond its limits;
// our texts are UTF-8. A cut keeps whole code points: a character outside the basic plane (two
// units) that would straddle the limit is left out whole rather than split into half a pair.

#include <cstddef>
#include <string>
#include <string_view>

namespace fernwake::analytics {

// The length in UTF-16 code units; a malformed byte counts as one unit (it reads as U+FFFD).
std::size_t Utf16Length(std::string_view utf8);

// The longest prefix of whole code points of at most `maxUnits` UTF-16 units.
std::string_view CutToUtf16Units(std::string_view utf8, std::size_t maxUnits);

}  // namespace fernwake::analytics
