/*
 * Drives the game's clock through starts, frames, absences, reboots and server answers on a
 * simulated device, and checks both the time it gives and the source it names for it. The fixture
 * replaces the device clock, the file system, the network and the Java plug-ins, so a test moves
 * each of them by hand. Time passes in two ways: stepping frames adds play time, while
 * AdvanceWhileAway moves the device on without frames. The clock's state is static, so it is reset
 * around each test, and Restart resets it to stand for a new process over the same file.
 */
#include "persistence/clock/anti_cheat_date_time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/routines/play_mode.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/native/device_time.h"
#include "host/native/java.h"
#include "host/native/reboot_checker.h"
#include "host/net/fake_transport.h"
#include "host/storage/file_system.h"
#include "host/testing/headless_host.h"
#include "persistence/clock/device_time.h"
#include "persistence/savegame/save_file.h"

namespace fernwake::persistence::ACDT {
namespace {

using host::LogLevel;

constexpr const char* kTimeUrl = "https://api.brevanta.net/time.html";
const DateTime kDeviceStart(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);
constexpr int64_t kUptimeStartMs = 5 * 3600 * 1000;  // booted five hours ago

double Seconds(TimeSpan span) { return span.TotalSeconds(); }
// Reads the simulated device clock, which tests shift on purpose, so it may differ from the time
// the game clock gives.
DateTime DeviceUtc() { return DateTime(host::DeviceTime::UtcNowTicks(), DateTimeKind::Utc); }

// "Sun, 01 Mar 2026 13:00:00 GMT"
std::string HttpDate(DateTime t) {
  // Fixed English names keep the header independent of the locale. The day index counts from
  // Sunday as 0, while Month() counts from 1 and so needs the minus one below.
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[static_cast<int>(t.GetDayOfWeek())],
                t.Day(), months[t.Month() - 1], t.Year(), t.Hour(), t.Minute(), t.Second());
  return buf;
}

// Each test starts with an empty file system, no scripted server answer and a device that has been
// up for five hours. Initialize is left to the test, so that it can script the server, the
// settings or the files first.
class ClockTest : public ::testing::Test {
 protected:
  ClockTest() : scopedFs(fs) {
    host::java::FakeRegistry::ResetForTesting();
    host::DeviceTime::ResetForTesting(kDeviceStart.Ticks(), kUptimeStartMs);
    AntiCheatDateTime::ResetForTesting();
    // Settings are static too. Assigning a fresh object keeps an address changed by one test from
    // reaching the next.
    AntiCheatDateTime::Settings() = ClockSettings{};
    AntiCheatDateTime::Settings().PersistentDataPath = "/data";
    fs.CreateDirectory("/data");
    transport = std::make_shared<host::FakeTransport>();
    host::Http::SetTransport(transport);
    // Requests are served as frames run, so a scripted answer takes effect in a later Step and not
    // inside Initialize.
    host::Http::PollEachFrame(fx.host);
  }
  ~ClockTest() override {
    AntiCheatDateTime::ResetForTesting();
    host::Http::ResetTransport();
    host::java::FakeRegistry::ResetForTesting();
    // One test turns play mode off, and the flag is global, so it is put back for whichever test
    // follows.
    foundation::PlayMode::SetForTesting(true);
  }

  void ServerAnswers(const std::string& date) {
    transport->On("HEAD", kTimeUrl, host::FakeTransport::Reply::Answer(200).Header("Date", date));
  }
  // A new process: the clock's memory is gone, the device runs on.
  void Restart() {
    // The file and the device are left alone, so Initialize sees what the previous process saved.
    AntiCheatDateTime::ResetForTesting();
    AntiCheatDateTime::Initialize();
  }
  void DeleteFile() {
    if (fs.FileExists("/data/progress.dat")) fs.Delete("/data/progress.dat");
  }
  std::shared_ptr<SaveFile> LoadFile() {
    std::shared_ptr<SaveFile> file;
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed load is only
    // recorded here and callers check the pointer before using it.
    EXPECT_EQ(SaveFile::TryLoad("/data/progress.dat", file), SaveError::None);
    return file;
  }

  // Frames last 0.02 s, so Step(50) is one second of play.
  host::HeadlessHost fx{1.0f / 50.0f};
  host::MemoryFileSystem fs;
  // Declared after fs because it is built from it, which also means it is destroyed first.
  host::ScopedFileSystem scopedFs;
  std::shared_ptr<host::FakeTransport> transport;
};

TEST_F(ClockTest, FirstRunGuessesFromTheDeviceClockAndAdvancesWithPlayTime) {
  AntiCheatDateTime::Initialize();  // no file, no network
  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Guess);
  EXPECT_EQ(AntiCheatDateTime::UtcNow(), kDeviceStart);
  EXPECT_EQ(AntiCheatDateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_FALSE(AntiCheatDateTime::UsesFallbackDeviceTime());
  EXPECT_EQ(foundation::TrustedClock::UtcNow(), kDeviceStart);

  // 500 frames of 0.02 s make 10 s. The device clock is not consulted again, so the source stays
  // Guess.
  fx.Step(500);  // 10 s of frames
  EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - kDeviceStart), 10.0, 1e-3);
  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Guess);

  auto file = LoadFile();
  ASSERT_TRUE(file && file->Root());
  const SaveObject& root = *file->Root();
  EXPECT_EQ(root.Count(), 4u);
  EXPECT_EQ(root.Get(AntiCheatDateTime::LastConfirmedDateTimeKey, DateTime::MinValue()), kDeviceStart);
  // Uptime is stored in whole seconds: 18,000,000 ms becomes 18,000.
  EXPECT_EQ(root.Get<int64_t>(AntiCheatDateTime::LastConfirmedDeviceUptimeKey, 0), kUptimeStartMs / 1000);
  // Still 0 after ten seconds of play: the file holds the moment of confirmation, not the running
  // time. The default of -1 tells a missing entry from a stored zero.
  EXPECT_EQ(root.Get<float>(AntiCheatDateTime::LastConfirmedPlayTimeKey, -1.0f), 0.0f);
  EXPECT_TRUE(root.Contains(AntiCheatDateTime::LastConfirmedSystemDateTimeKey));
}

TEST_F(ClockTest, AnHourInTheBackgroundCountsFromUptimeEvenWhenTheDeviceClockWasSetBack) {
  AntiCheatDateTime::Initialize();
  fx.Step(50);
  DateTime before = AntiCheatDateTime::UtcNow();

  std::vector<TimestampSource> raised;
  AntiCheatDateTime::LastConfirmedTimestampUpdateEvent().Subscribe([&](TimestampSource s) { raised.push_back(s); });
  fx.host.EnterBackground();
  fx.host.AdvanceWhileAway(3600);
  // Set two days back after the hour has passed. A clock that compared device dates would now move
  // backwards, while uptime still shows 3600 s more.
  host::DeviceTime::AdjustClock(-2 * 86400.0);
  fx.host.ReturnToForeground();

  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Device);
  EXPECT_EQ(raised, std::vector<TimestampSource>{TimestampSource::Device});
  // Whole seconds of uptime: within a second of the hour.
  EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - before), 3600.0, 1.0);
  DateTime confirmed = AntiCheatDateTime::UtcNow();
  fx.Step(1);  // the frame after focus returns adds no play time
  EXPECT_EQ(AntiCheatDateTime::UtcNow(), confirmed);
  fx.Step(1);
  // The second frame counts again, adding its 0.02 s.
  EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - confirmed), 0.02, 1e-3);
}

// A scene component made after the clock, like every game component: it hears the resume after
// the clock's own component and reads the clock there, before focus returns.
class ClockReaderOnResume final : public host::Behaviour {
 public:
  // Holds one reading per resume, so its size also shows how often the component was told of one.
  std::vector<DateTime> read;

 protected:
  void OnAppPause(bool paused) override {
    if (!paused) read.push_back(AntiCheatDateTime::UtcNow());
  }
};

TEST_F(ClockTest, TheTimeAwayIsCountedAlreadyWhenTheAppResumesBeforeItsFocusReturns) {
  AntiCheatDateTime::Initialize();
  fx.Step(50);
  ClockReaderOnResume& reader = host::GameObject::Create("ClockReader").Add<ClockReaderOnResume>();
  fx.Step(1);
  const DateTime before = AntiCheatDateTime::UtcNow();
  std::vector<TimestampSource> raised;
  AntiCheatDateTime::LastConfirmedTimestampUpdateEvent().Subscribe([&](TimestampSource s) { raised.push_back(s); });
  fx.host.EnterBackground();
  fx.host.AdvanceWhileAway(1200);
  fx.host.ReturnToForeground();

  // The size is asserted first because front() on an empty vector is undefined.
  ASSERT_EQ(reader.read.size(), 1u);
  EXPECT_NEAR(Seconds(reader.read.front() - before), 1200.0, 1.0);
  // The focus that follows confirms nothing new: one announcement per return.
  EXPECT_EQ(raised, std::vector<TimestampSource>{TimestampSource::Device});
  // Exact equality: the focus event that came after the reading did not shift the time.
  EXPECT_EQ(AntiCheatDateTime::UtcNow(), reader.read.front());
}

TEST_F(ClockTest, MovingTheDeviceClockInTheForegroundChangesNothing) {
  AntiCheatDateTime::Initialize();
  // One day forward and later three days back. Only the frames count, so the clock reads 1 s and
  // then 2 s after the start.
  host::DeviceTime::AdjustClock(86400.0);
  fx.Step(50);
  EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - kDeviceStart), 1.0, 1e-3);
  host::DeviceTime::AdjustClock(-3 * 86400.0);
  fx.Step(50);
  EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - kDeviceStart), 2.0, 1e-3);
}

TEST_F(ClockTest, ARestartWithoutRebootTrustsUptimeAndARebootTrustsTheDeviceClock) {
  // uptimeAfterReboot is used only when reboot is set. pluginDetects decides whether the plug-in
  // reports the reboot or the clock has to notice it from the uptime alone.
  struct Case {
    const char* name;
    bool reboot;
    double uptimeAfterReboot;
    bool pluginDetects;
    TimestampSource source;
  };
  const Case cases[] = {
      {"no reboot", false, 0, true, TimestampSource::Device},
      {"reboot seen by the plug-in", true, 600, true, TimestampSource::Guess},
      {"reboot missed, uptime below the stored one", true, 600, false, TimestampSource::Guess},
      {"reboot missed, uptime below the broadcast delay", true, 30, false, TimestampSource::Guess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so device, plug-in and file are all put back before each one.
    // The assert after Restart confirms that the case begins as a first run.
    host::DeviceTime::ResetForTesting(kDeviceStart.Ticks(), kUptimeStartMs);
    host::RebootCheckerPlugin::ResetForTesting();
    host::RebootCheckerPlugin::Script().detectsReboots = c.pluginDetects;
    DeleteFile();
    Restart();
    ASSERT_EQ(AntiCheatDateTime::UtcNow(), kDeviceStart);

    // Two hours with the game closed; the device clock is also moved back by a day, which only
    // counts when the clock has nothing better than the device clock.
    fx.host.AdvanceWhileAway(7200);
    // The reboot comes after the two hours, so the uptime falls from over seven hours to 600 or 30
    // seconds, below the stored five hours.
    if (c.reboot) host::DeviceTime::Reboot(c.uptimeAfterReboot);
    Restart();
    EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), c.source);
    // The device clock has not been shifted yet, so uptime and device date both give 7200 s and
    // only the source tells the cases apart.
    EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - kDeviceStart), 7200.0, 1.0);

    host::DeviceTime::AdjustClock(-86400.0);
    fx.host.AdvanceWhileAway(60);
    // Halving the uptime, 600 to 300 or 30 to 15, puts it below the value saved by the previous
    // restart, so this reboot can be noticed from uptime as well.
    if (c.reboot) host::DeviceTime::Reboot(c.uptimeAfterReboot / 2);
    Restart();
    // Uptime gives 7200 + 60 = 7260 s. After a reboot the shifted device date is taken instead, a
    // day less: 7260 - 86400 = -79140 s.
    double expected = c.source == TimestampSource::Device ? 7260.0 : 7260.0 - 86400.0;
    EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - kDeviceStart), expected, 1.0);
  }
}

TEST_F(ClockTest, ServerDateAheadOrBehindIsConfirmedSavedAndAnnouncedOnce) {
  for (double offset : {3600.0, -5400.0}) {
    SCOPED_TRACE(offset);
    DeleteFile();
    AntiCheatDateTime::ResetForTesting();
    DateTime device = DeviceUtc().AddSeconds(offset);  // the header carries whole seconds
    // The remainder below one second is cut off, because the header cannot carry it and the
    // comparison below is exact.
    DateTime serverDate(device.Ticks() - device.Ticks() % TimeSpan::TicksPerSecond, DateTimeKind::Utc);
    ServerAnswers(HttpDate(serverDate));
    AntiCheatDateTime::Initialize();
    std::vector<TimestampSource> raised;
    // Subscribed after Initialize, so whatever was raised during startup is not in the list; the
    // server's answer arrives only with the next frame.
    AntiCheatDateTime::LastConfirmedTimestampUpdateEvent().Subscribe([&](TimestampSource s) { raised.push_back(s); });
    EXPECT_TRUE(AntiCheatDateTime::ServerRequestInFlight());

    fx.Step(1);
    EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Server);
    EXPECT_EQ(raised, std::vector<TimestampSource>{TimestampSource::Server});
    // Exact even though a frame has run: the confirmed date replaces the time reached so far.
    EXPECT_EQ(AntiCheatDateTime::UtcNow(), serverDate);
    EXPECT_FALSE(AntiCheatDateTime::ServerRequestInFlight());
    ASSERT_EQ(transport->Requests().size(), 1u);
    EXPECT_EQ(transport->Requests()[0].method, "HEAD");
    auto file = LoadFile();
    ASSERT_TRUE(file && file->Root());
    EXPECT_EQ(file->Root()->Get(AntiCheatDateTime::LastConfirmedDateTimeKey, DateTime::MinValue()), serverDate);
    // A new transport starts with an empty request list, so the count of one holds for the second
    // offset too.
    transport = std::make_shared<host::FakeTransport>();
    host::Http::SetTransport(transport);
  }
}

TEST_F(ClockTest, BadServerAnswersChangeNothing) {
  struct Case {
    const char* name;
    host::FakeTransport::Reply reply;
    bool warns;
    const char* failure;  // the reason a failed check is logged with, or nullptr
  };
  // The first two answers arrive but hold no usable date, which gives the parse warning. The last
  // two count as failed checks and are logged with their reason, even where the error reply
  // carries a valid date.
  const Case cases[] = {
      {"unparsable date", host::FakeTransport::Reply::Answer(200).Header("Date", "yesterday-ish"), true, nullptr},
      {"no date header", host::FakeTransport::Reply::Answer(200), true, nullptr},
      {"server error", host::FakeTransport::Reply::Answer(500).Header("Date", "Sun, 01 Mar 2026 18:00:00 GMT"), false,
       "HTTP/1.1 500 Internal Server Error"},
      {"no network", host::FakeTransport::Reply::Fail(host::HttpFailure::CannotConnect), false,
       "Cannot connect to destination host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts as a first run, so a Guess at the end cannot be left over from the case
    // before.
    AntiCheatDateTime::ResetForTesting();
    DeleteFile();
    host::DeviceTime::ResetForTesting(kDeviceStart.Ticks(), kUptimeStartMs);
    transport->On("HEAD", kTimeUrl, c.reply);
    host::LogCapture logs;
    AntiCheatDateTime::Initialize();
    fx.Step(2);
    EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Guess);
    // Two frames of play, 0.04 s, and nothing taken from the 18:00 date in the error reply.
    EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - kDeviceStart), 0.04, 1e-3);
    EXPECT_EQ(logs.Contains(LogLevel::Warning, "[AntiCheatDateTime] Could not parse '"), c.warns);
    if (c.failure) {
      EXPECT_TRUE(logs.Contains(LogLevel::Warning, std::string("[AntiCheatDateTime] The server time check at ") +
                                                       kTimeUrl + " failed: " + c.failure));
    } else {
      EXPECT_FALSE(logs.Contains(LogLevel::Warning, "The server time check at"));
    }
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
  }
  // The unparsable text is quoted in the warning.
  AntiCheatDateTime::ResetForTesting();
  ServerAnswers("garbage");
  host::LogCapture logs;
  AntiCheatDateTime::Initialize();
  fx.Step(1);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[AntiCheatDateTime] Could not parse 'garbage' to a 'DateTime'."));
}

TEST_F(ClockTest, FailedServerChecksAreLoggedAtMostOnceAMinute) {
  transport->On("HEAD", kTimeUrl, host::FakeTransport::Reply::Fail(host::HttpFailure::CannotResolve));
  host::LogCapture logs;
  AntiCheatDateTime::Initialize();
  // The first check fails here and is logged at once, which starts the minute.
  fx.Step(1);
  // Three more failed checks within the minute, then one after it.
  for (double away : {10.0, 10.0, 10.0, 31.0}) {
    fx.host.EnterBackground();
    fx.host.AdvanceWhileAway(away);
    fx.host.ReturnToForeground();
    fx.Step(1);
  }
  // One check at the start and one per return make five. Two are logged, and the second warning
  // accounts for the three that were held back.
  ASSERT_EQ(transport->Requests().size(), 5u);
  EXPECT_EQ(logs.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, std::string("The server time check at ") + kTimeUrl +
                                                   " failed: Cannot resolve destination host (3 more failed since the "
                                                   "last report)"));
}

TEST_F(ClockTest, OneRunMakesAtMostAHundredServerRequestsButKeepsConfirmingFromTheDevice) {
  ServerAnswers(HttpDate(kDeviceStart));
  AntiCheatDateTime::Initialize();
  fx.Step(1);
  // The start and 110 returns would make 111 requests, so the limit is reached well before the
  // loop ends.
  for (int i = 0; i < 110; ++i) {
    fx.host.EnterBackground();
    fx.host.AdvanceWhileAway(10);
    fx.host.ReturnToForeground();
    fx.Step(1);
  }
  EXPECT_EQ(AntiCheatDateTime::RequestsThisSession(), AntiCheatDateTime::MaxRequestsPerSession);
  EXPECT_EQ(transport->Requests().size(), 100u);
  // With the requests used up, an hour away is still confirmed, now from the device, and the
  // transport sees no further request.
  fx.host.EnterBackground();
  fx.host.AdvanceWhileAway(3600);
  fx.host.ReturnToForeground();
  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Device);
  EXPECT_EQ(transport->Requests().size(), 100u);
}

TEST_F(ClockTest, LosingFocusCancelsTheRequestInFlight) {
  // The answer is delayed so that the request is still open when focus is lost one frame later.
  // Its date is five hours ahead and would be easy to see if it were applied.
  transport->On("HEAD", kTimeUrl, host::FakeTransport::Reply::Answer(200).Header("Date", HttpDate(kDeviceStart.AddHours(5))).After(3));
  AntiCheatDateTime::Initialize();
  fx.Step(1);
  fx.host.EnterBackground();
  EXPECT_FALSE(AntiCheatDateTime::ServerRequestInFlight());
  // The request made on return is set to fail, so a Server source could only come from the
  // cancelled one.
  transport->On("HEAD", kTimeUrl, host::FakeTransport::Reply::Fail(host::HttpFailure::CannotConnect));
  fx.host.ReturnToForeground();
  fx.Step(10);
  EXPECT_NE(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Server);
  // The cancelled request counts towards the session's total as well.
  EXPECT_EQ(AntiCheatDateTime::RequestsThisSession(), 2);
}

TEST_F(ClockTest, TheServerAddressIsABuildSetting) {
  // Set before Initialize, which makes the first request. The answer is scripted only for the
  // address built from this base, so a Server source shows that the setting was used.
  AntiCheatDateTime::Settings().GameApiBaseUrl = "https://staging.example.test/api";
  transport->On("HEAD", "https://staging.example.test/api/time.html",
                host::FakeTransport::Reply::Answer(200).Header("Date", HttpDate(kDeviceStart.AddHours(1))));
  AntiCheatDateTime::Initialize();
  fx.Step(1);
  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Server);
}

TEST_F(ClockTest, WithoutAServerAddressNoRequestIsMade) {
  AntiCheatDateTime::Settings().GameApiBaseUrl = "";
  AntiCheatDateTime::Initialize();
  fx.Step(5);
  // The request list is checked as well as the source, because a request that failed would leave
  // the source unchanged too.
  EXPECT_TRUE(transport->Requests().empty());
  EXPECT_NE(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Server);
}

TEST_F(ClockTest, MidnightAndSystemTimeConversions) {
  // Thirty seconds before midnight, which is the span expected below. No frame runs in this test,
  // so the clock stays there.
  host::DeviceTime::ResetForTesting(DateTime(2026, 3, 1, 23, 59, 30, DateTimeKind::Utc).Ticks(), kUptimeStartMs);
  AntiCheatDateTime::Initialize();
  EXPECT_EQ(AntiCheatDateTime::TimeTillMidnightUtc(), TimeSpan::FromSeconds(30));

  host::DeviceTime::AdjustClock(2 * 3600.0);  // device clock two hours fast
  // The game clock still reads 23:59:30 while the device shows 01:59:30. An hour ahead is 00:59:30
  // in game time and converts to 02:59:30 on the device.
  DateTime inAnHour = AntiCheatDateTime::UtcNow().AddHours(1);
  EXPECT_EQ(AntiCheatDateTime::ConvertToSystemDateTime(inAnHour, DateTimeKind::Utc), DeviceUtc().AddHours(1));
  // The same moment given and asked for in local time. Turning the result back to UTC makes the
  // check independent of the machine's time zone.
  DateTime local = AntiCheatDateTime::ConvertToSystemDateTime(inAnHour.ToLocalTime(), DateTimeKind::Local);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToUniversalTime(), DeviceUtc().AddHours(1));
}

TEST_F(ClockTest, MissingOrFailingRebootCheckerFallsBackToTheAppsRunningTime) {
  // Removed before Initialize, so the support check itself fails and the clock chooses the
  // fallback.
  host::java::FakeRegistry::Unregister(host::RebootCheckerPlugin::ClassName);
  host::LogCapture logs;
  AntiCheatDateTime::Initialize();
  EXPECT_TRUE(AntiCheatDateTime::UsesFallbackDeviceTime());
  EXPECT_TRUE(logs.Contains(LogLevel::Error,
                            "[AndroidDeviceTime] Failed to check if device support restart check. Reason: "
                            "java.lang.ClassNotFoundException: net.brevanta.rebootchecker.RebootChecker\nStacktrace:\n"));
  // The failed class lookup must not leave a Java handle open.
  EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);

  // With the fallback every process starts with a guess from the device clock.
  fx.host.AdvanceWhileAway(600);
  Restart();
  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Guess);
  // The guess copies the device date directly, so the tolerance is a millisecond and not the whole
  // second that uptime needs.
  EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - kDeviceStart), 600.0, 1e-3);
  // Later focus gains use the app's running time as uptime.
  fx.host.EnterBackground();
  // 600 s from the restart and 100 s from this absence make the 700 s expected below.
  fx.host.AdvanceWhileAway(100);
  fx.host.ReturnToForeground();
  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Device);
  EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - kDeviceStart), 700.0, 1.0);
}

TEST_F(ClockTest, AFailingRebootQueryLetsTheTimeTestDecide) {
  AntiCheatDateTime::Initialize();
  // Set after Initialize, so the plug-in has already been accepted and only the later question
  // about a reboot fails.
  host::RebootCheckerPlugin::Script().rebootQueryThrows = true;
  host::LogCapture logs;
  fx.host.EnterBackground();
  fx.host.AdvanceWhileAway(60);
  fx.host.ReturnToForeground();
  EXPECT_TRUE(logs.Contains(LogLevel::Error,
                            "[AndroidDeviceTime] Failed to check if device has restarted since last check. Reason: "
                            "java.lang.IllegalStateException: getHasRebootedSinceLastCheck failed\nStacktrace:\n\tat "));
  // The uptime has grown by the minute away, which does not look like a reboot, so the source is
  // Device.
  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Device);
  EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);
}

TEST_F(ClockTest, ADamagedFileStartsOverWithAGuess) {
  // The bytes only have to fail to load as a save file.
  const uint8_t junk[] = {0xde, 0xad, 0xbe, 0xef, 1, 2, 3};
  fs.PutFile("/data/progress.dat", junk);
  AntiCheatDateTime::Initialize();
  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Guess);
  EXPECT_EQ(AntiCheatDateTime::UtcNow(), kDeviceStart);
  // The damaged file has been replaced by one that loads and holds all four entries.
  auto file = LoadFile();
  ASSERT_TRUE(file && file->Root());
  EXPECT_EQ(file->Root()->Count(), 4u);
}

TEST_F(ClockTest, AnEntryOfTheWrongKindIsLoggedAndReadAsItsDefault) {
  auto file = SaveFile::New("/data/progress.dat");
  // Text stands where a number is read, in a file that is otherwise valid, so the load succeeds
  // and only this entry fails.
  file->Root()->Set(AntiCheatDateTime::LastConfirmedDeviceUptimeKey, std::string("not a number"));
  ASSERT_EQ(file->Save(), SaveError::None);
  host::LogCapture logs;
  AntiCheatDateTime::Initialize();
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "[AntiCheatDateTime] Could not read 'LastConfirmedDeviceUptime'"));
  EXPECT_EQ(AntiCheatDateTime::LastConfirmedTimestampSource(), TimestampSource::Guess);
  EXPECT_EQ(AntiCheatDateTime::UtcNow(), kDeviceStart);
}

TEST_F(ClockTest, PlayTimeKeepsEveryFrameAfterALongSession) {
  AntiCheatDateTime::Initialize();
  fx.host.Tick(16777216.0f);  // some 194 days of play in one step: a float counter's step is 2 s here
  DateTime before = AntiCheatDateTime::UtcNow();
  // The whole step is kept to the millisecond, although it is added in one frame.
  EXPECT_NEAR(Seconds(before - kDeviceStart), 16777216.0, 1e-3);
  fx.Step(1000);
  // A float counter of this size would round each added 0.02 s away and stay still; the 1000
  // frames have to add their full 20 s. The expected value uses the same float division as the
  // frame length, so both carry the same rounding.
  EXPECT_NEAR(Seconds(AntiCheatDateTime::UtcNow() - before), 1000.0 * (1.0f / 50.0f), 2e-3);
}

TEST_F(ClockTest, OutsidePlayModeTheClockStandsStill) {
  // Turned off before Initialize, since that is where the clock would set up its part in the
  // scene.
  foundation::PlayMode::SetForTesting(false);
  ServerAnswers(HttpDate(kDeviceStart.AddHours(1)));
  AntiCheatDateTime::Initialize();
  fx.Step(100);
  EXPECT_EQ(AntiCheatDateTime::UtcNow(), kDeviceStart);
  // The request is counted for the session, yet the transport receives none, so the scripted date
  // an hour ahead is not applied.
  EXPECT_EQ(AntiCheatDateTime::RequestsThisSession(), 1);
  EXPECT_TRUE(transport->Requests().empty());
  // No object was added to the scene, and the 100 frames leave the time where it was.
  EXPECT_EQ(fx.host.ObjectCount(), 0u);
}

}  // namespace
}  // namespace fernwake::persistence::ACDT
