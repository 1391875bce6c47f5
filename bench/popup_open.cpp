// Opening a popup-sized view through the popup manager view: a template of 200 objects with 100
// texts (a title, 49 rows of an icon, a label and a value, a footer) on the standard popup frame.
// First open: the view is made from its template, initialised, opened and laid out in its first
// canvas update; the target is under 2 ms. Opened again (the view exists and was closed): open and
// canvas update; the target is under 0.5 ms.
//
// The daily bonus popup over a daily bonus in its first days, with ten milestones, on the shipped
// asset collections and English texts: opened for the first time (template, seven day cards, ten
// pins, first canvas update), target under 3 ms; opened again, under 1 ms.
//
// The receive-reward popup with a reward of 20 items (16 currencies and 4 buildings), on the same
// collections and texts: opened for the first time (template, 20 cards made and filled, first
// canvas update), target under 2 ms.
//
// The level-up popup at the shipped balance's busiest level (the most cards), on the same
// collections and texts: opened for the first time (template, the cards made and filled, first
// canvas update), target under 3 ms; opened again, under 1 ms.
//
// The generic message popup with three buttons, a building as its large image, a small icon and the
// gold bar, on the same collections and texts: opened for the first time (template, first canvas
// update), target under 2 ms; opened again, under 0.5 ms.
//
// The settings popup on the same collections and texts, with the device's settings and user:
// opened for the first time (template, content, tabs, first canvas update), target under 2 ms. The
// language popup with a row for every shipped culture: built (template, the rows made by the game
// scene's hand-over) and opened for the first time, target under 2 ms.
//
// The get-more popup on a deal of three options with three bars, on the same collections and
// texts, over a game state: opened for the first time (template, three pooled items, the bars,
// first canvas update), target under 2 ms; opened again (the items come from the pool), under
// 0.5 ms.
//
// The currency shop on the same collections and texts, over a shop of one combined deal and five
// default gold offers: opened for the first time on its gold tab (template, the deal and five
// offers from their pools, first canvas update), target under 2 ms; opened again (the tiles come
// from the pools), under 0.5 ms. The get-more-currency popup over a gold price 50 short, with three
// covering offers: the same, under 2 ms and 0.5 ms.
//
// The island popups on the same collections and texts: the build confirm popup placing a bench
// bought in the shop, and the photo popup with photo mode on, each opened for the first time and
// again, target under 1 ms each. A photo preview: the island camera drawn alone into a 1080 × 1920
// picture over a park of 1,200 tiles, reported (it needs the renderer; without one it is skipped).
//
// The content pack popup over a pack whose variant has 12 rewards (four decorations and eight
// currencies, two of them in large frames), on the same collections and texts: opened for the first
// time (template, the frames from their pools, first canvas update), target under 3 ms; opened
// again (the frames come from the pools), under 1 ms. The premium shop over four such packs: the
// same, to the same targets.
//
// The feed-mode bar with four buttons (three foods and Water) over the shipped balance and a game
// state, on the same collections and texts: opened for the first time (template, the buttons' unlock
// levels from the building records, their balances, first canvas update), target under 2 ms;
// opened again, under 0.5 ms.
//
// The buy-expansion popup open in the islands view over an island of three blocks in a row (the
// middle one open, four pieces of scenery on each outer one): selecting the other outer block, as a
// tap on its land does (the first block's colours and locks given back, the new locks, the three
// requirement rows, its 64 cells and its scenery coloured, the camera asked to move), target under
// 1 ms.
//
// The breeding option list over a park of 200 habitats, each with a son to breed, on the shipped
// balance: the selection popup opened for the first time (template, 200 options built and sorted,
// the first selected and its details shown, first canvas update), target under 3 ms; opened again
// (the options built anew), under 1 ms.
//
// The building popup on the shipped balance, collections and texts, over buildings of the shipped
// records off any island: a staffed vegetable store (its stat rows on two pages) opened for the
// first time (template, the details, first canvas update), target under 3 ms, and again, under
// 1 ms; the triceratops habitat with its family slots (those of the shipped record) the
// same, to the same targets; one balance change while the store's popup is open (the whole view
// rebuilt), target under 0.5 ms.
//
// The warehouse popup on the shipped balance, collections and texts, over a warehouse of 500 stored
// buildings (300 decorations of 20 keys, benches added to the shipped balance, and 200 habitats, all
// rewards): opened for the first time
// on its habitats (template, the elements of the 500 slots, the first canvas update), target under
// 3 ms. A scrolling host frame over its list of 200 habitats, one row of items recycled each frame
// (the views leaving go to the pool, those entering are bound), with its allocations counted
// (allocs_per_frame; the target is none).
//
// The story chapter popup over a chapter of three tasks whose running task has five quests, on the
// shipped balance, collections and texts, with the campaign running: opened for the first time
// (template, the task's reward, five quest rows, the chapter's reward bubble, first canvas update),
// target under 2 ms.
//
// The character dialogs' view of the game scene over a dialog manager, with the shipped character
// art and English texts: one line change of a dialog in the Bars mode whose lines alternate between
// its two characters in the full view (the continue tap, the dialog's next line, the view
// re-initialised with the new texts and both figures shown again), target under 0.3 ms, with its
// allocations counted (allocs_per_line: those of the three texts the line sets).

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <utility>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/get_more_popup_request.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "views/economy/get_more_popup.h"
#include "views/shop/content_pack_popup.h"
#include "views/shop/premium_shop_popup.h"
#include "app/popups/hud_popup_requests.h"
#include "views/habitats/feed_mode_popup.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/popups/settings_popup_requests.h"
#include "app/scenes/scene_loader.h"
#include "app/settings/settings.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "economy/dailybonus/daily_bonus_manager.h"
#include "views/app/language_select_popup.h"
#include "views/app/settings_popup.h"
#include "views/economy/daily_bonus_popup.h"
#include "views/economy/level_up_popups.h"
#include "host/storage/resources.h"
#include "views/economy/receive_reward_popup.h"
#include "economy/rewards/reward_distributor_view.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "app/tutorial/dialog_intermediary.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas_update.h"
#include "host/ui/font.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "popups/generic_popup.h"
#include "popups/popup.h"
#include "popups/popup_manager_view.h"
#include "popups/popup_model.h"
#include "popups/popup_template.h"
#include "app/sharing/host_native_sharing.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "host/render/sprite_renderer.h"
#include "island/requests/island_popup_requests.h"
#include "app/abtests/local_ab_test_manager.h"
#include "app/performance/performance_monitor.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/input/input_disable_request_handler.h"
#include "island/islands_manager.h"
#include "island/ports/store.h"
#include "views/island/build_confirm_popup.h"
#include "views/island/buy_expansion_popup.h"
#include "views/island/island_view_template.h"
#include "views/island/islands_manager_view.h"
#include "views/island/photo_mode.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "buildings/building_popup_request.h"
#include "buildings/facility_building.h"
#include "buildings/grid_tile_factory.h"
#include "habitats/habitat_building.h"
#include "habitats/habitat_building_maker.h"
#include "views/buildings/popup/tarn_building_popup.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"
// Doubles shared with the tests.
#include "../tests/economy/dailybonus/fake_player_level.h"
#include "../tests/popups/test_popup_model.h"
#include "../tests/ui/ports/recording_building_image.h"
#include "../tests/views/island/island_kit_views.h"
#include "../tests/views/island/island_popup_doubles.h"
#include "../tests/views/shop/currency_shop_fixture.h"
#include "views/shop/currency_iap_shop_popup.h"
#include "views/shop/get_more_currency_iap_popup.h"
#include "../tests/support/shipped_services.h"
#include "../tests/habitats/breeding/one_baby_park.h"
#include "buildings/modules/helicopter_manager.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "views/habitats/breeding/breeding_selection_popup.h"
#include "buildings/modes/gameplay_mode_manager.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "views/buildings/warehouse/building_warehouse_popup.h"

#include "app/device/user.h"
#include "host/ui/canvas.h"
#include "persistence/storage/storage_dictionary.h"
#include "app/profile/about_you_data.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "views/tutorials/dialog_manager_view.h"
#include "app/popups/feature_popup_requests.h"
#include "quests/story_chapters_manager.h"
#include "views/quests/story_chapter_popup.h"
#include "../tests/quests/shipped_quest_world.h"
#include "../tests/support/tutorial_managers.h"
#include "counting_allocator.h"
#include "scroll_frames.h"

#include "shipped_asset_store.h"

namespace {

using namespace fernwake;

class BenchPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type{"BenchPopup"};
  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return "bench"; }

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) override {}
};

class BenchRequest final : public app::PopupRequest {
 public:
  BenchRequest() : PopupRequest(BenchPopup::Type, false, true, false, false, true) {}
};

std::shared_ptr<host::Font> BenchFont() {
  static const std::shared_ptr<host::Font> font = host::Font::CreateInstalled("DejaVu Sans");
  return font;
}

host::Text& AddText(host::GameObject& parent, const std::string& name, const std::string& text) {
  host::GameObject& o = host::GameObject::Create(name, &parent);
  auto& label = o.Add<host::Text>();
  label.SetFont(BenchFont());
  label.SetFontSize(24);
  label.SetText(text);
  label.rectTransform().SetSizeDelta({300, 40});
  return label;
}

BenchPopup& BuildBenchPopup() {
  popups::PopupFrame frame = popups::BuildPopupFrame("BenchPopup");
  auto& popup = frame.root.Add<BenchPopup>();
  popups::AttachFrame(popup, frame);
  AddText(frame.panel, "Title", "Daily rewards");
  for (int r = 0; r < 49; ++r) {
    host::GameObject& row = host::GameObject::Create("Row", &frame.panel);
    host::RectTransform::Ensure(row).SetSizeDelta({800, 48});
    host::GameObject& icon = host::GameObject::Create("Icon", &row);
    icon.Add<host::Image>().rectTransform().SetSizeDelta({40, 40});
    AddText(row, "Label", "Reward " + std::to_string(r + 1));
    AddText(row, "Value", std::to_string(250 * (r + 1)) + " coins");
  }
  AddText(frame.panel, "Footer", "Come back tomorrow");
  return popup;
}

struct Scene {
  Scene() {
    host::EngineLog::SetEcho(false);
    model.Manager = &manager;
  }
  // Binds a fresh view, so the next request makes its popup from the template.
  popups::PopupManagerView& NewView(popups::PopupTemplate popupTemplate,
                                    economy::RewardDistributorView* rewardView = nullptr) {
    host::GameObject& object = host::GameObject::Create("Popups");
    auto& view = object.Add<popups::PopupManagerView>();
    view._popupTemplates = {std::move(popupTemplate)};
    view.Initialize(manager, model, popups::PopupViewModel(&camera, nullptr, rewardView));
    return view;
  }
  popups::PopupManagerView& NewView() { return NewView(popups::PopupTemplate::Of<BenchPopup>(&BuildBenchPopup)); }

  host::HeadlessHost fx;
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  app::DialogIntermediary dialogs;
  app::PopupManager manager{dialogs};
  popups::testing::TestPopupModel model;
};

// The shipped texts, in English, and the shipped collections, for the views that draw them.
void LoadShippedAssets(host::AssetStore& /*store*/, ui::UiAssetCollections& collections) {
  foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
  foundation::Localization::ResetForTesting();
  host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections.All());
}

// Times first opens: each round makes a fresh view and a request (untimed), then times the request
// and the canvas update that lays the popup out. `opened` checks the view untimed (false skips the
// rest of the run); then the popup closes, the view goes and a frame frees what was destroyed.
template <class NewView, class NewRequest, class Opened>
void TimeFirstOpens(benchmark::State& state, Scene& scene, NewView newView, NewRequest newRequest, Opened opened) {
  for (auto _ : state) {
    state.PauseTiming();
    popups::PopupManagerView& view = newView();
    auto request = newRequest();
    state.ResumeTiming();
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    if (!opened(view)) break;
    scene.manager.ClosePopup(request, true);
    host::DestroyNow(view.gameObject());
    scene.fx.Step();
    state.ResumeTiming();
  }
}

// Times opens of a view that exists: a first request opens and closes it untimed; then each round
// makes a request (untimed) and times the request and the canvas update, as above. With
// `stepAfterClose` a frame runs after every close, to free what the close destroyed.
template <class NewRequest, class Opened>
void TimeOpensAgain(benchmark::State& state, Scene& scene, popups::PopupManagerView& view, NewRequest newRequest,
                    Opened opened, bool stepAfterClose) {
  auto first = newRequest();
  scene.manager.RequestSinglePopup(first);
  host::CanvasUpdateRegistry::PerformUpdate();
  scene.manager.ClosePopup(first, true);
  if (stepAfterClose) scene.fx.Step();
  for (auto _ : state) {
    state.PauseTiming();
    auto request = newRequest();
    state.ResumeTiming();
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    if (!opened(view)) break;
    scene.manager.ClosePopup(request, true);
    if (stepAfterClose) scene.fx.Step();
    state.ResumeTiming();
  }
}

void BM_PopupFirstOpen(benchmark::State& state) {
  Scene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewView(); },
      [] { return std::make_shared<BenchRequest>(); },
      [&](popups::PopupManagerView& view) {
        popups::Popup* popup = view.TopPopup();
        if (popup == nullptr) {
          state.SkipWithError("the popup did not open");
          return false;
        }
        state.counters["objects"] =
            static_cast<double>(popup->gameObject().GetAllInChildren<host::Transform>(true).size());
        state.counters["texts"] = static_cast<double>(popup->gameObject().GetAllInChildren<host::Text>(true).size());
        return true;
      });
}
BENCHMARK(BM_PopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_PopupOpenAgain(benchmark::State& state) {
  Scene scene;
  popups::PopupManagerView& view = scene.NewView();
  auto first = std::make_shared<BenchRequest>();
  scene.manager.RequestSinglePopup(first);
  host::CanvasUpdateRegistry::PerformUpdate();
  scene.manager.ClosePopup(first, true);
  for (auto _ : state) {
    auto request = std::make_shared<BenchRequest>();
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    if (view.TopPopup() == nullptr) state.SkipWithError("the popup did not open");
    scene.manager.ClosePopup(request, true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PopupOpenAgain)->Unit(benchmark::kMicrosecond);

std::string DailyBonusBalance() {
  std::string text = fernwake::testing::WithoutKeys(
      fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "dailyBonus."),
      "featureFlags.dailyBonusEnabled");
  text += "featureFlags.dailyBonusEnabled = true\n"
          "dailyBonus.unlockLevel = 3\n"
          "dailyBonus.randomDailyRewards = [Cash,100|Gold,2|XP,10|BasicToken,1]\n"
          "dailyBonus.daySevenRewardTotal = 3\n";
  for (int day = 1; day <= 10; ++day) {
    const std::string k = "dailyBonus.m" + std::to_string(day) + ".";
    text += k + "type = dailyBonusMilestone\n" + k + "enabled = true\n" + k + "day = " + std::to_string(day * 3) + "\n" +
            k + "randomRewards = [Cash,500|Gold,5|XP,50]\n" + k + "numberOfRewards = 2\n" + k +
            "canContainBuilding = false\n";
  }
  return text;
}

struct DailyBonusScene : Scene {
  DailyBonusScene() {
    LoadShippedAssets(store, collections);
    model.DailyBonus = &bonus;
    model.Balance = &properties;
    // The popup the new daily bonus asked for is not the one measured.
    if (auto first = manager.TopPopupRequest()) manager.ClosePopup(first, true);
  }
  ~DailyBonusScene() { foundation::Localization::ResetForTesting(); }
  popups::PopupManagerView& NewBonusView() { return NewView(views::DailyBonusPopup::Template()); }
  bool Shown(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<views::DailyBonusPopup*>(view.TopPopup());
    if (popup == nullptr || popup->_milestoneBar->Pins().size() != 10) {
      state.SkipWithError("the daily bonus popup did not open with its pins");
      return false;
    }
    return true;
  }
  void CloseTop() {
    if (auto top = manager.TopPopupRequest()) manager.ClosePopup(top, true);
  }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(DailyBonusBalance()), "bench"};
  persistence::StorageDictionary statsNode;
  economy::GameStats stats{statsNode, economy::CurrencyAnalyticsSettings{}, economy::CardRecords::From(properties)};
  economy::testing::FakeLevel level;
  economy::DailyBonusManager bonus{persistence::StorageDictionary(), properties, level, manager, stats, runner};
};

void BM_DailyBonusPopupFirstOpen(benchmark::State& state) {
  DailyBonusScene scene;
  for (auto _ : state) {
    state.PauseTiming();
    popups::PopupManagerView& view = scene.NewBonusView();
    state.ResumeTiming();
    scene.bonus.OpenPopup();
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    if (!scene.Shown(view, state)) break;
    scene.CloseTop();
    host::DestroyNow(view.gameObject());
    scene.fx.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DailyBonusPopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_DailyBonusPopupOpenAgain(benchmark::State& state) {
  DailyBonusScene scene;
  popups::PopupManagerView& view = scene.NewBonusView();
  scene.bonus.OpenPopup();
  host::CanvasUpdateRegistry::PerformUpdate();
  scene.CloseTop();
  for (auto _ : state) {
    scene.bonus.OpenPopup();
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    if (!scene.Shown(view, state)) break;
    scene.CloseTop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DailyBonusPopupOpenAgain)->Unit(benchmark::kMicrosecond);

struct ReceiveRewardScene : Scene {
  ReceiveRewardScene() {
    LoadShippedAssets(store, collections);
    model.Balance = &properties;
  }
  ~ReceiveRewardScene() { foundation::Localization::ResetForTesting(); }

  static std::string Balance() {
    std::string text = fernwake::testing::MinimalBalanceText();
    for (const char* key : {"bench", "lamp", "bush", "sign"}) text += fernwake::testing::DecorationRecordText(key);
    return text;
  }
  app::Reward TwentyItems() const {
    std::vector<app::Currency> parts;
    for (const char* name : {"Cash", "Gold", "XP", "BasicToken", "ExploreToken", "WildToken", "FoodVegetables",
                             "FoodMeat", "FoodFish", "PurpleGem", "CardDust", "GreenGem", "OrangeGem", "Shovel", "Water",
                             "Ticket"}) {
      parts.emplace_back(name, 25);
    }
    std::vector<const app::TARNBuildingProperties*> buildings;
    for (const char* key : {"bench", "lamp", "bush", "sign"}) {
      buildings.push_back(properties.BuildingPropertiesList().GetBuildingProperties(key));
    }
    return app::Reward(app::Currencies(parts), buildings);
  }

  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(Balance()), "bench"};
  economy::RewardDistributorView& rewardView =
      host::GameObject::Create("RewardDistributorView").Add<economy::RewardDistributorView>();
};

void BM_ReceiveRewardPopupFirstOpen(benchmark::State& state) {
  ReceiveRewardScene scene;
  const app::Reward reward = scene.TwentyItems();
  TimeFirstOpens(
      state, scene,
      [&]() -> popups::PopupManagerView& { return scene.NewView(views::ReceiveRewardPopup::Template(), &scene.rewardView); },
      // Left to the requester to pay: the bench has no reward queue.
      [&] {
        return std::make_shared<app::ReceiveRewardPopupRequest>(reward, foundation::CurrenciesEarnedReason::DailyBonus,
                                                                foundation::WarehouseSource::Levelup, scene.properties,
                                                                false, nullptr, false);
      },
      [&](popups::PopupManagerView& view) {
        auto* popup = dynamic_cast<views::ReceiveRewardPopup*>(view.TopPopup());
        if (popup == nullptr || popup->_rewardsPopupScrollRect->Items().size() != 20) {
          state.SkipWithError("the receive-reward popup did not open with 20 cards");
          return false;
        }
        state.counters["objects"] =
            static_cast<double>(popup->gameObject().GetAllInChildren<host::Transform>(true).size());
        return true;
      });
}
BENCHMARK(BM_ReceiveRewardPopupFirstOpen)->Unit(benchmark::kMicrosecond);

struct GenericScene : ReceiveRewardScene {
  // The building image comes with the buildings; the bench draws through the tests' double.
  static popups::PopupTemplate Template() {
    return popups::PopupTemplate::Of<popups::GenericPopup>([]() -> popups::GenericPopup& {
      popups::GenericPopup& popup = popups::GenericPopup::Build();
      popups::GenericPopupImage& image = *popup._genericPopupImage;
      image._buildingImage = &image._buildingImageRoot->Add<ui::testing::RecordingBuildingImage>();
      return popup;
    });
  }
  popups::PopupManagerView& NewView() { return Scene::NewView(Template()); }
  std::shared_ptr<app::GenericPopupRequest> Request() const {
    auto request = std::make_shared<app::GenericPopupRequest>("bench_confirm", false);
    const auto icon = host::Sprite::Create(nullptr, host::Rect{0, 0, 64, 64}, {0.5f, 0.5f});
    request
        ->SetTexts(foundation::Localization::Literal("Place the bench?"),
                   foundation::Localization::Literal("It costs a little gold, and the visitors will love it."),
                   foundation::Localization::Literal("Decoration"), foundation::Localization::Literal("Cannot be undone"))
        .SetGreenButton(foundation::Localization::Literal("Place"), nullptr, [] {})
        .SetRedButton(foundation::Localization::Literal("Cancel"), nullptr, [] {})
        .SetGoldButton(foundation::Localization::Literal("Buy"), foundation::Localization::Literal("Instant"), [] {}, icon,
                       app::Currency("Gold", 25))
        .SetIcon(properties.BuildingPropertiesList().GetBuildingProperties("bench"), icon)
        .SetShowGoldCurrencyBar(true);
    return request;
  }
  bool Shown(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<popups::GenericPopup*>(view.TopPopup());
    if (popup == nullptr || !popup->_goldButton.IsShown() || !popup->_goldCurrencyBar->gameObject().activeSelf()) {
      state.SkipWithError("the generic popup did not open with its gold button and bar");
      return false;
    }
    return true;
  }
};

void BM_GenericPopupFirstOpen(benchmark::State& state) {
  GenericScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewView(); }, [&] { return scene.Request(); },
      [&](popups::PopupManagerView& view) {
        if (!scene.Shown(view, state)) return false;
        state.counters["objects"] =
            static_cast<double>(view.TopPopup()->gameObject().GetAllInChildren<host::Transform>(true).size());
        return true;
      });
}
BENCHMARK(BM_GenericPopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_GenericPopupOpenAgain(benchmark::State& state) {
  GenericScene scene;
  TimeOpensAgain(
      state, scene, scene.NewView(), [&] { return scene.Request(); },
      [&](popups::PopupManagerView& view) { return scene.Shown(view, state); }, false);
}
BENCHMARK(BM_GenericPopupOpenAgain)->Unit(benchmark::kMicrosecond);

// The shipped cultures and texts, the shipped collections, and the device's records.
struct SettingsScene : Scene {
  SettingsScene() {
    LoadShippedAssets(store, collections);
    settings = std::make_unique<app::Settings>(persistence::StorageDictionary());
    user = std::make_unique<app::User>(persistence::StorageDictionary());
    model.DeviceSettings = settings.get();
    model.DeviceUser = user.get();
  }
  ~SettingsScene() {
    user.reset();
    settings.reset();
    foundation::Localization::ResetForTesting();
  }
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  std::unique_ptr<app::Settings> settings;
  std::unique_ptr<app::User> user;
  app::SceneLoader& loader = host::GameObject::Create("GameSceneLoader").Add<app::GameSceneLoader>();
};

void BM_SettingsPopupFirstOpen(benchmark::State& state) {
  SettingsScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewView(views::SettingsPopup::Template()); },
      [] { return std::make_shared<app::SettingsPopupRequest>(); },
      [&](popups::PopupManagerView& view) {
        auto* popup = dynamic_cast<views::SettingsPopup*>(view.TopPopup());
        if (popup == nullptr || !popup->_settingsContainer->activeInHierarchy()) {
          state.SkipWithError("the settings popup did not open on its settings tab");
          return false;
        }
        state.counters["objects"] =
            static_cast<double>(popup->gameObject().GetAllInChildren<host::Transform>(true).size());
        return true;
      });
}
BENCHMARK(BM_SettingsPopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_LanguagePopupBuildAndFirstOpen(benchmark::State& state) {
  SettingsScene scene;
  const size_t cultures = foundation::Localization::AvailableCultures().size();
  for (auto _ : state) {
    state.PauseTiming();
    popups::PopupManagerView& view = scene.NewView(views::LanguageSelectPopup::Template());
    auto request = std::make_shared<app::LanguageSelectPopupRequest>();
    state.ResumeTiming();
    // As the game scene does: the view is made and handed the loader, then the request opens it.
    auto* popup = view.GetPopup<views::LanguageSelectPopup>();
    if (popup != nullptr) popup->Initialize(scene.loader);
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    if (popup == nullptr || !popup->IsOpen() || popup->LanguageSelectButtonViews().size() != cultures) {
      state.SkipWithError("the language popup did not open with a row per culture");
      break;
    }
    state.counters["rows"] = static_cast<double>(cultures);
    scene.manager.ClosePopup(request, true);
    host::DestroyNow(view.gameObject());
    scene.fx.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LanguagePopupBuildAndFirstOpen)->Unit(benchmark::kMicrosecond);

struct LevelUpScene : ReceiveRewardScene {
  LevelUpScene() {
    model.Balance = &shipped;
    // The busiest level: the one with the most cards.
    views::LevelUpPopup& probe = views::LevelUpPopup::Build();
    probe.Initialize(model, popups::PopupViewModel());
    size_t most = 0;
    for (int32_t level = 1; level <= shipped.GameStateProperties().MaxLevel(); ++level) {
      const views::LevelUpPopup::Unlocks unlocks = probe.ListUnlocks(level);
      const size_t cards = unlocks.newBuildings.size() + unlocks.newRoads.size() + unlocks.extraBuildings.size() +
                           unlocks.plazaBuildings.size();
      if (cards > most) {
        most = cards;
        busiestLevel = level;
      }
    }
    cardCount = most;
    host::DestroyNow(probe.gameObject());
  }
  static std::string ShippedBalance() {
    std::optional<std::string> text = host::Resources::LoadText(app::PropertiesFileParser::PropertiesFileName);
    if (!text) throw std::runtime_error("fern.objects.properties not found under " + host::Resources::Root());
    return *text;
  }
  popups::PopupManagerView& NewView() { return Scene::NewView(views::LevelUpPopup::Template()); }
  bool Shown(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<views::LevelUpPopup*>(view.TopPopup());
    if (popup == nullptr || popup->_levelUpPopupScrollRect->Items().size() != cardCount) {
      state.SkipWithError("the level-up popup did not open with the level's cards");
      return false;
    }
    state.counters["level"] = busiestLevel;
    state.counters["cards"] = static_cast<double>(cardCount);
    return true;
  }

  app::Properties shipped{app::PropertiesFileParser::ParsePropertyFileFormat(ShippedBalance()), "bench"};
  int32_t busiestLevel = 1;
  size_t cardCount = 0;
};

void BM_LevelUpPopupFirstOpen(benchmark::State& state) {
  LevelUpScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewView(); },
      [&] { return std::make_shared<app::LevelUpPopupRequest>(scene.busiestLevel); },
      [&](popups::PopupManagerView& view) { return scene.Shown(view, state); });
}
BENCHMARK(BM_LevelUpPopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_LevelUpPopupOpenAgain(benchmark::State& state) {
  LevelUpScene scene;
  // A frame after each close frees the cards it destroyed, as the frames between two level-ups do.
  TimeOpensAgain(
      state, scene, scene.NewView(), [&] { return std::make_shared<app::LevelUpPopupRequest>(scene.busiestLevel); },
      [&](popups::PopupManagerView& view) { return scene.Shown(view, state); }, true);
}
BENCHMARK(BM_LevelUpPopupOpenAgain)->Unit(benchmark::kMicrosecond);

struct GetMoreScene : ReceiveRewardScene {
  GetMoreScene() {
    model.Balance = &deals;
    model.Game = &gameState;
    gameState.EarnCurrencies(app::Currencies{{"Gold", 500}, {"Cash", 50000}}, foundation::CurrenciesEarnedReason::CheatMenu);
  }
  ~GetMoreScene() { model.Game = nullptr; }

  static std::string DealBalance() {
    return fernwake::testing::MinimalBalanceText() +
           fernwake::testing::CurrencyDealRecordText("ticketDeal", "Ticket",
                                                     {{"Gold,10", "Ticket,1"}, {"Cash,25000", "Ticket,1"},
                                                      {"CardDust,30", "Ticket,1"}});
  }
  popups::PopupManagerView& NewView() { return Scene::NewView(views::GetMorePopup::Template()); }
  static std::shared_ptr<app::GetMorePopupRequest> Request() {
    return std::make_shared<app::GetMorePopupRequest>(std::make_shared<app::CurrencyDealsRequestData>("Ticket", 0),
                                                      app::GetMorePopupRequest::OpenReason::GetMoreGenericCurrency);
  }
  bool Shown(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<views::GetMorePopup*>(view.TopPopup());
    size_t bars = 0;
    if (popup != nullptr) {
      for (const auto& bar : popup->_currencyBarsView->_staticCurrencyBarViews) bars += bar->gameObject().activeSelf();
    }
    if (popup == nullptr || popup->ShownItems().size() != 3 || bars != 3) {
      state.SkipWithError("the get-more popup did not open with three deals and three bars");
      return false;
    }
    return true;
  }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  app::Properties deals{app::PropertiesFileParser::ParsePropertyFileFormat(DealBalance()), "bench"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3},
                                      runner, "BENCH"};
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(deals)};
  economy::GameState gameState{persistence::StorageDictionary{}, deals.MultiplierProperties(), manager, runner,
                               deals.GameStateProperties(), steps, stats, deals.BalanceCurrencies()};
};

void BM_GetMorePopupFirstOpen(benchmark::State& state) {
  GetMoreScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewView(); }, [&] { return scene.Request(); },
      [&](popups::PopupManagerView& view) { return scene.Shown(view, state); });
}
BENCHMARK(BM_GetMorePopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_GetMorePopupOpenAgain(benchmark::State& state) {
  GetMoreScene scene;
  TimeOpensAgain(
      state, scene, scene.NewView(), [&] { return scene.Request(); },
      [&](popups::PopupManagerView& view) { return scene.Shown(view, state); }, false);
}
BENCHMARK(BM_GetMorePopupOpenAgain)->Unit(benchmark::kMicrosecond);

// One combined deal and five default gold offers.
struct CurrencyShopScene : ReceiveRewardScene {
  static std::string ShopBalance() {
    std::string text = fernwake::testing::MinimalBalanceText() +
                       "combiDealIaps.k.type = combiDealIap\ncombiDealIaps.k.identifier = combi_1\n"
                       "combiDealIaps.k.enabled = true\ncombiDealIaps.k.stringReference = keepers_bundle\n"
                       "combiDealIaps.k.combiDealVisualisationType = Chest\n";
    for (int i = 1; i <= 5; ++i) {
      text += views::testing::CurrencyShopOfferText("goldIaps", "g" + std::to_string(i), "gold_" + std::to_string(i),
                                                    true);
    }
    return text;
  }
  static std::string ShopProducts() {
    std::string text = "version = 1\n" + views::testing::CurrencyShopProductText(
                                              "combi", "shop", "2.99", "gold_value = 100\ncombi.cash_value = 5000",
                                              "game_product_name:combi_1");
    for (int i = 1; i <= 5; ++i) {
      const std::string n = std::to_string(i);
      text += views::testing::CurrencyShopProductText("g" + n, "shop", n + ".99",
                                                      "gold_value = " + std::to_string(60 * i * i),
                                                      "game_product_name:gold_" + n);
    }
    return text;
  }
  CurrencyShopScene() {
    model.Game = &gameState;
    model.CurrencyShop = &parts.shop;
  }
  ~CurrencyShopScene() {
    model.Game = nullptr;
    model.CurrencyShop = nullptr;
  }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  views::testing::CurrencyShopParts parts{manager, ShopBalance(), ShopProducts()};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3},
                                      runner, "BENCH"};
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(parts.properties)};
  economy::GameState gameState{persistence::StorageDictionary{}, parts.properties.MultiplierProperties(), manager,
                               runner, parts.properties.GameStateProperties(), steps, stats,
                               parts.properties.BalanceCurrencies()};
};

bool CurrencyShopShown(popups::PopupManagerView& view, benchmark::State& state) {
  auto* popup = dynamic_cast<views::CurrencyIAPShopPopup*>(view.TopPopup());
  const views::CurrencyIAPShopPopupContent* content = popup != nullptr ? popup->ActiveContent() : nullptr;
  if (content == nullptr || content->CombiDeals().size() != 1 || content->Items().size() != 5) {
    state.SkipWithError("the currency shop did not open with one deal and five offers");
    return false;
  }
  return true;
}

void BM_CurrencyShopPopupFirstOpen(benchmark::State& state) {
  CurrencyShopScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewView(views::CurrencyIAPShopPopup::Template()); },
      [] { return std::make_shared<app::CurrencyIAPShopPopupRequest>(foundation::CurrencyType::Gold); },
      [&](popups::PopupManagerView& view) { return CurrencyShopShown(view, state); });
}
BENCHMARK(BM_CurrencyShopPopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_CurrencyShopPopupOpenAgain(benchmark::State& state) {
  CurrencyShopScene scene;
  TimeOpensAgain(
      state, scene, scene.NewView(views::CurrencyIAPShopPopup::Template()),
      [] { return std::make_shared<app::CurrencyIAPShopPopupRequest>(foundation::CurrencyType::Gold); },
      [&](popups::PopupManagerView& view) { return CurrencyShopShown(view, state); }, false);
}
BENCHMARK(BM_CurrencyShopPopupOpenAgain)->Unit(benchmark::kMicrosecond);

// Short of 50 gold: the offers of 60, 240 and 540 cover it.
std::shared_ptr<app::GetMoreCurrencyIAPPopupRequest> ShortGoldRequest() {
  return std::make_shared<app::GetMoreCurrencyIAPPopupRequest>(app::Currencies{app::Currency("Gold", 50)},
                                                               [](bool, const auto&, const auto&) {});
}

bool GetMoreCurrencyShown(popups::PopupManagerView& view, benchmark::State& state) {
  auto* popup = dynamic_cast<views::GetMoreCurrencyIAPPopup*>(view.TopPopup());
  if (popup == nullptr || popup->ShownFrames().size() != 3) {
    state.SkipWithError("the get-more-currency popup did not open with three offers");
    return false;
  }
  return true;
}

void BM_GetMoreCurrencyPopupFirstOpen(benchmark::State& state) {
  CurrencyShopScene scene;
  TimeFirstOpens(
      state, scene,
      [&]() -> popups::PopupManagerView& { return scene.NewView(views::GetMoreCurrencyIAPPopup::Template()); },
      ShortGoldRequest, [&](popups::PopupManagerView& view) { return GetMoreCurrencyShown(view, state); });
}
BENCHMARK(BM_GetMoreCurrencyPopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_GetMoreCurrencyPopupOpenAgain(benchmark::State& state) {
  CurrencyShopScene scene;
  TimeOpensAgain(
      state, scene, scene.NewView(views::GetMoreCurrencyIAPPopup::Template()), ShortGoldRequest,
      [&](popups::PopupManagerView& view) { return GetMoreCurrencyShown(view, state); }, false);
}
BENCHMARK(BM_GetMoreCurrencyPopupOpenAgain)->Unit(benchmark::kMicrosecond);

// Four packs of one variant of 12 rewards each, all offered in the premium shop.
struct ContentPackScene : ReceiveRewardScene {
  static std::string PackBalance() {
    std::string text = Balance();
    for (int i = 1; i <= 4; ++i) {
      const std::string p = "pack" + std::to_string(i);
      text += p + ".type = contentPack\n" + p + ".contentPackEventType = MammothMania\n" + p +
              ".availableInPremiumShop = true\n" + p + ".isExclusive = false\n" + p + ".v.type = contentPackVariant\n" + p +
              ".v.currencyCost = Gold,100\n" + p + ".v.discountedCurrencyCost = Gold,80\n" + p +
              ".v.largeFramesAmount = 2\n" + p + ".v.buildings = [bench,lamp,bush,sign]\n" + p +
              ".v.currencies = [Cash,10,Gold,10,XP,10,BasicToken,1,ExploreToken,1,WildToken,1,CardDust,5,Ticket,1]\n";
    }
    return text;
  }
  ContentPackScene() { model.Balance = &packs; }
  ~ContentPackScene() { model.Balance = &properties; }

  app::Properties packs{app::PropertiesFileParser::ParsePropertyFileFormat(PackBalance()), "bench"};
};

std::shared_ptr<app::ContentPackPopupRequest> PackRequest(const ContentPackScene& scene) {
  return std::make_shared<app::ContentPackPopupRequest>(&scene.packs.ContentPacksProperties().ContentPacks().front());
}

bool ContentPackShown(popups::PopupManagerView& view, benchmark::State& state) {
  auto* popup = dynamic_cast<views::ContentPackPopup*>(view.TopPopup());
  if (popup == nullptr || popup->ShownFrames().size() != 12) {
    state.SkipWithError("the content pack popup did not open with 12 frames");
    return false;
  }
  return true;
}

bool PremiumShopShown(popups::PopupManagerView& view, benchmark::State& state) {
  auto* popup = dynamic_cast<views::PremiumShopPopup*>(view.TopPopup());
  if (popup == nullptr || !popup->_contentPacksView || popup->_contentPacksView->Items().size() != 4) {
    state.SkipWithError("the premium shop did not open with four packs");
    return false;
  }
  return true;
}

void BM_ContentPackPopupFirstOpen(benchmark::State& state) {
  ContentPackScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewView(views::ContentPackPopup::Template()); },
      [&] { return PackRequest(scene); }, [&](popups::PopupManagerView& view) { return ContentPackShown(view, state); });
}
BENCHMARK(BM_ContentPackPopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_ContentPackPopupOpenAgain(benchmark::State& state) {
  ContentPackScene scene;
  TimeOpensAgain(
      state, scene, scene.NewView(views::ContentPackPopup::Template()), [&] { return PackRequest(scene); },
      [&](popups::PopupManagerView& view) { return ContentPackShown(view, state); }, false);
}
BENCHMARK(BM_ContentPackPopupOpenAgain)->Unit(benchmark::kMicrosecond);

void BM_PremiumShopPopupFirstOpen(benchmark::State& state) {
  ContentPackScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewView(views::PremiumShopPopup::Template()); },
      [] { return std::make_shared<app::PremiumShopPopupRequest>(); },
      [&](popups::PopupManagerView& view) { return PremiumShopShown(view, state); });
}
BENCHMARK(BM_PremiumShopPopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_PremiumShopPopupOpenAgain(benchmark::State& state) {
  ContentPackScene scene;
  TimeOpensAgain(
      state, scene, scene.NewView(views::PremiumShopPopup::Template()),
      [] { return std::make_shared<app::PremiumShopPopupRequest>(); },
      [&](popups::PopupManagerView& view) { return PremiumShopShown(view, state); }, false);
}
BENCHMARK(BM_PremiumShopPopupOpenAgain)->Unit(benchmark::kMicrosecond);

// The feed-mode bar over the shipped balance: four buttons, each with its unlock level and balance.
struct FeedModeScene : Scene {
  FeedModeScene() {
    LoadShippedAssets(store, collections);
    model.Balance = &balance;
    model.Game = &gameState;
    gameState.EarnCurrencies(app::Currencies{{"FoodMeat", 40}, {"FoodVegetables", 3}, {"Water", 2}},
                             foundation::CurrenciesEarnedReason::CheatMenu);
  }
  ~FeedModeScene() { model.Game = nullptr; }

  static views::FeedModePopup& BuildFourButtons() {
    popups::PopupFrame frame = popups::BuildPopupFrame("FeedModePopup", {1000, 260});
    auto& popup = frame.root.Add<views::FeedModePopup>();
    popups::AttachFrame(popup, frame);
    views::NeedsPopup::BuildBar(popup, frame.root, frame.panel,
                                {foundation::CurrencyType::FoodVegetables, foundation::CurrencyType::FoodMeat,
                                 foundation::CurrencyType::FoodFish, foundation::CurrencyType::Water});
    return popup;
  }
  popups::PopupManagerView& NewView() {
    return Scene::NewView(popups::PopupTemplate::Of<views::FeedModePopup>(
        std::function<views::FeedModePopup&()>(&FeedModeScene::BuildFourButtons)));
  }
  static std::shared_ptr<app::FeedModePopupRequest> Request() { return std::make_shared<app::FeedModePopupRequest>(); }
  static bool Shown(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<views::FeedModePopup*>(view.TopPopup());
    if (popup == nullptr || popup->SortedButtons().size() != 4 || popup->SortedButtons()[0]->UnlockLevel() != 0) {
      state.SkipWithError("the feed-mode bar did not open with its four buttons in unlock order");
      return false;
    }
    return true;
  }

  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  app::Properties balance{
      app::PropertiesFileParser::ParsePropertyFileFormat(*host::Resources::LoadText("fern.objects.properties")), "bench"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3},
                                      runner, "BENCH"};
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(balance)};
  economy::GameState gameState{persistence::StorageDictionary{}, balance.MultiplierProperties(), manager, runner,
                               balance.GameStateProperties(), steps, stats, balance.BalanceCurrencies()};
};

void BM_FeedModePopupFirstOpen(benchmark::State& state) {
  FeedModeScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewView(); }, [&] { return scene.Request(); },
      [&](popups::PopupManagerView& view) { return scene.Shown(view, state); });
}
BENCHMARK(BM_FeedModePopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_FeedModePopupOpenAgain(benchmark::State& state) {
  FeedModeScene scene;
  TimeOpensAgain(
      state, scene, scene.NewView(), [&] { return scene.Request(); },
      [&](popups::PopupManagerView& view) { return scene.Shown(view, state); }, false);
}
BENCHMARK(BM_FeedModePopupOpenAgain)->Unit(benchmark::kMicrosecond);

}  // namespace

// The island popups: the shipped collections and texts, a balance with a bench, photo mode on over a
// share sheet that keeps nothing.
struct IslandPopupScene : Scene {
  class NoSharing final : public app::INativeSharing {
   public:
    host::Routine CreateAndShareScreenshotFromScreenRoutine(std::string, std::string) override {
      return []() -> host::Routine { co_return; }();
    }
    std::shared_ptr<host::Texture> CreateRenderTextureFromCamera(const host::Camera&) override { return nullptr; }
  };
  IslandPopupScene() {
    LoadShippedAssets(store, collections);
    app::NativeSharing::InstallFactory([] { return std::make_unique<NoSharing>(); });
    photoMode.Initialize(&manager, &properties.PhotoModeProperties(), nullptr);
  }
  ~IslandPopupScene() {
    app::NativeSharing::InstallFactory(nullptr);
    foundation::Localization::ResetForTesting();
  }
  popups::PopupManagerView& NewIslandView(popups::PopupTemplate popupTemplate) {
    host::GameObject& object = host::GameObject::Create("Popups");
    auto& view = object.Add<popups::PopupManagerView>();
    view._popupTemplates = {std::move(popupTemplate)};
    popups::PopupViewModel viewModel(&camera, nullptr, nullptr);
    viewModel.SetPhotoModeView(&photoMode);
    view.Initialize(manager, model, viewModel);
    return view;
  }
  static std::string Balance() {
    std::string text = fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench");
    const std::string off = "photoMode.isEnabled = false";
    text.replace(text.find(off), off.size(), "photoMode.isEnabled = true");
    return text;
  }
  std::shared_ptr<island::BuildConfirmPopupRequest> BuildRequest() {
    builder.busy = false;
    return std::make_shared<island::BuildConfirmPopupRequest>(
        builder,
        std::make_shared<views::testing::TestShopRequest>(*properties.BuildingPropertiesList().GetBuildingProperties("bench"),
                                                          app::Currency::CashCurrency(40)),
        false);
  }
  template <class P>
  static bool IsOpen(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<P*>(view.TopPopup());
    if (popup == nullptr || !popup->IsOpen()) {
      state.SkipWithError("the island popup did not open");
      return false;
    }
    return true;
  }

  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(Balance()), "bench"};
  views::testing::FakeBuildModeBuilder builder;
  views::PhotoModeView& photoMode = host::GameObject::Create("PhotoModeView").Add<views::PhotoModeView>();
};

void BM_BuildConfirmPopupFirstOpen(benchmark::State& state) {
  IslandPopupScene scene;
  TimeFirstOpens(
      state, scene,
      [&]() -> popups::PopupManagerView& {
        return scene.NewIslandView(popups::PopupTemplate::Of<views::BuildConfirmPopup>(&views::BuildConfirmPopup::Build));
      },
      [&] { return scene.BuildRequest(); },
      [&](popups::PopupManagerView& view) { return IslandPopupScene::IsOpen<views::BuildConfirmPopup>(view, state); });
}
BENCHMARK(BM_BuildConfirmPopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_BuildConfirmPopupOpenAgain(benchmark::State& state) {
  IslandPopupScene scene;
  popups::PopupManagerView& view =
      scene.NewIslandView(popups::PopupTemplate::Of<views::BuildConfirmPopup>(&views::BuildConfirmPopup::Build));
  TimeOpensAgain(
      state, scene, view, [&] { return scene.BuildRequest(); },
      [&](popups::PopupManagerView& v) { return IslandPopupScene::IsOpen<views::BuildConfirmPopup>(v, state); }, false);
}
BENCHMARK(BM_BuildConfirmPopupOpenAgain)->Unit(benchmark::kMicrosecond);

void BM_PhotoModePopupFirstOpen(benchmark::State& state) {
  IslandPopupScene scene;
  TimeFirstOpens(
      state, scene,
      [&]() -> popups::PopupManagerView& {
        return scene.NewIslandView(popups::PopupTemplate::Of<views::PhotoModePopup>(&views::PhotoModePopup::Build));
      },
      [] { return std::make_shared<island::PhotoModePopupRequest>(); },
      [&](popups::PopupManagerView& view) { return IslandPopupScene::IsOpen<views::PhotoModePopup>(view, state); });
}
BENCHMARK(BM_PhotoModePopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_PhotoModePopupOpenAgain(benchmark::State& state) {
  IslandPopupScene scene;
  popups::PopupManagerView& view =
      scene.NewIslandView(popups::PopupTemplate::Of<views::PhotoModePopup>(&views::PhotoModePopup::Build));
  TimeOpensAgain(
      state, scene, view, [] { return std::make_shared<island::PhotoModePopupRequest>(); },
      [&](popups::PopupManagerView& v) { return IslandPopupScene::IsOpen<views::PhotoModePopup>(v, state); }, false);
}
BENCHMARK(BM_PhotoModePopupOpenAgain)->Unit(benchmark::kMicrosecond);

// Three blocks of 8 × 8 grass in a row, the middle one open, the outer two buyable with four pieces
// of scenery each, in the islands view of the game scene's template; the buy popup's view bound
// with the islands view and the input switch.
struct BuyExpansionScene : Scene {
  BuyExpansionScene() {
    LoadShippedAssets(store, collections);
    host::Screen::Facts().width = 1080;
    host::Screen::Facts().height = 1920;
    fernwake::island::IslandServices services{properties, factory, gameState, stats, cranes, requirements, steps,
                                              manager,    timing,  runner,    nullptr, nullptr, nullptr, {}, {}};
    services.makeBuildingBuilder = [](fernwake::island::Island& i) {
      return std::make_unique<fernwake::island::testing::KitBuilder>(i);
    };
    services.random = [this] { return kCycle[randomAt++ % std::size(kCycle)]; };
    islands = std::make_unique<fernwake::island::IslandsManager>(
        gameRoot.GetStorageDict(fernwake::island::IslandsManager::StorageKey), gameRoot,
        std::vector<const fernwake::island::IslandSetup*>{&setup}, services, monitor);
    model.Game = &gameState;
    host::GameObject& popupsObject = host::GameObject::Create("Popups");
    popupView = &popupsObject.Add<popups::PopupManagerView>();
    popupView->_popupTemplates = {popups::PopupTemplate::Of<views::BuyExpansionPopup>(&views::BuyExpansionPopup::Build)};
    islandsView = &host::GameObject::Create("IslandsManagerView").Add<views::IslandsManagerView>();
    islandsView->_islandViewTemplate = &views::IslandViewTemplate();
    popups::PopupViewModel viewModel(&camera, nullptr, nullptr, &inputDisable);
    viewModel.SetIslandsManagerView(islandsView);
    popupView->Initialize(manager, model, viewModel);
    islandsView->Initialize(*islands, timing, &inputDisable, nullptr, manager, &camera, popupView, gameState, &objectViews);
    for (int i = 0; i < 60 && islandsView->IsLoading(); ++i) fx.Step();
  }
  ~BuyExpansionScene() {
    manager.CloseAllPopups(true);
    host::DestroyNow(islandsView->gameObject());
    islands.reset();
    foundation::Localization::ResetForTesting();
  }
  static std::string Balance() {
    return fernwake::testing::MinimalBalanceText() +
           "tree.type = scenery\ntree.blocksX = 1\ntree.blocksY = 1\ntree.surface = Grass\ntree.mirrorable = true\n";
  }
  static fernwake::island::IslandSetup Setup() {
    fernwake::island::IslandSetup::Fields f;
    f.Size = {24, 8};
    f.Tiles.assign(24 * 8, foundation::SurfaceType::Grass);
    f.IslandBounds = host::Bounds({400, -400, 0}, {6000, 6000, 0});
    f.Expansions = {{{0, 0}, false, false, 4, false}, {{1, 0}, true, false, 0, false}, {{2, 0}, false, false, 4, false}};
    return fernwake::island::IslandSetup(f);
  }
  fernwake::island::ExpansionBlock* Block(int column) const {
    fernwake::island::Island* island = islands->CurrentIsland();
    return island != nullptr ? island->Expansions().GetBlock(column, 0) : nullptr;
  }

  static constexpr float kCycle[] = {0.13f, 0.71f, 0.42f, 0.95f, 0.05f, 0.58f, 0.27f, 0.84f, 0.36f};
  size_t randomAt = 0;
  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(Balance()), "bench"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3},
                                      runner, "BENCH"};
  app::LocalAbTestManager abTests{persistence::StorageDictionary{}};
  fernwake::island::UninitializedIAPStore iapStore;
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(properties)};
  economy::GameState gameState{persistence::StorageDictionary{}, properties.MultiplierProperties(), manager, runner,
                               properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
  fernwake::island::CraneManager cranes{persistence::StorageDictionary{}, timing, manager, steps, abTests, properties,
                                        iapStore};
  fernwake::island::ExpansionRequirementManager requirements{persistence::StorageDictionary{},
                                                             properties.ExpansionRequirementProperties()};
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  fernwake::island::testing::KitFactory factory;
  fernwake::island::IslandSetup setup = Setup();
  persistence::StorageDictionary gameRoot;
  std::unique_ptr<fernwake::island::IslandsManager> islands;
  views::testing::KitObjectViews objectViews;
  fernwake::island::InputDisableRequestHandler& inputDisable =
      host::GameObject::Create("InputDisableRequestHandler").Add<fernwake::island::InputDisableRequestHandler>();
  popups::PopupManagerView* popupView = nullptr;
  views::IslandsManagerView* islandsView = nullptr;
};

void BM_BuyExpansionPopupSelectBlock(benchmark::State& state) {
  BuyExpansionScene scene;
  fernwake::island::ExpansionBlock* blocks[] = {scene.Block(0), scene.Block(2)};
  if (blocks[0] == nullptr || blocks[1] == nullptr || scene.islandsView->CurrentIslandView() == nullptr) {
    state.SkipWithError("the island did not load");
    return;
  }
  blocks[0]->OnPressed(nullptr);
  scene.fx.Step(5);
  auto* popup = dynamic_cast<views::BuyExpansionPopup*>(scene.popupView->TopPopup());
  if (popup == nullptr || !popup->IsOpen()) {
    state.SkipWithError("the buy popup did not open");
    return;
  }
  size_t next = 1;
  size_t scenery = 0;
  for (auto _ : state) {
    popup->SetSelectedExpansion(blocks[next]);
    next = 1 - next;
    scenery = popup->ExpansionScenery().size();
  }
  state.counters["scenery"] = static_cast<double>(scenery);
  if (scenery == 0) state.SkipWithError("no scenery was coloured");
}
BENCHMARK(BM_BuyExpansionPopupSelectBlock)->Unit(benchmark::kMicrosecond);

// One preview of the island camera at the phone's size, over 40 × 30 tiles of four colours.
void BM_PhotoPreviewRender(benchmark::State& state) {
  host::HeadlessHost fx;
  host::EngineLog::SetEcho(false);
  if (!host::FrameRenderer::Get().Available()) {
    state.SkipWithError(("no renderer here: " + host::FrameRenderer::Get().failure()).c_str());
    return;
  }
  host::Screen::Facts().width = 1080;
  host::Screen::Facts().height = 1920;
  auto& camera = host::GameObject::Create("IslandCamera").Add<host::Camera>();
  camera.orthographicSize = 9.6f;
  camera.gameObject().transform().SetPosition({0, 0, -10});
  const host::Color32 colours[] = {{90, 160, 70, 255}, {120, 180, 90, 255}, {200, 190, 140, 255}, {70, 120, 200, 255}};
  std::vector<std::shared_ptr<host::Sprite>> tiles;
  for (const host::Color32 colour : colours) {
    auto texture = std::make_shared<host::Texture>(50, 50);
    texture->SetPixels(std::vector<host::Color32>(2500, colour));
    texture->Apply();
    tiles.push_back(host::Sprite::Create(texture, {0, 0, 50, 50}, {0.5f, 0.5f}, 100));
  }
  for (int v = 0; v < 30; ++v) {
    for (int u = 0; u < 40; ++u) {
      auto& tile = host::GameObject::Create("Tile").Add<host::SpriteRendererComponent>();
      tile.sprite = tiles[static_cast<size_t>((u + v) % 4)];
      tile.gameObject().transform().SetPosition({(u - v) * 0.25f, (u + v) * 0.125f - 6.0f, 0});
    }
  }
  fx.Step();
  app::HostNativeSharing sharing("/nonexistent");
  for (auto _ : state) {
    std::shared_ptr<host::Texture> preview = sharing.CreateRenderTextureFromCamera(camera);
    if (!preview) {
      state.SkipWithError("the camera was not drawn");
      break;
    }
    benchmark::DoNotOptimize(preview);
  }
}
BENCHMARK(BM_PhotoPreviewRender)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the breeding option list

struct BreedingSelectionScene : Scene {
  static constexpr int HabitatCount = 200;

  BreedingSelectionScene() {
    gameState.EarnLevels(5);
    const app::HabitatBuildingProperties* record = nullptr;
    for (const auto* building : properties.BuildingPropertiesList().AllBuildings())
      if (building->BaseKey() == "triceratopsHabitat") record = dynamic_cast<const app::HabitatBuildingProperties*>(building);
    const app::AnimalProperties* species = nullptr;
    for (const auto& animal : properties.AllAnimalProperties())
      if (record != nullptr && animal.AnimalType() == record->AnimalType()) species = &animal;
    const app::HabitatBuildingLevelProperties* baby = nullptr;
    if (record != nullptr)
      for (const auto& level : record->LevelPropertiesList())
        if (level.AnimalAge() == foundation::AnimalAge::Baby && baby == nullptr) baby = &level;
    if (record == nullptr || species == nullptr || baby == nullptr) return;
    auto son = [&] {
      return std::make_unique<habitats::HabitatAnimalSlot>(persistence::StorageDictionary{}, timing, gameState, stats,
                                                           runner, helicopters, properties.GoldCostBucketsProperties(),
                                                           *record, *baby, *species, manager);
    };
    park.habitat.son = son();
    for (int i = 1; i < HabitatCount; ++i) {
      park.more.push_back(std::make_unique<habitats::testing::OneBabyHabitat>());
      park.more.back()->uid = "habitat-" + std::to_string(i);
      park.more.back()->son = son();
    }
    breeding = std::make_unique<habitats::BreedingManager>(
        persistence::StorageDictionary{}, properties.BreedingManagerProperties(), gameState, stats, &park, timing,
        properties.GoldCostBucketsProperties(), properties.AllAnimalProperties(), runner, nullptr);
    model.Breeding = breeding.get();
    model.Game = &gameState;
    model.Balance = &properties;
  }
  ~BreedingSelectionScene() { manager.CloseAllPopups(true); }
  std::shared_ptr<app::PopupRequest> NewRequest() {
    return std::make_shared<habitats::BreedingSelectionPopupRequest>(*breeding->BreedingSlots().front());
  }
  bool Shown(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<views::BreedingSelectionPopup*>(view.TopPopup());
    if (popup == nullptr || !popup->SelectedElement() || !popup->_optionsList->Elements() ||
        popup->_optionsList->Elements()->size() != HabitatCount) {
      state.SkipWithError("the selection popup did not open with its options");
      return false;
    }
    return true;
  }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(*host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3},
                                      runner, "BENCH"};
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(properties)};
  economy::GameState gameState{persistence::StorageDictionary{}, properties.MultiplierProperties(), manager, runner,
                               properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
  buildings::HelicopterManager helicopters{persistence::StorageDictionary{}, timing};
  habitats::testing::OneBabyPark park;
  std::unique_ptr<habitats::BreedingManager> breeding;
};

void BM_BreedingSelectionFirstOpen(benchmark::State& state) {
  BreedingSelectionScene scene;
  if (!scene.breeding) {
    state.SkipWithError("the shipped balance has no triceratops son");
    return;
  }
  TimeFirstOpens(
      state, scene,
      [&]() -> popups::PopupManagerView& { return scene.NewView(views::BreedingSelectionPopup::Template()); },
      [&] { return scene.NewRequest(); }, [&](popups::PopupManagerView& view) { return scene.Shown(view, state); });
}
BENCHMARK(BM_BreedingSelectionFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_BreedingSelectionOpenAgain(benchmark::State& state) {
  BreedingSelectionScene scene;
  if (!scene.breeding) {
    state.SkipWithError("the shipped balance has no triceratops son");
    return;
  }
  popups::PopupManagerView& view = scene.NewView(views::BreedingSelectionPopup::Template());
  TimeOpensAgain(
      state, scene, view, [&] { return scene.NewRequest(); },
      [&](popups::PopupManagerView& shown) { return scene.Shown(shown, state); }, false);
}
BENCHMARK(BM_BreedingSelectionOpenAgain)->Unit(benchmark::kMicrosecond);

// ---- the building popup

struct BuildingPopupScene : Scene {
  BuildingPopupScene() {
    LoadShippedAssets(store, collections);
    model.Game = &park.gameState;
    model.GameTiming = &park.timing;
    model.Balance = &park.properties;
    store_ = Make("vegetableStore");
    habitat = Make("triceratopsHabitat");
    if (auto* facility = dynamic_cast<buildings::FacilityBuilding*>(store_.get())) facility->EmployeesModule().AddEmployee();
  }
  ~BuildingPopupScene() { foundation::Localization::ResetForTesting(); }
  std::unique_ptr<buildings::TARNBuilding> Make(const std::string& key) {
    const app::TARNBuildingProperties* record = park.properties.BuildingPropertiesList().GetBuildingProperties(key);
    if (record == nullptr) throw std::runtime_error("no shipped record " + key);
    std::unique_ptr<island::IslandBuilding> made =
        factory.DeserializeBuilding({}, *record, {10, 10}, foundation::BuildingObtainSource::ShopPurchase);
    auto* building = dynamic_cast<buildings::TARNBuilding*>(made.get());
    if (building == nullptr) throw std::runtime_error("not a park building " + key);
    made.release();
    std::unique_ptr<buildings::TARNBuilding> owned(building);
    owned->InitializeState();
    owned->StartConstructing(true);
    owned->FinishConstruction();
    return owned;
  }
  std::shared_ptr<buildings::BuildingPopupRequest> Request(buildings::TARNBuilding& building) {
    return std::make_shared<buildings::BuildingPopupRequest>(building, building.Lifetime(), building.BuildingProperties(),
                                                             false);
  }
  popups::PopupManagerView& NewBuildingView() { return NewView(views::TARNBuildingPopup::Template()); }
  static bool Shown(popups::PopupManagerView& view, benchmark::State& state, bool habitatShown) {
    auto* popup = dynamic_cast<views::TARNBuildingPopup*>(view.TopPopup());
    if (popup == nullptr || popup->Building() == nullptr) {
      state.SkipWithError("the building popup did not open");
      return false;
    }
    if (habitatShown) {
      const auto& slots =
          popup->_habitatDetailsContainer->_familyMembersItemsView->_familyMembersContainer->Slots();
      state.counters["slots"] = static_cast<double>(slots.size());
    } else {
      state.counters["pages"] = static_cast<double>(popup->_facilityDetailsContainer->_statsContainer->PageCount());
    }
    return true;
  }

  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedParkServices park{fernwake::testing::ShippedRoutines::OnEngine, "BENCH"};
  habitats::HabitatBuildingMaker maker;
  buildings::GridTileFactory factory{park.dependencies, &maker};
  std::unique_ptr<buildings::TARNBuilding> store_;
  std::unique_ptr<buildings::TARNBuilding> habitat;
};

void BM_BuildingPopupFacilityFirstOpen(benchmark::State& state) {
  BuildingPopupScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewBuildingView(); },
      [&] { return scene.Request(*scene.store_); },
      [&](popups::PopupManagerView& view) { return BuildingPopupScene::Shown(view, state, false); });
}
BENCHMARK(BM_BuildingPopupFacilityFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_BuildingPopupFacilityOpenAgain(benchmark::State& state) {
  BuildingPopupScene scene;
  popups::PopupManagerView& view = scene.NewBuildingView();
  TimeOpensAgain(
      state, scene, view, [&] { return scene.Request(*scene.store_); },
      [&](popups::PopupManagerView& v) { return BuildingPopupScene::Shown(v, state, false); }, true);
}
BENCHMARK(BM_BuildingPopupFacilityOpenAgain)->Unit(benchmark::kMicrosecond);

void BM_BuildingPopupHabitatFirstOpen(benchmark::State& state) {
  BuildingPopupScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewBuildingView(); },
      [&] { return scene.Request(*scene.habitat); },
      [&](popups::PopupManagerView& view) { return BuildingPopupScene::Shown(view, state, true); });
}
BENCHMARK(BM_BuildingPopupHabitatFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_BuildingPopupHabitatOpenAgain(benchmark::State& state) {
  BuildingPopupScene scene;
  popups::PopupManagerView& view = scene.NewBuildingView();
  TimeOpensAgain(
      state, scene, view, [&] { return scene.Request(*scene.habitat); },
      [&](popups::PopupManagerView& v) { return BuildingPopupScene::Shown(v, state, true); }, true);
}
BENCHMARK(BM_BuildingPopupHabitatOpenAgain)->Unit(benchmark::kMicrosecond);

void BM_BuildingPopupBalanceChange(benchmark::State& state) {
  BuildingPopupScene scene;
  popups::PopupManagerView& view = scene.NewBuildingView();
  auto request = scene.Request(*scene.store_);
  scene.manager.RequestSinglePopup(request);
  host::CanvasUpdateRegistry::PerformUpdate();
  if (!BuildingPopupScene::Shown(view, state, false)) return;
  for (auto _ : state) {
    scene.park.gameState.EarnCurrencies(app::Currency("Cash", 1), foundation::CurrenciesEarnedReason::CheatMenu);
    host::CanvasUpdateRegistry::PerformUpdate();
  }
  scene.manager.ClosePopup(request, true);
}
BENCHMARK(BM_BuildingPopupBalanceChange)->Unit(benchmark::kMicrosecond);

// ---- the warehouse popup

struct WarehousePopupScene : Scene {
  static constexpr int DecorationKeys = 20;
  static constexpr int Decorations = 300;
  static constexpr int Others = 200;

  WarehousePopupScene() {
    LoadShippedAssets(store, collections);
    // The game scene's pools of picture parts, which the habitats' pictures draw from.
    views::GlobalObjectPools::Create();
    model.Game = &park.gameState;
    model.GameTiming = &park.timing;
    model.Balance = &park.properties;
    model.Warehouse = &warehouse;
    const app::BuildingPropertiesList& list = park.properties.BuildingPropertiesList();
    auto of = [&list](foundation::BuildingType type) {
      return list.GetAllBuildingProperties(
          [type](const app::TARNBuildingProperties& r) { return r.BuildingType() == type; });
    };
    const auto decorations = of(foundation::BuildingType::Decoration);
    const auto habitats = of(foundation::BuildingType::Habitat);
    if (decorations.size() < DecorationKeys || habitats.empty()) throw std::runtime_error("too few shipped records");
    for (int i = 0; i < Decorations; ++i) Add(*decorations[static_cast<size_t>(i % DecorationKeys)]);
    for (int i = 0; i < Others; ++i) Add(*habitats[static_cast<size_t>(i) % habitats.size()]);
  }
  ~WarehousePopupScene() {
    views::GlobalObjectPools::ResetForTesting();
    foundation::Localization::ResetForTesting();
    host::Resources::SetOverrideForTesting("fern.objects.properties", ShippedBalance());
  }
  static const std::string& ShippedBalance() {
    static const std::string text = host::Resources::LoadText("fern.objects.properties").value_or("");
    return text;
  }
  // The shipped balance has a few decorations: benches under 16 more keys make up the 20.
  static bool UseWarehouseBalance() {
    std::string text = ShippedBalance();
    for (int i = 0; i < DecorationKeys; ++i) {
      const std::string key = "warehouseBench" + std::to_string(i);
      text += "\n" + key + ".type = decoration\n" + key + ".blocksX = 1\n" + key + ".blocksY = 1\n" + key +
              ".surface = Grass\n" + key + ".constructionDurationSeconds = 0\n" + key +
              ".demolishDurationSeconds = 0\n" + key + ".stringReference = parkbench\n" + key +
              ".buildingRarity = Common\n" + key + ".availability = Shop\n" + key + ".decorationType = Bench\n";
    }
    host::Resources::SetOverrideForTesting("fern.objects.properties", text);
    return true;
  }
  void Add(const app::TARNBuildingProperties& record) {
    warehouse.AddBuilding(record, foundation::WarehouseSource::Levelup, foundation::BuildingObtainSource::Reward);
  }
  popups::PopupManagerView& NewWarehouseView() { return NewView(views::BuildingWarehousePopup::Template()); }
  static std::shared_ptr<app::BuildingWarehousePopupRequest> Request() {
    return std::make_shared<app::BuildingWarehousePopupRequest>(foundation::BuildingType::Habitat);
  }
  static views::BuildingWarehouseRecyclerScrollRect* Shown(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<views::BuildingWarehousePopup*>(view.TopPopup());
    views::BuildingWarehouseContent* content = popup != nullptr ? popup->ActiveContent() : nullptr;
    views::BuildingWarehouseRecyclerScrollRect* list = content != nullptr ? content->_list.get() : nullptr;
    if (list == nullptr || !list->HasElements()) {
      state.SkipWithError("the warehouse popup did not show its list");
      return nullptr;
    }
    state.counters["elements"] = static_cast<double>(list->Elements()->size());
    state.counters["shown"] = static_cast<double>(list->VisibleViewCount());
    return list;
  }

  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  bool balance = UseWarehouseBalance();
  fernwake::testing::ShippedParkServices park{fernwake::testing::ShippedRoutines::OnEngine, "BENCH"};
  habitats::HabitatBuildingMaker maker;
  buildings::GridTileFactory factory{park.dependencies, &maker};
  buildings::BuildingWarehouseManager warehouse{persistence::StorageDictionary{}, park.properties.BuildingPropertiesList(),
                                                factory};
};

void BM_WarehousePopupFirstOpen(benchmark::State& state) {
  WarehousePopupScene scene;
  TimeFirstOpens(
      state, scene, [&]() -> popups::PopupManagerView& { return scene.NewWarehouseView(); },
      [] { return WarehousePopupScene::Request(); },
      [&](popups::PopupManagerView& view) { return WarehousePopupScene::Shown(view, state) != nullptr; });
}
BENCHMARK(BM_WarehousePopupFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_WarehousePopupScrollFrame(benchmark::State& state) {
  WarehousePopupScene scene;
  popups::PopupManagerView& view = scene.NewWarehouseView();
  auto request = WarehousePopupScene::Request();
  scene.manager.RequestSinglePopup(request);
  host::CanvasUpdateRegistry::PerformUpdate();
  views::BuildingWarehouseRecyclerScrollRect* list = WarehousePopupScene::Shown(view, state);
  if (list == nullptr) return;
  // Rows 10 and 11 at the viewport's bottom in turn, each a host frame: the views the list takes
  // from its pool start in the frame, as in the game (without frames, the host would keep every
  // enable of a view that has not started yet for a start that never comes).
  bench::RunScrollFrames(state, *list, 10, &scene.fx);
  scene.manager.ClosePopup(request, true);
}
BENCHMARK(BM_WarehousePopupScrollFrame)->Unit(benchmark::kMicrosecond);

// ---- the story chapter popup ----

class BenchNoDialogs final : public quests::IDialogManager {
 public:
  void StartDialog(std::string_view, std::function<void()> onDialogFinished) override {
    if (onDialogFinished) onDialogFinished();
  }
};

// A chapter of three tasks; the first has five quests, none of them done.
std::string BenchStoryChapter() {
  std::string text =
      "storyChapters.b1.type = storyChapter\nstoryChapters.b1.enabled = true\n"
      "storyChapters.b1.titleStringReference = chapter_title\n"
      "storyChapters.b1.currencyRewards = [Gold,5,Cash,500,XP,40]\nstoryChapters.b1.giftBoxType = GreenBordeaux\n";
  for (int t = 1; t <= 3; ++t) {
    const std::string task = "storyChapters.b1.t" + std::to_string(t);
    text += task + ".type = storyChapterTask\n" + task + ".enabled = true\n" + task + ".taskGiver = Ilvena\n" + task +
            ".highlightStoryChapterButton = false\n" + task + ".descriptionStringReference = task_text\n" + task +
            ".endDialogIdentifier = none\n" + task + ".currencyRewards = [Cash,300,XP,20]\n";
    for (int q = 1; q <= (t == 1 ? 5 : 1); ++q) {
      const std::string quest = task + ".q" + std::to_string(q);
      text += quest + ".type = storyChapterTaskQuest\n" + quest + ".enabled = true\n" + quest +
              ".questType = FeedAnimals\n" + quest + ".target = " + std::to_string(10 * q) + "\n";
    }
  }
  return text;
}

void BM_StoryChapterPopupFirstOpen(benchmark::State& state) {
  Scene scene;
  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections(store);
  LoadShippedAssets(store, collections);
  quests::testing::ShippedQuestWorld world("BENCH");
  const std::unique_ptr<app::PropertyDictionary> balance =
      app::PropertiesFileParser::ParsePropertyFileFormat(BenchStoryChapter());
  app::StoryChaptersProperties story(static_cast<const app::IPropertyDictionaryRoot&>(*balance),
                                     world.properties.BuildingPropertiesList());
  BenchNoDialogs dialogs;
  fernwake::testing::FinishedTutorials introduction;
  quests::StoryChaptersManager manager(persistence::StorageDictionary{}, story, *world.factory, world.gameState,
                                       world.popups, world.properties, world.tutorials, dialogs);
  world.tutorials.SetTutorialManager(&introduction);
  scene.fx.Step(2);
  if (manager.ActiveChapter() == nullptr || manager.ActiveChapter()->ActiveTask() == nullptr) {
    state.SkipWithError("the chapter did not start");
    world.tutorials.SetTutorialManager(nullptr);
    return;
  }
  popups::testing::TestPopupModel model;
  model.Manager = &world.popups;
  model.Balance = &world.properties;
  model.StoryChapters = &manager;
  for (auto _ : state) {
    state.PauseTiming();
    host::GameObject& object = host::GameObject::Create("Popups");
    auto& view = object.Add<popups::PopupManagerView>();
    view._popupTemplates = {views::StoryChapterPopup::Template()};
    view.Initialize(world.popups, model, popups::PopupViewModel(&scene.camera, nullptr, nullptr));
    auto request = std::make_shared<app::StoryChapterPopupRequest>(true);
    state.ResumeTiming();
    world.popups.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    auto* popup = dynamic_cast<views::StoryChapterPopup*>(view.TopPopup());
    if (popup == nullptr || popup->_questsView->QuestItems().size() != 5) {
      state.SkipWithError("the story chapter popup did not open with five rows");
      break;
    }
    world.popups.ClosePopup(request, true);
    host::DestroyNow(object);
    scene.fx.Step();
    state.ResumeTiming();
  }
  world.popups.CloseAllPopups(true);
  world.tutorials.SetTutorialManager(nullptr);
}
BENCHMARK(BM_StoryChapterPopupFirstOpen)->Unit(benchmark::kMicrosecond);

// ---- a dialog line change ----

class BenchDialogs final : public tutorials::IDialogSettingsSource {
 public:
  std::shared_ptr<const tutorials::DialogSettings> FindDialogSettings(std::string_view id) const override {
    return id == "bench" ? settings : nullptr;
  }
  std::shared_ptr<const tutorials::DialogSettings> settings;
};

void BM_DialogLineChange(benchmark::State& state) {
  using tutorials::DialogLineSettings;
  Scene scene;
  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections(store);
  LoadShippedAssets(store, collections);
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{persistence::StorageDictionary(), timing,
                                      app::GameEventSequenceProperties{10, 1}, runner, "FRIEND"};
  app::User user{persistence::StorageDictionary()};
  app::AboutYouData aboutYou{persistence::StorageDictionary(), steps, user};
  app::TutorialIntermediary tutorialIntermediary{persistence::StorageDictionary()};
  BenchDialogs dialogs;
  std::vector<DialogLineSettings> lines;
  for (int i = 0; i < 400; ++i) {
    lines.emplace_back(tutorials::DialogCharacterData(foundation::DialogCharacterType::Ilvena),
                       tutorials::DialogCharacterData(foundation::DialogCharacterType::Veskar),
                       i % 2 == 0 ? DialogLineSettings::TalkingCharacterType::Main
                                  : DialogLineSettings::TalkingCharacterType::Extra,
                       tutorials::DialogVisualisationType::Full, i % 2 == 0 ? "dialog_welcome_2" : "dialog_food_1",
                       std::vector<tutorials::DialogParameterData>{}, "dialog_continue", false);
  }
  dialogs.settings = std::make_shared<const tutorials::DialogSettings>(
      tutorials::DialogSettings::DialogCinematicModeType::Bars, std::move(lines));
  tutorials::DialogManager manager(scene.manager, tutorialIntermediary, aboutYou, dialogs);
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  canvas.Add<host::Canvas>();
  island::InputDisableRequestHandler& input =
      host::GameObject::Create("InputDisableRequestHandler").Add<island::InputDisableRequestHandler>();
  views::DialogManagerView& view = views::DialogManagerView::Build(canvas);
  view.Initialize(manager, &input, nullptr, nullptr);
  size_t allocations = 0;
  int64_t changes = 0;
  for (auto _ : state) {
    if (!manager.HasActiveDialog() || manager.ActiveDialog()->CurrentDialogLine() == nullptr ||
        view.CurrentDialogView() == nullptr) {
      state.PauseTiming();
      manager.StartDialog("bench", nullptr);
      scene.fx.Step();
      state.ResumeTiming();
      if (view.CurrentDialogView() == nullptr) {
        state.SkipWithError("the dialog did not show");
        break;
      }
    }
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    view.CurrentDialogView()->OnContinueClicked();
    allocations += bench::g_allocations.load(std::memory_order_relaxed) - before;
    ++changes;
  }
  state.counters["allocs_per_line"] = changes > 0 ? static_cast<double>(allocations) / static_cast<double>(changes) : 0;
}
BENCHMARK(BM_DialogLineChange)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
