/*
 * Drives a popup manager through requests, closes and dialog changes, then compares the events it
 * raises and the popups left open. Requests live in sequences: a single popup gets one of its own,
 * and further requests can join the active one, opening over what is shown or queuing behind it. A
 * table of scenarios covers the usual paths with one runner; the separate tests cover handlers
 * that call back into the manager, dialogs that hold the queue, and the disposal of sequences.
 */
#include "app/popups/popup_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "popup_test_support.h"

namespace fernwake::app {
namespace {

using testing::EventLog;
using testing::FakeDialogManager;
using testing::Request;
using testing::TestRequest;
using Strings = std::vector<std::string>;

// Members are destroyed in reverse order, so the log unsubscribes while the manager still exists.
// The destructor body runs before that and detaches the dialogs while they and the intermediary
// are alive.
struct Fixture {
  Fixture() { intermediary.SetDialogManager(&dialogs); }
  ~Fixture() { intermediary.SetDialogManager(nullptr); }
  // Requests by name, made on first use.
  std::shared_ptr<TestRequest> R(const std::string& name, bool enqueue = false, bool first = false) {
    // The two flags count on the first use of a name only. Later calls return the same object, so
    // a test can name a request again and compare it by identity.
    auto& r = requests[name];
    if (!r) r = Request(name, enqueue, first);
    return r;
  }
  Strings Open() const {
    Strings out;
    // The list runs from the lowest popup to the top one.
    for (const auto& r : manager.OpenedPopupRequests()) out.push_back(static_cast<const TestRequest&>(*r).Name);
    return out;
  }
  FakeDialogManager dialogs;
  DialogIntermediary intermediary;
  PopupManager manager{intermediary};
  EventLog log{manager};
  std::map<std::string, std::shared_ptr<TestRequest>> requests;
};

struct Scenario {
  const char* name;
  std::function<void(Fixture&)> setup;   // events from here are not checked
  std::function<void(Fixture&)> action;  // the events of this are
  Strings events;
  Strings open;
};

// In the expected events, updated marks a change of the active sequence: it comes when a sequence
// takes over or the last one ends, and is absent while popups come and go inside the same one. A
// single popup that has to wait still makes the manager announce the open one again, hence the
// lone current A in the second scenario.
const Scenario kScenarios[] = {
    {"single request opens at once", [](Fixture&) {},
     [](Fixture& f) { f.manager.RequestSinglePopup(f.R("A")); }, {"opened A", "current A", "updated"}, {"A"}},
    {"second single popup waits and only announces the open one",
     [](Fixture& f) { f.manager.RequestSinglePopup(f.R("A")); },
     [](Fixture& f) { f.manager.RequestSinglePopup(f.R("B")); }, {"current A"}, {"A"}},
    {"closing A finishes its sequence and opens the waiting B, updated once",
     [](Fixture& f) {
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.RequestSinglePopup(f.R("B"));
     },
     [](Fixture& f) { f.manager.ClosePopup(f.R("A"), false); }, {"closed A", "opened B", "current B", "updated"}, {"B"}},
    {"not enqueued in the active sequence opens over A",
     [](Fixture& f) { f.manager.RequestSinglePopup(f.R("A")); },
     [](Fixture& f) { f.manager.RequestInActiveSequence(f.R("B")); }, {"current A", "opened B", "current B"}, {"A", "B"}},
    {"closing the upper popup announces the lower one again",
     [](Fixture& f) {
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.RequestInActiveSequence(f.R("B"));
     },
     [](Fixture& f) { f.manager.ClosePopup(f.R("B"), false); }, {"closed B", "current A"}, {"A"}},
    {"enqueued in the active sequence waits for the close",
     [](Fixture& f) {
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.RequestInActiveSequence(f.R("B", true));
     },
     [](Fixture& f) { f.manager.ClosePopup(f.R("A"), true); }, {"closed! A", "opened B", "current B"}, {"B"}},
    {"the head of the queue opens, not the request just added",
     [](Fixture& f) {
       // N doesn't ask to be queued, so a popup may open over A at once, but the one taken is the
       // front of the queue, Q1. Q2 and N stay behind.
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.RequestInActiveSequence(f.R("Q1", true));
       f.manager.RequestInActiveSequence(f.R("Q2", true));
     },
     [](Fixture& f) { f.manager.RequestInActiveSequence(f.R("N")); }, {"current A", "opened Q1", "current Q1"},
     {"A", "Q1"}},
    {"first in queue overtakes the waiting requests of its sequence",
     [](Fixture& f) {
       // F is both enqueued and first in queue: it still waits for A, but lands ahead of Q1 and
       // Q2, which were asked for earlier.
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.RequestInActiveSequence(f.R("Q1", true));
       f.manager.RequestInActiveSequence(f.R("Q2", true));
       f.manager.RequestInActiveSequence(f.R("F", true, true));
     },
     [](Fixture& f) { f.manager.ClosePopup(f.R("A"), false); }, {"closed A", "opened F", "current F"}, {"F"}},
    {"an invalid request is skipped and the next opens in the same run",
     [](Fixture& f) {
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.RequestInActiveSequence(f.R("X", true));
       f.manager.RequestInActiveSequence(f.R("B", true));
       // X turns invalid after it was accepted, so this shows that validity is checked when its
       // turn comes. X leaves no event behind.
       f.R("X")->Valid = false;
     },
     [](Fixture& f) { f.manager.ClosePopup(f.R("A"), false); }, {"closed A", "opened B", "current B"}, {"B"}},
    {"a disposed sequence takes no more requests: a single popup instead",
     [](Fixture& f) {
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.ClosePopup(f.R("A"), false);
     },
     [](Fixture& f) { f.manager.RequestInSequence(f.R("A")->ParentPopupSequence(), f.R("B")); },
     {"opened B", "current B", "updated"}, {"B"}},
    {"removing a queued request is silent",
     [](Fixture& f) {
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.RequestSinglePopup(f.R("B"));
     },
     [](Fixture& f) { f.manager.RemovePopupRequest(f.R("B"), false); }, {}, {"A"}},
    {"removing an open request closes it",
     [](Fixture& f) { f.manager.RequestSinglePopup(f.R("A")); },
     [](Fixture& f) { f.manager.RemovePopupRequest(f.R("A"), true); }, {"closed! A", "updated"}, {}},
    {"closing a request that is not open still reports it and schedules",
     [](Fixture& f) { f.manager.RequestSinglePopup(f.R("A")); },
     [](Fixture& f) { f.manager.ClosePopup(f.R("Z"), false); }, {"closed Z", "current A"}, {"A"}},
    {"closing all open popups lets the active sequence open its queued request",
     [](Fixture& f) {
       // A and B are open and Q waits when the action runs. Closing A lets Q open over B before B
       // is closed in turn, and Q survives because the call covers the popups that were open when
       // it began.
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.RequestInActiveSequence(f.R("B"));
       f.manager.RequestInActiveSequence(f.R("Q", true));
     },
     [](Fixture& f) { f.manager.CloseAllOpenPopups(true); },
     {"closed! A", "current B", "opened Q", "current Q", "closed! B", "current Q"}, {"Q"}},
    {"closing a sequence keeps opening what it still queues, then finishes it",
     [](Fixture& f) {
       // Closing A makes the scheduler open Q, and Q is left open: the call doesn't empty the
       // queue of the sequence.
       f.manager.RequestSinglePopup(f.R("A"));
       f.manager.RequestInActiveSequence(f.R("Q", true));
     },
     [](Fixture& f) { f.manager.ClosePopupSequence(f.R("A")->ParentPopupSequence(), false); },
     {"closed A", "opened Q", "current Q"}, {"Q"}},
};

class PopupManagerScenarios : public ::testing::TestWithParam<Scenario> {};

TEST_P(PopupManagerScenarios, RaisesTheEventsInOrder) {
  const Scenario& s = GetParam();
  Fixture f;
  s.setup(f);
  f.log.Take();
  s.action(f);
  EXPECT_EQ(f.log.Take(), s.events);
  EXPECT_EQ(f.Open(), s.open);
}

INSTANTIATE_TEST_SUITE_P(Queue, PopupManagerScenarios, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores here and
                           // wants unique names, so two scenarios may not differ in punctuation
                           // alone.
                           for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

TEST(PopupManager, ActiveUnpausedDialogHoldsTheQueueUntilItPauses) {
  Fixture f;
  f.dialogs.Active = true;
  f.manager.RequestSinglePopup(f.R("A"));
  f.manager.RequestSinglePopup(f.R("B"));
  EXPECT_TRUE(f.log.Take().empty());
  EXPECT_FALSE(f.manager.IsShowingPopup());

  f.dialogs.Paused = true;
  // Setting the flag does nothing by itself; the manager looks again when the event reaches it
  // through the intermediary. A paused dialog is enough, it need not have ended. B stays back
  // because it has its own sequence.
  f.dialogs.Updated.Raise();
  EXPECT_EQ(f.log.Take(), (Strings{"opened A", "current A", "updated"}));

  // The dialog's end lets the next one through as soon as A closes.
  f.dialogs.Active = false;
  f.dialogs.Changed.Raise();
  f.manager.ClosePopup(f.R("A"), false);
  EXPECT_EQ(f.Open(), (Strings{"B"}));
}

TEST(PopupManager, HandlerMayRequestAndCloseFromInsideAnEvent) {
  Fixture f;
  // Opening A at once asks for B over it; closing B from its own opening closes it again.
  f.manager.PopupOpenedEvent.Subscribe([&](PopupManager::RequestPtr r) {
    // Both calls re-enter the manager while it is still raising the opened event for the same
    // popup, so its lists must already be in order when it raises.
    if (r == f.R("A")) f.manager.RequestInActiveSequence(f.R("B"));
    if (r == f.R("B")) f.manager.ClosePopup(r, true);
  });
  f.manager.RequestSinglePopup(f.R("A"));
  EXPECT_EQ(f.Open(), (Strings{"A"}));
  // B, closed while it opened, is never announced as current afterwards; A is the current popup.
  Strings events = f.log.Take();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(std::count(events.begin(), events.end(), "current B"), 0);
  EXPECT_EQ(events.back(), "current A");
  EXPECT_EQ(f.manager.TopPopupRequest(), f.R("A"));
}

TEST(PopupManager, ARequestAskedForFromTheDisposedEventIsNotLost) {
  Fixture f;
  f.manager.RequestSinglePopup(f.R("A"));
  auto sequence = f.R("A")->ParentPopupSequence();
  // The handler runs while the sequence of A is ending. B has to land in another sequence, which
  // the last check confirms.
  sequence->SequenceDisposedEvent.Subscribe([&] { f.manager.RequestInActiveSequence(f.R("B")); });
  f.manager.ClosePopup(f.R("A"), false);
  EXPECT_EQ(f.Open(), (Strings{"B"}));
  EXPECT_TRUE(sequence->IsDisposed());
  EXPECT_NE(f.manager.ActivePopupSequence(), sequence);
}

TEST(PopupManager, IsPopupRequestedCoversOpenQueuedAndWaiting) {
  Fixture f;
  f.manager.RequestSinglePopup(f.R("A"));
  f.manager.RequestInActiveSequence(f.R("Q", true));
  // The three places a request can be: A is open, Q is queued in the same sequence, and W waits in
  // a sequence of its own.
  f.manager.RequestSinglePopup(f.R("W"));
  for (const char* name : {"A", "Q", "W"}) EXPECT_TRUE(f.manager.IsPopupRequested(f.R(name))) << name;
  EXPECT_TRUE(f.manager.IsPopupRequested<TestRequest>([](const TestRequest& r) { return r.Name == "W"; }));
  EXPECT_FALSE(f.manager.IsPopupRequested<TestRequest>([](const TestRequest& r) { return r.Name == "Z"; }));

  f.manager.ClosePopup(f.R("A"), false);  // Q opens
  EXPECT_FALSE(f.manager.IsPopupRequested(f.R("A")));
  f.R("W")->Valid = false;
  f.manager.ClosePopup(f.R("Q"), false);  // W is dropped at its turn
  EXPECT_FALSE(f.manager.IsPopupRequested(f.R("W")));
  EXPECT_FALSE(f.manager.IsShowingPopup());
  // W was dropped without opening, so it doesn't replace Q as the previous popup.
  EXPECT_EQ(f.manager.PreviousPopupRequest(), f.R("Q"));
}

TEST(PopupManager, ClearAllPopupsKeepsTheActiveSequence) {
  Fixture f;
  f.manager.RequestSinglePopup(f.R("A"));
  f.manager.RequestSinglePopup(f.R("B"));
  auto active = f.manager.ActivePopupSequence();
  f.manager.ClearAllPopups();
  // The four entries come from the two requests: opened A, current A and updated for A, then
  // current A again for B. Clearing raises nothing, not even a closed event.
  EXPECT_TRUE(f.log.Take().size() == 4);
  EXPECT_FALSE(f.manager.IsShowingPopup());
  EXPECT_EQ(f.manager.ActivePopupSequence(), active);
  // The next request reaches the scheduler with that sequence still active: it finishes it first.
  f.manager.RequestSinglePopup(f.R("C"));
  // B was cleared along with the open popup, so C is next. One updated covers the end of the old
  // sequence and the start of the new one.
  EXPECT_EQ(f.log.Take(), (Strings{"opened C", "current C", "updated"}));
  EXPECT_TRUE(active->IsDisposed());
}

// A sequence that stays active while empty until its owner lets it go.
class HeldSequence final : public PopupSequence {
 public:
  // Released is needed on top of the base condition, so letting go doesn't end a sequence that the
  // base would still keep.
  bool MayDisposeWhenEmpty() const override { return Released && PopupSequence::MayDisposeWhenEmpty(); }
  bool Released = false;
};

TEST(PopupManager, ASequenceThatMayNotDisposeKeepsLaterOnesWaiting) {
  Fixture f;
  auto held = std::make_shared<HeldSequence>();
  held->AddRequest(f.R("A"));
  f.manager.RequestSequence(held);
  f.manager.RequestSinglePopup(f.R("B"));
  f.manager.ClosePopup(f.R("A"), false);
  EXPECT_TRUE(f.Open().empty());
  // Setting the field tells the manager nothing. The request for C makes the scheduler run, which
  // ends the held sequence and opens B, the older of the two waiting.
  held->Released = true;
  f.manager.RequestSinglePopup(f.R("C"));
  EXPECT_EQ(f.Open(), (Strings{"B"}));
}

TEST(PopupManager, ClosingASequenceDisposesItAgainWhenTheSchedulerFinishesIt) {
  Fixture f;
  f.manager.RequestSinglePopup(f.R("A"));
  f.manager.RequestInActiveSequence(f.R("Q", true));
  auto sequence = f.R("A")->ParentPopupSequence();
  int disposed = 0;
  sequence->SequenceDisposedEvent.Subscribe([&] { ++disposed; });
  f.manager.ClosePopupSequence(sequence, false);
  // The close disposes the sequence at once, although it stays active with Q open. When Q closes,
  // the scheduler finishes it and the event is raised a second time, so a handler must cope with
  // being called twice.
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(f.Open(), (Strings{"Q"}));  // queued in it, opened by the close
  EXPECT_EQ(f.manager.ActivePopupSequence(), sequence);
  // A request for the disposed sequence becomes a single popup and waits.
  f.manager.RequestInSequence(sequence, f.R("S"));
  EXPECT_NE(f.R("S")->ParentPopupSequence(), sequence);
  f.manager.ClosePopup(f.R("Q"), false);
  EXPECT_EQ(disposed, 2);
  EXPECT_EQ(f.Open(), (Strings{"S"}));

  // Dropping the waiting sequences leaves them undisposed.
  f.manager.RequestSinglePopup(f.R("W"));
  auto waiting = f.R("W")->ParentPopupSequence();
  f.manager.CloseAllPopups(true);
  EXPECT_FALSE(waiting->IsDisposed());
  EXPECT_FALSE(f.manager.IsPopupRequested(f.R("W")));
}

TEST(PopupManager, NoRequestOrSequenceIsIgnored) {
  Fixture f;
  f.manager.RequestSinglePopup(nullptr);
  f.manager.RequestSequence(nullptr);
  f.manager.RequestInActiveSequence(nullptr);
  f.manager.RequestInSequence(nullptr, nullptr);
  // ClosePopup does report a request that isn't open, as a scenario above shows, so null has to be
  // turned away before that point.
  f.manager.ClosePopup(nullptr, false);
  EXPECT_TRUE(f.log.Take().empty());
}

class MessagingRequest final : public IMessagingPopupRequest {
 public:
  bool HasPopupRequest() const override { return Held != nullptr; }
  // Moving from the member leaves it null, so a claim hands the request over once and
  // HasPopupRequest is false afterwards.
  std::shared_ptr<PopupRequest> ClaimPopupRequest() override { return std::move(Held); }
  std::shared_ptr<PopupRequest> Held;
};

TEST(PopupManager, ConstructionOpensAPopupHeldFromAPushMessage) {
  FakeDialogManager dialogs;
  DialogIntermediary intermediary;
  MessagingRequest messaging;
  auto held = Request("Push");
  messaging.Held = held;
  // The request is in place before this line because the constructor does the claiming. A log
  // could not be attached early enough, so the resulting state is checked instead.
  PopupManager manager(intermediary, &messaging);
  EXPECT_EQ(manager.TopPopupRequest(), held);
  EXPECT_FALSE(messaging.HasPopupRequest());
}

}  // namespace
}  // namespace fernwake::app
