/*
 * Converts the consent record between memory, the save file and the JSON text the service
 * receives. Reading is lenient: ids or a status of the wrong kind are logged and replaced, so one
 * bad field does not cost the rest. Each record keeps the save node it was read from, and writing
 * starts from a copy of that node. A freshly built record has no such node until WithNodesOf lends
 * it the previous one's.
 */
#include "ads/consent/consent_record.h"

#include <functional>
#include <limits>

#include "foundation/text/json_value.h"
#include "foundation/text/json_vrn.h"

namespace fernwake::ads::BrevantConsent {

using foundation::DateTime;
using foundation::JsonObject;
using foundation::JsonValue;
using persistence::SaveObject;

namespace {

// These names are the save format: renaming one loses the value already stored under it. The
// service's names in ConsentJson are separate, such as "FriendCode" for the stored
// "TavrinFriendCode".
constexpr const char* InstallIdKey = "InstallId";
constexpr const char* SaveIdKey = "SaveId";
constexpr const char* AdvertisingIdKey = "AdvertisingId";
constexpr const char* VendorIdKey = "VendorId";
constexpr const char* FriendCodeKey = "TavrinFriendCode";
constexpr const char* FacebookIdKey = "FacebookId";
constexpr const char* GooglePlayIdKey = "GooglePlayId";
constexpr const char* GameCenterIdKey = "GameCenterId";
constexpr const char* StatusKey = "Status";
constexpr const char* TimestampKey = "Timestamp";
constexpr const char* IdsKey = "Ids";

// The fallback stands in for a missing id only; an id of the wrong kind reads as none whatever the
// fallback is.
std::optional<std::string> ReadId(const SaveObject& node, const char* key, std::optional<std::string> fallback) {
  try {
    return node.Get(key, fallback);
  } catch (const std::exception& e) {
    Logger().LogError(std::string("A stored id of the wrong kind reads as none: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace

const foundation::DebugUtility& Logger() {
  static const foundation::DebugUtility logger("Consent");
  return logger;
}

// ---- ids

ConsentIds ConsentIds::Builder::Build() const {
  // The storage node stays empty here; WithNodeOf fills it in before the ids are saved.
  ConsentIds ids;
  ids.InstallId = _installId;
  ids.SaveId = _saveId;
  ids.AdvertisingId = _advertisingId;
  ids.VendorId = _vendorId;
  ids.TavrinFriendCode = _friendCode;
  ids.FacebookId = _facebookId;
  ids.GooglePlayId = _googlePlayId;
  ids.GameCenterId = _gameCenterId;
  return ids;
}

ConsentIds ConsentIds::Read(const SaveObject& node) {
  ConsentIds ids;
  ids._storage = node;
  // Unlike the other ids, a missing install id reads as an empty string, which operator== does not
  // treat as equal to none.
  ids.InstallId = ReadId(node, InstallIdKey, std::string());
  ids.SaveId = ReadId(node, SaveIdKey, std::nullopt);
  ids.AdvertisingId = ReadId(node, AdvertisingIdKey, std::nullopt);
  ids.VendorId = ReadId(node, VendorIdKey, std::nullopt);
  ids.TavrinFriendCode = ReadId(node, FriendCodeKey, std::nullopt);
  ids.FacebookId = ReadId(node, FacebookIdKey, std::nullopt);
  ids.GooglePlayId = ReadId(node, GooglePlayIdKey, std::nullopt);
  ids.GameCenterId = ReadId(node, GameCenterIdKey, std::nullopt);
  return ids;
}

SaveObject ConsentIds::Write() const {
  // Starting from the stored node keeps keys that are not set below.
  SaveObject node = _storage;
  node.Set(InstallIdKey, InstallId);
  node.Set(SaveIdKey, SaveId);
  node.Set(AdvertisingIdKey, AdvertisingId);
  node.Set(VendorIdKey, VendorId);
  node.Set(FriendCodeKey, TavrinFriendCode);
  node.Set(FacebookIdKey, FacebookId);
  node.Set(GooglePlayIdKey, GooglePlayId);
  node.Set(GameCenterIdKey, GameCenterId);
  return node;
}

ConsentIds ConsentIds::WithNodeOf(const ConsentIds& from) const {
  ConsentIds ids = *this;
  ids._storage = from._storage;
  return ids;
}

// The storage node is left out, so unknown stored fields never make a record look changed. A new
// id has to be added here as well as in Build, Read, Write and GetHashCode, or its changes would
// go unsent.
bool operator==(const ConsentIds& a, const ConsentIds& b) {
  return a.InstallId == b.InstallId && a.SaveId == b.SaveId && a.AdvertisingId == b.AdvertisingId &&
         a.VendorId == b.VendorId && a.TavrinFriendCode == b.TavrinFriendCode && a.FacebookId == b.FacebookId &&
         a.GooglePlayId == b.GooglePlayId && a.GameCenterId == b.GameCenterId;
}

// Covers the same ids as operator==, so equal ids hash alike. A missing id adds 0 but still shifts
// the sum: the first step then gives 17 * 31 = 527.
size_t ConsentIds::GetHashCode() const {
  size_t hash = 17;
  for (const auto* id :
       {&InstallId, &SaveId, &AdvertisingId, &VendorId, &TavrinFriendCode, &FacebookId, &GooglePlayId, &GameCenterId})
    hash = hash * 31 + (*id ? std::hash<std::string>{}(**id) : 0);
  return hash;
}

// ---- data

ConsentData ConsentData::Read(const SaveObject& node) {
  ConsentData data;
  data.Storage = node;
  try {
    const auto status = node.GetEnum(StatusKey, ConsentStatus::Unknown);
    // A stored number can lie outside the named values; anything but these three is refused and
    // the default status stays.
    if (status == ConsentStatus::Unknown || status == ConsentStatus::Given || status == ConsentStatus::Denied) {
      data.Status = status;
    } else {
      Logger().LogError("An unknown consent status " + std::to_string(static_cast<int32_t>(status)) +
                        " reads as Unknown.");
    }
  } catch (const std::exception& e) {
    Logger().LogError(std::string("A stored status of the wrong kind reads as Unknown: ") + e.what());
  }
  // A missing time becomes the earliest date, which SecondsSinceEpoch later reports as 0.
  data.Timestamp = node.Get(TimestampKey, DateTime::MinValue());
  SaveObject ids;
  if (node.TryGet(IdsKey, ids)) {
    data.Ids = ConsentIds::Read(ids);
  } else {
    if (node.Contains(IdsKey)) Logger().LogError("The stored ids are no record; they read as none.");
    data.Ids = ConsentIds::Read(SaveObject());
  }
  return data;
}

SaveObject ConsentData::Write() const {
  SaveObject node = Storage;
  node.SetEnum(StatusKey, Status);
  node.Set(TimestampKey, Timestamp);
  node.Set(IdsKey, Ids.Write());
  return node;
}

// Takes the values from this record and only the storage nodes, at both levels, from the other
// one.
ConsentData ConsentData::WithNodesOf(const ConsentData& from) const {
  ConsentData data = *this;
  data.Storage = from.Storage;
  data.Ids = Ids.WithNodeOf(from.Ids);
  return data;
}

// ---- the service's text

uint32_t SecondsSinceEpoch(const DateTime& time) {
  // Clamped to what 32 bits hold: times up to the epoch give 0, and anything beyond 4294967295
  // seconds gives that maximum. Fractions are cut off, so 1.5 seconds after the epoch gives 1.
  const int64_t ticks = time.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks;
  if (ticks <= 0) return 0;
  const int64_t seconds = ticks / foundation::TimeSpan::TicksPerSecond;
  if (seconds > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(seconds);
}

std::string ConsentJson(const std::string& gameShortcode, const ConsentData& data) {
  const ConsentIds& ids = data.Ids;
  JsonObject present;
  // Missing and empty ids are left out of the "Ids" object altogether, while a missing install id
  // is sent as an explicit null.
  const auto add = [&present](const char* key, const std::optional<std::string>& id) {
    if (id && !id->empty()) present[key] = JsonValue(*id);
  };
  add("AdvertisingId", ids.AdvertisingId);
  add("VendorId", ids.VendorId);
  add("FacebookId", ids.FacebookId);
  add("GooglePlayId", ids.GooglePlayId);
  add("AppleGameCenter", ids.GameCenterId);
  add("FriendCode", ids.TavrinFriendCode);
  add("SaveId", ids.SaveId);
  JsonObject root;
  root["GameShortcode"] = JsonValue(gameShortcode);
  root["SdkVersion"] = JsonValue(PackageVersion);
  root["InstallId"] = ids.InstallId ? JsonValue(*ids.InstallId) : JsonValue(nullptr);
  root["Ids"] = JsonValue(std::move(present));
  // Unknown and Denied both go out as false; the text does not tell them apart.
  root["ConsentGiven"] = JsonValue(data.Status == ConsentStatus::Given);
  root["TimeAnswered"] = JsonValue(SecondsSinceEpoch(data.Timestamp));
  return foundation::vrn::Json::Serialize(root);
}

}  // namespace fernwake::ads::BrevantConsent
