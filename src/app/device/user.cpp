/*
 * Restores the player's record at start-up, fills the gaps for a new install and reports the ids
 * to attribution, analytics and error reports. The constructor reads all the fields first, because
 * the sending at its end uses the install id and the user key. Played time is kept as a finished
 * total plus a running clock, which pausing and resuming move forward together. Values made up
 * here, such as a new install id or threshold, last beyond this run only once Serialize has put
 * them into the record.
 */
#include "app/device/user.h"

#include <utility>

#include "app/device/record_reads.h"
#include "app/telemetry/telemetry.h"
#include "foundation/time/trusted_clock.h"
#include "host/math/guid.h"
#include "host/math/random.h"

namespace fernwake::app {

namespace {

constexpr const char* Owner = "User";

// Uniform in [0, 1): 24 random bits are exactly representable as a float.
float DrawThreshold() {
  constexpr int Steps = 1 << 24;
  // A draw of 4194304 gives 4194304 / 16777216 = 0.25; the highest, 16777215, still stays below 1.
  return static_cast<float>(host::Random::Range(0, Steps)) / static_cast<float>(Steps);
}

}  // namespace

User::User(persistence::StorageDictionary storage) : _storage(std::move(storage)) {
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  _userKey = records::ReadText(_storage, UserKeyKey, "", Owner);
  _isPayingUser = records::Read<bool>(_storage, IsPayingUserKey, false, Owner);
  _age = records::ReadOptional<int32_t>(_storage, AgeKey, Owner);
  if (auto gender = records::ReadOptional<int32_t>(_storage, GenderKey, Owner)) _gender = static_cast<Gender>(*gender);

  // Tests for the key and not its value: a stored id of the wrong kind gets a new id below, but
  // the install does not count as new.
  const bool newInstall = !_storage.Contains(InstallIdKey);
  // A new id when none is stored, or (logged) when the stored one is not a text.
  const std::optional<std::string> storedId = records::ReadOptional<std::string>(_storage, InstallIdKey, Owner);
  _installId = storedId ? *storedId : host::NewGuid();
  _didSendInstallId = records::Read<bool>(_storage, DidSendInstallIdKey, false, Owner);

  _isFirstAppOpen = !_storage.Contains(FirstAppOpenKey);
  _firstAppOpenDate = records::ReadDateTime(_storage, FirstAppOpenKey, Owner).value_or(now);
  _secondsPlayedPreviousSessions = records::Read<double>(_storage, SecondsPlayedKey, 0.0, Owner);
  // An install that already has an id but no stored flag reads false, since its earlier playtime
  // may not have been counted.
  _trackingPlaytimeFromFirstOpen = records::Read<bool>(_storage, TrackedPlaytimeFromTheStartKey, newInstall, Owner);
  // Drawn once per install: a stored threshold is kept for good.
  if (_storage.Contains(CurrencyTrackingThresholdKey)) {
    _currencyTrackingThreshold = records::Read<float>(_storage, CurrencyTrackingThresholdKey, -1.0f, Owner);
    // A drawn threshold is never negative, so the -1 fallback for an unreadable value, like any
    // stored negative, leads to a new draw.
    if (_currencyTrackingThreshold < 0.0f) _currencyTrackingThreshold = DrawThreshold();
  } else {
    _currencyTrackingThreshold = DrawThreshold();
  }
  _lastEnterGameTime = now;
  _routineRunner = std::make_unique<foundation::RoutineRunner>(RoutineRunnerName);

  if (!_didSendInstallId) {
    AdjustManager::SetInstallId(_installId);
    // Goes into the record with the next Serialize, which keeps later starts from passing the id
    // on again.
    _didSendInstallId = true;
  }
  SendUserIds();
  _routineRunner->StartRoutine(AdjustManager::SetAdjustUserPropertiesRoutine());
}

User::~User() = default;

void User::SendUserIds() const {
  // Start-up order; a changed key sends the same three with the key first.
  UserProperties::SetUserId(AnalyticsUserId());
  UserProperties::SetTavrinId(_userKey);
  LogMetadata::SetUserMetadata(CrashReportHandlerUserKeyKey, _userKey);
}

void User::Release() { _routineRunner->Release(); }

void User::ApplicationPaused(bool paused) {
  if (paused) {
    // The total has to be taken before the clock restarts, or the running session would be lost.
    // With 100 seconds stored, a pause after 30 makes the total 130; resuming 60 seconds later
    // restarts the clock, so 10 seconds after that the total is 140.
    _secondsPlayedPreviousSessions = GetTotalSecondsPlayed();
    _lastEnterGameTime = foundation::TrustedClock::UtcNow();
    _isFirstAppOpen = false;
  } else {
    _lastEnterGameTime = foundation::TrustedClock::UtcNow();
  }
}

double User::GetTotalSecondsPlayed() const {
  return _secondsPlayedPreviousSessions + (foundation::TrustedClock::UtcNow() - _lastEnterGameTime).TotalSeconds();
}

void User::SetUserKey(const std::string& userKey) {
  if (userKey == _userKey) return;
  _userKey = userKey;
  UserProperties::SetTavrinId(_userKey);
  // The analytics user id is the install id, so this value stays the same when the user key
  // changes.
  UserProperties::SetUserId(AnalyticsUserId());
  LogMetadata::SetUserMetadata(CrashReportHandlerUserKeyKey, _userKey);
}

void User::SetAgeAndGender(std::optional<int32_t> age, std::optional<Gender> gender) {
  _age = age;
  _gender = gender;
}

void User::SetPayingUser() { _isPayingUser = true; }

persistence::StorageDictionary User::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(UserKeyKey, _userKey);
  storage.Set(IsPayingUserKey, _isPayingUser);
  // An age or gender not given removes its key, so the next start reads none again and not a
  // made-up value.
  storage.SetOrRemove(AgeKey, _age);
  storage.SetOrRemoveEnum(GenderKey, _gender);
  storage.Set(InstallIdKey, _installId);
  storage.Set(DidSendInstallIdKey, _didSendInstallId);
  storage.Set(FirstAppOpenKey, _firstAppOpenDate);
  // Includes the running session but leaves the member total unchanged, so repeated calls do not
  // add up: with 100 seconds from before, a call after 20 stores 120 and one after 50 stores 150.
  storage.Set(SecondsPlayedKey, GetTotalSecondsPlayed());
  storage.Set(TrackedPlaytimeFromTheStartKey, _trackingPlaytimeFromFirstOpen);
  storage.Set(CurrencyTrackingThresholdKey, _currencyTrackingThreshold);
  return storage;
}

// Accepts a null user, and treats an empty key as no key, both on the user and in the error
// reporter.
std::optional<std::string> User::GetUserKey(const User* user) {
  if (user && !user->UserKey().empty()) return user->UserKey();
  std::string reporterKey = ExceptionReporter::UserKey();
  if (!reporterKey.empty()) return reporterKey;
  return std::nullopt;
}

}  // namespace fernwake::app
