// The card-pack popup on the shipped balance, collections and texts, over a Wild pack of a
// legendary habitat, two decorations and seven currencies (three cards):
// - the open of the popup that exists (request, the cards dealt, first canvas update) without the
//   opening scene, which goes straight to the cards; and the open with the opening scene, up to
//   the frame that shows the pack in its first render texture. Target: under 5 ms.
// - one frame while the cards are dealt, and one frame of the overview. Target: under 0.2 ms each.
// - reopening for a second pack builds no views: the pools' counts after the second open are
//   reported (face-down cards, scrollable and currency views built) and must not grow.
// Run from the repository or with FERNWAKE_SOURCE_DIR set, so the shipped balance is found.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/popups/test_popup_model.h"
#include "app/popups/card_pack_popup_request.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "foundation/text/localization.h"
#include "host/assets/asset_store.h"
#include "host/core/log.h"
#include "host/scenes/scene_manager.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas_update.h"
#include "popups/popup_manager_view.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/cards/card_pack_opening_sequence.h"
#include "views/cards/card_pack_popup.h"

namespace {

using namespace fernwake;
using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::CardPackType;

struct Scene {
  Scene() {
    host::EngineLog::SetEcho(false);
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    foundation::Localization::ResetForTesting();
    store.LoadFolder("Assets");
    collections = std::make_unique<ui::UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections->All());
    model.Manager = &manager;
    model.Balance = &properties;
    host::GameObject& object = host::GameObject::Create("Popups");
    view = &object.Add<popups::PopupManagerView>();
    view->_popupTemplates = {views::CardPackPopup::Template()};
    view->Initialize(manager, model, popups::PopupViewModel(&camera, nullptr, nullptr));
  }
  const app::TARNBuildingProperties* First(BuildingType type, BuildingRarity rarity, size_t skip = 0) const {
    const auto found = properties.BuildingPropertiesList().GetAllBuildingProperties(
        [&](const app::TARNBuildingProperties& b) { return b.BuildingType() == type && b.BuildingRarity() == rarity; });
    return found.size() > skip ? found[skip] : nullptr;
  }
  std::shared_ptr<app::CardPackPopupRequest> Request() const {
    auto rewards = std::make_shared<cards::CardPackRewards>();
    rewards->CardPackType = CardPackType::Wild;
    app::Currencies currencies{{"Cash", 500}, {"Gold", 5}, {"BasicToken", 2}, {"Shovel", 1}};
    int cards = 0;
    for (const app::CardProperties& card : properties.AllCardProperties()) {
      if (cards++ == 3) break;
      currencies.SetValue(card.CurrencyName(), 1 + cards);
    }
    std::vector<const app::TARNBuildingProperties*> buildings;
    for (const auto* b : {First(BuildingType::Habitat, BuildingRarity::Legendary),
                          First(BuildingType::Decoration, BuildingRarity::Common),
                          First(BuildingType::Decoration, BuildingRarity::Common, 1)})
      if (b != nullptr) buildings.push_back(b);
    rewards->Reward = app::Reward(currencies, buildings);
    return std::make_shared<app::CardPackPopupRequest>(rewards);
  }
  views::CardPackPopup* Popup() const { return dynamic_cast<views::CardPackPopup*>(view->TopPopup()); }
  // Taps through the cards to the overview.
  bool ToOverview() {
    views::CardPackPopup* popup = Popup();
    if (popup == nullptr) return false;
    views::CardPackPopupCardsContent& cards = *popup->_cardsContent;
    for (int i = 0; i < 400 && popup->CurrentContent() != views::CardPackPopup::Content::Overview; ++i) {
      if (cards.State() == views::CardPackPopupCardsContent::CardsState::ShowingLastCard) {
        cards.OnContinueClicked();
      } else if (cards.CanFlipCard()) {
        cards.OnClicked();
      }
      fx.Step();
    }
    return popup->CurrentContent() == views::CardPackPopup::Content::Overview;
  }

  host::HeadlessHost fx{1.0f / 60};
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  app::Properties properties{app::PropertiesFileParser::Providers{}};
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  app::DialogIntermediary dialogs;
  app::PopupManager manager{dialogs};
  popups::testing::TestPopupModel model;
  popups::PopupManagerView* view = nullptr;
};

void BM_CardPackPopupOpen(benchmark::State& state) {
  Scene scene;
  auto first = scene.Request();
  scene.manager.RequestSinglePopup(first);
  host::CanvasUpdateRegistry::PerformUpdate();
  scene.manager.ClosePopup(first, true);
  scene.fx.Step();
  for (auto _ : state) {
    state.PauseTiming();
    auto request = scene.Request();
    state.ResumeTiming();
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    if (scene.Popup() == nullptr) {
      state.SkipWithError("the card-pack popup did not open");
      break;
    }
    scene.manager.ClosePopup(request, true);
    scene.fx.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CardPackPopupOpen)->Unit(benchmark::kMicrosecond);

// The open with the opening scene: the request, the first canvas update, and the frames until the
// scene has loaded beside the popup and shows the pack with its first render texture.
void BM_CardPackPopupOpenWithTheOpeningScene(benchmark::State& state) {
  Scene scene;
  host::SceneManager::Register(views::CardPackPopup::OpeningSequenceSceneName, views::BuildCardPackOpeningScene);
  for (auto _ : state) {
    state.PauseTiming();
    auto request = scene.Request();
    state.ResumeTiming();
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    views::CardPackPopup* popup = scene.Popup();
    for (int i = 0; i < 10 && popup != nullptr && popup->OpeningSequenceRenderer() == nullptr; ++i) scene.fx.Step();
    if (popup != nullptr && popup->OpeningSequenceRenderer() != nullptr) scene.fx.Step();
    state.PauseTiming();
    if (popup == nullptr || popup->OpeningSequenceRenderer() == nullptr ||
        popup->OpeningSequenceRenderer()->RenderTexture() == nullptr) {
      state.SkipWithError("the opening scene did not show the pack");
      break;
    }
    scene.manager.ClosePopup(request, true);
    scene.fx.Step(3);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CardPackPopupOpenWithTheOpeningScene)->Unit(benchmark::kMicrosecond);

void BM_CardPackPopupDealingFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    auto request = scene.Request();
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.ResumeTiming();
    scene.fx.Step();
    state.PauseTiming();
    scene.manager.ClosePopup(request, true);
    scene.fx.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CardPackPopupDealingFrame)->Unit(benchmark::kMicrosecond);

void BM_CardPackPopupOverviewFrame(benchmark::State& state) {
  Scene scene;
  scene.manager.RequestSinglePopup(scene.Request());
  if (!scene.ToOverview()) {
    state.SkipWithError("the overview never showed");
    return;
  }
  for (auto _ : state) scene.fx.Step();
}
BENCHMARK(BM_CardPackPopupOverviewFrame)->Unit(benchmark::kMicrosecond);

void BM_CardPackPopupReopenBuildsNoViews(benchmark::State& state) {
  Scene scene;
  const auto counts = [&scene] {
    views::CardPackPopup* popup = scene.Popup();
    return std::vector<size_t>{popup->_cardsContent->Pool().size(),
                               popup->_contentOverview->ScrollableViews().created,
                               popup->_contentOverview->CurrencyViews().created,
                               popup->_contentOverview->CardViews().created};
  };
  auto first = scene.Request();
  scene.manager.RequestSinglePopup(first);
  if (!scene.ToOverview()) {
    state.SkipWithError("the overview never showed");
    return;
  }
  const std::vector<size_t> built = counts();
  scene.manager.ClosePopup(first, true);
  scene.fx.Step();
  for (auto _ : state) {
    auto request = scene.Request();
    scene.manager.RequestSinglePopup(request);
    if (!scene.ToOverview() || counts() != built) {
      state.SkipWithError("reopening built new views");
      return;
    }
    scene.manager.ClosePopup(request, true);
    scene.fx.Step();
  }
  state.counters["face_down_cards"] = static_cast<double>(built[0]);
  state.counters["scrollable_views"] = static_cast<double>(built[1]);
  state.counters["currency_views"] = static_cast<double>(built[2]);
  state.counters["card_views"] = static_cast<double>(built[3]);
}
BENCHMARK(BM_CardPackPopupReopenBuildsNoViews)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
