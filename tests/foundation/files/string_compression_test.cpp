/*
 * Checks that text survives gzip compression, that damaged streams raise CompressionError, and
 * that the conversions to bytes and Base64 work on the UTF-8 form of the text.
 */
#include "foundation/files/string_compression.h"

#include <gtest/gtest.h>

namespace fernwake::foundation {
namespace {

TEST(StringCompressionTest, GzipRoundTrip) {
  for (std::string text : {std::string(), std::string("plain"), std::string("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x90\xA7 \xE6\x97\xA5"),
                           std::string(100000, 'z')}) {
    std::vector<uint8_t> packed = StringCompression::Compress(text);
    // Even empty text gives a full stream, since gzip has a 10-byte header and an 8-byte trailer.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1F);  // gzip magic
    EXPECT_EQ(packed[1], 0x8B);
    EXPECT_EQ(StringCompression::Decompress(packed), text);
  }
}

TEST(StringCompressionTest, CorruptAndTruncatedDataFail) {
  std::vector<uint8_t> packed = StringCompression::Compress("some text that is long enough to matter");
  // Losing six bytes leaves only two of the eight trailer bytes.
  std::vector<uint8_t> truncated(packed.begin(), packed.end() - 6);
  EXPECT_THROW(StringCompression::Decompress(truncated), CompressionError);
  std::vector<uint8_t> corrupt = packed;
  // The length fills the last four bytes, lowest first, so this flips its second byte.
  corrupt[packed.size() - 3] ^= 0xFF;  // the length in the trailer
  EXPECT_THROW(StringCompression::Decompress(corrupt), CompressionError);
  const std::vector<uint8_t> garbage = {1, 2, 3, 4};
  EXPECT_THROW(StringCompression::Decompress(garbage), CompressionError);
  EXPECT_THROW(StringCompression::Decompress({}), CompressionError);
}

TEST(StringCompressionTest, BytesAndBase64) {
  EXPECT_EQ(StringCompression::ToBase64(""), "");
  EXPECT_EQ(StringCompression::ToBase64("\xC3\xA9t\xC3\xA9"), "w6l0w6k=");
  EXPECT_EQ(StringCompression::ToBytes("\xC3\xA9"), (std::vector<uint8_t>{0xC3, 0xA9}));
  const std::vector<uint8_t> bad = {'a', 0xFF, 'b'};
  // 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD, and its neighbours are kept.
  EXPECT_EQ(StringCompression::FromBytes(bad), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace fernwake::foundation
