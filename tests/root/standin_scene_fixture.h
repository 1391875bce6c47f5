// The game's scenes against the loopback backend stand-in: the shipped sign-in and cloud-save
// services, the backend's address and the HTTP transport pointed at the stand-in, and frames with
// real time passing beside them, so that its answers come within the game's waits as they do in
// the program.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/sdk/google_play_games_service.h"
#include "backend/havrel/havrel_backend_instance.h"
#include "backend/havrel/havrel_utils.h"
#include "host/net/curl_transport.h"
#include "host/sdk/game_services.h"
#include "root/scene_fixture.h"
#include "support/backend_standin.h"
#include "support/split_transport.h"

namespace fernwake::root::testing {

class StandinSceneTest : public SceneTest {
 protected:
  explicit StandinSceneTest(std::vector<std::string> standinArguments = {}) : standin(std::move(standinArguments)) {
    ResetPlatformServices();
    backend::HavrelBackendInstance::DefaultHavrelAPIUrl = standin.Url();
    auto s = std::make_shared<ModelLoadingServices>(*services);
    const auto shipped = ModelLoadingServices::ForThisBuild("/unused");
    s->backendSignIn = shipped->backendSignIn;
    s->cloudSaveSync = shipped->cloudSaveSync;
    s->enablePullOnAuthenticationChange = shipped->enablePullOnAuthenticationChange;
    services = s;
    UseLoopback();
  }
  ~StandinSceneTest() override {
    host::Http::SetTransport(fx.http);
    backend::HavrelBackendInstance::DefaultHavrelAPIUrl.clear();
    ResetPlatformServices();
  }

  // The platform's sign-in and the backend's cached login, as on a device that never signed in.
  static void ResetPlatformServices() {
    host::sdk::GameServices::ResetForTesting();
    app::GooglePlayGamesService::ResetForTesting();
    backend::HavrelUtils::ResetForTesting();
  }
  void UseLoopback() {
    host::Http::SetTransport(std::make_shared<fernwake::testing::LoopbackSplitTransport>(standin.Url(), curl, fx.http));
  }
  bool FramesUntil(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      fx.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // As BootToGame, with real time passing beside the frames.
  GameBootstrapper* BootToGameInRealTime() {
    GameScenes::BuildFirstScene(services);
    FramesUntil([] { return !Loader::IsLoading() && host::SceneManager::GetActiveScene().name() == "Welcome"; }, 3000);
    fx.Step();
    WelcomeBootstrapper* welcome = Find<WelcomeBootstrapper>("Welcome");
    return welcome != nullptr ? PlayToGame(*welcome) : nullptr;
  }

  fernwake::testing::BackendStandin standin;
  std::shared_ptr<host::CurlTransport> curl = std::make_shared<host::CurlTransport>();
};

}  // namespace fernwake::root::testing
