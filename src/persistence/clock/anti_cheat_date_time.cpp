/*
 * Keeps a game time as an anchor, a confirmed instant stored with the device time, uptime and play
 * time of its confirmation, and reads it by adding the play time since. A refresh, run at
 * initialisation and when focus returns, moves the anchor on from the device, then may ask the
 * game server, whose Date header becomes the new anchor when it arrives. A new anchor is saved
 * first and then announced by an event. The functions share one process-wide state built on first
 * use, so the data path setting must be filled before that.
 */
#include "persistence/clock/anti_cheat_date_time.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "foundation/routines/play_mode.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/native/device_time.h"
#include "host/net/http.h"
#include "host/net/http_date.h"
#include "host/text/printable.h"
#include "persistence/clock/device_time.h"
#include "persistence/savegame/save_file.h"

namespace fernwake::persistence::ACDT {
namespace {

// Adds seconds (rounded to the millisecond), saturating at the calendar's ends instead of failing.
DateTime AddSecondsSafe(DateTime base, double seconds) {
  // Rounds to whole milliseconds first: 1.2346 s counts as 1235 ms.
  double ticks = std::round(seconds * 1000.0) * static_cast<double>(TimeSpan::TicksPerMillisecond);
  // The double only decides the range. Tick counts exceed what a double holds exactly, so the
  // result below adds the whole-number ticks to the exact base.
  double target = static_cast<double>(base.Ticks()) + ticks;
  int64_t result;
  // Written as a negation so that a NaN, which fails every comparison, also lands here and never
  // reaches the integer cast.
  if (!(target > 0)) result = DateTime::MinTicks;
  else if (target >= static_cast<double>(DateTime::MaxTicks)) result = DateTime::MaxTicks;
  else result = base.Ticks() + static_cast<int64_t>(ticks);
  // Catches results that the rounded comparison above let through just past an end.
  if (result < DateTime::MinTicks) result = DateTime::MinTicks;
  if (result > DateTime::MaxTicks) result = DateTime::MaxTicks;
  return DateTime(result, DateTimeKind::Utc);
}

DateTime AddSpanSafe(DateTime base, TimeSpan span, DateTimeKind kind) {
  int64_t result;
  // The sum overflows only for a span far beyond the calendar; the span's sign then tells which
  // end to stop at.
  if (__builtin_add_overflow(base.Ticks(), span.Ticks(), &result) || result > DateTime::MaxTicks)
    result = span.Ticks() < 0 ? DateTime::MinTicks : DateTime::MaxTicks;
  if (result < DateTime::MinTicks) result = DateTime::MinTicks;
  return DateTime(result, kind);
}

DateTime DeviceUtcNow() { return DateTime(host::DeviceTime::UtcNowTicks(), DateTimeKind::Utc); }

std::optional<DateTime> ParseHttpDate(const std::string& text) {
  const std::optional<int64_t> seconds = host::ParseHttpDate(text);
  if (!seconds) return std::nullopt;
  constexpr int64_t maxSeconds = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
  constexpr int64_t minSeconds = -DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
  const int64_t s = *seconds;
  // Checked before the multiplication, which could otherwise overflow. Seconds before 1970 are
  // negative and stay valid down to the calendar's start.
  if (s > maxSeconds || s < minSeconds) return std::nullopt;
  return DateTime(DateTime::UnixEpochTicks + s * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

// Lets code that knows only the foundation's clock interface read this clock; the first read
// through it can trigger the initialisation.
class TrustedClockAdapter final : public foundation::ITrustedClock {
 public:
  DateTime UtcNow() const override { return AntiCheatDateTime::UtcNow(); }
};

struct State {
  bool initialised = false;
  // True while EnsureInitialized builds the state, so a nested call returns at once instead of
  // loading the file and creating the component twice.
  bool initialising = false;
  std::shared_ptr<SaveFile> saveFile;
  host::Ref<AntiCheatDateTimeComponent> component;
  // This and the next three fields form one anchor and change together: the same moment as
  // confirmed time, device clock, uptime in seconds and play time. Replacing one alone would make
  // the next elapsed time wrong.
  DateTime lastConfirmedDateTime;
  DateTime lastConfirmedSystemDateTime;
  int64_t lastConfirmedDeviceUptime = 0;
  double lastConfirmedPlayTime = 0;
  // Foreground play time of this process, advanced by the component.
  double playTime = 0;
  // Set when a resume brought the clock forward from the device, so the focus that follows does not
  // confirm the same instant again.
  bool broughtForwardOnResume = false;
  std::optional<host::Routine> serverRoutine;
  std::shared_ptr<host::HttpRequest> serverRequest;
  int requestsThisSession = 0;
  // When the last failed server check was logged (device uptime), and how many failed since.
  std::optional<int64_t> lastFailureReportMs;
  int unreportedFailures = 0;
  std::unique_ptr<IDeviceTime> deviceTime;
  bool fallbackDeviceTime = false;
  TimestampSource source = TimestampSource::Guess;
  TrustedClockAdapter adapter;
  // The clock that was installed before this one, put back by ResetForTesting.
  const foundation::ITrustedClock* previousClock = nullptr;
  bool installed = false;
};

State& S() {
  static State state;
  return state;
}

ClockSettings& SettingsState() {
  static ClockSettings settings;
  return settings;
}

// Held outside State, so listeners can subscribe without initialising the clock, and resetting the
// state does not drop them by itself.
host::Event<TimestampSource>& UpdateEvent() {
  static host::Event<TimestampSource> event;
  return event;
}

const foundation::DebugUtility& Debug() {
  static const foundation::DebugUtility debug("AntiCheatDateTime");
  return debug;
}

void EnsureInitialized();

// A stored entry of the wrong kind is logged and read as its default, so a damaged file costs the
// confirmation history, not the game.
template <class T>
T ReadEntry(const SaveObject& root, const char* key, T defaultValue) {
  try {
    return root.Get(key, defaultValue);
  } catch (const std::exception& e) {
    Debug().LogError(std::string("Could not read '") + key + "' from " + AntiCheatDateTime::SaveFileName + ": " +
                     e.what());
    return defaultValue;
  }
}

void Serialize() {
  State& s = S();
  if (!s.saveFile) return;
  SaveObject* root = s.saveFile->Root();
  if (!root) return;
  root->Set(AntiCheatDateTime::LastConfirmedDateTimeKey, s.lastConfirmedDateTime);
  root->Set(AntiCheatDateTime::LastConfirmedSystemDateTimeKey, s.lastConfirmedSystemDateTime);
  root->Set(AntiCheatDateTime::LastConfirmedDeviceUptimeKey, s.lastConfirmedDeviceUptime);
  // The file keeps the play time as a 32-bit float; it is only a record of the previous process.
  root->Set(AntiCheatDateTime::LastConfirmedPlayTimeKey, static_cast<float>(s.lastConfirmedPlayTime));
  (void)s.saveFile->Save();  // a failed save leaves the state in memory confirmed
}

// Every new anchor goes through here. It is saved and its source set before the event is raised,
// so a listener that reads the clock already sees the new time.
void UpdateLastConfirmedTimestamp(DateTime dateTime, int64_t deviceTime, TimestampSource source) {
  State& s = S();
  s.lastConfirmedDateTime = DateTime::SpecifyKind(dateTime, DateTimeKind::Utc);
  s.lastConfirmedSystemDateTime = DeviceUtcNow();
  // Restarts the play time difference in UtcNow from zero; without it the play time already
  // contained in the new instant would be added again.
  s.lastConfirmedPlayTime = AntiCheatDateTime::CurrentPlayTime();
  s.lastConfirmedDeviceUptime = deviceTime;
  Serialize();
  s.source = source;
  UpdateEvent().Raise(source);
}

void UpdateDeviceTime() {
  State& s = S();
  // The minimum value means nothing was ever confirmed, so the device clock is taken as it is, and
  // marked as a guess.
  if (s.lastConfirmedDateTime == DateTime::MinValue()) {
    UpdateLastConfirmedTimestamp(DeviceUtcNow(), s.deviceTime->GetTimeSinceBoot(), TimestampSource::Guess);
    return;
  }
  // Within one boot the uptime gives the elapsed time and the device clock has no say: confirmed
  // 12:00:00 at uptime 1000, now uptime 1600, gives 12:10:00.
  if (!s.deviceTime->HasRestartedSinceLastCheck(s.lastConfirmedDeviceUptime)) {
    int64_t uptime = s.deviceTime->GetTimeSinceBoot();
    // Subtracted as doubles because a damaged stored uptime could overflow an integer subtraction.
    double elapsed = static_cast<double>(uptime) - static_cast<double>(s.lastConfirmedDeviceUptime);
    UpdateLastConfirmedTimestamp(AddSecondsSafe(s.lastConfirmedDateTime, elapsed), uptime, TimestampSource::Device);
    return;
  }
  // Across a reboot the uptime means nothing: the elapsed time comes from the device clock.
  TimeSpan elapsed = DeviceUtcNow() - s.lastConfirmedSystemDateTime;
  UpdateLastConfirmedTimestamp(AddSpanSafe(s.lastConfirmedDateTime, elapsed, DateTimeKind::Utc),
                               s.deviceTime->GetTimeSinceBoot(), TimestampSource::Guess);
}

std::string ServerTimeUrl() {
  std::string base = SettingsState().GameApiBaseUrl;
  if (!base.empty() && base.back() != '/') base += '/';
  return base + AntiCheatDateTime::ServerTimePage;
}

// Each failed server check is logged with its address and reason, but at most once a minute of
// uptime, so that an unreachable or wrong address does not fill the log.
void ReportFailedCheck(const std::string& url, const std::string& reason) {
  State& s = S();
  const int64_t now = host::DeviceTime::ElapsedRealtimeMillis();
  constexpr int64_t kReportIntervalMs = 60 * 1000;
  // Failures at 0, 20, 40 and 70 seconds give two lines: the first, and the one at 70, which adds
  // that 2 more failed. An uptime below the last report's also logs.
  if (s.lastFailureReportMs && now >= *s.lastFailureReportMs && now - *s.lastFailureReportMs < kReportIntervalMs) {
    ++s.unreportedFailures;
    return;
  }
  std::string line = "The server time check at " + url + " failed: " + (reason.empty() ? "no reason given" : reason);
  if (s.unreportedFailures > 0) {
    line += " (" + std::to_string(s.unreportedFailures) + " more failed since the last report)";
  }
  s.lastFailureReportMs = now;
  s.unreportedFailures = 0;
  Debug().LogWarning(line);
}

// The request is held by value, so it lives as long as the routine even after the state has let go
// of it.
host::Routine UpdateServerTime(std::shared_ptr<host::HttpRequest> request) {
  co_yield request->Send();
  if (request->Result() != host::HttpResult::Success) {
    ReportFailedCheck(request->Url(), request->Error());
  } else {
    std::string header = request->ResponseHeader("Date").value_or("");
    if (std::optional<DateTime> date = ParseHttpDate(header))
      UpdateLastConfirmedTimestamp(*date, S().deviceTime->GetTimeSinceBoot(), TimestampSource::Server);
    else
      Debug().LogWarning("Could not parse '" + host::PrintableText(header) + "' to a 'DateTime'.");
  }
  State& s = S();
  // Clears the state only if it still refers to this request, so that a late end cannot erase the
  // record of a newer one.
  if (s.serverRequest == request) {
    s.serverRoutine.reset();
    s.serverRequest.reset();
  }
  request->Dispose();
}

void StopRefreshTimestamp() {
  State& s = S();
  if (!s.serverRoutine) return;
  // The routine is stopped before its request is disposed, so it does not resume on a disposed
  // request.
  if (s.component) s.component->StopRoutine(*s.serverRoutine);
  if (s.serverRequest) s.serverRequest->Dispose();
  s.serverRoutine.reset();
  s.serverRequest.reset();
}

void RefreshTimestamp() {
  State& s = S();
  // The flag is used up here: it spares one device update, and the next refresh does its own.
  if (!std::exchange(s.broughtForwardOnResume, false)) UpdateDeviceTime();
  // One check runs at a time. The device update above has already happened, so reaching the limit
  // costs only the server's confirmation.
  if (s.serverRoutine || s.requestsThisSession >= AntiCheatDateTime::MaxRequestsPerSession) return;
  // A build or host without a game API address makes no server check; the device time still counts.
  if (SettingsState().GameApiBaseUrl.empty()) return;
  if (foundation::PlayMode::IsPlaying() && s.component) {
    auto request = host::HttpRequest::Head(ServerTimeUrl());
    host::Routine routine = UpdateServerTime(request);
    // Stored before the start, so that a routine ending inside StartRoutine finds its own request
    // in the state and clears it.
    s.serverRoutine = routine;
    s.serverRequest = request;
    // A refused start is undone; otherwise the leftover routine would block later checks as if one
    // were in flight.
    if (!s.component->StartRoutine(routine) && s.serverRequest == request) {
      s.serverRoutine.reset();
      s.serverRequest.reset();
      request->Dispose();
    }
  }
  ++s.requestsThisSession;  // never reset while the process lives: at most 100 requests a run
}

void EnsureInitialized() {
  State& s = S();
  if (s.initialised || s.initialising) return;
  s.initialising = true;

  const std::string path = AntiCheatDateTime::SaveFilePath();
  std::shared_ptr<SaveFile> file;
  // Starts as an error, so a load that throws ends in a new file just like one that reports
  // failure.
  SaveError error = SaveError::Unknown;
  try {
    error = SaveFile::TryLoad(path, file);
  } catch (const std::exception& e) {
    Debug().LogError(std::string("Could not load ") + AntiCheatDateTime::SaveFileName + ": " + e.what());
  }
  if (error != SaveError::None || !file || !file->Root()) file = SaveFile::New(path);
  s.saveFile = file;

  const SaveObject& root = *s.saveFile->Root();
  s.lastConfirmedDateTime = ReadEntry(root, AntiCheatDateTime::LastConfirmedDateTimeKey, DateTime::MinValue());
  s.lastConfirmedSystemDateTime =
      ReadEntry(root, AntiCheatDateTime::LastConfirmedSystemDateTimeKey, DateTime::MinValue());
  s.lastConfirmedDeviceUptime = ReadEntry<int64_t>(root, AntiCheatDateTime::LastConfirmedDeviceUptimeKey, 0);
  s.lastConfirmedPlayTime = ReadEntry<float>(root, AntiCheatDateTime::LastConfirmedPlayTimeKey, 0.0f);

  auto android = std::make_unique<AndroidDeviceTime>();
  if (android->SupportsRestartCheck()) {
    s.deviceTime = std::move(android);
    s.fallbackDeviceTime = false;
  } else {
    s.deviceTime = std::make_unique<FallbackDeviceTime>();
    s.fallbackDeviceTime = true;
  }

  // Outside play mode there is no component, so play time does not advance and no server check
  // starts.
  if (foundation::PlayMode::IsPlaying()) {
    host::GameObject& object = host::Host::Get().CreateObject("AntiCheatDateTime");
    host::Host::Get().KeepAcrossScenes(object);
    AntiCheatDateTimeComponent& component = object.Add<AntiCheatDateTimeComponent>();
    s.component = &component;
    component.FocusChangedEvent.Subscribe(FocusReceivedHandler(&AntiCheatDateTime::OnFocusChanged));
  }

  // Installed before the first refresh, so listeners to its event that read the foundation's clock
  // get this one.
  s.previousClock = foundation::TrustedClock::Install(&s.adapter);
  s.installed = true;
  s.initialised = true;
  s.initialising = false;
  // Needed before the time is read: the loaded play time belongs to the previous process. With 500
  // s stored and 0 s played now, UtcNow would lie 500 s behind the confirmed instant until this
  // refresh rebases it.
  RefreshTimestamp();
}

}  // namespace

// ---- component ----

double AntiCheatDateTimeComponent::CurrentPlayTime() const { return S().playTime; }

// Time away is added through the device update. Counting the long first frame too would add it
// twice: 300 s away would move the clock by 600 s.
void AntiCheatDateTimeComponent::OnFrame() {
  if (_skipDelta) {
    _skipDelta = false;
    return;
  }
  float delta = host::Host::Get().clocks().unscaledDeltaTime;
  if (std::isfinite(delta) && delta > 0) S().playTime += static_cast<double>(delta);
}

// Before initialisation there is no device time source to ask, hence the early return.
void AntiCheatDateTimeComponent::OnAppPause(bool paused) {
  // The pause callbacks of a return come before its focus: whoever measures the time away there
  // (the session restarter, the splash) must read a clock that already counts it. No frame runs in
  // between, so the focus's refresh would confirm the same instant: it only checks the server.
  if (paused || !S().initialised) return;
  UpdateDeviceTime();
  S().broughtForwardOnResume = true;
}

void AntiCheatDateTimeComponent::OnAppFocus(bool focus) {
  // The first frame after focus returns must not count the time spent away.
  _skipDelta = focus;
  FocusChangedEvent.Raise(focus);
}

// ---- clock ----

ClockSettings& AntiCheatDateTime::Settings() { return SettingsState(); }

void AntiCheatDateTime::Initialize() { EnsureInitialized(); }

// Outside play mode this returns the anchor's own play time, so the difference in UtcNow is zero
// and the clock stands at the confirmed instant.
double AntiCheatDateTime::CurrentPlayTime() {
  State& s = S();
  if (!foundation::PlayMode::IsPlaying()) return s.lastConfirmedPlayTime;
  return s.playTime;
}

// Confirmed 12:00:00 at play time 40, read at play time 100, gives 12:01:00. Changing the device
// clock during play does not move the result until a later confirmation uses it.
DateTime AntiCheatDateTime::UtcNow() {
  EnsureInitialized();
  State& s = S();
  return AddSecondsSafe(s.lastConfirmedDateTime, CurrentPlayTime() - s.lastConfirmedPlayTime);
}

DateTime AntiCheatDateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime AntiCheatDateTime::Today() { return Now().Date(); }

// Reads the clock once so both ends use the same instant. 22:15 gives 1 h 45 min; exactly midnight
// gives a full day, not zero.
TimeSpan AntiCheatDateTime::TimeTillMidnightUtc() {
  DateTime now = UtcNow();
  DateTime midnight = AddSpanSafe(now.Date(), TimeSpan(TimeSpan::TicksPerDay), DateTimeKind::Utc);
  return midnight - now;
}

// Describes the latest confirmation only: after a server answer, the next device update turns it
// back to Device or Guess.
TimestampSource AntiCheatDateTime::LastConfirmedTimestampSource() {
  EnsureInitialized();
  return S().source;
}

host::Event<TimestampSource>& AntiCheatDateTime::LastConfirmedTimestampUpdateEvent() { return UpdateEvent(); }

// Keeps the distance from now and moves it onto the device's clock: with this clock at 12:00 and
// the device at 15:00, 13:00 becomes 16:00. The given time must already be of the requested kind,
// since it is subtracted from a now of that kind.
DateTime AntiCheatDateTime::ConvertToSystemDateTime(DateTime dateTime, DateTimeKind kind) {
  if (kind == DateTimeKind::Local) return AddSpanSafe(DeviceUtcNow().ToLocalTime(), dateTime - Now(), DateTimeKind::Local);
  return AddSpanSafe(DeviceUtcNow(), dateTime - UtcNow(), DateTimeKind::Utc);
}

std::string AntiCheatDateTime::SaveFilePath() {
  std::string folder = SettingsState().PersistentDataPath;
  // Without a folder the bare file name is used, relative to the working directory.
  if (folder.empty()) return SaveFileName;
  if (folder.back() != '/') folder += '/';
  return folder + SaveFileName;
}

const foundation::DebugUtility& AntiCheatDateTime::ACDTDebug() { return Debug(); }

int AntiCheatDateTime::RequestsThisSession() { return S().requestsThisSession; }
bool AntiCheatDateTime::UsesFallbackDeviceTime() { return S().fallbackDeviceTime; }
bool AntiCheatDateTime::ServerRequestInFlight() { return S().serverRoutine.has_value(); }

// Losing focus drops a server check in flight, which still counts towards the session's limit.
void AntiCheatDateTime::OnFocusChanged(bool focus) {
  if (focus)
    RefreshTimestamp();
  else
    StopRefreshTimestamp();
}

void AntiCheatDateTime::ResetForTesting() {
  State& s = S();
  // Comes first because stopping the routine needs the component destroyed below.
  StopRefreshTimestamp();
  if (s.component) {
    s.component->FocusChangedEvent.Unsubscribe(FocusReceivedHandler(&AntiCheatDateTime::OnFocusChanged));
    host::Host::Get().DestroyNow(s.component->gameObject());
  }
  // Puts the earlier clock back only while this one is installed, so a clock installed later stays
  // in place.
  if (s.installed && foundation::TrustedClock::Installed() == &s.adapter)
    foundation::TrustedClock::Install(s.previousClock);
  // Must follow the steps above, which read the component and the previous clock from the state.
  // The settings live elsewhere and keep their values.
  s = State{};
  UpdateEvent().Clear();
}

}  // namespace fernwake::persistence::ACDT
