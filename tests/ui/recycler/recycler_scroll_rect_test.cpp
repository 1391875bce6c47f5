#include "ui/recycler/recycler_scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "host/core/log.h"
#include "host/loop/screen.h"
#include "ui/recycler/safe_area_recycler_scroll_rect.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::recycler {
namespace {

using host::GameObject;
using host::RectTransform;
using host::Vector2;
using testing::UiFixture;

struct ScrollItem final : IRecyclerElement {
  explicit ScrollItem(Vector2 size) : size(size) {}
  Vector2 Size() const override { return size; }
  Vector2 size;
};
using ScrollItemPtr = std::shared_ptr<ScrollItem>;

// An element view that remembers what it shows.
class Cell : public host::Behaviour {
 public:
  ScrollItemPtr bound;
  int binds = 0;
};

class List final : public RecyclerScrollRect<ScrollItem, Cell> {
 public:
  using RecyclerScrollRect::RecyclerScrollRect;
  int unbinds = 0;
  void MoveContentTo(Vector2 position) { SetContentAnchoredPosition(position); }

 protected:
  void InitializeElementView(Cell& view, const ScrollItemPtr& element) override {
    view.bound = element;
    ++view.binds;
  }
  void DeinitializeElementView(Cell& view) override {
    view.bound = nullptr;
    ++unbinds;
  }
};

std::vector<ScrollItemPtr> Items(int count, Vector2 size) {
  std::vector<ScrollItemPtr> items;
  for (int i = 0; i < count; ++i) items.push_back(std::make_shared<ScrollItem>(size));
  return items;
}

// A 300 × 200 list (its own rect is the viewport) scrolling vertically.
class RecyclerScrollRectTest : public ::testing::Test {
 protected:
  List& MakeList(RecyclerScrollRectSettings<Cell> settings = {}) {
    GameObject& object = ui.Element("List");
    RectTransform::Ensure(object).SetSizeDelta({300, 200});
    GameObject& contentObject = ui.Element("Content", &object);
    content = &RectTransform::Ensure(contentObject);
    settings.content = content;
    settings.scrollDirection = Enums::ScrollDirection::Vertical;
    settings.viewTemplate = host::Template<Cell>("Cell", []() -> Cell& {
      GameObject& cell = GameObject::Create("Cell");
      RectTransform::Ensure(cell);
      return cell.Add<Cell>();
    });
    return object.Add<List>(std::move(settings));
  }
  // The active children of the content, as the element index each shows.
  std::vector<int> ShownOrder(const std::vector<ScrollItemPtr>& items) const {
    std::vector<int> order;
    for (GameObject* child : content->gameObject().Children()) {
      if (!child->activeSelf()) continue;
      const ScrollItemPtr& bound = child->Get<Cell>()->bound;
      order.push_back(static_cast<int>(std::find(items.begin(), items.end(), bound) - items.begin()));
    }
    return order;
  }

  UiFixture ui;
  host::LogCapture log;
  RectTransform* content = nullptr;
};

TEST_F(RecyclerScrollRectTest, ShowsOnlyViewsThatOverlapTheViewport) {
  List& list = MakeList();
  const auto items = Items(10, {300, 50});
  list.Initialize(items);
  EXPECT_EQ(content->rect().size(), (Vector2{300, 500}));
  EXPECT_EQ(content->pivot(), (Vector2{0.5f, 1}));
  EXPECT_TRUE(list.ScrollingAllowed());
  EXPECT_TRUE(list.vertical);
  EXPECT_FALSE(list.horizontal);
  struct Step {
    float y;
    int first, last;
  } steps[] = {
      {0, 0, 3},     // element 4 only touches the bottom edge
      {25, 0, 4},
      {50, 1, 4},    // element 0 now only touches the top edge
      {300, 6, 9},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.y);
    list.MoveContentTo({0, s.y});
    EXPECT_EQ(list.VisibleViewCount(), static_cast<size_t>(s.last - s.first + 1));
    for (int i = 0; i < 10; ++i) {
      Cell* view = list.VisibleView(i);
      EXPECT_EQ(view != nullptr, i >= s.first && i <= s.last) << i;
      if (view == nullptr) continue;
      EXPECT_EQ(view->bound, items[static_cast<size_t>(i)]);
      const RectTransform& rect = RectTransform::Ensure(view->gameObject());
      EXPECT_EQ(rect.localPosition().y, -50.0f * static_cast<float>(i + 1)) << i;
      EXPECT_EQ(rect.rect().size(), (Vector2{300, 50}));
    }
    const std::vector<int> order = ShownOrder(items);
    EXPECT_EQ(order.size(), list.VisibleViewCount());
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  }
  // Never more views than were shown at once; hidden ones wait in the pool.
  EXPECT_EQ(list.VisibleViewCount() + list.PooledViewCount(), 5u);
}

TEST_F(RecyclerScrollRectTest, ReusesTheOldestPooledViewAndBindsItAgain) {
  List& list = MakeList();
  list.Initialize(Items(10, {300, 50}));
  Cell* first = list.VisibleView(0);
  list.MoveContentTo({0, 50});
  // Element 0 left and element 4 came in on its view.
  EXPECT_EQ(list.VisibleView(4), first);
  EXPECT_EQ(first->binds, 2);
  list.MoveContentTo({0, 0});
  Cell* fifth = list.VisibleView(0);
  EXPECT_NE(fifth, first);
  EXPECT_EQ(list.PooledViewCount(), 1u);
  list.MoveContentTo({0, 50});
  // Two parked (first, then fifth): the first parked is taken.
  EXPECT_EQ(list.VisibleView(4), first);
  EXPECT_EQ(list.PooledViewCount(), 1u);
}

TEST_F(RecyclerScrollRectTest, ContentAsLongAsTheViewportScrollsAndShorterIsAligned) {
  struct Case {
    const char* name;
    int count;
    float height;
    bool scrolls;
    Vector2 position;
  } cases[] = {
      {"exactly as long", 4, 50, true, {0, 0}},
      {"one unit shorter", 4, 49.75f, false, {0, -0.5f}},
      // Empty: 0 × 0 at the centre of the viewport.
      {"empty", 0, 50, false, {150, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    List& list = MakeList();
    list.Initialize(Items(c.count, {300, c.height}));
    EXPECT_EQ(list.ScrollingAllowed(), c.scrolls);
    EXPECT_EQ(list.vertical, c.scrolls);
    EXPECT_EQ(content->anchoredPosition(), c.position);
    // No room to scroll on the axis: the target is 0, never a division by zero.
    list.ScrollToElement(c.count - 1);
    EXPECT_FALSE(std::isnan(content->localPosition().y));
    EXPECT_EQ(list.VisibleViewCount(), static_cast<size_t>(c.count));
  }
}

TEST_F(RecyclerScrollRectTest, ScrollsToAnElementAtOnce) {
  List& list = MakeList();
  const auto items = Items(10, {300, 50});
  list.Initialize(items);
  Cell* last = list.ScrollToElement(items[9]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->bound, items[9]);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0, 1e-5);
  // Its lower-left corner is at the viewport's: rows 6 to 9 show.
  EXPECT_EQ(list.VisibleView(5), nullptr);
  // Not in the list: the first element.
  Cell* first = list.ScrollToElement(std::make_shared<ScrollItem>(Vector2{1, 1}));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->bound, items[0]);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 1, 1e-5);
  // Past the end is the last.
  EXPECT_EQ(list.ScrollToElement(42)->bound, items[9]);
  list.SetVelocity({0, 500});
  list.ScrollToElement(3);
  EXPECT_EQ(list.velocity(), (Vector2{0, 0}));
  // 3's lower-left corner is 300 from the bottom of 500: 300 ÷ 300.
  EXPECT_NEAR(list.verticalNormalizedPosition(), 1, 1e-5);
  list.ScrollToElement(6);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 150.0f / 300, 1e-5);
}

TEST_F(RecyclerScrollRectTest, ScrollsToAnElementOverTime) {
  List& list = MakeList();
  const auto items = Items(10, {300, 50});
  list.Initialize(items);
  int called = 0;
  list.ScrollToElementOverTime(0, 0, [&called] { ++called; });
  // A duration of 0 lands in the first step, inside the call.
  EXPECT_EQ(called, 1);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 1, 1e-5);

  list.ScrollToElementOverTime(items[9], 1, [&called] { ++called; });
  ui.fx.Step();
  const float midway = list.verticalNormalizedPosition();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1);
  ui.fx.Step(5);
  EXPECT_EQ(called, 2);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0, 1e-5);
  EXPECT_EQ(list.VisibleView(9)->bound, items[9]);

  // A new scroll stops the running one: only its callback comes.
  list.ScrollToElementOverTime(0, 1, [&called] { called += 10; });
  list.ScrollToElementOverTime(9, 1, [&called] { called += 100; });
  ui.fx.Step(6);
  EXPECT_EQ(called, 102);
}

TEST_F(RecyclerScrollRectTest, CallsBeforeInitializeWarn) {
  List& list = MakeList();
  EXPECT_EQ(list.ScrollToElement(std::make_shared<ScrollItem>(Vector2{1, 1})), nullptr);
  EXPECT_EQ(list.ScrollToElement(0), nullptr);
  list.ScrollToElementOverTime(0, 1);
  const auto warnings = log.Texts(host::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], "Failed ScrollToElement, since this List is not yet initialized!");
  EXPECT_EQ(warnings[2], "Failed ScrollToElementOverTime, since this List is not yet initialized!");
  list.Initialize({});
  EXPECT_EQ(list.ScrollToElement(0), nullptr);
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 3u);
}

TEST_F(RecyclerScrollRectTest, ColumnsPaddingAndDeinitializeKeepEveryView) {
  List& list = MakeList();
  const auto items = Items(10, {100, 50});
  list.Initialize(items);
  EXPECT_EQ(list.VisibleViewCount(), 4u);
  list.SetColumns(2);
  // Laid out anew in 2 columns; the views came back from the pool.
  EXPECT_EQ(content->rect().size(), (Vector2{200, 250}));
  EXPECT_EQ(list.VisibleViewCount(), 8u);
  EXPECT_EQ(list.VisibleViewCount() + list.PooledViewCount(), 8u);
  EXPECT_EQ(list.unbinds, 4);
  // Filled column by column (5 rows): rows 0 to 3 of both columns show, in element order.
  EXPECT_EQ(ShownOrder(items), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8}));

  Cell* first = list.VisibleView(0);
  list.UpdateDynamicPadding({5, 5, 20, 10});
  // Re-laid out without pooling: the same view, moved in by the padding.
  EXPECT_EQ(list.VisibleView(0), first);
  EXPECT_EQ(first->binds, 2);
  EXPECT_EQ(content->rect().size(), (Vector2{210, 280}));
  EXPECT_EQ(RectTransform::Ensure(first->gameObject()).localPosition(), (host::Vector3{-100, -70, 0}));

  list.Deinitialize();
  EXPECT_FALSE(list.IsInitialized());
  EXPECT_EQ(list.VisibleViewCount(), 0u);
  EXPECT_EQ(list.PooledViewCount(), 8u);
  EXPECT_EQ(list.unbinds, 4 + 8);
}

TEST_F(RecyclerScrollRectTest, ToggleScrollingKeepsTheConfiguredAxes) {
  List& list = MakeList();
  list.Initialize(Items(10, {300, 50}));
  list.ToggleScrolling(false);
  EXPECT_FALSE(list.vertical);
  list.ToggleScrolling(true);
  EXPECT_TRUE(list.vertical);
  EXPECT_FALSE(list.horizontal);
  // A short list cannot be switched on.
  list.Initialize(Items(2, {300, 50}));
  list.ToggleScrolling(true);
  EXPECT_FALSE(list.vertical);
}

TEST_F(RecyclerScrollRectTest, SafeAreaInsetsPadTheContent) {
  host::ScreenFacts& f = host::Screen::Facts();
  f.width = 1080;
  f.height = 2400;
  f.safeArea = host::Rect{0, 40.8f, 1080, 2269.5f};  // top 89.7, bottom 40.8
  List& list = MakeList({.padding = {1, 2, 3, 4}});
  list.Initialize(Items(10, {300, 50}));
  auto& safeArea = list.gameObject().Add<SafeAreaRecyclerScrollRect<ScrollItem, Cell>>(&list);
  safeArea.Initialize();
  // Whole pixels: top 3 + 89, bottom 4 + 40; left 1, right 2.
  EXPECT_EQ(content->rect().size(), (Vector2{303, 500 + 92 + 44}));
  EXPECT_EQ(list.LayoutData()->LayoutElements[0].ElementRect.y, -50 - 92);
}

}  // namespace
}  // namespace fernwake::ui::recycler
