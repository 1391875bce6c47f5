/*
 * Exercises a scrollbar that appears when its list scrolls and then fades, and a scroll view that
 * switches its movement type by whether the content overflows. For the scrollbar, Make builds
 * list, bar, canvas group and fade tweener and connects them in both directions, after which tests
 * move one side and read the other. The results of scrolling, resizing and fading are read after
 * stepping frames, since the components do that work frame by frame. The scroll view test walks
 * one object through a series of content sizes, so its steps build on each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/ui/canvas_group.h"
#include "host/ui/scroll_view.h"
#include "host/ui/scrollbar.h"
#include "ui/scrolling/dynamic_scroll_rect.h"
#include "ui/scrolling/scrollbar_tweener.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using host::GameObject;
using host::RectTransform;
using host::Vector2;
using testing::Linear;

// A 400 x 400 view over content 1000 high, scrolled half way, and a scrollbar beside it in a canvas group that a
// one-second tweener fades out; frames of 0.25 s.
class ScrollbarTweenerTest : public ::testing::Test {
 protected:
  // Returns the component under test and leaves the other parts in the fixture's pointers, which
  // are null until this has run.
  ScrollbarTweener& Make(bool startHidden, host::Scrollbar::Direction direction = host::Scrollbar::Direction::BottomToTop) {
    GameObject& view = ui.Element("View");
    RectTransform::Ensure(view).SetSizeDelta({400, 400});
    scroll = &view.Add<host::ScrollView>();
    RectTransform& content = RectTransform::Ensure(ui.Element("Content", &view));
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({400, 1000});
    scroll->content = &content;
    scroll->horizontal = false;
    scroll->inertia = false;
    ui.fx.Step();
    // The bar does not exist yet at this point, so a bar shown from the start has to pick up 0.5
    // by reading the list, not by seeing it scroll.
    scroll->SetVerticalNormalizedPosition(0.5f);

    GameObject& barObject = ui.Element("Bar");
    // Kept inactive until the references, limits and value handler are set, because the
    // component's start behaviour depends on them, _startHidden included.
    barObject.SetActive(false);
    RectTransform::Ensure(barObject).SetSizeDelta({20, 400});
    bar = &barObject.Add<host::Scrollbar>();
    bar->SetDirection(direction);
    group = &barObject.Add<host::CanvasGroup>();
    auto& fade = barObject.Add<tweening::CanvasGroupAlphaTweenerTrack>(tweening::CanvasGroupAlphaTweenerTrack::Settings{
        .component = group, .from = 1, .to = 0, .timing = {.duration = 1, .curve = Linear()}});
    tweener = &barObject.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&fade}});
    auto& shower = barObject.Add<ScrollbarTweener>();
    shower._scrollRect = scroll;
    shower._scrollBar = bar;
    shower._tweener = tweener;
    shower._canvasGroup = group;
    shower._minHandleSize = 0.3f;
    shower._maxHandleSize = 0.6f;
    shower._startHidden = startHidden;
    // This is the way back from bar to list: a value set on the bar reaches the component, which
    // moves the scroll view.
    bar->onValueChanged.Subscribe({&shower, &ScrollbarTweener::OnScrollBarValueChanged});
    barObject.SetActive(true);
    return shower;
  }

  testing::UiFixture ui;
  host::ScrollView* scroll = nullptr;
  host::Scrollbar* bar = nullptr;
  host::CanvasGroup* group = nullptr;
  tweening::Tweener* tweener = nullptr;
};

TEST_F(ScrollbarTweenerTest, AScrollShowsTheBarAtTheListsPlaceAndItFadesAfterwards) {
  Make(true);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->interactable);
  ui.fx.Step();

  scroll->SetVerticalNormalizedPosition(0.25f);
  ui.fx.Step();
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(tweener->IsPlaying());
  // The fade takes 1 s and a frame 0.25 s, so after one frame the bar may have lost a quarter of
  // its opacity at most.
  EXPECT_GT(group->alpha, 0.5f);
  EXPECT_GE(bar->size(), 0.3f);
  EXPECT_LE(bar->size(), 0.6f);

  ui.fx.Run(0.5);
  scroll->SetVerticalNormalizedPosition(0.75f);  // a new scroll shows it again from the start
  ui.fx.Step();
  EXPECT_FLOAT_EQ(bar->value(), 0.75f);
  // Had the first fade simply gone on, at least 0.75 s of it would have passed and the opacity
  // would be 0.25 or less. Above 0.7 it must have started again.
  EXPECT_GT(group->alpha, 0.7f);
  ui.fx.Run(1.5);
  EXPECT_FALSE(tweener->IsPlaying());
  EXPECT_EQ(group->alpha, 0);
  // Once faded out, the bar must not take input either.
  EXPECT_FALSE(group->interactable);
}

TEST_F(ScrollbarTweenerTest, ShownAtStartItMirrorsTheCurrentPosition) {
  Make(false);
  // No frame has been stepped since activation: showing the bar, starting the fade and copying the
  // position happen while it is switched on.
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(tweener->IsPlaying());
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

TEST_F(ScrollbarTweenerTest, DraggingTheBarScrollsTheListAndTheHandleKeepsItsLimits) {
  Make(true);
  ui.fx.Step();
  bar->SetValue(0.25f);
  // Setting the value moves the list within the same call; the handle size below is corrected only
  // at the next frame.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5);
  bar->SetSize(0.9f);
  ui.fx.Step();
  EXPECT_FLOAT_EQ(bar->size(), 0.6f);
  bar->SetSize(0.1f);
  ui.fx.Step();
  EXPECT_FLOAT_EQ(bar->size(), 0.3f);
}

TEST_F(ScrollbarTweenerTest, ABarOfNoKnownDirectionIsReported) {
  // The cast makes a value outside the named directions, to reach the branch that reports it
  // together with its number.
  ScrollbarTweener& shower = Make(true, static_cast<host::Scrollbar::Direction>(7));
  ui.fx.Step();
  shower.OnScrollBarValueChanged(0.5f);
  EXPECT_TRUE(ui.fx.logs.Contains(host::LogLevel::Warning, "Missing direction: '7'"));
}

// A 400 x 300 view; its content's width changes.
TEST(DynamicScrollRect, SwitchesToClampedWhenTheContentFitsAndBackWhenItOverflows) {
  testing::UiFixture ui;
  GameObject& view = ui.Element("View");
  RectTransform::Ensure(view).SetSizeDelta({400, 300});
  auto& scroll = view.Add<DynamicScrollRect>();
  RectTransform& content = RectTransform::Ensure(ui.Element("Content", &view));
  content.SetSizeDelta({1000, 300});
  scroll.content = &content;
  scroll.vertical = false;
  // The anchor is a fraction of the view's width, used once the content fits: 0.25 × 400 puts the
  // content at x = 100.
  scroll.SetHorizontalAnchor(0.25f);
  int changes = 0;
  scroll.MovementTypeChangedEvent.Subscribe([&changes] { ++changes; });
  content.SetAnchoredPosition({-200, 5});
  ui.fx.Step(2);
  EXPECT_EQ(scroll.movementType, host::ScrollView::MovementType::Elastic);
  // The content of 1000 overflows from the beginning, so staying elastic is no change and raises
  // no event.
  EXPECT_EQ(changes, 0);

  // The counts add up over the steps: 350 switches to clamped (1), 400 stays clamped (still 1) and
  // 401 switches back (2). Reordering the steps would change the expected numbers.
  struct Step {
    float width;
    host::ScrollView::MovementType movement;
    int changes;
  } steps[] = {
      {350, host::ScrollView::MovementType::Clamped, 1},
      {400, host::ScrollView::MovementType::Clamped, 1},  // as wide as the view: still no overflow
      {401, host::ScrollView::MovementType::Elastic, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.width);
    content.SetSizeDelta({s.width, 300});
    ui.fx.Step(3);
    EXPECT_EQ(scroll.movementType, s.movement);
    EXPECT_EQ(changes, s.changes);
    if (s.movement == host::ScrollView::MovementType::Clamped) {
      EXPECT_EQ(content.anchoredPosition().x, 100) << "a quarter of the view's width";
      // The anchor governs x alone; the height of 5 set earlier survives.
      EXPECT_EQ(content.anchoredPosition().y, 5);
    }
  }

  // A vertical overflow counts only while vertical scrolling is on.
  content.SetSizeDelta({300, 900});
  // The width of 300 fits into 400. The height of 900 exceeds the view's 300 but is ignored while
  // vertical is false.
  ui.fx.Step();
  EXPECT_EQ(scroll.movementType, host::ScrollView::MovementType::Clamped);
  scroll.vertical = true;
  ui.fx.Step();
  EXPECT_EQ(scroll.movementType, host::ScrollView::MovementType::Elastic);
}

}  // namespace
}  // namespace fernwake::ui
