/*
 * Answers platform questions behind static facades. The installed-app check is the one that
 * reaches the device, through Java calls to the package manager; the consent and Game Center calls
 * answer from fixed values, and their callbacks run before the call returns. Callers should
 * therefore be ready for a callback while they are still inside their own request.
 */
#include "app/native/platform_facades.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "host/native/device_plugins.h"
#include "host/native/java.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::app {

IAdNetwork& AdNetwork::Instance() {
  static DummyAdNetworkImplementation instance;
  return instance;
}

bool InstallChecker::IsAppInstalled(const std::string& appId, const std::string&) {
  auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(IsAppInstalledBreadcrumb);
  bool installed = AndroidInstallChecker::IsAppInstalled(appId);
  // The inner check turns exceptions into false, so the breadcrumb is completed for an absent app
  // too; it records that the check ended, not what it found.
  if (crumb) crumb->Complete();
  return installed;
}

namespace {
// Culture-independent: only ASCII letters change.
std::string AsciiLower(std::string text) {
  // The arithmetic is independent of the process locale, unlike std::tolower, and leaves bytes
  // outside A to Z as they are.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Trimmed(const std::string& text) {
  // The range from tab to carriage return also covers line feed, vertical tab and form feed.
  const auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t begin = 0, end = text.size();
  while (begin < end && blank(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && blank(static_cast<unsigned char>(text[end - 1]))) --end;
  // For text of blanks only, begin has reached end, and substr at the text's size gives an empty
  // string.
  return text.substr(begin, end - begin);
}
}  // namespace

bool AndroidInstallChecker::IsAppInstalled(const std::string& appId) {
  const std::string id = AsciiLower(Trimmed(appId));
  try {
    host::java::Class player = host::java::Class::ForName(host::DevicePlugins::ActivityHolderClass);
    host::java::Object activity = host::java::Object::From(player.GetStaticFieldValue("currentActivity"));
    host::java::Object packageManager = activity.CallObject("getPackageManager");
    // The package manager throws for an unknown package, so the usual "not installed" answer comes
    // through the catch below.
    host::java::Object info = packageManager.CallObject("getPackageInfo", {id, int32_t{0}});
    return AsciiLower(info.Get<std::string>("packageName")) == id;
  } catch (const std::exception&) {
    return false;  // not installed
  }
}

TrackingConsentStatus ATTUtils::ResponseStringToConsentStatus(std::string_view response) {
  static constexpr std::array<std::pair<std::string_view, TrackingConsentStatus>, 5> names{{
      {"NotDetermined", TrackingConsentStatus::NotDetermined},
      {"Denied", TrackingConsentStatus::Denied},
      {"Authorized", TrackingConsentStatus::Authorized},
      {"UnavailableOnOSVersion", TrackingConsentStatus::UnavailableOnOSVersion},
      {"Restricted", TrackingConsentStatus::Restricted},
  }};
  // The match is exact and case-sensitive: "Denied" gives Denied, while "denied" falls through to
  // Unknown.
  for (const auto& [name, status] : names)
    if (name == response) return status;
  return TrackingConsentStatus::Unknown;
}

void ATTStubImplementation::RequestAppTrackingConsent(const std::function<void(TrackingConsentStatus)>& callback) {
  // "Unknown" has no row in the table, so the callback gets the fallback status, the same one
  // ConsentStatus returns.
  if (callback) callback(ATTUtils::ResponseStringToConsentStatus("Unknown"));
}

namespace {
IATTImplementation& Att() {
  static ATTStubImplementation instance;
  return instance;
}
}  // namespace

bool AppTrackingTransparencySDK::Available() { return Att().Available(); }
bool AppTrackingTransparencySDK::PermissionRequired() { return Att().PermissionRequired(); }
TrackingConsentStatus AppTrackingTransparencySDK::ConsentStatus() { return Att().ConsentStatus(); }
std::string AppTrackingTransparencySDK::IDFA() { return Att().IDFA(); }
std::string AppTrackingTransparencySDK::IDFV() { return Att().IDFV(); }
void AppTrackingTransparencySDK::RequestAppTrackingConsent(const std::function<void(TrackingConsentStatus)>& callback) {
  Att().RequestAppTrackingConsent(callback);
}

namespace {
// Guards against re-entry: an error callback that asks again at once would otherwise recurse
// without end. Each request has its own flag, so the callback of one may still start the other.
bool authenticating = false;
bool verifying = false;
}  // namespace

void GameCenterSDK::AuthenticatePlayer(const std::function<void()>&, const Error& error) {
  // Calling an empty std::function would throw, so without an error callback nothing happens; a
  // nested call is dropped without an answer.
  if (!error || authenticating) return;
  authenticating = true;
  error(std::string(PlatformUnsupportedMessage));
  authenticating = false;
}

void GameCenterSDK::GetSignatureVerification(const SignatureSuccess&, const Error& error) {
  if (!error || verifying) return;
  verifying = true;
  error(std::string(PlatformUnsupportedMessage));
  verifying = false;
}

}  // namespace fernwake::app
