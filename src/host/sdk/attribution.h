#pragma once
// The mobile attribution SDK as this host stands it in: start with a configuration (app token,
// environment, log level and a conversion-value callback delivered through a component on a named
// scene object), events tracked by token (with a revenue, a transaction id and callback
// parameters), ad revenue by source, the SDK's device id and the install's attribution, each known
// only after a scripted number of frames since the start. Nothing leaves the machine: every call is
// recorded and logged as "[Attribution]". Tests script when the answers come and which calls throw.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/core/component.h"

namespace host::sdk {

class AttributionException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AttributionConfig {
  std::string appToken;
  std::string environment;  // "production" or "sandbox"
  std::string logLevel;     // "error", "warn", "info", "verbose"
  // The scene object whose AttributionCallbacks component receives the SDK's callbacks.
  std::string callbackObjectName;
  std::function<void(int conversionValue)> conversionValueUpdated;
};

// The component the SDK delivers its callbacks through; the game puts it on the named object.
class AttributionCallbacks final : public Behaviour {};

struct AttributionEvent {
  std::string token;
  std::optional<double> revenue;
  std::string currency;
  std::optional<std::string> transactionId;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
};

struct AttributionAdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency;
};

// The install's attribution as the SDK reports it.
struct AttributionInfo {
  std::string adid, network, adgroup, campaign, creative, clickLabel, trackerName, trackerToken, costType;
  std::optional<double> costAmount;
  std::string costCurrency;
};

// What the stand-in answers unless scripted otherwise: an install that came from no campaign.
inline AttributionInfo OrganicInstall() {
  AttributionInfo info;
  info.adid = "standin-adid-0001";
  info.network = "Organic";
  info.trackerName = "Organic";
  info.trackerToken = "standin";
  return info;
}

class Attribution {
 public:
  Attribution() = delete;

  struct Script {
    bool startThrows = false;
    // Calls that throw AttributionException: "TrackEvent", "TrackAdRevenue", "Adid", "SdkVersion",
    // "GetAttribution".
    std::set<std::string> throwing;
    // Frames after the start before the device id and the attribution are known.
    int64_t adidAfterFrames = 0;
    int64_t attributionAfterFrames = 0;
    std::string adid = "standin-adid-0001";
    std::string sdkVersion = "unity5.0.0@android5.0.0";
    AttributionInfo attribution = OrganicInstall();
  };
  // Change from the main thread, before the calls it shapes.
  static Script& Scripted();

  static void Start(AttributionConfig config);
  static void TrackEvent(const AttributionEvent& event);
  static void TrackAdRevenue(const AttributionAdRevenue& revenue);
  // Empty until known.
  static std::string Adid();
  static std::string SdkVersion();
  // None until known.
  static std::optional<AttributionInfo> GetAttribution();

  // Delivers a conversion value through the callback object's component, as the SDK does; false
  // (logged) when the SDK was not started or the object or its component is missing.
  static bool DeliverConversionValue(int value);

  static bool Started();
  static std::optional<AttributionConfig> Config();
  static std::vector<AttributionEvent> Events();
  static std::vector<AttributionAdRevenue> AdRevenues();
  // How often Adid and GetAttribution were asked.
  static int AdidReads();
  static int AttributionReads();

  static void ResetForTesting();
};

}  // namespace host::sdk
