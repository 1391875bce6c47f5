#pragma once
// The consent package's record of the install's privacy consent: the answer, its time and the
// player's identifiers, each kept in its own save node so that keys this version does not know
// survive a rewrite.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/build/debug_utility.h"
#include "foundation/values/date_time.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::ads::BrevantConsent {

inline constexpr const char* PackageVersion = "2.0.0";

enum class ConsentStatus : int32_t { Unknown = 0, Given = 1, Denied = 2 };

namespace Extensions {
inline ConsentStatus ToConsentStatus(bool hasConsent) {
  return hasConsent ? ConsentStatus::Given : ConsentStatus::Denied;
}
}  // namespace Extensions

// The package's tagged logger ("[Consent] ...").
const foundation::DebugUtility& Logger();

class ConsentIds {
 public:
  class Builder {
   public:
    explicit Builder(std::optional<std::string> installId) : _installId(std::move(installId)) {}
    Builder& SetSaveId(std::optional<std::string> id) { return Put(_saveId, std::move(id)); }
    Builder& SetAdvertisingId(std::optional<std::string> id) { return Put(_advertisingId, std::move(id)); }
    Builder& SetVendorId(std::optional<std::string> id) { return Put(_vendorId, std::move(id)); }
    Builder& SetTavrinApiFriendCode(std::optional<std::string> id) { return Put(_friendCode, std::move(id)); }
    Builder& SetFacebookId(std::optional<std::string> id) { return Put(_facebookId, std::move(id)); }
    Builder& SetGooglePlayId(std::optional<std::string> id) { return Put(_googlePlayId, std::move(id)); }
    Builder& SetGameCenterId(std::optional<std::string> id) { return Put(_gameCenterId, std::move(id)); }
    // With a new empty save node.
    ConsentIds Build() const;

   private:
    Builder& Put(std::optional<std::string>& slot, std::optional<std::string> id) {
      slot = std::move(id);
      return *this;
    }
    std::optional<std::string> _installId, _saveId, _advertisingId, _vendorId, _friendCode, _facebookId,
        _googlePlayId, _gameCenterId;
  };

  ConsentIds() = default;
  // Reads the node (a missing install id as the empty string, other missing ids as none; a value
  // of another kind as none, logged) and keeps it for writing back.
  static ConsentIds Read(const persistence::SaveObject& node);
  // Writes all eight keys into the node it was read from (a missing id removes its key) and
  // answers that node.
  persistence::SaveObject Write() const;
  // This record's ids with the node of `from`, so that its unknown keys stay.
  ConsentIds WithNodeOf(const ConsentIds& from) const;

  std::optional<std::string> InstallId, SaveId, AdvertisingId, VendorId, TavrinFriendCode, FacebookId,
      GooglePlayId, GameCenterId;

  friend bool operator==(const ConsentIds& a, const ConsentIds& b);
  size_t GetHashCode() const;

 private:
  persistence::SaveObject _storage;
};

struct ConsentData {
  ConsentStatus Status = ConsentStatus::Unknown;
  foundation::DateTime Timestamp = foundation::DateTime::MinValue();
  ConsentIds Ids;

  // Defaults for missing keys; a value of another kind reads as its default (logged); an unknown
  // status number reads as Unknown.
  static ConsentData Read(const persistence::SaveObject& node);
  // Writes the three keys into the node it was read from and answers that node.
  persistence::SaveObject Write() const;
  // The new values with the nodes of `from`.
  ConsentData WithNodesOf(const ConsentData& from) const;

  persistence::SaveObject Storage;
};

// The whole seconds since 1970-01-01 00:00:00 UTC of the time (converted to UTC), clamped to the
// unsigned 32-bit range: earlier times give 0, times after 2106 the largest value.
uint32_t SecondsSinceEpoch(const foundation::DateTime& time);

// The "data" text sent to the consent service for the record.
std::string ConsentJson(const std::string& gameShortcode, const ConsentData& data);

}  // namespace fernwake::ads::BrevantConsent
