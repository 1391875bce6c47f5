#pragma once
// The analytics as `fernwake` installs it: the analytics service over the host's stand-in, and
// the events and user properties going to it and to the in-house package. Meant as a fixture's
// first base, so that it is there before the game is built and gone after everything else.

#include "analytics/facade/analytics.h"
#include "analytics/facade/user_properties.h"
#include "analytics/sdk/vrn_firebase.h"
#include "app/sdk/firebase_manager.h"
#include "app/telemetry/telemetry.h"
#include "host/sdk/analytics_service.h"

namespace fernwake::root::testing {

struct InstalledAnalyticsFacade {
  InstalledAnalyticsFacade() {
    host::sdk::AnalyticsService::ResetForTesting();
    app::FirebaseManager::Install(&firebase);
    app::Analytics::Install(&events);
    app::StoryChapterAnalytics::Install(&events);
    app::SpecialDealAnalytics::Install(&events);
    app::ContentPackAnalytics::Install(&events);
    app::UserProperties::Install(&properties);
  }
  ~InstalledAnalyticsFacade() {
    app::UserProperties::Install(nullptr);
    app::ContentPackAnalytics::Install(nullptr);
    app::SpecialDealAnalytics::Install(nullptr);
    app::StoryChapterAnalytics::Install(nullptr);
    app::Analytics::Install(nullptr);
    app::FirebaseManager::Install(nullptr);
    host::sdk::AnalyticsService::ResetForTesting();
  }
  InstalledAnalyticsFacade(const InstalledAnalyticsFacade&) = delete;
  InstalledAnalyticsFacade& operator=(const InstalledAnalyticsFacade&) = delete;

  analytics::VRNFirebase firebase;
  analytics::Analytics events;
  analytics::UserProperties properties;
};

}  // namespace fernwake::root::testing
