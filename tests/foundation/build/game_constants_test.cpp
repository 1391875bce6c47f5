/*
 * Checks the game's constants and the text built from them: version string, screen density,
 * sign-in names, support mail link and the opening of configured addresses. Results depend on
 * process-wide state, namely the application and screen facts and the settings, so tests write
 * that state first and then call. The address test also resets it at both ends, because it asserts
 * on the full list of opened addresses.
 */
#include "foundation/build/game_constants.h"

#include <gtest/gtest.h>

#include "foundation/build/social_media_links.h"
#include "foundation/general/utilities_fixture.h"
#include "host/core/log.h"
#include "host/loop/app.h"

namespace fernwake::foundation::testing {
namespace {

using GameConstantsTest = UtilitiesTest;

TEST_F(GameConstantsTest, VersionTextNamesTheBuildKind) {
  EXPECT_EQ(VRNGameConstants::VersionString(), "1.8.6 (Build 102283)");
  // The flag is read at each call, so the same function gives the other text right away.
  host::Application::Facts().developmentBuild = true;
  EXPECT_EQ(VRNGameConstants::VersionString(), "1.8.6 (Debug Build 102283)");
}

// Zero and negative readings both count as no reading and give 96; a positive one passes through
// unchanged.
TEST_F(GameConstantsTest, DpiFallsBackToTheReferenceWhenTheScreenReportsNone) {
  const struct {
    float reported;
    double expected;
  } cases[] = {{0.0f, 96.0}, {-5.0f, 96.0}, {320.0f, 320.0}};
  for (const auto& c : cases) {
    host::Screen::Facts().dpi = c.reported;
    EXPECT_DOUBLE_EQ(VRNGameConstants::CurrentDPI(), c.expected) << c.reported;
  }
}

// Kind 1 is the row where the shown name and the sign-in label differ. Numbers outside 1 to 3 get
// a fixed text, so callers need no check of their own.
TEST_F(GameConstantsTest, SocialNamesPerSignInKind) {
  const struct {
    int kind;
    const char* name;
    const char* loginName;
  } cases[] = {
      {1, "Your account", "Sign in"},
      {2, "Google Play", "Google Play"},
      {3, "Game Center", "Game Center"},
      {0, "NOT AVAILABLE", "NOT AVAILABLE"},
      {7, "NOT AVAILABLE", "NOT AVAILABLE"},
  };
  for (const auto& c : cases) {
    const auto type = static_cast<HavrelAuthenticationType>(c.kind);
    EXPECT_EQ(VRNGameConstants::GetSocialName(type), c.name) << c.kind;
    EXPECT_EQ(VRNGameConstants::GetSocialLoginName(type), c.loginName) << c.kind;
  }
}

TEST_F(GameConstantsTest, SupportLinkEscapesSubjectAndBodyWithSpacesAsPercent20) {
  // The address goes into the link as it is set here, whereas subject and body are escaped: a line
  // feed becomes %0A and # becomes %23.
  VRNGameConstants::Settings().SupportEmailAddress = "help@example.test";
  const std::string link = VRNGameConstants::GetSupportEmailString("A1", "B2");
  EXPECT_EQ(link,
            "mailto:help@example.test?subject=Fernwake%20Support%20Request&body="
            "Dear%20support%2C%0A"
            "%0A"
            "%3CDescribe%20the%20issue%3E%0A"
            "%0A"
            "%23%23%23Keep%20these%20ids%23%23%23%0A"
            "PlayerId%3A%20A1%0A"
            "FriendCode%3A%20B2%0A"
            "Game%20Version%3A%201.8.6%20%28Build%20102283%29%0A"
            "%0A");
  // In a mail link a plus sign stands for itself, so spaces written as plus, as in web forms,
  // would show up as plus signs in the mail.
  EXPECT_EQ(link.find('+'), std::string::npos);
  EXPECT_EQ(link.find(' '), std::string::npos);
}

TEST_F(GameConstantsTest, MailEscapingKeepsPlusSignsDistinctFromSpaces) {
  EXPECT_EQ(VRNGameConstants::EscapeForMailLink("a+b c"), "a%2Bb%20c");
  // Escaping works byte by byte, so the two UTF-8 bytes of this one character give two escapes.
  EXPECT_EQ(VRNGameConstants::EscapeForMailLink("\xC3\xA9"), "%C3%A9");
}

TEST_F(GameConstantsTest, TheMakersAddressesAreOpenedOnlyWhenTheBuildWasGivenThem) {
  // Clears addresses opened earlier in the process, which would otherwise break the check that
  // none were opened.
  host::Application::ResetForTesting();
  host::LogCapture logs;
  VRNGameConstants::ResetSettingsForTesting();
  // This test tree is configured without addresses.
  EXPECT_EQ(VRNGameConstants::Settings().TermsOfServiceUrl, "");
  EXPECT_EQ(VRNGameConstants::Settings().DiscordUrl, "");
  // Without an address the call logs a warning that names the page and opens nothing.
  SocialMediaLinks::OpenDiscord();
  VRNGameConstants::OpenAddress(VRNGameConstants::Settings().PrivacyPolicyUrl, "the privacy policy");
  EXPECT_TRUE(host::Application::OpenedUrls().empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "no address for the Discord page"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "no address for the privacy policy"));

  VRNGameConstants::Settings().DiscordUrl = "https://chat.example/fernwake";
  SocialMediaLinks::OpenDiscord();
  // The list holds exactly one entry, so the two refused attempts were not kept for later.
  EXPECT_EQ(host::Application::OpenedUrls(), std::vector<std::string>{"https://chat.example/fernwake"});
  VRNGameConstants::ResetSettingsForTesting();
  host::Application::ResetForTesting();
}

TEST_F(GameConstantsTest, UnixOriginIsTheEpochInUtc) {
  const DateTime origin = VRNGameConstants::UnixOriginTimestamp();
  // Ticks carry no time zone kind, so the kind needs its own check on the next line.
  EXPECT_EQ(origin.Ticks(), DateTime(1970, 1, 1).Ticks());
  EXPECT_EQ(origin.Kind(), DateTimeKind::Utc);
}

}  // namespace
}  // namespace fernwake::foundation::testing
