/*
 * Keeps the settings in one object shared by the whole process, and holds the text helpers that
 * cut an address down to its host, pick its scheme, or spot a URL built from an empty host.
 */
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

std::string SchemeForAddress(std::string_view address) {
  if (address.rfind("http://", 0) != 0) return "https";
  const std::string host = HostFromAddress(address);
  const std::string authority = host.substr(0, host.find('/'));
  const std::string name = authority.substr(0, authority.rfind(':'));
  return name == "127.0.0.1" || name == "localhost" ? "http" : "https";
}

std::string MissingHostText(std::string_view url) {
  return "No server host is set in this build, so nothing was sent to " + std::string(url);
}

bool HasNoHost(std::string_view url) {
  size_t scheme = url.find("://");
  // Text without a scheme counts as hostless only when it is empty or starts with a slash.
  if (scheme == std::string_view::npos) return url.empty() || url.front() == '/';
  std::string_view rest = url.substr(scheme + 3);
  return rest.empty() || rest.front() == '/';
}

}  // namespace fernwake::app::ServerSettings
