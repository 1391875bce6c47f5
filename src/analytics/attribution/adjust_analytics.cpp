/*
 * Starts the attribution SDK and forwards level-ups, purchases, the install id and ad revenue to
 * it. The first three need a token from the AdjustEventIdsAssetCollection instance, looked up on
 * each call, so that asset must be initialized beforehand or the event is logged and dropped; ad
 * revenue is identified by a source name instead. Exceptions derived from std::exception that the
 * SDK calls throw are caught in each method, so callers get an empty id, no data or simply no
 * event.
 */
#include "analytics/attribution/adjust_analytics.h"

#include <exception>
#include <utility>

#include "analytics/attribution/adjust_event_ids_asset_collection.h"
#include "app/native/platform_facades.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/sdk/attribution.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::analytics {
namespace {

using host::sdk::Attribution;

void LogFailure(std::string_view operation, const std::exception& exception) {
  host::EngineLog::Error("[" + std::string(AdjustAnalytics::Tag) + "] Failed to " + std::string(operation) + ":\n" +
                         exception.what());
}

// The breadcrumb pointer may be null, in which case there is nothing to complete.
void Complete(const std::shared_ptr<persistence::PluginBreadcrumb>& breadcrumb) {
  if (breadcrumb) breadcrumb->Complete();
}

// The event ids of the started asset; none (logged) before it started, so nothing is sent with an
// empty token.
const AdjustEventIdsAssetCollection* EventIds(std::string_view operation) {
  const auto* ids = AdjustEventIdsAssetCollection::Instance();
  if (ids == nullptr)
    host::EngineLog::Error("[" + std::string(AdjustAnalytics::Tag) + "] No event ids are loaded; " +
                           std::string(operation) + " is not sent");
  return ids;
}

OrvikAdjustData::Text Text(const std::string& value) { return value; }

}  // namespace

// The callback object is created first because Start is given its name. A failed start is only
// logged, so the object still gets built and its methods can be called afterwards.
AdjustAnalytics::AdjustAnalytics() {
  auto breadcrumb = persistence::PluginBreadcrumbs::AddBreadcrumb("adjust_start");
  // The SDK delivers its callbacks through this object for the whole run.
  host::GameObject& callbacks = host::GameObject::Create(std::string(CallbackObjectName));
  callbacks.Add<host::sdk::AttributionCallbacks>();
  host::Host::Get().KeepAcrossScenes(callbacks);
  try {
    Attribution::Start({.appToken = AdjustAppToken(),
                        .environment = AdjustEnvironment(),
                        .logLevel = LogLevel(),
                        .callbackObjectName = std::string(CallbackObjectName),
                        .conversionValueUpdated = &AdjustAnalytics::OnConversionValueUpdated});
    // Stands inside the try so that a throwing Start skips it.
    Complete(breadcrumb);
  } catch (const std::exception& exception) {
    LogFailure("initialize", exception);
  }
}

// Static, so its address can be handed to Start without an object. It passes the SDK's new
// conversion value on to the ad network unchanged.
void AdjustAnalytics::OnConversionValueUpdated(int conversionValue) {
  app::AdNetwork::Instance().UpdateConversionValue(conversionValue);
}

std::string AdjustAnalytics::AdjustId() {
  try {
    return Attribution::Adid();
  } catch (const std::exception& exception) {
    // Read as not yet known: the caller asks again later.
    LogFailure("AdjustId", exception);
    return std::string();
  }
}

// Every level sends the same token, so the events show how often a level-up happened but not which
// level was reached.
void AdjustAnalytics::LevelUp(int32_t) {
  if (const auto* ids = EventIds("LevelUp")) SendEvent(ids->LevelUpEventId());
}

// The price goes out in the product's own currency, with no conversion beyond the one to double.
void AdjustAnalytics::IapValidated(const app::FERNStoreProduct& product, const std::string& transactionId) {
  if (const auto* ids = EventIds("IapValidated"))
    SendRevenueEvent(ids->IAPValidatedID(), product.Price.ToDouble(), product.CurrencyCode, transactionId);
}

// Turns millionths into whole units before sending: 1250000 becomes 1.25.
void AdjustAnalytics::AdMobVideoAdRevenue(int64_t value, const std::string& currencyCode) {
  SendAdRevenueEvent(std::string(AdMobAdRevenueSource), static_cast<double>(value) / 1'000'000.0, currencyCode);
}

void AdjustAnalytics::SetInstallId(const std::string& installId) {
  const auto* ids = EventIds("SetInstallId");
  // Returns before the breadcrumb is added, so an event that is never sent doesn't leave one open.
  if (ids == nullptr) return;
  auto breadcrumb = persistence::PluginBreadcrumbs::AddBreadcrumb("adjust_set_install_id");
  try {
    host::sdk::AttributionEvent event;
    event.token = ids->InstallIdEventId();
    // The install id travels as a callback parameter, which SendEvent has no argument for; that is
    // why the event is built here.
    event.callbackParameters = {{std::string(InstallIdParameter), installId}};
    Attribution::TrackEvent(event);
    Complete(breadcrumb);
  } catch (const std::exception& exception) {
    LogFailure("SetInstallId", exception);
  }
}

// Uses the id as given. The check that an asset is loaded lies with callers such as LevelUp.
void AdjustAnalytics::SendEvent(const std::string& eventId) {
  auto breadcrumb = persistence::PluginBreadcrumbs::AddBreadcrumb("adjust_send_event_" + eventId);
  try {
    host::sdk::AttributionEvent event;
    event.token = eventId;
    Attribution::TrackEvent(event);
    Complete(breadcrumb);
  } catch (const std::exception& exception) {
    LogFailure("SendEvent", exception);
  }
}

// The price is expected in whole currency units, not in millionths.
void AdjustAnalytics::SendRevenueEvent(const std::string& eventId, double price, const std::string& currencyCode,
                                       const std::string& transactionId) {
  auto breadcrumb = persistence::PluginBreadcrumbs::AddBreadcrumb("adjust_send_revenue_event_" + eventId);
  try {
    host::sdk::AttributionEvent event;
    event.token = eventId;
    event.revenue = price;
    event.currency = currencyCode;
    event.transactionId = transactionId;
    Attribution::TrackEvent(event);
    Complete(breadcrumb);
  } catch (const std::exception& exception) {
    LogFailure("SendRevenueEvent", exception);
  }
}

// The value must already be in whole units; AdMobVideoAdRevenue does that division.
void AdjustAnalytics::SendAdRevenueEvent(const std::string& source, double value, const std::string& currencyCode) {
  auto breadcrumb = persistence::PluginBreadcrumbs::AddBreadcrumb("adjust_send_ad_revenue_event_" + source);
  try {
    Attribution::TrackAdRevenue({.source = source, .revenue = value, .currency = currencyCode});
    Complete(breadcrumb);
  } catch (const std::exception& exception) {
    LogFailure("SendAdRevenueEvent", exception);
  }
}

// An exception also gives nullopt, so only the error log tells a failure from data that is not yet
// known.
std::optional<OrvikAdjustData> AdjustAnalytics::GetOrvikAdjustData() {
  try {
    const std::string version = Attribution::SdkVersion();
    const auto attribution = Attribution::GetAttribution();
    if (version.empty() || !attribution) return std::nullopt;
    const auto& a = *attribution;
    // The arguments are matched by position and nearly all are texts, so two swapped ones would
    // still compile. Keep this order in step with the OrvikAdjustData constructor.
    return OrvikAdjustData(version, Text(a.adid), Text(a.network), Text(a.adgroup), Text(a.campaign),
                           Text(a.creative), Text(a.clickLabel), Text(a.trackerName), Text(a.trackerToken),
                           Text(a.costType), a.costAmount, Text(a.costCurrency));
  } catch (const std::exception& exception) {
    LogFailure("GetOrvikAdjustData", exception);
    return std::nullopt;
  }
}

}  // namespace fernwake::analytics
