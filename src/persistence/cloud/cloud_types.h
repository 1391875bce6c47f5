#pragma once
// The records that travel between the cloud storage and the backend client. The backend client
// itself belongs to a later subsystem (see backend_port.h); these are the plain values it answers
// with and is handed, so that the cloud storage and the conflict rules can be built and tested now.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/values/date_time.h"

namespace fernwake::persistence {

// The backend's answer codes; the numbers travel on the wire. Any other number the backend sends is
// kept as it is and shown as its number. 41 and 48 each name two members.
enum class HavrelAPIResponseCode : int32_t {
  Unknown = 0,
  OK = 1,
  Unauthorized = 2,
  AccountExists = 3,
  AccountNotFound = 4,
  InvalidCredential = 5,
  CloudStorageNotFound = 6,
  CloudStorageNotOwned = 7,
  BadRequest = 8,
  TimedOut = 9,
  LeaderboardsError = 10,
  LinkCodeInvalidOrExpired = 11,
  LinkingAccountInvalidAuthData = 12,
  LinkingNotSupported = 13,
  LinkingSameAccountBlocked = 14,
  CloudStorageIncompatibleSystemVersion = 15,
  GameFriendRequestSent = 17,
  GameFriendRequestAccepted = 18,
  GameFriendRequestExists = 19,
  GameFriendsDisabledForGame = 20,
  GameFriendsNoSuchRequest = 21,
  GameFriendsNoSuchFriendship = 22,
  GameFriendsFriendDeleted = 23,
  GameFriendsGenerateCodeError = 24,
  GameFriendsMaxFriendsReachedRequester = 25,
  GameFriendsMaxFriendsReachedTarget = 26,
  GameFriendsInviteCodeNotFound = 27,
  GameFriendGiftAlreadyExists = 28,
  GameFriendGiftDoesNotExist = 29,
  GameFriendGiftExpired = 30,
  GameFriendGiftNotForUserId = 31,
  GameFriendGiftRedeemed = 32,
  GameProfileNotFound = 33,
  EventLeaderboardsError = 35,
  S2SGetParticipatingLeaderboardUsersError = 36,
  S2SFlagCheatersByUserIdsError = 37,
  S2SUnflagCheatersByUserIdsError = 38,
  AccountAlreadyLinkedForThisGame = 39,
  LinkingDeletedAccountBlocked = 40,
  Visiting_AddLikeError = 41,
  S2SGetCheatersError = 41,
  Visiting_AddUniqueVisitError = 42,
  Visiting_SetVisitingDataError = 43,
  Visiting_GetVisitingDataError = 44,
  GameProfile_GetProfileError = 45,
  GameProfile_GetProfilesError = 46,
  GameProfile_UpdateProfileError = 47,
  GameFriendGiftsRedeemed = 48,
  GameProfile_UpdatingAllProfilesFailed = 48,
  GameFriendGiftsRedeemedError = 49,
};

// The member name ("OK", "CloudStorageNotFound", …), or the number for a value without a member.
// 41 prints as "Visiting_AddLikeError", 48 as "GameFriendGiftsRedeemed".
std::string ToString(HavrelAPIResponseCode code);

struct HavrelErrorResponse {
  HavrelAPIResponseCode ErrorCode = HavrelAPIResponseCode::OK;
  std::string ErrorMessage;
};

// What every backend answer record starts with.
struct HavrelBaseAPIResponse {
  HavrelAPIResponseCode ResponseCode = HavrelAPIResponseCode::Unknown;
  std::string ResponseMessage;
};

// The backend's description of the account's cloud save.
struct HavrelCloudSaveData {
  std::string GameId;
  std::string OwnerMasterAccountId;
  std::string SaveGuid;
  // The state this copy is of.
  std::string SaveStateGuid;
  // The save-state guid that the requesting device uploaded last.
  std::optional<std::string> DeviceLastPushedSaveStateGuid;
  // UTC Unix milliseconds of the upload.
  int64_t PushedTimeStampMillis = 0;
  // The uploaded blob (UTF-8, gzip, Base64).
  std::string GamePayloadBase64;
  int32_t PlayerLevel = 0;
  std::string DisplayName;
  // "x.y.z".
  std::string GameVersion;
  std::string LastPushedDeviceId;
  // Only in older data.
  std::string VisitingDataPayloadBase64;
};

struct HavrelGetCloudStorageResponse {
  HavrelAPIResponseCode ResponseCode = HavrelAPIResponseCode::OK;
  std::string ResponseMessage;
  // None when the account has no cloud save.
  std::optional<HavrelCloudSaveData> CloudSaveData;
};

// A version text "x.y.z" split at the dots. A text without exactly three parts, or a part that is
// not an integer, is logged; the parts that could not be read stay 0.
class HavrelRemoteGameVersion {
 public:
  HavrelRemoteGameVersion() = default;
  explicit HavrelRemoteGameVersion(std::string_view version) { TryParse(version); }

  // Parses again; a part that does not read keeps its earlier value.
  void TryParse(std::string_view version);
  // "{Major}.{Minor}.{Revision}".
  std::string ToString() const;

  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Revision = 0;
};

// UTC date-time of a Unix millisecond count, and back (clamped to the date-time range).
foundation::DateTime UnixMillisToDateTime(int64_t millis);
int64_t DateTimeToUnixMillis(foundation::DateTime time);

// One side of a comparison of saves, as uploaded or downloaded.
struct HavrelCloudGameState {
  // The root text, or for a downloaded save the still encoded and compressed blob.
  std::string SaveGame;
  std::optional<std::string> UserId;
  std::optional<std::string> SaveGuid;
  std::optional<std::string> DeviceLastPushedSaveStateGuid;
  std::optional<std::string> SaveStateGuid;
  // UTC Unix milliseconds; none when unknown.
  std::optional<int64_t> SaveTimeMillis;
  int32_t PlayerLevel = 0;
  std::string DisplayName;
  std::string GameVersionText;
  std::string DownloadUrl;
  bool IsCompressed = false;

  // The save time as a UTC date-time; none when absent.
  std::optional<foundation::DateTime> UTCSaveTime() const;
  HavrelRemoteGameVersion GameVersion() const { return HavrelRemoteGameVersion(GameVersionText); }
};

// What the device knows of its own save (built by the cloud storage on demand).
struct LocalGameState {
  HavrelRemoteGameVersion GameVersion;
  std::optional<std::string> SignedUserId;
  std::string LocalSaveGuid;
  std::optional<std::string> LocalSaveStateGuid;
  foundation::DateTime UTCSaveTime;
};

}  // namespace fernwake::persistence
