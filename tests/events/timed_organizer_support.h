/*
 * Puts a timed organizer and an event director on top of the game-state fixture, with doubles that
 * record what they are asked. The fixture's constructor builds the game state and the director and
 * fills one set of dependencies with raw pointers to them and to the doubles. New, Restore and
 * Restart replace the current organizer with one wired to those dependencies, and its state
 * changes collect in one list. Step moves the trusted clock and runs a frame, while Restart saves
 * the organizer and the director as text, destroys both and loads them again.
 */
#pragma once
// What the time-based organizer tests stand on: the timed test kind over the scripted trusted
// clock, the director that runs its events, doubles for the notification manager, the notification
// timing and the tutorial manager, and content with the texts a test gives.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tutorial/tutorial_intermediary.h"
#include "economy/state/game_state_fixture.h"
#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/model/event_dependencies.h"
#include "events/ports/notification_timing.h"
#include "events/timed_test_organizer.h"
#include "foundation/text/localization.h"
#include "persistence/storage/storage.h"
#include "support/tutorial_managers.h"

namespace fernwake::events::timed_testing {

using testing::TimedTestOrganizer;
using testing::TimedTestSpecs;
using testing::TestEvent;
using testing::TestSpecs;
using foundation::DateTime;

// Texts by key, each with its placeholder values.
class TextAsset final : public LoadedAsset {
 public:
  bool TryGetImage(const std::string&, std::shared_ptr<host::Sprite>&, std::string& error) const override {
    error = "no images";
    return false;
  }
  bool TryGetSpriteSheet(const std::string&, foundation::SharedSpriteList&, host::Vector2Int&,
                         std::string& error) const override {
    error = "no sheets";
    return false;
  }
  // A missing key writes only the error and leaves text and style as they were.
  bool TryGetText(const std::string& key, foundation::LocalizedString& text, TextStyleType& style,
                  std::string& error) const override {
    auto found = texts.find(key);
    if (found == texts.end()) {
      error = "Missing text with key '" + key + "'";
      return false;
    }
    text = foundation::Localization::Literal(found->second);
    style = TextStyleType::None;
    return true;
  }
  // A key without an entry gives an empty list, so a text that takes no placeholders needs an
  // entry in texts alone.
  std::vector<std::string> GetTextParameters(const std::string& key) const override {
    auto found = parameters.find(key);
    return found == parameters.end() ? std::vector<std::string>{} : found->second;
  }
  std::map<std::string, std::string> texts;
  std::map<std::string, std::vector<std::string>> parameters;
};

class FakeNotifications final : public island::ILocalNotificationManager {
 public:
  bool CanScheduleNotifications(island::NotificationChannelId channel) const override {
    asked.push_back(channel);
    return canSchedule;
  }
  void RegisterNotificationProvider(island::INotificationProvider* provider) override { providers.push_back(provider); }
  void UnregisterNotificationProvider(island::INotificationProvider* provider) override {
    // Removes every copy of the pointer, so one call undoes repeated registrations, and an unknown
    // provider changes nothing.
    std::erase(providers, provider);
  }
  bool canSchedule = true;
  mutable std::vector<island::NotificationChannelId> asked;
  std::vector<island::INotificationProvider*> providers;
};

// Answers with the test's function of the default time and the minimum; records what it was asked.
class FakeTiming final : public NotificationTiming {
 public:
  int32_t GetNotificationSeconds(DateTime defaultLocalTime, const app::NotificationProperties&,
                                 std::optional<int32_t> minimumSeconds,
                                 std::optional<int32_t> maximumSeconds) const override {
    // Recorded before the answer is worked out, so the same index in all three lists belongs to
    // the same call.
    defaults.push_back(defaultLocalTime);
    minimums.push_back(minimumSeconds);
    maximums.push_back(maximumSeconds);
    // Without an answer function the minimum comes back as it is, or 0 when there is none: a
    // minimum of 60 gives 60, whatever the default time and the maximum are.
    return answer ? answer(defaultLocalTime, minimumSeconds) : minimumSeconds.value_or(0);
  }
  std::function<int32_t(DateTime, std::optional<int32_t>)> answer;
  mutable std::vector<DateTime> defaults;
  mutable std::vector<std::optional<int32_t>> minimums;
  mutable std::vector<std::optional<int32_t>> maximums;
};

// Ties the registration to the object's lifetime, so the factory's static state does not carry
// over into the next test.
struct TimedKindRegistration {
  TimedKindRegistration() { EventFactory::RegisterTypes<TimedTestOrganizer, TestEvent>(); }
  ~TimedKindRegistration() { EventFactory::ResetForTests(); }
};

inline std::string NodeText(const persistence::StorageDictionary& node) {
  return persistence::Storage::DictToString(*node.InternalDictionary());
}

class TimedOrganizerTest : public economy::testing::GameStateTest {
 protected:
  TimedOrganizerTest() {
    gameState = Build();
    tutorials.SetTutorialManager(&tutorialManager);
    StartDirector({});
    // Needs the director that StartDirector has just made, and has to be set again whenever the
    // director is replaced, as Restart does.
    dependencies.EventDirector = director.get();
    dependencies.RoutineRunner = &runner;
    dependencies.PopupManager = &popups;
    dependencies.GameState = gameState.get();
    dependencies.GameStats = &stats;
    dependencies.RequestableAssets = &assets;
    dependencies.NotificationManager = &notifications;
    dependencies.AllEventsProperties = &properties.AllEventsProperties();
    dependencies.NotificationTiming = &timing;
  }
  ~TimedOrganizerTest() override {
    // The organizer goes first because its dependencies point at the director. The tutorial
    // manager is unhooked before the member it points to is destroyed.
    DropOrganizer();
    if (director) director->Release();
    director.reset();
    tutorials.SetTutorialManager(nullptr);
  }

  // Counts from the clock at the moment of the call, so a date taken before a Step stays put while
  // the clock moves on.
  DateTime In(double seconds) const { return clock.UtcNow().AddSeconds(seconds); }
  static TimedTestSpecs Specs(std::optional<DateTime> preStart, DateTime start, DateTime end,
                              std::optional<std::string> preStartKey = std::nullopt,
                              std::optional<std::string> startKey = std::nullopt, int32_t minDaysPlayed = 0,
                              int32_t unlockLevel = 1, std::string assetKey = "") {
    return TimedTestSpecs(TestSpecs("R-1", std::move(assetKey)), minDaysPlayed, unlockLevel, preStart, start, end,
                          std::move(preStartKey), std::move(startKey));
  }

  // The reference is good until the next New, Restore, Restart or DropOrganizer, each of which
  // destroys the organizer.
  TimedTestOrganizer& New(TimedTestSpecs specs, bool initialize = true) {
    DropOrganizer();
    organizer = std::make_unique<TimedTestOrganizer>(std::move(specs), dependencies);
    // Subscribes before Initialize, so that state changes made during initialisation are recorded
    // too.
    Follow();
    if (initialize) organizer->Initialize();
    return *organizer;
  }
  // Restores the organizer as the roster does; the director's node too when given.
  TimedTestOrganizer* Restore(persistence::StorageDictionary node, bool initialize = true) {
    DropOrganizer();
    organizer = RestoreEventOrganizer<TimedTestOrganizer>(std::move(node));
    // A failed restore leaves the fixture with no organizer, so callers have to check the result.
    if (!organizer) return nullptr;
    // The storage constructor takes no dependencies, so they have to be supplied before
    // Initialize.
    organizer->ResolveDependencies(dependencies);
    Follow();
    if (initialize) organizer->Initialize();
    return organizer.get();
  }
  // Saves both, lets them go as the game does, and loads them again.
  TimedTestOrganizer* Restart(double closedSeconds = 0) {
    persistence::StorageDictionary organizerNode = organizer->Serialize();
    persistence::StorageDictionary directorNode = director->Serialize();
    // Made into text while both objects are still alive, so the restored pair is built from the
    // saved form alone and that form also passes through the parser.
    const std::string organizerText = NodeText(organizerNode);
    const std::string directorText = NodeText(directorNode);
    DropOrganizer();
    director->Release();
    director.reset();
    // Time passes with neither object alive and no frame run, as when the game is closed.
    clock.Advance(closedSeconds);
    // The director is only built and wired here. Its Initialize waits until the organizer has been
    // restored, and runs even if that gave null.
    StartDirector(persistence::StorageDictionary(persistence::Storage::StringToDict(directorText)), false);
    // The old pointer refers to the destroyed director, and Restore hands these dependencies to
    // the organizer.
    dependencies.EventDirector = director.get();
    TimedTestOrganizer* restored = Restore(persistence::StorageDictionary(persistence::Storage::StringToDict(organizerText)));
    director->Initialize();
    return restored;
  }
  void Step(double seconds) {
    // One jump and then one frame: Step(3600) gives a single update an hour later, not an hour of
    // updates.
    clock.Advance(seconds);
    fx.Step(1);
  }
  void DropOrganizer() {
    if (organizer) organizer->Release();
    organizer.reset();
  }
  std::vector<std::shared_ptr<SimpleAnnouncementPopupRequest>> Announcements() const {
    std::vector<std::shared_ptr<SimpleAnnouncementPopupRequest>> found;
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto typed = std::dynamic_pointer_cast<SimpleAnnouncementPopupRequest>(request)) found.push_back(typed);
    return found;
  }

  // Declared before the director and the organizer, so the kind is registered before they are
  // built and stays registered until they are gone.
  TimedKindRegistration registration;
  testing::FakeRequestableAssets assets;
  FakeNotifications notifications;
  FakeTiming timing;
  fernwake::testing::SettableTutorials tutorialManager;
  app::TutorialIntermediary tutorials{persistence::StorageDictionary()};
  std::unique_ptr<economy::GameState> gameState;
  EventDirector::EventDependencies eventDependencies;
  EventOrganizerDependencies dependencies;
  std::unique_ptr<LiveEventDirector> director;
  std::unique_ptr<TimedTestOrganizer> organizer;
  // The organizer's states after each change.
  std::vector<EventOrganizerState> states;

 private:
  void StartDirector(persistence::StorageDictionary node, bool initialize = true) {
    // Assigning destroys any earlier director without calling Release, so a caller that replaces
    // one releases it first.
    director = std::make_unique<LiveEventDirector>(std::move(node));
    eventDependencies.RoutineRunner = &runner;
    eventDependencies.RequestableAssets = &assets;
    eventDependencies.PopupManager = &popups;
    director->ResolveDependencies(eventDependencies);
    if (initialize) director->Initialize();
  }
  void Follow() {
    organizer->StateChangedEvent().Subscribe(
        [this](economy::IEventOrganizer& changed) { states.push_back(changed.State()); });
  }
};

}  // namespace fernwake::events::timed_testing
