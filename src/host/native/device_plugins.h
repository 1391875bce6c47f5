#pragma once
// The phone's platform classes and the maker's small plug-ins as this host stands them in: the
// default locale, the secure settings, the build's release, the current activity with its content
// resolver and package manager, the install-referrer client, a spinner overlay, a sharing
// adapter and the ANR watchdog. Nothing leaves the machine: the spinner and the share sheet only log what they would
// show. Tests and play scripts script the answers, including failures.

#include <set>
#include <string>
#include <string_view>

namespace host {

class DevicePlugins {
 public:
  DevicePlugins() = delete;

  static constexpr std::string_view ActivityHolderClass = "com.fernwake.host.HostPlayer";
  static constexpr std::string_view LocaleClass = "java.util.Locale";
  static constexpr std::string_view SecureSettingsClass = "android.provider.Settings$Secure";
  static constexpr std::string_view BuildVersionClass = "android.os.Build$VERSION";
  static constexpr std::string_view AdvertisingIdClientClass = "com.google.android.gms.ads.identifier.AdvertisingIdClient";
  static constexpr std::string_view SpinnerClass = "com.fernwake.host.SpinnerOverlayer";
  static constexpr std::string_view InstallReferrerClass = "net.brevanta.installreferrergoogleplay.InstallReferrerGooglePlay";
  static constexpr std::string_view SharingAdapterClass = "net.brevanta.nativesharing.NativeSharingAdapter";
  static constexpr std::string_view AnrWatchdogClass = "net.brevanta.anrwatchdog.ANRWatchdog";

  static std::string EnvironmentCountry();

  struct Behaviour {
    // The country of the environment's locale (LC_ALL, else LANG: "en_NZ.UTF-8" gives "NZ"); none
    // for "C" or "C.UTF-8".
    std::string country = EnvironmentCountry();
    bool countryThrows = false;
    std::string androidId = "5f3c9a1e7b2d4086";
    bool androidIdThrows = false;
    std::string osRelease = "14";
    // The host has no advertising-id client unless a test gives it one.
    bool hasAdvertisingClient = false;
    std::string advertisingId;
    bool spinnerThrows = false;
    std::string referrerUrl;
    bool referrerThrows = false;
    // Ids of the apps installed beside the game (package names, lower case).
    std::set<std::string> installedPackages;
  };
  static Behaviour& Script();

  // Counters a test reads.
  static int CountryReads();
  static int InstallReferrerInitializations();

  // The ANR watchdog never notices a hang of its own here: this reports one (the main thread
  // blocked), as every live watchdog's callback sees it, on a thread of its own that is joined
  // before the call returns. Called from the main thread (a test or a play script's "anr report").
  // Answers how many watchdogs were told; 0 when none is live (never made, or released).
  static int ReportAnr();

  // Registered by the fake registry with the device's defaults.
  static void Register();
  static void ResetForTesting();
};

}  // namespace host
