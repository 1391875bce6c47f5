/*
 * Feeds host::PrintableText a table of texts and checks that readable UTF-8 passes unchanged while
 * anything else becomes a visible escape.
 */
#include "host/text/printable.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableText, EscapesControlsBackslashesAndBytesOutsideUtf8) {
  const struct {
    // A string_view with an explicit length is needed for the row that begins with a zero byte,
    // which would end a plain literal at once.
    std::string_view text, expected;
  } cases[] = {
      {"plain text", "plain text"},
      {"gr\xC3\xBC\xC3\x9F \xE6\x97\xA5 \xF0\x9F\x98\x80", "gr\xC3\xBC\xC3\x9F \xE6\x97\xA5 \xF0\x9F\x98\x80"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {std::string_view("\x00\x1B[31m\x7F", 7), "\\x00\\x1B[31m\\x7F"},
      {"C:\\path", "C:\\\\path"},
      {"\xC2\x85 next line", "\\u0085 next line"},
      {"bad \xFF byte", "bad \\xFF byte"},
      {"cut \xE6\x97", "cut \\xE6\\x97"},            // a sequence cut short at the end
      {"over\xC0\xAFlong", "over\\xC0\\xAFlong"},     // an overlong slash
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::PrintableText(c.text), c.expected) << c.expected;
}

}  // namespace
