#pragma once
// A new install booted from the first scene over a data folder in memory, with the trusted clock
// confirmed by the server so that the boot never waits on it.

#include <memory>

#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "app/scenes/loader.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"

namespace fernwake::bench {

using ClockConfirmedEvent = host::Event<persistence::ACDT::TimestampSource>;

// The loading services of a new install: the model reads and writes `dataFolder` on `fs` (made
// here) with `prefs`, all of which must outlive the services.
inline std::shared_ptr<root::ModelLoadingServices> MemoryInstallServices(const char* dataFolder,
                                                                         const foundation::ManualTrustedClock& clock,
                                                                         host::MemoryFileSystem& fs,
                                                                         host::MemoryPrefStore& prefs,
                                                                         ClockConfirmedEvent& clockUpdated) {
  fs.CreateDirectory(dataFolder);
  auto services = std::make_shared<root::ModelLoadingServices>();
  services->createModel = [dataFolder, &clock, &fs, &prefs] {
    return std::make_shared<root::Model>(dataFolder, [&clock] { return clock.UtcNow(); }, &fs, &prefs);
  };
  services->lastConfirmedTimestampSource = [] { return persistence::ACDT::TimestampSource::Server; };
  services->lastConfirmedTimestampUpdateEvent = [&clockUpdated]() -> ClockConfirmedEvent& { return clockUpdated; };
  return services;
}

// The scenes registered afresh over `assets` and the first one opened on `services`.
inline void StartFirstScene(host::AssetStore& assets, const std::shared_ptr<root::ModelLoadingServices>& services) {
  app::Loader::ResetForTesting();
  root::GameScenes::Register();
  root::GameScenes::BuildAssetCollections(assets);
  root::GameScenes::BuildFirstScene(services);
}

}  // namespace fernwake::bench
