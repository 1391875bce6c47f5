/*
 * Exercises small app services: the registry of critical processes, the frame rate limiter, the
 * auto saver, engagement reporting and the daily rollover. The first two need little or no set-up,
 * while the others use fixtures with a headless host. In the clocked tests the trusted clock and
 * the host's frames advance separately, so a test moves the clock first and then runs frames for
 * the routines to notice. Some state is shared by the whole process and is reset around the tests
 * that use it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/auto_saver.h"
#include "app/services/critical_processes.h"
#include "app/services/daily_manager.h"
#include "app/services/engagement_tracker.h"
#include "app/services/fps_limiter.h"
#include "app/telemetry/telemetry.h"
#include "foundation/routines/action_invoker.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::app {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::TimeSpan;

// The event marks the change between empty and not empty, not each call. The steps register `ad`
// twice and `purchase` once, so the second event comes only when the last `ad` registration is
// removed.
TEST(CriticalProcessesTest, CountsEachRegistrationAndRaisesOnlyOnEmptyAndNotEmpty) {
  CriticalProcesses processes;
  int events = 0;
  processes.HasProcessChangedEvent.Subscribe([&events] { ++events; });
  // Only the addresses matter: both hold 0, yet they count as two different processes.
  const int ad = 0, purchase = 0;
  struct Step {
    bool add;
    const void* process;
    bool busy;
    int events;
  } steps[] = {
      {true, &ad, true, 1},        {true, &ad, true, 1},  // the same object twice
      {true, &purchase, true, 1},  {false, &ad, true, 1},  // once unregistered: still busy, no event
      {false, &purchase, true, 1}, {false, &purchase, true, 1},  // not listed any more: nothing
      {false, &ad, false, 2},      {false, &ad, false, 2},
      {true, &purchase, true, 3},
  };
  int n = 0;
  for (const Step& s : steps) {
    ++n;
    if (s.add)
      processes.RegisterCriticalProcess(s.process);
    else
      processes.UnregisterCriticalProcess(s.process);
    EXPECT_EQ(processes.HasCriticalProcess(), s.busy) << "step " << n;
    EXPECT_EQ(events, s.events) << "step " << n;
  }
}

TEST(FPSLimiterTest, TheFullRateHoldsWhileAnyRequesterAsks) {
  host::HeadlessHost fx;
  // The limiter's state is static, so it is reset before and after; otherwise requests would carry
  // over between tests.
  FPSLimiter::ResetForTesting();
  // A rate that is neither the limited nor the full one, so the 30 read below must have been set
  // by the limiter.
  fx.host.SetTargetFrameRate(45);
  EXPECT_EQ(FPSLimiter::LimitedFPS(), 30);
  EXPECT_EQ(fx.host.TargetFrameRate(), 30) << "the first use sets the limited rate";

  FPSLimiter::PushUnlimitedFPSRequest(FPSLimitRequestSource::CameraOperator);
  FPSLimiter::PushUnlimitedFPSRequest(FPSLimitRequestSource::CameraOperator);
  FPSLimiter::PushUnlimitedFPSRequest(FPSLimitRequestSource::ShopPopup);
  EXPECT_EQ(fx.host.TargetFrameRate(), 60);
  FPSLimiter::PopUnlimitedFPSRequest(FPSLimitRequestSource::CameraOperator);
  EXPECT_EQ(fx.host.TargetFrameRate(), 60) << "the shop still asks";
  FPSLimiter::PopUnlimitedFPSRequest(FPSLimitRequestSource::ShopPopup);
  EXPECT_EQ(fx.host.TargetFrameRate(), 30) << "a source pushed twice is popped once";
  FPSLimiter::ResetForTesting();
}

class AutoSaverTest : public ::testing::Test {
 protected:
  AutoSaverTest() {
    files.CreateDirectory("/data");
    controller = std::make_unique<persistence::StorageController>(
        "/data", [] { return DateTime(2026, 12, 1, 0, 0, 0, DateTimeKind::Utc); }, &files, &prefs);
    // Each serialize event of the controller counts as one save.
    controller->SerializeEvent.Subscribe([this] { ++saves; });
    saver = &host::GameObject::Create("saver").Add<AutoSaver>();
  }
  host::HeadlessHost fx{0.5f};
  host::MemoryFileSystem files;
  host::MemoryPrefStore prefs;
  std::unique_ptr<persistence::StorageController> controller;
  // Created by the game object's Add and not deleted by the fixture.
  AutoSaver* saver = nullptr;
  int saves = 0;
};

TEST_F(AutoSaverTest, SavesEveryIntervalOfRealTimeAndCountsAnewAfterAResume) {
  // A resume or a quit before Initialize must neither save nor start the timer.
  saver->ApplicationPaused(false);
  saver->ApplicationQuit();
  fx.Run(120);
  EXPECT_EQ(saves, 0) << "nothing before Initialize";
  EXPECT_FALSE(saver->IsTimerRunning());

  // At a quarter of the speed, 60 real seconds are only 15 seconds of game time, so a timer on
  // game time would not have saved yet at the check below.
  fx.host.SetTimeScale(0.25f);  // real time, not game time
  saver->Initialize(*controller);
  fx.Run(59.5);
  EXPECT_EQ(saves, 0);
  fx.Run(0.5);
  EXPECT_EQ(saves, 1);
  // Puts the timer halfway into its second interval before the pause. If the remainder were kept,
  // the save would come 30 seconds after the resume; it comes after the full 60.
  fx.Run(30);
  saver->ApplicationPaused(true);
  fx.Run(120);
  EXPECT_EQ(saves, 1) << "stopped while paused";
  saver->ApplicationPaused(false);
  fx.Run(59.5);
  EXPECT_EQ(saves, 1) << "the interval counts anew after a resume";
  fx.Run(0.5);
  EXPECT_EQ(saves, 2);
  saver->ApplicationQuit();
  fx.Run(120);
  EXPECT_EQ(saves, 2);
}

class ClockedTest : public ::testing::Test {
 protected:
  // The action invoker and the default telemetry recorder outlive a test, so both are emptied here
  // for the next one.
  ~ClockedTest() override {
    foundation::ActionInvoker::ResetForTesting();
    TelemetryRecorder::Default().Clear();
  }
  host::HeadlessHost fx{1.0f};
  // Starts 90 minutes before midnight UTC, which the day test relies on for its time left.
  foundation::ManualTrustedClock clock{DateTime(2026, 6, 1, 22, 30, 0, DateTimeKind::Utc)};
  // Declared after `clock` so that it is destroyed first and the installed clock never outlives
  // its object.
  foundation::ScopedTrustedClock installed{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
};

// Each report holds the milliseconds since the previous one: 60 s give 60000 at the tick, 1.5 s
// give 1500 at the pause, and 2 s give 2000 at the quit. The resume starts the count anew, so the
// 600 s away appear nowhere.
TEST_F(ClockedTest, EngagementSendsTheTimeSinceTheLastSend) {
  TelemetryRecorder::Default().Clear();
  auto tracker = std::make_unique<EngagementTracker>(runner);
  EXPECT_TRUE(TelemetryRecorder::Default().Texts("Analytics").empty()) << "no time has passed at the first tick";
  clock.Advance(60);
  fx.Run(60);
  clock.Advance(1.5);
  tracker->ApplicationPaused(true);
  clock.Advance(600);
  tracker->ApplicationPaused(false);  // the time away does not count
  clock.Advance(2);
  tracker->ApplicationQuit();
  EXPECT_EQ(TelemetryRecorder::Default().Texts("Analytics"),
            (std::vector<std::string>{"Analytics.Engagement(60000)", "Analytics.Engagement(1500)",
                                      "Analytics.Engagement(2000)"}));
  tracker.reset();
  fx.Run(120);  // the tick went with the tracker
}

// Records the time passed to each lapse, so a test sees how often a day ended and how late that
// was noticed.
class TestDaily final : public DailyManager {
 public:
  TestDaily(persistence::StorageDictionary node, foundation::RoutineRunner& runner) : DailyManager(node, runner) {}
  std::vector<TimeSpan> lapses;

 protected:
  void OnDayLapsed(TimeSpan timeSinceLapse) override { lapses.push_back(timeSinceLapse); }
};

TEST_F(ClockedTest, ADayEndsAtTheNextUtcMidnight) {
  persistence::StorageDictionary node;
  {
    // With no stored end the day counts as lapsed, and the first lapse reports zero time. It sets
    // the end to the coming midnight, 90 minutes after 22:30, so a second try does nothing.
    TestDaily fresh(node, runner);
    EXPECT_TRUE(fresh.HasDayLapsed());
    EXPECT_EQ(fresh.TimeLeft(), TimeSpan());
    fresh.TryLapseDay();
    EXPECT_EQ(fresh.lapses, std::vector<TimeSpan>{TimeSpan()});
    EXPECT_EQ(fresh.EndTimestampUTC(), DateTime(2026, 6, 2, DateTimeKind::Utc));
    EXPECT_EQ(fresh.TimeLeft(), TimeSpan::FromMinutes(90));
    fresh.TryLapseDay();
    EXPECT_EQ(fresh.lapses.size(), 1u) << "the day has not lapsed";
    // The manager took the dictionary by value, yet the key is read from `node` below: copies
    // share the same entries.
    fresh.Serialize();
  }
  EXPECT_EQ(node.Get<int64_t>(DailyManager::EndTimeStampTicksKey, 0), DateTime(2026, 6, 2).Ticks());

  // 90 minutes after the stored end: the new end is the next midnight, not the old end plus a day.
  clock.Set(DateTime(2026, 6, 2, 1, 30, 0, DateTimeKind::Utc));
  TestDaily restored(node, runner);
  EXPECT_TRUE(restored.HasDayLapsed());
  restored.TryLapseDay();
  EXPECT_EQ(restored.lapses, std::vector<TimeSpan>{TimeSpan::FromMinutes(90)});
  EXPECT_EQ(restored.EndTimestampUTC(), DateTime(2026, 6, 3, DateTimeKind::Utc));

  // The routine lapses each day as its end passes; standing at the end itself waits for later.
  restored.StartLapseDayRoutine();
  // The clock equals the end exactly, and three frames pass without a lapse. One second later the
  // day lapses, and only once in two frames, because the new end is already a day ahead.
  clock.Set(DateTime(2026, 6, 3, DateTimeKind::Utc));
  fx.Step(3);
  EXPECT_EQ(restored.lapses.size(), 1u);
  clock.Advance(1);
  fx.Step(2);
  EXPECT_EQ(restored.lapses.size(), 2u);
  EXPECT_EQ(restored.EndTimestampUTC(), DateTime(2026, 6, 4, DateTimeKind::Utc));
}

// The stored type must match exactly: a plain int is refused although its value would fit. The
// negative number has the right type but lies below the smallest date.
TEST_F(ClockedTest, ADamagedStoredEndReadsAsNoEnd) {
  struct Case {
    const char* what;
    void (*fill)(persistence::StorageDictionary&);
  } cases[] = {
      {"an int", [](persistence::StorageDictionary& n) { n.Set(DailyManager::EndTimeStampTicksKey, 5); }},
      {"a text", [](persistence::StorageDictionary& n) { n.Set(DailyManager::EndTimeStampTicksKey, "soon"); }},
      {"ticks out of range",
       [](persistence::StorageDictionary& n) { n.Set(DailyManager::EndTimeStampTicksKey, int64_t{-4}); }},
  };
  for (const Case& c : cases) {
    persistence::StorageDictionary node;
    c.fill(node);
    fx.logs.Clear();
    TestDaily daily(node, runner);
    EXPECT_FALSE(daily.EndTimestampUTC().has_value()) << c.what;
    EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 1u) << c.what;
    // With no end to store, serializing removes the key, so the same error does not return at the
    // next load.
    daily.Serialize();
    EXPECT_FALSE(node.Contains(DailyManager::EndTimeStampTicksKey)) << c.what << ": the bad value goes";
  }
}

}  // namespace
}  // namespace fernwake::app
