/*
 * Checks Base64 in both directions, then what the decoder tolerates and what it refuses. Refusal
 * is an empty optional, not an exception or partial bytes.
 */
#include "foundation/values/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fernwake::foundation {
namespace {

// The view made from a C string ends at the first zero byte, so the table cannot hold one; the
// test of all 256 values covers it.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesWithPadding) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}};
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(Bytes(c.plain)), c.encoded);
        const auto decoded = Base64Decode(c.encoded);
        ASSERT_TRUE(decoded.has_value()) << c.encoded;
        EXPECT_EQ(*decoded, Bytes(c.plain)) << c.encoded;
    }
}

TEST(Base64, DecodesASavedTreeAndEveryByteValue) {
    const char* text = "ewQkBE5hbWUkA1plZCQFTGV2ZWxpAAAADCQFSXRlbXNbAyMBbjEkBUNoaWxkewEjACQDS2l0";
    const auto bytes = Base64Decode(text);
    ASSERT_TRUE(bytes.has_value());
    // 72 characters in groups of four give 18 * 3 = 54 bytes, with no padding.
    EXPECT_EQ(bytes->size(), 54u);
    EXPECT_EQ(bytes->front(), 0x7B);
    EXPECT_EQ(Base64Encode(*bytes), text);

    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Base64, SkipsLineBreaksAndSpaces) {
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), Bytes("foobar"));
    EXPECT_EQ(Base64Decode(" Zg= =\t"), Bytes("f"));
}

// Covers missing or surplus padding, data after padding, the URL-safe alphabet, and a control
// character that is not skipped as white space.
TEST(Base64, RejectsInvalidText) {
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "=Zg=", "Zm9v!A==", "Zg==Zg==", "Zm=v", "-_8=", "Zm9vYg=\x01"}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace fernwake::foundation
