#pragma once
// The player as this install knows them: the game API's user key, the install id, age and gender
// when given, whether they ever paid, the first start and the seconds played over all sessions,
// and the threshold that decides whether this install reports its currency flows. Kept on the
// device root's child "Device", so it survives a new game.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

enum class Gender { NotProvided = -1, None = 0, Male = 1, Female = 2 };

class User {
 public:
  static constexpr const char* UserKeyKey = "UserKey";
  static constexpr const char* IsPayingUserKey = "IsPayingUser";
  static constexpr const char* AgeKey = "Age";
  static constexpr const char* GenderKey = "Gender";
  static constexpr const char* InstallIdKey = "InstallId";
  static constexpr const char* DidSendInstallIdKey = "DidSendInstallId";
  static constexpr const char* FirstAppOpenKey = "FirstAppOpen";
  static constexpr const char* SecondsPlayedKey = "SecondsPlayed";
  static constexpr const char* TrackedPlaytimeFromTheStartKey = "TrackedPlaytimeFromTheStart";
  static constexpr const char* CurrencyTrackingThresholdKey = "CurrencyTrackingThreshold";
  // The metadata key under which the user key goes into error reports.
  static constexpr const char* CrashReportHandlerUserKeyKey = "user_key";
  static constexpr const char* RoutineRunnerName = "User";

  // Reads the record (a missing key gives the default of a new install), passes the install id to
  // attribution once, sets the analytics user properties and the error-report metadata, and starts
  // the attribution routine on the user's runner.
  explicit User(persistence::StorageDictionary storage);
  ~User();
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  void Release();
  // Pausing folds the running session into the total and restarts the session clock; resuming
  // restarts the session clock only. Every played second is counted once.
  void ApplicationPaused(bool paused);
  double GetTotalSecondsPlayed() const;
  // A new key goes into the record, the analytics user properties and the error-report metadata.
  void SetUserKey(const std::string& userKey);
  void SetAgeAndGender(std::optional<int32_t> age, std::optional<Gender> gender);
  // A purchase completed.
  void SetPayingUser();
  persistence::StorageDictionary Serialize() const;

  // The user's key when there is a user with one, else the error reporter's when it keeps one.
  static std::optional<std::string> GetUserKey(const User* user);

  const std::string& UserKey() const { return _userKey; }
  bool IsPayingUser() const { return _isPayingUser; }
  std::optional<int32_t> Age() const { return _age; }
  std::optional<Gender> UserGender() const { return _gender; }
  const std::string& InstallId() const { return _installId; }
  foundation::DateTime FirstAppOpenDate() const { return _firstAppOpenDate; }
  // True from the first start of an install until its first pause.
  bool IsFirstAppOpen() const { return _isFirstAppOpen; }
  bool TrackingPlaytimeFromFirstOpen() const { return _trackingPlaytimeFromFirstOpen; }
  float CurrencyTrackingThreshold() const { return _currencyTrackingThreshold; }
  const std::string& AnalyticsUserId() const { return _installId; }
  foundation::RoutineRunner& Runner() { return *_routineRunner; }

 private:
  void SendUserIds() const;

  persistence::StorageDictionary _storage;
  std::string _userKey;
  bool _isPayingUser = false;
  std::optional<int32_t> _age;
  std::optional<Gender> _gender;
  std::string _installId;
  bool _didSendInstallId = false;
  foundation::DateTime _firstAppOpenDate;
  bool _isFirstAppOpen = false;
  double _secondsPlayedPreviousSessions = 0;
  bool _trackingPlaytimeFromFirstOpen = false;
  float _currencyTrackingThreshold = 0;
  foundation::DateTime _lastEnterGameTime;
  std::unique_ptr<foundation::RoutineRunner> _routineRunner;
};

}  // namespace fernwake::app
