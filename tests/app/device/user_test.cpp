/*
 * Tests the player's record: install id, user key, play time, age, gender and currency threshold.
 * Building a User reads the node, fills in what is missing or of the wrong kind, and sends the ids
 * to the telemetry services; later calls change the object, and the node changes on Serialize.
 * Random draws are scripted and the clock is moved by hand, so a draw has to be queued before
 * building any User whose node lacks a readable threshold.
 */
#include "app/device/user.h"

#include <gtest/gtest.h>

#include <regex>

#include "app/device/device_fixture.h"

namespace fernwake::app {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using persistence::StorageDictionary;

class UserTest : public testing::DeviceRecordTest {};

const DateTime kFirstOpen(2025, 3, 4, 5, 6, 7, DateTimeKind::Utc);

TEST_F(UserTest, NewInstallAndOldSavesReadTheirDefaults) {
  // A new install id and a first app open are separate columns because a damaged id is replaced
  // while the stored FirstAppOpen still marks the install as an old one.
  struct Case {
    const char* name;
    void (*fill)(StorageDictionary&);
    bool newInstallId;
    bool firstAppOpen;
    bool trackingFromFirstOpen;
    bool drawsThreshold;
    bool sendsInstallId;
  };
  const Case cases[] = {
      {"new install", [](StorageDictionary&) {}, true, true, true, true, true},
      {"save from before the playtime tracking",
       [](StorageDictionary& s) {
         s.Set("InstallId", "old-install");
         s.Set("DidSendInstallId", true);
         s.Set("FirstAppOpen", kFirstOpen);
       },
       false, false, false, true, false},
      {"install id damaged: a new one, but not a new install",
       [](StorageDictionary& s) {
         s.Set("InstallId", 5);
         s.Set("DidSendInstallId", true);
         s.Set("FirstAppOpen", kFirstOpen);
       },
       true, false, false, true, false},
      {"id never sent to attribution",
       [](StorageDictionary& s) {
         s.Set("InstallId", "old-install");
         s.Set("FirstAppOpen", kFirstOpen);
         s.Set("TrackedPlaytimeFromTheStart", true);
         s.Set("CurrencyTrackingThreshold", 0.25f);
       },
       false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TelemetryRecorder::Default().Clear();
    random.ClearDraws();
    // 4,194,304 out of 16,777,216 gives 0.25, the same value the last case has stored, so one
    // threshold check below serves every case.
    if (c.drawsThreshold) random.Ints({1 << 22});  // a quarter of the range
    StorageDictionary node;
    c.fill(node);

    User user(node);
    if (c.newInstallId) {
      // The shape of a random (version 4) UUID: the third group starts with 4 and the fourth with
      // 8, 9, a or b.
      EXPECT_TRUE(std::regex_match(user.InstallId(),
                                   std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
          << user.InstallId();
    } else {
      EXPECT_EQ(user.InstallId(), "old-install");
    }
    EXPECT_EQ(user.AnalyticsUserId(), user.InstallId());
    EXPECT_EQ(user.IsFirstAppOpen(), c.firstAppOpen);
    EXPECT_EQ(user.FirstAppOpenDate(), c.firstAppOpen ? clock.UtcNow() : kFirstOpen);
    EXPECT_EQ(user.TrackingPlaytimeFromFirstOpen(), c.trackingFromFirstOpen);
    EXPECT_EQ(user.CurrencyTrackingThreshold(), 0.25f);
    if (c.drawsThreshold) {
      ASSERT_EQ(random.DrawCount(), 1u);
      // The bound is 2^24, up to which a float holds every whole number exactly, so no draw is
      // rounded up to 1.
      EXPECT_EQ(random.Draws()[0].max, static_cast<float>(1 << 24));  // [0, 1): the top is never drawn
    } else {
      EXPECT_EQ(random.DrawCount(), 0u);
    }
    // The properties routine accounts for one call in every case, and SetInstallId is the second.
    // DidSendInstallId decides on it, not the id: the case with a replaced id has the flag set and
    // sends one.
    EXPECT_EQ(Sent("AdjustManager").size(), c.sendsInstallId ? 2u : 1u);
    EXPECT_EQ(user.UserKey(), "");
    EXPECT_FALSE(user.IsPayingUser());
    EXPECT_FALSE(user.Age());
    EXPECT_FALSE(user.UserGender());
  }
}

TEST_F(UserTest, StartUpSendsTheIdsInOrderAndTheInstallIdOnlyOnce) {
  random.Ints({0});
  StorageDictionary node;
  node.Set("UserKey", "K7");
  auto user = std::make_unique<User>(node);
  // The id is generated, so it is captured here to build the expected texts and to compare after
  // the restart.
  const std::string id = user->InstallId();
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "AdjustManager.SetInstallId(" + id + ")",
                        "UserProperties.SetUserId(" + id + ")",
                        "UserProperties.SetTavrinId(K7)",
                        "LogMetadata.SetUserMetadata(user_key, K7)",
                        "AdjustManager.SetAdjustUserPropertiesRoutine()",
                    }));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[AdjustManager]: SetInstallId(" + id + ")"));

  const StorageDictionary saved = user->Serialize();
  user->Release();
  user.reset();
  TelemetryRecorder::Default().Clear();
  User again(saved);
  EXPECT_EQ(again.InstallId(), id);
  // A stored threshold of 0 counts as a value, not as a missing one: the single queued draw was
  // used by the first User, and this one reads its threshold from the save.
  EXPECT_EQ(again.CurrencyTrackingThreshold(), 0.0f);
  EXPECT_EQ(Sent("AdjustManager"), (std::vector<std::string>{"AdjustManager.SetAdjustUserPropertiesRoutine()"}));
}

// 1,000 s stored, 100 s played: the pause writes 1,100; after the resume 50 s more make 1,150. The
// time in the background between them is not play time.
TEST_F(UserTest, PauseFoldsTheSessionIntoTheTotalOnce) {
  StorageDictionary node;
  node.Set("InstallId", "i");
  node.Set("FirstAppOpen", kFirstOpen);
  node.Set("CurrencyTrackingThreshold", 0.5f);
  node.Set("SecondsPlayed", 1000.0);
  User user(node);

  clock.Advance(100);
  user.ApplicationPaused(true);
  EXPECT_DOUBLE_EQ(user.Serialize().Get<double>("SecondsPlayed", 0.0), 1100.0);
  clock.Advance(600);  // away
  user.ApplicationPaused(false);
  clock.Advance(50);
  EXPECT_DOUBLE_EQ(user.GetTotalSecondsPlayed(), 1150.0);
  // The 50 s since the resume exist only in the object; the node still has the total from the
  // Serialize call made during the pause.
  EXPECT_DOUBLE_EQ(node.Get<double>("SecondsPlayed", 0.0), 1100.0);  // written only by a save
}

TEST_F(UserTest, IsFirstAppOpenLastsUntilTheFirstPause) {
  random.Ints({0});
  StorageDictionary node;
  User user(node);
  // A resume with no pause before it must not end the first open; the pause below does.
  user.ApplicationPaused(false);
  EXPECT_TRUE(user.IsFirstAppOpen());
  user.ApplicationPaused(true);
  EXPECT_FALSE(user.IsFirstAppOpen());
}

TEST_F(UserTest, ANewUserKeyIsSentAndTheSameOneIsNot) {
  random.Ints({0});
  StorageDictionary node;
  node.Set("InstallId", "inst");
  node.Set("DidSendInstallId", true);
  User user(node);
  TelemetryRecorder::Default().Clear();

  // The key is already empty here, so setting an empty one is no change and sends nothing.
  user.SetUserKey("");
  EXPECT_TRUE(Sent().empty());
  user.SetUserKey("K9");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"UserProperties.SetTavrinId(K9)", "UserProperties.SetUserId(inst)",
                                              "LogMetadata.SetUserMetadata(user_key, K9)"}));
  EXPECT_EQ(user.Serialize().Get<std::string>("UserKey", ""), "K9");
}

// Stands in for an error reporter that knows a key. UserKey is the one method with an answer; the
// rest do nothing.
struct ReporterWithKey final : IExceptionReporter {
  void ReportExceptionWithoutExit(const std::exception&) override {}
  std::string UserKey() override { return "from-reporter"; }
  void SetTavrinUserId(const std::string&, const std::optional<std::string>&) override {}
  void SetReferrer(const std::string&) override {}
};

TEST_F(UserTest, GetUserKeyFallsBackToTheErrorReportersKey) {
  // Two users are built without a stored threshold, so two draws are needed.
  random.Ints({0, 0});
  StorageDictionary withKey;
  withKey.Set("UserKey", "K1");
  User keyed(withKey);
  StorageDictionary withoutKey;
  User unkeyed(withoutKey);

  EXPECT_EQ(User::GetUserKey(&keyed), "K1");
  // An empty key is reported as no key at all, the same answer as for a null user.
  EXPECT_EQ(User::GetUserKey(&unkeyed), std::nullopt);
  EXPECT_EQ(User::GetUserKey(nullptr), std::nullopt);

  ReporterWithKey reporter;
  ExceptionReporter::Install(&reporter);
  EXPECT_EQ(User::GetUserKey(&keyed), "K1");
  EXPECT_EQ(User::GetUserKey(&unkeyed), "from-reporter");
  EXPECT_EQ(User::GetUserKey(nullptr), "from-reporter");
  // The reporter lives on this test's stack while the installed pointer outlives it, so it has to
  // be taken out before the test returns.
  ExceptionReporter::Install(nullptr);
}

TEST_F(UserTest, AgeAndGenderAreRemovedWhenAbsentAndPayingIsKept) {
  random.Ints({0});
  StorageDictionary node;
  node.Set("Age", 31);
  node.Set("Gender", 2);
  User user(node);
  EXPECT_EQ(user.Age(), 31);
  EXPECT_EQ(user.UserGender(), Gender::Female);

  user.SetAgeAndGender(std::nullopt, Gender::NotProvided);
  user.SetPayingUser();
  StorageDictionary saved = user.Serialize();
  EXPECT_FALSE(saved.Contains("Age"));
  // Two kinds of "no gender" are kept apart: NotProvided is a value and is saved as -1, while
  // nullopt removes the key, as shown below.
  EXPECT_EQ(saved.Get<int32_t>("Gender", 0), -1);
  EXPECT_TRUE(saved.Get<bool>("IsPayingUser", false));
  user.SetAgeAndGender(40, std::nullopt);
  saved = user.Serialize();
  EXPECT_EQ(saved.Get<int32_t>("Age", 0), 40);
  EXPECT_FALSE(saved.Contains("Gender"));
}

// A damaged record reads its defaults, says so, and is written back whole with the right kinds.
TEST_F(UserTest, ValuesOfTheWrongKindReadAsDefaultsAndAreWrittenBack) {
  // 8,388,608 out of 16,777,216 gives the 0.5 expected below in place of the unreadable threshold.
  random.Ints({1 << 23});
  StorageDictionary node;
  node.Set("InstallId", "inst");
  node.Set("UserKey", 12);
  node.Set("SecondsPlayed", "lots");
  node.Set("Age", "old");
  node.Set("FirstAppOpen", "yesterday");
  node.Set("CurrencyTrackingThreshold", 0.75);  // a double, not a float
  User user(node);
  EXPECT_EQ(user.UserKey(), "");
  EXPECT_EQ(user.Age(), std::nullopt);
  EXPECT_EQ(user.FirstAppOpenDate(), clock.UtcNow());
  EXPECT_EQ(user.CurrencyTrackingThreshold(), 0.5f);
  EXPECT_DOUBLE_EQ(user.GetTotalSecondsPlayed(), 0.0);
  // One error each for the key, the seconds, the age, the date and the threshold; InstallId is
  // readable and stays as it was.
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 5u);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[User]: "));

  const StorageDictionary saved = user.Serialize();
  // The fallback "?" differs from the expected value, so an empty string really stored can be told
  // from a missing entry. The -1 fallbacks below do the same.
  EXPECT_EQ(saved.Get<std::string>("UserKey", "?"), "");
  EXPECT_DOUBLE_EQ(saved.Get<double>("SecondsPlayed", -1.0), 0.0);
  EXPECT_FALSE(saved.Contains("Age"));
  EXPECT_EQ(saved.GetDateTime("FirstAppOpen", DateTime()), clock.UtcNow());
  EXPECT_EQ(saved.Get<float>("CurrencyTrackingThreshold", -1.0f), 0.5f);
  EXPECT_EQ(saved.Get<std::string>("InstallId", ""), "inst");
}

}  // namespace
}  // namespace fernwake::app
