#include "device/packages_bootstrapper.h"

#include "analytics/orvik/orvik_analytics.h"
#include "app/native/install_referrer.h"
#include "app/native/platform_facades.h"
#include "host/core/log.h"

namespace fernwake::device {
namespace {

bool initialized = false;

PackagesBootstrapper::Steps& TestSteps() {
  static PackagesBootstrapper::Steps steps;
  return steps;
}

void Run(int index, void (*own)()) {
  if (const auto& step = TestSteps()[index]) {
    step();
  } else {
    own();
  }
}

}  // namespace

void PackagesBootstrapper::Initialize() {
  if (initialized) return;
  Run(0, [] { app::AdNetwork::Instance().RegisterForAttribution(); });
  Run(1, [] { app::InstallReferrers::Initialize(); });
  Run(2, [] { analytics::OrvikAnalytics::Initialize(); });
  initialized = true;
  host::EngineLog::Log("[PackagesBootstrapper] The maker's packages are started");
}

bool PackagesBootstrapper::Initialized() { return initialized; }

void PackagesBootstrapper::SetStepsForTesting(Steps steps) { TestSteps() = std::move(steps); }

void PackagesBootstrapper::ResetForTesting() {
  initialized = false;
  TestSteps() = Steps{};
}

}  // namespace fernwake::device
