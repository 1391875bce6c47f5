/*
 * Rounds, converts and clamps numbers and hashes text, all without shared state. Round shifts the
 * wanted digits in front of the decimal point, rounds to an integer and shifts back, while the
 * UTF-8 hash converts its text and calls the UTF-16 one.
 */
#include "foundation/values/vrn_utilities.h"

#include <stdexcept>
#include <string>

#include "foundation/values/utf.h"
#include "host/core/log.h"

namespace fernwake::foundation::VRNUtilities {

namespace {

decimal PowerOfTen(int exponent) {
    decimal result(1);
    for (int i = 0; i < exponent; ++i) result *= decimal(10);
    return result;
}

}  // namespace

decimal Round(const decimal& value, RoundingMethod method, int precision) {
    DecimalRounding mode = DecimalRounding::ToEven;
    switch (method) {
        // Returns before the precision check, so None accepts any precision.
        case RoundingMethod::None: return value;
        case RoundingMethod::Nearest: mode = DecimalRounding::ToEven; break;
        case RoundingMethod::Floor: mode = DecimalRounding::Floor; break;
        case RoundingMethod::Ceiling: mode = DecimalRounding::Ceiling; break;
        default:
            host::EngineLog::Error("[VRNUtilities] Unknown rounding method " + std::to_string(static_cast<int>(method)) +
                                   "; value left unrounded");
            return value;
    }
    if (precision > decimal::MaxScale)
        throw std::overflow_error("Value was either too large or too small for a Decimal.");
    const decimal scale = precision > 0 ? PowerOfTen(precision) : decimal(1);
    const decimal scaled = precision > 0 ? value * scale : value;
    // With Nearest and precision 2, 2.345 is scaled to 234.5, rounds to the even 234 and returns
    // as 2.34.
    const decimal rounded = decimal::Round(scaled, 0, mode);
    return precision >= 1 ? rounded / scale : rounded;
}

int64_t SafeCast(const decimal& value) {
    // Testing the limits first keeps ToInt64 within its range, so it cannot throw here.
    if (value >= decimal(INT64_MAX)) return INT64_MAX;
    if (value <= decimal(INT64_MIN)) return INT64_MIN;
    return value.ToInt64();
}

decimal Clamp(const decimal& value, const decimal& min, const decimal& max) {
    // min is applied last and wins when the bounds cross: value 5 with min 10 and max 3 gives 10.
    const decimal upper = value < max ? value : max;
    return min > upper ? min : upper;
}

int64_t Clamp(int64_t value, int64_t min, int64_t max) {
    const int64_t upper = value < max ? value : max;
    return min > upper ? min : upper;
}

int32_t GetDeterministicHashCode(std::u16string_view text) {
    // Unsigned arithmetic: the wrap-around is defined.
    uint32_t h1 = (5381u << 16) + 5381u;
    uint32_t h2 = h1;
    // Units at even positions feed h1 and those at odd positions h2; a text of odd length leaves
    // the loop after h1.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        h1 = (h1 * 33u) ^ text[i];
        if (i == text.size() - 1) break;
        h2 = (h2 * 33u) ^ text[i + 1];
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

int32_t GetDeterministicHashCode(std::string_view text) { return GetDeterministicHashCode(Utf8ToUtf16(text)); }

}  // namespace fernwake::foundation::VRNUtilities
