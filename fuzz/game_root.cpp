// Reads arbitrary bytes through the save reader as the player's game root and builds a game on it
// with the shipped balance file, plays a few frames and saves it; then builds a second game on the
// bytes written. Whatever the root holds, building never throws (every manager reads its child with
// defaults and logged errors), and the second build on what the first wrote reads without an error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "app/device/device.h"
#include "root/game.h"
#include "root/zodurod.h"
#include "device_environment.h"
#include "host/core/log.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage_controller.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace root = fernwake::root;
namespace app = fernwake::app;

namespace {

// The model's records around the game, built once: a save in memory that the game never writes.
struct Model {
  host::HeadlessHost fx{1.0f};
  host::MemoryFileSystem files;
  host::MemoryPrefStore prefs;
  std::unique_ptr<fernwake::persistence::StorageController> controller;
  std::unique_ptr<app::Device> device;
  std::unique_ptr<root::Zodurod> zodurod;
  std::vector<fernwake::island::IslandSetup> islandSetups;

  Model() {
    files.CreateDirectory("/data");
    controller = std::make_unique<fernwake::persistence::StorageController>("/data", nullptr, &files, &prefs);
    device = std::make_unique<app::Device>(controller->DeviceRoot());
    zodurod = std::make_unique<root::Zodurod>(controller->ZodurodRoot(), *device, *controller);
  }
};

std::vector<uint8_t> BuildPlayAndWrite(Model& model, const SaveValue::MapPtr& root) {
  root::Game game(StorageDictionary(root), *model.device, *model.zodurod, model.islandSetups, *model.controller);
  game.ApplicationPaused(true);
  game.ApplicationPaused(false);
  model.fx.Step(3);
  game.Serialize();
  game.ApplicationQuit();
  game.Release();
  return SaveGameSerialization::ToBytes(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static Model* model = new Model();

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const fernwake::persistence::SaveFormatError&) {
    return 0;
  }
  const std::vector<uint8_t> written = BuildPlayAndWrite(*model, root);

  host::LogCapture logs;
  BuildPlayAndWrite(*model, SaveGameSerialization::FromBytes(written));
  if (logs.Count(host::LogLevel::Error) != 0 || logs.Count(host::LogLevel::Exception) != 0) std::abort();
  return 0;
}
