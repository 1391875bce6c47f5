/*
 * Turns each leaderboard operation into a form of named fields and a short route, and passes both
 * with the callbacks to the base class's Call. The route prefix is fixed once in each constructor.
 * The simple rankings work with a packed 64-bit total when looking up a place, while posting sends
 * the score parts separately; the event rankings use one plain 32-bit score and an event id. The
 * two test account operations answer with an error without building a form.
 */
#include "backend/havrel/havrel_leaderboards_api.h"

namespace fernwake::backend {

namespace {

// Null and an empty list give the same form, so a caller without keys can pass nullptr.
void WithKeys(StringDictionaryBuilder& form, const std::vector<std::string>* keys) {
  if (keys && !keys->empty()) SetList(form, "optionalProfileKeysJson", *keys);
}

}  // namespace

HavrelSimpleLeaderboardsAPI::HavrelSimpleLeaderboardsAPI(std::string gameVersion, HavrelWebservice& webservice)
    : HavrelRoutedAPI(webservice, "simpleLeaderboards/"), _gameVersion(std::move(gameVersion)) {}

// Returns a new form for each call, so fields added by one operation cannot turn up in another.
StringDictionaryBuilder HavrelSimpleLeaderboardsAPI::VersionForm() const {
  StringDictionaryBuilder form;
  form.SetString("gameVersion", _gameVersion);
  return form;
}

// The three parts go out unpacked, each in its own field; CalcTotalScore is not used here.
void HavrelSimpleLeaderboardsAPI::PostLeaderboardScore(int32_t xpLevel, int32_t primaryScore, int32_t secondaryScore,
                                                       int32_t tertiaryScore,
                                                       Success<PostLeaderboardScoreResponse> onSuccess,
                                                       Error onError) {
  StringDictionaryBuilder form = VersionForm();
  SetInt(form, "xpLevel", xpLevel);
  SetInt(form, "primaryScore", primaryScore);
  SetInt(form, "secondaryScore", secondaryScore);
  SetInt(form, "tertiaryScore", tertiaryScore);
  Call("postscore", form, std::move(onSuccess), std::move(onError));
}

void HavrelSimpleLeaderboardsAPI::GetLeaderboardAround40(int64_t aroundScore,
                                                         const std::vector<std::string>* profileKeys,
                                                         Success<GetLeaderboardEntriesAroundResponse> onSuccess,
                                                         Error onError) {
  StringDictionaryBuilder form = VersionForm();
  // The field is the packed total and needs the 64-bit setter: a primary score of 1 alone already
  // makes 2^42. A caller holding separate scores has to pack them with CalcTotalScore first.
  SetLong(form, "totalScore", aroundScore);
  WithKeys(form, profileKeys);
  Call("getAround40", form, std::move(onSuccess), std::move(onError));
}

void HavrelSimpleLeaderboardsAPI::GetLeaderboardTop(int32_t amount, const std::vector<std::string>* profileKeys,
                                                    Success<GetLeaderboardEntriesResponse> onSuccess, Error onError) {
  StringDictionaryBuilder form = VersionForm();
  // The amount is sent as given, with no range check here, so zero and negative values go out too.
  SetInt(form, "amount", amount);
  WithKeys(form, profileKeys);
  Call("getTopX", form, std::move(onSuccess), std::move(onError));
}

void HavrelSimpleLeaderboardsAPI::GetUserLeaderboardMetadata(const std::string& userId,
                                                             const std::vector<std::string>* profileKeys,
                                                             Success<GetLeaderboardScoreResponse> onSuccess,
                                                             Error onError) {
  // Sets the version itself, after userId, instead of starting from VersionForm. A field added to
  // VersionForm would therefore not reach this call.
  StringDictionaryBuilder form;
  form.SetString("userId", userId);
  form.SetString("gameVersion", _gameVersion);
  WithKeys(form, profileKeys);
  Call("getUserRankAndScore", form, std::move(onSuccess), std::move(onError));
}

// The version is the only field, so the call concerns the whole ranking of this game version.
void HavrelSimpleLeaderboardsAPI::PostLeaderboardRebuild(Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  Call("leaderboardRebuild", VersionForm(), std::move(onSuccess), std::move(onError));
}

// The success type is the plain base response, whose record reader takes only a response code and
// a message.
void HavrelSimpleLeaderboardsAPI::GetLeaderboardEntriesCount(Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  Call("entriesCount", VersionForm(), std::move(onSuccess), std::move(onError));
}

void HavrelSimpleLeaderboardsAPI::PostRemoveUserFromLeaderboard(const std::string& userId,
                                                                const std::string& displayName,
                                                                Success<HavrelBaseAPIResponse> onSuccess,
                                                                Error onError) {
  // The user id and the display name are both sent; neither is checked for being empty here.
  StringDictionaryBuilder form = VersionForm();
  form.SetString("userId", userId);
  form.SetString("displayName", displayName);
  Call("removeUserFromLeaderboard", form, std::move(onSuccess), std::move(onError));
}

void HavrelSimpleLeaderboardsAPI::PostGetApproximateRankByScore(int64_t totalScore,
                                                                Success<HavrelBaseAPIResponse> onSuccess,
                                                                Error onError) {
  StringDictionaryBuilder form = VersionForm();
  SetLong(form, "totalScore", totalScore);
  Call("getApproximateRank", form, std::move(onSuccess), std::move(onError));
}

void HavrelSimpleLeaderboardsAPI::PostGetApproximateRankByScore(int32_t primaryScore, int32_t secondaryScore,
                                                                int32_t tertiaryScore,
                                                                Success<HavrelBaseAPIResponse> onSuccess,
                                                                Error onError) {
  // Scores 1, 2 and 3 pack to 4398046511104 + 4194304 + 3 = 4398050705411, which is then sent as
  // totalScore by the overload above. The scores have to keep to the widths CalcTotalScore packs.
  PostGetApproximateRankByScore(CalcTotalScore(primaryScore, secondaryScore, tertiaryScore), std::move(onSuccess),
                                std::move(onError));
}

void HavrelSimpleLeaderboardsAPI::PostCreateTestAccounts(int32_t, Success<HavrelBaseAPIResponse>, Error onError) {
  // The error handler runs before this method returns, not later as an answer from a server would,
  // so the caller must be ready for it during the call. The amount and the success callback are
  // ignored.
  if (onError) onError(HavrelErrorResponse{HavrelAPIResponseCode::Unauthorized, NotOnProductionMessage});
}

void HavrelSimpleLeaderboardsAPI::PostDeleteTestAccounts(Success<HavrelBaseAPIResponse>, Error onError) {
  // Answers during the call as well; without an error handler nothing happens at all.
  if (onError) onError(HavrelErrorResponse{HavrelAPIResponseCode::Unauthorized, NotOnProductionMessage});
}

void HavrelSimpleLeaderboardsAPI::PostLeaderboardScore(const HavrelPostSimpleLeaderboardScoreRequest& request,
                                                       Success<PostLeaderboardScoreResponse> onSuccess,
                                                       Error onError) {
  // The fields are passed on as plain numbers, so the request only has to live until this call
  // returns.
  PostLeaderboardScore(request.XPLevel, request.PrimaryScore, request.SecondaryScore, request.TertiaryScore,
                       std::move(onSuccess), std::move(onError));
}

void HavrelSimpleLeaderboardsAPI::GetLeaderboardAround40(const HavrelPostSimpleLeaderboardGetAroundRequest& request,
                                                         Success<GetLeaderboardEntriesAroundResponse> onSuccess,
                                                         Error onError) {
  // The older request has no place for profile keys, so none are sent.
  GetLeaderboardAround40(request.TotalScore, nullptr, std::move(onSuccess), std::move(onError));
}

// Takes its arguments in the opposite order to the simple leaderboards' constructor. With
// SystemVersion 1 the prefix is "eventleaderboards/v1/", so raising that constant moves all three
// event routes together.
HavrelEventLeaderboardsAPI::HavrelEventLeaderboardsAPI(HavrelWebservice& webservice, std::string gameVersion)
    : HavrelRoutedAPI(webservice, "eventleaderboards/v" + std::to_string(SystemVersion) + "/"),
      _gameVersion(std::move(gameVersion)) {}

void HavrelEventLeaderboardsAPI::PostScore(int32_t xpLevel, int32_t score, int64_t eventId,
                                           Success<PostEventLeaderboardScoreResponse> onSuccess, Error onError) {
  StringDictionaryBuilder form;
  SetInt(form, "xpLevel", xpLevel);
  SetInt(form, "score", score);
  form.SetString("gameVersion", _gameVersion);
  // The event id is 64 bits wide while the score beside it is 32, hence the different setters.
  SetLong(form, "eventId", eventId);
  Call("postscore", form, std::move(onSuccess), std::move(onError));
}

void HavrelEventLeaderboardsAPI::GetAround40(int32_t score, int64_t eventId,
                                             Success<GetEventLeaderboardEntriesAroundResponse> onSuccess,
                                             Error onError) {
  StringDictionaryBuilder form;
  form.SetString("gameVersion", _gameVersion);
  SetInt(form, "score", score);
  SetLong(form, "eventId", eventId);
  Call("getAround40", form, std::move(onSuccess), std::move(onError));
}

void HavrelEventLeaderboardsAPI::GetTopX(int32_t amount, int64_t eventId,
                                         Success<GetEventLeaderboardEntriesResponse> onSuccess, Error onError) {
  // Unlike the other two event calls, this form carries no gameVersion, so the event id alone
  // names the ranking.
  StringDictionaryBuilder form;
  SetInt(form, "amount", amount);
  SetLong(form, "eventId", eventId);
  Call("getTopX", form, std::move(onSuccess), std::move(onError));
}

}  // namespace fernwake::backend
