// Opening a popup-sized view through the popup manager view: a template of 200 objects with 100
// texts (a title, 49 rows of an icon, a label and a value, a footer) on the standard popup frame.
// First open: the view is made from its template, initialised, opened and laid out in its first
// canvas update; the target is under 2 ms. Opened again (the view exists and was closed): open and
// canvas update; the target is under 0.5 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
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

}  // namespace

BENCHMARK_MAIN();
