#pragma once
// The scene the island popups' tests run in: the popup fixture (frames of 0.1 s) with the shipped
// English texts and stand-in art, a balance root built from the smallest balance (the video
// speed-up flag on), the game state over it, and the island popups' templates, bound with a view
// model that carries the scene's input switch and, when given, the islands view and photo mode.

#include <gtest/gtest.h>

#include <cstddef>

#include <memory>
#include <stdexcept>
#include <string_view>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "economy/stats/stats_fixture.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/storage/resources.h"
#include "island/input/input_disable_request_handler.h"
#include "popups/generic_popup.h"
#include "popups/popup_fixture.h"
#include "support/minimal_balance.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "ui/text/vrn_text.h"
#include "views/island/island_popup_templates.h"

namespace fernwake::views::testing {

// A record with the keys every park building has.
inline std::string BuildingRecordText(const std::string& key, const std::string& type, const std::string& extra = {}) {
  const std::string k = key + ".";
  return k + "type = " + type + "\n" + k + "blocksX = 2\n" + k + "blocksY = 2\n" + k + "surface = Grass\n" + k +
         "constructionDurationSeconds = 0\n" + k + "demolishDurationSeconds = 0\n" + k + "stringReference = " + key +
         "\n" + k + "buildingRarity = Common\n" + k + "availability = Shop\n" + extra;
}

// The smallest balance, with the video speed-up and photo mode on, and with a decoration ("bench"), one that may not be demolished ("gate"), a
// habitat ("rexHabitat"), the breeding center ("nursery") and the movie theater ("cinema").
inline std::string IslandPopupBalance() {
  std::string text = fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
                     BuildingRecordText("gate", "decoration", "gate.destructible = false\n") +
                     fernwake::testing::SpeciesRecordText("rex", "TyrannosaurusRex", "Legendary") +
                     fernwake::testing::CardRecordText("rex", "TyrannosaurusRex") +
                     BuildingRecordText("rexHabitat", "habitat",
                                        "rexHabitat.animalType = TyrannosaurusRex\nrexHabitat.needsType = FoodMeat\n"
                                        "rexHabitat.speciesStringReference = rex\n"
                                        "rexHabitat.animalPrefabIdentifier = rex_prefab\n") +
                     BuildingRecordText("nursery", "breedingCenter") + BuildingRecordText("cinema", "movieTheater");
  for (const std::string flag : {"featureFlags.speedupWithVideoButtonEnabled", "photoMode.isEnabled"}) {
    const std::string off = flag + " = false";
    if (auto at = text.find(off); at != std::string::npos) text.replace(at, off.size(), flag + " = true");
  }
  return text;
}

class IslandPopupTest : public ::testing::Test {
 protected:
  IslandPopupTest() {
    host::Resources::ClearOverridesForTesting();
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    foundation::Localization::ResetForTesting();
    store.LoadFolder("Assets");
    collections = std::make_unique<ui::UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections->All());
    fx.model.Balance = &properties;
    fx.model.Game = &state;
    fx.ui.fx.logs.Clear();
  }
  ~IslandPopupTest() override {
    foundation::Localization::ResetForTesting();
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::nullopt);
  }

  // Binds the popup manager view with the island popups' templates, as the game scene does.
  void Bind(ui::IIslandsManagerView* islandsView = nullptr, ui::IPhotoModeView* photoMode = nullptr) {
    popups::PopupViewModel viewModel(&fx.uiCamera, &fx.hudRegionUpdater, &fx.rewardDistributorView, &inputDisable);
    viewModel.SetIslandsManagerView(islandsView);
    viewModel.SetPhotoModeView(photoMode);
    fx.view._popupTemplates = IslandPopupTemplates();
    // The confirmations and notices the island popups ask for.
    fx.view._popupTemplates.push_back(popups::GenericPopup::Template());
    fx.view.Initialize(fx.Manager(), fx.model, viewModel);
  }
  template <class P>
  P* View() const {
    auto it = fx.view.CreatedPopups().find(std::string(P::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<P*>(it->second.get());
  }
  // The text a label shows now.
  const app::TARNBuildingProperties& Record(std::string_view key) const {
    const app::TARNBuildingProperties* record = properties.BuildingPropertiesList().GetBuildingProperties(key);
    if (record == nullptr) throw std::invalid_argument("no record " + std::string(key));
    return *record;
  }
  static std::string Shown(const host::Ref<ui::VRNText>& text) { return text ? text->text() : "<none>"; }
  static bool Active(const host::Ref<host::GameObject>& object) { return object && object->activeSelf(); }
  host::LogCapture& Logs() { return fx.ui.fx.logs; }
  // Errors logged so far with exactly this text.
  size_t Errors(const std::string& text) const {
    size_t n = 0;
    for (const std::string& t : fx.ui.fx.logs.Texts(host::LogLevel::Error)) n += t == text ? 1 : 0;
    return n;
  }

  popups::testing::PopupFixture fx;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(IslandPopupBalance()), "test"};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, fx.ui.timing,
                                      app::GameEventSequenceProperties{10, 3}, runner, "FRIEND-1"};
  economy::CurrencyAnalyticsSettings analytics;
  economy::GameStats stats{persistence::StorageDictionary{}, analytics, economy::CardRecords::From(properties)};
  economy::GameState state{persistence::StorageDictionary{}, properties.MultiplierProperties(), fx.Manager(), runner,
                           properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
  host::GameObject& servicesObject = host::GameObject::Create("InputDisableRequestHandler");
  island::InputDisableRequestHandler& inputDisable = servicesObject.Add<island::InputDisableRequestHandler>();
};

}  // namespace fernwake::views::testing
