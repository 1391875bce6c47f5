#include "host/math/guid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Guid, RandomVersionFourInItsHyphenatedForm) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string guid = host::NewGuid();
    ASSERT_EQ(guid.size(), 36u) << guid;
    for (size_t k = 0; k < guid.size(); ++k) {
      if (k == 8 || k == 13 || k == 18 || k == 23) {
        EXPECT_EQ(guid[k], '-') << guid;
      } else {
        EXPECT_NE(std::string_view("0123456789abcdef").find(guid[k]), std::string_view::npos) << guid;
      }
    }
    EXPECT_EQ(guid[14], '4') << guid;
    EXPECT_NE(std::string_view("89ab").find(guid[19]), std::string_view::npos) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
