/*
 * Supplies build-wide facts: configured addresses, the version text, the screen's DPI, names for
 * sign-in types and a prepared support mail link. The addresses are fixed at compile time and
 * copied into one shared settings object, which the other functions read at each call. Callers get
 * that object by mutable reference, so a change to it shows up in later links and ids.
 */
#include "foundation/build/game_constants.h"

#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/loop/app.h"
#include "host/loop/screen.h"
#include "host/text/hex.h"

namespace fernwake::foundation::VRNGameConstants {
namespace {

std::string Translate(const char* key) { return Localization::Key(key)->Translate(); }

}  // namespace

DateTime UnixOriginTimestamp() { return DateTime(DateTime::UnixEpochTicks, DateTimeKind::Utc); }

// The addresses the build was configured with (cmake -DFERNWAKE_..._URL=...); empty when not given.
#ifndef FERNWAKE_TERMS_OF_SERVICE_URL
#define FERNWAKE_TERMS_OF_SERVICE_URL ""
#endif
#ifndef FERNWAKE_PRIVACY_POLICY_URL
#define FERNWAKE_PRIVACY_POLICY_URL ""
#endif
#ifndef FERNWAKE_SUPPORT_EMAIL_ADDRESS
#define FERNWAKE_SUPPORT_EMAIL_ADDRESS ""
#endif
#ifndef FERNWAKE_INSTAGRAM_URL
#define FERNWAKE_INSTAGRAM_URL ""
#endif
#ifndef FERNWAKE_FACEBOOK_URL
#define FERNWAKE_FACEBOOK_URL ""
#endif
#ifndef FERNWAKE_TWITTER_URL
#define FERNWAKE_TWITTER_URL ""
#endif
#ifndef FERNWAKE_YOUTUBE_URL
#define FERNWAKE_YOUTUBE_URL ""
#endif
#ifndef FERNWAKE_DISCORD_URL
#define FERNWAKE_DISCORD_URL ""
#endif
#ifndef FERNWAKE_FEEDBACK_FORM_URL
#define FERNWAKE_FEEDBACK_FORM_URL ""
#endif

// Fields not assigned here, such as AppID, keep the defaults of GameBuildSettings.
GameBuildSettings ConfiguredSettings() {
  GameBuildSettings settings;
  settings.TermsOfServiceUrl = FERNWAKE_TERMS_OF_SERVICE_URL;
  settings.PrivacyPolicyUrl = FERNWAKE_PRIVACY_POLICY_URL;
  settings.SupportEmailAddress = FERNWAKE_SUPPORT_EMAIL_ADDRESS;
  settings.InstagramUrl = FERNWAKE_INSTAGRAM_URL;
  settings.FacebookUrl = FERNWAKE_FACEBOOK_URL;
  settings.TwitterUrl = FERNWAKE_TWITTER_URL;
  settings.YouTubeUrl = FERNWAKE_YOUTUBE_URL;
  settings.DiscordUrl = FERNWAKE_DISCORD_URL;
  settings.FeedbackFormUrl = FERNWAKE_FEEDBACK_FORM_URL;
  return settings;
}

GameBuildSettings& Settings() {
  // Created on the first call, so code running during static initialisation can use it too.
  static GameBuildSettings settings = ConfiguredSettings();
  return settings;
}

// Assigns into the existing object, so references handed out earlier stay valid and show the
// restored values.
void ResetSettingsForTesting() { Settings() = ConfiguredSettings(); }

// `what` serves only the warning's wording.
void OpenAddress(const std::string& address, const std::string& what) {
  if (address.empty()) {
    host::EngineLog::Warning("[VRNGameConstants] This build has no address for " + what + ": nothing is opened");
    return;
  }
  host::Application::OpenURL(address);
}

const std::string& AppID() { return Settings().AppID; }
const std::string& AppIdentifier() { return Settings().AppID; }

// Gives the game version followed by "(Build N)", or "(Debug Build N)" in a development build.
std::string VersionString() {
  std::string text = GameVersion;
  text += " (";
  if (host::Application::Facts().developmentBuild) text += "Debug ";
  text += "Build ";
  text += std::to_string(BuildNumber);
  text += ")";
  return text;
}

double CurrentDPI() {
  // A reading of 0 or below is replaced as well, so such a value does not reach a caller that
  // divides by it.
  const float dpi = host::Screen::dpi();
  // NaN also falls back: it is no DPI a screen can have.
  if (!(dpi > 0)) return ReferenceDPI;
  return dpi;
}

// Only the username type has a translated name; the platform names are constants, and a type not
// handled here gets the not-available text.
std::string GetSocialName(HavrelAuthenticationType type) {
  switch (type) {
    case HavrelAuthenticationType::UsernamePassword:
      return Translate("your_account");
    case HavrelAuthenticationType::GooglePlay:
      return GooglePlayText;
    case HavrelAuthenticationType::GameCenter:
      return GameCenterText;
    default:
      break;
  }
  return NotAvailableText;
}

// Differs from GetSocialName only in the text key used for the username type.
std::string GetSocialLoginName(HavrelAuthenticationType type) {
  switch (type) {
    case HavrelAuthenticationType::UsernamePassword:
      return Translate("social_login");
    case HavrelAuthenticationType::GooglePlay:
      return GooglePlayText;
    case HavrelAuthenticationType::GameCenter:
      return GameCenterText;
    default:
      break;
  }
  return NotAvailableText;
}

std::string EscapeForMailLink(const std::string& text) {
  // A space becomes "%20", not the "+" of form escaping, which mail clients show literally.
  return host::PercentEncode(text, [](unsigned char c) {
    // All other bytes are escaped, including those with a meaning in a link: "a&b" becomes
    // "a%26b", so the text cannot start a new field. A line break becomes "%0A".
    return host::IsAsciiAlphanumeric(c) || c == '-' || c == '_' || c == '.' || c == '*';
  });
}

// The body is put together as plain text and escaped once at the end. Escaping a part earlier
// would encode it twice, turning "%20" into "%2520".
std::string GetSupportEmailString(const std::string& playerId, const std::string& friendCode) {
  std::string body;
  body += Translate("dear_customer_support") + "\n";
  body += "\n";
  body.append("<").append(Translate("describe_issue")).append(">\n");
  body += "\n";
  body.append("###").append(Translate("dont_remove_support_ids")).append("###\n");
  // The labels of these lines are not translated, so they read the same in every language.
  body += "PlayerId: " + playerId + "\n";
  body += "FriendCode: " + friendCode + "\n";
  body += "Game Version: " + VersionString() + "\n";
  body += "\n";
  // The "?subject=" and "&body=" separators stay outside the escaping because they must remain
  // link syntax; the address is inserted as configured.
  return "mailto:" + Settings().SupportEmailAddress + "?subject=" + EscapeForMailLink(SupportSubject) +
         "&body=" + EscapeForMailLink(body);
}

}  // namespace fernwake::foundation::VRNGameConstants
