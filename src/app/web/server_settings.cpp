#include "app/web/server_settings.h"

namespace fernwake::app::ServerSettings {

ServerBuildSettings& Settings() {
  static ServerBuildSettings settings;
  return settings;
}

void ResetForTesting() { Settings() = ServerBuildSettings(); }

std::string HostFromAddress(std::string_view address) {
  if (size_t scheme = address.find("://"); scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  return std::string(address);
}

std::string MissingHostText(std::string_view url) {
  return "No server host is set in this build, so nothing was sent to " + std::string(url);
}

bool HasNoHost(std::string_view url) {
  size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return url.empty() || url.front() == '/';
  std::string_view rest = url.substr(scheme + 3);
  return rest.empty() || rest.front() == '/';
}

}  // namespace fernwake::app::ServerSettings
