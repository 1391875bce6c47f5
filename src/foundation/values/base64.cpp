/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, feeding them long inputs
 * in pieces. Decoding first strips whitespace and checks length, alphabet and padding itself, then
 * lets the library translate the groups.
 */
#include "foundation/values/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace fernwake::foundation {

namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The library counts in int; work through long inputs in pieces of whole groups.
constexpr std::size_t kBytesPerPiece = 3u * (1u << 26);
// A multiple of 4, so no group is split between pieces. The value 268,435,456 still fits an int.
constexpr std::size_t kCharsPerPiece = 4u * (1u << 26);

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Each started group of 3 bytes takes 4 characters: 5 bytes need 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const std::size_t n = std::min(kBytesPerPiece, bytes.size() - offset);
        const std::size_t start = out.size();
        out.resize(start + (n + 2) / 3 * 4 + 1);  // the library writes a terminating zero
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start), bytes.data() + offset,
                                            static_cast<int>(n));
        // Cuts off the terminating zero, so the next piece continues directly after the last
        // character.
        out.resize(start + static_cast<std::size_t>(written));
        offset += n;
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!IsSkipped(c)) clean.push_back(c);
    }
    // Empty or all-whitespace text passes and decodes to an empty vector, not nullopt.
    if (clean.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') {
        ++padding;
        // The index is valid because a non-empty text has at least 4 characters by now.
        if (clean[clean.size() - 2] == '=') ++padding;
    }
    for (std::size_t i = 0; i < clean.size() - padding; ++i) {
        if (!IsAlphabet(clean[i])) return std::nullopt;  // also a "=" before the end
    }
    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    std::size_t offset = 0;
    while (offset < clean.size()) {
        const std::size_t n = std::min(kCharsPerPiece, clean.size() - offset);
        const std::size_t start = out.size();
        out.resize(start + n / 4 * 3);
        const int written = EVP_DecodeBlock(out.data() + start, reinterpret_cast<const unsigned char*>(clean.data() + offset),
                                            static_cast<int>(n));
        if (written < 0) return std::nullopt;
        offset += n;
    }
    // The library counts padded groups as three bytes; drop the padding's share.
    out.resize(out.size() - padding);
    // "TWE=" decodes to 3 bytes and loses 1, leaving "Ma"; "TQ==" loses 2, leaving "M".
    return out;
}

}  // namespace fernwake::foundation
