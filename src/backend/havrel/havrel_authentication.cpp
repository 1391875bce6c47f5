/*
 * Runs the sign-in attempts and turns a successful one into stored credentials. An Authenticate
 * method fills a field map and passes it to the base class's send step; the answer returns through
 * one of two handlers, which end the attempt and call everyone who waited for it. On success an
 * event reaches HavrelAuthenticationAPI first, which builds the data record that fits the
 * response's type and stores it with the session token. So the credentials are in place before the
 * state event and the callers' callbacks run, an order the handlers must keep.
 */
#include "backend/havrel/havrel_authentication.h"

#include <exception>

namespace fernwake::backend {

std::string ToString(HavrelAuthenticationType type) {
  switch (type) {
    case HavrelAuthenticationType::None:
      return "None";
    case HavrelAuthenticationType::UsernamePassword:
      return "UsernamePassword";
    case HavrelAuthenticationType::GooglePlay:
      return "GooglePlay";
    case HavrelAuthenticationType::GameCenter:
      return "GameCenter";
    case HavrelAuthenticationType::SignInWithApple:
      return "SignInWithApple";
    case HavrelAuthenticationType::Facebook:
      return "Facebook";
  }
  // The switch has no default, so a value outside the named cases, such as one cast from a stored
  // number, ends up here: 42 would give "42".
  return std::to_string(static_cast<int>(type));
}

namespace {

// Gives the code both as number and as name, followed by the message; the refusal and the error
// handler share it so that their log lines look alike.
std::string CouldNotAuthenticate(HavrelAPIResponseCode code, const std::string& message) {
  return "[HavrelAuthenticatorBase]: Could not authenticate: (" + std::to_string(static_cast<int32_t>(code)) + "-" +
         persistence::ToString(code) + ") " + message;
}

// Form fields are text, and std::to_string on a bool would give 1 or 0 instead of these words.
const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

// Raises the event only on a real change, and after the flag is set, so a listener that asks
// IsAuthenticating sees the new state.
void HavrelAuthenticatorBase::SetIsAuthenticating(bool value) {
  if (_isAuthenticating == value) return;
  _isAuthenticating = value;
  FireAuthenticatingStateChangedEvent();
}

// Handles any answer that was read as a response, including one whose code is not OK. The steps
// run in a fixed order: take the waiters, raise the success event, lower the flag, then call back.
void HavrelAuthenticatorBase::OnAuthResponseInternal(const UserAuthenticateResponse& response) {
  // Taken out before any outside code runs, so a callback that starts a new sign-in adds to the
  // member list and not to the one being walked.
  std::vector<Waiter> waiters = std::move(_waiters);
  // A moved-from vector is only promised to be valid, not empty; clearing makes sure no waiter is
  // called twice.
  _waiters.clear();
  const bool ok = response.ResponseCode == HavrelAPIResponseCode::OK;
  if (ok) {
    host::EngineLog::Log("[HavrelAuthenticatorBase]: " + response.ResponseMessage);
    FireAuthenticationSuccessEvent(response);
  } else {
    host::EngineLog::Warning(CouldNotAuthenticate(response.ResponseCode, response.ResponseMessage));
  }
  // Lowered before the callbacks, so that one of them may start the next attempt instead of
  // joining this finished one.
  SetIsAuthenticating(false);
  // A refusal inside a 200 answer is a failure to the callers, and stores nothing.
  const HavrelErrorResponse refusal{response.ResponseCode, response.ResponseMessage};
  for (const Waiter& waiter : waiters) {
    // Each callback has its own guard: one that throws is logged and the waiters after it still
    // get their answer.
    try {
      if (ok) {
        // Needs no null test, because the stored function is a wrapper that checks the caller's
        // callback itself; onError is stored as given and is tested.
        waiter.onSuccess(response, AuthenticationType());
      } else if (waiter.onError) {
        waiter.onError(refusal);
      }
    } catch (...) {
      host::EngineLog::CaughtException("[HavrelAuthenticatorBase]: A sign-in callback failed: ");
    }
  }
}

// The path for a call that produced no response object. No success event is raised, so stored
// credentials stay untouched, and each waiter gets the error as it came.
void HavrelAuthenticatorBase::OnAuthErrorResponseInternal(const HavrelErrorResponse& error) {
  std::vector<Waiter> waiters = std::move(_waiters);
  _waiters.clear();
  host::EngineLog::Warning(CouldNotAuthenticate(error.ErrorCode, error.ErrorMessage));
  SetIsAuthenticating(false);
  for (const Waiter& waiter : waiters) {
    try {
      if (waiter.onError) waiter.onError(error);
    } catch (...) {
      host::EngineLog::CaughtException("[HavrelAuthenticatorBase]: A sign-in callback failed: ");
    }
  }
}

// The response type named in the send call matters beyond reading the answer:
// OnAuthenticationSuccess later picks the data record by it.
void HavrelUsernamePasswordAuthentication::Authenticate(const std::string& username, const std::string& password,
                                                        Success<UserAuthenticateUsernamePasswordResponse> onSuccess,
                                                        Error onError) {
  StringMap fields;
  fields["username"] = username;
  fields["password"] = password;
  SendAuthenticationCall<UserAuthenticateUsernamePasswordResponse>(fields, std::move(onSuccess), std::move(onError));
}

void HavrelGooglePlayAuthentication::Authenticate(const std::string& serverAuthCode, bool registerIfNotExist,
                                                  Success<UserAuthenticateGooglePlayResponse> onSuccess,
                                                  Error onError) {
  StringMap fields;
  fields["serverAuthCode"] = serverAuthCode;
  fields["registerIfNotExist"] = Flag(registerIfNotExist);
  SendAuthenticationCall<UserAuthenticateGooglePlayResponse>(fields, std::move(onSuccess), std::move(onError));
}

// Several field names differ from the parameters: gameCenterId travels as "playerid" and
// displayName as "name". The bundle id comes from the constructor, not from the caller.
void HavrelGameCenterAuthentication::Authenticate(const std::string& displayName, const std::string& gameCenterId,
                                                  const std::string& publicKeyUrl, const std::string& signature,
                                                  const std::string& salt, int64_t timestamp,
                                                  bool registerIfNotExist,
                                                  Success<UserAuthenticateGameCenterResponse> onSuccess,
                                                  Error onError) {
  StringMap fields;
  fields["playerid"] = gameCenterId;
  fields["bundleid"] = _iosBundleId;
  fields["name"] = displayName;
  fields["publickeyurl"] = publicKeyUrl;
  fields["signature"] = signature;
  fields["salt"] = salt;
  // Sent as plain decimal text, with no change of unit.
  fields["timestamp"] = std::to_string(timestamp);
  fields["registerIfNotExist"] = Flag(registerIfNotExist);
  SendAuthenticationCall<UserAuthenticateGameCenterResponse>(fields, std::move(onSuccess), std::move(onError));
}

void HavrelSIWAIdentityTokenAuthentication::Authenticate(const std::string& identityToken,
                                                         const std::string& authorizationCode,
                                                         const std::string& appleUserId, bool registerIfNotExist,
                                                         Success<UserAuthenticateSIWAResponse> onSuccess,
                                                         Error onError) {
  StringMap fields;
  fields["identityToken"] = identityToken;
  fields["authorizationCode"] = authorizationCode;
  fields["appleUserId"] = appleUserId;
  fields["registerIfNotExist"] = Flag(registerIfNotExist);
  SendAuthenticationCall<UserAuthenticateSIWAResponse>(fields, std::move(onSuccess), std::move(onError));
}

// Signs in with a refresh token in place of the identity token and code. It has no
// registerIfNotExist field, and its answer has the same type as the identity-token sign-in, so
// both end in the same kind of record.
void HavrelSIWARefreshTokenAuthentication::Authenticate(const std::string& refreshToken,
                                                        const std::string& appleUserId,
                                                        Success<UserAuthenticateSIWAResponse> onSuccess,
                                                        Error onError) {
  StringMap fields;
  fields["refreshToken"] = refreshToken;
  fields["appleUserId"] = appleUserId;
  SendAuthenticationCall<UserAuthenticateSIWAResponse>(fields, std::move(onSuccess), std::move(onError));
}

// Creates one authenticator per method. The body must use the member _iosBundleId, since the
// parameter has already been moved from.
HavrelAuthenticationAPI::HavrelAuthenticationAPI(HavrelCredentialManager& credentials, HavrelWebservice& webservice,
                                                 std::string iosBundleId)
    : _credentials(credentials), _webservice(webservice), _iosBundleId(std::move(iosBundleId)) {
  Register(std::make_unique<HavrelUsernamePasswordAuthentication>(_webservice));
  Register(std::make_unique<HavrelGooglePlayAuthentication>(_webservice));
  Register(std::make_unique<HavrelGameCenterAuthentication>(_webservice, _iosBundleId));
  Register(std::make_unique<HavrelSIWAIdentityTokenAuthentication>(_webservice));
  Register(std::make_unique<HavrelSIWARefreshTokenAuthentication>(_webservice));
}

HavrelAuthenticationAPI::~HavrelAuthenticationAPI() { ReleaseAuthenticators(); }

// Subscribes before taking ownership: once the pointer has moved into the entry, the local one is
// null. The handlers capture the API and not the entry, so growth of the vector does not disturb
// them.
void HavrelAuthenticationAPI::Register(std::unique_ptr<HavrelAuthenticatorBase> authenticator) {
  Entry entry;
  entry.successToken = authenticator->AuthenticationSuccessEvent.Subscribe(
      [this](const UserAuthenticateResponse& response, HavrelAuthenticationType type) {
        OnAuthenticationSuccess(response, type);
      });
  entry.stateToken =
      authenticator->AuthenticatingStateChangedEvent.Subscribe([this] { FireAuthenticatingStateChangedEvent(); });
  entry.authenticator = std::move(authenticator);
  _authenticators.push_back(std::move(entry));
}

// Each authenticator tracks its own attempt, so two different methods can be running at once; one
// is enough for true.
bool HavrelAuthenticationAPI::IsAuthenticating() const {
  for (const auto& entry : _authenticators) {
    if (entry.authenticator->IsAuthenticating()) return true;
  }
  return false;
}

void HavrelAuthenticationAPI::Logout() {
  // Cleared before the event, so listeners already find the signed-out state.
  _credentials.RemoveAllAuthentication();
  FireAuthenticatingStateChangedEvent();
}

// Cuts the event ties first, so a late answer can no longer reach this API through the captured
// pointer. A second call finds an empty list and does nothing, which lets the destructor run it
// again after Release.
void HavrelAuthenticationAPI::ReleaseAuthenticators() {
  for (auto& entry : _authenticators) {
    entry.authenticator->AuthenticationSuccessEvent.Unsubscribe(entry.successToken);
    entry.authenticator->AuthenticatingStateChangedEvent.Unsubscribe(entry.stateToken);
  }
  // An attempt still in flight answers into an authenticator that must outlive it, so the
  // authenticators are kept alive, only no longer reachable.
  for (auto& entry : _authenticators) _released.push_back(std::move(entry.authenticator));
  // The entries hold null pointers by now; leaving them would make IsAuthenticating dereference
  // null.
  _authenticators.clear();
}

// Tells the methods apart by the response's real type, which survives because the event passes it
// by reference. A new sign-in method needs a branch here as well as an authenticator.
void HavrelAuthenticationAPI::OnAuthenticationSuccess(const UserAuthenticateResponse& response,
                                                      HavrelAuthenticationType type) {
  host::EngineLog::Log("[HavrelAuthenticationAPI]: Auth successful " + ToString(type) +
                       ", setting auth data in credential manager..");
  std::shared_ptr<HavrelAuthenticationDataBase> data;
  if (const auto* username = dynamic_cast<const UserAuthenticateUsernamePasswordResponse*>(&response)) {
    auto record = std::make_shared<HavrelUsernamePasswordAuthData>();
    record->Username = username->Username;
    data = record;
  } else if (const auto* google = dynamic_cast<const UserAuthenticateGooglePlayResponse*>(&response)) {
    auto record = std::make_shared<HavrelGooglePlayAuthData>();
    record->GooglePlayUserId = google->GooglePlayUserId;
    data = record;
  } else if (const auto* center = dynamic_cast<const UserAuthenticateGameCenterResponse*>(&response)) {
    auto record = std::make_shared<HavrelGameCenterAuthData>();
    record->GameCenterId = center->GameCenterUserId;
    data = record;
  } else if (const auto* apple = dynamic_cast<const UserAuthenticateSIWAResponse*>(&response)) {
    auto record = std::make_shared<HavrelSIWAAuthData>();
    record->AppleUserId = apple->AppleUserId;
    // Kept because a later sign-in with the refresh token needs it together with the Apple user
    // id.
    record->RefreshToken = apple->AppleRefreshToken;
    data = record;
  } else {
    host::EngineLog::Error("[HavrelAuthenticationAPI]: Authentication completion not supported for " + ToString(type) +
                           "!");
    // With no record to store, the user is signed out, so credentials of an earlier sign-in do not
    // remain in use.
    Logout();
    return;
  }
  // Common to all responses, so it is set once after the branches.
  data->MasterAccountId = response.MasterAccountUserId;
  // The expiry is passed as Unix time in seconds.
  _credentials.SetAuthenticated(
      HavrelAuthenticationToken::FromUnixSeconds(response.SessionToken, response.SessionTokenExpirationTimeStamp),
      std::move(data));
}

}  // namespace fernwake::backend
