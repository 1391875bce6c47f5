/*
 * Holds the package's process-wide settings and its small text and random helpers. The data folder
 * and the service address live in function-local statics that the setters fill, and the cache and
 * save paths are worked out from the folder on each call, so a changed folder takes effect at
 * once. CacheFileName and IsCacheFileName describe the same name form and must change together.
 * The random source is guarded by a mutex; the two settings are not.
 */
#include "ads/crosspromo/cross_promo_constants.h"

#include <array>
#include <mutex>
#include <random>
#include <span>

#include "foundation/files/sha256.h"

namespace fernwake::ads {

namespace {

std::string& DataPath() {
  static std::string path;
  return path;
}

std::string& ServiceAddress() {
  static std::string url;
  return url;
}

// Adds a slash only where one is missing, so "data" and "data/" give the same path. An empty
// folder leaves the bare name, a relative path.
std::string Join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// `end` must be lower case, since only `text` is folded.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

struct RandomSource {
  std::mutex mutex;
  std::mt19937_64 engine{std::random_device{}()};
};

RandomSource& Source() {
  static RandomSource source;
  return source;
}

}  // namespace

namespace CrossPromoConstants {

void SetPersistentDataPath(std::string path) { DataPath() = std::move(path); }
bool HasPersistentDataPath() { return !DataPath().empty(); }

#ifndef FERNWAKE_CROSS_PROMO_APP_ID
// A build sets its own id by defining this macro beforehand.
#define FERNWAKE_CROSS_PROMO_APP_ID ""
#endif
std::string AppId() { return FERNWAKE_CROSS_PROMO_APP_ID; }
void SetServiceUrl(std::string url) { ServiceAddress() = std::move(url); }
std::string ServiceUrl() { return ServiceAddress(); }
std::string CacheDir() { return Join(DataPath(), CacheFolderName); }
std::string SaveFilePath() { return Join(CacheDir(), SaveFileName); }

std::string PlatformName(PlatformType platform) {
  switch (platform) {
    case PlatformType::GooglePlay: return "googleplay";
    case PlatformType::iOS: return "ios";
    case PlatformType::Windows: return "windows";
    case PlatformType::OSX: return "osx";
    case PlatformType::Amazon: return "amazon";
  }
  // Reached only by a value outside the enumeration, as every named platform returns above.
  return "googleplay";
}

std::string CacheFileName(std::string_view url) {
  const auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(url.data()), url.size());
  const std::array<uint8_t, 32> hash = foundation::Sha256::HashBytes({bytes});
  static constexpr char digits[] = "0123456789abcdef";
  std::string name;
  // 128 bits name a creative well enough; the names stay short.
  for (size_t i = 0; i < 16; ++i) {
    // Each byte gives two digits, high half first: 0xA7 becomes "a7". Sixteen bytes make 32
    // characters, and the extension brings the name to the 36 that IsCacheFileName expects.
    name += digits[hash[i] >> 4];
    name += digits[hash[i] & 15];
  }
  // When neither mark occurs both finds return npos, and substr then keeps the whole URL. The hash
  // above still covers the query, so links that differ only there get separate files.
  std::string_view path = url.substr(0, std::min(url.find('?'), url.find('#')));
  const bool jpeg = EndsWithNoCase(path, ".jpg") || EndsWithNoCase(path, ".jpeg");
  return name + (jpeg ? ".jpg" : ".png");
}

bool IsCacheFileName(std::string_view name) {
  if (name.size() != 36) return false;
  for (size_t i = 0; i < 32; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return name.substr(32) == ".png" || name.substr(32) == ".jpg";
}

// Underscores are dropped too: "my_app.1" becomes "myapp.1".
std::string CleanAppId(std::string_view appId) {
  std::string out;
  for (char c : appId) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '-' || c == '.';
    if (keep) out += c;
  }
  return out;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: a signed char of 0x80 or more would shift to a negative index into
  // `digits`. The UTF-8 letter with bytes C3 A9 becomes %C3%A9.
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

}  // namespace CrossPromoConstants

const foundation::DebugUtility& CrossPromoLogger() {
  static const foundation::DebugUtility logger("CrossPromoSDK");
  return logger;
}

namespace CrossPromoRandom {

double Value() {
  RandomSource& source = Source();
  std::lock_guard lock(source.mutex);
  // The largest draw divides to exactly 1.0, so callers that scale this to an index must clamp it.
  return static_cast<double>(source.engine()) / static_cast<double>(std::mt19937_64::max());
}

void Seed(uint64_t seed) {
  RandomSource& source = Source();
  std::lock_guard lock(source.mutex);
  source.engine.seed(seed);
}

}  // namespace CrossPromoRandom

}  // namespace fernwake::ads
