#pragma once

// The build's constants: version, platform, layer names, fixed texts, and the build's settings
// (app id, store page, support mailbox, the maker's pages). The settings are per build, so they
// live in one settable record rather than in code paths.

#include <cstdint>
#include <string>

#include "foundation/values/date_time.h"

namespace fernwake::foundation {

enum class PlatformType { Playstore = 0, IOS = 1, WSA = 2 };

// The backend's sign-in kinds named by the social texts; the backend uses the same values.
enum class HavrelAuthenticationType { None = 0, UsernamePassword = 1, GooglePlay = 2, GameCenter = 3, SignInWithApple = 4, Facebook = 5 };

// Settings of the build; defaults are those of the store build. The maker's addresses that the
// player opens (terms, privacy policy, the social pages, the support mailbox) are given when the
// build is configured and are empty otherwise: an empty address is not opened.
struct GameBuildSettings {
  std::string AppID = "net.brevanta.fernwake";
  std::string UpdateUrl = "https://play.google.com/store/apps/details?id=net.brevanta.fernwake";
  std::string SupportEmailAddress;
  std::string BrevantaUrl = "https://www.brevanta.net";
  std::string TermsOfServiceUrl;
  std::string PrivacyPolicyUrl;
  std::string EnglishConsentNoticeUrl = "https://www.brevanta.net/consent-notice";
  std::string FaqUrl = "https://forum.brevanta.net";
  std::string DeepLinkingDomain = "link.brevanta.net";
  std::string DeepLinkingDevDomain = "link-dev.brevanta.net";
  // The maker's page on each social service.
  std::string InstagramUrl;
  std::string FacebookUrl;
  std::string TwitterUrl;
  std::string YouTubeUrl;
  std::string DiscordUrl;
  // The online form service's response address that player feedback is posted to; empty: no
  // feedback leaves the machine.
  std::string FeedbackFormUrl;
};

namespace VRNGameConstants {

inline constexpr const char* GameVersion = "1.8.6";
inline constexpr int32_t BuildNumber = 102283;
inline constexpr const char* GameShortcode = "FERN";
inline constexpr double ReferenceDPI = 96.0;
inline constexpr const char* GridObjectsLayer = "GridObjects";
inline constexpr const char* BuildingPreviewLayer = "BuildingPreview";
inline constexpr const char* GooglePlayText = "Google Play";
inline constexpr const char* GameCenterText = "Game Center";
inline constexpr const char* NotAvailableText = "NOT AVAILABLE";
inline constexpr bool SocialServiceSupported = true;
inline constexpr const char* CurrentPlatform = "PLAYSTORE";
inline constexpr PlatformType CurrentPlatformType = PlatformType::Playstore;
inline constexpr const char* CurrentStoreName = "Google Play";
inline constexpr const char* SupportSubject = "Fernwake Support Request";

// 1970-01-01 00:00:00 UTC.
DateTime UnixOriginTimestamp();

// The build's settings (mutable so a build or a test can put its own in place), starting with the
// addresses this build was configured with.
GameBuildSettings& Settings();
// The settings as configured.
GameBuildSettings ConfiguredSettings();
void ResetSettingsForTesting();

// Hands one of the build's addresses to the platform (browser or mail). An empty one, which the
// build was not given, logs a warning naming `what` and opens nothing.
void OpenAddress(const std::string& address, const std::string& what);

const std::string& AppID();
const std::string& AppIdentifier();

// "1.8.6 (Build 102283)", or "1.8.6 (Debug Build 102283)" in a development build.
std::string VersionString();

// The screen's DPI, or ReferenceDPI when the platform reports 0 or less.
double CurrentDPI();

// Translated "your_account" / "social_login" for UsernamePassword; the store texts for the two
// platform services; "NOT AVAILABLE" for any other kind.
std::string GetSocialName(HavrelAuthenticationType type);
std::string GetSocialLoginName(HavrelAuthenticationType type);

// A "mailto:" link to the support mailbox with a translated body that carries the player's ids.
std::string GetSupportEmailString(const std::string& playerId, const std::string& friendCode);

// Standard URL form escaping (letters, digits and "-_.*" kept, space as "+", every other byte as
// "%XX"), then every "+" replaced by "%20".
std::string EscapeForMailLink(const std::string& text);

}  // namespace VRNGameConstants
}  // namespace fernwake::foundation
