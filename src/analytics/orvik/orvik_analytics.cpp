/*
 * Owns the one core and the autosaver that works on it, and passes each call on to the part of the
 * core that handles it. Initialize has to run first, and after Release the calls do nothing until
 * it runs again. Consent and attribution calls update the properties before they turn to the
 * special events.
 */
#include "analytics/orvik/orvik_analytics.h"

#include "analytics/orvik/internal/analytics.h"
#include "persistence/savegame/auto_saver.h"

namespace fernwake::analytics {

namespace {

// Members are destroyed in reverse order, so the autosaver goes before the core it points to, also
// at process exit.
struct Package {
  std::unique_ptr<internal::Analytics> core;
  std::unique_ptr<persistence::AutoSaver> autoSaver;
};

Package& P() {
  static Package package;
  return package;
}

}  // namespace

bool OrvikAnalytics::IsAvailable() { return P().core != nullptr; }

internal::Analytics* OrvikAnalytics::Core() { return P().core.get(); }

void OrvikAnalytics::Initialize() {
  Package& p = P();
  // A repeated call keeps the running core and its queue.
  if (p.core) return;
  // When the constructor throws, core stays null, so a later call can try again.
  try {
    p.core = std::make_unique<internal::Analytics>();
  } catch (const std::exception& e) {
    Utilities::Logger().LogError(std::string("Initialisation failed: ") + e.what());
    return;
  }
  p.autoSaver = std::make_unique<persistence::AutoSaver>(p.core.get(), RunnerName, AutoSaveIntervalSeconds);
}

void OrvikAnalytics::Release() {
  Package& p = P();
  // The autosaver holds a plain pointer to the core, so it must be gone before the core is. The
  // null checks make a second call harmless.
  if (p.autoSaver) p.autoSaver->Release();
  p.autoSaver.reset();
  if (p.core) p.core->ReleaseRunner();
  p.core.reset();
}

void OrvikAnalytics::ResetForTesting() { Release(); }

void OrvikAnalytics::LogEvent(const std::string& eventName, const OrvikParams* eventParams) {
  if (auto* core = Core()) core->Queue().LogEvent(eventName, eventParams);
}

void OrvikAnalytics::TrySendFirstOpen() {
  if (auto* core = Core()) core->SpecialEvents().TrySendFirstOpen();
}

void OrvikAnalytics::TrySendConsent(bool hasConsent, foundation::DateTime timestamp) {
  auto* core = Core();
  if (!core) return;
  // Set first, so an event logged from here on takes a snapshot made after this change.
  core->Users().SetUserProperty(OrvikUserPropertyType::User, "consent", OrvikValue(hasConsent));
  core->SpecialEvents().TrySendConsent(hasConsent, timestamp);
}

void OrvikAnalytics::SetAdjustCampaignUserProperties(const OrvikAdjustData& adjustData) {
  auto* core = Core();
  if (!core) return;
  core->SpecialProperties().SetAdjustCampaignUserProperties(adjustData);
  core->SpecialEvents().TrySendAdjustData(adjustData);
}

void OrvikAnalytics::SetUserProperty(OrvikUserPropertyType type, const std::string& key, const OrvikValue& val) {
  if (auto* core = Core()) core->Users().SetUserProperty(type, key, val);
}

void OrvikAnalytics::RemoveUserProperty(OrvikUserPropertyType type, const std::string& key) {
  if (auto* core = Core()) core->Users().RemoveUserProperty(type, key);
}

}  // namespace fernwake::analytics
