#pragma once
// The game's wall clock. Every timer reads AntiCheatDateTime::UtcNow instead of the device clock,
// so that setting the device clock forward or back does not move game time. The clock keeps the
// last confirmed UTC moment together with the device facts measured then, and advances from it by
// the time the app has run in the foreground. It re-confirms itself from the device's time since
// boot at every focus gain (covering time in the background), from the device clock on the first
// run and after a reboot, and from the "Date" header of a server answer. Its state survives
// restarts in "progress.dat".
//
// A static class: the first use (on the main thread: it creates a scene object) loads the file
// and confirms from the device. It installs itself as the foundation's trusted clock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/values/date_time.h"
#include "foundation/build/debug_utility.h"
#include "host/core/component.h"
#include "host/core/event.h"

namespace fernwake::persistence::ACDT {

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::TimeSpan;

enum class TimestampSource { Guess = 0, Device = 1, Server = 2 };

using LastConfirmedTimestampUpdateHandler = host::Delegate<void(TimestampSource source)>;
using FocusReceivedHandler = host::Delegate<void(bool focus)>;

// Settings of the build and of the app's folders.
struct ClockSettings {
  // The app's persistent data folder, where "progress.dat" lives.
  std::string PersistentDataPath = ".";
  // The game API's web host; the server date comes from a HEAD of "time.html" there. Empty: no
  // server check is made.
  std::string GameApiBaseUrl = "https://api.brevanta.net/";
};

// The scene component that counts foreground play time and reports focus changes.
class AntiCheatDateTimeComponent final : public host::Behaviour {
 public:
  // Seconds of foreground play since the process began. Kept in double precision so long sessions
  // lose nothing (a float counter stops resolving frames after a few days of play).
  double CurrentPlayTime() const;
  host::Event<bool> FocusChangedEvent;

 protected:
  void OnFrame() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focus) override;

 private:
  bool _skipDelta = false;
};

class IDeviceTime;

class AntiCheatDateTime {
 public:
  AntiCheatDateTime() = delete;

  static constexpr int MaxRequestsPerSession = 100;
  static constexpr const char* LastConfirmedDateTimeKey = "LastConfirmedDateTime";
  static constexpr const char* LastConfirmedSystemDateTimeKey = "LastConfirmedSystemDateTime";
  static constexpr const char* LastConfirmedDeviceUptimeKey = "LastConfirmedDeviceUptime";
  static constexpr const char* LastConfirmedPlayTimeKey = "LastConfirmedPlayTime";
  static constexpr const char* SaveFileName = "progress.dat";
  static constexpr const char* ServerTimePage = "time.html";

  // Read before the first use; later changes apply from the next reset.
  static ClockSettings& Settings();

  // Makes the first use happen now (start-up calls it on the main thread).
  static void Initialize();

  static DateTime UtcNow();
  static DateTime Now();
  static DateTime Today();
  static TimeSpan TimeTillMidnightUtc();
  static TimestampSource LastConfirmedTimestampSource();
  // Raised after every confirmation with its source.
  static host::Event<TimestampSource>& LastConfirmedTimestampUpdateEvent();

  // A moment of the trusted clock on the device clock, for handing times to the operating system:
  // local kind → device local now + (dateTime − Now); otherwise device UTC now + (dateTime − UtcNow).
  static DateTime ConvertToSystemDateTime(DateTime dateTime, DateTimeKind kind);

  // The component's counter in play mode; outside it the clock stands still.
  static double CurrentPlayTime();
  static std::string SaveFilePath();
  static const foundation::DebugUtility& ACDTDebug();

  // Test hooks: the server requests made in this process, and the device-time source in use.
  static int RequestsThisSession();
  static bool UsesFallbackDeviceTime();
  static bool ServerRequestInFlight();
  // Forgets everything (the next use initialises again); the scene object is destroyed.
  static void ResetForTesting();

  // The component's focus notice: gained → re-confirm (and ask the server); lost → cancel the
  // server request in flight.
  static void OnFocusChanged(bool focus);
};

}  // namespace fernwake::persistence::ACDT
