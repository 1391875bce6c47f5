/*
 * Drives the HUD's event strips with a scripted roster and checks which buttons they create, in
 * what order, and which of them show. Organizers enter through the roster, whose events make a
 * strip add, sort or remove buttons; a button then follows the event its organizer holds, for its
 * countdown, badge and popup. Most tests compare two views of a strip, the buttons active in the
 * scene and the strip's own list, since a listed button may be hidden. Later fixtures replace the
 * scripted events with a real milestones event that draws a task, or with content packs parsed
 * from balance text. The last test compares the button records in the templates with what the
 * strips accept.
 */
#include "views/hud/hud_event_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "host/assets/asset_store.h"
#include "quests/quest_factory_fixture.h"
#include "support/minimal_balance.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "ui/ports/recording_building_image.h"
#include "views/hud/hud_milestones_events.h"
#include "views/hud/hud_strip_fixture.h"

namespace fernwake::views {
namespace {

using testing::EventOrganizerState;
using testing::EventState;
using testing::EventType;
using testing::FakeOrganizer;

// Each strip test starts from this fixture's roster. Organizers may be added before a strip is
// initialized, which then picks them up, or after it, when the roster's events bring them in; the
// tests use both ways.
class HUDEventButtonsTest : public testing::HUDStripTest {
 protected:
  // Passes null for the properties and the tutorial manager, which these strips do without. Tests
  // that need either one, or must change the strip before it reads the roster, call Instantiate
  // and Initialize themselves.
  template <class TStrip>
  TStrip& Strip(const host::Template<TStrip>& t) {
    TStrip& strip = Instantiate(t);
    strip.Initialize(roster, nullptr, nullptr);
    return strip;
  }
  // The identifiers of the visible buttons, in sibling order.
  static std::vector<std::string> Visible(const BaseHUDEventButtonsView& strip) {
    std::vector<std::string> out;
    for (EventButtonBaseView* button : ActiveChildren<EventButtonBaseView>(strip.gameObject()))
      out.push_back(button->EventIdentifier());
    return out;
  }
  // The strip's own list in its sorted order, with hidden buttons included. A button that has let
  // go of its event reads as an empty identifier, and a list entry whose button is gone reads as
  // "<gone>", so the two cases stay distinct in a failure.
  static std::vector<std::string> Listed(const BaseHUDEventButtonsView& strip) {
    std::vector<std::string> out;
    for (const auto& button : strip.EventButtonViews()) out.push_back(button ? button->EventIdentifier() : "<gone>");
    return out;
  }
};

TEST_F(HUDEventButtonsTest, WhichOrganizersEachStripAccepts) {
  struct Case {
    EventType type;
    EventOrganizerState organizer;
    std::optional<EventState> event;  // none: the organizer holds no event
    bool showPreStartButton;
    bool horizontal, vertical;
  };
  // The organizer's state is not enough: under an Active organizer an Expired event is still
  // accepted, while an Ended, Cancelled or absent one is not. PreStart needs no event but depends
  // on showPreStartButton, as the two ZuderAdazuv rows show. ContentPack goes to the vertical
  // strip alone, and the two sale types go to neither.
  const Case cases[] = {
      {EventType::EmergencyExpansions, EventOrganizerState::Active, EventState::Active, true, true, false},
      {EventType::MunchingMadness, EventOrganizerState::Active, EventState::Expired, true, true, false},
      {EventType::ZovUzid, EventOrganizerState::Active, EventState::Ended, true, false, false},
      {EventType::ZovUzid, EventOrganizerState::Active, EventState::Cancelled, true, false, false},
      {EventType::ZovUzid, EventOrganizerState::Active, std::nullopt, true, false, false},
      {EventType::ZuderAdazuv, EventOrganizerState::PreStart, std::nullopt, true, true, false},
      {EventType::ZuderAdazuv, EventOrganizerState::PreStart, std::nullopt, false, false, false},
      {EventType::ZovUzid, EventOrganizerState::Pending, std::nullopt, true, false, false},
      {EventType::ZovUzid, EventOrganizerState::Expired, EventState::Expired, true, false, false},
      {EventType::ZovUzid, EventOrganizerState::Ended, std::nullopt, true, false, false},
      {EventType::ZovUzid, EventOrganizerState::Cancelled, std::nullopt, true, false, false},
      {EventType::ContentPack, EventOrganizerState::Active, EventState::Active, true, false, true},
      {EventType::ContentPack, EventOrganizerState::PreStart, std::nullopt, true, false, true},
      {EventType::CurrencyIAPSale, EventOrganizerState::Active, EventState::Active, true, false, false},
      {EventType::SingleIAPSale, EventOrganizerState::Active, EventState::Active, true, false, false},
  };
  HorizontalHUDEventButtonsView& horizontal = Strip(HorizontalHUDEventButtonsViewTemplate());
  VerticalHUDEventButtonsView& vertical = Strip(VerticalHUDEventButtonsViewTemplate());
  int n = 0;
  for (const Case& c : cases) {
    // Every row starts as Pending and is then put into its state, so the predicate is asked about
    // exactly the combination in the row. The name takes n before the increment and the messages
    // print it after: a failure marked 1 is organizer e0, the first row.
    FakeOrganizer& o = roster.Add("e" + std::to_string(n++), c.type, EventOrganizerState::Pending, 600, false);
    o.Enter(c.organizer);
    o.showPreStartButton = c.showPreStartButton;
    // The event is created first and its state forced afterwards, so a row can pair an Active
    // organizer with an event that is already over.
    if (c.event) {
      o.SetEvent(roster.MakeEvent(c.type, 600));
      o.Scripted()->SetState(*c.event);
    }
    EXPECT_EQ(horizontal.EventButtonPredicate(o), c.horizontal) << n;
    EXPECT_EQ(vertical.EventButtonPredicate(o), c.vertical) << n;
  }
}

TEST_F(HUDEventButtonsTest, RunningEventsComeFirstSoonestEndFirstAndThreeShow) {
  // Two organizers exist before the strip and two join afterwards, so the order must hold for the
  // first fill as well as for later additions.
  roster.Add("a", EventType::ZovUzid, EventOrganizerState::Active, 300);
  roster.Add("b", EventType::EmergencyExpansions, EventOrganizerState::PreStart, 100);
  HorizontalHUDEventButtonsView& strip = Strip(HorizontalHUDEventButtonsViewTemplate());
  FakeOrganizer& c = roster.Add("c", EventType::MunchingMadness, EventOrganizerState::Active, 100);
  roster.Add("d", EventType::ZuderAdazuv, EventOrganizerState::Active, 500);
  // The running ones sort by end, 100, 300, 500, and b follows them although its own deadline is
  // also 100, because it has not started. All four are listed, but the fourth stays hidden.
  EXPECT_EQ(Listed(strip), (std::vector<std::string>{"c", "a", "d", "b"}));
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"c", "a", "d"}));
  // Each button counts down to the deadline that orders it.
  EXPECT_EQ(strip.EventButtonViews()[3]->ShownAction(), roster.Organizers()[1]->EventStartProcess());

  // Ending c frees one of the three places, so b moves into view. The list is compared only after
  // c has left the roster too.
  roster.Move(c, EventOrganizerState::Ended);
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"a", "d", "b"}));
  roster.Remove(c);
  EXPECT_EQ(Listed(strip), (std::vector<std::string>{"a", "d", "b"}));
}

// The tutorial manager as the strips read it: which tutorial runs, and its start and stop.
class FakeTutorials final : public app::ITutorialManager {
 public:
  // The active type is set before the event is raised, so a listener that asks ActiveTutorialType
  // during the call already gets the new tutorial.
  void Start(foundation::TutorialType type) {
    _active = type;
    _started.Raise(type);
  }
  // The active type is cleared before the event is raised, and the old value travels as the
  // argument. A listener that sorts again inside the call therefore sees no running tutorial,
  // which is what brings the usual order back.
  void Stop() {
    const foundation::TutorialType was = std::exchange(_active, foundation::TutorialType::None);
    _stopped.Raise(was);
  }
  bool InitialTutorialFinished() const override { return true; }
  bool HasActiveTutorial() const override { return _active != foundation::TutorialType::None; }
  foundation::TutorialType ActiveTutorialType() const override { return _active; }
  bool IsTutorialFinished(foundation::TutorialType) const override { return false; }
  host::Event<foundation::TutorialType>& TutorialStartedEvent() override { return _started; }
  host::Event<foundation::TutorialType>& TutorialStoppedEvent() override { return _stopped; }
  // The class hands out this event and the one below to satisfy the interface but raises neither,
  // so the strips are driven by start and stop alone.
  host::Event<foundation::TutorialType>& TutorialFinishedEvent() override { return _finished; }
  host::Event<>& NoNewTutorialStartedEvent() override { return _none; }

 private:
  foundation::TutorialType _active = foundation::TutorialType::None;
  host::Event<foundation::TutorialType> _started, _stopped, _finished;
  host::Event<> _none;
};

TEST_F(HUDEventButtonsTest, TheButtonOfTheEventWhoseTutorialRunsComesFirstAndShows) {
  FakeTutorials tutorials;
  roster.Add("a", EventType::ZovUzid, EventOrganizerState::Active, 300);
  roster.Add("c", EventType::MunchingMadness, EventOrganizerState::Active, 100);
  roster.Add("d", EventType::EmergencyExpansions, EventOrganizerState::Active, 200);
  // The latest end of the four, which puts e in fourth place and out of view until its tutorial
  // runs.
  roster.Add("e", EventType::ZuderAdazuv, EventOrganizerState::Active, 500);
  HorizontalHUDEventButtonsView& strip = Instantiate(HorizontalHUDEventButtonsViewTemplate());
  strip.Initialize(roster, nullptr, &tutorials);
  const std::vector<std::string> usual{"c", "d", "a"};
  EXPECT_EQ(Visible(strip), usual);

  // Only an event tutorial moves a button; when it stops the usual order is back.
  tutorials.Start(foundation::TutorialType::Outro);
  EXPECT_EQ(Visible(strip), usual);
  tutorials.Stop();
  tutorials.Start(foundation::TutorialType::ZuderAdazuvEvent);
  // The type ZuderAdazuvEvent belongs to e's event type. It jumps to the front, the others keep
  // their order behind it, and a, third before, drops out of view because the limit is still
  // three.
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"e", "c", "d"}));
  tutorials.Stop();
  EXPECT_EQ(Visible(strip), usual);
}

// The sale ends first of all, at 100, yet appears in neither strip, so the end time ranks only
// those organizers a strip accepts. Of the two packs both are listed and one shows: the limit here
// is one, not three.
TEST_F(HUDEventButtonsTest, TheVerticalStripShowsTheContentPackEndingSoonest) {
  roster.Add("later", EventType::ContentPack, EventOrganizerState::Active, 900);
  roster.Add("sooner", EventType::ContentPack, EventOrganizerState::Active, 200);
  roster.Add("sale", EventType::SingleIAPSale, EventOrganizerState::Active, 100);
  VerticalHUDEventButtonsView& vertical = Strip(VerticalHUDEventButtonsViewTemplate());
  HorizontalHUDEventButtonsView& horizontal = Strip(HorizontalHUDEventButtonsViewTemplate());
  EXPECT_EQ(Visible(vertical), (std::vector<std::string>{"sooner"}));
  EXPECT_EQ(Listed(vertical).size(), 2u);
  EXPECT_TRUE(Listed(horizontal).empty());
  // The lookup by type finds a transform on the strip that holds such a button and gives null on
  // the other, so callers have to handle null.
  EXPECT_NE(vertical.GetEventButtonMaskTransform(EventType::ContentPack), nullptr);
  EXPECT_EQ(horizontal.GetEventButtonMaskTransform(EventType::ContentPack), nullptr);
}

TEST_F(HUDEventButtonsTest, AnEventTypeWithoutARecordIsLoggedAndTheOthersGetTheirButtons) {
  HorizontalHUDEventButtonsView& strip = Instantiate(HorizontalHUDEventButtonsViewTemplate());
  // The record must go before Initialize, because that is when the strip looks up a button for
  // each organizer already in the roster. This is why the strip is not made with the helper, which
  // initializes at once.
  std::erase_if(strip._eventButtons, [](const auto& r) { return r.EventType == EventType::MunchingMadness; });
  roster.Add("food", EventType::MunchingMadness, EventOrganizerState::Active);
  roster.Add("pass", EventType::ZovUzid, EventOrganizerState::Active);
  strip.Initialize(roster, nullptr, nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Missing EventButton for EventType 'MunchingMadness'"));
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"pass"}));
}

TEST_F(HUDEventButtonsTest, ButtonsFollowTheirOrganizerThroughItsLife) {
  HorizontalHUDEventButtonsView& strip = Strip(HorizontalHUDEventButtonsViewTemplate());
  FakeOrganizer& quiet = roster.Add("quiet", EventType::ZovUzid, EventOrganizerState::PreStart, 60, false);
  // Set before the announcement, so the strip never hears of quiet with the flag still on. With
  // the flag off a PreStart organizer gets no button, while loud, in the same state, does.
  quiet.showPreStartButton = false;
  roster.Announce(quiet);
  roster.Add("loud", EventType::MunchingMadness, EventOrganizerState::PreStart, 60);
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"loud"}));

  // Started: a button, counting down to the event's end.
  roster.Move(quiet, EventOrganizerState::Active, 300);
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"quiet", "loud"}));
  EventButtonBaseView& button = *strip.EventButtonViews()[0];
  EXPECT_EQ(button.ShownAction(), quiet.RunningEvent()->EventProcess());
  EXPECT_EQ(button.Event(), quiet.RunningEvent());

  // Expired, it stays; the organizer moving on takes it away.
  quiet.Scripted()->SetState(EventState::Expired);
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"quiet", "loud"}));
  roster.Move(quiet, EventOrganizerState::Expired);
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"loud"}));
  EXPECT_EQ(Listed(strip), (std::vector<std::string>{"loud"}));
}

TEST_F(HUDEventButtonsTest, ACountdownWhoseEventWentWithoutAWordStops) {
  HorizontalHUDEventButtonsView& strip = Strip(HorizontalHUDEventButtonsViewTemplate());
  FakeOrganizer& o = roster.Add("spring", EventType::ZovUzid, EventOrganizerState::Active, 100);
  EventButtonBaseView& button = *strip.EventButtonViews()[0];
  ASSERT_NE(button.ShownAction(), nullptr);
  // The event is taken away without a roster event, so nothing prompts the strip. The button has
  // to notice during its own countdown, which is why time must advance before the checks.
  o.SetEvent(nullptr);
  Advance(2.5);
  EXPECT_EQ(button.ShownAction(), nullptr);
  EXPECT_EQ(button.Event(), nullptr);
  // The organizer tells later: the button goes as usual.
  roster.Move(o, EventOrganizerState::Expired);
  EXPECT_TRUE(strip.EventButtonViews().empty());
}

TEST_F(HUDEventButtonsTest, ARejectedButtonStaysHiddenUntilTheStripRemovesIt) {
  HorizontalHUDEventButtonsView& strip = Strip(HorizontalHUDEventButtonsViewTemplate());
  FakeOrganizer& spring = roster.Add("spring", EventType::ZovUzid, EventOrganizerState::Active, 100);
  roster.Add("food", EventType::MunchingMadness, EventOrganizerState::Active, 200);
  // The event ends under a still-Active organizer: the button lets go and hides itself.
  spring.Scripted()->SetState(EventState::Ended);
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"food"}));
  // The rejected button keeps its first place in the list with an empty identifier, so code that
  // walks the list must expect entries without an event.
  ASSERT_EQ(Listed(strip), (std::vector<std::string>{"", "food"}));

  // Another organizer joins: the strip sorts, and the dead button is not shown again.
  roster.Add("discount", EventType::EmergencyExpansions, EventOrganizerState::Active, 300);
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"food", "discount"}));
  // The next rejecting roster event removes it.
  roster.Move(spring, EventOrganizerState::Expired);
  EXPECT_EQ(Listed(strip), (std::vector<std::string>{"food", "discount"}));
}

TEST_F(HUDEventButtonsTest, AnOrganizerLeavingTheRosterLosesItsButtonInAnyState) {
  HorizontalHUDEventButtonsView& strip = Strip(HorizontalHUDEventButtonsViewTemplate());
  FakeOrganizer& running = roster.Add("running", EventType::ZovUzid, EventOrganizerState::Active, 100);
  roster.Add("other", EventType::MunchingMadness, EventOrganizerState::Active, 200);
  // The organizer is still Active with a running event, so the predicate would accept it. Leaving
  // the roster must therefore remove the button without asking the predicate.
  roster.Remove(running);
  EXPECT_EQ(Listed(strip), (std::vector<std::string>{"other"}));
}

TEST_F(HUDEventButtonsTest, ARosterEventForAShownOrganizerChangesNothing) {
  HorizontalHUDEventButtonsView& strip = Strip(HorizontalHUDEventButtonsViewTemplate());
  FakeOrganizer& first = roster.Add("first", EventType::ZovUzid, EventOrganizerState::Active, 100);
  roster.Add("second", EventType::MunchingMadness, EventOrganizerState::Active, 200);
  // The buttons are put in the wrong order by hand, since first ends at 100 and second at 200. If
  // the next roster event sorted again, the sibling order would return to first, second; that it
  // does not shows the event was ignored for an organizer that already has its button.
  strip.EventButtonViews()[1]->gameObject().SetSiblingIndex(0);
  roster.Move(first, EventOrganizerState::Active);
  EXPECT_EQ(Visible(strip), (std::vector<std::string>{"second", "first"}));
}

TEST_F(HUDEventButtonsTest, ATapOpensThePopupOfTheOrganizersState) {
  HorizontalHUDEventButtonsView& strip = Strip(HorizontalHUDEventButtonsViewTemplate());
  FakeOrganizer& o = roster.Add("spring", EventType::ZovUzid, EventOrganizerState::PreStart, 60);
  EventButtonBaseView& button = *strip.EventButtonViews()[0];
  // The button's look comes from the event's asset, which was asked for this key when the button
  // was made.
  EXPECT_EQ(o.EventAsset()->AskedKeys().back(), "HUDButton");
  host::PointerData tap;
  button.OnPointerClick(tap);
  EXPECT_EQ(o.preStartPopups, 1);
  // The same button is kept across the change of state, so one reference serves both taps and the
  // popup follows the organizer's state at the time of the tap.
  roster.Move(o, EventOrganizerState::Active);
  button.OnPointerClick(tap);
  EXPECT_EQ(o.eventPopups, 1);
  // A state the button does not open: nothing (the organizer is left as it is to see that).
  o.Enter(EventOrganizerState::Pending);
  button.OnPointerClick(tap);
  // One popup of each kind was opened above, so a sum that stays at 2 proves this tap opened
  // neither.
  EXPECT_EQ(o.eventPopups + o.preStartPopups, 2);
}

TEST_F(HUDEventButtonsTest, TheMilestoneBadgeCountsTheRealEventsUnclaimedRewards) {
  testing::HUDMilestonesEvents events{roster, runner, popups, nullptr};
  HorizontalHUDEventButtonsView& strip = Strip(HorizontalHUDEventButtonsViewTemplate());
  FakeOrganizer& o = roster.Add("spring", EventType::ZovUzid, EventOrganizerState::Active);
  milestones::testing::TestMilestonesEvent& event = *testing::HUDMilestonesEvents::Of(o);
  auto& button = dynamic_cast<MilestonesEventButtonView&>(*strip.EventButtonViews()[0]);
  host::GameObject& badge = button._badgeView->gameObject();
  // An inactive badge reads as an empty string, so the checks below cover both the number and the
  // hiding: a count of zero must appear as "" and not as "0".
  auto shown = [&badge] { return badge.activeSelf() ? badge.Children()[0]->Get<ui::VRNText>()->text() : std::string(); };
  EXPECT_EQ(shown(), "");

  // Both milestones reached: their free rewards wait. The pass makes their gold rewards wait too.
  events.SetPoints(20);
  EXPECT_EQ(shown(), "2");
  event.SetGoldPassPurchased();
  EXPECT_EQ(shown(), "4");
  // The first one's collect: both its rewards are taken, and it completes.
  event.Milestones()[0]->Collect();
  EXPECT_EQ(events.CollectRewardPopups(), 2);
  EXPECT_EQ(shown(), "2");
  // One reward of the second, without a state change: the refresh counts it.
  event.Milestones()[1]->FreePassReward().TryCollect();
  EXPECT_EQ(events.CollectRewardPopups(), 1);
  EXPECT_EQ(event.Milestones()[1]->State(), milestones::MilestonesEventMilestoneState::Pending);
  EXPECT_EQ(shown(), "1");
  // The last waiting reward brings the count to zero, which hides the badge.
  event.Milestones()[1]->GoldPassReward().TryCollect();
  events.CollectRewardPopups();
  EXPECT_EQ(shown(), "");
}

// The badge's tasks half over the real tasks module: the event draws its daily task with the
// game's quest factory in the park world.
class MilestonesBadgeTasksTest : public quests::testing::QuestFactoryWorldTest {
 protected:
  // The order matters. The canvas goes first, so the strip and its buttons are destroyed while the
  // event and the roster they watch still exist. The event is released next, then the roster that
  // holds its organizer, and the base fixture's world, to which the event's dependencies point,
  // comes last.
  void TearDown() override {
    host::DestroyNow(canvas);
    if (event != nullptr) event->Release();
    roster.reset();
    QuestFactoryWorldTest::TearDown();
  }
  // Builds the event over the base fixture's world and hands it to an Active organizer. It has to
  // run before the strip is initialized, so that the button binds to this event and not to the one
  // it replaces.
  milestones::testing::TestMilestonesEvent& Start() {
    events::EventDirector::EventDependencies dependencies;
    dependencies.RoutineRunner = &runner;
    dependencies.PopupManager = &popups;
    dependencies.GameState = &*world->gameState;
    dependencies.Properties = &world->parts.properties;
    dependencies.QuestFactory = factory.get();
    using namespace milestones::testing;
    // The lines define one daily task with one quest it can draw. The range 3~3 with a multiplier
    // of 1~1 leaves no choice of target: spending 3 gold achieves it, which is what the test does.
    const std::string task = "milestonesEventTasks.";
    auto owned = std::make_unique<TestMilestonesEvent>(
        3600,
        events::ZovUzidEventSpecs(
            "spring", "",
            Join({RequiredLines(), MilestoneLines("m1", 100, "Gold,1", ""),
                  EventLines({task + "ongoingTaskRepetitionCooldown = 1", task + "d1.type = milestonesEventDailyTask",
                              task + "d1.difficulties = Easy", task + "q1.type = milestonesEventTaskQuest",
                              task + "q1.questType = SpendGold", task + "q1.targetRange = 3~3",
                              task + "q1.targetStepSize = 1", task + "q1.levelMultiplierRange = 1~1",
                              task + "q1.rewardRange = 40~40", task + "q1.difficulty = Easy"})})),
        dependencies);
    // The raw pointer is taken before ownership moves to the organizer. From then on it only
    // observes, and it is valid as long as the organizer keeps the event.
    event = owned.get();
    event->Initialize();
    FakeOrganizer& organizer = roster->Add("spring", EventType::ZovUzid, EventOrganizerState::Active);
    organizer.SetEvent(std::move(owned));
    return *event;
  }

  // Held by pointer so that TearDown can destroy it before the base fixture tears down; a plain
  // member would outlive that step.
  std::unique_ptr<testing::FakeRoster> roster = std::make_unique<testing::FakeRoster>(runner);
  host::GameObject& canvas = host::GameObject::Create("HUD");
  milestones::testing::TestMilestonesEvent* event = nullptr;
};

TEST_F(MilestonesBadgeTasksTest, TheBadgeCountsAnAchievedTask) {
  milestones::testing::TestMilestonesEvent& running = Start();
  ASSERT_NE(running.TasksModule(), nullptr);
  HorizontalHUDEventButtonsView& strip = host::Instantiate(HorizontalHUDEventButtonsViewTemplate(), &canvas);
  strip.Initialize(*roster, nullptr, nullptr);
  auto& button = dynamic_cast<MilestonesEventButtonView&>(*strip.EventButtonViews().at(0));
  host::GameObject& badge = button._badgeView->gameObject();
  // The task is drawn but not achieved, so there is nothing to count and the badge is hidden.
  EXPECT_FALSE(badge.activeSelf());

  // Earning comes first so that the 3 gold are there to spend. The spending is what the quest
  // counts, and it meets the target exactly.
  world->gameState->EarnCurrencies(app::Currency("Gold", 3), foundation::CurrenciesEarnedReason::CheatMenu);
  world->gameState->SpendCurrencies(app::Currency("Gold", 3), foundation::CurrenciesSpentReason::CheatMenu);
  // The module's own count is asserted before the badge, so a failure tells whether the task was
  // not achieved or the badge did not follow.
  ASSERT_EQ(running.TasksModule()->UnclaimedTasks(), 1);
  ASSERT_TRUE(badge.activeSelf());
  EXPECT_EQ(badge.Children()[0]->Get<ui::VRNText>()->text(), "1");
}

// Content packs from the balance: a decoration, a species with its card, and three packs whose
// first variants hold a card and a building, a building only, or currencies only.
class ContentPackButtonTest : public HUDEventButtonsTest {
 protected:
  // The collections are put into the scene because the buttons look up their sprites there.
  // Clearing the log last keeps messages from loading out of the tests' checks for zero errors.
  ContentPackButtonTest() {
    store.LoadFolder("Assets");
    collections = std::make_unique<ui::UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections->All());
    fx.logs.Clear();
  }
  // Writes the balance lines of one pack with a single variant named regular. An empty currencies
  // or buildings argument leaves its line out, so the pack lacks that kind of content and the
  // choice of preview falls through to the next.
  static std::string Pack(const std::string& key, const std::string& type, const std::string& currencies,
                          const std::string& buildings) {
    std::string text = key + ".type = contentPack\n" + key + ".contentPackEventType = " + type + "\n" + key +
                       ".isExclusive = true\n" + key + ".availableInPremiumShop = false\n" + key +
                       ".regular.type = contentPackVariant\n" + key + ".regular.iap = " + key + "_iap\n";
    if (!currencies.empty()) text += key + ".regular.currencies = " + currencies + "\n";
    if (!buildings.empty()) text += key + ".regular.buildings = " + buildings + "\n";
    return text;
  }
  // The vertical strip's button for a running pack event with those properties.
  ContentPackEventButtonView& Button(const app::ContentPackProperties* pack) {
    // The counter gives pack1, pack2 and so on, so several calls in one test do not share an
    // identifier.
    FakeOrganizer& o = roster.Add("pack" + std::to_string(++_packs), EventType::ContentPack,
                                  EventOrganizerState::Active, 600, false);
    // Set before the strip is initialized, because the button reads the pack's properties when it
    // is created.
    dynamic_cast<testing::FakeContentPackEvent&>(*o.RunningEvent()).properties = pack;
    // Each call makes a new strip, which also lists the packs of earlier calls. They all run for
    // the same 600, and the newest is expected at the end, hence back().
    VerticalHUDEventButtonsView& strip = Instantiate(VerticalHUDEventButtonsViewTemplate());
    strip.Initialize(roster, properties.get(), nullptr);
    auto& button = dynamic_cast<ContentPackEventButtonView&>(*strip.EventButtonViews().back());
    return button;
  }
  const app::ContentPackProperties* PackOf(const std::string& key) const {
    return properties->ContentPacksProperties().GetProperties(key);
  }
  // One flag per preview object in the button's list: the card first, the currency second, and the
  // building third where a test has added it.
  static std::vector<bool> Previews(const ContentPackEventButtonView& button) {
    std::vector<bool> out;
    for (const auto& object : button._previewObjects) out.push_back(object->activeSelf());
    return out;
  }

  // Declared before the collections built from it, so it is destroyed after them.
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  // cardPack holds gold, a card and a building at once, so it shows which kind wins; buildingPack
  // and currencyPack hold one kind each. The species and card records are there so that rexCard in
  // the first pack refers to something.
  std::unique_ptr<app::Properties> properties = std::make_unique<app::Properties>(
      app::PropertiesFileParser::ParsePropertyFileFormat(
          fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
          fernwake::testing::SpeciesRecordText("rex", "TyrannosaurusRex", "Legendary") +
          fernwake::testing::CardRecordText("rex", "TyrannosaurusRex") +
          Pack("cardPack", "MammothMania", "[Gold,50,rexCard,3]", "[bench]") +
          Pack("buildingPack", "SneakySwamp", "", "[bench]") +
          Pack("currencyPack", "DeadlyDesert", "[Cash,500,Gold,20]", "")),
      "Resources");

 private:
  int _packs = 0;
};

TEST_F(ContentPackButtonTest, ThePreviewIsTheFirstOfCardBuildingAndCurrencyTheRewardHolds) {
  // Adds a recording image as a third preview, so the test can see which building and material the
  // button passes to it.
  auto withBuildingImage = [&](ContentPackEventButtonView& button) -> ui::testing::RecordingBuildingImage& {
    host::GameObject& object = host::GameObject::Create("BuildingPreview", &button.gameObject());
    auto& image = object.Add<ui::testing::RecordingBuildingImage>();
    button._buildingImage = &image;
    button._previewObjects.push_back(&object);
    return image;
  };

  ContentPackEventButtonView& card = Button(PackOf("cardPack"));
  EXPECT_EQ(Previews(card), (std::vector<bool>{true, false}));
  EXPECT_NE(card._buttonImage->sprite(), nullptr);
  EXPECT_EQ(card._buttonImage->sprite()->name, "ContentPackMammothManiaHUDButtonSale");

  ContentPackEventButtonView& building = Button(PackOf("buildingPack"));
  ui::testing::RecordingBuildingImage& image = withBuildingImage(building);
  // The strip updated the button before the recording image existed, so a second update is needed
  // for the image to receive its building.
  building.UpdateButton();
  EXPECT_EQ(Previews(building), (std::vector<bool>{false, false, true}));
  ASSERT_NE(image.building, nullptr);
  EXPECT_EQ(image.material, ui::MaterialType::UITransparent);

  ContentPackEventButtonView& currency = Button(PackOf("currencyPack"));
  EXPECT_EQ(Previews(currency), (std::vector<bool>{false, true}));
  // The pack lists Cash,500 before Gold,20, and the sprite is that of the first currency.
  EXPECT_EQ(currency._currencyImage->sprite(),
            ui::CurrencySpriteAssetCollection::GetCurrencySprite(foundation::CurrencyType::Cash, ui::CurrencySpriteSize::Medium));
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);
}

// Without properties there is no reward to choose a preview from, so both stay off. The countdown
// must still run, and the missing pack is not logged as an error.
TEST_F(ContentPackButtonTest, AnEventWithoutPropertiesGetsOnlyTheBaseUpdate) {
  ContentPackEventButtonView& button = Button(nullptr);
  EXPECT_EQ(Previews(button), (std::vector<bool>{false, false}));
  EXPECT_EQ(button.ShownAction(), roster.Organizers().back()->RunningEvent()->EventProcess());
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace fernwake::views

namespace fernwake::views {
namespace {

// The shipped strips have a button for every kind they can show: every boost type but Unknown, and
// every event type on exactly the strip that accepts it.
TEST_F(HUDEventButtonsTest, TheShippedStripsHaveAButtonForEveryKindTheyShow) {
  HUDBoostsButtonsView& boosts = Instantiate(HUDBoostsButtonsViewTemplate());
  for (const auto& value : foundation::EnumInfo<foundation::BoostType>::Values) {
    const std::string_view name = value.first;
    const foundation::BoostType type = value.second;
    // A record with an empty button reference does not count, so a template that lost its link
    // fails here just like one without the record.
    const bool has = std::any_of(boosts._boostButtons.begin(), boosts._boostButtons.end(),
                                 [type](const auto& r) { return r.BoostType == type && r.Button; });
    EXPECT_EQ(has, type != foundation::BoostType::Unknown) << name;
  }
  // The strips are never initialized here: the test reads their records and asks the predicate, so
  // adding organizers creates no buttons.
  HorizontalHUDEventButtonsView& horizontal = Instantiate(HorizontalHUDEventButtonsViewTemplate());
  VerticalHUDEventButtonsView& vertical = Instantiate(VerticalHUDEventButtonsViewTemplate());
  for (const auto& value : foundation::EnumInfo<EventType>::Values) {
    const std::string_view name = value.first;
    const EventType type = value.second;
    FakeOrganizer& o = roster.Add(std::string(name), type, EventOrganizerState::Active, 600, false);
    for (const BaseHUDEventButtonsView* strip : {static_cast<BaseHUDEventButtonsView*>(&horizontal),
                                                 static_cast<BaseHUDEventButtonsView*>(&vertical)}) {
      const bool has = std::any_of(strip->_eventButtons.begin(), strip->_eventButtons.end(),
                                   [type](const auto& r) { return r.EventType == type && r.Button; });
      // The check works both ways. An accepted type without a record fails, and so does a record
      // for a type the strip rejects, such as ContentPack on the horizontal one. None is ruled out
      // before the predicate is asked, so it must have no record.
      EXPECT_EQ(has, type != EventType::None && strip->EventButtonPredicate(o)) << name;
    }
  }
}

}  // namespace
}  // namespace fernwake::views
