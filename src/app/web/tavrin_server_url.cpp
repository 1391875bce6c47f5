#include "app/web/tavrin_server_url.h"

#include "app/web/server_settings.h"
#include "host/core/log.h"

namespace fernwake::app {

using foundation::PlatformType;

std::string TavrinServerUrl::UserPropsUrl() {
  return CreateUrl(foundation::VRNGameConstants::CurrentPlatformType, UserPropsPhp);
}
std::string TavrinServerUrl::ApiUrl() { return CreateUrl(foundation::VRNGameConstants::CurrentPlatformType, ApiPhp); }
std::string TavrinServerUrl::ErrorUrl() {
  return CreateUrl(foundation::VRNGameConstants::CurrentPlatformType, CrashReportPhp);
}
std::string TavrinServerUrl::AnrUrl() {
  return CreateUrl(foundation::VRNGameConstants::CurrentPlatformType, AnrReportPhp);
}

std::string TavrinServerUrl::CreateUrl(PlatformType platformType, std::string_view php) {
  return ServerSettings::Settings().GameApiScheme + "://" + ServerSettings::Settings().GameApiHost + "/v2/" + GetPlatformString(platformType) + "/" +
         std::string(php);
}

std::string TavrinServerUrl::GetPlatformString(PlatformType platformType) {
  switch (platformType) {
    case PlatformType::Playstore: return "fern";
    case PlatformType::IOS: return "fern-ios";
    case PlatformType::WSA: return "fern-windows";
  }
  // Each case above returns, so only other values get this far. With no default label, a compiler
  // can warn when a new enumerator is left without a case.
  host::EngineLog::Error("Invalid PlatformType: " + std::to_string(static_cast<int>(platformType)) +
                         ". Fallback to Playstore");
  return "fern";
}

}  // namespace fernwake::app
