/*
 * Drives UserProperties against two sinks, the in-house pipeline and the analytics service, and
 * compares what each ends up holding. The in-house side is read from the core's stored user
 * properties, the service side from its own map and from the lines it writes to the host log. The
 * log matters because the map keeps just the last value of a key, while the tests also need
 * repeats and what one case alone sent. Tests that expect a value at the service call
 * MakeServiceAvailable first, since a property set earlier does not reach it.
 */
#include "analytics/facade/user_properties.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "facade_fixture.h"
#include "host/core/log.h"

namespace fernwake::analytics::testing {
namespace {

using host::sdk::AnalyticsService;

class UserPropertiesTest : public FacadeTest {
 protected:
  // Returns a copy, so a test has to call it again to see properties set later.
  internal::StoredMap InHouse() const {
    return *OrvikAnalytics::Core()->Users().GetProperties(OrvikUserPropertyType::User);
  }
  // How often the service was given the property.
  size_t TimesSet(const std::string& key) const {
    size_t n = 0;
    for (const std::string& line : fx.logs.Texts(host::LogLevel::Log)) {
      // The "=" belongs to the search text: without it, a count for abgroup_mab would also take in
      // lines for abgroup_mab_1.
      if (line.find("user property " + key + "=") != std::string::npos) ++n;
    }
    return n;
  }
  // What the service was given since the log was last cleared.
  std::map<std::string, std::string> ServiceGot() const {
    std::map<std::string, std::string> got;
    for (const std::string& line : fx.logs.Texts(host::LogLevel::Log)) {
      const auto at = line.find("user property ");
      if (at == std::string::npos) continue;
      // 14 is the length of "user property " with its trailing space, so the entry starts at the
      // key.
      const std::string entry = line.substr(at + 14);
      // Splitting at the first "=" keeps a value that itself contains one whole. A key sent more
      // than once ends with its latest value.
      const auto equals = entry.find('=');
      got[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    return got;
  }
  UserProperties properties;
};

TEST_F(UserPropertiesTest, ALongValueIsCutForTheServiceOnlyAndSetAgainAsCutAfterAResume) {
  MakeServiceAvailable();
  // 40 characters against a limit of 36: the service gets the first 36 and one error is logged,
  // while the in-house value keeps its full length.
  const std::string id(40, 'h');
  properties.SetHavrelId(id);
  EXPECT_EQ(AnalyticsService::UserProperties().at("havrel_id"), std::string(36, 'h'));
  ASSERT_EQ(fx.logs.Count(host::LogLevel::Error), 1u);
  EXPECT_EQ(fx.logs.Texts(host::LogLevel::Error)[0],
            "[Analytics]: User property value parameter string value too long! Max length 36, current length 40.");
  EXPECT_EQ(InHouse().at("havrel_id").StringValue, id);

  properties.ForceSetAllUserProperties();
  // One send comes from the setter and one from the forced pass. The error count staying at 1
  // below shows that the second send used the already cut text instead of cutting the long one
  // again.
  EXPECT_EQ(TimesSet("havrel_id"), 2u);
  EXPECT_EQ(AnalyticsService::UserProperties().at("havrel_id"), std::string(36, 'h'));
  EXPECT_EQ(properties.OrvikProperties().size(), 1u);
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 1u);
}

TEST_F(UserPropertiesTest, ACutNeverSplitsASurrogatePair) {
  MakeServiceAvailable();
  const std::string emoji = "\xF0\x9F\x90\xA7";  // two UTF-16 units
  // 35 units plus a pair make 37. A cut at 36 would fall inside the pair, so the whole emoji goes
  // and 35 characters remain.
  properties.SetSaveGuid(std::string(35, 's') + emoji);
  EXPECT_EQ(AnalyticsService::UserProperties().at("savegame_id"), std::string(35, 's'));
  // Here 34 plus the pair is exactly 36, so the emoji stays and just the "x" is lost.
  properties.SetSaveGuid(std::string(34, 's') + emoji + "x");
  EXPECT_EQ(AnalyticsService::UserProperties().at("savegame_id"), std::string(34, 's') + emoji);
  EXPECT_EQ(InHouse().at("savegame_id").StringValue, std::string(34, 's') + emoji + "x");
}

TEST_F(UserPropertiesTest, TheABGroupsTextIsSpreadOverAtMostThreeProperties) {
  const std::string emoji = "\xF0\x9F\x90\xA7";
  struct Case {
    const char* what;
    std::string groups;
    std::map<std::string, std::string> set;
    std::string excess;  // the error's last line; empty when none
  };
  const std::string a36(36, 'a'), b36(36, 'b'), c36(36, 'c');
  // The pieces follow the same 36-unit limit. For 120 characters, three pieces take 108 and the
  // last 12 become the excess named in the error. In the last case the pair would straddle the
  // limit, so the first piece ends at 35 and the emoji opens the second.
  const std::vector<Case> cases = {
      {"empty", "", {}, ""},
      {"exactly 36", a36, {{"abgroup_mab", a36}}, ""},
      {"37", a36 + "z", {{"abgroup_mab", a36}, {"abgroup_mab_1", "z"}}, ""},
      {"120", a36 + b36 + c36 + std::string(12, 'd'),
       {{"abgroup_mab", a36}, {"abgroup_mab_1", b36}, {"abgroup_mab_2", c36}}, std::string(12, 'd')},
      {"a pair at a piece's end", std::string(35, 'a') + emoji + "b",
       {{"abgroup_mab", std::string(35, 'a')}, {"abgroup_mab_1", emoji + "b"}}, ""},
  };
  MakeServiceAvailable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The service's map still holds the properties of earlier cases, so each case clears the log
    // and reads what was sent from there. The new UserProperties likewise starts with nothing
    // remembered.
    fx.logs.Clear();
    UserProperties fresh;
    fresh.SetMABAbGroupUserProperty(c.groups);
    EXPECT_EQ(ServiceGot(), c.set);
    // Copied into a std::map so that it can be compared with the expected map directly.
    const std::map<std::string, std::string> remembered(fresh.FirebaseProperties().begin(),
                                                        fresh.FirebaseProperties().end());
    EXPECT_EQ(remembered, c.set);
    const auto errors = fx.logs.Texts(host::LogLevel::Error);
    if (c.excess.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], "Too many ab groups to fit into 3 user properties for abgroup_mab. Excess groups will "
                           "not be tracked:\n" + c.excess);
    }
  }
}

TEST_F(UserPropertiesTest, NumbersAndFlagsAreTextsInBothSinks) {
  MakeServiceAvailable();
  properties.SetLevel(7);
  properties.SetCheaterDeveloperUser(true);
  // The first argument is the online time, the second the offline time. 90000000000 does not fit
  // in 32 bits, so a narrowing on the way to text would show.
  properties.SetTrackedTimeUserProperties(3600, 90000000000);
  properties.SetCheaterFlag(2);
  const auto service = AnalyticsService::UserProperties();
  EXPECT_EQ(service.at("level"), "7");
  EXPECT_EQ(service.at("developer"), "true");
  EXPECT_EQ(service.at("time_offline"), "90000000000");
  EXPECT_EQ(service.at("cheater"), "2");
  const auto inHouse = InHouse();
  EXPECT_EQ(inHouse.at("level").StringValue, "7");
  EXPECT_EQ(inHouse.at("developer").StringValue, "true");
  EXPECT_EQ(inHouse.at("time_online").StringValue, "3600");
}

TEST_F(UserPropertiesTest, WhatIsSetWhileTheServiceIsUnavailableIsNotRememberedForIt) {
  properties.ForceSetAllUserProperties();  // nothing set yet: nothing sent
  EXPECT_TRUE(AnalyticsService::UserProperties().empty());
  // Set before the service is available, so these reach the in-house pipeline alone. The forced
  // pass further down does not make up for it: the service ends with vendor_id and nothing else.
  properties.SetAdjustId("adj-1");
  properties.SetUserId("install-1");
  MakeServiceAvailable();
  properties.SetVendorID("vendor-1");
  properties.ForceSetAllUserProperties();
  EXPECT_EQ(AnalyticsService::UserProperties(), (std::map<std::string, std::string>{{"vendor_id", "vendor-1"}}));
  EXPECT_EQ(TimesSet("vendor_id"), 2u);
  // The in-house pipeline has both, and the install id, which neither map remembers.
  const auto inHouse = InHouse();
  EXPECT_EQ(inHouse.at("adjust_id").StringValue, "adj-1");
  EXPECT_EQ(inHouse.at("install_id").StringValue, "install-1");
  EXPECT_EQ(properties.OrvikProperties().count("install_id"), 0u);
  EXPECT_FALSE(AnalyticsService::UserId().has_value());
  // The same id given again is passed on now that the service is available, so the earlier call
  // did not mark it as done.
  properties.SetUserId("install-1");
  EXPECT_EQ(AnalyticsService::UserId(), "install-1");
}

}  // namespace
}  // namespace fernwake::analytics::testing
