#pragma once
// Facts about how the app was installed, which the platform reports: its package identifier, the
// engine's install mode and the installer. Settable, so tests can play any install.

#include <string>

namespace host {

struct InstallFacts {
  std::string identifier = "org.fernwake.game";
  // "Unknown", "Store", "DeveloperBuild", "Adhoc", "Enterprise" or "Editor".
  std::string installMode = "DeveloperBuild";
  // The installer's name; empty when the platform reports none.
  std::string installerName;
};

namespace Install {
InstallFacts& Facts();
void ResetForTesting();
}  // namespace Install

}  // namespace host
