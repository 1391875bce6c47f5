#pragma once
// The two leaderboard operations sets: one simple ranking per game version, ordered by the packed
// total score, and rankings per event. Each is one authenticated call; the game carries them but
// no feature calls them.

#include <cstdint>
#include <string>
#include <vector>

#include "backend/havrel/havrel_social_apis.h"

namespace fernwake::backend {

struct HavrelPostSimpleLeaderboardScoreRequest {
  int32_t XPLevel = 0;
  int32_t PrimaryScore = 0;
  int32_t SecondaryScore = 0;
  int32_t TertiaryScore = 0;
};
struct HavrelPostSimpleLeaderboardGetAroundRequest {
  int64_t TotalScore = 0;
};

class HavrelSimpleLeaderboardsAPI : public HavrelRoutedAPI {
 public:
  static constexpr const char* NotOnProductionMessage = "Not allowed on production";

  HavrelSimpleLeaderboardsAPI(std::string gameVersion, HavrelWebservice& webservice);

  void PostLeaderboardScore(int32_t xpLevel, int32_t primaryScore, int32_t secondaryScore, int32_t tertiaryScore,
                            Success<PostLeaderboardScoreResponse> onSuccess, Error onError);
  // The profile keys go along only when the list is given and not empty.
  void GetLeaderboardAround40(int64_t aroundScore, const std::vector<std::string>* profileKeys,
                              Success<GetLeaderboardEntriesAroundResponse> onSuccess, Error onError);
  void GetLeaderboardTop(int32_t amount, const std::vector<std::string>* profileKeys,
                         Success<GetLeaderboardEntriesResponse> onSuccess, Error onError);
  void GetUserLeaderboardMetadata(const std::string& userId, const std::vector<std::string>* profileKeys,
                                  Success<GetLeaderboardScoreResponse> onSuccess, Error onError);
  void PostLeaderboardRebuild(Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  void GetLeaderboardEntriesCount(Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  void PostRemoveUserFromLeaderboard(const std::string& userId, const std::string& displayName,
                                     Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  void PostGetApproximateRankByScore(int64_t totalScore, Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  // Packs the three scores as the ranking does.
  void PostGetApproximateRankByScore(int32_t primaryScore, int32_t secondaryScore, int32_t tertiaryScore,
                                     Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  // Never sent from a game build: Unauthorized at once.
  void PostCreateTestAccounts(int32_t amount, Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  void PostDeleteTestAccounts(Success<HavrelBaseAPIResponse> onSuccess, Error onError);

  // Older forms.
  void PostLeaderboardScore(const HavrelPostSimpleLeaderboardScoreRequest& request,
                            Success<PostLeaderboardScoreResponse> onSuccess, Error onError);
  void GetLeaderboardAround40(const HavrelPostSimpleLeaderboardGetAroundRequest& request,
                              Success<GetLeaderboardEntriesAroundResponse> onSuccess, Error onError);

 private:
  StringDictionaryBuilder VersionForm() const;
  std::string _gameVersion;
};

class HavrelEventLeaderboardsAPI : public HavrelRoutedAPI {
 public:
  static constexpr int SystemVersion = 1;
  HavrelEventLeaderboardsAPI(HavrelWebservice& webservice, std::string gameVersion);

  void PostScore(int32_t xpLevel, int32_t score, int64_t eventId, Success<PostEventLeaderboardScoreResponse> onSuccess,
                 Error onError);
  void GetAround40(int32_t score, int64_t eventId, Success<GetEventLeaderboardEntriesAroundResponse> onSuccess,
                   Error onError);
  void GetTopX(int32_t amount, int64_t eventId, Success<GetEventLeaderboardEntriesResponse> onSuccess, Error onError);

 private:
  std::string _gameVersion;
};

}  // namespace fernwake::backend
