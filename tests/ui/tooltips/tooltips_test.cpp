/*
 * Follows a tooltip through opening, staying open, moving between list items and closing, on
 * simulated frames of 0.25 s. The fixture builds a list with a drag checker and assembles each
 * tooltip by hand around a linear show tweener that is played backwards to close. Most tests tap
 * with Toggle, let time run and compare a short description of where the tooltip stands and what
 * its tweener is doing. Taps count while the tooltip is closed or fully open and are ignored in
 * between. Tooltips share the list and its drag checker, so tests that loop over new tooltips
 * destroy each one before the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/canvas.h"
#include "host/ui/scroll_view.h"
#include "ui/tooltips/milestones_event_tooltips.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::tooltips {
namespace {

using foundation::Localization;
using host::GameObject;
using testing::Linear;

class CountingActions final : public QuestActions {
 public:
  void Perform() override { ++performed; }
  void Release() override {}
  int performed = 0;
};

// A list (a scroll view with a drag checker) of two items, and a tooltip whose show tweener opens
// it in 0.5 s and which stays open for 2 s; frames of 0.25 s.
class TooltipsTest : public foundation::testing::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // The second text is the value that goes into {0} of the first, so the reward tooltip's hint
    // needs both keys.
    TwoLanguages("unlock_with_x = Unlock with {0}\ngold_pass = the gold pass\n", "");
    GameObject& listObject = ui.Element("List");
    host::RectTransform::Ensure(listObject).SetSizeDelta({600, 300});
    auto& scroll = listObject.Add<host::ScrollView>();
    scroll.content = &host::RectTransform::Ensure(ui.Element("Content", &listObject));
    checker = &listObject.Add<ScrollDragChecker>();
    list = &listObject;
    // The items are bare children of the scroll content. Tests hand them over as targets, and
    // Where names them as the tooltip's parent.
    for (const char* name : {"Item0", "Item1"}) items.push_back(&ui.Element(name, &scroll.content->gameObject()).transform());
    ui.fx.Step();
  }

  // The tooltip's parts, authored on an inactive object; `init` fills the concrete tooltip's own.
  template <class TTooltip>
  TTooltip& Make(const std::function<void(TTooltip&, GameObject&)>& init = {}) {
    GameObject& object = ui.Element("Tooltip");
    // The object stays inactive until the fields are filled, so that the tooltip does not become
    // active with its tweener and drag checker still unset.
    object.SetActive(false);
    auto& track = object.Add<tweening::TransformLocalPositionYTweenerTrack>(
        tweening::TransformLocalPositionYTweenerTrack::Settings{
            .component = &object.transform(), .from = 0, .to = 1, .timing = {.duration = 0.5f, .curve = Linear()}});
    auto& tweener = object.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&track}});
    TTooltip& tooltip = object.Add<TTooltip>();
    tooltip._showTweener = &tweener;
    tooltip._activeTime = 2;
    tooltip._scrollDragChecker = checker;
    if (init) init(tooltip, object);
    object.SetActive(true);
    tooltip.Initialize();
    // Subscribed after Initialize, so the counter leaves out whatever the set-up itself may raise.
    // It is not reset between tooltips, and the tests that read it make only one.
    tooltip.StateChangedEvent.Subscribe([this] { ++stateChanges; });
    return tooltip;
  }
  MilestonesEventDailyTaskTooltipView& DailyTask() {
    return Make<MilestonesEventDailyTaskTooltipView>([](MilestonesEventDailyTaskTooltipView& t, GameObject& object) {
      t._descriptionText = &GameObject::Create("Description", &object).Add<VRNText>();
      t._startButton = &GameObject::Create("Start", &object);
    });
  }
  // Where the tooltip stands: "closed" when its object is off, else the item's name and "open",
  // "opening" or "closing".
  template <class TTooltip>
  static std::string Where(const TTooltip& tooltip) {
    // The order of the questions matters. An inactive object is closed whatever its tweener says,
    // and a running tweener is asked for its direction before its position counts. An idle tweener
    // short of its end gives "resting", which no test expects, so that state shows up as a
    // failure.
    if (!tooltip.gameObject().activeInHierarchy()) return "closed";
    const host::Transform* parent = tooltip.gameObject().transform().parent();
    std::string where = parent != nullptr ? parent->gameObject().name : "nowhere";
    const tweening::Tweener& tweener = *tooltip._showTweener;
    if (tweener.IsPlaying()) return where + (tweener.IsPlaybackReversed() ? " closing" : " opening");
    return where + (tweener.IsAtEnd() ? " open" : " resting");
  }
  void DragList() { host::Drag(*list, {540, 960}, {640, 960}, 3); }

  testing::UiFixture ui;
  ScrollDragChecker* checker = nullptr;
  GameObject* list = nullptr;
  std::vector<host::Transform*> items;
  int stateChanges = 0;
};

TEST_F(TooltipsTest, AMultiTargetTooltipFollowsTheTappedItem) {
  using Act = std::function<void(MilestonesEventDailyTaskTooltipView&, std::vector<host::Transform*>&)>;
  // Keeps the item number and the text by value. The tooltip comes in as an argument, because each
  // case makes its own after the table is built.
  const auto tap = [](int item, const char* text) -> Act {
    return [item, text](MilestonesEventDailyTaskTooltipView& t, std::vector<host::Transform*>& items) {
      t.Toggle(*items[static_cast<size_t>(item)], Localization::Literal(text), nullptr);
    };
  };
  // Timeline from the first tap: opening starts by 0.25 s, the tooltip is open at 0.75 s, starts
  // to close by itself at 2.75 s and is gone by 3.25 s. The second taps at 1.0, 0.25 and 3.0 s
  // therefore meet it open, opening and closing.
  struct Case {
    const char* name;
    double openFor;  // seconds after the first tap on item 0 ("first")
    Act act;
    std::vector<std::pair<double, std::string>> then;  // seconds later, where
    const char* text;
  } cases[] = {
      {"the same item again closes it", 1.0, tap(0, "again"),
       {{0.25, "Item0 closing"}, {1.0, "closed"}}, "first"},
      {"a second item moves it there with that item's text", 1.0, tap(1, "second"),
       {{0.25, "Item0 closing"}, {0.75, "Item1 opening"}, {1.5, "Item1 open"}}, "second"},
      {"a tap while it opens is ignored", 0.25, tap(1, "second"), {{0.5, "Item0 open"}, {4.0, "closed"}}, "first"},
      {"a tap while it closes is ignored", 3.0, tap(1, "second"), {{1.0, "closed"}}, "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& tooltip = DailyTask();
    EXPECT_EQ(Where(tooltip), "closed");
    tooltip.Toggle(*items[0], Localization::Literal("first"), nullptr);
    ui.fx.Run(c.openFor);
    c.act(tooltip, items);
    double elapsed = 0;
    for (const auto& [at, where] : c.then) {
      // The listed times count from the second tap, so only the difference is run: 0.25, 0.75 and
      // 1.5 become steps of 0.25, 0.5 and 0.75 s.
      ui.fx.Run(at - elapsed);
      elapsed = at;
      EXPECT_EQ(Where(tooltip), where) << "after " << at << " s";
    }
    // A tap that closes or is ignored must leave the first text alone; only the move to the second
    // item replaces it.
    EXPECT_EQ(tooltip._descriptionText->text(), c.text);
    host::DestroyNow(tooltip.gameObject());
  }
}

TEST_F(TooltipsTest, ItClosesByItselfAfterItsActiveTime) {
  auto& tooltip = DailyTask();
  tooltip.Toggle(*items[1], Localization::Literal("task"), nullptr);
  ui.fx.Run(0.5);
  EXPECT_EQ(Where(tooltip), "Item1 opening");
  // The event has come although the opening is not finished. The second one, further down,
  // likewise comes when the closing starts and not when it ends.
  EXPECT_EQ(stateChanges, 1);
  ui.fx.Run(2.0);  // 0.25 to start, 0.5 to open, then 2 open
  EXPECT_EQ(Where(tooltip), "Item1 open");
  ui.fx.Run(0.25);
  EXPECT_EQ(Where(tooltip), "Item1 closing");
  EXPECT_EQ(stateChanges, 2);
  ui.fx.Run(0.5);
  EXPECT_EQ(Where(tooltip), "closed");
  EXPECT_EQ(tooltip.CurrentTarget(), nullptr);
}

TEST_F(TooltipsTest, DraggingTheListClosesIt) {
  struct Case {
    const char* name;
    double before;  // seconds after a tap on item 0, or on item 1 while open on item 0 (moving)
    bool moving;
    const char* after;
  } cases[] = {
      {"while it opens", 0.5, false, "closed"},
      {"while it is open", 1.5, false, "closed"},
      {"after it closed: nothing changes", 4.0, false, "closed"},
      {"while it closes to move", 0.25, true, "closed"},
      {"after it moved, before it opened", 0.5, true, "closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& tooltip = DailyTask();
    tooltip.Toggle(*items[0], Localization::Literal("task"), nullptr);
    if (c.moving) {
      // At 1.5 s the tooltip is open on item 0, so the next tap sends it to item 1. It first needs
      // 0.5 s to close: a drag 0.25 s later meets it closing, and one 0.5 s later meets it before
      // it has opened again.
      ui.fx.Run(1.5);
      tooltip.Toggle(*items[1], Localization::Literal("other"), nullptr);
    }
    ui.fx.Run(c.before);
    std::vector<bool> dragging;
    // Records the flag as handlers see it: already true when the begin event is raised and already
    // false at the end event.
    checker->OnBeginDragEvent.Subscribe([this, &dragging] { dragging.push_back(checker->IsDragging()); });
    checker->OnEndDragEvent.Subscribe([this, &dragging] { dragging.push_back(checker->IsDragging()); });
    DragList();
    EXPECT_EQ(dragging, (std::vector<bool>{true, false}));
    // The two handlers refer to dragging, a local of this pass, so they must be gone before it is.
    checker->OnBeginDragEvent.Clear();
    checker->OnEndDragEvent.Clear();
    // Longer than the 0.5 s closing, and long enough for a move that was still pending to show up
    // on item 1.
    ui.fx.Run(1.0);
    EXPECT_EQ(Where(tooltip), c.after);
    // Closed for good: a tap on the item it last stood on opens it there.
    tooltip.Toggle(*items[1], Localization::Literal("later"), nullptr);
    ui.fx.Run(1.0);
    EXPECT_EQ(Where(tooltip), "Item1 open");
    host::DestroyNow(tooltip.gameObject());
  }
}

TEST_F(TooltipsTest, TheDailyTaskTooltipOffersItsGoToActionOnlyWithOne) {
  auto& tooltip = DailyTask();
  tooltip.Toggle(*items[0], Localization::Literal("no way there"), nullptr);
  ui.fx.Run(1.0);
  EXPECT_FALSE(tooltip._startButton->activeSelf());
  tooltip.OnStartClicked();  // nothing to perform, but it closes
  ui.fx.Run(1.0);
  EXPECT_EQ(Where(tooltip), "closed");

  auto actions = std::make_shared<CountingActions>();
  tooltip.Toggle(*items[1], Localization::Literal("go"), actions);
  ui.fx.Run(0.5);
  EXPECT_TRUE(tooltip._startButton->activeSelf());
  tooltip.OnStartClicked();  // still opening: ignored
  EXPECT_EQ(actions->performed, 0);
  ui.fx.Run(0.5);
  // The first click performs the action and starts the closing at once, with no frame in between.
  // The second click then meets a closing tooltip and is ignored.
  tooltip.OnStartClicked();
  tooltip.OnStartClicked();
  EXPECT_EQ(actions->performed, 1);
  EXPECT_EQ(Where(tooltip), "Item1 closing");
}

TEST_F(TooltipsTest, TheRewardTooltipNamesTheRewardAndHintsAtTheGoldPassWhenLocked) {
  auto& tooltip = Make<MilestonesEventRewardTooltipView>([](MilestonesEventRewardTooltipView& t, GameObject& object) {
    GameObject& banner = GameObject::Create("Banner", &object);
    auto& label = GameObject::Create("Label", &banner).Add<VRNText>();
    t._rarityBanner = &banner.Add<widgets::RarityBanner>(widgets::RarityBannerSettings{.rarityText = &label});
    t._descriptionText = &GameObject::Create("Description", &object).Add<VRNText>();
    t._unlockWithGoldPassContainer = &GameObject::Create("GoldPass", &object);
    t._unlockWithGoldPassText = &GameObject::Create("GoldPassText", t._unlockWithGoldPassContainer.get()).Add<VRNText>();
    t._canvas = &object.Add<host::Canvas>();
    t._canvas->overrideSorting = true;
  });
  // The hint is complete before the first tap, so it does not depend on which reward is shown
  // later.
  EXPECT_EQ(tooltip._unlockWithGoldPassText->text(), "Unlock with the gold pass");
  tooltip.UpdateSortingOrder(40);
  // The tooltip goes one above the order it is given, so 40 becomes 41.
  EXPECT_EQ(tooltip._canvas->sortingOrder(), 41);

  struct Case {
    int item;
    bool isUnlocked;
  } cases[] = {{0, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string name = "reward " + std::to_string(c.item);
    tooltip.Toggle(*items[static_cast<size_t>(c.item)], foundation::VisualRarity::Rare, Localization::Literal(name),
                   Localization::Literal("what it is"), c.isUnlocked);
    // The tooltip is reused, so the second case is a move: 0.5 s to close on item 0, then the
    // opening on item 1, all within 1.5 s. The hint shown for the locked reward has to go away
    // again on the way.
    ui.fx.Run(1.5);
    EXPECT_EQ(Where(tooltip), "Item" + std::to_string(c.item) + " open");
    EXPECT_EQ(tooltip._unlockWithGoldPassContainer->activeSelf(), !c.isUnlocked);
    EXPECT_EQ(tooltip._rarityBanner->gameObject().GetInChildren<VRNText>()->text(), name);
    EXPECT_EQ(tooltip._descriptionText->text(), "what it is");
  }
}

TEST_F(TooltipsTest, AHandPlacedTooltipOpensWhereItStandsAndClosesOnASecondTap) {
  auto& tooltip = Make<BaseTooltipView>();
  // Remembered to show that a tooltip opened without a target is not moved to another parent.
  host::Transform* place = tooltip.gameObject().transform().parent();
  EXPECT_FALSE(tooltip.gameObject().activeSelf());
  tooltip.Toggle();
  EXPECT_TRUE(tooltip.IsActive());
  EXPECT_EQ(stateChanges, 1);
  tooltip.Toggle();  // opening: ignored
  ui.fx.Run(1.0);
  EXPECT_EQ(tooltip.gameObject().transform().parent(), place);
  EXPECT_TRUE(tooltip._showTweener->IsAtEnd());
  tooltip.Toggle();
  // IsActive turns false as soon as the closing starts, while the tweener still has 0.5 s to run
  // back.
  EXPECT_FALSE(tooltip.IsActive());
  EXPECT_EQ(stateChanges, 2);
  ui.fx.Run(1.0);
  EXPECT_TRUE(tooltip._showTweener->IsAtStart());
}

TEST_F(TooltipsTest, SwitchingThePopupOffResetsAnOpenTooltip) {
  auto& tooltip = DailyTask();
  tooltip.Toggle(*items[0], Localization::Literal("task"), nullptr);
  ui.fx.Run(1.0);
  // The tooltip hangs under item 0 by now, so it goes off together with the list while still open.
  list->SetActive(false);
  ui.fx.Step();
  list->SetActive(true);
  ui.fx.Step();
  EXPECT_EQ(Where(tooltip), "closed");
  EXPECT_FALSE(tooltip.IsActive());
  // Taps the same item again: if the earlier target were still remembered as open, this would be
  // the tap that closes it.
  tooltip.Toggle(*items[0], Localization::Literal("again"), nullptr);
  ui.fx.Run(1.0);
  EXPECT_EQ(Where(tooltip), "Item0 open");
}

}  // namespace
}  // namespace fernwake::ui::tooltips
