// Opening a popup-sized view through the popup manager view: a template of 200 objects with 100
// texts (a title, 49 rows of an icon, a label and a value, a footer) on the standard popup frame.
// First open: the view is made from its template, initialised, opened and laid out in its first
// canvas update; the target is under 2 ms. Opened again (the view exists and was closed): open and
// canvas update; the target is under 0.5 ms.
//
// The receive-reward popup's first open with a reward of 20 items (16 currencies and 4 buildings):
// the view made from its shipped template, its 20 cards made and filled, and the first canvas
// update; the target is under 2 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "economy/popups/receive_reward_popup.h"
#include "economy/rewards/reward_distributor_view.h"
#include "app/tutorial/dialog_intermediary.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas_update.h"
#include "host/ui/font.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "popups/popup.h"
#include "popups/popup_manager_view.h"
#include "popups/popup_model.h"
#include "popups/popup_template.h"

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

class BenchModel final : public popups::PopupModel {
 public:
  explicit BenchModel(app::PopupManager& manager) : _manager(manager) {}
  app::PopupManager* GamePopupManager() override { return &_manager; }
  economy::DailyBonusManager* DailyBonusManager() override { return dailyBonus; }
  economy::StartingCurrenciesManager* StartingCurrenciesManager() override { return nullptr; }
  const app::Properties* Properties() override { return properties; }
  foundation::Timing* Timing() override { return nullptr; }
  const popups::ITutorialManagerCharacter* TutorialManager() override { return nullptr; }
  economy::RewardDistributor* RewardDistributor() override { return nullptr; }
  ui::VIPGameManager* VIPGameManager() override { return nullptr; }

  economy::DailyBonusManager* dailyBonus = nullptr;
  const app::Properties* properties = nullptr;

 private:
  app::PopupManager& _manager;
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
  Scene() { host::EngineLog::SetEcho(false); }
  // Binds a fresh view, so the next request makes its popup from the template.
  popups::PopupManagerView& NewView() {
    host::GameObject& object = host::GameObject::Create("Popups");
    auto& view = object.Add<popups::PopupManagerView>();
    view._popupTemplates = {popups::PopupTemplate::Of<BenchPopup>(&BuildBenchPopup)};
    view.Initialize(manager, model, popups::PopupViewModel(&camera, nullptr, nullptr));
    return view;
  }

  host::HeadlessHost fx;
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  app::DialogIntermediary dialogs;
  app::PopupManager manager{dialogs};
  BenchModel model{manager};
};

void BM_PopupFirstOpen(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    popups::PopupManagerView& view = scene.NewView();
    auto request = std::make_shared<BenchRequest>();
    state.ResumeTiming();
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    popups::Popup* popup = view.TopPopup();
    if (popup == nullptr) {
      state.SkipWithError("the popup did not open");
      break;
    }
    state.counters["objects"] = static_cast<double>(popup->gameObject().GetAllInChildren<host::Transform>(true).size());
    state.counters["texts"] = static_cast<double>(popup->gameObject().GetAllInChildren<host::Text>(true).size());
    scene.manager.ClosePopup(request, true);
    host::DestroyNow(view.gameObject());
    scene.fx.Step();  // frees what was destroyed
    state.ResumeTiming();
  }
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

void BM_ReceiveRewardPopupFirstOpen(benchmark::State& state) {
  Scene scene;
  // The shipped balance file.
  const std::optional<std::string> text = host::Resources::LoadText(app::PropertiesFileParser::PropertiesFileName);
  if (!text) {
    state.SkipWithError("the balance file was not found");
    return;
  }
  const app::Properties properties(app::PropertiesFileParser::ParsePropertyFileFormat(*text), "Resources");
  const auto all = properties.BuildingPropertiesList().AllBuildings();
  if (all.size() < 4) {
    state.SkipWithError("the balance holds fewer than 4 buildings");
    return;
  }
  const std::vector<const app::TARNBuildingProperties*> buildings(all.begin(), all.begin() + 4);
  std::vector<app::Currency> parts;
  for (const char* name : {"Cash", "Gold", "XP", "BasicToken", "ExploreToken", "WildToken", "FoodVegetables",
                           "FoodMeat", "FoodFish", "PurpleGem", "CardDust", "GreenGem", "OrangeGem", "Shovel", "Water",
                           "Ticket"}) {
    parts.emplace_back(name, 25);
  }
  const app::Reward reward(app::Currencies(parts), buildings);
  auto& rewardView = host::GameObject::Create("RewardDistributorView").Add<economy::RewardDistributorView>();
  for (auto _ : state) {
    state.PauseTiming();
    host::GameObject& object = host::GameObject::Create("Popups");
    auto& view = object.Add<popups::PopupManagerView>();
    view._popupTemplates = {economy::ReceiveRewardPopup::Template()};
    view.Initialize(scene.manager, scene.model, popups::PopupViewModel(&scene.camera, nullptr, &rewardView));
    auto request = std::make_shared<app::ReceiveRewardPopupRequest>(
        reward, foundation::CurrenciesEarnedReason::DailyBonus, foundation::WarehouseSource::Levelup, properties, false,
        nullptr, false);
    state.ResumeTiming();
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    auto* popup = dynamic_cast<economy::ReceiveRewardPopup*>(view.TopPopup());
    if (popup == nullptr || popup->_rewardsPopupScrollRect->Items().size() != 20) {
      state.SkipWithError("the popup did not open with 20 cards");
      break;
    }
    state.counters["objects"] = static_cast<double>(popup->gameObject().GetAllInChildren<host::Transform>(true).size());
    scene.manager.ClosePopup(request, true);
    host::DestroyNow(object);
    scene.fx.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReceiveRewardPopupFirstOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
