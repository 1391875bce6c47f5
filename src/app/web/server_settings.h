#pragma once
// Settings of the build for the game's own servers: the game API's host, the A/B server's host and
// the fixed "brand" text of every game-API form. With a host left empty no request to that server
// leaves the machine: it fails at once as a connection error that says so.

#include <string>
#include <string_view>

namespace fernwake::app {

struct ServerBuildSettings {
  // Host names, optionally with a port and a path prefix ("api.example.net", "127.0.0.1:8443/game").
  std::string GameApiHost;
  // How the game API's scripts and its time page are reached: "https", or "http" for a stand-in on
  // this machine (see SchemeForAddress).
  std::string GameApiScheme = "https";
  std::string MABServerHost;
  // Names what runs the game; this build runs on our own host layer.
  std::string Brand = "Fernwake Host";
};

namespace ServerSettings {

ServerBuildSettings& Settings();
void ResetForTesting();

// The host part of an address given on a command line: "https://api.example.net/" and
// "api.example.net" both give "api.example.net". Any scheme is dropped (the game API is always
// reached over https) and so are trailing slashes.
std::string HostFromAddress(std::string_view address);

// The scheme the game API is reached with at an address given on a command line: "http" only when
// the address says so and names a loopback host (127.0.0.1 or localhost, any port), else "https".
std::string SchemeForAddress(std::string_view address);

// The text a request gets when the host of its server is not set.
std::string MissingHostText(std::string_view url);

// True when the address names no host ("https:///v2/…" or "https://").
bool HasNoHost(std::string_view url);

}  // namespace ServerSettings

}  // namespace fernwake::app
