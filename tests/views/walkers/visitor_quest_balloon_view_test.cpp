// The question balloon over a visitor: its icon, the one tap that starts the quest, the result it
// shows, and what it lets go of when the walker leaves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/grid/grid_coordinates.h"
#include "views/walkers/walker_balloon_views.h"
#include "views/walkers/walker_views_fixture.h"
#include "walkers/balloons/balloon_fixture.h"

namespace fernwake::views {
namespace {

using T = GridTileIconType;

// Adds a balance with a visitor quest balloon to the walker ground and records each camera scroll
// the island asks for, so that a test can check where the camera was sent and for how long.
class QuestionBalloonViewTest : public testing::WalkerViewsTest {
 protected:
  void SetUp() override {
    // The base comes first: it makes the island whose camera event is subscribed to below.
    WalkerViewsTest::SetUp();
    UseBalloons(walkers::testing::BalloonBalance() +
                walkers::testing::BalloonRecord("visitorQuestBalloon", "VisitorQuest", 60, 0, 0) +
                walkers::testing::BalloonGroup("VisitorQuest", 1));
    UseBalloonIcons();
    scrolls = std::make_unique<host::EventSubscription<foundation::GridPoint, float>>(
        island->CameraOperator().ScrollToEvent,
        [this](foundation::GridPoint to, float seconds) { scrolledTo.push_back({to, seconds}); });
  }
  void TearDown() override {
    // The subscription ends while the island still exists; the base tear-down destroys the island
    // that owns the event.
    scrolls.reset();
    WalkerViewsTest::TearDown();
  }
  std::shared_ptr<walkers::VisitorQuestWalkerBalloon> Question() {
    // The check below does not stop the test, because a function that returns a value cannot use
    // the fatal kind. A failed creation therefore comes back as null.
    auto balloon = factory->CreateVisitorQuestBalloon(Record(app::WalkerBalloonType::VisitorQuest), foundation::WalkerType::Pedestrian);
    EXPECT_NE(balloon, nullptr);
    return balloon;
  }
  VisitorQuestWalkerBalloonView* IconOf(WalkerView& view) {
    // The cast gives null both when no such icon is there and when the icon is of another class,
    // so callers check the result before using it.
    return dynamic_cast<VisitorQuestWalkerBalloonView*>(view.IconManager()->GetIcon(T::VisitorQuestAvailable));
  }
  static const std::shared_ptr<host::Sprite>& Shown(VisitorQuestWalkerBalloonView& icon) {
    return icon.parts.icon->sprite();
  }

  struct Scroll {
    foundation::GridPoint to;
    float seconds;
  };
  std::vector<Scroll> scrolledTo;
  std::unique_ptr<host::EventSubscription<foundation::GridPoint, float>> scrolls;
};

TEST_F(QuestionBalloonViewTest, AQuestionBalloonShowsItsIconStaysInTheQuestModeAndStartsTheQuestOnce) {
  walkers::Walker& walker = MakeWalker();
  WalkerView& view = ViewOf(walker, Looks({State(testing::Still("A"))}));
  auto balloon = Question();
  ASSERT_NE(balloon, nullptr);
  int clicks = 0;
  balloon->ClickedEvent.Subscribe([&clicks](walkers::VisitorQuestWalkerBalloon&) { ++clicks; });
  // Giving the walker the balloon is what puts up the icon. The view was made earlier, so it has
  // to follow the change, and no frame is needed before the icon can be fetched.
  walker.SetWalkerBalloon(balloon);
  VisitorQuestWalkerBalloonView* icon = IconOf(view);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GameplayModeMask(), island::GamePlayMode::Normal | island::GamePlayMode::VisitorQuestMode);
  EXPECT_EQ(balloon->BalloonView, icon) << "the balloon tells its result to this view";
  EXPECT_TRUE(balloon->IsShowing());
  host::PointerData tap;
  // Both taps come without a frame between them, so the first must close the balloon to further
  // taps at once.
  icon->OnPointerClick(tap);
  icon->OnPointerClick(tap);
  EXPECT_EQ(clicks, 1) << "a balloon is tapped once";
  EXPECT_FALSE(icon->IsInteractable());
  EXPECT_FALSE(icon->parts.button->raycastTarget) << "the tapped balloon takes no more touches";
}

// The first result shows; a second one (the quest's abort after a timeout, or the balloon's own end)
// changes nothing.
TEST_F(QuestionBalloonViewTest, TheFirstResultShowsAndASecondIsIgnored) {
  const auto success = testing::Swatch("Success");
  const auto failure = testing::Swatch("Failed");
  struct Case {
    const char* what;
    bool first;
    bool second;
  } cases[] = {{"a right answer", true, false}, {"a timeout, then the abort", false, false}, {"a timeout, then a late right answer", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Scrolls of an earlier case would spoil the count of exactly one below.
    scrolledTo.clear();
    walkers::Walker& walker = MakeWalker();
    WalkerView& view = ViewOf(walker, Looks({State(testing::Still("A"))}));
    auto balloon = Question();
    walker.SetWalkerBalloon(balloon);
    VisitorQuestWalkerBalloonView* icon = IconOf(view);
    ASSERT_NE(icon, nullptr);
    // The swatches are set on this icon so that the checks can compare sprites by identity: equal
    // shared pointers mean the very same sprite.
    icon->parts.successSprite = success;
    icon->parts.failedSprite = failure;
    fx.Step();
    const app::Currency reward{"Cash", 150};
    icon->OnQuestCompleted(c.first, c.first ? reward : app::Currency::Invalid());
    // This second result arrives while a right first answer is still waiting for the camera, so it
    // may neither end that wait nor swap the sprite. After a wrong first answer, a late right one
    // may not start a scroll either.
    icon->OnQuestCompleted(c.second, c.second ? reward : app::Currency::Invalid());
    if (c.first) {
      ASSERT_EQ(scrolledTo.size(), 1u) << "the camera goes to the visitor";
      EXPECT_EQ(scrolledTo[0].to, walker.Position());
      EXPECT_FLOAT_EQ(scrolledTo[0].seconds, 0.6f);
      EXPECT_TRUE(icon->IsResultRoutineRunning()) << "the sprite waits for the camera";
      // A frame lasts one second, longer than the 0.6 s scroll, so a single step ends the wait and
      // shows the sprite.
      fx.Step();
      EXPECT_EQ(Shown(*icon), success);
    } else {
      EXPECT_TRUE(scrolledTo.empty());
      // A wrong answer has no camera to wait for, so its sprite is up before any frame has run.
      EXPECT_EQ(Shown(*icon), failure);
      fx.Step();
      EXPECT_EQ(Shown(*icon), failure) << "the failed sprite stays";
    }
    EXPECT_FALSE(icon->IsResultRoutineRunning());
    walker.SetWalkerBalloon(nullptr);
    fx.Step(2);
  }
}

// The walker leaves while the view waits for the camera: the wait ends with the balloon's icon,
// nothing reads the walker after it went, and the balloon no longer knows the view.
TEST_F(QuestionBalloonViewTest, AWalkerRemovedWhileItsResultWaitsLeavesNothingRunning) {
  walkers::Walker& walker = MakeWalker();
  WalkerView& view = ViewOf(walker, Looks({State(testing::Still("A"))}));
  auto balloon = Question();
  walker.SetWalkerBalloon(balloon);
  VisitorQuestWalkerBalloonView* icon = IconOf(view);
  ASSERT_NE(icon, nullptr);
  fx.Step();
  icon->OnQuestCompleted(true, app::Currency{"Cash", 150});
  // The rest only means something if the wait is under way when the walker leaves.
  ASSERT_TRUE(icon->IsResultRoutineRunning());
  host::Ref<VisitorQuestWalkerBalloonView> kept(icon);
  walker.RemoveAgent();
  EXPECT_FALSE(view.IconManager()->IsShowingIcon(T::VisitorQuestAvailable));
  // The icon may already be destroyed here or may still be on its way out; the routine is looked
  // at only in the second case, and the reference must be empty by the end.
  if (VisitorQuestWalkerBalloonView* still = kept.get()) {
    EXPECT_FALSE(still->IsResultRoutineRunning());
  }
  // Destroys the walker itself, so whatever still ran in the next frames would have no walker to
  // read.
  walkerList.clear();
  // The scroll of the right answer is already recorded. Dropping it leaves only scrolls asked for
  // after the removal.
  scrolledTo.clear();
  fx.Step(3);
  EXPECT_TRUE(scrolledTo.empty());
  EXPECT_EQ(kept.get(), nullptr) << "the icon went with the balloon";
  // The test still holds the balloon, so it outlives its icon, and its pointer to the view has to
  // be cleared.
  EXPECT_EQ(balloon->BalloonView, nullptr);
}

}  // namespace
}  // namespace fernwake::views
