/*
 * Converts text between UTF-8 and UTF-16 through ICU and encodes single code points by hand. The
 * two public converters cut long input into pieces whose length fits ICU's 32-bit counts, and hand
 * each piece to AppendUtf16 or AppendUtf8, which add the converted text to the end of one output
 * string. Malformed input becomes the replacement character; an exception is left for a failure
 * reported by ICU itself.
 */
#include "foundation/values/utf.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <climits>
#include <stdexcept>

namespace fernwake::foundation {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

// ICU counts in 32-bit lengths; longer texts go through in pieces cut at character boundaries.
constexpr std::size_t kPiece = static_cast<std::size_t>(INT32_MAX) / 4;

// Converts in two passes: the first has no buffer and only measures, the second writes into the
// space added at the end of out.
void AppendUtf16(std::u16string& out, std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    u_strFromUTF8WithSub(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()), kReplacement, nullptr,
                         &status);
    // Overflow is the normal answer to the measuring call, since its capacity is 0; other failures
    // are real.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) throw std::runtime_error("UTF-8 conversion failed");
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(needed));
    // ICU functions return at once when handed a failed status, so the overflow from measuring
    // must be cleared first.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data() + start), needed, &needed, text.data(),
                         static_cast<int32_t>(text.size()), kReplacement, nullptr, &status);
    if (U_FAILURE(status)) throw std::runtime_error("UTF-8 conversion failed");
}

// Measures and then writes, like AppendUtf16. One UTF-16 unit can grow to three UTF-8 bytes, so a
// piece of a quarter of INT32_MAX units still yields a length that fits int32_t.
void AppendUtf8(std::string& out, std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    const auto* src = reinterpret_cast<const UChar*>(text.data());
    u_strToUTF8WithSub(nullptr, 0, &needed, src, static_cast<int32_t>(text.size()), kReplacement, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) throw std::runtime_error("UTF-16 conversion failed");
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data() + start, needed, &needed, src, static_cast<int32_t>(text.size()), kReplacement,
                       nullptr, &status);
    if (U_FAILURE(status)) throw std::runtime_error("UTF-16 conversion failed");
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    while (text.size() > kPiece) {
        // text[cut] exists because the text is longer than a piece. Three steps back are enough,
        // as a sequence has at most three continuation bytes; the limit also keeps cut large on a
        // malformed run of them.
        std::size_t cut = kPiece;
        // Back up over continuation bytes so that no sequence is split.
        for (int i = 0; i < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u; ++i) --cut;
        AppendUtf16(out, text.substr(0, cut));
        text.remove_prefix(cut);
    }
    AppendUtf16(out, text);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    while (text.size() > kPiece) {
        std::size_t cut = kPiece;
        if (U16_IS_TRAIL(text[cut]) && U16_IS_LEAD(text[cut - 1])) --cut;  // keep a surrogate pair together
        AppendUtf8(out, text.substr(0, cut));
        text.remove_prefix(cut);
    }
    AppendUtf8(out, text);
    return out;
}

// Picks the length by range and puts six bits in each continuation byte. U+20AC takes the
// three-byte branch and gives E2 82 AC. Zero gives a string holding one NUL byte, not an empty
// one.
std::string CodePointToUtf8(char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = kReplacement;
    std::string out;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    return out;
}

}  // namespace fernwake::foundation
