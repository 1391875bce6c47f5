// The virtualised list's costs: laying out 10,000 elements in 3 columns, and a scroll step over
// them in which no view appears or disappears (which must not allocate).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "ui/recycler/recycler_scroll_rect.h"
#include "ui/recycler/recycler_scroll_rect_layout_utility.h"

#include "counting_allocator.h"

namespace {

using namespace fernwake::ui::recycler;

// An element whose size is fixed when it is made; both benchmarks feed the recycler with it.
struct Item final : IRecyclerElement {
  explicit Item(host::Vector2 size) : size(size) {}
  host::Vector2 Size() const override { return size; }
  host::Vector2 size;
};

// Widths run from 100 to 106 and heights from 80 to 84, and the pairs repeat after 35 items. Item
// 8, for example, is 101 by 83.
std::vector<std::shared_ptr<Item>> Items(int count) {
  std::vector<std::shared_ptr<Item>> items;
  items.reserve(static_cast<size_t>(count));
  // Mixed sizes, so columns and rows take their largest member.
  for (int i = 0; i < count; ++i) {
    items.push_back(
        std::make_shared<Item>(host::Vector2{100.0f + static_cast<float>(i % 7), 80.0f + static_cast<float>(i % 5)}));
  }
  return items;
}

// The items are made once outside the loop. The result lives inside the loop body, so the time
// covers building it and also destroying it.
void BM_CalculateLayout(benchmark::State& state) {
  const auto items = Items(10000);
  for (auto _ : state) {
    auto data = RecyclerScrollRectLayoutUtility<Item>::CalculateLayout(
        items, Enums::ScrollDirection::Vertical, Enums::LayoutDirection::LeftToRight, host::TextAnchor::UpperCenter, 3,
        {10, 10, 10, 10}, {8, 8}, host::TextAnchor::MiddleCenter, false);
    benchmark::DoNotOptimize(data);
  }
  state.counters["elements"] = 10000;
}
BENCHMARK(BM_CalculateLayout)->Unit(benchmark::kMicrosecond);

class Cell : public host::Behaviour {
 public:
  // Shares ownership of the element while the view shows it, and is null once the view is
  // deinitialised.
  std::shared_ptr<Item> bound;
};

class List final : public RecyclerScrollRect<Item, Cell> {
 public:
  using RecyclerScrollRect::RecyclerScrollRect;
  // Lets the benchmark set the scroll position directly, without any pointer input.
  void MoveContentTo(host::Vector2 position) { SetContentAnchoredPosition(position); }

 protected:
  // Binding copies a shared pointer, which raises a reference count but allocates nothing, so
  // these hooks add nothing to the allocation counter.
  void InitializeElementView(Cell& view, const std::shared_ptr<Item>& element) override { view.bound = element; }
  void DeinitializeElementView(Cell& view) override { view.bound = nullptr; }
};

void BM_ScrollStepWithoutViewChange(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  canvas.Add<host::Canvas>();
  host::GameObject& object = host::GameObject::Create("List", &canvas);
  host::RectTransform::Ensure(object).SetSizeDelta({340, 390});
  host::GameObject& contentObject = host::GameObject::Create("Content", &object);
  RecyclerScrollRectSettings<Cell> settings;
  settings.content = &host::RectTransform::Ensure(contentObject);
  settings.scrollDirection = Enums::ScrollDirection::Vertical;
  settings.layoutDirection = Enums::LayoutDirection::LeftToRight;
  settings.columns = 3;
  settings.spacing = {8, 8};
  settings.viewTemplate = host::Template<Cell>("Cell", []() -> Cell& {
    host::GameObject& cell = host::GameObject::Create("Cell");
    host::RectTransform::Ensure(cell);
    return cell.Add<Cell>();
  });
  // The settings are moved into the list and must not be read after this.
  List& list = object.Add<List>(std::move(settings));
  std::vector<std::shared_ptr<Item>> items;
  for (int i = 0; i < 10000; ++i) items.push_back(std::make_shared<Item>(host::Vector2{100, 80}));
  // Equal sizes keep the row pitch constant: 80 high plus 8 spacing is 88, and 10,000 elements in
  // 3 columns make 3,334 rows.
  list.Initialize(items);
  fx.Step();
  // Rows are 88 apart; 40 into row 50 no row edge is within a unit of the viewport's edges.
  const float y = 88.0f * 50 + 40;
  // Warm up both positions once.
  list.MoveContentTo({0, y - 1});
  list.MoveContentTo({0, y + 1});
  // Taken after the warm-up as the reference for the check below. At y = 4440 the viewport spans
  // 4440 to 4830; row 50 ends at 4480 and row 54 at 4832, so a unit either way keeps rows 50 to 54
  // in view.
  const size_t shown = list.VisibleViewCount();
  long steps = 0, made = 0;
  // Matches the last warm-up position, y + 1. The first step flips it to -1, so each step really
  // moves the content, by two units.
  float offset = 1;
  for (auto _ : state) {
    offset = -offset;
    // Only the step's own allocations count, not the benchmark loop's.
    const long before = bench::g_allocations.load(std::memory_order_relaxed);
    list.MoveContentTo({0, y + offset});
    made += bench::g_allocations.load(std::memory_order_relaxed) - before;
    ++steps;
  }
  // A different number of views means the steps did more than scroll, so the run is reported as an
  // error.
  if (list.VisibleViewCount() != shown) state.SkipWithError("a view changed");
  state.counters["elements"] = 10000;
  state.counters["views"] = static_cast<double>(shown);
  // Divided as doubles to keep fractions: one allocation in four steps would read 0.25.
  state.counters["allocs_per_step"] = static_cast<double>(made) / static_cast<double>(steps);
}
BENCHMARK(BM_ScrollStepWithoutViewChange)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
