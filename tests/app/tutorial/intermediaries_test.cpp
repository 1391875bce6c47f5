/*
 * Tests the two go-betweens that let other code ask about tutorials and dialogs whether or not a
 * manager exists. A test builds an intermediary, subscribes to its events, sets a fake manager and
 * then changes the fake's fields or raises its events to see what comes through. Without a manager
 * the answers are defaults or, for the initial tutorial, a cached flag that is loaded from and
 * saved to storage. The intermediary does not own its manager, so replacing, unsetting and
 * destroying one are all covered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/tutorial/dialog_intermediary.h"
#include "app/popups/popup_test_support.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "host/core/log.h"

namespace fernwake::app {
namespace {

// Answers straight from public fields that a test may change at any time, which shows whether the
// intermediary asks again or keeps an old answer.
class FakeTutorialManager final : public ITutorialManager {
 public:
  bool InitialTutorialFinished() const override { return Initial; }
  // Derived from the active type, so the two answers cannot contradict each other.
  bool HasActiveTutorial() const override { return Active != TutorialType::None; }
  TutorialType ActiveTutorialType() const override { return Active; }
  bool IsTutorialFinished(TutorialType type) const override { return type == Finished; }
  host::Event<TutorialType>& TutorialStartedEvent() override { return Started; }
  host::Event<TutorialType>& TutorialStoppedEvent() override { return Stopped; }
  host::Event<TutorialType>& TutorialFinishedEvent() override { return FinishedEvent; }
  host::Event<>& NoNewTutorialStartedEvent() override { return NoNew; }
  bool Initial = false;
  TutorialType Active = TutorialType::None;
  TutorialType Finished = TutorialType::None;
  host::Event<TutorialType> Started, Stopped, FinishedEvent;
  host::Event<> NoNew;
};

// Storage as an earlier save would have left it, with nothing but the initial tutorial flag.
persistence::StorageDictionary SavedFlag(bool value) {
  persistence::StorageDictionary storage;
  storage.Set(TutorialIntermediary::InitialTutorialFinishedCachedKey, value);
  return storage;
}

TEST(TutorialIntermediary, AnswersFromTheCacheUntilAManagerIsSet) {
  TutorialIntermediary intermediary(SavedFlag(true));
  EXPECT_TRUE(intermediary.InitialTutorialFinished());
  // Only the initial flag is cached, so the other questions get their no-manager answers.
  EXPECT_FALSE(intermediary.HasActiveTutorial());
  EXPECT_EQ(intermediary.ActiveTutorialType(), std::optional<TutorialType>(TutorialType::None));
  EXPECT_FALSE(intermediary.TryGetIsTutorialFinished(TutorialType::Outro));

  FakeTutorialManager manager;
  manager.Active = TutorialType::FeedFirstAnimal;
  manager.Finished = TutorialType::Outro;
  int setEvents = 0;
  intermediary.TutorialManagerSetEvent.Subscribe([&] { ++setEvents; });
  intermediary.SetTutorialManager(&manager);
  EXPECT_EQ(setEvents, 1);
  // The cache said true and the manager says false: a manager that is set wins over the saved
  // value.
  EXPECT_FALSE(intermediary.InitialTutorialFinished());
  EXPECT_EQ(intermediary.ActiveTutorialType(), std::optional<TutorialType>(TutorialType::FeedFirstAnimal));
  EXPECT_TRUE(intermediary.TryGetIsTutorialFinished(TutorialType::Outro));
  // The live value is what the next save keeps.
  manager.Initial = true;
  // The fallback is false, so true can only come from what was written.
  EXPECT_TRUE(intermediary.Serialize().Get<bool>(TutorialIntermediary::InitialTutorialFinishedCachedKey, false));
  intermediary.SetTutorialManager(nullptr);
}

TEST(TutorialIntermediary, ASecondManagerTakesOverTheForwarding) {
  TutorialIntermediary intermediary{persistence::StorageDictionary()};
  FakeTutorialManager first, second;
  std::vector<TutorialType> started;
  int noNew = 0;
  intermediary.TutorialStartedEvent.Subscribe([&](TutorialType t) { started.push_back(t); });
  intermediary.NoNewTutorialStartedEvent.Subscribe([&] { ++noNew; });
  intermediary.SetTutorialManager(&first);
  // The second manager is set without unsetting the first, so the intermediary has to drop the
  // first one's events by itself. Otherwise the four raises below would give two starts and a
  // count of 2.
  intermediary.SetTutorialManager(&second);
  first.Started.Raise(TutorialType::Introduction);
  first.NoNew.Raise();
  second.Started.Raise(TutorialType::Outro);
  second.NoNew.Raise();
  EXPECT_EQ(started, std::vector<TutorialType>{TutorialType::Outro});
  EXPECT_EQ(noNew, 1);
  intermediary.SetTutorialManager(nullptr);
  // Unsetting must also remove the handlers from the manager, or it would go on calling an
  // intermediary that may be gone.
  EXPECT_TRUE(second.Started.Empty());
}

TEST(TutorialIntermediary, ADamagedFlagReadsFalseAndIsWrittenBack) {
  persistence::StorageDictionary storage;
  // A string stands where a bool is expected.
  storage.Set(TutorialIntermediary::InitialTutorialFinishedCachedKey, std::string_view("yes"));
  host::LogCapture logs;
  // The capture is created first because the stored flag is read, and the error logged, in this
  // constructor.
  TutorialIntermediary intermediary(storage);
  EXPECT_FALSE(intermediary.InitialTutorialFinished());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[TutorialIntermediary]"));
  // Here the fallback is true, so false proves that a proper value replaced the damaged one.
  EXPECT_FALSE(intermediary.Serialize().Get<bool>(TutorialIntermediary::InitialTutorialFinishedCachedKey, true));
}

// The game may destroy the manager before the intermediary, built first: the intermediary lets go
// of it unseen and answers as the manager last did.
TEST(TutorialIntermediary, AManagerDestroyedFirstIsLetGoOf) {
  TutorialIntermediary intermediary(SavedFlag(false));
  int started = 0;
  intermediary.TutorialStartedEvent.Subscribe([&](TutorialType) { ++started; });
  {
    auto manager = std::make_unique<FakeTutorialManager>();
    manager->Active = TutorialType::Outro;
    intermediary.SetTutorialManager(manager.get());
    // The flag changes only after the manager was set, so a copy taken at that moment would still
    // say false. The events that follow give the intermediary its chance to pick up the new answer
    // before the manager goes.
    manager->Initial = true;
    manager->FinishedEvent.Raise(TutorialType::Introduction);
    manager->Started.Raise(TutorialType::Outro);
  }
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(intermediary.InitialTutorialFinished()) << "the manager's last answer";
  EXPECT_FALSE(intermediary.HasActiveTutorial());
  EXPECT_EQ(intermediary.ActiveTutorialType(), std::optional<TutorialType>(TutorialType::None));
  EXPECT_TRUE(intermediary.Serialize().Get<bool>(TutorialIntermediary::InitialTutorialFinishedCachedKey, false));
  // A new manager is followed as before, and unsetting the gone one touches nothing.
  FakeTutorialManager next;
  // No null is set in between: the intermediary must replace a manager that no longer exists
  // without touching it. The count goes from 1 to 2 only if the new one's events are connected.
  intermediary.SetTutorialManager(&next);
  next.Started.Raise(TutorialType::Introduction);
  EXPECT_EQ(started, 2);
}

using testing::FakeDialogManager;

TEST(DialogIntermediary, AManagerDestroyedFirstIsLetGoOf) {
  // Held by pointer so that its destructor can be run inside the test, at a point where the
  // manager is already gone.
  auto intermediary = std::make_unique<DialogIntermediary>();
  {
    FakeDialogManager manager;
    manager.Active = true;
    intermediary->SetDialogManager(&manager);
    EXPECT_TRUE(intermediary->HasActiveDialog());
  }
  EXPECT_FALSE(intermediary->HasActiveDialog());
  EXPECT_FALSE(intermediary->IsPaused());
  // Unsetting and then destroying the intermediary would both reach into freed memory if it still
  // held the old manager or its events.
  intermediary->SetDialogManager(nullptr);
  intermediary.reset();
}

TEST(DialogIntermediary, AnswersFalseWithoutAManagerAndForwardsItsEvents) {
  DialogIntermediary intermediary;
  EXPECT_FALSE(intermediary.HasActiveDialog());
  EXPECT_FALSE(intermediary.IsPaused());

  FakeDialogManager first, second;
  first.Paused = true;  // a paused flag without an active dialog does not count
  int changed = 0, updated = 0;
  intermediary.DialogChangedEvent.Subscribe([&] { ++changed; });
  intermediary.DialogUpdatedEvent.Subscribe([&] { ++updated; });
  intermediary.SetDialogManager(&first);
  EXPECT_FALSE(intermediary.IsPaused());
  // No event announces this change, so the answers below show that the manager is asked on each
  // call. The pause flag set earlier counts from now on.
  first.Active = true;
  EXPECT_TRUE(intermediary.HasActiveDialog());
  EXPECT_TRUE(intermediary.IsPaused());
  first.Changed.Raise();
  intermediary.SetDialogManager(&second);
  // Raised by the replaced manager and therefore not passed on; the count of 1 comes from the
  // second manager alone.
  first.Updated.Raise();
  second.Updated.Raise();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(updated, 1);
  intermediary.SetDialogManager(nullptr);
  EXPECT_TRUE(second.Changed.Empty());
}

}  // namespace
}  // namespace fernwake::app
