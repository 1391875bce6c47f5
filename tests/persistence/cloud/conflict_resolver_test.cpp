/*
 * Checks how a local save and a cloud save are weighed against each other, from parsing version
 * texts up to the final decision. Parsed versions feed ResolveVersion, and Resolve combines that
 * comparison with owner, lineage, time and state ids. The rule cases start from two saves that
 * agree in everything and change only what the case is about, so an unexpected result points at
 * one rule. Each case builds its own pair, so no change carries over to the next.
 */
#include "persistence/cloud/conflict_resolver.h"

#include <gtest/gtest.h>

#include "host/core/log.h"

namespace fernwake::persistence {
namespace {

// Texts are assigned as std::string values: assigning a literal, GCC 12's optimizer warns falsely
// about overlapping copies.
using namespace std::string_literals;
using foundation::DateTime;
using foundation::DateTimeKind;
using S = ConflictResolver::ConflictSolution;
using V = ConflictResolver::CloudGameVersionState;

// A text without exactly three parts gives 0.0.0, while a bad part among three zeroes only itself:
// "1.x.6" becomes 1.0.6. Spaces around a number and a leading sign are accepted, so "+1. 9 .-3"
// reads as 1, 9 and -3. A number too large for int32_t, such as 99999999999, counts as no integer.
TEST(HavrelRemoteGameVersionTest, ParsesThreePartsAndLogsBadOnes) {
  struct Case {
    const char* text;
    int32_t major, minor, revision;
    // Part of the expected error text; null means that parsing must log nothing at all.
    const char* log;
  };
  const Case cases[] = {
      {"1.8.6", 1, 8, 6, nullptr},
      {"2.10.0", 2, 10, 0, nullptr},
      {" 2.0.0\n", 2, 0, 0, nullptr},
      {"+1. 9 .-3", 1, 9, -3, nullptr},
      {"1.8", 0, 0, 0, "Invalid version format! Should be x.y.z, is 1.8"},
      {"1.8.6.1", 0, 0, 0, "Invalid version format! Should be x.y.z, is 1.8.6.1"},
      {"", 0, 0, 0, "Invalid version format! Should be x.y.z, is "},
      {"1.x.6", 1, 0, 6, "Invalid version format! Minor version (x) is not an integer!"},
      {"a.8.6", 0, 8, 6, "Invalid version format! Major version (a) is not an integer!"},
      {"1.8.", 1, 8, 0, "Invalid version format! Revision version () is not an integer!"},
      {"1.8.99999999999", 1, 8, 0, "Revision version (99999999999) is not an integer!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Opened before the version is constructed, because the constructor does the parsing and the
    // logging.
    host::LogCapture log;
    HavrelRemoteGameVersion v(c.text);
    EXPECT_EQ(v.Major, c.major);
    EXPECT_EQ(v.Minor, c.minor);
    EXPECT_EQ(v.Revision, c.revision);
    if (c.log) {
      EXPECT_TRUE(log.Contains(host::LogLevel::Error, c.log));
    } else {
      EXPECT_EQ(log.Entries().size(), 0u);
    }
  }
}

// The result describes the cloud side as seen from the build. Against 1.8.6 the revision has no
// say, so 1.8.9 and 1.8.0 are both Equal. The major number decides before the minor one: 0.99.0 is
// Older although 99 is more than 8.
TEST(ConflictResolverTest, VersionComparesMajorAndMinorOnly) {
  const HavrelRemoteGameVersion build("1.8.6");
  struct Case {
    const char* cloud;
    V expected;
  };
  const Case cases[] = {
      {"1.9.0", V::Newer}, {"2.0.0", V::Newer},  {"1.8.9", V::Equal}, {"1.8.0", V::Equal},
      {"0.9.9", V::Older}, {"1.7.99", V::Older}, {"0.99.0", V::Older},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cloud);
    EXPECT_EQ(ConflictResolver::ResolveVersion(build, HavrelRemoteGameVersion(c.cloud)), c.expected);
  }
}

// A local save signed by "A" in lineage "L", state "S1", saved at noon; a cloud save of the same
// account and lineage, uploaded at the same moment by this device (last pushed = current state).
struct Sides {
  LocalGameState local;
  HavrelCloudGameState cloud;
  Sides() {
    local.GameVersion = HavrelRemoteGameVersion("1.8.6");
    local.SignedUserId = "A"s;
    local.LocalSaveGuid = "L"s;
    local.LocalSaveStateGuid = "S1"s;
    local.UTCSaveTime = DateTime(2030, 5, 1, 12, 0, 0, DateTimeKind::Utc);
    cloud.SaveGame = "blob"s;
    cloud.UserId = "A"s;
    cloud.SaveGuid = "L"s;
    cloud.SaveStateGuid = "S1"s;
    cloud.DeviceLastPushedSaveStateGuid = "S1"s;
    // Gives both sides the same instant, so an offset added by a case is the whole difference
    // between them.
    cloud.SaveTimeMillis = DateTimeToUnixMillis(local.UTCSaveTime);
    cloud.GameVersionText = "1.8.6"s;
    cloud.IsCompressed = true;
  }
};

// The time rule tolerates a cloud save up to and including 60 s newer: 60,000 ms still picks the
// local save, 60,001 ms asks the player. An unknown cloud time skips that rule.
TEST(ConflictResolverTest, RulesInOrder) {
  struct Case {
    const char* name;
    void (*change)(Sides&);
    S expected;
  };
  const Case cases[] = {
      {"same lineage, last pushed by this device", [](Sides&) {}, S::PickLocal},
      {"cloud from a newer minor version", [](Sides& s) { s.cloud.GameVersionText = "1.9.0"s; }, S::InvalidGameVersion},
      {"newer version beats everything else",
       [](Sides& s) {
         // Two rules apply here. The missing signature alone would give AskPlayer, so
         // InvalidGameVersion shows that the version is looked at first.
         s.cloud.GameVersionText = "2.0.0"s;
         s.local.SignedUserId.reset();
       },
       S::InvalidGameVersion},
      {"newer revision only: the rules go on", [](Sides& s) { s.cloud.GameVersionText = "1.8.9"s; }, S::PickLocal},
      {"older cloud version: the rules go on", [](Sides& s) { s.cloud.GameVersionText = "0.9.9"s; }, S::PickLocal},
      {"local never signed", [](Sides& s) { s.local.SignedUserId.reset(); }, S::AskPlayer},
      {"local signed with empty id", [](Sides& s) { s.local.SignedUserId = ""s; }, S::AskPlayer},
      {"unsigned local, cloud without text or url",
       [](Sides& s) {
         // An unsigned local save normally leads to a question. With neither a text nor a URL the
         // cloud has nothing to offer, so the local save is kept.
         s.local.SignedUserId.reset();
         s.cloud.SaveGame.clear();
       },
       S::PickLocal},
      {"unsigned local, cloud with a download url only",
       [](Sides& s) {
         s.local.SignedUserId.reset();
         s.cloud.SaveGame.clear();
         s.cloud.DownloadUrl = "https://x"s;
       },
       S::AskPlayer},
      {"cloud owned by another user", [](Sides& s) { s.cloud.UserId = "B"s; }, S::SwitchedUser},
      {"cloud owner missing", [](Sides& s) { s.cloud.UserId.reset(); }, S::SwitchedUser},
      {"different lineage, cloud older",
       [](Sides& s) {
         // One hour older (3,600,000 ms) does not settle it: saves of different lineages need the
         // player's choice whichever is newer.
         s.cloud.SaveGuid = "M"s;
         s.cloud.SaveTimeMillis = *s.cloud.SaveTimeMillis - 3'600'000;
       },
       S::AskPlayer},
      {"local never saved a state", [](Sides& s) { s.local.LocalSaveStateGuid.reset(); }, S::AskPlayer},
      {"cloud without lineage skips the lineage rule",
       [](Sides& s) {
         // The empty lineage also skips the question about a missing local state, which the case
         // above asks. The state ids are then absent on both sides and count as matching.
         s.cloud.SaveGuid = ""s;
         s.local.LocalSaveStateGuid.reset();
         s.cloud.SaveStateGuid.reset();
         s.cloud.DeviceLastPushedSaveStateGuid.reset();
       },
       S::PickLocal},
      {"cloud 61 s newer", [](Sides& s) { *s.cloud.SaveTimeMillis += 61'000; }, S::AskPlayer},
      {"cloud 60 s newer", [](Sides& s) { *s.cloud.SaveTimeMillis += 60'000; }, S::PickLocal},
      {"cloud 60.001 s newer", [](Sides& s) { *s.cloud.SaveTimeMillis += 60'001; }, S::AskPlayer},
      {"cloud time unknown", [](Sides& s) { s.cloud.SaveTimeMillis.reset(); }, S::PickLocal},
      {"another state was pushed last", [](Sides& s) { s.cloud.DeviceLastPushedSaveStateGuid = "S0"s; }, S::Unknown},
      {"this device never pushed", [](Sides& s) { s.cloud.DeviceLastPushedSaveStateGuid.reset(); }, S::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sides s;
    c.change(s);
    EXPECT_EQ(ConflictResolver::Resolve(s.local, s.cloud), c.expected);
  }
}

// The resolver has to compare instants, not clock fields, as the two kinds differ by the zone's
// offset. The cloud is first 61 s newer, over the 60 s tolerance, then 59 s, within it.
TEST(ConflictResolverTest, LocalSaveTimeInLocalKindComparesAsItsInstant) {
  Sides s;
  s.local.UTCSaveTime = s.local.UTCSaveTime.ToLocalTime();
  *s.cloud.SaveTimeMillis += 61'000;
  EXPECT_EQ(ConflictResolver::Resolve(s.local, s.cloud), S::AskPlayer);
  *s.cloud.SaveTimeMillis -= 2'000;
  EXPECT_EQ(ConflictResolver::Resolve(s.local, s.cloud), S::PickLocal);
}

TEST(ConflictResolverTest, SolutionNames) {
  EXPECT_EQ(ToString(S::SwitchedUser), "SwitchedUser");
  // A value outside the enum is printed as its number.
  EXPECT_EQ(ToString(static_cast<S>(42)), "42");
}

}  // namespace
}  // namespace fernwake::persistence
