#pragma once

// Exact base-10 number: a 96-bit unsigned mantissa, a power-of-ten scale 0..28 and a sign.
// Money and every saved decimal go through this type, never through binary floating point.
// Results that do not fit in 96 bits / 28 digits are rounded half to even; a result too
// large in magnitude throws std::overflow_error, a division by zero std::domain_error.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fernwake::foundation {

// How a decimal is rounded to a given number of fraction digits.
enum class DecimalRounding {
    ToEven,         // halves to the even neighbour
    AwayFromZero,   // halves away from zero
    TowardZero,     // truncate
    Floor,          // toward negative infinity
    Ceiling,        // toward positive infinity
};

class decimal {
public:
    static constexpr int MaxScale = 28;

    constexpr decimal() noexcept = default;
    constexpr decimal(int value) noexcept : decimal(static_cast<long long>(value)) {}
    constexpr decimal(unsigned value) noexcept : decimal(static_cast<unsigned long long>(value)) {}
    constexpr decimal(long value) noexcept : decimal(static_cast<long long>(value)) {}
    constexpr decimal(unsigned long value) noexcept : decimal(static_cast<unsigned long long>(value)) {}
    constexpr decimal(long long value) noexcept
        : lo_(static_cast<uint32_t>(Magnitude(value))),
          mid_(static_cast<uint32_t>(Magnitude(value) >> 32)),
          flags_(value < 0 ? SignMask : 0u) {}
    constexpr decimal(unsigned long long value) noexcept
        : lo_(static_cast<uint32_t>(value)), mid_(static_cast<uint32_t>(value >> 32)) {}

    // The value mantissa / 10^scale, negated when negative. Throws std::out_of_range for scale > 28.
    static decimal FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale);

    // The four 32-bit words of the stored form: lo, mid, hi, flags (scale in bits 23..16,
    // sign in bit 31, every other bit zero). nullopt when the flags are invalid.
    static std::optional<decimal> FromBits(int32_t lo, int32_t mid, int32_t hi, int32_t flags);
    std::array<int32_t, 4> GetBits() const;

    // A double rounded to 15 significant digits (trailing zeros dropped).
    // Throws std::overflow_error for NaN, infinities and magnitudes beyond MaxValue.
    static decimal FromDouble(double value);
    double ToDouble() const;
    float ToSingle() const;

    // Truncated toward zero; throws std::overflow_error when the result does not fit.
    int32_t ToInt32() const;
    int64_t ToInt64() const;
    uint64_t ToUInt64() const;

    // Invariant text: "-" for negatives, "." as the decimal point, every digit of the scale kept
    // (1.50 prints "1.50"), no exponent.
    std::string ToString() const;

    // Invariant text: optional surrounding white space, optional leading sign, digits with
    // optional "," group separators before the decimal point, optional "." and fraction digits.
    // Digits beyond the 28th significant place are rounded half to even. nullopt for malformed
    // text or a value beyond MaxValue.
    static std::optional<decimal> Parse(std::string_view text);

    int Scale() const noexcept { return static_cast<int>((flags_ >> 16) & 0xFFu); }
    bool IsNegative() const noexcept { return (flags_ & SignMask) != 0; }
    bool IsZero() const noexcept { return lo_ == 0 && mid_ == 0 && hi_ == 0; }

    // Rounding to `decimals` fraction digits (0..28); fewer digits than asked are kept as they are.
    static decimal Round(const decimal& value, int decimals = 0, DecimalRounding mode = DecimalRounding::ToEven);
    static decimal Truncate(const decimal& value);
    static decimal Floor(const decimal& value);
    static decimal Ceiling(const decimal& value);
    static decimal Abs(const decimal& value);

    static constexpr decimal Zero() noexcept { return decimal(); }
    static constexpr decimal One() noexcept { return decimal(1); }
    static constexpr decimal MinusOne() noexcept { return decimal(-1); }
    static constexpr decimal MaxValue() noexcept { return decimal(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u); }
    static constexpr decimal MinValue() noexcept {
        return decimal(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, SignMask);
    }

    decimal operator-() const noexcept;
    decimal operator+() const noexcept { return *this; }

    friend decimal operator+(const decimal& a, const decimal& b);
    friend decimal operator-(const decimal& a, const decimal& b);
    friend decimal operator*(const decimal& a, const decimal& b);
    friend decimal operator/(const decimal& a, const decimal& b);
    friend decimal operator%(const decimal& a, const decimal& b);

    decimal& operator+=(const decimal& other) { return *this = *this + other; }
    decimal& operator-=(const decimal& other) { return *this = *this - other; }
    decimal& operator*=(const decimal& other) { return *this = *this * other; }
    decimal& operator/=(const decimal& other) { return *this = *this / other; }
    decimal& operator%=(const decimal& other) { return *this = *this % other; }

    // Compares values: 1.5 == 1.50, and -0 == 0.
    friend bool operator==(const decimal& a, const decimal& b) noexcept { return Compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const decimal& a, const decimal& b) noexcept {
        const int c = Compare(a, b);
        return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
    }
    static int Compare(const decimal& a, const decimal& b) noexcept;

    // Equal values hash alike, whatever their scale.
    std::size_t Hash() const noexcept;

private:
    static constexpr uint32_t SignMask = 0x80000000u;
    static constexpr unsigned long long Magnitude(long long v) noexcept {
        return v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    }
    constexpr decimal(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags) noexcept
        : lo_(lo), mid_(mid), hi_(hi), flags_(flags) {}

    friend struct DecimalAccess;

    uint32_t lo_ = 0;
    uint32_t mid_ = 0;
    uint32_t hi_ = 0;
    uint32_t flags_ = 0;
};

}  // namespace fernwake::foundation

template <>
struct std::hash<fernwake::foundation::decimal> {
    std::size_t operator()(const fernwake::foundation::decimal& d) const noexcept { return d.Hash(); }
};
