#pragma once
// A strict JSON reader for backend answers that keeps integers exact: an integer token that fits
// 64 bits becomes an Int64, any other number a Double (the record readers refuse a Double where a
// 64-bit member is expected, so an out-of-range value never loses digits silently).

#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/json_value.h"

namespace fernwake::backend {

// The value, or none with `error` set when the text is not one JSON value (white space around it
// allowed) or nests deeper than the shared limit.
std::optional<foundation::JsonValue> ReadAnswerJson(std::string_view text, std::string& error);

}  // namespace fernwake::backend
