#include "app/web/security_utils.h"

#include <gtest/gtest.h>

namespace fernwake::app {
namespace {

TEST(SecurityUtilsTest, HashesTheAsciiBytesAsUpperCaseHex) {
  struct Case {
    const char* text;
    const char* hash;
    bool ascii;
  };
  const Case cases[] = {
      {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", true},
      {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D", true},
      {"password", "5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8", true},
      // Each letter outside ASCII hashes as "?": these equal the hashes of "p?ssword" and "?".
      {"p\xC3\xA4ssword", "BB0A0ABF6E59091F7F918E22C36643BFE9634020", false},
      {"\xE2\x82\xAC", "5BAB61EB53176449E25C2C82F172B82CB13FFB9D", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string hash = SecurityUtils::ToHashedString(c.text);
    EXPECT_EQ(hash.size(), 40u);
    EXPECT_EQ(hash, c.hash);
    EXPECT_EQ(SecurityUtils::IsAsciiText(c.text), c.ascii);
  }
}

TEST(SecurityUtilsTest, LettersOutsideAsciiHashAsOneQuestionMarkPerUtf16Unit) {
  struct Case {
    const char* text;
    const char* same;  // the ASCII text it hashes like
  };
  const Case cases[] = {
      {"p\xC3\xA4ssword", "p?ssword"},        // two bytes, one unit
      {"\xE2\x82\xAC" "5", "?5"},              // three bytes, one unit
      {"a\xF0\x9F\x98\x80" "b", "a??b"},      // above the basic plane: a surrogate pair
      {"x\xFFy", "x?y"},                       // not UTF-8: one unit
      {"\xC3", "?"},                           // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.same);
    EXPECT_EQ(SecurityUtils::ToAsciiBytes(c.text), c.same);
    EXPECT_EQ(SecurityUtils::ToHashedString(c.text), SecurityUtils::ToHashedString(c.same));
  }
  // So two passwords that differ only there cannot be told apart.
  EXPECT_EQ(SecurityUtils::ToHashedString("gr\xC3\xBCn"), SecurityUtils::ToHashedString("gr\xC3\xB6n"));
}

}  // namespace
}  // namespace fernwake::app
