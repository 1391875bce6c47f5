/*
 * Answers attribution calls from a script and records what was sent, all in one static State.
 * Start stores the first configuration and its frame; Adid and GetAttribution withhold their
 * answers until enough frames have passed since then, and DeliverConversionValue needs that
 * configuration to find its receiver. The state has no lock, so calls must not overlap across
 * threads.
 */
#include "host/sdk/attribution.h"

#include <sstream>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/scenes/find.h"

namespace host::sdk {
namespace {

struct State {
  Attribution::Script script;
  std::optional<AttributionConfig> config;
  int64_t startFrame = 0;
  std::vector<AttributionEvent> events;
  std::vector<AttributionAdRevenue> adRevenues;
  int adidReads = 0, attributionReads = 0;
};

State& S() {
  static State state;
  return state;
}

void Log(const std::string& text) { EngineLog::Log("[Attribution] " + text); }

// Tracking calls run this before they log or record, so a call scripted to throw leaves no event
// behind. The name must match the text in the script's set exactly.
void ThrowIfScripted(const std::string& call) {
  if (S().script.throwing.contains(call)) {
    Log(call + " throws (scripted)");
    throw AttributionException("The attribution SDK failed in " + call + " (scripted)");
  }
}

// Means something only after a start, since startFrame is 0 until then; callers test the
// configuration first.
int64_t FramesSinceStart() { return Host::Get().clocks().frameCount - S().startFrame; }

// Default stream formatting keeps six significant digits, so 1234567.0 logs as 1.23457e+06; the
// recorded revenue keeps its full value.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

Attribution::Script& Attribution::Scripted() { return S().script; }

void Attribution::Start(AttributionConfig config) {
  if (S().script.startThrows) {
    Log("start throws (scripted)");
    throw AttributionException("The attribution SDK failed to start (scripted)");
  }
  // A repeated start leaves the start frame alone too, so the wait for the answers does not begin
  // anew.
  if (S().config) {
    Log("started again; the first configuration stays");
    return;
  }
  Log("start: app token " + config.appToken + ", environment " + config.environment + ", log level " +
      config.logLevel + ", callbacks on " + config.callbackObjectName);
  S().startFrame = Host::Get().clocks().frameCount;
  S().config = std::move(config);
}

void Attribution::TrackEvent(const AttributionEvent& event) {
  ThrowIfScripted("TrackEvent");
  std::string text = "event " + event.token;
  if (event.revenue) text += ", revenue " + Number(*event.revenue) + " " + event.currency;
  if (event.transactionId) text += ", transaction " + *event.transactionId;
  for (const auto& [name, value] : event.callbackParameters) text += ", " + name + "=" + value;
  if (!S().config) text += " (not started: kept until the start, as the SDK does)";
  Log(text);
  S().events.push_back(event);
}

void Attribution::TrackAdRevenue(const AttributionAdRevenue& revenue) {
  ThrowIfScripted("TrackAdRevenue");
  Log("ad revenue from " + revenue.source + ": " + Number(revenue.revenue) + " " + revenue.currency);
  S().adRevenues.push_back(revenue);
}

std::string Attribution::Adid() {
  // Counted before the scripted throw, so failed reads count too.
  ++S().adidReads;
  ThrowIfScripted("Adid");
  // With a start at frame 100 and adidAfterFrames 30, frames up to 129 answer an empty string and
  // frame 130 the id.
  if (!S().config || FramesSinceStart() < S().script.adidAfterFrames) return std::string();
  return S().script.adid;
}

std::string Attribution::SdkVersion() {
  ThrowIfScripted("SdkVersion");
  return S().script.sdkVersion;
}

std::optional<AttributionInfo> Attribution::GetAttribution() {
  ++S().attributionReads;
  ThrowIfScripted("GetAttribution");
  if (!S().config || FramesSinceStart() < S().script.attributionAfterFrames) return std::nullopt;
  return S().script.attribution;
}

bool Attribution::DeliverConversionValue(int value) {
  if (!S().config) {
    Log("conversion value " + std::to_string(value) + " dropped: not started");
    return false;
  }
  GameObject* object = FindByName(S().config->callbackObjectName, true);
  if (object == nullptr || object->Get<AttributionCallbacks>() == nullptr) {
    Log("conversion value " + std::to_string(value) + " dropped: no callback object " +
        S().config->callbackObjectName);
    return false;
  }
  Log("conversion value " + std::to_string(value));
  // The component only has to exist; the value goes to the configured function. An unset function
  // is skipped, because calling it would throw, and the answer is still true.
  if (S().config->conversionValueUpdated) S().config->conversionValueUpdated(value);
  return true;
}

bool Attribution::Started() { return S().config.has_value(); }
std::optional<AttributionConfig> Attribution::Config() { return S().config; }
std::vector<AttributionEvent> Attribution::Events() { return S().events; }
std::vector<AttributionAdRevenue> Attribution::AdRevenues() { return S().adRevenues; }
int Attribution::AdidReads() { return S().adidReads; }
int Attribution::AttributionReads() { return S().attributionReads; }

void Attribution::ResetForTesting() { S() = State{}; }

}  // namespace host::sdk
