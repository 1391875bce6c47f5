/*
 * Forwards the game's attribution calls to one implementation, which is made by the first call
 * that needs it and kept from then on. The forwarding methods go through Implementation(), so even
 * a query such as IsStub() can trigger the creation. The user-properties routine holds its own
 * shared pointer and polls in two stages, first for the id and then for the attribution data; the
 * second stage does not begin until the first has its answer.
 */
#include "analytics/attribution/adjust_manager.h"

#include <algorithm>
#include <utility>

#include "analytics/orvik/orvik_analytics.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::analytics {

AdjustManager::AdjustManager() : AdjustManager([] { return std::make_shared<AdjustAnalytics>(); }) {}

AdjustManager::AdjustManager(Factory factory) : _factory(std::move(factory)) {}

IAdjustAnalytics& AdjustManager::Implementation() {
  // An empty factory, or one that returns null, leads to the stub on the next line, so the
  // dereference has an object. The stub is kept as well, so the factory is not asked again.
  if (!_implementation) _implementation = _factory ? _factory() : nullptr;
  if (!_implementation) _implementation = std::make_shared<AdjustAnalyticsStub>();
  return *_implementation;
}

std::string AdjustManager::AdjustId() { return Implementation().AdjustId(); }

bool AdjustManager::IsStub() { return dynamic_cast<AdjustAnalyticsStub*>(&Implementation()) != nullptr; }

std::optional<OrvikAdjustData> AdjustManager::GetOrvikAdjustData() { return Implementation().GetOrvikAdjustData(); }

void AdjustManager::SetInstallId(const std::string& installId) { Implementation().SetInstallId(installId); }

void AdjustManager::LevelUp(int32_t level) { Implementation().LevelUp(level); }

void AdjustManager::IAPValidated(const app::FERNStoreProduct& product, const std::string& transactionId) {
  Implementation().IapValidated(product, transactionId);
}

void AdjustManager::AdMobVideoAdRevenue(int64_t value, const std::string& currency) {
  Implementation().AdMobVideoAdRevenue(value, currency);
}

host::Routine AdjustManager::SetAdjustUserPropertiesRoutine() {
  Implementation();
  // A null pointer makes the routine end on its first check, so a stub is not polled.
  if (IsStub()) return UserPropertiesRoutine(nullptr);
  return UserPropertiesRoutine(_implementation);
}

host::Routine AdjustManager::UserPropertiesRoutine(std::shared_ptr<IAdjustAnalytics> implementation) {
  if (!implementation) co_return;

  auto idBreadcrumb = persistence::PluginBreadcrumbs::AddBreadcrumb("adjust_get_adjust_id");
  int wait = 1;
  for (;;) {
    const std::string id = implementation->AdjustId();
    if (!id.empty()) {
      app::UserProperties::SetAdjustId(id);
      if (idBreadcrumb) idBreadcrumb->Complete();
      break;
    }
    for (int frame = 0; frame < wait; ++frame) co_yield host::NextFrame{};
    // The waits run 1, 2, 4 and so on up to 256 frames.
    wait = std::min(wait * 2, MaxPollWaitFrames);
  }

  auto dataBreadcrumb = persistence::PluginBreadcrumbs::AddBreadcrumb("adjust_get_attribution");
  wait = 1;
  for (;;) {
    if (auto data = implementation->GetOrvikAdjustData()) {
      OrvikAnalytics::SetAdjustCampaignUserProperties(*data);
      if (dataBreadcrumb) dataBreadcrumb->Complete();
      break;
    }
    for (int frame = 0; frame < wait; ++frame) co_yield host::NextFrame{};
    wait = std::min(wait * 2, MaxPollWaitFrames);
  }
}

}  // namespace fernwake::analytics
