#pragma once

// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and "=" padding.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fernwake::foundation {

std::string Base64Encode(std::span<const uint8_t> bytes);

// nullopt for text that is not padded Base64 (wrong length, a foreign character, misplaced
// padding). Spaces, tabs and line breaks between characters are skipped, as the platform does.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace fernwake::foundation
