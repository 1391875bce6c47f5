#pragma once
// The analytics facade's tests stand on both real sinks: the in-house package over the fake
// transport and the analytics service over the host's stand-in, installed as FirebaseManager and
// made available on request.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/orvik/orvik_fixture.h"
#include "analytics/sdk/vrn_firebase.h"
#include "app/sdk/firebase_manager.h"
#include "host/core/game_object.h"
#include "host/sdk/analytics_service.h"

namespace fernwake::analytics::testing {

class FacadeTest : public OrvikTest {
 protected:
  FacadeTest() {
    host::sdk::AnalyticsService::ResetForTesting();
    app::FirebaseManager::Install(&firebase);
    Start();
  }
  ~FacadeTest() override {
    app::FirebaseManager::Install(nullptr);
    host::sdk::AnalyticsService::ResetForTesting();
  }

  void MakeServiceAvailable() {
    auto done = std::make_shared<bool>(false);
    owner.StartRoutine([](host::Routine r, std::shared_ptr<bool> d) -> host::Routine {
      co_yield std::move(r);
      *d = true;
    }(firebase.Initialize(), done));
    for (int i = 0; i < 10 && !*done; ++i) fx.Step();
    ASSERT_TRUE(firebase.IsAvailable());
  }

  // The in-house events of that name, oldest first.
  std::vector<internal::StoredEvent> Queued(const std::string& name) const {
    std::vector<internal::StoredEvent> out;
    for (const auto& e : OrvikAnalytics::Core()->Queue().PendingEvents()) {
      if (e.EventName == name) out.push_back(e);
    }
    return out;
  }
  // The service's events of that name, oldest first.
  static std::vector<host::sdk::LoggedEvent> Sent(const std::string& name) {
    std::vector<host::sdk::LoggedEvent> out;
    for (const auto& e : host::sdk::AnalyticsService::Events()) {
      if (e.name == name) out.push_back(e);
    }
    return out;
  }
  static std::vector<std::string> SentNames() {
    std::vector<std::string> names;
    for (const auto& e : host::sdk::AnalyticsService::Events()) names.push_back(e.name);
    return names;
  }
  static std::optional<host::sdk::EventParameter> Parameter(const host::sdk::LoggedEvent& event,
                                                            const std::string& name) {
    for (const auto& p : event.parameters) {
      if (p.name == name) return p;
    }
    return std::nullopt;
  }
  static std::vector<std::string> ParameterNames(const host::sdk::LoggedEvent& event) {
    std::vector<std::string> names;
    for (const auto& p : event.parameters) names.push_back(p.name);
    return names;
  }

  struct Owner final : host::Behaviour {};
  Owner& owner = host::GameObject::Create("FacadeOwner").Add<Owner>();
  VRNFirebase firebase;
};

}  // namespace fernwake::analytics::testing
