// One drag event of the feed-mode bar over an island of 2,000 buildings: the finger's screen point
// through the island camera into the 2D colliders (one box per building, the views' own objects),
// the building view found, and the feeding decision on the hungry habitat under it (the whole
// missing meat asked for and spent, the habitat fed). Target: under 30 us. Between rounds (untimed)
// the habitat's needs start again and the meat is given back.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/input/colliders2d.h"
#include "host/render/camera.h"
#include "ui/ports/islands.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"
#include "../tests/views/habitats/needs_drag_world.h"

namespace {

using namespace fernwake::views::testing;

constexpr int kBuildings = 2000;
constexpr int kPerRow = 50;

// The islands view as the bars read it: the one island view shown.
class OneIslandView final : public fernwake::ui::IIslandsManagerView {
 public:
  explicit OneIslandView(fernwake::ui::IBaseIslandView& view) : _view(view) {}
  bool IsLoading() const override { return false; }
  void DisableCurrentIslandPointerInput() override {}
  fernwake::ui::IBaseIslandView* CurrentIslandView() const override { return &_view; }
  host::Event<fernwake::ui::IBaseIslandView*>& IslandChangedEvent() override { return _changed; }

 private:
  fernwake::ui::IBaseIslandView& _view;
  host::Event<fernwake::ui::IBaseIslandView*> _changed;
};

// A box collider under the view's object, as the building templates put it there.
void AddCollider(host::GameObject& root, host::Vector2 at) {
  root.transform().SetPosition({at.x, at.y, 0});
  host::GameObject& renderers = host::GameObject::Create("Renderers", &root);
  renderers.Add<host::BoxCollider2D>().SetSize({2.5f, 1.5f});
}

struct DragBench {
  DragBench() {
    cameraObject.transform().SetPosition({0, 0, -10});
    camera.orthographicSize = 120;
    cameraView.SetCameraToOperate(&camera);
    islandView._islandCameraOperatorView = &cameraView;
    game = std::make_unique<Drags>(&islands);
    // The game's own buildings stand in the middle of the lattice; the rest are bare views.
    for (int i = 0; i < kBuildings; ++i) {
      const host::Vector2 at{-75.0f + 3.0f * static_cast<float>(i % kPerRow), -60.0f + 3.0f * static_cast<float>(i / kPerRow)};
      host::GameObject* root = nullptr;
      if (i >= 1000 && i < 1000 + static_cast<int>(game->buildingViews.size())) {
        root = &game->buildingViews[static_cast<size_t>(i - 1000)]->gameObject();
      } else {
        root = &host::GameObject::Create("Building" + std::to_string(i));
        extra.push_back(root);
        root->Add<fernwake::views::TARNBuildingView>(fernwake::views::GridTileViewParts{},
                                                     fernwake::views::TARNBuildingViewParts{});
      }
      AddCollider(*root, at);
    }
    game->Show(true);
    for (const auto& button : game->feed->_needButtons)
      if (button->CurrencyType() == CurrencyType::FoodMeat) meat = button.get();
  }
  ~DragBench() {
    game.reset();
    for (host::GameObject* object : extra) host::DestroyNow(*object);
  }
  host::Vector2 ScreenOf(size_t building) {
    const host::Vector3 world = game->buildingViews[building]->gameObject().transform().position();
    const host::Vector3 screen = camera.WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }

  // The host first: everything below lives in its scene.
  DragWorld& world = TheDragWorld();
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  host::Camera& camera = cameraObject.Add<host::Camera>();
  fernwake::views::IslandCameraOperatorView& cameraView =
      host::GameObject::Create("IslandCameraOperatorView").Add<fernwake::views::IslandCameraOperatorView>();
  fernwake::views::BaseIslandView& islandView =
      host::GameObject::Create("IslandView").Add<fernwake::views::BaseIslandView>();
  OneIslandView islands{islandView};
  std::unique_ptr<Drags> game;
  std::vector<host::GameObject*> extra;
  fernwake::views::NeedButton* meat = nullptr;
};

void BM_FeedDragHitTestAndFeeding(benchmark::State& state) {
  host::LogCapture quiet;
  DragBench bench;
  // The first two buildings of the game are the meat pens (5 meat each).
  const host::Vector2 pens[] = {bench.ScreenOf(0), bench.ScreenOf(1)};
  habitats::HabitatBuilding* habitats[] = {bench.game->pens[0], bench.game->pens[1]};
  bench.game->gameState.EarnCurrencies(app::Currency("FoodMeat", 10), foundation::CurrenciesEarnedReason::CheatMenu);
  size_t round = 0;
  for (auto _ : state) {
    const size_t which = round++ % 2;
    fernwake::views::TARNBuildingView* view = bench.game->feed->FindBuildingView(pens[which]);
    bench.game->feed->HandleDragEvent(*bench.meat, view, true);
    state.PauseTiming();
    auto& needs = habitats[which]->HabitatNeedsModule();
    if (view != bench.game->buildingViews[which] || needs.CurrentNeeds() != needs.MaximumNeeds()) {
      state.SkipWithError("the drag did not find and feed the habitat under the finger");
      break;
    }
    needs.OnAppealCollected();
    bench.game->gameState.EarnCurrencies(app::Currency("FoodMeat", 5), foundation::CurrenciesEarnedReason::CheatMenu);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FeedDragHitTestAndFeeding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
