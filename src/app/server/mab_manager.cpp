/*
 * Posts a form describing the player to the A/B server and turns the answer into property
 * overrides. The constructor and a successful sync both go through HandleServerResponse, so a
 * stored answer and a fresh one take the same path. The sync is a routine that waits on its
 * request; a small state object shared with the stop handler lets a stop close the transfer while
 * the routine is suspended. Serialize writes the last handled text back for the next session.
 */
#include "app/server/mab_manager.h"

#include <cmath>
#include <utility>

#include "app/device/record_reads.h"
#include "app/device/user.h"
#include "app/telemetry/telemetry.h"
#include "app/web/server_settings.h"
#include "app/web/vrn_web_request.h"
#include "app/web/web_service.h"
#include "foundation/time/trusted_clock.h"
#include "foundation/general/extensions.h"
#include "foundation/build/game_constants.h"
#include "host/core/log.h"
#include "persistence/cloud/havrel_cloud_storage.h"

namespace fernwake::app {

namespace {

const char* EnvironmentName(MABEnvironment environment) {
  return environment == MABEnvironment::Development ? "development" : "production";
}

const char* GenderName(Gender gender) {
  switch (gender) {
    case Gender::NotProvided: return "NotProvided";
    case Gender::None: return "None";
    case Gender::Male: return "Male";
    case Gender::Female: return "Female";
  }
  return "NotProvided";
}

// Whole seconds, cut toward zero; a total that is not a finite number sends 0.
std::string WholeSeconds(double seconds) {
  // The bound lies just under the int64_t limit of about 9.22e18, since casting a double beyond
  // that limit is undefined. 59.9 gives "59" and NaN gives "0".
  if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.2e18) return "0";
  return std::to_string(static_cast<int64_t>(seconds));
}

}  // namespace

MABManager::MABManager(persistence::StorageDictionary storage, WebService& webService, User& user,
                       const persistence::HavrelCloudStorage& cloudStorage)
    : _storage(std::move(storage)), _webService(webService), _user(user), _cloudStorage(cloudStorage) {
  // This also creates _serverProperties, which GetPropertyOverrides dereferences without a check,
  // so it has to run even when nothing is stored.
  HandleServerResponse(records::ReadText(_storage, LastResponseKey, std::string(), ContextNameText));
}

std::string MABManager::ServerURL() { return "https://" + ServerSettings::Settings().MABServerHost + "/fern"; }

std::optional<IPropertyOverrideProvider::PropertyOverrides> MABManager::GetPropertyOverrides() const {
  return _serverProperties->OverrideProperties();
}

void MABManager::HandleServerResponse(const std::string& text) {
  _serverProperties = std::make_unique<ServerProperties>(text, ContextNameText);
  // _abGroup starts unset, so the first answer reports its group even if that is empty. After "A",
  // another "A" reports nothing and "B" does.
  if (!_abGroup || *_abGroup != _serverProperties->ABGroup()) {
    _abGroup = _serverProperties->ABGroup();
    UserProperties::SetMABAbGroupUserProperty(*_abGroup);
  }
  _lastResponse = text;
}

host::Routine MABManager::SyncWithServer() {
  auto sync = std::make_shared<Sync>();
  host::Routine routine = SyncRoutine(this, sync);
  // A stop ends the transfer at once, though the caller may keep the routine for a while.
  routine.OnStopped([sync] {
    sync->stopped = true;
    // There is no request yet if the routine is stopped before its first step.
    if (sync->request) sync->request->Dispose();
  });
  return routine;
}

// The shared state comes by value, so the routine's frame holds its own reference. The manager
// comes as a bare pointer and must outlive the routine.
host::Routine MABManager::SyncRoutine(MABManager* self, std::shared_ptr<Sync> sync) {
  const User& user = self->_user;
  host::HttpForm form = self->_webService.GenerateRequestParameters();
  form.AddField("environment", EnvironmentName(Environment));
  form.AddField("platform", foundation::VRNGameConstants::CurrentPlatform);
  foundation::Extensions::AddField(form, "payer", user.IsPayingUser());
  form.AddField("installId", user.InstallId());
  form.AddField("save-id", self->_cloudStorage.SaveGuid());
  // These three fields are sent in both cases, as "n/a" when playtime is not tracked from the
  // first open; age and gender are left out when unset.
  if (user.TrackingPlaytimeFromFirstOpen()) {
    foundation::Extensions::AddField(form, "firstOpen", user.IsFirstAppOpen());
    const int days = (foundation::TrustedClock::UtcNow() - user.FirstAppOpenDate()).Days();
    form.AddField("daysSinceFirstOpen", std::to_string(days));
    form.AddField("secondsPlayed", WholeSeconds(user.GetTotalSecondsPlayed()));
  } else {
    form.AddField("firstOpen", "n/a");
    form.AddField("daysSinceFirstOpen", "n/a");
    form.AddField("secondsPlayed", "n/a");
  }
  if (user.Age()) form.AddField("age", std::to_string(*user.Age()));
  if (user.UserGender()) form.AddField("gender", GenderName(*user.UserGender()));

  // Disposed when this routine ends, is stopped, or is dropped while waiting.
  sync->request = VRNWebRequest::Post(ContextNameText, ServerURL(), form, TimeoutSeconds);
  // Stays valid across the wait: a stop disposes the request but leaves it owned by the shared
  // state.
  VRNWebRequest* request = sync->request.get();
  co_yield request->SendWebRequest();
  // Started again after a stop: the disposed request has no answer, and the last one stays.
  if (sync->stopped) co_return;
  if (request->IsError()) {
    host::EngineLog::Warning(request->ErrorMessage());
  } else {
    self->HandleServerResponse(request->DownloadHandler());
  }
  request->Dispose();
}

persistence::StorageDictionary MABManager::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(LastResponseKey, _lastResponse);
  return storage;
}

}  // namespace fernwake::app
