// Reads arbitrary bytes through the save reader as the daily bonus manager's node, builds the
// manager on it over a balance with ten milestones, opens the daily bonus popup over it, lets a
// frame pass, taps every pin, lets the bubble run out, presses the button a few times and closes
// everything. Whatever the node holds, nothing throws or logs an exception, and opening, painting
// and tapping pins leave the daily bonus as it was: only the button (and the milestone the opening
// collects, whose popups have no view here) may change it.

#include "views/economy/daily_bonus_popup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/telemetry/telemetry.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/dailybonus/daily_bonus_manager.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "host/testing/pointer_actions.h"
#include "persistence/savegame/save_game_serialization.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
#include "popups/popup_model.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"
#include "popup_view_world.h"
// Doubles shared with the tests.
#include "../tests/economy/dailybonus/fake_player_level.h"
#include "../tests/popups/test_popup_model.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace views = fernwake::views;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace popups = fernwake::popups;

namespace {

std::string Balance() {
  std::string text = fernwake::testing::WithoutKeys(
      fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "dailyBonus."),
      "featureFlags.dailyBonusEnabled");
  text +=
      "featureFlags.dailyBonusEnabled = true\n"
      "dailyBonus.unlockLevel = 3\n"
      "dailyBonus.randomDailyRewards = [Cash,100|Gold,2|XP,10|BasicToken,1|rexCard,1]\n"
      "dailyBonus.daySevenRewardTotal = 3\n";
  for (int day = 1; day <= 10; ++day) {
    const std::string k = "dailyBonus.m" + std::to_string(day) + ".";
    text += k + "type = dailyBonusMilestone\n" + k + "enabled = true\n" + k + "day = " + std::to_string(day * 3) +
            "\n" + k + "randomRewards = [Cash,500|Gold,5|rexCard,2]\n" + k + "numberOfRewards = 2\n" + k +
            "canContainBuilding = false\n";
  }
  return text;
}

struct World : PopupViewWorld {
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(Balance()), "fuzz"};
  economy::testing::FakeLevel level;
};

std::vector<uint8_t> Saved(economy::DailyBonusManager& manager) {
  return SaveGameSerialization::ToBytes(*manager.Serialize().InternalDictionary());
}

void Run(World& w, const StorageDictionary& node) {
  app::PopupManager popupManager(w.intermediary);
  StorageDictionary statsNode;
  economy::GameStats stats(statsNode, economy::CurrencyAnalyticsSettings{}, economy::CardRecords::From(w.properties));
  economy::DailyBonusManager bonus(node, w.properties, w.level, popupManager, stats, w.runner);
  popups::testing::TestPopupModel model;
  model.Manager = &popupManager;
  model.DailyBonus = &bonus;
  model.Balance = &w.properties;

  host::GameObject& scene = host::GameObject::Create("Popups");
  host::Camera& camera = host::GameObject::Create("UICamera", &scene).Add<host::Camera>();
  auto& view = scene.Add<popups::PopupManagerView>();
  view._modalBackground = &host::Instantiate(popups::ModalBackground::SceneTemplate(), &scene);
  view._popupTemplates = {views::DailyBonusPopup::Template()};
  if (!popupManager.IsPopupRequested<app::DailyBonusPopupRequest>()) bonus.OpenPopup();
  const std::vector<uint8_t> before = Saved(bonus);
  view.Initialize(popupManager, model, popups::PopupViewModel(&camera, nullptr, nullptr));
  w.host.Step();

  auto* popup = dynamic_cast<views::DailyBonusPopup*>(view.TopPopup());
  if (popup != nullptr) {
    for (const auto& pin : popup->_milestoneBar->Pins()) {
      if (pin && pin->gameObject().activeInHierarchy()) host::Click(pin->gameObject());
      w.host.Step();
    }
    w.host.Run(4);
    if (Saved(bonus) != before) std::abort();
    for (int press = 0; press < 3 && popup->IsOpen(); ++press) {
      popup->OnCollectClicked();
      w.host.Step();
    }
  }
  popupManager.CloseAllOpenPopups(true);
  host::DestroyNow(scene);
  w.host.Step();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = LastingWorld<World>();

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  host::LogCapture logs;
  Run(world, StorageDictionary(root));
  if (logs.Count(host::LogLevel::Exception) != 0) std::abort();
  app::TelemetryRecorder::Default().Clear();
  return 0;
}
