// Instancing a popup-sized template: 200 objects (a root, a footer, 18 panels of 10 widgets each)
// with two components each (a behaviour with lifecycle callbacks and a plain component) beside their
// transforms, built with no callbacks, attached under an active canvas and activated. The target
// is under 1 ms per popup.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/scenes/template.h"
#include "host/testing/headless_host.h"

namespace {

class Widget : public host::Behaviour {
 public:
  int events = 0;

 protected:
  void OnCreate() override { ++events; }
  void OnEnable() override { ++events; }
};

class Label : public host::Component {
 public:
  std::string text;
};

class Popup : public host::Behaviour {};

constexpr int kPanels = 18;
constexpr int kWidgetsPerPanel = 10;

Popup& BuildPopup() {
  host::GameObject& root = host::GameObject::Create("Popup");
  root.Add<Label>().text = "title";
  Popup& popup = root.Add<Popup>();
  for (int p = 0; p < kPanels; ++p) {
    host::GameObject& panel = host::GameObject::Create("Panel", &root);
    panel.transform().SetLocalPosition({0, static_cast<float>(p) * 40, 0});
    panel.Add<Widget>();
    panel.Add<Label>();
    for (int w = 0; w < kWidgetsPerPanel; ++w) {
      host::GameObject& widget = host::GameObject::Create("Widget", &panel);
      widget.Add<Widget>();
      widget.Add<Label>().text = "item";
    }
  }
  host::GameObject& footer = host::GameObject::Create("Footer", &root);
  footer.Add<Widget>();
  footer.Add<Label>();
  return popup;
}

void BM_InstantiatePopupTemplate(benchmark::State& state) {
  host::HeadlessHost fx;
  host::EngineLog::SetEcho(false);
  const host::Template<Popup> popupTemplate("Popup", BuildPopup);
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  size_t objects = 0;
  size_t components = 0;
  for (auto _ : state) {
    Popup& popup = host::Instantiate(popupTemplate, &canvas);
    benchmark::DoNotOptimize(&popup);
    state.PauseTiming();
    objects = fx.host.ObjectCount() - 1;
    components = popup.gameObject().GetAllInChildren<host::Component>().size() - objects;  // less the transforms
    host::DestroyNow(popup.gameObject());
    fx.Step();  // frees what was destroyed
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_InstantiatePopupTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
