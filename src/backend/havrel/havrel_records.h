#pragma once
// The records the backend answers with, and how they are read from its JSON: member names match
// without regard to letter case, unknown members are ignored, a missing member leaves the default.
// A member of the wrong kind reads as the default, with a log; 64-bit numbers are read exactly
// (never through a double), and one out of range reads as the default, with a log.
//
// The shared codes, the error and base answer records and the master account record live with the
// cloud storage (persistence/cloud), which reads them first.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/build/game_constants.h"
#include "foundation/text/json_value.h"
#include "foundation/values/date_time.h"
#include "persistence/cloud/backend_port.h"
#include "persistence/cloud/cloud_types.h"

namespace fernwake::backend {

using persistence::HavrelAPIResponseCode;
using persistence::HavrelBaseAPIResponse;
using persistence::HavrelErrorResponse;
using persistence::MasterAccountUserData;
using foundation::HavrelAuthenticationType;

// UTC date-time of Unix seconds (clamped to the date-time range).
foundation::DateTime UnixSecondsToDateTime(int64_t seconds);

struct AccountLinkingCode {
  std::string Code;
  int64_t ExpirationUTCSeconds = 0;
  foundation::DateTime ExpirationDateTime() const { return UnixSecondsToDateTime(ExpirationUTCSeconds); }
};
// The older name, for the older operation.
struct AccountLinkCode : AccountLinkingCode {};

struct AccountLinkingMetadata {
  std::string DisplayName;
  int32_t PlayerLevel = 0;
};
struct AccountLinkMetaData : AccountLinkingMetadata {};

// Polymorphic: the sign-in's data is built from the answer's kind.
struct UserAuthenticateResponse : HavrelBaseAPIResponse {
  virtual ~UserAuthenticateResponse() = default;
  std::string MasterAccountUserId;
  std::string SessionToken;
  int64_t SessionTokenExpirationTimeStamp = 0;
  MasterAccountUserData MasterAccountData;
};
struct UserAuthenticateUsernamePasswordResponse : UserAuthenticateResponse {
  std::string Username;
};
struct UserAuthenticateGooglePlayResponse : UserAuthenticateResponse {
  std::string GooglePlayUserId;
};
struct UserAuthenticateGameCenterResponse : UserAuthenticateResponse {
  std::string GameCenterUserId;
};
struct UserAuthenticateSIWAResponse : UserAuthenticateResponse {
  std::string AppleUserId;
  std::string AppleRefreshToken;
};

struct CreateAccountUsernamePasswordResponse : HavrelBaseAPIResponse {};
struct GetAccountLinkCodeResponse : HavrelBaseAPIResponse {
  AccountLinkingCode LinkCode;
};
struct GetAccountLinkCodeResponseDeprecated : HavrelBaseAPIResponse {
  AccountLinkCode LinkCode;
};
struct GetAccountLinkMetadataResponse : HavrelBaseAPIResponse {
  std::string LinkCode;
  AccountLinkingMetadata AccountLinkMetadata;
};
struct GetAccountLinkMetadataResponseDeprecated : HavrelBaseAPIResponse {
  std::string LinkCode;
  backend::AccountLinkMetaData AccountLinkMetaData;
};
struct GetMasterUserAccountResponse : HavrelBaseAPIResponse {
  MasterAccountUserData MasterAccountData;
};
struct UserLinkAccountResponse : HavrelBaseAPIResponse {
  std::string SessionToken;
  int64_t SessionTokenExpirationTimeStamp = 0;
  MasterAccountUserData MasterAccountData;
};

// Readers of the members of a JSON object. Each leaves `out` alone when the member is missing, and
// logs (naming the member, never its value) when it is of the wrong kind.
namespace havrel_json {
const foundation::JsonValue* Member(const foundation::JsonObject& object, std::string_view name);
void Read(const foundation::JsonObject& object, std::string_view name, std::string& out);
void Read(const foundation::JsonObject& object, std::string_view name, int64_t& out);
void Read(const foundation::JsonObject& object, std::string_view name, int32_t& out);
void Read(const foundation::JsonObject& object, std::string_view name, bool& out);
void Read(const foundation::JsonObject& object, std::string_view name, HavrelAPIResponseCode& out);
}  // namespace havrel_json

// One overload per record; used by the web service for the answer type it expects.
void ReadRecord(const foundation::JsonObject& object, HavrelBaseAPIResponse& out);
void ReadRecord(const foundation::JsonObject& object, HavrelErrorResponse& out);
void ReadRecord(const foundation::JsonObject& object, MasterAccountUserData& out);
void ReadRecord(const foundation::JsonObject& object, AccountLinkingCode& out);
void ReadRecord(const foundation::JsonObject& object, AccountLinkingMetadata& out);
void ReadRecord(const foundation::JsonObject& object, UserAuthenticateResponse& out);
void ReadRecord(const foundation::JsonObject& object, UserAuthenticateUsernamePasswordResponse& out);
void ReadRecord(const foundation::JsonObject& object, UserAuthenticateGooglePlayResponse& out);
void ReadRecord(const foundation::JsonObject& object, UserAuthenticateGameCenterResponse& out);
void ReadRecord(const foundation::JsonObject& object, UserAuthenticateSIWAResponse& out);
void ReadRecord(const foundation::JsonObject& object, CreateAccountUsernamePasswordResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetAccountLinkCodeResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetAccountLinkMetadataResponse& out);
void ReadRecord(const foundation::JsonObject& object, GetMasterUserAccountResponse& out);
void ReadRecord(const foundation::JsonObject& object, UserLinkAccountResponse& out);
void ReadRecord(const foundation::JsonObject& object, persistence::HavrelCloudSaveData& out);
// A missing or null CloudSaveData member leaves the save none.
void ReadRecord(const foundation::JsonObject& object, persistence::HavrelGetCloudStorageResponse& out);

// The JSON form of a record, as the backend writes it (the stand-in and the tests write with it).
foundation::JsonObject WriteRecord(const MasterAccountUserData& record);
foundation::JsonObject WriteRecord(const HavrelErrorResponse& record);
foundation::JsonObject WriteRecord(const persistence::HavrelCloudSaveData& record);

// The simple leaderboards' ranking key. As the backend computes it: only the low 11 bits of
// secondary survive the 32-bit shift, so (0, 2048, 0) is 0. No game code calls it; it is kept
// bit for bit because the backend's ranks depend on the same formula.
int64_t CalcTotalScore(int32_t primary, int32_t secondary, int32_t tertiary);

}  // namespace fernwake::backend
