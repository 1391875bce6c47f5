// One layout rebuild of a 500-node tree of nested groups: 20 columns of 4 rows of 5 cells, each
// group stacking its children with the base's start offset and placement calls, all dirty as after
// a resize of the root.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/layout_element.h"
#include "host/ui/layout_group.h"
#include "host/ui/layout_queue.h"
#include "host/ui/rect_transform.h"

namespace {

// Stacks children along one axis at their preferred sizes, aligned by the child alignment.
class StackGroup : public host::LayoutGroup {
 public:
  explicit StackGroup(int axis) : axis_(axis) {}

  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    Input(0);
  }
  void CalculateLayoutInputVertical() override { Input(1); }
  void SetLayoutHorizontal() override { Place(0); }
  void SetLayoutVertical() override { Place(1); }

 private:
  void Input(int axis) {
    float along = 0, across = 0;
    for (host::RectTransform* c : rectChildren()) {
      const float p = host::LayoutUtility::GetPreferredSize(*c, axis);
      along += p;
      across = std::max(across, p);
    }
    const float size = axis == axis_ ? along : across;
    SetLayoutInputForAxis(size, size, 0, axis);
  }
  void Place(int axis) {
    float pos = GetStartOffset(axis, GetTotalPreferredSize(axis));
    for (host::RectTransform* c : rectChildren()) {
      const float p = host::LayoutUtility::GetPreferredSize(*c, axis);
      if (axis == axis_) {
        SetChildAlongAxis(*c, axis, pos, p);
        pos += p;
      } else {
        SetChildAlongAxis(*c, axis, GetStartOffset(axis, p), p);
      }
    }
  }
  int axis_;
};

void BM_LayoutRebuildNestedGroups(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  canvas.Add<host::Canvas>();
  host::GameObject& root = host::GameObject::Create("Root", &canvas);
  auto& rootGroup = root.Add<StackGroup>(0);
  host::RectTransform::Ensure(root).SetSizeDelta({2000, 400});
  int nodes = 1;
  for (int col = 0; col < 20; ++col) {
    host::GameObject& column = host::GameObject::Create("Column", &root);
    column.Add<StackGroup>(1).SetChildAlignment(host::TextAnchor::MiddleCenter);
    ++nodes;
    for (int row = 0; row < 4; ++row) {
      host::GameObject& r = host::GameObject::Create("Row", &column);
      r.Add<StackGroup>(0).SetPadding({2, 2, 2, 2});
      ++nodes;
      for (int i = 0; i < 5; ++i) {
        host::GameObject& cell = host::GameObject::Create("Cell", &r);
        auto& le = cell.Add<host::LayoutElement>();
        le.SetPreferredWidth(static_cast<float>(10 + i));
        le.SetPreferredHeight(static_cast<float>(20 + row));
        ++nodes;
      }
    }
  }
  host::LayoutQueue::ForceRebuildLayoutImmediate(rootGroup.rectTransform());
  float width = 2000;
  for (auto _ : state) {
    // A new root size moves every child, so each rebuild places the whole tree again.
    width = width == 2000 ? 1900 : 2000;
    rootGroup.rectTransform().SetSizeDelta({width, 400});
    host::LayoutQueue::ForceRebuildLayoutImmediate(rootGroup.rectTransform());
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_LayoutRebuildNestedGroups)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
