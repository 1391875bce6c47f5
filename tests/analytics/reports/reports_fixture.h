#pragma once
// What the error-report tests stand on: the game-server fixture (headless host, fake transport,
// scripted device facts, memory preferences, native bindings the test sets), a screen trail, and a
// crash notice that only counts.

#include <string>
#include <vector>

#include "analytics/ports/crash_notification.h"
#include "analytics/screens/screen_view.h"
#include "app/web/web_fixture.h"
#include "host/loop/app.h"

namespace fernwake::analytics::testing {

struct CountingCrashNotice final : ICrashNotification {
  int scheduled = 0;
  bool throws = false;
  void ScheduleCrashNotification() override {
    ++scheduled;
    if (throws) throw std::runtime_error("no notification service");
  }
};

class ReportsTest : public app::testing::WebTest {
 protected:
  static constexpr const char* kErrorUrl = "https://api.fern.test/v2/fern/error.php";
  static constexpr const char* kAnrUrl = "https://api.fern.test/v2/fern/anr.php";

  ReportsTest() {
    previousNotice = CrashNotification::Install(&notice);
    bindings.uniqueID = "device-7";
    bindings.osVersion = "14";
  }
  ~ReportsTest() override { CrashNotification::Install(previousNotice); }

  static int Quits() { return host::Application::EndNowRequests(); }

  CountingCrashNotice notice;
  ICrashNotification* previousNotice = nullptr;
  ScreenView screens;
};

}  // namespace fernwake::analytics::testing
