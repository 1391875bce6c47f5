/*
 * Builds the backend client as a chain of parts and shuts it down. The credentials and the
 * web-call core are shared by reference among the sub-APIs, so a session opened through
 * authentication is the one the others see.
 */
#include "backend/havrel/havrel_backend_instance.h"

#include "foundation/routines/routine_runner.h"

namespace fernwake::backend {

std::string HavrelBackendInstance::DefaultHavrelAPIUrl;

// Members are initialised in the order the header declares them, not the order of this list. Later
// parts take references to earlier ones, so moving a declaration could hand out a reference to a
// part that does not exist yet. gameVersion is copied because several parts need it.
HavrelBackendInstance::HavrelBackendInstance(std::string apiBaseUrl, std::string gameId, std::string iosBundleId,
                                             std::string gameVersion, std::string gameAPIKey,
                                             int cloudSaveAPIVersion,
                                             std::shared_ptr<foundation::RoutineRunner> routineRunner)
    : _routineRunner(routineRunner ? std::move(routineRunner)
                                   : std::make_shared<foundation::RoutineRunner>(RoutineRunnerName)),
      _credentials(std::make_unique<HavrelCredentialManager>()),
      _settings(std::make_unique<HavrelSettingsManager>(std::move(apiBaseUrl), std::move(gameId), std::move(gameAPIKey))),
      _webservice(std::make_unique<HavrelWebservice>(*_settings, *_credentials, *_routineRunner,
                                                     DefaultWebRequestTimeoutSeconds)),
      _authenticationAPI(std::make_unique<HavrelAuthenticationAPI>(*_credentials, *_webservice, std::move(iosBundleId))),
      _usersAPI(std::make_unique<HavrelUsersAPI>(*_webservice, *_credentials, _authenticationAPI.get())),
      // A version other than 1 or 2 fails the whole construction.
      _cloudSavingAPI(std::make_unique<HavrelCloudSavingAPI>(cloudSaveAPIVersion, gameVersion, *_webservice,
                                                             *_credentials)),
      _simpleLeaderboardsAPI(std::make_unique<HavrelSimpleLeaderboardsAPI>(gameVersion, *_webservice)),
      _gameFriendsAPI(std::make_unique<HavrelGameFriendsAPI>(*_webservice)),
      _gameProfileAPI(std::make_unique<HavrelGameProfileAPI>(*_webservice)),
      _visitingAPI(std::make_unique<HavrelVisitingAPI>(*_webservice, gameVersion)),
      _eventLeaderboardsAPI(std::make_unique<HavrelEventLeaderboardsAPI>(*_webservice, gameVersion)) {}

HavrelBackendInstance::~HavrelBackendInstance() { Release(); }

// Can be called repeatedly: the destructor's call after an explicit one returns at once. The
// sub-API objects stay allocated until destruction, so references to them remain valid.
void HavrelBackendInstance::Release() {
  if (_released) return;
  _released = true;
  _authenticationAPI->Release();
  _routineRunner->Release();
}

}  // namespace fernwake::backend
