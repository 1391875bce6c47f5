/*
 * Defines the data that the social, leaderboard and admin answers are read into, along with the
 * ReadRecord overloads that fill it. The records are plain values that own their contents, so they
 * can be copied and kept after the JSON is gone. Field names match the JSON member names, and the
 * default of each field is what a caller sees when the answer lacks it. Answers derive from
 * HavrelBaseAPIResponse and nest the smaller records. Points in time are stored as raw numbers and
 * converted only on request, and a profile doubles as a reader over its own custom data.
 */
#pragma once
// The records that only the visiting, profile, friends, leaderboard and admin operations read,
// read from JSON with the same rules as the other answer records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/havrel/havrel_records.h"
#include "backend/havrel/string_dictionary.h"

namespace fernwake::backend {

// The numbers are part of the JSON format, since an answer may give the status as a number that is
// cast straight to this type; do not renumber them. None is -1, and the zero value is Unknown.
enum class EGameFriendStatus : int32_t { None = -1, Unknown = 0, OutgoingPending = 1, IncomingPending = 2, Friends = 3 };
// Kept apart from the event version below, although both have the same members, so the two kinds
// of answer cannot be mixed up by accident.
enum class ELeaderboardAroundMode : int32_t { Unknown = 0, FortyMaxAround = 1 };
enum class EEventLeaderboardAroundMode : int32_t { Unknown = 0, FortyMaxAround = 1 };

struct HavrelVisitingData {
  std::string OwnerMasterAccountId;
  std::string GameVersion;
  int32_t DataVersion = 0;
  std::string SaveGuid;
  // Base64 text as received; whoever uses the payload has to decode it.
  std::string VisitingDataPayloadBase64;
};

// A player's profile; its custom data reads through the typed readers.
class HavrelGameProfile final : public IStringDictionaryReader {
 public:
  // Answers only for keys of CustomProfileData; "UserId" or "PlayerLevel" are found only if the
  // custom data happens to hold such a key.
  bool TryGetString(const std::string& key, std::string& value) const override;

  std::string UserId;
  std::string DisplayName;
  int32_t PlayerLevel = 0;
  // Values are texts even for numbers, and a reader such as GetInt converts them on each read.
  // Entries with other kinds of value are dropped while reading.
  StringMap CustomProfileData;
};

struct BaseLeaderboardsEntry {
  std::string UserId;
  std::string DisplayName;
  // 64 bits wide, while the score parts in the derived entries are 32 bits. It is read from the
  // answer and not summed from those parts.
  int64_t TotalScore = 0;
  int64_t Rank = 0;
  int32_t XPLevel = 0;
};
struct SimpleLeaderboardsEntry : BaseLeaderboardsEntry {
  int32_t PrimaryScore = 0;
  int32_t SecondaryScore = 0;
  int32_t TertiaryScore = 0;
  // Has its own UserId and DisplayName, read separately from those of the entry. If the answer has
  // no profile they stay empty while the entry's are filled.
  HavrelGameProfile GameProfile;
};
struct EventLeaderboardsEntry : BaseLeaderboardsEntry {
  int32_t EventScore = 0;
};

struct HavrelGameGift {
  std::string GiftId;
  std::string InitiatorUserId;
  std::string TargetUserId;
  std::string GiftType;
  int64_t CreationTimeStamp = 0;
  bool Redeemed = false;
  // Computed on every call from the raw seconds. A missing timestamp is 0 and is converted like
  // any other value, so test the raw field to find out whether it was given.
  foundation::DateTime CreationDateTime() const { return UnixSecondsToDateTime(CreationTimeStamp); }
};
struct HavrelGameFriend {
  std::string DisplayName;
  int32_t XPLevel = 0;
  std::string UserId;
  // Unknown, not None, is what a friend has when the answer gives no status or a name that is not
  // recognised.
  EGameFriendStatus FriendStatus = EGameFriendStatus::Unknown;
  // Each gift names both its initiator and its target, so the direction has to be read from those
  // ids.
  std::vector<HavrelGameGift> Gifts;
};

struct AccountLinkMetadata {
  std::string LinkedAccountId;
  int64_t LinkedAtTimestamp = 0;
  // 0 while linked.
  int64_t UnlinkedAtTimestamp = 0;
  foundation::DateTime LinkedAtDateTime() const { return UnixSecondsToDateTime(LinkedAtTimestamp); }
  // Meaningful only once UnlinkedAtTimestamp is not 0; for a link still in place it converts that
  // 0.
  foundation::DateTime UnlinkedAtDateTime() const { return UnixSecondsToDateTime(UnlinkedAtTimestamp); }
};
struct MasterAccountMetadata {
  std::string UserId;
  std::string DisplayName;
  int64_t CreationTimeStamp = 0;
  // Read separately from IsDeleted. Neither is derived from the other, so check the flag before
  // using the date.
  int64_t DeletionTimeStamp = 0;
  bool IsDeleted = false;
  bool MarkedAsCheater = false;
  std::string CompatGameSparksId;
  bool HasUsernamePasswordAuth = false;
  bool HasGooglePlayAuth = false;
  bool HasGameCenterAuth = false;
  bool HasAccountLinks = false;
  bool IsAdmin = false;
  // Game id → link; an entry may be absent (null).
  OrderedMap<std::string, std::optional<AccountLinkMetadata>> LinkedToAccounts;
  // Many links per game here, against at most one in LinkedToAccounts. A game can be present with
  // an empty list, so finding the key does not prove there is a link.
  OrderedMap<std::string, std::vector<AccountLinkMetadata>> LinkedFromAccounts;
  foundation::DateTime CreationDateTime() const { return UnixSecondsToDateTime(CreationTimeStamp); }
  foundation::DateTime DeletionDateTime() const { return UnixSecondsToDateTime(DeletionTimeStamp); }
};

struct Cheater {
  std::string UserId;
  std::string SaveGuid;
};
struct ParticipatingLeaderboardUser {
  std::string UserId;
  std::string SaveGuid;
};

struct GetMasterAccountMetadataResponse : HavrelBaseAPIResponse {
  // The type is qualified because the member has the same name; unqualified, the name would change
  // its meaning inside the struct, which C++ does not allow.
  backend::MasterAccountMetadata MasterAccountMetadata;
};
struct GetMasterAccountsMetadataResponse : HavrelBaseAPIResponse {
  // The account asked for is kept apart from the related ones, which may be an empty list.
  MasterAccountMetadata RequestedMasterAccountMetadata;
  std::vector<MasterAccountMetadata> RelatedMasterAccounts;
};
struct HavrelGetVisitingDataResponse : HavrelBaseAPIResponse {
  HavrelVisitingData VisitingData;
  HavrelGameProfile GameProfile;
};
// Has the same content as GetGameProfileDataResponse but is a type of its own, so each operation
// has its own Success signature.
struct HavrelVisitingGameProfileResponse : HavrelBaseAPIResponse {
  HavrelGameProfile GameProfile;
};
struct GetGameProfileDataResponse : HavrelBaseAPIResponse {
  HavrelGameProfile GameProfile;
};
struct GetGameProfileDataForUsersResponse : HavrelBaseAPIResponse {
  std::vector<HavrelGameProfile> GameProfiles;
};
struct SendGameFriendRequestResponse : HavrelBaseAPIResponse {
  HavrelGameFriend GameFriend;
};
struct AcceptGameFriendRequestResponse : HavrelBaseAPIResponse {
  HavrelGameFriend GameFriend;
};
struct DeclineGameFriendRequestResponse : HavrelBaseAPIResponse {
  std::string FriendUserId;
};
struct CancelGameFriendRequestResponse : HavrelBaseAPIResponse {
  std::string FriendUserId;
};
struct DeleteGameFriendResponse : HavrelBaseAPIResponse {
  std::string DeletedFriendUserId;
};
struct GetGameFriendsListResponse : HavrelBaseAPIResponse {
  std::vector<HavrelGameFriend> Friends;
};
struct GetGameFriendsInviteCodeResponse : HavrelBaseAPIResponse {
  std::string InviteCode;
};
struct GetGameFriendsSuggestionResponse : HavrelBaseAPIResponse {
  std::vector<HavrelGameFriend> SuggestedFriends;
};
struct SendGiftToUserIdRequestResponse : HavrelBaseAPIResponse {
  HavrelGameFriend GameFriend;
  // Stands in when the answer names no gift type, so an empty text here means the answer really
  // sent one.
  std::string SentGiftType = "UNKNOWN";
};
struct RedeemGiftRequestResponse : HavrelBaseAPIResponse {
  HavrelGameFriend GameFriend;
  std::string RedeemedGiftId;
};
struct RedeemGiftsRequestResponse : HavrelBaseAPIResponse {
  std::vector<HavrelGameFriend> GameFriends;
  std::vector<std::string> RedeemedGiftIds;
};
// A missing Entries member leaves the list absent.
struct GetLeaderboardEntriesResponse : HavrelBaseAPIResponse {
  // Check that the list is present before going through it: {"Entries": []} gives a present, empty
  // list, while an answer without the member gives none.
  std::optional<std::vector<SimpleLeaderboardsEntry>> Entries;
};
// Derives from the plain entries answer, so code that takes that type by reference also accepts
// this one.
struct GetLeaderboardEntriesAroundResponse : GetLeaderboardEntriesResponse {
  ELeaderboardAroundMode ResultMode = ELeaderboardAroundMode::Unknown;
};
struct GetLeaderboardScoreResponse : HavrelBaseAPIResponse {
  SimpleLeaderboardsEntry LeaderboardEntry;
};
struct PostLeaderboardScoreResponse : HavrelBaseAPIResponse {
  SimpleLeaderboardsEntry UpdatedEntry;
};
struct GetEventLeaderboardEntriesResponse : HavrelBaseAPIResponse {
  // Follows the same rule as the simple leaderboard: absent when the member is missing or null.
  std::optional<std::vector<EventLeaderboardsEntry>> Entries;
};
struct GetEventLeaderboardEntriesAroundResponse : GetEventLeaderboardEntriesResponse {
  EEventLeaderboardAroundMode ResultMode = EEventLeaderboardAroundMode::Unknown;
};
struct PostEventLeaderboardScoreResponse : HavrelBaseAPIResponse {
  EventLeaderboardsEntry UpdatedEntry;
};
struct GetCheatersResponse : HavrelBaseAPIResponse {
  std::vector<Cheater> Cheaters;
};
struct GetParticipatingLeaderboardUsersResponse : HavrelBaseAPIResponse {
  std::vector<ParticipatingLeaderboardUser> ParticipatingUsers;
};

// The static type of out selects the overload. A new answer type needs its own: without one the
// call still compiles, binds to the version for HavrelBaseAPIResponse and leaves the new members
// at their defaults.
void ReadRecord(const foundation::JsonObject& object, HavrelVisitingData& out);
void ReadRecord(const foundation::JsonObject& object, HavrelGameProfile& out);
void ReadRecord(const foundation::JsonObject& object, BaseLeaderboardsEntry& out);
void ReadRecord(const foundation::JsonObject& object, SimpleLeaderboardsEntry& out);
void ReadRecord(const foundation::JsonObject& object, EventLeaderboardsEntry& out);
void ReadRecord(const foundation::JsonObject& object, HavrelGameGift& out);
void ReadRecord(const foundation::JsonObject& object, HavrelGameFriend& out);
void ReadRecord(const foundation::JsonObject& object, AccountLinkMetadata& out);
void ReadRecord(const foundation::JsonObject& object, MasterAccountMetadata& out);
void ReadRecord(const foundation::JsonObject& object, Cheater& out);
void ReadRecord(const foundation::JsonObject& object, ParticipatingLeaderboardUser& out);
void ReadRecord(const foundation::JsonObject& object, GetMasterAccountMetadataResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetMasterAccountsMetadataResponse& out);
void ReadRecord(const foundation::JsonObject& object, HavrelGetVisitingDataResponse& out);
void ReadRecord(const foundation::JsonObject& object, HavrelVisitingGameProfileResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetGameProfileDataResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetGameProfileDataForUsersResponse& out);
void ReadRecord(const foundation::JsonObject& object, SendGameFriendRequestResponse& out);
void ReadRecord(const foundation::JsonObject& object, AcceptGameFriendRequestResponse& out);
void ReadRecord(const foundation::JsonObject& object, DeclineGameFriendRequestResponse& out);
void ReadRecord(const foundation::JsonObject& object, CancelGameFriendRequestResponse& out);
void ReadRecord(const foundation::JsonObject& object, DeleteGameFriendResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetGameFriendsListResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetGameFriendsInviteCodeResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetGameFriendsSuggestionResponse& out);
void ReadRecord(const foundation::JsonObject& object, SendGiftToUserIdRequestResponse& out);
void ReadRecord(const foundation::JsonObject& object, RedeemGiftRequestResponse& out);
void ReadRecord(const foundation::JsonObject& object, RedeemGiftsRequestResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetLeaderboardEntriesResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetLeaderboardEntriesAroundResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetLeaderboardScoreResponse& out);
void ReadRecord(const foundation::JsonObject& object, PostLeaderboardScoreResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetEventLeaderboardEntriesResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetEventLeaderboardEntriesAroundResponse& out);
void ReadRecord(const foundation::JsonObject& object, PostEventLeaderboardScoreResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetCheatersResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetParticipatingLeaderboardUsersResponse& out);

// A player's visit counters, kept in the custom data of the profile.
struct VisitingGameProfileData {
  // Returns 0 both for a profile without the counter and for one whose counter is zero.
  static int32_t GetVisitingLikeAmount(const HavrelGameProfile& profile);
  static int32_t GetVisitingUniqueVisitsAmount(const HavrelGameProfile& profile);
  // -1 when the profile has none.
  static int32_t GetVisitingDataVersion(const HavrelGameProfile& profile);
  // Version 0 counts as having data, as 0 >= 0 holds; only a negative version, such as the -1 for
  // a missing key, gives false. It looks at the profile alone and does not fetch the snapshot.
  static bool HasVisitingData(const HavrelGameProfile& profile) { return GetVisitingDataVersion(profile) >= 0; }
};

}  // namespace fernwake::backend
