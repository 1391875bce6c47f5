#pragma once
// The backend client a game creates once: the package's routine runner, the session, the settings,
// the web-call core and the sub-APIs, created in that order. The admin API is not among them.

#include <memory>
#include <string>

#include "backend/havrel/havrel_authentication.h"
#include "backend/havrel/havrel_cloud_saving_api.h"
#include "backend/havrel/havrel_leaderboards_api.h"
#include "backend/havrel/havrel_social_apis.h"
#include "backend/havrel/havrel_users_api.h"
#include "backend/havrel/havrel_webservice.h"

namespace fernwake::foundation {
class RoutineRunner;
}

namespace fernwake::backend {

class HavrelBackendInstance {
 public:
  static constexpr int DefaultWebRequestTimeoutSeconds = HavrelWebservice::DefaultWebRequestTimeoutSeconds;
  static constexpr const char* RoutineRunnerName = "HavrelRoutineRunner";
  // The build's backend address; empty here, so that a build without one behaves as offline.
  static std::string DefaultHavrelAPIUrl;

  // Without a runner, creates the package's own.
  HavrelBackendInstance(std::string apiBaseUrl, std::string gameId, std::string iosBundleId, std::string gameVersion,
                        std::string gameAPIKey, int cloudSaveAPIVersion,
                        std::shared_ptr<foundation::RoutineRunner> routineRunner = nullptr);
  ~HavrelBackendInstance();
  HavrelBackendInstance(const HavrelBackendInstance&) = delete;
  HavrelBackendInstance& operator=(const HavrelBackendInstance&) = delete;

  HavrelAuthenticationAPI& AuthenticationAPI() { return *_authenticationAPI; }
  HavrelUsersAPI& UsersAPI() { return *_usersAPI; }
  HavrelCloudSavingAPI& CloudSavingAPI() { return *_cloudSavingAPI; }
  HavrelSimpleLeaderboardsAPI& SimpleLeaderboardsAPI() { return *_simpleLeaderboardsAPI; }
  HavrelGameFriendsAPI& GameFriendsAPI() { return *_gameFriendsAPI; }
  HavrelGameProfileAPI& GameProfileAPI() { return *_gameProfileAPI; }
  HavrelVisitingAPI& VisitingAPI() { return *_visitingAPI; }
  HavrelEventLeaderboardsAPI& EventLeaderboardsAPI() { return *_eventLeaderboardsAPI; }

  bool IsAuthenticated() const { return _credentials->IsAuthenticated(); }
  template <class T>
  bool IsAuthenticatedWith() const {
    return dynamic_cast<const T*>(_credentials->CurrentAuthenticationData().get()) != nullptr;
  }
  // For requests started afterwards.
  void OverrideWebRequestTimeout(int seconds) { _webservice->SetWebRequestTimeoutSeconds(seconds); }
  // Releases the authenticators, then the runner (also a given one); later calls are not run.
  void Release();

  const HavrelSettingsManager& Settings() const { return *_settings; }
  HavrelCredentialManager& Credentials() { return *_credentials; }
  HavrelWebservice& Webservice() { return *_webservice; }

 private:
  std::shared_ptr<foundation::RoutineRunner> _routineRunner;
  std::unique_ptr<HavrelCredentialManager> _credentials;
  std::unique_ptr<HavrelSettingsManager> _settings;
  std::unique_ptr<HavrelWebservice> _webservice;
  std::unique_ptr<HavrelAuthenticationAPI> _authenticationAPI;
  std::unique_ptr<HavrelUsersAPI> _usersAPI;
  std::unique_ptr<HavrelCloudSavingAPI> _cloudSavingAPI;
  std::unique_ptr<HavrelSimpleLeaderboardsAPI> _simpleLeaderboardsAPI;
  std::unique_ptr<HavrelGameFriendsAPI> _gameFriendsAPI;
  std::unique_ptr<HavrelGameProfileAPI> _gameProfileAPI;
  std::unique_ptr<HavrelVisitingAPI> _visitingAPI;
  std::unique_ptr<HavrelEventLeaderboardsAPI> _eventLeaderboardsAPI;
  bool _released = false;
};

}  // namespace fernwake::backend
