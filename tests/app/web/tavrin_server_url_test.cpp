/*
 * Checks how a server address is put together from scheme, host, platform folder and script name,
 * and how a configured address is split back into host and scheme. The settings behind this are
 * shared by the whole process, so the fixture sets a test host and resets it on the way out, while
 * the plain tests call the reset themselves.
 */
#include "app/web/tavrin_server_url.h"

#include <gtest/gtest.h>

#include "app/web/server_settings.h"
#include "host/testing/headless_host.h"

namespace fernwake::app {
namespace {

using foundation::PlatformType;

class TavrinServerUrlTest : public ::testing::Test {
 protected:
  TavrinServerUrlTest() { ServerSettings::Settings().GameApiHost = "api.fern.test"; }
  ~TavrinServerUrlTest() override { ServerSettings::ResetForTesting(); }
  host::HeadlessHost fx;
};

TEST_F(TavrinServerUrlTest, AddressesJoinHostPlatformAndScript) {
  EXPECT_EQ(TavrinServerUrl::UserPropsUrl(), "https://api.fern.test/v2/fern/userprops.php");
  EXPECT_EQ(TavrinServerUrl::ApiUrl(), "https://api.fern.test/v2/fern/api.php");
  EXPECT_EQ(TavrinServerUrl::ErrorUrl(), "https://api.fern.test/v2/fern/error.php");
  EXPECT_EQ(TavrinServerUrl::AnrUrl(), "https://api.fern.test/v2/fern/anr.php");
  EXPECT_EQ(TavrinServerUrl::CreateUrl(PlatformType::IOS, "api.php"), "https://api.fern.test/v2/fern-ios/api.php");
  EXPECT_EQ(TavrinServerUrl::CreateUrl(PlatformType::WSA, "anr.php"), "https://api.fern.test/v2/fern-windows/anr.php");
  // Read anew each time.
  ServerSettings::Settings().GameApiHost = "other.test:8443";
  EXPECT_EQ(TavrinServerUrl::UserPropsUrl(), "https://other.test:8443/v2/fern/userprops.php");
  EXPECT_TRUE(fx.logs.Entries().empty());
}

TEST_F(TavrinServerUrlTest, AnUnknownPlatformFallsBackWithOneErrorPerAddress) {
  // The cast makes a value that reaches the fallback; its number comes back in the logged text.
  const auto unknown = static_cast<PlatformType>(3);
  EXPECT_EQ(TavrinServerUrl::CreateUrl(unknown, "userprops.php"), "https://api.fern.test/v2/fern/userprops.php");
  EXPECT_EQ(TavrinServerUrl::GetPlatformString(unknown), "fern");
  // Two entries, because CreateUrl and GetPlatformString were called once each: the error is
  // logged per call, not once per process.
  EXPECT_EQ(fx.logs.Texts(host::LogLevel::Error),
            (std::vector<std::string>{"Invalid PlatformType: 3. Fallback to Playstore",
                                      "Invalid PlatformType: 3. Fallback to Playstore"}));
}

TEST(ServerSettingsTest, HostsComeFromAddressesAndAnEmptyOneIsKnown) {
  struct Case {
    const char* address;
    const char* host;
  };
  // The scheme and the trailing slashes go, two of them in the third case, while the port and an
  // inner path such as "/game" stay.
  const Case cases[] = {
      {"https://api.example.test/", "api.example.test"},
      {"api.example.test", "api.example.test"},
      {"http://127.0.0.1:8080//", "127.0.0.1:8080"},
      {"https://api.example.test/game/", "api.example.test/game"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerSettings::HostFromAddress(c.address), c.host) << c.address;

  ServerSettings::ResetForTesting();
  EXPECT_EQ(ServerSettings::Settings().GameApiHost, "");
  EXPECT_EQ(ServerSettings::Settings().MABServerHost, "");
  EXPECT_EQ(ServerSettings::Settings().Brand, "Fernwake Host");
  // With an empty host nothing stands between "//" and "/v2". A host of one letter is already
  // enough to pass.
  EXPECT_TRUE(ServerSettings::HasNoHost(TavrinServerUrl::UserPropsUrl()));
  EXPECT_TRUE(ServerSettings::HasNoHost("https://"));
  EXPECT_FALSE(ServerSettings::HasNoHost("https://a/v2"));
  EXPECT_FALSE(ServerSettings::HasNoHost("http://127.0.0.1:5/x"));
}

TEST(ServerSettingsTest, PlainHttpOnlyForALoopbackAddressThatAsksForIt) {
  struct Case {
    const char* address;
    const char* scheme;
  };
  // Plain http needs both the http scheme and a loopback host. The fourth address only begins with
  // the loopback digits, and the sixth names no scheme, so both get https.
  const Case cases[] = {
      {"http://127.0.0.1:8080/", "http"},
      {"http://localhost/", "http"},
      {"http://api.example.test/", "https"},
      {"http://127.0.0.1.example.test/", "https"},
      {"https://127.0.0.1:8080/", "https"},
      {"127.0.0.1:8080", "https"},
      {"", "https"},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerSettings::SchemeForAddress(c.address), c.scheme) << c.address;

  ServerSettings::ResetForTesting();
  ServerSettings::Settings().GameApiHost = "127.0.0.1:9";
  ServerSettings::Settings().GameApiScheme = "http";
  EXPECT_EQ(TavrinServerUrl::UserPropsUrl(), "http://127.0.0.1:9/v2/fern/userprops.php");
  ServerSettings::ResetForTesting();
}

}  // namespace
}  // namespace fernwake::app
