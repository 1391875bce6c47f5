// The social, leaderboard and admin operations over the fake transport: one table per route set
// (operation → route, fields in order, the record its answer is read into), the forms' optional
// fields, the operations that never send, and what they do while signed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "backend/havrel/havrel_admin_api.h"
#include "backend/havrel/havrel_fixture.h"
#include "backend/havrel/havrel_string_compression.h"
#include "host/net/curl_transport.h"
#include "support/backend_standin.h"

namespace fernwake::backend {
namespace {

using testing::HavrelTest;
using testing::Route;
using C = HavrelAPIResponseCode;
using Fields = std::vector<std::pair<std::string, std::string>>;
// Reports a member of the typed record the answer was read into.
using Saw = std::function<void(const std::string&)>;
using Error = HavrelWebservice::Error;

// One operation with what it must send and what must be read back. The instance is a parameter of
// call, not a capture, because the same tables run against two clients: one over the fake
// transport and one over curl.
struct RouteCase {
  const char* operation;
  std::function<void(HavrelBackendInstance&, const Saw&)> call;
  std::string route;
  // A vector of pairs, not a map, since the order of the fields is part of the comparison.
  Fields fields;
  // The answer, and the member the record must have read from it.
  std::string answer;
  // A call that fails reports nothing, so the collected text stays empty and differs from this;
  // that is how cases without an error callback still notice a failure.
  std::string seen;
};

// Turns a typed success callback into one that reports a single member as text. Both functions are
// captured by value because the answer arrives frames later, when the Saw passed to call, a
// temporary in the caller's statement, is already gone. T is named at each use since it cannot be
// deduced from a lambda.
template <class T>
HavrelWebservice::Success<T> See(const Saw& saw, std::function<std::string(const T&)> member) {
  return [saw, member](const T& record) { saw(member(record)); };
}

// Used for visiting and profile answers alike, as their records both hold a GameProfile. The "k"
// entry is for GetProfileData, which reads a custom value as well as the id.
const char* kProfileAnswer = R"({"ResponseCode":1,"GameProfile":{"UserId":"u-9","CustomProfileData":{"k":"v"}}})";
// FriendStatus is sent by name; the AcceptFriendRequest case expects it to read as the enum value
// 3.
const char* kFriendAnswer = R"({"ResponseCode":1,"GameFriend":{"UserId":"f-1","FriendStatus":"Friends"}})";
// Also given to operations whose records hold more than this, which shows how they read when their
// own members are missing.
const char* kBaseAnswer = R"({"ResponseCode":1,"ResponseMessage":"done"})";

// Takes the base record, so it also serves for derived ones such as PostLeaderboardScoreResponse.
std::string Message(const HavrelBaseAPIResponse& r) { return r.ResponseMessage; }


// The inputs the tables' calls share.
const std::vector<std::string> kKeys{"LikeAmount", "Visiting_DataVersion"};
// An empty list, as opposed to a null pointer. The leaderboard case that passes it expects the
// keys field to be left out altogether.
const std::vector<std::string> kNoKeys;
const std::vector<std::string> kAvatar{"avatar"};
const std::vector<std::string> kGifts{"g1", "g2"};
const StringDictionaryBuilder kNoEntries;
// SetInt stores the number as text, which is why the expected JSON has "4" in quotes.
const StringDictionaryBuilder kOneEntry = [] {
  StringDictionaryBuilder b;
  SetInt(b, "LikeAmount", 4);
  return b;
}();
// Computed with the client's own compression, so the tables compare the blob exactly without
// spelling out its bytes.
const std::string kBlob = HavrelStringCompression::ToBase64(HavrelStringCompression::Compress("park"));

// The cases run after this function has returned. The lambdas capture with [=], so the inputs they
// pass by pointer, such as &none and &keys, still exist by then.
std::vector<RouteCase> VisitingAndProfileCases() {
  const auto& none = kNoEntries;
  const auto& one = kOneEntry;
  const auto& keys = kKeys;
  const auto& blob = kBlob;
  // Generic, so one lambda fits each record type that has a GameProfile.
  auto profileId = [](const auto& r) { return r.GameProfile.UserId; };
  return {
      {"AddLike", [=](auto& i, const Saw& s) {
         i.VisitingAPI().AddLike("u-9", See<HavrelVisitingGameProfileResponse>(s, profileId), nullptr);
       }, "visiting/v1/addLike", {{"userId", "u-9"}}, kProfileAnswer, "u-9"},
      {"AddUniqueVisit", [=](auto& i, const Saw& s) {
         i.VisitingAPI().AddUniqueVisit("u-9", See<HavrelVisitingGameProfileResponse>(s, profileId), nullptr);
       }, "visiting/v1/addUniqueVisit", {{"userId", "u-9"}}, kProfileAnswer, "u-9"},
      {"PushVisitingData with an empty builder", [=](auto& i, const Saw& s) {
         // An empty builder leaves optionalCustomProfileDataJson out of the form; it is not sent
         // as "{}". The next case, with one entry, adds it as the last field.
         i.VisitingAPI().PushVisitingData(3, "g-1", 12, "park", &none, See<HavrelBaseAPIResponse>(s, Message), nullptr);
       }, "visiting/v1/updateVisitingData",
       {{"gameVersion", "1.2.3"}, {"dataVersion", "3"}, {"saveGuid", "g-1"}, {"playerLevel", "12"},
        {"visitingDataBlob", blob}}, kBaseAnswer, "done"},
      {"PushVisitingData with one entry", [=](auto& i, const Saw& s) {
         i.VisitingAPI().PushVisitingData(3, "g-1", 12, "park", &one, See<HavrelBaseAPIResponse>(s, Message), nullptr);
       }, "visiting/v1/updateVisitingData",
       {{"gameVersion", "1.2.3"}, {"dataVersion", "3"}, {"saveGuid", "g-1"}, {"playerLevel", "12"},
        {"visitingDataBlob", blob}, {"optionalCustomProfileDataJson", R"({"LikeAmount":"4"})"}}, kBaseAnswer, "done"},
      {"older PushVisitingData", [=](auto& i, const Saw& s) {
         // The older overload takes its arguments in another order. Its user id "u-1" is not among
         // the fields sent, while the data version goes out as 0 and the save guid as an empty
         // text.
         i.VisitingAPI().PushVisitingData("u-1", "park", 7, nullptr, See<HavrelBaseAPIResponse>(s, Message), nullptr);
       }, "visiting/v1/updateVisitingData",
       {{"gameVersion", "1.2.3"}, {"dataVersion", "0"}, {"saveGuid", ""}, {"playerLevel", "7"},
        {"visitingDataBlob", blob}}, kBaseAnswer, "done"},
      {"GetVisitingData with keys", [=](auto& i, const Saw& s) {
         // The seen text joins a member from each nested record, so "g-4/u-9" needs both
         // VisitingData and GameProfile to be read from one answer.
         i.VisitingAPI().GetVisitingData("u-9", 2, &keys, See<HavrelGetVisitingDataResponse>(s, [](const auto& r) {
           return r.VisitingData.SaveGuid + "/" + r.GameProfile.UserId;
         }), nullptr);
       }, "visiting/v1/getVisitingData",
       {{"userId", "u-9"}, {"dataVersion", "2"}, {"optionalCustomProfileKeysJson", R"(["LikeAmount","Visiting_DataVersion"])"}},
       R"({"ResponseCode":1,"VisitingData":{"SaveGuid":"g-4"},"GameProfile":{"UserId":"u-9"}})", "g-4/u-9"},
      {"older GetVisitingData", [=](auto& i, const Saw& s) {
         i.VisitingAPI().GetVisitingData("u-9", See<HavrelGetVisitingDataResponse>(s, profileId), nullptr);
       }, "visiting/v1/getVisitingData", {{"userId", "u-9"}, {"dataVersion", "0"}}, kProfileAnswer, "u-9"},
      {"UpdateGameProfile without data", [=](auto& i, const Saw& s) {
         // The cast picks the overload that takes a builder, as a bare nullptr would fit the one
         // for a map equally well. Missing data and missing remove keys are sent as "{}" and "[]",
         // unlike the optional fields of the visiting calls. The quotes in the name reach the form
         // unescaped, since that field is not JSON.
         i.GameProfileAPI().UpdateGameProfile("Fern \"the\" Keeper", 9, static_cast<const StringDictionaryBuilder*>(nullptr),
                                               nullptr, See<HavrelBaseAPIResponse>(s, Message), nullptr);
       }, "gameprofile/v1/updateProfileData",
       {{"displayName", "Fern \"the\" Keeper"}, {"playerLevel", "9"}, {"customDataJSON", "{}"}, {"removeKeysJSON", "[]"}},
       kBaseAnswer, "done"},
      {"older UpdateGameProfile over a map", [=](auto& i, const Saw& s) {
         // The map and the list end when this lambda returns, before any frame runs, so the
         // operation must have taken what it needs from them by then.
         StringMap map;
         map["a"] = "1";
         const std::vector<std::string> remove{"b"};
         i.GameProfileAPI().UpdateGameProfile("F", 9, &map, &remove, See<HavrelBaseAPIResponse>(s, Message), nullptr);
       }, "gameprofile/v1/updateProfileData",
       {{"displayName", "F"}, {"playerLevel", "9"}, {"customDataJSON", R"({"a":"1"})"}, {"removeKeysJSON", R"(["b"])"}},
       kBaseAnswer, "done"},
      {"GetProfileData", [=](auto& i, const Saw& s) {
         // "u-9" followed by the custom value "v" stored under "k".
         i.GameProfileAPI().GetProfileData("u-9", nullptr, See<GetGameProfileDataResponse>(s, [](const auto& r) {
           return r.GameProfile.UserId + GetString(r.GameProfile, "k");
         }), nullptr);
       }, "gameprofile/v1/getProfileData", {{"userId", "u-9"}, {"customDataKeysJSON", "[]"}}, kProfileAnswer, "u-9v"},
      {"GetProfileDataForUsers", [=](auto& i, const Saw& s) {
         i.GameProfileAPI().GetProfileDataForUsers({"a", "b"}, &keys, See<GetGameProfileDataForUsersResponse>(s, [](const auto& r) {
           return std::to_string(r.GameProfiles.size());
         }), nullptr);
       }, "gameprofile/v1/getProfileDataForUsers",
       {{"userIdsJSON", R"(["a","b"])"}, {"customDataKeysJSON", R"(["LikeAmount","Visiting_DataVersion"])"}},
       R"({"ResponseCode":1,"GameProfiles":[{"UserId":"a"},{"UserId":"b"}]})", "2"},
  };
}

std::vector<RouteCase> FriendsCases() {
  auto friendId = [](const auto& r) { return r.GameFriend.UserId; };
  // The return type is spelled out because a lambda without it would return the API by value.
  auto api = [](HavrelBackendInstance& i) -> HavrelGameFriendsAPI& { return i.GameFriendsAPI(); };
  const auto& gifts = kGifts;
  return {
      {"SendFriendRequestToInviteCode", [=](auto& i, const Saw& s) {
         api(i).SendFriendRequestToInviteCode("CODE", See<SendGameFriendRequestResponse>(s, friendId), nullptr);
       }, "gamefriends/v1/sendFriendRequestToInviteCode", {{"inviteCode", "CODE"}}, kFriendAnswer, "f-1"},
      {"SendFriendRequestToUserId", [=](auto& i, const Saw& s) {
         // The other player's id travels under a different field name by route: toUserId here,
         // targetUserId for accepting, friendUserId for declining, cancelling and deleting. A
         // shared helper for these forms would have to keep that.
         api(i).SendFriendRequestToUserId("f-1", See<SendGameFriendRequestResponse>(s, friendId), nullptr);
       }, "gamefriends/v1/sendFriendRequestToUserId", {{"toUserId", "f-1"}}, kFriendAnswer, "f-1"},
      {"AcceptFriendRequest", [=](auto& i, const Saw& s) {
         api(i).AcceptFriendRequest("f-1", See<AcceptGameFriendRequestResponse>(s, [](const auto& r) {
           return std::to_string(static_cast<int>(r.GameFriend.FriendStatus));
         }), nullptr);
       }, "gamefriends/v1/acceptFriendRequest", {{"targetUserId", "f-1"}}, kFriendAnswer, "3"},
      {"DeclineFriendRequest", [=](auto& i, const Saw& s) {
         // The id is read from the top level of the answer, not from a GameFriend. The answer has
         // no ResponseCode either, and the success callback is still expected to run.
         api(i).DeclineFriendRequest("f-1", See<DeclineGameFriendRequestResponse>(s, [](const auto& r) { return r.FriendUserId; }), nullptr);
       }, "gamefriends/v1/declineFriendRequest", {{"friendUserId", "f-1"}}, R"({"FriendUserId":"f-1"})", "f-1"},
      {"CancelFriendRequest", [=](auto& i, const Saw& s) {
         api(i).CancelFriendRequest("f-1", See<CancelGameFriendRequestResponse>(s, [](const auto& r) { return r.FriendUserId; }), nullptr);
       }, "gamefriends/v1/cancelFriendRequest", {{"friendUserId", "f-1"}}, R"({"FriendUserId":"f-1"})", "f-1"},
      {"DeleteFriend", [=](auto& i, const Saw& s) {
         api(i).DeleteFriend("f-1", See<DeleteGameFriendResponse>(s, [](const auto& r) { return r.DeletedFriendUserId; }), nullptr);
       }, "gamefriends/v1/deleteFriend", {{"friendUserId", "f-1"}}, R"({"DeletedFriendUserId":"f-1"})", "f-1"},
      {"GetFriendsList", [=](auto& i, const Saw& s) {
         // Indexing the first friend relies on the answer below holding one. "1:1" is one friend
         // with one gift, which shows that the list inside the list is read too. The operation
         // sends no fields at all.
         api(i).GetFriendsList(See<GetGameFriendsListResponse>(s, [](const auto& r) {
           return std::to_string(r.Friends.size()) + ":" + std::to_string(r.Friends[0].Gifts.size());
         }), nullptr);
       }, "gamefriends/v1/getFriendsList", {},
       R"({"Friends":[{"UserId":"f","Gifts":[{"GiftId":"x","CreationTimeStamp":1800000000}]}]})", "1:1"},
      {"GetFriendInviteCode", [=](auto& i, const Saw& s) {
         api(i).GetFriendInviteCode(See<GetGameFriendsInviteCodeResponse>(s, [](const auto& r) { return r.InviteCode; }), nullptr);
       }, "gamefriends/v1/getInviteCode", {}, R"({"InviteCode":"ABC"})", "ABC"},
      {"GetFriendSuggestions", [=](auto& i, const Saw& s) {
         // Empty objects count as entries filled with defaults, so two of them give "2".
         api(i).GetFriendSuggestions(5, See<GetGameFriendsSuggestionResponse>(s, [](const auto& r) {
           return std::to_string(r.SuggestedFriends.size());
         }), nullptr);
       }, "gamefriends/v1/getFriendSuggestions", {{"amount", "5"}}, R"({"SuggestedFriends":[{},{}]})", "2"},
      {"GetFriendSuggestionsWithLevelRange", [=](auto& i, const Saw& s) {
         api(i).GetFriendSuggestionsWithLevelRange(5, 10, 20, See<GetGameFriendsSuggestionResponse>(s, [](const auto& r) {
           return std::to_string(r.SuggestedFriends.size());
         }), nullptr);
       }, "gamefriends/v1/getFriendSuggestionsWithLevelRange", {{"amount", "5"}, {"minLevel", "10"}, {"maxLevel", "20"}},
       R"({"SuggestedFriends":[]})", "0"},
      {"SendGiftToUserId", [=](auto& i, const Saw& s) {
         // 8589934592 is 2^33, so the duration would lose its value in 32 bits. The answer names
         // no gift type, and the expected "UNKNOWN" is the default of the record.
         api(i).SendGiftToUserId("f-1", "coins", 8589934592, See<SendGiftToUserIdRequestResponse>(s, [](const auto& r) {
           return r.SentGiftType;
         }), nullptr);
       }, "gamefriends/v1/sendGiftToUserId", {{"toUserId", "f-1"}, {"giftType", "coins"}, {"expireDurationSeconds", "8589934592"}},
       R"({"GameFriend":{}})", "UNKNOWN"},
      {"RedeemGift", [=](auto& i, const Saw& s) {
         api(i).RedeemGift("g1", See<RedeemGiftRequestResponse>(s, [](const auto& r) { return r.RedeemedGiftId; }), nullptr);
       }, "gamefriends/v1/redeemGift", {{"giftId", "g1"}}, R"({"RedeemedGiftId":"g1"})", "g1"},
      {"RedeemGifts without a list", [=](auto& i, const Saw& s) {
         // A null list is still sent, as "[]", so the backend receives the field either way.
         api(i).RedeemGifts(nullptr, See<RedeemGiftsRequestResponse>(s, [](const auto& r) {
           return std::to_string(r.RedeemedGiftIds.size());
         }), nullptr);
       }, "gamefriends/v1/redeemGifts", {{"giftIdsJSON", "[]"}}, R"({"RedeemedGiftIds":["a","b"]})", "2"},
      {"RedeemGifts", [=](auto& i, const Saw& s) {
         // Reads GameFriends where the case before reads RedeemedGiftIds, so the two cases
         // together cover both lists of one record.
         api(i).RedeemGifts(&gifts, See<RedeemGiftsRequestResponse>(s, [](const auto& r) {
           return std::to_string(r.GameFriends.size());
         }), nullptr);
       }, "gamefriends/v1/redeemGifts", {{"giftIdsJSON", R"(["g1","g2"])"}}, R"({"GameFriends":[{}]})", "1"},
  };
}

std::vector<RouteCase> LeaderboardCases() {
  auto simple = [](HavrelBackendInstance& i) -> HavrelSimpleLeaderboardsAPI& { return i.SimpleLeaderboardsAPI(); };
  auto events = [](HavrelBackendInstance& i) -> HavrelEventLeaderboardsAPI& { return i.EventLeaderboardsAPI(); };
  const auto& keys = kAvatar;
  const auto& noKeys = kNoKeys;
  // Entries can be missing as well as empty, and the two must stay apart: an answer without the
  // member gives "absent", an empty list would give "0".
  auto count = [](const auto& r) { return r.Entries ? std::to_string(r.Entries->size()) : std::string("absent"); };
  return {
      {"PostLeaderboardScore", [=](auto& i, const Saw& s) {
         // The rank is 2^53 + 1, which comes back changed if it passes through a double on the
         // way.
         simple(i).PostLeaderboardScore(30, 1, 2, 3, See<PostLeaderboardScoreResponse>(s, [](const auto& r) {
           return std::to_string(r.UpdatedEntry.Rank);
         }), nullptr);
       }, "simpleLeaderboards/postscore",
       {{"gameVersion", "1.2.3"}, {"xpLevel", "30"}, {"primaryScore", "1"}, {"secondaryScore", "2"}, {"tertiaryScore", "3"}},
       R"({"UpdatedEntry":{"Rank":9007199254740993}})", "9007199254740993"},
      {"older PostLeaderboardScore", [=](auto& i, const Saw& s) {
         // The overload that takes a request record must send the same form as the one with four
         // numbers, so the expected fields are identical.
         simple(i).PostLeaderboardScore(HavrelPostSimpleLeaderboardScoreRequest{30, 1, 2, 3},
                                        See<PostLeaderboardScoreResponse>(s, Message), nullptr);
       }, "simpleLeaderboards/postscore",
       {{"gameVersion", "1.2.3"}, {"xpLevel", "30"}, {"primaryScore", "1"}, {"secondaryScore", "2"}, {"tertiaryScore", "3"}},
       kBaseAnswer, "done"},
      {"GetLeaderboardAround40 with keys", [=](auto& i, const Saw& s) {
         // Also covers an answer with a member the record does not know: "Unknown" is passed over
         // and the rest still reads.
         simple(i).GetLeaderboardAround40(77, &keys, See<GetLeaderboardEntriesAroundResponse>(s, [](const auto& r) {
           return std::to_string(static_cast<int>(r.ResultMode)) + ":" + r.Entries->at(0).GameProfile.UserId;
         }), nullptr);
       }, "simpleLeaderboards/getAround40",
       {{"gameVersion", "1.2.3"}, {"totalScore", "77"}, {"optionalProfileKeysJson", R"(["avatar"])"}},
       R"({"ResultMode":1,"Entries":[{"GameProfile":{"UserId":"p"}}],"Unknown":true})", "1:p"},
      {"older GetLeaderboardAround40", [=](auto& i, const Saw& s) {
         // Without keys the form has no optionalProfileKeysJson field, and an answer without
         // Entries must leave the list absent.
         simple(i).GetLeaderboardAround40(HavrelPostSimpleLeaderboardGetAroundRequest{77},
                                          See<GetLeaderboardEntriesAroundResponse>(s, count), nullptr);
       }, "simpleLeaderboards/getAround40", {{"gameVersion", "1.2.3"}, {"totalScore", "77"}}, kBaseAnswer, "absent"},
      {"GetLeaderboardTop with no keys", [=](auto& i, const Saw& s) {
         // An empty key list is handled like none: the field is omitted, not sent as "[]".
         simple(i).GetLeaderboardTop(10, &noKeys, See<GetLeaderboardEntriesResponse>(s, count), nullptr);
       }, "simpleLeaderboards/getTopX", {{"gameVersion", "1.2.3"}, {"amount", "10"}}, R"({"Entries":[{},{}]})", "2"},
      {"GetUserLeaderboardMetadata", [=](auto& i, const Saw& s) {
         // userId comes before gameVersion on this route, whereas removeUserFromLeaderboard has
         // them the other way round. The field comparison fails if the order is changed.
         simple(i).GetUserLeaderboardMetadata("u-1", &keys, See<GetLeaderboardScoreResponse>(s, [](const auto& r) {
           return r.LeaderboardEntry.UserId;
         }), nullptr);
       }, "simpleLeaderboards/getUserRankAndScore",
       {{"userId", "u-1"}, {"gameVersion", "1.2.3"}, {"optionalProfileKeysJson", R"(["avatar"])"}},
       R"({"LeaderboardEntry":{"UserId":"u-1"}})", "u-1"},
      {"PostLeaderboardRebuild", [=](auto& i, const Saw& s) {
         simple(i).PostLeaderboardRebuild(See<HavrelBaseAPIResponse>(s, Message), nullptr);
       }, "simpleLeaderboards/leaderboardRebuild", {{"gameVersion", "1.2.3"}}, kBaseAnswer, "done"},
      {"GetLeaderboardEntriesCount", [=](auto& i, const Saw& s) {
         simple(i).GetLeaderboardEntriesCount(See<HavrelBaseAPIResponse>(s, Message), nullptr);
       }, "simpleLeaderboards/entriesCount", {{"gameVersion", "1.2.3"}}, kBaseAnswer, "done"},
      {"PostRemoveUserFromLeaderboard", [=](auto& i, const Saw& s) {
         simple(i).PostRemoveUserFromLeaderboard("u-1", "Fern", See<HavrelBaseAPIResponse>(s, Message), nullptr);
       }, "simpleLeaderboards/removeUserFromLeaderboard",
       {{"gameVersion", "1.2.3"}, {"userId", "u-1"}, {"displayName", "Fern"}}, kBaseAnswer, "done"},
      {"PostGetApproximateRankByScore of three scores", [=](auto& i, const Saw& s) {
         // The three scores are sent as one total. With a primary score of 1 and the others 0 that
         // is 1 shifted left by 42, or 4398046511104.
         simple(i).PostGetApproximateRankByScore(1, 0, 0, See<HavrelBaseAPIResponse>(s, Message), nullptr);
       }, "simpleLeaderboards/getApproximateRank", {{"gameVersion", "1.2.3"}, {"totalScore", "4398046511104"}},
       kBaseAnswer, "done"},
      {"event PostScore", [=](auto& i, const Saw& s) {
         // The arguments are level, score and event id, but the form puts gameVersion between the
         // last two. The event id is 2^33 + 1, so it has to stay 64 bits wide.
         events(i).PostScore(12, 500, 8589934593, See<PostEventLeaderboardScoreResponse>(s, [](const auto& r) {
           return std::to_string(r.UpdatedEntry.EventScore);
         }), nullptr);
       }, "eventleaderboards/v1/postscore",
       {{"xpLevel", "12"}, {"score", "500"}, {"gameVersion", "1.2.3"}, {"eventId", "8589934593"}},
       R"({"UpdatedEntry":{"EventScore":500}})", "500"},
      {"event GetAround40", [=](auto& i, const Saw& s) {
         events(i).GetAround40(500, 4, See<GetEventLeaderboardEntriesAroundResponse>(s, count), nullptr);
       }, "eventleaderboards/v1/getAround40", {{"gameVersion", "1.2.3"}, {"score", "500"}, {"eventId", "4"}},
       R"({"Entries":[{}]})", "1"},
      {"event GetTopX", [=](auto& i, const Saw& s) {
         // This route sends no gameVersion, unlike the other two event routes.
         events(i).GetTopX(3, 4, See<GetEventLeaderboardEntriesResponse>(s, count), nullptr);
       }, "eventleaderboards/v1/getTopX", {{"amount", "3"}, {"eventId", "4"}}, kBaseAnswer, "absent"},
  };
}

// The admin API is not the instance's: each call makes one over the instance's web service.
std::vector<RouteCase> AdminCases() {
  auto one = [](const auto& r) { return r.MasterAccountMetadata.UserId; };
  const char* oneAnswer = R"({"MasterAccountMetadata":{"UserId":"m-1"}})";
  // The four operations that mark or unmark a user share one signature, one form and one answer,
  // so a row needs just the name, the method and the route.
  struct Pair {
    const char* operation;
    void (HavrelUserAdminAPI::*call)(const std::string&, const std::string&, HavrelWebservice::Success<HavrelBaseAPIResponse>,
                                     Error);
    const char* route;
  };
  std::vector<RouteCase> cases;
  for (const Pair& p : {Pair{"PostSetUserAdmin", &HavrelUserAdminAPI::PostSetUserAdmin, "admin/users/setUserAdmin"},
                        Pair{"PostRevokeUserAdmin", &HavrelUserAdminAPI::PostRevokeUserAdmin, "admin/users/revokeUserAdmin"},
                        Pair{"PostMarkUserAsCheater", &HavrelUserAdminAPI::PostMarkUserAsCheater,
                             "admin/users/markUserAsCheater"},
                        Pair{"PostUnmarkUserAsCheater", &HavrelUserAdminAPI::PostUnmarkUserAsCheater,
                             "admin/users/unmarkUserAsCheater"}}) {
    // The method pointer is copied into the lambda because the row it comes from lives in a
    // temporary list that ends with the loop, while the case runs later.
    cases.push_back({p.operation, [call = p.call](auto& i, const Saw& s) {
                       // This API object is gone when the lambda returns, before the answer
                       // arrives. The request and its callbacks therefore must not depend on it,
                       // only on the web service, which belongs to the instance.
                       HavrelAdminAPI admin(i.Webservice());
                       (admin.Users().*call)("m-1", "Fern", See<HavrelBaseAPIResponse>(s, Message), nullptr);
                     }, p.route, {{"userId", "m-1"}, {"displayName", "Fern"}}, kBaseAnswer, "done"});
  }
  // Like Pair, with the name of the single form field added, since that differs with what the
  // lookup searches by.
  struct Lookup {
    const char* operation;
    void (HavrelUserAdminAPI::*call)(const std::string&, HavrelWebservice::Success<GetMasterAccountMetadataResponse>, Error);
    const char* route;
    const char* field;
  };
  // The two lookups named for all metadatas by username and by display name still read a single
  // account, the same record as the plain lookups. The one by id has its own shape and is added
  // after the loop.
  for (const Lookup& l :
       {Lookup{"PostGetUserMetadataById", &HavrelUserAdminAPI::PostGetUserMetadataById, "admin/users/getUserMetadataById", "userId"},
        Lookup{"PostGetUserMetadataByUsername", &HavrelUserAdminAPI::PostGetUserMetadataByUsername,
               "admin/users/getUserMetadataByUsername", "username"},
        Lookup{"PostGetUserMetadataByDisplayName", &HavrelUserAdminAPI::PostGetUserMetadataByDisplayName,
               "admin/users/getUserMetadataByDisplayName", "displayName"},
        Lookup{"PostGetAllMasterAccountMetadatasByUsername", &HavrelUserAdminAPI::PostGetAllMasterAccountMetadatasByUsername,
               "admin/users/getAllMasterAccountMetadatasByUsername", "username"},
        Lookup{"PostGetAllMasterAccountMetadatasByDisplayName",
               &HavrelUserAdminAPI::PostGetAllMasterAccountMetadatasByDisplayName,
               "admin/users/getAllMasterAccountMetadatasByDisplayName", "displayName"}}) {
    cases.push_back({l.operation, [call = l.call, one](auto& i, const Saw& s) {
                       HavrelAdminAPI admin(i.Webservice());
                       (admin.Users().*call)("q", See<GetMasterAccountMetadataResponse>(s, one), nullptr);
                     }, l.route, {{l.field, "q"}}, oneAnswer, "m-1"});
  }
  cases.push_back({"PostGetAllMasterAccountMetadatasById", [](auto& i, const Saw& s) {
                     HavrelAdminAPI admin(i.Webservice());
                     admin.Users().PostGetAllMasterAccountMetadatasById(
                         "m-1", See<GetMasterAccountsMetadataResponse>(s, [](const auto& r) {
                           // "m-1+1" is the requested account's id and the number of related
                           // accounts.
                           return r.RequestedMasterAccountMetadata.UserId + "+" +
                                  std::to_string(r.RelatedMasterAccounts.size());
                         }), nullptr);
                   }, "admin/users/getAllMasterAccountMetadatasById", {{"userId", "m-1"}},
                   R"({"RequestedMasterAccountMetadata":{"UserId":"m-1"},"RelatedMasterAccounts":[{"UserId":"m-2"}]})",
                   "m-1+1"});
  return cases;
}

class HavrelRoutesTest : public HavrelTest {
 protected:
  // Signed in with the default token "tok-1", which Check expects in the Authorization header of
  // each request.
  HavrelRoutesTest() { SignIn(); }

  // Runs the cases one after another on one instance. For each it sets the answer, makes the call,
  // lets the frames carry it, then compares the address, the fields, the header and the member
  // read.
  void Check(const std::vector<RouteCase>& cases) {
    for (const RouteCase& c : cases) {
      SCOPED_TRACE(c.operation);
      // Several cases share a route, such as the three for updateVisitingData, so the fake is
      // cleared before this case's answer is set.
      fx.http->Clear();
      Answer(c.route, 200, c.answer);
      // Read after the clearing and then used as the index of the new request, so nothing below
      // depends on the log starting at zero.
      const size_t before = fx.http->Requests().size();
      std::string seen;
      c.call(*instance, [&](const std::string& member) { seen = member; });
      Frames(2);
      // Exactly one request: none or a repeated one fails. It is an ASSERT because the lines below
      // index that request; on failure the rest of the table is not run.
      ASSERT_EQ(fx.http->Requests().size(), before + 1);
      EXPECT_EQ(fx.http->Requests().back().url, Route(c.route));
      EXPECT_EQ(SentFields(before), c.fields);
      EXPECT_EQ(SentHeader(before, "Authorization"), "Bearer tok-1");
      EXPECT_EQ(seen, c.seen);
    }
  }
};

std::vector<std::pair<const char*, std::vector<RouteCase>>> RouteSets() {
  return {{"visiting and profiles", VisitingAndProfileCases()},
          {"friends", FriendsCases()},
          {"leaderboards", LeaderboardCases()},
          {"admin", AdminCases()}};
}

TEST_F(HavrelRoutesTest, VisitingAndProfileRoutes) { Check(VisitingAndProfileCases()); }
TEST_F(HavrelRoutesTest, FriendsRoutes) { Check(FriendsCases()); }
TEST_F(HavrelRoutesTest, LeaderboardRoutes) { Check(LeaderboardCases()); }
TEST_F(HavrelRoutesTest, AdminRoutesAndTheirTwoAnswerShapes) { Check(AdminCases()); }

// The same tables against the stand-in over curl, checked against its request log: each
// request's route and its fields in order, as the backend received them.
class HavrelStandinRoutesTest : public app::testing::WebTest {
 protected:
  // The client goes first, while the transport it worked with is still installed. After a full run
  // it is already null and this does nothing; after an early ASSERT this is where it ends.
  ~HavrelStandinRoutesTest() override {
    client.reset();
    host::Http::SetTransport(fx.http);
  }
  // Builds the form encoding independently of the client, so the expected lines do not repeat its
  // mistakes. Letters, digits and four marks stay; any other byte becomes a percent sign and two
  // upper-case hex digits. A quote, 0x22, gives "%22", and a space gives "%20", not a plus.
  static std::string Percent(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum is not defined for negative values and a byte above 127 would
    // otherwise give a negative index into hex.
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  }
  static std::vector<std::string> Log(const fernwake::testing::BackendStandin& standin) {
    // Uses a connection of its own, apart from the host transport under test, so fetching the log
    // goes through none of the code being checked.
    httplib::Client control("127.0.0.1", standin.Port());
    auto res = control.Get("/standin/backend-requests");
    std::vector<std::string> lines;
    if (!res || res->status != 200) {
      ADD_FAILURE() << "no request log: " << (res ? std::to_string(res->status) : httplib::to_string(res.error()));
      return lines;
    }
    size_t start = 0;
    while (start < res->body.size()) {
      const size_t end = res->body.find('\n', start);
      lines.push_back(res->body.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

  // Kept as a member so that the test can ask how many requests are active and can drop the
  // transport before reading the log.
  std::shared_ptr<host::CurlTransport> curl = std::make_shared<host::CurlTransport>();
  std::unique_ptr<HavrelBackendInstance> client;
};

TEST_F(HavrelStandinRoutesTest, TheStandinReceivesEachRouteWithItsFieldsInOrder) {
  fernwake::testing::BackendStandin standin;
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  host::Http::SetTransport(curl);
  client = std::make_unique<HavrelBackendInstance>(standin.Url(), "fern", "net.fern.app", "1.2.3", testing::kApiKey, 2);
  // Any token sends; the stand-in logs the request before it refuses the session.
  client->Credentials().SetAuthenticated(HavrelAuthenticationToken("not-a-session", clock.UtcNow().AddHours(1)),
                                         nullptr);
  // Filled in the order the calls are made. The whole list is compared at the end, so a missing,
  // extra or reordered request fails as well as a wrong field.
  std::vector<std::string> expected;
  // One limit for the whole run, not per case. When it has passed, each remaining case still gets
  // one frame and the comparison shows what did not arrive.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (const auto& [name, cases] : RouteSets()) {
    for (const RouteCase& c : cases) {
      // One at a time: the stand-in's few workers stay with a kept-alive connection.
      c.call(*client, [](const std::string&) {});
      // The body runs before ActiveCount is first asked, so a request that starts during a frame
      // is not taken for one already finished.
      do {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      } while (curl->ActiveCount() > 0 && std::chrono::steady_clock::now() < deadline);
      // The shape of a log line: the route as it stands, a tab, then the encoded fields joined by
      // "&". AddLike gives the route, a tab and "userId=u-9"; an operation without fields ends at
      // the tab.
      std::string line = c.route + "\t";
      for (size_t i = 0; i < c.fields.size(); ++i) {
        const auto& [field, value] = c.fields[i];
        line += (i ? "&" : "") + Percent(field) + "=" + Percent(field == "visitingDataBlob" ? "(hidden)" : value);
      }
      expected.push_back(line);
    }
  }
  // Closing the client's connections frees the stand-in's workers for the log.
  client.reset();
  // The host works with the curl transport until it is given another one, so this has to come with
  // the reset below for the transport and its connections to end.
  host::Http::SetTransport(fx.http);
  curl.reset();
  std::vector<std::string> received = Log(standin);
  EXPECT_EQ(received, expected);
}

TEST_F(HavrelRoutesTest, SignedOutOperationsAndTestAccountsSendNothing) {
  std::vector<HavrelErrorResponse> errors;
  // Filled during the calls: the counts below are checked with no frame in between, so a refusal
  // must call back before the operation returns.
  auto error = [&](const HavrelErrorResponse& e) { errors.push_back(e); };
  // Test accounts are refused also while signed in.
  instance->SimpleLeaderboardsAPI().PostCreateTestAccounts(5, nullptr, error);
  instance->SimpleLeaderboardsAPI().PostDeleteTestAccounts(nullptr, error);
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& e : errors) {
    EXPECT_EQ(e.ErrorCode, C::Unauthorized);
    EXPECT_EQ(e.ErrorMessage, "Not allowed on production");
  }
  // Emptied so that the six refusals below are counted on their own.
  errors.clear();
  // Undoes the sign-in made by the fixture's constructor.
  instance->Credentials().RemoveAllAuthentication();
  // One operation from each of the six APIs, the admin one included, so the refusal is shown to
  // hold across them and not for a single route.
  instance->VisitingAPI().AddLike("u", nullptr, error);
  instance->GameProfileAPI().GetProfileData("u", nullptr, nullptr, error);
  instance->GameFriendsAPI().GetFriendsList(nullptr, error);
  instance->SimpleLeaderboardsAPI().GetLeaderboardTop(3, nullptr, nullptr, error);
  instance->EventLeaderboardsAPI().GetTopX(3, 1, nullptr, error);
  HavrelAdminAPI(instance->Webservice()).Users().PostGetUserMetadataById("u", nullptr, error);
  ASSERT_EQ(errors.size(), 6u);
  for (const auto& e : errors) EXPECT_EQ(e.ErrorCode, C::Unauthorized);
  // The frames give a request that was queued instead of refused the chance to appear. The log was
  // not cleared in this test, so the empty result also covers the two test account calls.
  Frames(2);
  EXPECT_TRUE(fx.http->Requests().empty());
}

TEST(HavrelVisitingProfileTest, VisitCountersReadFromTheProfile) {
  HavrelGameProfile profile;
  EXPECT_FALSE(VisitingGameProfileData::HasVisitingData(profile));
  // Without the entry the version reads as -1, which keeps it apart from a stored version 0.
  EXPECT_EQ(VisitingGameProfileData::GetVisitingDataVersion(profile), -1);
  profile.CustomProfileData["Visiting_DataVersion"] = "0";
  profile.CustomProfileData["LikeAmount"] = " 1,200 ";
  // A stored version of "0" counts as having data, so the check must not be turned into one for a
  // version above zero.
  EXPECT_TRUE(VisitingGameProfileData::HasVisitingData(profile));
  // The counter accepts the same spaces and thousands commas as the typed integer read: " 1,200 "
  // gives 1200.
  EXPECT_EQ(VisitingGameProfileData::GetVisitingLikeAmount(profile), 1200);
  // A counter that is not in the profile reads as 0, unlike the version with its -1.
  EXPECT_EQ(VisitingGameProfileData::GetVisitingUniqueVisitsAmount(profile), 0);
}

}  // namespace
}  // namespace fernwake::backend
