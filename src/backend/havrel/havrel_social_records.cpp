/*
 * Turns parsed JSON answers into the social, leaderboard and admin records. Each record has a
 * ReadRecord overload that reads its members by name, and the helpers ReadObject, ReadArray,
 * ReadList and ReadEnum call back into those overloads for nested data, so a whole answer is read
 * by recursion. Reading is lenient: in these helpers a missing or null member leaves the field as
 * it was, and a member of the wrong kind is logged and passed over, so no error is returned to the
 * caller. The defaults set in the header therefore decide what an incomplete answer looks like.
 * The last functions read visit counters back out of the custom data of a profile.
 */
#include "backend/havrel/havrel_social_records.h"

#include "host/core/log.h"

namespace fernwake::backend {

using foundation::JsonArray;
using foundation::JsonObject;
using foundation::JsonValue;
using havrel_json::Member;
using havrel_json::Read;

namespace {

// Only logs; leaving the field alone is up to the caller. The message names the member but not its
// value.
void NotA(std::string_view name, std::string_view kind) {
  host::EngineLog::Warning("[Havrel]: The answer's member " + std::string(name) + " is not " + std::string(kind) +
                           "; it reads as its default.");
}

// Fills out in place: members the nested object lacks keep what out already held. T selects the
// ReadRecord overload.
template <class T>
void ReadObject(const JsonObject& object, std::string_view name, T& out) {
  const JsonValue* value = Member(object, name);
  if (!value || value->IsNull()) return;
  if (const auto* nested = value->Get<JsonObject>()) {
    ReadRecord(*nested, out);
  } else {
    NotA(name, "an object");
  }
}

// Elements of the wrong kind are skipped, with the log.
template <class T>
void ReadArray(const JsonValue& value, std::string_view name, std::vector<T>& out) {
  // Get returns a null pointer when the value is of another kind, which is how every kind check
  // here works.
  const auto* array = value.Get<JsonArray>();
  if (!array) {
    NotA(name, "a list");
    return;
  }
  // Cleared only after the kind check, so a member that is not a list leaves the earlier contents
  // in place.
  out.clear();
  // A null element counts as the wrong kind, although a null member is passed over silently: ["a",
  // null, "b"] read as texts gives "a", "b" and one warning. Positions in the result can therefore
  // differ from those in the JSON.
  for (const JsonValue& element : *array) {
    // Settled at compile time. The branch not taken is never instantiated, so ReadRecord needs no
    // overload for std::string.
    if constexpr (std::is_same_v<T, std::string>) {
      if (const auto* text = element.Get<std::string>()) {
        out.push_back(*text);
      } else {
        NotA(name, "a list of texts");
      }
    } else {
      if (const auto* nested = element.Get<JsonObject>()) {
        // A fresh record for each element, so a member missing from one element falls back to its
        // default and not to the value of the element before.
        T record;
        ReadRecord(*nested, record);
        out.push_back(std::move(record));
      } else {
        NotA(name, "a list of objects");
      }
    }
  }
}

// For fields where a missing list and an empty one mean the same to the caller.
template <class T>
void ReadList(const JsonObject& object, std::string_view name, std::vector<T>& out) {
  const JsonValue* value = Member(object, name);
  if (!value || value->IsNull()) return;
  ReadArray(*value, name, out);
}

// Chosen when the field is optional. A missing or null member leaves it as it was, normally
// absent; any other value engages it, so an empty JSON list gives a present list with no elements.
template <class T>
void ReadList(const JsonObject& object, std::string_view name, std::optional<std::vector<T>>& out) {
  const JsonValue* value = Member(object, name);
  if (!value || value->IsNull()) return;
  std::vector<T> list;
  ReadArray(*value, name, list);
  out = std::move(list);
}

// Accepts an enum either as its member name or as its number: "Friends" and 3 both give
// EGameFriendStatus::Friends. Names must match exactly, including case, and an unknown name is
// logged and leaves out unchanged.
template <class E>
void ReadEnum(const JsonObject& object, std::string_view name, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
  const JsonValue* value = Member(object, name);
  if (!value || value->IsNull()) return;
  if (const auto* text = value->Get<std::string>()) {
    for (const auto& [member, e] : names) {
      if (*text == member) {
        out = e;
        return;
      }
    }
    NotA(name, "a member name");
    return;
  }
  // Starts from the current value, so the cast below gives the same enum back if Read does not
  // change the number.
  int32_t number = static_cast<int32_t>(out);
  Read(object, name, number);
  // The number is not checked against the enumerators. The enums here are int32_t underneath, so a
  // 7 is stored as 7 and equals none of them; code that switches on the result needs a default
  // case.
  out = static_cast<E>(number);
}

// The parameter type makes the inner call pick the overload for the base answer. If an answer's
// own ReadRecord called ReadRecord with its out directly, it would call itself without end.
void ReadBase(const JsonObject& object, HavrelBaseAPIResponse& out) {
  ReadRecord(object, out);
}

}  // namespace

// Looks only in the custom data, not in UserId or the other fields. On a miss, value is left
// untouched.
bool HavrelGameProfile::TryGetString(const std::string& key, std::string& value) const {
  const auto found = CustomProfileData.find(key);
  if (found == CustomProfileData.end()) return false;
  value = found->second;
  return true;
}

void ReadRecord(const JsonObject& object, HavrelVisitingData& out) {
  Read(object, "OwnerMasterAccountId", out.OwnerMasterAccountId);
  Read(object, "GameVersion", out.GameVersion);
  Read(object, "DataVersion", out.DataVersion);
  Read(object, "SaveGuid", out.SaveGuid);
  // Stays as the received text; nothing is decoded at this point.
  Read(object, "VisitingDataPayloadBase64", out.VisitingDataPayloadBase64);
}

void ReadRecord(const JsonObject& object, HavrelGameProfile& out) {
  Read(object, "UserId", out.UserId);
  Read(object, "DisplayName", out.DisplayName);
  Read(object, "PlayerLevel", out.PlayerLevel);
  const JsonValue* value = Member(object, "CustomProfileData");
  if (!value || value->IsNull()) return;
  const auto* map = value->Get<JsonObject>();
  if (!map) {
    NotA("CustomProfileData", "an object");
    return;
  }
  // Entries are added to the map without clearing it first. Only text values are kept:
  // {"LikeAmount": "12"} is stored, while {"LikeAmount": 12} is logged and skipped, and the like
  // counter then reads as 0.
  for (const auto& [key, entry] : *map) {
    if (const auto* text = entry.Get<std::string>()) {
      out.CustomProfileData[key] = *text;
    } else {
      NotA("CustomProfileData", "a map of texts");
    }
  }
}

void ReadRecord(const JsonObject& object, BaseLeaderboardsEntry& out) {
  Read(object, "UserId", out.UserId);
  Read(object, "DisplayName", out.DisplayName);
  Read(object, "TotalScore", out.TotalScore);
  Read(object, "Rank", out.Rank);
  Read(object, "XPLevel", out.XPLevel);
}

void ReadRecord(const JsonObject& object, SimpleLeaderboardsEntry& out) {
  // The cast selects the base overload; without it this function would call itself.
  ReadRecord(object, static_cast<BaseLeaderboardsEntry&>(out));
  Read(object, "PrimaryScore", out.PrimaryScore);
  Read(object, "SecondaryScore", out.SecondaryScore);
  Read(object, "TertiaryScore", out.TertiaryScore);
  ReadObject(object, "GameProfile", out.GameProfile);
}

void ReadRecord(const JsonObject& object, EventLeaderboardsEntry& out) {
  ReadRecord(object, static_cast<BaseLeaderboardsEntry&>(out));
  Read(object, "EventScore", out.EventScore);
}

void ReadRecord(const JsonObject& object, HavrelGameGift& out) {
  Read(object, "GiftId", out.GiftId);
  Read(object, "InitiatorUserId", out.InitiatorUserId);
  Read(object, "TargetUserId", out.TargetUserId);
  Read(object, "GiftType", out.GiftType);
  Read(object, "CreationTimeStamp", out.CreationTimeStamp);
  Read(object, "Redeemed", out.Redeemed);
}

void ReadRecord(const JsonObject& object, HavrelGameFriend& out) {
  Read(object, "DisplayName", out.DisplayName);
  Read(object, "XPLevel", out.XPLevel);
  Read(object, "UserId", out.UserId);
  // The table has to list every enumerator by its name in the JSON, or the text form of a new
  // status would be logged and ignored while its number would still be accepted.
  ReadEnum(object, "FriendStatus", out.FriendStatus,
           {{"None", EGameFriendStatus::None},
            {"Unknown", EGameFriendStatus::Unknown},
            {"OutgoingPending", EGameFriendStatus::OutgoingPending},
            {"IncomingPending", EGameFriendStatus::IncomingPending},
            {"Friends", EGameFriendStatus::Friends}});
  // Each gift goes through the HavrelGameGift overload; a friend without this member simply has no
  // gifts.
  ReadList(object, "Gifts", out.Gifts);
}

void ReadRecord(const JsonObject& object, AccountLinkMetadata& out) {
  Read(object, "LinkedAccountId", out.LinkedAccountId);
  Read(object, "LinkedAtTimestamp", out.LinkedAtTimestamp);
  Read(object, "UnlinkedAtTimestamp", out.UnlinkedAtTimestamp);
}

void ReadRecord(const JsonObject& object, MasterAccountMetadata& out) {
  Read(object, "UserId", out.UserId);
  Read(object, "DisplayName", out.DisplayName);
  Read(object, "CreationTimeStamp", out.CreationTimeStamp);
  Read(object, "DeletionTimeStamp", out.DeletionTimeStamp);
  Read(object, "IsDeleted", out.IsDeleted);
  Read(object, "MarkedAsCheater", out.MarkedAsCheater);
  Read(object, "CompatGameSparksId", out.CompatGameSparksId);
  Read(object, "HasUsernamePasswordAuth", out.HasUsernamePasswordAuth);
  Read(object, "HasGooglePlayAuth", out.HasGooglePlayAuth);
  Read(object, "HasGameCenterAuth", out.HasGameCenterAuth);
  Read(object, "HasAccountLinks", out.HasAccountLinks);
  Read(object, "IsAdmin", out.IsAdmin);
  if (const JsonValue* value = Member(object, "LinkedToAccounts"); value && !value->IsNull()) {
    if (const auto* map = value->Get<JsonObject>()) {
      for (const auto& [game, link] : *map) {
        // The slot is made before the link is looked at, so a game whose link is null still
        // appears as a key, with an empty optional. A link of the wrong kind ends the same way,
        // but with a warning.
        std::optional<AccountLinkMetadata>& slot = out.LinkedToAccounts[game];
        if (const auto* nested = link.Get<JsonObject>()) {
          AccountLinkMetadata record;
          ReadRecord(*nested, record);
          slot = std::move(record);
        } else if (!link.IsNull()) {
          NotA("LinkedToAccounts", "a map of links");
        }
      }
    } else {
      NotA("LinkedToAccounts", "an object");
    }
  }
  if (const JsonValue* value = Member(object, "LinkedFromAccounts"); value && !value->IsNull()) {
    if (const auto* map = value->Get<JsonObject>()) {
      for (const auto& [game, links] : *map) {
        // A game with a null list is kept as a key with an empty list. Warnings from ReadArray
        // name the member, not the game.
        std::vector<AccountLinkMetadata> list;
        if (!links.IsNull()) ReadArray(links, "LinkedFromAccounts", list);
        out.LinkedFromAccounts[game] = std::move(list);
      }
    } else {
      NotA("LinkedFromAccounts", "an object");
    }
  }
}

void ReadRecord(const JsonObject& object, Cheater& out) {
  Read(object, "UserId", out.UserId);
  Read(object, "SaveGuid", out.SaveGuid);
}

void ReadRecord(const JsonObject& object, ParticipatingLeaderboardUser& out) {
  Read(object, "UserId", out.UserId);
  Read(object, "SaveGuid", out.SaveGuid);
}

// Answer readers fill the inherited part first and then their own members. An answer that holds
// only the shared part still reads, with the rest at its defaults.
void ReadRecord(const JsonObject& object, GetMasterAccountMetadataResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "MasterAccountMetadata", out.MasterAccountMetadata);
}

void ReadRecord(const JsonObject& object, GetMasterAccountsMetadataResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "RequestedMasterAccountMetadata", out.RequestedMasterAccountMetadata);
  ReadList(object, "RelatedMasterAccounts", out.RelatedMasterAccounts);
}

// The two parts are read independently, so either can be at its defaults while the other is
// filled.
void ReadRecord(const JsonObject& object, HavrelGetVisitingDataResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "VisitingData", out.VisitingData);
  ReadObject(object, "GameProfile", out.GameProfile);
}

void ReadRecord(const JsonObject& object, HavrelVisitingGameProfileResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "GameProfile", out.GameProfile);
}

void ReadRecord(const JsonObject& object, GetGameProfileDataResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "GameProfile", out.GameProfile);
}

void ReadRecord(const JsonObject& object, GetGameProfileDataForUsersResponse& out) {
  ReadBase(object, out);
  ReadList(object, "GameProfiles", out.GameProfiles);
}

void ReadRecord(const JsonObject& object, SendGameFriendRequestResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "GameFriend", out.GameFriend);
}

void ReadRecord(const JsonObject& object, AcceptGameFriendRequestResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "GameFriend", out.GameFriend);
}

void ReadRecord(const JsonObject& object, DeclineGameFriendRequestResponse& out) {
  ReadBase(object, out);
  Read(object, "FriendUserId", out.FriendUserId);
}

void ReadRecord(const JsonObject& object, CancelGameFriendRequestResponse& out) {
  ReadBase(object, out);
  Read(object, "FriendUserId", out.FriendUserId);
}

void ReadRecord(const JsonObject& object, DeleteGameFriendResponse& out) {
  ReadBase(object, out);
  Read(object, "DeletedFriendUserId", out.DeletedFriendUserId);
}

void ReadRecord(const JsonObject& object, GetGameFriendsListResponse& out) {
  ReadBase(object, out);
  ReadList(object, "Friends", out.Friends);
}

void ReadRecord(const JsonObject& object, GetGameFriendsInviteCodeResponse& out) {
  ReadBase(object, out);
  Read(object, "InviteCode", out.InviteCode);
}

void ReadRecord(const JsonObject& object, GetGameFriendsSuggestionResponse& out) {
  ReadBase(object, out);
  ReadList(object, "SuggestedFriends", out.SuggestedFriends);
}

void ReadRecord(const JsonObject& object, SendGiftToUserIdRequestResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "GameFriend", out.GameFriend);
  // Without this member the type stays "UNKNOWN", the default in the header.
  Read(object, "SentGiftType", out.SentGiftType);
}

void ReadRecord(const JsonObject& object, RedeemGiftRequestResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "GameFriend", out.GameFriend);
  Read(object, "RedeemedGiftId", out.RedeemedGiftId);
}

// The two lists are read separately, and nothing here ties a friend at one index to the gift id at
// the same index.
void ReadRecord(const JsonObject& object, RedeemGiftsRequestResponse& out) {
  ReadBase(object, out);
  ReadList(object, "GameFriends", out.GameFriends);
  ReadList(object, "RedeemedGiftIds", out.RedeemedGiftIds);
}

void ReadRecord(const JsonObject& object, GetLeaderboardEntriesResponse& out) {
  ReadBase(object, out);
  // Entries is optional, so the second ReadList overload applies and the caller can tell no list
  // from an empty one.
  ReadList(object, "Entries", out.Entries);
}

void ReadRecord(const JsonObject& object, GetLeaderboardEntriesAroundResponse& out) {
  // Reads the shared part and Entries in one go, since the parent's reader calls ReadBase itself.
  // A further ReadBase would only repeat work.
  ReadRecord(object, static_cast<GetLeaderboardEntriesResponse&>(out));
  ReadEnum(object, "ResultMode", out.ResultMode,
           {{"Unknown", ELeaderboardAroundMode::Unknown}, {"FortyMaxAround", ELeaderboardAroundMode::FortyMaxAround}});
}

void ReadRecord(const JsonObject& object, GetLeaderboardScoreResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "LeaderboardEntry", out.LeaderboardEntry);
}

void ReadRecord(const JsonObject& object, PostLeaderboardScoreResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "UpdatedEntry", out.UpdatedEntry);
}

void ReadRecord(const JsonObject& object, GetEventLeaderboardEntriesResponse& out) {
  ReadBase(object, out);
  ReadList(object, "Entries", out.Entries);
}

void ReadRecord(const JsonObject& object, GetEventLeaderboardEntriesAroundResponse& out) {
  // As with the simple leaderboard, the parent's reader covers everything but the mode.
  ReadRecord(object, static_cast<GetEventLeaderboardEntriesResponse&>(out));
  ReadEnum(object, "ResultMode", out.ResultMode,
           {{"Unknown", EEventLeaderboardAroundMode::Unknown},
            {"FortyMaxAround", EEventLeaderboardAroundMode::FortyMaxAround}});
}

void ReadRecord(const JsonObject& object, PostEventLeaderboardScoreResponse& out) {
  ReadBase(object, out);
  ReadObject(object, "UpdatedEntry", out.UpdatedEntry);
}

void ReadRecord(const JsonObject& object, GetCheatersResponse& out) {
  ReadBase(object, out);
  ReadList(object, "Cheaters", out.Cheaters);
}

void ReadRecord(const JsonObject& object, GetParticipatingLeaderboardUsersResponse& out) {
  ReadBase(object, out);
  ReadList(object, "ParticipatingUsers", out.ParticipatingUsers);
}

// Works through TryGetString of the profile, as the counters are texts in its custom data. The
// default makes a missing counter look the same as a count of zero.
int32_t VisitingGameProfileData::GetVisitingLikeAmount(const HavrelGameProfile& profile) {
  return GetInt(profile, "LikeAmount", 0);
}

int32_t VisitingGameProfileData::GetVisitingUniqueVisitsAmount(const HavrelGameProfile& profile) {
  return GetInt(profile, "UniqueVisits", 0);
}

// The default is -1 because 0 is a real version, the one the older PushVisitingData form uses. The
// key has a "Visiting_" prefix that the two counter keys lack.
int32_t VisitingGameProfileData::GetVisitingDataVersion(const HavrelGameProfile& profile) {
  return GetInt(profile, "Visiting_DataVersion", -1);
}

}  // namespace fernwake::backend
