#pragma once
// The two platform game-services objects the sign-in uses, made together and living as long as
// the game server.

#include <memory>

#include "app/sdk/game_center_service.h"
#include "app/sdk/google_play_games_service.h"

namespace fernwake::backend {

class SocialServicesManager {
 public:
  // Without an implementation, the platform's own game-services sign-in.
  explicit SocialServicesManager(std::shared_ptr<app::IGooglePlayGamesImplementation> googlePlayGames = nullptr)
      : _googlePlayGamesService(std::move(googlePlayGames)) {}

  app::GameCenterService& GameCenterService() { return _gameCenterService; }
  app::GooglePlayGamesService& GooglePlayGamesService() { return _googlePlayGamesService; }

 private:
  app::GameCenterService _gameCenterService;
  app::GooglePlayGamesService _googlePlayGamesService;
};

}  // namespace fernwake::backend
