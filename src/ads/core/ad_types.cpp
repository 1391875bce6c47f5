/*
 * Turns ad enumerators and live provider objects into display text: two switches map enumerators
 * to fixed names, and a third function reads a provider's class name from runtime type
 * information.
 */
#include "ads/core/ad_types.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace fernwake::ads {

std::string_view AdTypeName(AdType type) {
  switch (type) {
    case AdType::Video:
      return "Video";
    case AdType::Interstitial:
      return "Interstitial";
    case AdType::RewardedInterstitial:
      return "RewardedInterstitial";
    case AdType::AppOpen:
      return "AppOpen";
  }
  // Reached only by an integer that matches no enumerator, such as a stored 9 cast to the type.
  return "Unknown";
}

std::string_view AdProviderTypeName(AdProviderType type) {
  switch (type) {
    case AdProviderType::AdMobInterstitial:
      return "AdMobInterstitial";
    case AdProviderType::AdMobVideo:
      return "AdMobVideo";
    case AdProviderType::Vungle:
      return "Vungle";
    case AdProviderType::AdMobRewardedInterstitial:
      return "AdMobRewardedInterstitial";
    case AdProviderType::AdMobAppOpenAds:
      return "AdMobAppOpenAds";
    case AdProviderType::EditorProvider:
      return "EditorProvider";
  }
  return "Unknown";
}

std::string ProviderClassName(const IAdProvider& provider) {
  // The interface is polymorphic, so typeid yields the object's actual class, not IAdProvider.
  const char* mangled = typeid(provider).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Only the class's own name: no namespaces, no template arguments' namespaces before it.
  const size_t angle = name.find('<');
  // Searching back from the first '<' skips separators inside template arguments: "a::B<c::D>"
  // gives "B<c::D>", not "D>".
  const size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace fernwake::ads
