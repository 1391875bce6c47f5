#pragma once
// The addresses of the game API's four scripts for the build's platform:
// "https://" + the game API host + "/v2/" + the platform segment + "/" + the script name.

#include <string>
#include <string_view>

#include "foundation/build/game_constants.h"

namespace fernwake::app {

class TavrinServerUrl {
 public:
  TavrinServerUrl() = delete;

  static constexpr std::string_view UserPropsPhp = "userprops.php";
  static constexpr std::string_view ApiPhp = "api.php";
  static constexpr std::string_view CrashReportPhp = "error.php";
  static constexpr std::string_view AnrReportPhp = "anr.php";

  // Built anew on every read, for the build's platform and the host set at that moment.
  static std::string UserPropsUrl();
  static std::string ApiUrl();
  static std::string ErrorUrl();
  static std::string AnrUrl();

  static std::string CreateUrl(foundation::PlatformType platformType, std::string_view php);
  // "fern", "fern-ios", "fern-windows"; any other value logs an error and gives "fern".
  static std::string GetPlatformString(foundation::PlatformType platformType);
};

}  // namespace fernwake::app
