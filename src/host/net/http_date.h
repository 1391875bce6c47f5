#pragma once
// Dates in HTTP headers ("Date", "Last-Modified").

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// Seconds since 1970-01-01 UTC named by an HTTP date in any of the forms HTTP allows
// ("Sun, 06 Nov 1994 08:49:37 GMT", the RFC 850 and the asctime forms); nullopt for no date.
std::optional<int64_t> ParseHttpDate(std::string_view text);

}  // namespace host
