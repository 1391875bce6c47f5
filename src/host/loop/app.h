#pragma once
// Facts about the running app and the requests it makes of the platform: product name and
// version, build flags, the read-only data folder inside the app package, addresses handed to
// the browser, moving the app's task to the back and ending the app (the screen's facts are in
// host/loop/screen.h). The facts are settable so tests can play any device or build; the requests
// are recorded. The platform's low-memory warning arrives as an event, which tests raise by hand.

#include <string>
#include <vector>

#include "host/core/event.h"

namespace host {

enum class RuntimePlatform { Linux = 0, Android = 1, IPhone = 2, WindowsStore = 3 };

struct AppFacts {
  std::string productName = "Fernwake";
  std::string version = "1.8.6";
  // A development (debug) build, as opposed to a release build.
  bool developmentBuild = false;
  // Running inside the authoring tools rather than as a built app.
  bool isEditor = false;
  RuntimePlatform platform = RuntimePlatform::Linux;
  // The app's package identifier, its install mode ("Unknown", "Store", "DeveloperBuild", "Adhoc",
  // "Enterprise", "Editor") and the installer that installed it (empty: none reported).
  std::string identifier = "org.fernwake.game";
  std::string installMode = "DeveloperBuild";
  std::string installerName;
  // Address of the read-only data folder inside the app package, read through the HTTP client
  // (a "file://" address on the desktop, a package address on Android). No trailing slash.
  std::string readOnlyDataUrl = "file:///usr/share/fernwake/data";
};

class Application {
 public:
  Application() = delete;

  static AppFacts& Facts();
  // Hands an address to the platform to open (browser, mail, store). Recorded for tests.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& OpenedUrls();

  // Sends the app's task to the back (the process keeps running, as after the home button).
  static void MoveTaskToBack();
  static int MoveTaskToBackRequests();
  // Ends the app at once, without the quit callbacks. Recorded: nothing here ends the process.
  static void EndNow();
  static int EndNowRequests();

  // Raised on the main thread when the platform warns that memory runs low.
  static Event<>& LowMemoryEvent();
  // The platform's warning (the tests' and the program's way to raise it).
  static void RaiseLowMemory();

  // Default facts, no opened addresses, no requests. Subscribers of the low-memory warning stay.
  static void ResetForTesting();
};

}  // namespace host
