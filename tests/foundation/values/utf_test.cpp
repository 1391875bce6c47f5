/*
 * Checks conversion between UTF-8, UTF-16 and single code points, for well-formed and malformed
 * input. Bad input raises no error in these cases; U+FFFD takes its place and the text around it
 * is kept.
 */
#include "foundation/values/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace fernwake::foundation {
namespace {

TEST(Utf, WellFormedTextRoundTrips) {
    // The last entry passes its length, since a plain literal would end at the embedded zero byte.
    const std::string texts[] = {"", "plain", "h\xC3\xA9llo", "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80!", std::string("a\0b", 3)};
    for (const std::string& text : texts) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8ToUtf16("h\xC3\xA9"), u"h\u00E9");
}

TEST(Utf, MalformedUtf8ReadsAsReplacementCharacters) {
    struct Case {
        const char* name;
        std::string in;
        std::u16string out;
    };
    // A valid but cut-off start such as E2 82 gives one replacement. C0 never starts a character,
    // and ED A0 and F4 90 are not allowed pairs, so there each byte is replaced separately.
    const Case cases[] = {
        {"lone continuation", "\x80", u"\uFFFD"},
        {"truncated at the end", "a\xC3", u"a\uFFFD"},
        {"truncated three-byte", "\xE2\x82x", u"\uFFFDx"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid byte", "a\xFFz", u"a\uFFFDz"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.name;
}

TEST(Utf, UnpairedSurrogatesWriteAsReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'a'}), replacement + "a");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xDC00}), "a" + replacement);
    // Both halves are present but in the wrong order, so they do not pair up and each is replaced.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, 0xD800}), replacement + replacement);
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
}

TEST(Utf, CodePointsEncode) {
    EXPECT_EQ(CodePointToUtf8(U'A'), "A");
    // Code point 0 is a real character and gives one zero byte, not an empty string.
    EXPECT_EQ(CodePointToUtf8(0), std::string(1, '\0'));
    EXPECT_EQ(CodePointToUtf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(CodePointToUtf8(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(CodePointToUtf8(0x1F600), "\xF0\x9F\x98\x80");
    EXPECT_EQ(CodePointToUtf8(0x10FFFF), "\xF4\x8F\xBF\xBF");
    EXPECT_EQ(CodePointToUtf8(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(CodePointToUtf8(0x110000), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace fernwake::foundation
