// Opens the get-more popup over an arbitrary request, with deal, card and animal records and the
// player's balance from outside input, presses every button of every item and both add buttons,
// then closes it. A building offer is priced by a buildings manager over no copies, with no island
// open, so its purchase buys nothing. The input is lines: a currency name (or a building's base
// key), the amount needed for its next level (negative: no buildings manager), an open reason, the
// kind of data (0 currency deals, 1 that building or the first, 2 none), the player's balance as a currency list,
// and from then on balance text added to the minimal balance (a balance that does not build is
// dropped). Nothing may throw or log an exception; the balance changes only through trades (spent
// and earned with the reason CurrencyDeal), never goes below 0, and once closed the popup holds no
// item and its flyer target is off.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/get_more_popup_request.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/properties/properties_parser.h"
#include "app/properties/property_errors.h"
#include "app/telemetry/telemetry.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "host/testing/pointer_actions.h"
#include "island/buildings_manager.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/economy/get_more_popup.h"
#include "popup_view_world.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"
// Doubles shared with the tests.
#include "../tests/popups/test_popup_model.h"

namespace views = fernwake::views;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace popups = fernwake::popups;

namespace {

struct World : PopupViewWorld {
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
};

struct FuzzCards final : fernwake::ui::ICardsManager {
  int32_t NewCards() const override { return 0; }
};

struct FuzzNoCopies final : fernwake::island::IIslandBuildingCounts, fernwake::island::IBuildingWarehouseCounts {
  int32_t GetTotalBuildingCount(std::string_view) const override { return 0; }
  int32_t GetObtainedBuildingCount(std::string_view, foundation::BuildingObtainSource) const override { return 0; }
  int32_t GetBuildingCount(std::string_view) const override { return 0; }
};

// The next line of the input, consumed.
std::string_view NextLine(std::string_view& text) {
  const size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  return line;
}

int64_t ParseInt(std::string_view text) {
  int64_t value = 0;
  std::string error;
  return app::PropertiesParser::TryParse<int64_t>(text, value, error) ? value : 0;
}

std::unique_ptr<app::Properties> BuildBalance(std::string_view extra) {
  try {
    return std::make_unique<app::Properties>(
        app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText() + std::string(extra)),
        "fuzz");
  } catch (const app::PropertyError&) {
    return nullptr;
  }
}

void Run(World& w, std::string_view text) {
  const std::string currency(NextLine(text));
  const int64_t needed = ParseInt(NextLine(text));
  const auto reason = static_cast<app::GetMorePopupRequest::OpenReason>(ParseInt(NextLine(text)) % 8);
  const int64_t kind = ParseInt(NextLine(text));
  std::vector<app::Currency> balance;
  std::string error;
  if (!app::PropertiesParser::TryParseList<app::Currency>(NextLine(text), balance, error)) balance.clear();
  std::unique_ptr<app::Properties> properties = BuildBalance(text);
  if (!properties) return;

  app::PopupManager popupManager(w.intermediary);
  app::GameEventSequenceManager steps{fernwake::persistence::StorageDictionary{}, w.timing,
                                      app::GameEventSequenceProperties{10, 3}, w.runner, "FUZZ"};
  economy::GameStats stats(fernwake::persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(*properties));
  economy::GameState state(fernwake::persistence::StorageDictionary{}, properties->MultiplierProperties(),
                           popupManager, w.runner, properties->GameStateProperties(), steps, stats,
                           properties->BalanceCurrencies());
  for (const app::Currency& c : balance) {
    if (c.Value() > 0) state.EarnCurrencies(c, foundation::CurrenciesEarnedReason::CheatMenu);
  }
  FuzzCards cards;
  FuzzNoCopies noCopies;
  fernwake::island::BuildingsManager buildings(fernwake::persistence::StorageDictionary{}, state, noCopies, noCopies,
                                               *properties);
  popups::testing::TestPopupModel model;
  model.Manager = &popupManager;
  model.Balance = properties.get();
  model.Game = &state;
  model.GameTiming = &w.timing;
  // An odd amount runs without the cards subsystem.
  model.Cards = needed % 2 == 0 ? &cards : nullptr;
  // A negative amount runs without the buildings manager.
  model.Buildings = needed < 0 ? nullptr : &buildings;

  bool foreignChange = false;
  host::EventSubscription<const app::Currencies&, foundation::CurrenciesEarnedReason> earned(
      state.CurrenciesEarnedEvent, [&](const app::Currencies&, foundation::CurrenciesEarnedReason r) {
        if (r != foundation::CurrenciesEarnedReason::CurrencyDeal) foreignChange = true;
      });

  host::GameObject& scene = host::GameObject::Create("Scene");
  host::Camera& camera = host::GameObject::Create("UICamera", &scene).Add<host::Camera>();
  auto& view = scene.Add<popups::PopupManagerView>();
  view._modalBackground = &host::Instantiate(popups::ModalBackground::SceneTemplate(), &scene);
  view._popupTemplates = {views::GetMorePopup::Template()};
  view.Initialize(popupManager, model, popups::PopupViewModel(&camera, nullptr, nullptr));

  std::shared_ptr<const app::IGetMoreData> data;
  if (kind == 0) data = std::make_shared<app::CurrencyDealsRequestData>(currency, needed);
  if (kind == 1) {
    // The building the currency line names, else the first.
    const auto& all = properties->BuildingPropertiesList().AllBuildings();
    const app::TARNBuildingProperties* named = properties->BuildingPropertiesList().GetBuildingProperties(currency);
    data = std::make_shared<app::BuildingRequestData>(named != nullptr ? named : all.empty() ? nullptr : all.front());
  }
  popupManager.RequestSinglePopup(std::make_shared<app::GetMorePopupRequest>(data, reason));
  w.host.Step();
  auto* popup = dynamic_cast<views::GetMorePopup*>(view.GetPopup(views::GetMorePopup::Type));
  if (popup != nullptr) {
    for (views::GetMoreItemView* item : popup->ShownItems()) {
      if (!popup->IsOpen()) break;
      for (auto* button : {item->_costCurrencyTradeButton.get(), item->_costCardCurrencyTradeButton.get()}) {
        if (button != nullptr && button->gameObject().activeInHierarchy()) host::Click(button->gameObject());
      }
      w.host.Step();
    }
    for (views::BuildingItemView* item : popup->ShownBuildingItems()) {
      if (!popup->IsOpen()) break;
      if (auto* button = item->_purchaseButton.get(); button != nullptr && button->gameObject().activeInHierarchy()) {
        host::Click(button->gameObject());
      }
      w.host.Step();
    }
    if (popup->IsOpen()) {
      popup->OnAddCashClicked();
      popup->OnAddGoldClicked();
    }
  }
  for (int frame = 0; frame < 50 && popupManager.IsShowingPopup(); ++frame) {
    if (auto top = popupManager.TopPopupRequest()) popupManager.ClosePopup(top, true);
    w.host.Step();
  }
  if (popup != nullptr) {
    if (popup->IsOpen() || !popup->ShownItems().empty() || !popup->ShownBuildingItems().empty() ||
        popup->_currencyAnimationTargetFinder->IsActive())
      std::abort();
  }
  if (foreignChange) std::abort();
  const app::Currencies now = state.Balance();
  now.ProcessCurrencies([](const app::Currency& c) {
    if (c.Value() < 0) std::abort();
  });
  host::DestroyNow(scene);
  w.host.Step();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = LastingWorld<World>();
  host::LogCapture logs;
  Run(world, std::string_view(reinterpret_cast<const char*>(data), size));
  if (logs.Count(host::LogLevel::Exception) != 0) std::abort();
  fernwake::app::TelemetryRecorder::Default().Clear();
  return 0;
}
