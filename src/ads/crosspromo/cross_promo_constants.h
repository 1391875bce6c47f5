#pragma once
// The cross-promotion package's shared pieces: its enumerations and configuration, its folders and
// save path, the cache names of its creatives, its tagged logger and its own random source.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/build/debug_utility.h"

namespace fernwake::ads {

// The kinds of promotion (apart from the ad SDK's `AdType` of `ads/core/`).
enum class PromoAdType { Interstitial = 0, Banner = 1, Icon = 2, Count = 3 };
inline constexpr int AdTypeCount = static_cast<int>(PromoAdType::Count);

enum class PlatformType { GooglePlay = 0, iOS = 1, Windows = 2, OSX = 3, Amazon = 4 };

struct CrossPromoConfig {
  std::string AppId;
  bool EnableInterstitials = false;
  bool EnableBanners = false;
  bool EnableIcons = false;
  bool UseSmallAssets = false;
};

namespace CrossPromoConstants {

inline constexpr PlatformType CurrentPlatform = PlatformType::GooglePlay;
inline constexpr const char* CacheFolderName = "promocache";
inline constexpr const char* SaveFileName = "promo";
// A creative is written here first and renamed when complete, so a cut write never counts as
// downloaded; the clean-up removes leftovers.
inline constexpr const char* PartialSuffix = ".part";

// The app's persistent data folder, set by the owner before the package starts. While none is set
// (tools, tests that do not give one) the package keeps nothing on disk.
void SetPersistentDataPath(std::string path);
bool HasPersistentDataPath();
std::string CacheDir();
std::string SaveFilePath();

// Settings of the build and of the running program: the app's own package id (empty: no package)
// and the service's base address (empty: offline).
std::string AppId();
void SetServiceUrl(std::string url);
std::string ServiceUrl();

// "googleplay" and the other platforms' lower-case names.
std::string PlatformName(PlatformType platform);

// The cache file name of a creative: a hash of its whole URL, so that no server text can name the
// save file, climb out of the folder or carry a query; ".jpg" when the URL's path ends in ".jpg" or
// ".jpeg", else ".png".
std::string CacheFileName(std::string_view url);
// Whether a name has the form CacheFileName gives.
bool IsCacheFileName(std::string_view name);

// The app id with every character removed that is not an ASCII letter, a digit, white space, "-"
// or ".".
std::string CleanAppId(std::string_view appId);

// Percent-encodes every byte outside A-Z a-z 0-9 - _ . ~.
std::string PercentEncode(std::string_view text);

}  // namespace CrossPromoConstants

const foundation::DebugUtility& CrossPromoLogger();

// The package's own uniform source, apart from the engine's shared one whose sequence the game's
// draws rely on.
namespace CrossPromoRandom {
// Uniform in [0, 1], both ends possible.
double Value();
// A repeatable sequence from now on (tests, replayed runs).
void Seed(uint64_t seed);
}  // namespace CrossPromoRandom

}  // namespace fernwake::ads
