/*
 * Turns calls about visiting, game profiles, friends and gifts into form requests to the backend.
 * Each method packs its arguments into a string form and passes it to Call with a route under its
 * family's versioned prefix, together with the two callbacks. Shorter overloads fill in defaults
 * and go through the full ones. The game version is the only state added here, and arguments are
 * sent as given, without range checks. Routes and field names are the contract with the backend,
 * so their exact spelling matters.
 */
#include "backend/havrel/havrel_social_apis.h"

#include "backend/havrel/havrel_string_compression.h"

namespace fernwake::backend {

namespace {

// Leaves no slash at the end: "visiting" with version 3 gives "visiting/v3". Either the routes or
// the caller must add the separator.
std::string Versioned(const char* family, int version) { return std::string(family) + "/v" + std::to_string(version); }

// Lets a null list be sent as an empty one. The empty list is static because a reference is
// returned; a local one would be gone before the caller could read it.
const std::vector<std::string>& OrEmpty(const std::vector<std::string>* list) {
  static const std::vector<std::string> empty;
  return list ? *list : empty;
}

// Shorthand for requests whose fields are all strings. Requests with numbers, lists or optional
// fields fill a builder themselves.
StringDictionaryBuilder Form(std::initializer_list<std::pair<const char*, std::string>> fields) {
  StringDictionaryBuilder form;
  for (const auto& [name, value] : fields) form.SetString(name, value);
  return form;
}

}  // namespace

// This prefix has no closing slash, so the routes of this class must begin with one.
HavrelVisitingAPI::HavrelVisitingAPI(HavrelWebservice& webservice, std::string gameVersion)
    : HavrelRoutedAPI(webservice, Versioned("visiting", SystemVersion)), _gameVersion(std::move(gameVersion)) {}

void HavrelVisitingAPI::AddLike(const std::string& userId, Success<HavrelVisitingGameProfileResponse> onSuccess,
                                Error onError) {
  Call("/addLike", Form({{"userId", userId}}), std::move(onSuccess), std::move(onError));
}

void HavrelVisitingAPI::AddUniqueVisit(const std::string& userId, Success<HavrelVisitingGameProfileResponse> onSuccess,
                                       Error onError) {
  Call("/addUniqueVisit", Form({{"userId", userId}}), std::move(onSuccess), std::move(onError));
}

// The full form of the push. The game version comes from the constructor, while the data version
// is the caller's and describes the visiting data.
void HavrelVisitingAPI::PushVisitingData(int32_t dataVersion, const std::string& saveGuid, int32_t playerLevel,
                                         const std::string& visitingData,
                                         const StringDictionaryBuilder* customProfileData,
                                         Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  StringDictionaryBuilder form;
  form.SetString("gameVersion", _gameVersion);
  SetInt(form, "dataVersion", dataVersion);
  form.SetString("saveGuid", saveGuid);
  SetInt(form, "playerLevel", playerLevel);
  // Compression yields raw bytes, which Base64 then turns into text that fits a string field. A
  // reader has to undo the steps in reverse: decode first, then decompress.
  form.SetString("visitingDataBlob",
                 HavrelStringCompression::ToBase64(HavrelStringCompression::Compress(visitingData)));
  // Null and an empty builder are treated alike: the field is left out altogether rather than sent
  // empty.
  if (customProfileData && !customProfileData->IsEmpty()) {
    SetDictionary(form, "optionalCustomProfileDataJson", customProfileData->Build());
  }
  Call("/updateVisitingData", form, std::move(onSuccess), std::move(onError));
}

void HavrelVisitingAPI::GetVisitingData(const std::string& userId, int32_t dataVersion,
                                        const std::vector<std::string>* customProfileKeys,
                                        Success<HavrelGetVisitingDataResponse> onSuccess, Error onError) {
  StringDictionaryBuilder form;
  form.SetString("userId", userId);
  SetInt(form, "dataVersion", dataVersion);
  // As in the push, the optional field is present only when there is at least one key, so the
  // backend cannot tell a null list from an empty one.
  if (customProfileKeys && !customProfileKeys->empty()) {
    SetList(form, "optionalCustomProfileKeysJson", *customProfileKeys);
  }
  Call("/getVisitingData", form, std::move(onSuccess), std::move(onError));
}

// Short form that ignores its first argument and sends data version 0 with an empty save guid.
// Note the order: here the visiting data comes before the player level, in the full form after it.
void HavrelVisitingAPI::PushVisitingData(const std::string&, const std::string& visitingData, int32_t playerLevel,
                                         const StringDictionaryBuilder* customProfileData,
                                         Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  PushVisitingData(0, "", playerLevel, visitingData, customProfileData, std::move(onSuccess), std::move(onError));
}

void HavrelVisitingAPI::GetVisitingData(const std::string& userId, Success<HavrelGetVisitingDataResponse> onSuccess,
                                        Error onError) {
  // The number of arguments selects the full overload, so this does not call itself. It asks for
  // data version 0, and the null key list keeps the optional field out of the form.
  GetVisitingData(userId, 0, nullptr, std::move(onSuccess), std::move(onError));
}

// Same shape as the visiting prefix: no closing slash, so the routes bring their own.
HavrelGameProfileAPI::HavrelGameProfileAPI(HavrelWebservice& webservice)
    : HavrelRoutedAPI(webservice, Versioned("gameprofile", SystemVersion)) {}

// Name and level go out with each update, even when a caller only wants to change custom data or
// remove keys.
void HavrelGameProfileAPI::UpdateGameProfile(const std::string& displayName, int32_t playerLevel,
                                             const StringDictionaryBuilder* customData,
                                             const std::vector<std::string>* keysToRemove,
                                             Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  StringDictionaryBuilder form;
  form.SetString("displayName", displayName);
  SetInt(form, "playerLevel", playerLevel);
  // Unlike the optional visiting fields, this one and the key list below are always in the form;
  // null becomes an empty dictionary or list.
  SetDictionary(form, "customDataJSON", customData ? customData->Build() : StringMap{});
  SetList(form, "removeKeysJSON", OrEmpty(keysToRemove));
  Call("/updateProfileData", form, std::move(onSuccess), std::move(onError));
}

// Takes a plain map and copies it into a builder for the overload above. The two differ only in
// the type of customData, so a bare nullptr for it is ambiguous and needs a typed pointer.
void HavrelGameProfileAPI::UpdateGameProfile(const std::string& displayName, int32_t playerLevel,
                                             const StringMap* customData, const std::vector<std::string>* keysToRemove,
                                             Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  StringDictionaryBuilder builder;
  if (customData) {
    for (const auto& [key, value] : *customData) builder.SetString(key, value);
  }
  // The pointer's type selects the builder overload. The local builder outlives the call, which
  // reads it into the form before returning.
  UpdateGameProfile(displayName, playerLevel, customData ? &builder : nullptr, keysToRemove, std::move(onSuccess),
                    std::move(onError));
}

void HavrelGameProfileAPI::GetProfileData(const std::string& userId, const std::vector<std::string>* customDataKeys,
                                          Success<GetGameProfileDataResponse> onSuccess, Error onError) {
  StringDictionaryBuilder form;
  form.SetString("userId", userId);
  // No keys, whether by a null or an empty list, is sent as an empty list and not as a missing
  // field.
  SetList(form, "customDataKeysJSON", OrEmpty(customDataKeys));
  Call("/getProfileData", form, std::move(onSuccess), std::move(onError));
}

// One request covers all the users. The user list is required, and an empty one is still sent; the
// key list may be null and applies to every user asked for.
void HavrelGameProfileAPI::GetProfileDataForUsers(const std::vector<std::string>& userIds,
                                                  const std::vector<std::string>* customDataKeys,
                                                  Success<GetGameProfileDataForUsersResponse> onSuccess,
                                                  Error onError) {
  StringDictionaryBuilder form;
  SetList(form, "userIdsJSON", userIds);
  SetList(form, "customDataKeysJSON", OrEmpty(customDataKeys));
  Call("/getProfileDataForUsers", form, std::move(onSuccess), std::move(onError));
}

// Here the prefix itself ends in a slash, so the routes of this class must not begin with one, the
// reverse of the two classes above.
HavrelGameFriendsAPI::HavrelGameFriendsAPI(HavrelWebservice& webservice)
    : HavrelRoutedAPI(webservice, Versioned("gamefriends", SystemVersion) + "/") {}

void HavrelGameFriendsAPI::SendFriendRequestToInviteCode(const std::string& userInviteCode,
                                                         Success<SendGameFriendRequestResponse> onSuccess,
                                                         Error onError) {
  Call("sendFriendRequestToInviteCode", Form({{"inviteCode", userInviteCode}}), std::move(onSuccess),
       std::move(onError));
}

void HavrelGameFriendsAPI::SendFriendRequestToUserId(const std::string& toUserId,
                                                     Success<SendGameFriendRequestResponse> onSuccess, Error onError) {
  Call("sendFriendRequestToUserId", Form({{"toUserId", toUserId}}), std::move(onSuccess), std::move(onError));
}

void HavrelGameFriendsAPI::AcceptFriendRequest(const std::string& friendUserId,
                                               Success<AcceptGameFriendRequestResponse> onSuccess, Error onError) {
  // The id travels as "targetUserId" here, whereas declining, cancelling and deleting use
  // "friendUserId" and sending a request uses "toUserId". Keep the difference when editing these
  // calls.
  Call("acceptFriendRequest", Form({{"targetUserId", friendUserId}}), std::move(onSuccess), std::move(onError));
}

void HavrelGameFriendsAPI::DeclineFriendRequest(const std::string& friendUserId,
                                                Success<DeclineGameFriendRequestResponse> onSuccess, Error onError) {
  Call("declineFriendRequest", Form({{"friendUserId", friendUserId}}), std::move(onSuccess), std::move(onError));
}

void HavrelGameFriendsAPI::CancelFriendRequest(const std::string& friendUserId,
                                               Success<CancelGameFriendRequestResponse> onSuccess, Error onError) {
  Call("cancelFriendRequest", Form({{"friendUserId", friendUserId}}), std::move(onSuccess), std::move(onError));
}

void HavrelGameFriendsAPI::DeleteFriend(const std::string& friendUserId, Success<DeleteGameFriendResponse> onSuccess,
                                        Error onError) {
  Call("deleteFriend", Form({{"friendUserId", friendUserId}}), std::move(onSuccess), std::move(onError));
}

// There is nothing to pass, so the form is empty; the invite code request below does the same.
void HavrelGameFriendsAPI::GetFriendsList(Success<GetGameFriendsListResponse> onSuccess, Error onError) {
  Call("getFriendsList", StringDictionaryBuilder(), std::move(onSuccess), std::move(onError));
}

void HavrelGameFriendsAPI::GetFriendInviteCode(Success<GetGameFriendsInviteCodeResponse> onSuccess, Error onError) {
  Call("getInviteCode", StringDictionaryBuilder(), std::move(onSuccess), std::move(onError));
}

void HavrelGameFriendsAPI::GetFriendSuggestions(int32_t suggestionsCount,
                                                Success<GetGameFriendsSuggestionResponse> onSuccess, Error onError) {
  StringDictionaryBuilder form;
  SetInt(form, "amount", suggestionsCount);
  Call("getFriendSuggestions", form, std::move(onSuccess), std::move(onError));
}

void HavrelGameFriendsAPI::GetFriendSuggestionsWithLevelRange(int32_t suggestionsCount, int32_t minLevel,
                                                              int32_t exclusiveMaxLevel,
                                                              Success<GetGameFriendsSuggestionResponse> onSuccess,
                                                              Error onError) {
  StringDictionaryBuilder form;
  SetInt(form, "amount", suggestionsCount);
  SetInt(form, "minLevel", minLevel);
  // The bound is passed on unchanged, and only the parameter's name says it is exclusive: a range
  // of 10 and 20 is meant to cover levels 10 to 19.
  SetInt(form, "maxLevel", exclusiveMaxLevel);
  Call("getFriendSuggestionsWithLevelRange", form, std::move(onSuccess), std::move(onError));
}

void HavrelGameFriendsAPI::SendGiftToUserId(const std::string& userId, const std::string& giftType,
                                            int64_t expireDurationSeconds,
                                            Success<SendGiftToUserIdRequestResponse> onSuccess, Error onError) {
  StringDictionaryBuilder form;
  form.SetString("toUserId", userId);
  form.SetString("giftType", giftType);
  // A length of time and not a moment, so one day is 86400. It is 64 bits wide, hence SetLong
  // where the other numbers use SetInt.
  SetLong(form, "expireDurationSeconds", expireDurationSeconds);
  Call("sendGiftToUserId", form, std::move(onSuccess), std::move(onError));
}

void HavrelGameFriendsAPI::RedeemGift(const std::string& giftId, Success<RedeemGiftRequestResponse> onSuccess,
                                      Error onError) {
  Call("redeemGift", Form({{"giftId", giftId}}), std::move(onSuccess), std::move(onError));
}

// Redeems several gifts in one request. A null or empty list does not cut the call short: the
// request goes out with an empty list, and the outcome still comes through the callbacks.
void HavrelGameFriendsAPI::RedeemGifts(const std::vector<std::string>* giftIds,
                                       Success<RedeemGiftsRequestResponse> onSuccess, Error onError) {
  StringDictionaryBuilder form;
  SetList(form, "giftIdsJSON", OrEmpty(giftIds));
  Call("redeemGifts", form, std::move(onSuccess), std::move(onError));
}

}  // namespace fernwake::backend
