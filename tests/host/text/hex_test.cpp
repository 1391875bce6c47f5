/*
 * Checks hex output of whole byte ranges and of single bytes, and percent-encoding with a
 * caller-supplied rule for which characters stay as they are.
 */
#include "host/text/hex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Hex, BytesAndPercentEncoding) {
  const std::vector<uint8_t> bytes{0x00, 0x0F, 0xA5, 0xFF};
  EXPECT_EQ(host::ToHex(bytes), "000FA5FF");
  EXPECT_EQ(host::ToHex(bytes, host::HexLetters::Lower), "000fa5ff");
  EXPECT_EQ(host::ToHex({}), "");

  // Written in place, without touching what follows.
  char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
  // The returned pointer is just past the two digits, so calls can be chained without a terminator
  // being written.
  char* end = host::WriteHexByte(buffer, 0xA5, host::HexLetters::Lower);
  EXPECT_EQ(end, buffer + 2);
  end = host::WriteHexByte(end, 0x0F);
  EXPECT_EQ(end, buffer + 4);
  EXPECT_EQ(std::string(buffer, 5), "a50Fx");

  const auto keep = [](unsigned char c) { return host::IsAsciiAlphanumeric(c) || c == '-'; };
  EXPECT_EQ(host::PercentEncode("a-Z 9/\xC3\xA9%", keep), "a-Z%209%2F%C3%A9%25");
}

}  // namespace
