#pragma once

// Game-wide value helpers: rounding of money, saturating and clamping conversions, and a
// text hash that is the same on every run and device.

#include <cstdint>
#include <string_view>

#include "foundation/values/decimal.h"

namespace fernwake::foundation {

enum class RoundingMethod { Nearest = 0, Floor = 1, Ceiling = 2, None = 3 };

namespace VRNUtilities {

// Method None returns the value unchanged. Otherwise the value is scaled by 10^precision
// (when precision > 0), rounded to an integer (Nearest: halves to the even integer; Floor:
// toward -infinity; Ceiling: toward +infinity) and scaled back; a precision of 0 or less
// rounds to an integer. Throws std::overflow_error when the scaled value does not fit
// (a precision above 28 cannot be scaled at all). An unknown method is logged and treated as None.
decimal Round(const decimal& value, RoundingMethod method, int precision);

// The value truncated toward zero, saturated at the 64-bit limits.
int64_t SafeCast(const decimal& value);

// max(min, min(value, max)).
decimal Clamp(const decimal& value, const decimal& min, const decimal& max);
int64_t Clamp(int64_t value, int64_t min, int64_t max);

// Hash over the UTF-16 code units of the text (UTF-8 text is converted first).
int32_t GetDeterministicHashCode(std::string_view text);
int32_t GetDeterministicHashCode(std::u16string_view text);

}  // namespace VRNUtilities
}  // namespace fernwake::foundation
