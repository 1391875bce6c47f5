#pragma once
// What the game root tests stand on: the game-server test fixture (headless host with the fake
// transport, a trusted clock moved by hand, scripted randomness, in-memory preferences, native
// bindings the test sets), the minimal balance text as the app's balance file, and a save kept in
// an in-memory file system. `Open` reads the save as a start of the app does (storage controller,
// migrations, device record, zodurod record); `Restart` writes it, drops everything and opens it
// again.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/device/device.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties_file_parser.h"
#include "island/island_setup_loader.h"
#include "root/game.h"
#include "root/model.h"
#include "root/zodurod.h"
#include "app/web/web_fixture.h"
#include "host/storage/file_system.h"
#include "host/storage/resources.h"
#include "persistence/clock/plugin_breadcrumbs.h"
#include "persistence/storage/storage_controller.h"
#include "support/minimal_balance.h"

namespace fernwake::root::testing {
using namespace app;
using namespace app::testing;

// Keeps the name of every breadcrumb left while it is installed.
class RecordingBreadcrumbs final : public persistence::IPluginBreadcrumbs {
 public:
  std::shared_ptr<persistence::PluginBreadcrumb> AddBreadcrumb(std::string_view name) override {
    names.emplace_back(name);
    return nullptr;
  }
  std::vector<std::string> names;
};

class GameRootTest : public WebTest {
 public:
  // A file of the checkout, read as text (empty when missing): the shipped balance, a play script.
  static std::string SourceFileText(const std::string& relative) {
    std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string ShippedBalanceText() { return SourceFileText("data/fern.objects.properties"); }

 protected:
  static constexpr const char* kDataFolder = "/data";

  GameRootTest() {
    NewSaveFolder();
    UseBalance(fernwake::testing::MinimalBalanceText());
  }
  ~GameRootTest() override { Close(); }

  // Draws that the test does not look at come from a seeded source.
  host::SeededRandom seeded{7};
  fernwake::testing::ScopedGlobalRandom seededScope{seeded};

  static void UseBalance(const std::string& text) {
    host::Resources::SetOverrideForTesting(std::string(PropertiesFileParser::PropertiesFileName), text);
  }

  // An empty data folder, as on a new install.
  void NewSaveFolder() {
    files = std::make_unique<host::MemoryFileSystem>();
    files->CreateDirectory(kDataFolder);
  }
  void Open() {
    controller = std::make_unique<persistence::StorageController>(
        kDataFolder, [this] { return clock.UtcNow(); }, files.get(), &prefs);
    controller->Migrate();
    device = std::make_unique<Device>(controller->DeviceRoot());
    zodurod = std::make_unique<Zodurod>(controller->ZodurodRoot(), *device, *controller);
  }
  Game& StartGame() {
    game = std::make_unique<Game>(controller->GameRoot(), *device, *zodurod, islandSetups, *controller);
    return *game;
  }
  // Writes every record and the save, then drops the game and the records (releasing them first).
  void SaveAndClose() {
    zodurod->Serialize();
    device->Serialize();
    if (game) game->Serialize();
    controller->Save();
    Close();
  }
  void Close() {
    if (game) game->Release();
    game.reset();
    if (zodurod) zodurod->Release();
    zodurod.reset();
    if (device) device->Release();
    device.reset();
    controller.reset();
  }
  void Restart() {
    SaveAndClose();
    Open();
  }

  WebService& Web() { return zodurod->GameServer().WebService(); }

  // Every popup requested so far, in the order they open, each closed in turn: the popup type's key,
  // and for generic popups ":" and their analytics name.
  std::vector<std::string> TakePopups() {
    std::vector<std::string> shown;
    PopupManager& popups = game->PopupManager();
    while (auto top = popups.TopPopupRequest()) {
      std::string name(top->PopupType().Key());
      if (auto* generic = dynamic_cast<GenericPopupRequest*>(top.get())) name += ":" + generic->AnalyticsScreenName;
      shown.push_back(name);
      popups.ClosePopup(top, true);
    }
    return shown;
  }

  std::unique_ptr<host::MemoryFileSystem> files;
  std::unique_ptr<persistence::StorageController> controller;
  std::unique_ptr<Device> device;
  std::unique_ptr<Zodurod> zodurod;
  // The shipped ones, as the model reads them.
  std::vector<island::IslandSetup> islandSetups = island::IslandSetupLoader::LoadAll(Model::IslandSetupsFolder);
  std::unique_ptr<Game> game;
};

}  // namespace fernwake::root::testing
