#pragma once
// The analytics as `fernwake` installs it: the analytics service over the host's stand-in, the
// events, ad events and user properties going to it and to the in-house package, and the
// attribution over the host's stand-in of its SDK. Meant as a fixture's
// first base, so that it is there before the game is built and gone after everything else.

#include "analytics/ads/ad_analytics_events.h"
#include "analytics/attribution/adjust_manager.h"
#include "analytics/facade/analytics.h"
#include "analytics/facade/user_properties.h"
#include "analytics/sdk/vrn_firebase.h"
#include "app/sdk/firebase_manager.h"
#include "app/telemetry/telemetry.h"
#include "host/sdk/analytics_service.h"
#include "host/sdk/attribution.h"

namespace fernwake::root::testing {

struct InstalledAnalyticsFacade {
  InstalledAnalyticsFacade() {
    host::sdk::AnalyticsService::ResetForTesting();
    host::sdk::Attribution::ResetForTesting();
    app::FirebaseManager::Install(&firebase);
    app::Analytics::Install(&events);
    app::AdAnalyticsEvents::Install(&adEvents);
    app::AdjustManager::Install(&attribution);
    app::StoryChapterAnalytics::Install(&events);
    app::SpecialDealAnalytics::Install(&events);
    app::ContentPackAnalytics::Install(&events);
    app::UserProperties::Install(&properties);
  }
  ~InstalledAnalyticsFacade() {
    app::AdjustManager::Install(nullptr);
    app::AdAnalyticsEvents::Install(nullptr);
    app::UserProperties::Install(nullptr);
    app::ContentPackAnalytics::Install(nullptr);
    app::SpecialDealAnalytics::Install(nullptr);
    app::StoryChapterAnalytics::Install(nullptr);
    app::Analytics::Install(nullptr);
    app::FirebaseManager::Install(nullptr);
    host::sdk::Attribution::ResetForTesting();
    host::sdk::AnalyticsService::ResetForTesting();
  }
  InstalledAnalyticsFacade(const InstalledAnalyticsFacade&) = delete;
  InstalledAnalyticsFacade& operator=(const InstalledAnalyticsFacade&) = delete;

  analytics::VRNFirebase firebase;
  analytics::Analytics events;
  analytics::UserProperties properties;
  analytics::AdAnalyticsEvents adEvents;
  analytics::AdjustManager attribution;
};

}  // namespace fernwake::root::testing
