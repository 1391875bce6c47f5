/*
 * Gives each social operation a typed entry point that returns nothing and reports through
 * callbacks: a Success carrying the parsed answer, or an Error. The three classes share one base,
 * which holds the webservice and a route prefix and joins that prefix to an operation name in
 * Call. The webservice is held by reference, so it must outlive the API objects built on it. What
 * an answer contains is decided by the record type named in each Success parameter, and those
 * types live in havrel_social_records.h.
 */
#pragma once
// The social operations: visiting (a park snapshot others can load, like and visit), game
// profiles, and game friends with their gifts. Each is one authenticated call; the game carries
// them but no feature calls them yet.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/havrel/havrel_social_records.h"
#include "backend/havrel/havrel_webservice.h"

namespace fernwake::backend {

// What the three APIs share: a route prefix and the call itself.
class HavrelRoutedAPI {
 public:
  // A plain alias for std::function, so Call can deduce T only from an argument that already is
  // such a function. A lambda passed straight to Call needs T spelled out.
  template <class T>
  using Success = std::function<void(const T&)>;
  using Error = HavrelWebservice::Error;

 protected:
  // Protected, so the base is built only as part of a concrete API, which supplies its own prefix.
  HavrelRoutedAPI(HavrelWebservice& webservice, std::string base) : _webservice(webservice), _base(std::move(base)) {}
  template <class T>
  void Call(const std::string& name, const StringDictionaryBuilder& form, Success<T> onSuccess, Error onError) {
    // The route is plain concatenation and no separator is added: a base of "Area/" and a name of
    // "AddLike" give "Area/AddLike". Any slash has to be part of the base or the name. T is passed
    // explicitly and selects the answer record.
    _webservice.MakeAuthenticatedAPICall<T>(_base + name, form, std::move(onSuccess), std::move(onError));
  }

  // Not owned. Being a reference, it also makes the API objects impossible to assign to one
  // another.
  HavrelWebservice& _webservice;
  std::string _base;
};

class HavrelVisitingAPI : public HavrelRoutedAPI {
 public:
  static constexpr int SystemVersion = 1;
  HavrelVisitingAPI(HavrelWebservice& webservice, std::string gameVersion);

  // The answer carries a game profile, so a like count in its custom data can be read with
  // VisitingGameProfileData::GetVisitingLikeAmount.
  void AddLike(const std::string& userId, Success<HavrelVisitingGameProfileResponse> onSuccess, Error onError);
  void AddUniqueVisit(const std::string& userId, Success<HavrelVisitingGameProfileResponse> onSuccess, Error onError);
  // The custom profile data goes along only when a builder with entries is given.
  void PushVisitingData(int32_t dataVersion, const std::string& saveGuid, int32_t playerLevel,
                        const std::string& visitingData, const StringDictionaryBuilder* customProfileData,
                        Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  // The keys go along only when the list is given and not empty.
  void GetVisitingData(const std::string& userId, int32_t dataVersion, const std::vector<std::string>* customProfileKeys,
                       Success<HavrelGetVisitingDataResponse> onSuccess, Error onError);
  // Older forms: data version 0 and no save guid; the user id is not sent.
  void PushVisitingData(const std::string& userId, const std::string& visitingData, int32_t playerLevel,
                        const StringDictionaryBuilder* customProfileData, Success<HavrelBaseAPIResponse> onSuccess,
                        Error onError);
  // Told apart from the longer form by argument count alone, three here against five there.
  void GetVisitingData(const std::string& userId, Success<HavrelGetVisitingDataResponse> onSuccess, Error onError);

 private:
  std::string _gameVersion;
};

class HavrelGameProfileAPI : public HavrelRoutedAPI {
 public:
  static constexpr int SystemVersion = 1;
  explicit HavrelGameProfileAPI(HavrelWebservice& webservice);

  // This overload and the next differ only in the pointer type of customData. A bare nullptr there
  // is ambiguous and does not compile, so cast it or pass a typed pointer.
  void UpdateGameProfile(const std::string& displayName, int32_t playerLevel, const StringDictionaryBuilder* customData,
                         const std::vector<std::string>* keysToRemove, Success<HavrelBaseAPIResponse> onSuccess,
                         Error onError);
  // The older form over a plain map, copied into a builder.
  void UpdateGameProfile(const std::string& displayName, int32_t playerLevel, const StringMap* customData,
                         const std::vector<std::string>* keysToRemove, Success<HavrelBaseAPIResponse> onSuccess,
                         Error onError);
  void GetProfileData(const std::string& userId, const std::vector<std::string>* customDataKeys,
                      Success<GetGameProfileDataResponse> onSuccess, Error onError);
  // Match the returned profiles by UserId, not by position in userIds: the list reader skips
  // elements that are not objects, which shifts the ones after them.
  void GetProfileDataForUsers(const std::vector<std::string>& userIds, const std::vector<std::string>* customDataKeys,
                              Success<GetGameProfileDataForUsersResponse> onSuccess, Error onError);
};

class HavrelGameFriendsAPI : public HavrelRoutedAPI {
 public:
  static constexpr int SystemVersion = 1;
  explicit HavrelGameFriendsAPI(HavrelWebservice& webservice);

  void SendFriendRequestToInviteCode(const std::string& userInviteCode, Success<SendGameFriendRequestResponse> onSuccess,
                                     Error onError);
  void SendFriendRequestToUserId(const std::string& toUserId, Success<SendGameFriendRequestResponse> onSuccess,
                                 Error onError);
  void AcceptFriendRequest(const std::string& friendUserId, Success<AcceptGameFriendRequestResponse> onSuccess,
                           Error onError);
  // The answers to declining, cancelling and deleting carry only a user id, not a friend record,
  // so a caller that keeps its own list has to find the entry by that id.
  void DeclineFriendRequest(const std::string& friendUserId, Success<DeclineGameFriendRequestResponse> onSuccess,
                            Error onError);
  void CancelFriendRequest(const std::string& friendUserId, Success<CancelGameFriendRequestResponse> onSuccess,
                           Error onError);
  void DeleteFriend(const std::string& friendUserId, Success<DeleteGameFriendResponse> onSuccess, Error onError);
  void GetFriendsList(Success<GetGameFriendsListResponse> onSuccess, Error onError);
  void GetFriendInviteCode(Success<GetGameFriendsInviteCodeResponse> onSuccess, Error onError);
  void GetFriendSuggestions(int32_t suggestionsCount, Success<GetGameFriendsSuggestionResponse> onSuccess,
                            Error onError);
  // By its name the upper level is exclusive: 10 and 20 ask for levels 10 through 19.
  void GetFriendSuggestionsWithLevelRange(int32_t suggestionsCount, int32_t minLevel, int32_t exclusiveMaxLevel,
                                          Success<GetGameFriendsSuggestionResponse> onSuccess, Error onError);
  // The expiry is a length of time in seconds, unlike the CreationTimeStamp of a gift, which is a
  // point in time.
  void SendGiftToUserId(const std::string& userId, const std::string& giftType, int64_t expireDurationSeconds,
                        Success<SendGiftToUserIdRequestResponse> onSuccess, Error onError);
  void RedeemGift(const std::string& giftId, Success<RedeemGiftRequestResponse> onSuccess, Error onError);
  // The answer holds a list of friends and a list of redeemed ids, where RedeemGift answers with
  // one of each.
  void RedeemGifts(const std::vector<std::string>* giftIds, Success<RedeemGiftsRequestResponse> onSuccess,
                   Error onError);
};

}  // namespace fernwake::backend
