/*
 * Maps JSON objects from the backend onto typed records, and some records back to JSON. The
 * ReadRecord overloads go through a set of typed Read helpers, which find a member by name and
 * write to the target only when the value fits. A missing, null or unfit member therefore leaves
 * the target as the caller set it, and an unfit one is also logged in nearly all cases; no reader
 * reports failure to its caller. Derived records first read their base part from the same flat
 * object, while nested records come from a member object of their own.
 */
#include "backend/havrel/havrel_records.h"

#include <cmath>
#include <limits>

#include "host/core/log.h"

namespace fernwake::backend {

using foundation::JsonObject;
using foundation::JsonValue;

// Clamps before multiplying, because signed overflow would be undefined. The limit is
// 9223372036854775 seconds, the largest count whose milliseconds still fit 64 bits; anything
// beyond, in either direction, is held at that limit.
foundation::DateTime UnixSecondsToDateTime(int64_t seconds) {
  constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 1000;
  if (seconds > limit) seconds = limit;
  if (seconds < -limit) seconds = -limit;
  return persistence::UnixMillisToDateTime(seconds * 1000);
}

namespace havrel_json {

namespace {

// Folds only the letters A to Z; other bytes must match exactly, so the result does not depend on
// a locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

void WrongKind(std::string_view name, std::string_view wanted) {
  host::EngineLog::Warning("[Havrel]: The answer's member " + std::string(name) + " is not " + std::string(wanted) +
                           "; it reads as its default.");
}

// An integer JSON value as a 64-bit number: exact for integers, and a double only when it holds a
// whole number inside the range (the reader stores too-large integers as doubles).
bool AsInt64(const JsonValue& value, int64_t& out) {
  if (const auto* i = value.Get<int64_t>()) {
    out = *i;
    return true;
  }
  // An unsigned value above the signed maximum is refused here, as the cast would turn it
  // negative.
  if (const auto* u = value.Get<uint64_t>()) {
    if (*u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(*u);
    return true;
  }
  // 5.0 is taken as 5 and 5.5 is refused. The range test must come before the cast, which is
  // undefined for a double outside the range; -2^63 itself is still accepted.
  if (const auto* d = value.Get<double>()) {
    // 2^63 is the first double above the range.
    if (!std::isfinite(*d) || std::trunc(*d) != *d || *d >= 9223372036854775808.0 || *d < -9223372036854775808.0) {
      return false;
    }
    out = static_cast<int64_t>(*d);
    return true;
  }
  return false;
}

}  // namespace

// Compares each key in turn without regard to case. If two keys differ only in case, the first in
// the object's order wins. The pointer leads into the object and must not be used after the object
// is gone or changed.
const JsonValue* Member(const JsonObject& object, std::string_view name) {
  for (const auto& [key, value] : object) {
    if (EqualsIgnoreCase(key, name)) return &value;
  }
  return nullptr;
}

void Read(const JsonObject& object, std::string_view name, std::string& out) {
  const JsonValue* value = Member(object, name);
  // A missing member and a null one count as the same thing and are not logged.
  if (!value || value->IsNull()) return;
  if (const auto* text = value->Get<std::string>()) {
    out = *text;
  } else {
    WrongKind(name, "a text");
  }
}

void Read(const JsonObject& object, std::string_view name, int64_t& out) {
  const JsonValue* value = Member(object, name);
  if (!value || value->IsNull()) return;
  int64_t number = 0;
  if (AsInt64(*value, number)) {
    // The target is written only after the conversion succeeded, so a refused number cannot leave
    // a half-valid value behind.
    out = number;
  } else if (value->Get<double>() || value->Get<uint64_t>()) {
    host::EngineLog::Warning("[Havrel]: The answer's member " + std::string(name) +
                             " is out of the 64-bit range or not whole; it reads as its default.");
  } else {
    WrongKind(name, "a number");
  }
}

void Read(const JsonObject& object, std::string_view name, int32_t& out) {
  // The start value lies outside the 32-bit range, so finding it unchanged means that nothing
  // usable was read. The 64-bit Read has logged a wrong kind by then, and out keeps its value.
  int64_t wide = std::numeric_limits<int64_t>::min();
  Read(object, name, wide);
  if (wide == std::numeric_limits<int64_t>::min()) return;
  // Refuses instead of truncating: 4294967297 would otherwise be cut to 1 and look like a valid
  // answer.
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    host::EngineLog::Warning("[Havrel]: The answer's member " + std::string(name) +
                             " is out of the 32-bit range; it reads as its default.");
    return;
  }
  out = static_cast<int32_t>(wide);
}

void Read(const JsonObject& object, std::string_view name, bool& out) {
  const JsonValue* value = Member(object, name);
  if (!value || value->IsNull()) return;
  if (const auto* flag = value->Get<bool>()) {
    out = *flag;
  } else {
    WrongKind(name, "a boolean");
  }
}

void Read(const JsonObject& object, std::string_view name, HavrelAPIResponseCode& out) {
  const JsonValue* value = Member(object, name);
  if (!value || value->IsNull()) return;
  if (const auto* text = value->Get<std::string>()) {
    // A member name is accepted too.
    for (int32_t number = 0; number <= 64; ++number) {
      const auto code = static_cast<HavrelAPIResponseCode>(number);
      if (persistence::ToString(code) == *text) {
        out = code;
        return;
      }
    }
    WrongKind(name, "a result code");
    return;
  }
  // Starts from the present code, so a missing or refused number puts the same code back. The
  // number is not compared with the known codes; an unfamiliar one is passed on as it is.
  int32_t number = static_cast<int32_t>(out);
  Read(object, name, number);
  out = static_cast<HavrelAPIResponseCode>(number);
}

}  // namespace havrel_json

namespace {

using havrel_json::Read;

// A nested record: read when the member is an object, logged when it is something else.
template <class T>
void ReadNested(const JsonObject& object, std::string_view name, T& out) {
  const JsonValue* value = havrel_json::Member(object, name);
  // A missing or null member leaves the nested record as it was, so the caller cannot tell it from
  // one sent with the same values.
  if (!value || value->IsNull()) return;
  if (const auto* nested = value->Get<JsonObject>()) {
    ReadRecord(*nested, out);
  } else {
    host::EngineLog::Warning("[Havrel]: The answer's member " + std::string(name) +
                             " is not an object; it reads as its default.");
  }
}

}  // namespace

void ReadRecord(const JsonObject& object, HavrelBaseAPIResponse& out) {
  Read(object, "ResponseCode", out.ResponseCode);
  Read(object, "ResponseMessage", out.ResponseMessage);
}

void ReadRecord(const JsonObject& object, HavrelErrorResponse& out) {
  Read(object, "ErrorCode", out.ErrorCode);
  Read(object, "ErrorMessage", out.ErrorMessage);
}

void ReadRecord(const JsonObject& object, MasterAccountUserData& out) {
  Read(object, "UserId", out.UserId);
  Read(object, "DisplayName", out.DisplayName);
  Read(object, "CreationTimeStamp", out.CreationTimeStamp);
  Read(object, "MarkedAsCheater", out.MarkedAsCheater);
}

void ReadRecord(const JsonObject& object, AccountLinkingCode& out) {
  Read(object, "Code", out.Code);
  Read(object, "ExpirationUTCSeconds", out.ExpirationUTCSeconds);
}

void ReadRecord(const JsonObject& object, AccountLinkingMetadata& out) {
  Read(object, "DisplayName", out.DisplayName);
  Read(object, "PlayerLevel", out.PlayerLevel);
}

void ReadRecord(const JsonObject& object, UserAuthenticateResponse& out) {
  // The cast selects the base overload. Without it the call would resolve to this same function
  // and recurse without end.
  ReadRecord(object, static_cast<HavrelBaseAPIResponse&>(out));
  Read(object, "MasterAccountUserId", out.MasterAccountUserId);
  Read(object, "SessionToken", out.SessionToken);
  Read(object, "SessionTokenExpirationTimeStamp", out.SessionTokenExpirationTimeStamp);
  ReadNested(object, "MasterAccountData", out.MasterAccountData);
}

void ReadRecord(const JsonObject& object, UserAuthenticateUsernamePasswordResponse& out) {
  // Reads through two levels: the authentication part, which in turn reads the response code and
  // message.
  ReadRecord(object, static_cast<UserAuthenticateResponse&>(out));
  Read(object, "Username", out.Username);
}

void ReadRecord(const JsonObject& object, UserAuthenticateGooglePlayResponse& out) {
  ReadRecord(object, static_cast<UserAuthenticateResponse&>(out));
  Read(object, "GooglePlayUserId", out.GooglePlayUserId);
}

void ReadRecord(const JsonObject& object, UserAuthenticateGameCenterResponse& out) {
  ReadRecord(object, static_cast<UserAuthenticateResponse&>(out));
  Read(object, "GameCenterUserId", out.GameCenterUserId);
}

void ReadRecord(const JsonObject& object, UserAuthenticateSIWAResponse& out) {
  ReadRecord(object, static_cast<UserAuthenticateResponse&>(out));
  Read(object, "AppleUserId", out.AppleUserId);
  Read(object, "AppleRefreshToken", out.AppleRefreshToken);
}

void ReadRecord(const JsonObject& object, CreateAccountUsernamePasswordResponse& out) {
  // This answer adds no members of its own to the base response.
  ReadRecord(object, static_cast<HavrelBaseAPIResponse&>(out));
}

void ReadRecord(const JsonObject& object, GetAccountLinkCodeResponse& out) {
  ReadRecord(object, static_cast<HavrelBaseAPIResponse&>(out));
  ReadNested(object, "LinkCode", out.LinkCode);
}

void ReadRecord(const JsonObject& object, GetAccountLinkMetadataResponse& out) {
  ReadRecord(object, static_cast<HavrelBaseAPIResponse&>(out));
  // LinkCode is a plain value here, whereas GetAccountLinkCodeResponse reads a nested object under
  // the same name.
  Read(object, "LinkCode", out.LinkCode);
  ReadNested(object, "AccountLinkMetadata", out.AccountLinkMetadata);
}

void ReadRecord(const JsonObject& object, GetMasterUserAccountResponse& out) {
  ReadRecord(object, static_cast<HavrelBaseAPIResponse&>(out));
  ReadNested(object, "MasterAccountData", out.MasterAccountData);
}

void ReadRecord(const JsonObject& object, UserLinkAccountResponse& out) {
  ReadRecord(object, static_cast<HavrelBaseAPIResponse&>(out));
  Read(object, "SessionToken", out.SessionToken);
  Read(object, "SessionTokenExpirationTimeStamp", out.SessionTokenExpirationTimeStamp);
  ReadNested(object, "MasterAccountData", out.MasterAccountData);
}

void ReadRecord(const JsonObject& object, persistence::HavrelCloudSaveData& out) {
  Read(object, "GameId", out.GameId);
  Read(object, "GameVersion", out.GameVersion);
  Read(object, "OwnerMasterAccountId", out.OwnerMasterAccountId);
  Read(object, "PlayerLevel", out.PlayerLevel);
  Read(object, "DisplayName", out.DisplayName);
  Read(object, "SaveGuid", out.SaveGuid);
  Read(object, "SaveStateGuid", out.SaveStateGuid);
  Read(object, "PushedTimeStampMillis", out.PushedTimeStampMillis);
  Read(object, "GamePayloadBase64", out.GamePayloadBase64);
  Read(object, "LastPushedDeviceId", out.LastPushedDeviceId);
  Read(object, "VisitingDataPayloadBase64", out.VisitingDataPayloadBase64);
  // This member is optional, and unset must stay distinct from an empty text. It is read into a
  // local first, so that a value of the wrong kind is logged by Read but leaves the optional
  // unset.
  if (const JsonValue* value = havrel_json::Member(object, "DeviceLastPushedSaveStateGuid"); value && !value->IsNull()) {
    std::string guid;
    Read(object, "DeviceLastPushedSaveStateGuid", guid);
    if (value->Get<std::string>()) out.DeviceLastPushedSaveStateGuid = guid;
  }
}

void ReadRecord(const JsonObject& object, persistence::HavrelGetCloudStorageResponse& out) {
  Read(object, "ResponseCode", out.ResponseCode);
  Read(object, "ResponseMessage", out.ResponseMessage);
  const JsonValue* value = havrel_json::Member(object, "CloudSaveData");
  if (!value || value->IsNull()) return;
  if (const auto* nested = value->Get<JsonObject>()) {
    // Filled locally and then moved in, so the optional holds a save exactly when the member was
    // an object. Even an empty object counts as a save, with default members.
    persistence::HavrelCloudSaveData data;
    ReadRecord(*nested, data);
    out.CloudSaveData = std::move(data);
  } else {
    host::EngineLog::Warning("[Havrel]: The answer's member CloudSaveData is not an object; it reads as its default.");
  }
}

// Uses the same member names as the matching ReadRecord; a name changed on one side only would
// read back as its default.
JsonObject WriteRecord(const persistence::HavrelCloudSaveData& record) {
  JsonObject object;
  object["GameId"] = record.GameId;
  object["GameVersion"] = record.GameVersion;
  object["OwnerMasterAccountId"] = record.OwnerMasterAccountId;
  object["PlayerLevel"] = record.PlayerLevel;
  object["DisplayName"] = record.DisplayName;
  object["SaveGuid"] = record.SaveGuid;
  object["SaveStateGuid"] = record.SaveStateGuid;
  object["PushedTimeStampMillis"] = record.PushedTimeStampMillis;
  object["GamePayloadBase64"] = record.GamePayloadBase64;
  object["LastPushedDeviceId"] = record.LastPushedDeviceId;
  object["VisitingDataPayloadBase64"] = record.VisitingDataPayloadBase64;
  if (record.DeviceLastPushedSaveStateGuid) {
    object["DeviceLastPushedSaveStateGuid"] = *record.DeviceLastPushedSaveStateGuid;
  } else {
    // Unset is written as an explicit null, which ReadRecord takes the same way as a missing
    // member.
    object["DeviceLastPushedSaveStateGuid"] = nullptr;
  }
  return object;
}

JsonObject WriteRecord(const MasterAccountUserData& record) {
  JsonObject object;
  object["UserId"] = record.UserId;
  object["DisplayName"] = record.DisplayName;
  object["CreationTimeStamp"] = record.CreationTimeStamp;
  object["MarkedAsCheater"] = record.MarkedAsCheater;
  return object;
}

JsonObject WriteRecord(const HavrelErrorResponse& record) {
  JsonObject object;
  // The code goes out as its number, the form the code reader takes without looking up a name.
  object["ErrorCode"] = static_cast<int32_t>(record.ErrorCode);
  object["ErrorMessage"] = record.ErrorMessage;
  return object;
}

// Packs three scores into one number that orders by primary, then secondary, then tertiary.
// Primary keeps its low 22 bits at bit 42 and secondary its low 11 at bit 21. The order holds for
// primary and tertiary from 0 to 2097151 and secondary from 0 to 2047; a larger primary reaches
// the sign bit, and a larger tertiary runs into secondary's bits.
int64_t CalcTotalScore(int32_t primary, int32_t secondary, int32_t tertiary) {
  const uint64_t high = (static_cast<uint64_t>(static_cast<uint32_t>(primary)) & 0x3FFFFFu) << 42;
  // The shift happens in 32 bits, so secondary's bits above 10 fall off.
  const uint64_t middle = static_cast<uint32_t>(static_cast<uint32_t>(secondary) << 21);
  // The cast to unsigned 32 bits keeps a negative tertiary from extending its sign over the upper
  // half.
  const uint64_t low = static_cast<uint32_t>(tertiary);
  return static_cast<int64_t>(high | middle | low);
}

}  // namespace fernwake::backend
