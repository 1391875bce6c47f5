/*
 * Supplies build, screen and account texts from constants and one mutable settings object, and
 * assembles the support mail link. The link combines translated text, player ids and the version
 * string, and passes them through EscapeForMailLink.
 */
#include "foundation/util/game_constants.h"

#include "foundation/text/localization.h"
#include "host/loop/app.h"
#include "host/loop/screen.h"

namespace fernwake::foundation::VRNGameConstants {
namespace {

std::string Translate(const char* key) { return Localization::Key(key)->Translate(); }

}  // namespace

DateTime UnixOriginTimestamp() { return DateTime(DateTime::UnixEpochTicks, DateTimeKind::Utc); }

// Callers get the live object, so a change made through this reference shows up in AppID and in
// the support address at once.
GameBuildSettings& Settings() {
  static GameBuildSettings settings;
  return settings;
}

// Assigns into the existing object, so references obtained earlier stay valid and see the
// defaults.
void ResetSettingsForTesting() { Settings() = GameBuildSettings{}; }

const std::string& AppID() { return Settings().AppID; }
const std::string& AppIdentifier() { return Settings().AppID; }

// Version 1.2 with build 34 reads "1.2 (Build 34)", or "1.2 (Debug Build 34)" in a development
// build.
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
  const float dpi = host::Screen::dpi();
  // NaN also falls back: it is no DPI a screen can have.
  if (!(dpi > 0)) return ReferenceDPI;
  return dpi;
}

std::string GetSocialName(HavrelAuthenticationType type) {
  switch (type) {
    case HavrelAuthenticationType::UsernamePassword:
      return Translate("your_account");
    case HavrelAuthenticationType::GooglePlay:
      return GooglePlayText;
    case HavrelAuthenticationType::GameCenter:
      return GameCenterText;
  }
  // Types without a case above end here.
  return NotAvailableText;
}

std::string GetSocialLoginName(HavrelAuthenticationType type) {
  switch (type) {
    case HavrelAuthenticationType::UsernamePassword:
      return Translate("social_login");
    case HavrelAuthenticationType::GooglePlay:
      return GooglePlayText;
    case HavrelAuthenticationType::GameCenter:
      return GameCenterText;
  }
  return NotAvailableText;
}

std::string EscapeForMailLink(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The bytes must be unsigned: a signed byte above 0x7F would give a negative index into kHex.
  // UTF-8 text is escaped byte by byte, so C3 A9 becomes "%C3%A9".
  for (unsigned char c : text) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || c == '*';
    if (keep) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      // Form escaping writes a space as "+", which mail clients show literally.
      out += "%20";
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// The body is built as plain text and escaped once at the end. Escaping a part earlier would turn
// its "%" into "%25". An "&" inside an id becomes "%26" and so cannot start another field of the
// link.
std::string GetSupportEmailString(const std::string& playerId, const std::string& friendCode) {
  std::string body;
  body += Translate("dear_customer_support") + "\n";
  body += "\n";
  body.append("<").append(Translate("describe_issue")).append(">\n");
  body += "\n";
  body.append("###").append(Translate("dont_remove_support_ids")).append("###\n");
  body += "PlayerId: " + playerId + "\n";
  body += "FriendCode: " + friendCode + "\n";
  body += "Game Version: " + VersionString() + "\n";
  body += "\n";
  return "mailto:" + Settings().SupportEmailAddress + "?subject=" + EscapeForMailLink(SupportSubject) +
         "&body=" + EscapeForMailLink(body);
}

}  // namespace fernwake::foundation::VRNGameConstants
