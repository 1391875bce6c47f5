/*
 * Decimal arithmetic, conversion and text handling for a value held as a 96-bit unsigned mantissa,
 * a sign and a scale of 0 to 28, meaning mantissa / 10^scale. The arithmetic operators hand over
 * to DecimalAccess, which for sums, products and remainders widens the mantissas to 256-bit Big
 * integers, computes exactly and lets Normalize round back to 96 bits. Division and RoundTo work
 * directly in 128 bits instead. Parse and FromDouble collect digits into one integer plus a scale
 * and finish through the same helpers. A result too large even at scale 0 throws
 * std::overflow_error, which Parse turns into an empty optional.
 */
#include "foundation/values/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace fernwake::foundation {

// __extension__ keeps GCC and Clang from warning about the non-standard 128-bit type in pedantic
// builds.
__extension__ typedef unsigned __int128 u128;

namespace {

constexpr u128 kMantissaLimit = u128(1) << 96;  // first value that does not fit

// Unsigned 256-bit integer in 32-bit words, least significant first. Wide enough for a
// 96 x 96-bit product and for a 96-bit mantissa scaled by 10^28 before rounding.
struct Big {
    static constexpr int Words = 8;
    uint32_t w[Words] = {};

    // Fills the low four words; the upper four stay zero from the member initializer.
    static Big From(u128 v) {
        Big b;
        for (int i = 0; i < 4; ++i) {
            b.w[i] = static_cast<uint32_t>(v);
            v >>= 32;
        }
        return b;
    }
    bool IsZero() const {
        for (uint32_t x : w)
            if (x != 0) return false;
        return true;
    }
    // True when the value is below 2^96, that is, when words 3 to 7 are all zero.
    bool FitsMantissa() const {
        for (int i = 3; i < Words; ++i)
            if (w[i] != 0) return false;
        return true;
    }
    bool Fits128() const {
        for (int i = 4; i < Words; ++i)
            if (w[i] != 0) return false;
        return true;
    }
    // Drops words 4 to 7, so callers check FitsMantissa first.
    u128 Low128() const {
        u128 v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 32) | w[i];
        return v;
    }
    // Multiplies in place; the caller keeps the result within 256 bits.
    void MulSmall(uint32_t m) {
        // The largest step, (2^32-1)^2 plus a 32-bit carry, still fits in 64 bits. A carry out of
        // the top word is lost, hence the limit on the caller.
        uint64_t carry = 0;
        for (uint32_t& x : w) {
            const uint64_t t = static_cast<uint64_t>(x) * m + carry;
            x = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Divides in place and returns the remainder; d must not be zero. With d = 10 the remainder is
    // the decimal digit cut off, which is how Normalize gets its round digit.
    uint32_t DivSmall(uint32_t d) {
        uint64_t rem = 0;
        // Long division runs from the top word down. Because rem < d at each step, cur / d fits in
        // 32 bits.
        for (int i = Words - 1; i >= 0; --i) {
            const uint64_t cur = (rem << 32) | w[i];
            w[i] = static_cast<uint32_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<uint32_t>(rem);
    }
    void AddSmall(uint32_t a) {
        uint64_t carry = a;
        for (uint32_t& x : w) {
            if (carry == 0) break;
            const uint64_t t = static_cast<uint64_t>(x) + carry;
            x = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    void Add(const Big& o) {
        uint64_t carry = 0;
        for (int i = 0; i < Words; ++i) {
            const uint64_t t = static_cast<uint64_t>(w[i]) + o.w[i] + carry;
            w[i] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    // Requires *this >= o.
    void Sub(const Big& o) {
        // Working in signed 64 bits lets a negative t signal the borrow; adding 2^32 then restores
        // the word. If o were larger, the last borrow would be lost and the result would wrap.
        int64_t borrow = 0;
        for (int i = 0; i < Words; ++i) {
            int64_t t = static_cast<int64_t>(w[i]) - o.w[i] - borrow;
            borrow = t < 0 ? 1 : 0;
            if (t < 0) t += (int64_t(1) << 32);
            w[i] = static_cast<uint32_t>(t);
        }
    }
    // The first differing word from the top decides; returns -1, 0 or 1.
    static int Cmp(const Big& a, const Big& b) {
        for (int i = Words - 1; i >= 0; --i) {
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        }
        return 0;
    }
    // Scales up by 10^n in chunks of 10^9, the largest power of ten that fits a 32-bit word. For n
    // = 28 that is three multiplications by 10^9 and one by 10.
    void MulPow10(int n) {
        while (n >= 9) {
            MulSmall(1'000'000'000u);
            n -= 9;
        }
        static constexpr uint32_t kSmall[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (n > 0) MulSmall(kSmall[n]);
    }
    // Position of the highest set bit plus one, or 0 for zero. With only w[1] = 1 it gives 32 +
    // (32 - 31) = 33. The non-zero test also protects __builtin_clz, which is undefined for 0.
    int BitLength() const {
        for (int i = Words - 1; i >= 0; --i) {
            if (w[i] != 0) return i * 32 + (32 - __builtin_clz(w[i]));
        }
        return 0;
    }
    bool Bit(int i) const { return (w[i / 32] >> (i % 32)) & 1u; }
    // Goes from the top word down so that each word takes the high bit of its lower neighbour
    // before that neighbour is shifted.
    void ShiftLeft1() {
        for (int i = Words - 1; i > 0; --i) w[i] = (w[i] << 1) | (w[i - 1] >> 31);
        w[0] <<= 1;
    }
};

// Schoolbook product of two 96-bit values, at most 192 bits. The inner sum peaks at (2^32-1)^2 +
// 2(2^32-1) = 2^64 - 1, so it just fits in t.
Big Mul96(u128 a, u128 b) {
    const uint32_t aw[3] = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(a >> 64)};
    const uint32_t bw[3] = {static_cast<uint32_t>(b), static_cast<uint32_t>(b >> 32), static_cast<uint32_t>(b >> 64)};
    Big r;
    for (int i = 0; i < 3; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < 3; ++j) {
            const uint64_t t = static_cast<uint64_t>(aw[i]) * bw[j] + r.w[i + j] + carry;
            r.w[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        // Plain assignment is enough: earlier rows reached no further than word i + 2, so this
        // word is still zero.
        r.w[i + 3] = static_cast<uint32_t>(carry);
    }
    return r;
}

// Remainder of a by b (b non-zero) by binary long division; only % needs it.
Big Mod(const Big& a, const Big& b) {
    // Bits of a enter from the top, and rem stays below b after each step, so one subtraction is
    // enough. For 7 mod 3 (binary 111) rem goes 1, then 3 - 3 = 0, then 1.
    Big rem;
    for (int i = a.BitLength() - 1; i >= 0; --i) {
        rem.ShiftLeft1();
        if (a.Bit(i)) rem.w[0] |= 1u;
        if (Big::Cmp(rem, b) >= 0) rem.Sub(b);
    }
    return rem;
}

u128 Pow10(int n) {
    u128 v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

}  // namespace

// Internal access to the words, for the free helpers below.
struct DecimalAccess {
    static u128 Mantissa(const decimal& d) {
        return (static_cast<u128>(d.hi_) << 64) | (static_cast<u128>(d.mid_) << 32) | d.lo_;
    }
    // mantissa < 2^96, scale 0..28.
    static decimal Make(u128 mantissa, int scale, bool negative) {
        // Clearing the sign here covers results such as -0.4 rounded to 0 decimals.
        const bool neg = negative && mantissa != 0;  // results never carry a negative zero
        return decimal(static_cast<uint32_t>(mantissa), static_cast<uint32_t>(mantissa >> 32),
                       static_cast<uint32_t>(mantissa >> 64),
                       (static_cast<uint32_t>(scale) << 16) | (neg ? decimal::SignMask : 0u));
    }

    // Brings an exact (or, with `sticky`, slightly larger) value down to 96 bits and scale
    // <= 28, rounding half to even. `sticky` says that non-zero digits below `value` were
    // already dropped. Throws std::overflow_error when the value does not fit at scale 0.
    static decimal Normalize(Big value, int scale, bool negative, bool sticky = false) {
        // roundDigit is the digit dropped last, and sticky tells whether anything non-zero was
        // dropped below it. Together they separate an exact half from slightly more than half
        // without keeping the lost digits.
        uint32_t roundDigit = 0;
        bool dropped = false;
        for (;;) {
            while ((scale > decimal::MaxScale) || (!value.FitsMantissa() && scale > 0)) {
                // A zero with too large a scale goes straight to scale 28 instead of being divided
                // digit by digit. A round digit still pending here lies at least one place below
                // the last kept digit, so it cannot round the result up.
                if (value.IsZero()) {
                    // Nothing left to lose but the already dropped digits.
                    sticky = sticky || roundDigit != 0;
                    roundDigit = 0;
                    scale = scale > decimal::MaxScale ? decimal::MaxScale : scale;
                    break;
                }
                // The previous round digit moves into sticky before it is replaced. Dropping 51
                // from ...251 first gives digit 1, then digit 5 with sticky set, so the tie rule
                // does not apply and the value rounds up.
                sticky = sticky || roundDigit != 0;
                roundDigit = value.DivSmall(10);
                dropped = true;
                --scale;
            }
            // Still too wide means the scale has reached 0, so only integer digits are left and
            // none may be dropped.
            if (!value.FitsMantissa()) throw std::overflow_error("Value was either too large or too small for a Decimal.");
            // Nothing was cut off, so the value is exact and keeps its scale, trailing zeros
            // included.
            if (!dropped) break;
            const bool odd = (value.w[0] & 1u) != 0;
            if (roundDigit > 5 || (roundDigit == 5 && (sticky || odd))) value.AddSmall(1);
            roundDigit = 0;
            sticky = false;
            dropped = false;
            if (value.FitsMantissa()) break;
            // Rounding up carried into bit 96 (2^96 - 1 + 1): drop one more digit and round again.
        }
        return Make(value.Low128(), scale, negative);
    }

    // Serves both + and -; negateB flips the sign of b for subtraction. The operand with the
    // smaller scale is scaled up: 1.5 + 2.25 becomes 150 + 225 = 375 at scale 2, or 3.75. Scaling
    // by at most 10^28 keeps both within about 190 bits, so the sum cannot overflow Big.
    static decimal Add(const decimal& a, const decimal& b, bool negateB) {
        const bool negA = a.IsNegative();
        const bool negB = b.IsNegative() != negateB;
        int sa = a.Scale(), sb = b.Scale();
        Big ma = Big::From(Mantissa(a)), mb = Big::From(Mantissa(b));
        const int scale = sa > sb ? sa : sb;
        ma.MulPow10(scale - sa);
        mb.MulPow10(scale - sb);
        if (negA == negB) {
            ma.Add(mb);
            return Normalize(ma, scale, negA);
        }
        // With opposite signs the smaller magnitude is taken from the larger, as Sub requires, and
        // the result takes the sign of the larger.
        const int c = Big::Cmp(ma, mb);
        // Zero keeps the common scale: 1.50 - 1.50 gives 0.00.
        if (c == 0) return Make(0, scale, false);
        if (c > 0) {
            ma.Sub(mb);
            return Normalize(ma, scale, negA);
        }
        mb.Sub(ma);
        return Normalize(mb, scale, negB);
    }

    // The exact product has the sum of both scales, up to 56, which Normalize then reduces if
    // needed. 1.20 * 0.5 is 120 * 5 = 600 at scale 3, so the text is 0.600.
    static decimal Multiply(const decimal& a, const decimal& b) {
        return Normalize(Mul96(Mantissa(a), Mantissa(b)), a.Scale() + b.Scale(), a.IsNegative() != b.IsNegative());
    }

    static decimal Divide(const decimal& a, const decimal& b) {
        const u128 divisor = Mantissa(b);
        if (divisor == 0) throw std::domain_error("Attempted to divide by zero.");
        const bool negative = a.IsNegative() != b.IsNegative();
        const u128 dividend = Mantissa(a);
        // May be negative, in which case the loop must append digits until the scale is 0, even
        // with no remainder. 1.0 / 0.25 starts as 10 / 25 at scale -1 with q = 0, r = 10; one step
        // gives q = 4 at scale 0.
        int scale = a.Scale() - b.Scale();
        u128 q = dividend / divisor;
        u128 r = dividend % divisor;
        // Digits are appended one at a time: the quotient stays below 2^100 and the
        // remainder below 2^100, so 128 bits suffice.
        while (scale < 0 || (r != 0 && scale < decimal::MaxScale)) {
            const u128 r10 = r * 10;
            const u128 next = q * 10 + r10 / divisor;
            // One more digit would leave 96 bits. At a negative scale the integer part itself is
            // too large; otherwise the digits found so far are kept and r decides the rounding.
            if (next >= kMantissaLimit) {
                if (scale < 0) throw std::overflow_error("Value was either too large or too small for a Decimal.");
                break;
            }
            q = next;
            r = r10 % divisor;
            ++scale;
        }
        // r is zero when the quotient came out exactly, as in 1 / 4 = 0.25, which ends at scale 2.
        // For 2 / 3 the loop stops at scale 28 with r = 2; 2r = 4 exceeds 3, so the last 6 becomes
        // 7.
        if (r != 0) {
            // Round the last kept digit on the exact remainder: compare 2r with the divisor.
            const u128 twice = r * 2;
            if (twice > divisor || (twice == divisor && (q & 1) != 0)) ++q;
            if (q >= kMantissaLimit) {
                // Only 2^96 - 1 rounded up gets here; one digit less, rounded again (…033.6 -> …034).
                if (scale == 0) throw std::overflow_error("Value was either too large or too small for a Decimal.");
                q = q / 10 + 1;
                --scale;
            }
        }
        return Make(q, scale, negative);
    }

    static decimal Remainder(const decimal& a, const decimal& b) {
        if (Mantissa(b) == 0) throw std::domain_error("Attempted to divide by zero.");
        // The result takes the sign of a, as with the built-in integer %: -7.5 % 2 scales to 75
        // mod 20 = 15, giving -1.5.
        const int sa = a.Scale(), sb = b.Scale();
        const int scale = sa > sb ? sa : sb;
        Big ma = Big::From(Mantissa(a)), mb = Big::From(Mantissa(b));
        ma.MulPow10(scale - sa);
        mb.MulPow10(scale - sb);
        // The remainder is below both operands, so it fits at the larger scale.
        return Normalize(Mod(ma, mb), scale, a.IsNegative());
    }

    // Orders by value, not representation: 1.0 and 1.00 both scale to 100 and compare equal. Zeros
    // are handled first so that sign and scale play no part for them.
    static int Compare(const decimal& a, const decimal& b) {
        const bool za = a.IsZero(), zb = b.IsZero();
        if (za && zb) return 0;
        const bool na = a.IsNegative() && !za;
        const bool nb = b.IsNegative() && !zb;
        if (na != nb) return na ? -1 : 1;
        const int sa = a.Scale(), sb = b.Scale();
        const int scale = sa > sb ? sa : sb;
        Big ma = Big::From(Mantissa(a)), mb = Big::From(Mantissa(b));
        ma.MulPow10(scale - sa);
        mb.MulPow10(scale - sb);
        const int c = Big::Cmp(ma, mb);
        // The magnitudes were compared, so the order is reversed when both are negative.
        return na ? -c : c;
    }

    static decimal RoundTo(const decimal& value, int decimals, DecimalRounding mode) {
        if (decimals < 0 || decimals > decimal::MaxScale)
            throw std::out_of_range("Decimal can only round to between 0 and 28 digits of precision.");
        const int scale = value.Scale();
        // Returned untouched, so rounding never pads with zeros: 1.5 rounded to 2 decimals stays
        // 1.5.
        if (decimals >= scale) return value;
        const u128 m = Mantissa(value);
        const u128 div = Pow10(scale - decimals);
        // q is the kept part and r the part cut off. For 2.5 to 0 decimals, q = 2, r = 5 and div =
        // 10: an exact half, so ToEven gives 2 and AwayFromZero gives 3.
        u128 q = m / div;
        const u128 r = m % div;
        const bool negative = value.IsNegative();
        bool up = false;
        if (r != 0) {
            const u128 twice = r * 2;  // r < 10^28, no overflow
            // Works on the magnitude, so Floor must raise it for negative values and Ceiling for
            // positive ones: Floor turns -2.5 into -3.
            switch (mode) {
                case DecimalRounding::ToEven: up = twice > div || (twice == div && (q & 1) != 0); break;
                case DecimalRounding::AwayFromZero: up = twice >= div; break;
                case DecimalRounding::TowardZero: up = false; break;
                case DecimalRounding::Floor: up = negative; break;
                case DecimalRounding::Ceiling: up = !negative; break;
            }
        }
        // Cannot leave 96 bits, because div is at least 10 here and q at most a tenth of the
        // mantissa range.
        if (up) ++q;
        return Make(q, decimals, negative);
    }

    static decimal Negate(const decimal& d) {
        decimal r = d;
        // Zero is left as it is, so negating it does not create a negative zero.
        if (!d.IsZero()) r.flags_ ^= decimal::SignMask;
        return r;
    }

    static std::size_t Hash(const decimal& d) {
        u128 m = Mantissa(d);
        int scale = d.Scale();
        // One hash for zeros of any sign or scale, since Compare treats them as equal.
        if (m == 0) return 0;
        // Trailing zeros are removed so that values that compare equal hash alike: 1.0 and 1.00
        // both reduce to mantissa 1, scale 0.
        while (scale > 0 && m % 10 == 0) {
            m /= 10;
            --scale;
        }
        uint64_t h = static_cast<uint64_t>(m) ^ (static_cast<uint64_t>(m >> 64) * 0x9E3779B97F4A7C15ull);
        h ^= static_cast<uint64_t>(scale) << 56;
        if (d.IsNegative()) h = ~h;
        return static_cast<std::size_t>(h);
    }

    // Integer part without sign, cut toward zero: 12.99 is 1299 / 100 = 12. The integer
    // conversions check their ranges on this value.
    static u128 TruncatedMagnitude(const decimal& d) { return Mantissa(d) / Pow10(d.Scale()); }
};

decimal decimal::FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale) {
    if (scale < 0 || scale > MaxScale) throw std::out_of_range("Decimal's scale value must be between 0 and 28, inclusive.");
    // Unlike Make, this keeps the sign on a zero mantissa.
    return decimal(lo, mid, hi, (static_cast<uint32_t>(scale) << 16) | (negative ? SignMask : 0u));
}

std::optional<decimal> decimal::FromBits(int32_t lo, int32_t mid, int32_t hi, int32_t flags) {
    const auto f = static_cast<uint32_t>(flags);
    // Only the sign bit and the scale byte in bits 16 to 23 may be set; other bits make the stored
    // form invalid.
    if ((f & ~(SignMask | 0x00FF0000u)) != 0) return std::nullopt;
    if (((f >> 16) & 0xFFu) > static_cast<uint32_t>(MaxScale)) return std::nullopt;
    // The bits are kept as they are (a negative zero too), so a stored value reads back unchanged.
    return decimal(static_cast<uint32_t>(lo), static_cast<uint32_t>(mid), static_cast<uint32_t>(hi), f);
}

std::array<int32_t, 4> decimal::GetBits() const {
    // Same order as the arguments of FromBits, so the four words can be passed straight back.
    return {static_cast<int32_t>(lo_), static_cast<int32_t>(mid_), static_cast<int32_t>(hi_),
            static_cast<int32_t>(flags_)};
}

decimal decimal::FromDouble(double value) {
    if (!std::isfinite(value)) throw std::overflow_error("Value was either too large or too small for a Decimal.");
    if (value == 0) return decimal();
    // Fifteen significant digits, correctly rounded, then placed at their power of ten.
    char buf[40];
    // One digit before the point and fourteen after it. 1234.5 prints as 1.23450000000000e+03.
    const int n = std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) throw std::overflow_error("Value was either too large or too small for a Decimal.");
    u128 digits = 0;
    const char* p = buf;
    for (; *p != 'e'; ++p) {
        // Skipping whatever is not a digit passes over the decimal separator, even if the locale
        // uses a comma.
        if (*p >= '0' && *p <= '9') digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
    const int exponent = std::atoi(p + 1);
    // The fifteen digits are read as an integer, so the scale is 14 less the exponent. 1234.5 has
    // exponent 3 and scale 11; dropping ten zeros below leaves 12345 at scale 1.
    int scale = 14 - exponent;
    // The platform drops the trailing zeros of the fifteen digits.
    while (scale > 0 && digits % 10 == 0) {
        digits /= 10;
        --scale;
    }
    if (scale < 0) {
        // Checked before scaling, because MulPow10 would lose high words for exponents as large as
        // a double allows. Fifteen digits times 10^28 still fit easily.
        if (-scale > 28) throw std::overflow_error("Value was either too large or too small for a Decimal.");
        Big big = Big::From(digits);
        big.MulPow10(-scale);
        if (!big.FitsMantissa()) throw std::overflow_error("Value was either too large or too small for a Decimal.");
        return DecimalAccess::Make(big.Low128(), 0, value < 0);
    }
    if (scale > MaxScale + 16) return decimal();  // below half of the smallest step
    decimal r = DecimalAccess::Normalize(Big::From(digits), scale, value < 0);
    // Rounding away digits beyond scale 28 can leave trailing zeros; drop them as well.
    u128 m = DecimalAccess::Mantissa(r);
    int s = r.Scale();
    while (s > 0 && m != 0 && m % 10 == 0) {
        m /= 10;
        --s;
    }
    // A value rounded away to nothing becomes a plain 0, not 0 with 28 decimals.
    if (m == 0) s = 0;
    return DecimalAccess::Make(m, s, value < 0);
}

double decimal::ToDouble() const {
    // Through the exact text: correctly rounded, whatever the scale.
    const std::string text = ToString();
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

float decimal::ToSingle() const {
    const std::string text = ToString();
    float result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

int32_t decimal::ToInt32() const {
    const u128 m = DecimalAccess::TruncatedMagnitude(*this);
    // The negative side reaches one further, to 2^31. The fraction is already gone, so
    // -2147483648.9 converts to -2147483648.
    if (IsNegative() ? m > (u128(1) << 31) : m > 0x7FFFFFFFu)
        throw std::overflow_error("Value was either too large or too small for an Int32.");
    // Negated in unsigned arithmetic, since 2^31 itself has no positive int32_t.
    return IsNegative() ? static_cast<int32_t>(0u - static_cast<uint32_t>(m)) : static_cast<int32_t>(m);
}

int64_t decimal::ToInt64() const {
    const u128 m = DecimalAccess::TruncatedMagnitude(*this);
    if (IsNegative() ? m > (u128(1) << 63) : m > static_cast<u128>(INT64_MAX))
        throw std::overflow_error("Value was either too large or too small for an Int64.");
    return IsNegative() ? static_cast<int64_t>(0ull - static_cast<uint64_t>(m)) : static_cast<int64_t>(m);
}

uint64_t decimal::ToUInt64() const {
    const u128 m = DecimalAccess::TruncatedMagnitude(*this);
    // A negative value above -1 truncates to 0 and is accepted: -0.5 gives 0.
    if ((IsNegative() && m != 0) || m > static_cast<u128>(UINT64_MAX))
        throw std::overflow_error("Value was either too large or too small for a UInt64.");
    return static_cast<uint64_t>(m);
}

std::string decimal::ToString() const {
    u128 m = DecimalAccess::Mantissa(*this);
    // Digits are produced last first. A 96-bit mantissa has at most 29, and padding for scale 28
    // also stops at 29, so 40 is enough.
    char digits[40];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    } while (m != 0);
    const int scale = Scale();
    while (n <= scale) digits[n++] = '0';  // at least one digit before the point
    std::string out;
    out.reserve(static_cast<std::size_t>(n) + 2);
    // A stored negative zero prints without its sign.
    if (IsNegative() && !IsZero()) out.push_back('-');
    for (int i = n - 1; i >= 0; --i) {
        out.push_back(digits[i]);
        // Exactly scale digits follow the point. Mantissa 5 at scale 3 is padded to four digits
        // and prints as 0.005; trailing zeros stay, so 1.50 prints as 1.50.
        if (i == scale && scale > 0) out.push_back('.');
    }
    return out;
}

std::optional<decimal> decimal::Parse(std::string_view text) {
    auto isWhite = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t i = 0, end = text.size();
    while (i < end && isWhite(text[i])) ++i;
    while (end > i && isWhite(text[end - 1])) --end;
    bool negative = false;
    bool signSeen = false;
    // Only one sign is taken, and it must touch the number: "-5" and "5-" parse, while "-5-" and
    // "- 5" fail in the digit loop.
    if (i < end && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        signSeen = true;
        ++i;
    }
    if (!signSeen && end > i && (text[end - 1] == '-' || text[end - 1] == '+')) {
        // The platform's number style also takes the sign after the digits.
        negative = text[end - 1] == '-';
        --end;
    }
    // Keep up to 60 significant digits exactly (256 bits hold 77); later digits only
    // matter as "something non-zero was dropped".
    constexpr int kKeep = 60;
    Big value;
    int kept = 0;
    int scale = 0;
    bool sticky = false;
    bool anyDigit = false;
    bool point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            const uint32_t d = static_cast<uint32_t>(c - '0');
            // Leading zeros do not use up the kept digits, but after the point they still count
            // toward the scale: 0.05 becomes value 5 at scale 2, and 0.00 stays zero at scale 2.
            if (kept == 0 && d == 0) {
                if (point) ++scale;
                continue;
            }
            if (kept < kKeep) {
                value.MulSmall(10);
                value.AddSmall(d);
                ++kept;
                if (point) ++scale;
            } else {
                // Dropped fraction digits leave the scale alone, as the kept digits already have
                // their place.
                if (d != 0) sticky = true;
                if (!point) --scale;  // a dropped integer digit scales the kept ones up
            }
        } else if (c == ',' && anyDigit && !point) {
            // Commas may stand anywhere between the first digit and the point; group sizes are not
            // checked, so "1,2,34" reads as 1234.
            continue;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Rejects empty text, a lone sign and a lone point.
    if (!anyDigit) return std::nullopt;
    if (scale < 0) return std::nullopt;  // more than 60 integer digits
    // Normalize reports a value too large by throwing; here that is just text that does not parse.
    try {
        decimal r = DecimalAccess::Normalize(value, scale, negative, sticky);
        return r;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

decimal decimal::Round(const decimal& value, int decimals, DecimalRounding mode) {
    return DecimalAccess::RoundTo(value, decimals, mode);
}
// For -2.5, Truncate and Ceiling give -2 and Floor gives -3.
decimal decimal::Truncate(const decimal& value) { return DecimalAccess::RoundTo(value, 0, DecimalRounding::TowardZero); }
decimal decimal::Floor(const decimal& value) { return DecimalAccess::RoundTo(value, 0, DecimalRounding::Floor); }
decimal decimal::Ceiling(const decimal& value) { return DecimalAccess::RoundTo(value, 0, DecimalRounding::Ceiling); }
decimal decimal::Abs(const decimal& value) { return value.IsNegative() ? DecimalAccess::Negate(value) : value; }

decimal decimal::operator-() const noexcept { return DecimalAccess::Negate(*this); }

decimal operator+(const decimal& a, const decimal& b) { return DecimalAccess::Add(a, b, false); }
decimal operator-(const decimal& a, const decimal& b) { return DecimalAccess::Add(a, b, true); }
decimal operator*(const decimal& a, const decimal& b) { return DecimalAccess::Multiply(a, b); }
decimal operator/(const decimal& a, const decimal& b) { return DecimalAccess::Divide(a, b); }
decimal operator%(const decimal& a, const decimal& b) { return DecimalAccess::Remainder(a, b); }

int decimal::Compare(const decimal& a, const decimal& b) noexcept { return DecimalAccess::Compare(a, b); }

std::size_t decimal::Hash() const noexcept { return DecimalAccess::Hash(*this); }

}  // namespace fernwake::foundation
