/*
 * Owns the ANR watchdog and supplies its two delegates: one collects the game's context for a
 * report, the other turns the finished report into JSON and starts its upload as a routine on the
 * host.
 */
#include "device/anr/anr_watchdog_listener.h"

#include "analytics/reports/exception_reporter.h"
#include "analytics/reports/log_handler.h"
#include "analytics/screens/screen_view.h"
#include "app/web/tavrin_server_url.h"
#include "foundation/build/game_constants.h"
#include "host/loop/host.h"

namespace fernwake::device::anr {

// The screen trail is kept as a plain pointer and not owned, so it must outlive this listener.
// Null is allowed and leaves the trail empty.
ANRWatchdogListener::ANRWatchdogListener(const analytics::ScreenView* screens) : _screens(screens) {
  _anrWatchdog = std::make_unique<ANRWatchdog>([this] { return CreateGameData(); },
                                               [this](const ANRWatchdogData& data) { OnANR(data); }, TimeoutInterval,
                                               DataPollingInterval);
}

ANRWatchdogListener::~ANRWatchdogListener() { Release(); }

void ANRWatchdogListener::Release() {
  // Makes a second release harmless, since the destructor always calls this too.
  if (!_anrWatchdog) return;
  _anrWatchdog->Release();
  _anrWatchdog.reset();
}

GameData ANRWatchdogListener::CreateGameData() const {
  GameData data;
  data.GameVersion = foundation::VRNGameConstants::GameVersion;
  data.UserKey = analytics::ExceptionReporter::StoredUserKey();
  if (_screens != nullptr) data.ScreenViews = _screens->ScreenBreadcrumbTrail();
  return data;
}

void ANRWatchdogListener::OnANR(const ANRWatchdogData& data) { SendWebRequest(data.ToJson()); }

void ANRWatchdogListener::SendWebRequest(const std::string& data) {
  host::HttpForm form;
  form.AddField(DataField, data);
  // Runs on the host, not on this listener: an upload outlives a released listener.
  host::Host::Get().StartRoutine(analytics::LogHandler::SendReport(app::TavrinServerUrl::AnrUrl(), std::move(form)));
}

}  // namespace fernwake::device::anr
