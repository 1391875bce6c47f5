/*
 * Tests the three-number game version: reading it from text and from storage, comparing it, and
 * writing it back. The tests pass literal versions through each operation and compare the results,
 * with no shared fixture or state.
 */
#include "app/version/vrn_game_version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fernwake::app {
namespace {

TEST(VRNGameVersion, ParsesExactlyThreeIntegers) {
  struct Case {
    const char* text;
    std::optional<VRNGameVersion> parsed;
  };
  // Spaces around a number and a leading sign are accepted, so the second text gives 2, 3 and -1.
  // Too few or too many parts, an empty part, letters and a number beyond the int range are
  // refused.
  const Case cases[] = {
      {"1.8.6", VRNGameVersion(1, 8, 6)},
      {" 2 . +3 .-1 ", VRNGameVersion(2, 3, -1)},
      {"1.8", std::nullopt},
      {"1.8.6.1", std::nullopt},
      {"1.x.6", std::nullopt},
      {"1..6", std::nullopt},
      {"1.8.99999999999", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with a value no case expects, so a failed parse has to clear it and not merely leave
    // it alone.
    std::optional<VRNGameVersion> version = VRNGameVersion(9, 9, 9);
    EXPECT_EQ(VRNGameVersion::TryParse(c.text, version), c.parsed.has_value());
    EXPECT_EQ(version, c.parsed);
  }
  EXPECT_EQ(VRNGameVersion::GetCurrentVersion().ToString(), "1.8.6");
  EXPECT_EQ(VRNGameVersion(1, 8, 6).WithoutRevision().ToString(), "1.8.0");
}

TEST(VRNGameVersion, OrdersByMajorMinorRevisionAndSortsNewestFirst) {
  // The minor number decides before the revision is looked at: 9 beats 8 although 0 is less than
  // 12.
  EXPECT_TRUE(VRNGameVersion(1, 9, 0) > VRNGameVersion(1, 8, 12));
  EXPECT_TRUE(VRNGameVersion(2, 0, 0) > VRNGameVersion(1, 99, 99));
  EXPECT_TRUE(VRNGameVersion(1, 8, 12) < VRNGameVersion(1, 9, 0));
  const VRNGameVersion v(1, 8, 6);
  EXPECT_TRUE(v >= VRNGameVersion(1, 8, 6));
  EXPECT_TRUE(v <= VRNGameVersion(1, 8, 6));
  EXPECT_FALSE(v > VRNGameVersion(1, 8, 6));
  // A missing version is neither greater, less nor equal.
  EXPECT_FALSE(v.GreaterThan(std::nullopt));
  EXPECT_FALSE(v.LessThan(std::nullopt));
  EXPECT_FALSE(v.Equals(std::nullopt));
  EXPECT_EQ(v.HashCode(), VRNGameVersion(1, 8, 6).HashCode());

  std::vector<VRNGameVersion> versions{{1, 8, 6}, {2, 0, 0}, {1, 9, 0}};
  // CompareTo is negative for the newer version, the reverse of the operators, so this plain
  // ascending sort puts 2.0.0 first.
  std::sort(versions.begin(), versions.end(),
            [](const VRNGameVersion& a, const VRNGameVersion& b) { return a.CompareTo(b) < 0; });
  EXPECT_EQ(versions, (std::vector<VRNGameVersion>{{2, 0, 0}, {1, 9, 0}, {1, 8, 6}}));
}

TEST(VRNGameVersion, StoredFormReadsMissingNumbersAsZero) {
  persistence::StorageDictionary stored;
  // Minor and revision are left out on purpose and have to read as 0.
  stored.Set("Major", 3);
  EXPECT_EQ(VRNGameVersion(stored), VRNGameVersion(3, 0, 0));
  const auto round = VRNGameVersion(VRNGameVersion(4, 5, 6).Serialize());
  EXPECT_EQ(round, VRNGameVersion(4, 5, 6));
  EXPECT_TRUE(VRNGameVersion().IsInvalid());
}

}  // namespace
}  // namespace fernwake::app
