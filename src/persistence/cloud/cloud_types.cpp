/*
 * Turns raw backend values into ones the cloud code can compare or log: answer codes into names,
 * version texts into three integers, and Unix milliseconds into UTC date-times and back. A cloud
 * state keeps its save time as milliseconds and converts it on demand through
 * UnixMillisToDateTime. Bad input does not stop the caller: an unlisted code becomes its number,
 * an unreadable version part is logged and leaves its field alone, and a millisecond count out of
 * range is clamped to the nearest end.
 */
#include "persistence/cloud/cloud_types.h"

#include <charconv>
#include <limits>
#include <vector>

#include "host/core/log.h"

namespace fernwake::persistence {

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::TimeSpan;

// The switch has no default, so a value without a case falls through to the number at the end: 16,
// which the enum leaves out, prints as "16". A new enum member needs its own case here, or logs
// show only its number.
std::string ToString(HavrelAPIResponseCode code) {
  switch (code) {
    case HavrelAPIResponseCode::Unknown:
      return "Unknown";
    case HavrelAPIResponseCode::OK:
      return "OK";
    case HavrelAPIResponseCode::Unauthorized:
      return "Unauthorized";
    case HavrelAPIResponseCode::AccountExists:
      return "AccountExists";
    case HavrelAPIResponseCode::AccountNotFound:
      return "AccountNotFound";
    case HavrelAPIResponseCode::InvalidCredential:
      return "InvalidCredential";
    case HavrelAPIResponseCode::CloudStorageNotFound:
      return "CloudStorageNotFound";
    case HavrelAPIResponseCode::CloudStorageNotOwned:
      return "CloudStorageNotOwned";
    case HavrelAPIResponseCode::BadRequest:
      return "BadRequest";
    case HavrelAPIResponseCode::TimedOut:
      return "TimedOut";
    case HavrelAPIResponseCode::LeaderboardsError:
      return "LeaderboardsError";
    case HavrelAPIResponseCode::LinkCodeInvalidOrExpired:
      return "LinkCodeInvalidOrExpired";
    case HavrelAPIResponseCode::LinkingAccountInvalidAuthData:
      return "LinkingAccountInvalidAuthData";
    case HavrelAPIResponseCode::LinkingNotSupported:
      return "LinkingNotSupported";
    case HavrelAPIResponseCode::LinkingSameAccountBlocked:
      return "LinkingSameAccountBlocked";
    case HavrelAPIResponseCode::CloudStorageIncompatibleSystemVersion:
      return "CloudStorageIncompatibleSystemVersion";
    case HavrelAPIResponseCode::GameFriendRequestSent:
      return "GameFriendRequestSent";
    case HavrelAPIResponseCode::GameFriendRequestAccepted:
      return "GameFriendRequestAccepted";
    case HavrelAPIResponseCode::GameFriendRequestExists:
      return "GameFriendRequestExists";
    case HavrelAPIResponseCode::GameFriendsDisabledForGame:
      return "GameFriendsDisabledForGame";
    case HavrelAPIResponseCode::GameFriendsNoSuchRequest:
      return "GameFriendsNoSuchRequest";
    case HavrelAPIResponseCode::GameFriendsNoSuchFriendship:
      return "GameFriendsNoSuchFriendship";
    case HavrelAPIResponseCode::GameFriendsFriendDeleted:
      return "GameFriendsFriendDeleted";
    case HavrelAPIResponseCode::GameFriendsGenerateCodeError:
      return "GameFriendsGenerateCodeError";
    case HavrelAPIResponseCode::GameFriendsMaxFriendsReachedRequester:
      return "GameFriendsMaxFriendsReachedRequester";
    case HavrelAPIResponseCode::GameFriendsMaxFriendsReachedTarget:
      return "GameFriendsMaxFriendsReachedTarget";
    case HavrelAPIResponseCode::GameFriendsInviteCodeNotFound:
      return "GameFriendsInviteCodeNotFound";
    case HavrelAPIResponseCode::GameFriendGiftAlreadyExists:
      return "GameFriendGiftAlreadyExists";
    case HavrelAPIResponseCode::GameFriendGiftDoesNotExist:
      return "GameFriendGiftDoesNotExist";
    case HavrelAPIResponseCode::GameFriendGiftExpired:
      return "GameFriendGiftExpired";
    case HavrelAPIResponseCode::GameFriendGiftNotForUserId:
      return "GameFriendGiftNotForUserId";
    case HavrelAPIResponseCode::GameFriendGiftRedeemed:
      return "GameFriendGiftRedeemed";
    case HavrelAPIResponseCode::GameProfileNotFound:
      return "GameProfileNotFound";
    case HavrelAPIResponseCode::EventLeaderboardsError:
      return "EventLeaderboardsError";
    case HavrelAPIResponseCode::S2SGetParticipatingLeaderboardUsersError:
      return "S2SGetParticipatingLeaderboardUsersError";
    case HavrelAPIResponseCode::S2SFlagCheatersByUserIdsError:
      return "S2SFlagCheatersByUserIdsError";
    case HavrelAPIResponseCode::S2SUnflagCheatersByUserIdsError:
      return "S2SUnflagCheatersByUserIdsError";
    case HavrelAPIResponseCode::AccountAlreadyLinkedForThisGame:
      return "AccountAlreadyLinkedForThisGame";
    case HavrelAPIResponseCode::LinkingDeletedAccountBlocked:
      return "LinkingDeletedAccountBlocked";
    // Members that share a number can have only one case between them, since a repeated case value
    // does not compile; the same holds for 48 further down.
    case HavrelAPIResponseCode::Visiting_AddLikeError:
      return "Visiting_AddLikeError";
    case HavrelAPIResponseCode::Visiting_AddUniqueVisitError:
      return "Visiting_AddUniqueVisitError";
    case HavrelAPIResponseCode::Visiting_SetVisitingDataError:
      return "Visiting_SetVisitingDataError";
    case HavrelAPIResponseCode::Visiting_GetVisitingDataError:
      return "Visiting_GetVisitingDataError";
    case HavrelAPIResponseCode::GameProfile_GetProfileError:
      return "GameProfile_GetProfileError";
    case HavrelAPIResponseCode::GameProfile_GetProfilesError:
      return "GameProfile_GetProfilesError";
    case HavrelAPIResponseCode::GameProfile_UpdateProfileError:
      return "GameProfile_UpdateProfileError";
    case HavrelAPIResponseCode::GameFriendGiftsRedeemed:
      return "GameFriendGiftsRedeemed";
    case HavrelAPIResponseCode::GameFriendGiftsRedeemedError:
      return "GameFriendGiftsRedeemedError";
  }
  return std::to_string(static_cast<int32_t>(code));
}

namespace {

// A 32-bit integer with the number rules of the backend's texts: white space around it and a
// leading sign allowed (" 2.0.0" from a newer build must still read as version 2).
bool ParsePart(std::string_view text, int32_t& out) {
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // from_chars takes a minus sign but rejects a plus, so the plus is dropped first: "+7" is read
  // as 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit and still reports success, so "3b" is
  // caught by the end check; a number too large for 32 bits is caught by the error check.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // Written only after both checks, which is what lets TryParse keep a field's earlier value on
  // failure.
  out = value;
  return true;
}

}  // namespace

std::string HavrelRemoteGameVersion::ToString() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Revision);
}

// Splits at each dot and then reads the three parts independently, so one bad part does not hold
// back the others: "1.x.3" on a fresh object logs the minor part and ends as 1.0.3.
void HavrelRemoteGameVersion::TryParse(std::string_view version) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = version.find('.', start);
    // An empty stretch counts as a part: "1..3" gives "1", "" and "3", and the middle one then
    // fails in ParsePart. A text with no dot, even an empty one, gives one part.
    parts.push_back(version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() != 3) {
    host::EngineLog::Error("Invalid version format! Should be x.y.z, is " + std::string(version));
    return;
  }
  const char* names[] = {"Major", "Minor", "Revision"};
  int32_t* targets[] = {&Major, &Minor, &Revision};
  for (size_t i = 0; i < 3; ++i) {
    if (!ParsePart(parts[i], *targets[i])) {
      host::EngineLog::Error("Invalid version format! " + std::string(names[i]) + " version (" +
                             std::string(parts[i]) + ") is not an integer!");
    }
  }
}

// Both limits are checked in milliseconds before the multiplication, because a huge count times
// the ticks per millisecond would overflow int64_t. 0 gives the epoch itself, and the largest
// int64_t gives the last date-time.
DateTime UnixMillisToDateTime(int64_t millis) {
  const DateTime epoch = DateTime::UnixEpoch();
  const int64_t maxMillis = (DateTime::MaxValue().Ticks() - epoch.Ticks()) / TimeSpan::TicksPerMillisecond;
  const int64_t minMillis = -(epoch.Ticks() / TimeSpan::TicksPerMillisecond);
  if (millis > maxMillis) return DateTime(DateTime::MaxValue().Ticks(), DateTimeKind::Utc);
  if (millis < minMillis) return DateTime(DateTime::MinValue().Ticks(), DateTimeKind::Utc);
  return DateTime(epoch.Ticks() + millis * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

// A time whose kind is not Local is taken as UTC already and is not shifted. The division drops
// whatever is below a millisecond, so a trip to milliseconds and back can lose that fraction.
int64_t DateTimeToUnixMillis(DateTime time) {
  const DateTime utc = time.Kind() == DateTimeKind::Local ? time.ToUniversalTime() : time;
  return (utc.Ticks() - DateTime::UnixEpoch().Ticks()) / TimeSpan::TicksPerMillisecond;
}

// Absent stays absent, so the conflict rules can skip their time check instead of comparing with
// the epoch.
std::optional<DateTime> HavrelCloudGameState::UTCSaveTime() const {
  if (!SaveTimeMillis) return std::nullopt;
  return UnixMillisToDateTime(*SaveTimeMillis);
}

}  // namespace fernwake::persistence
