/*
 * Declares the sign-in machinery: a base class that runs one attempt at a time, a small subclass
 * per method that supplies route, kind and fields, and an API object that owns them all. Control
 * goes from a subclass's Authenticate into SendAuthenticationCall, out to the web service, and
 * back through the base's two response handlers. The running flag and the list of waiting callers
 * are the state these steps share. The API hears of results only through the events it subscribes
 * to, so an authenticator knows nothing of credentials.
 */
#pragma once
// Signing in to the backend: one authenticator per sign-in method posts its proof without a
// session; on success the API stores the session token and the sign-in's data in the credential
// manager. The API raises one state event whenever a sign-in starts or ends, and on every logout.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/havrel/havrel_records.h"
#include "backend/havrel/havrel_webservice.h"
#include "host/core/event.h"
#include "host/core/log.h"

namespace fernwake::backend {

// The member name of a sign-in kind ("UsernamePassword", …), or its number.
std::string ToString(HavrelAuthenticationType type);

// What is remembered after a user name sign-in. Here and in the records below the kind is fixed by
// the class, so it cannot disagree with the fields; the password itself is not kept.
class HavrelUsernamePasswordAuthData final : public HavrelAuthenticationDataBase {
 public:
  HavrelAuthenticationType AuthenticationType() const override { return HavrelAuthenticationType::UsernamePassword; }
  std::string Username;
};
class HavrelGooglePlayAuthData final : public HavrelAuthenticationDataBase {
 public:
  HavrelAuthenticationType AuthenticationType() const override { return HavrelAuthenticationType::GooglePlay; }
  std::string GooglePlayUserId;
};
class HavrelGameCenterAuthData final : public HavrelAuthenticationDataBase {
 public:
  HavrelAuthenticationType AuthenticationType() const override { return HavrelAuthenticationType::GameCenter; }
  std::string GameCenterId;
};
// Serves both Apple sign-ins, by identity token and by refresh token, as their responses have the
// same type.
class HavrelSIWAAuthData final : public HavrelAuthenticationDataBase {
 public:
  HavrelAuthenticationType AuthenticationType() const override { return HavrelAuthenticationType::SignInWithApple; }
  std::string AppleUserId;
  std::string RefreshToken;
};

// Runs the attempts of one sign-in method. At most one request is under way per object, and each
// caller who asks meanwhile shares its outcome.
class HavrelAuthenticatorBase {
 public:
  // Callers get the method's own response type along with the kind of sign-in.
  template <class T>
  using Success = std::function<void(const T&, HavrelAuthenticationType)>;
  using Error = HavrelWebservice::Error;
  using AuthenticationSuccessEventHandler = host::Delegate<void(const UserAuthenticateResponse&, HavrelAuthenticationType)>;
  using AuthenticatingStateChangedEventHandler = host::Delegate<void()>;

  explicit HavrelAuthenticatorBase(HavrelWebservice& webservice) : _webservice(webservice) {}
  // Virtual because the API destroys authenticators through pointers to this base.
  virtual ~HavrelAuthenticatorBase() = default;
  // Not copyable: a running request calls back through this object's address, and a copy would
  // carry the flag and the waiters without a request of its own.
  HavrelAuthenticatorBase(const HavrelAuthenticatorBase&) = delete;
  HavrelAuthenticatorBase& operator=(const HavrelAuthenticatorBase&) = delete;

  // The route the request is posted to, given in full because no prefix is added here.
  virtual std::string APIAuthRoute() const = 0;
  virtual HavrelAuthenticationType AuthenticationType() const = 0;
  bool IsAuthenticating() const { return _isAuthenticating; }

  // Raised only for an answer with code OK, and before the callers' own callbacks.
  host::Event<const UserAuthenticateResponse&, HavrelAuthenticationType> AuthenticationSuccessEvent;
  host::Event<> AuthenticatingStateChangedEvent;

 protected:
  // Sends the sign-in. While one runs, a further call sends nothing: its callbacks wait for the
  // running attempt's outcome, after a warning.
  template <class T>
  void SendAuthenticationCall(const StringMap& fields, Success<T> onSuccess, Error onError) {
    // Queued before the flag is tested, so the caller who starts the attempt and those who join it
    // are served from the same list.
    _waiters.push_back(Waiter{
        [onSuccess](const UserAuthenticateResponse& response, HavrelAuthenticationType type) {
          // The unchecked cast holds as long as every send call of one authenticator uses the same
          // T, since a joined caller receives the response of whoever started the attempt.
          if (onSuccess) onSuccess(static_cast<const T&>(response), type);
        },
        std::move(onError)});
    // The joining call's fields are dropped. Two calls with different passwords during one attempt
    // send only the first, and both callers get its result.
    if (_isAuthenticating) {
      host::EngineLog::Warning("[HavrelAuthenticatorBase]: Already authenticating!");
      return;
    }
    // Set before sending: a call that fails at once (no backend) must still end the attempt.
    SetIsAuthenticating(true);
    // Both lambdas hold a bare pointer to this object, so it must live until the answer has come.
    _webservice.MakeUnauthenticatedAPICall<T>(
        APIAuthRoute(), std::optional<StringMap>(fields), std::optional<StringMap>{},
        [this](const T& response) { OnAuthResponseInternal(response); },
        [this](const HavrelErrorResponse& error) { OnAuthErrorResponseInternal(error); });
  }

  void OnAuthResponseInternal(const UserAuthenticateResponse& response);
  void OnAuthErrorResponseInternal(const HavrelErrorResponse& error);
  // The kind comes from the subclass, so a listener on several authenticators can tell them apart.
  void FireAuthenticationSuccessEvent(const UserAuthenticateResponse& response) {
    AuthenticationSuccessEvent.Raise(response, AuthenticationType());
  }
  void FireAuthenticatingStateChangedEvent() { AuthenticatingStateChangedEvent.Raise(); }
  // Every change of the flag should pass through here, or listeners would miss it.
  void SetIsAuthenticating(bool value);

  HavrelWebservice& _webservice;

 private:
  // One caller's callbacks. The success function takes the base response, which lets a single list
  // serve every T; the cast back sits inside the stored lambda.
  struct Waiter {
    std::function<void(const UserAuthenticateResponse&, HavrelAuthenticationType)> onSuccess;
    Error onError;
  };
  // Filled by SendAuthenticationCall and emptied in one go by whichever handler ends the attempt.
  std::vector<Waiter> _waiters;
  bool _isAuthenticating = false;
};

// Signs in with a user name; this method has no option to register a missing account.
class HavrelUsernamePasswordAuthentication final : public HavrelAuthenticatorBase {
 public:
  using HavrelAuthenticatorBase::HavrelAuthenticatorBase;
  std::string APIAuthRoute() const override { return "auth/authenticateUsernamePassword"; }
  HavrelAuthenticationType AuthenticationType() const override { return HavrelAuthenticationType::UsernamePassword; }
  // The password field carries what the caller gives (the game sends a hash).
  void Authenticate(const std::string& username, const std::string& password,
                    Success<UserAuthenticateUsernamePasswordResponse> onSuccess, Error onError);
};

class HavrelGooglePlayAuthentication final : public HavrelAuthenticatorBase {
 public:
  using HavrelAuthenticatorBase::HavrelAuthenticatorBase;
  std::string APIAuthRoute() const override { return "auth/authenticateGooglePlay"; }
  HavrelAuthenticationType AuthenticationType() const override { return HavrelAuthenticationType::GooglePlay; }
  void Authenticate(const std::string& serverAuthCode, bool registerIfNotExist,
                    Success<UserAuthenticateGooglePlayResponse> onSuccess, Error onError);
};

class HavrelGameCenterAuthentication final : public HavrelAuthenticatorBase {
 public:
  // The bundle id belongs to the app and not to the player, so it is given once here instead of
  // with each sign-in.
  HavrelGameCenterAuthentication(HavrelWebservice& webservice, std::string iosBundleId)
      : HavrelAuthenticatorBase(webservice), _iosBundleId(std::move(iosBundleId)) {}
  std::string APIAuthRoute() const override { return "auth/authenticateGameCenter"; }
  HavrelAuthenticationType AuthenticationType() const override { return HavrelAuthenticationType::GameCenter; }
  void Authenticate(const std::string& displayName, const std::string& gameCenterId, const std::string& publicKeyUrl,
                    const std::string& signature, const std::string& salt, int64_t timestamp,
                    bool registerIfNotExist, Success<UserAuthenticateGameCenterResponse> onSuccess, Error onError);

 private:
  std::string _iosBundleId;
};

// The first-time Apple sign-in, with the proof from the device. It reports the same kind as the
// refresh-token class below, so the two can be told apart by class but not by AuthenticationType.
class HavrelSIWAIdentityTokenAuthentication final : public HavrelAuthenticatorBase {
 public:
  using HavrelAuthenticatorBase::HavrelAuthenticatorBase;
  std::string APIAuthRoute() const override { return "auth/authenticateSignInWithApple"; }
  HavrelAuthenticationType AuthenticationType() const override { return HavrelAuthenticationType::SignInWithApple; }
  void Authenticate(const std::string& identityToken, const std::string& authorizationCode,
                    const std::string& appleUserId, bool registerIfNotExist,
                    Success<UserAuthenticateSIWAResponse> onSuccess, Error onError);
};

// Renews an Apple sign-in from the stored RefreshToken and AppleUserId, using a route of its own.
class HavrelSIWARefreshTokenAuthentication final : public HavrelAuthenticatorBase {
 public:
  using HavrelAuthenticatorBase::HavrelAuthenticatorBase;
  std::string APIAuthRoute() const override { return "auth/reauthenticateSignInWithApple"; }
  HavrelAuthenticationType AuthenticationType() const override { return HavrelAuthenticationType::SignInWithApple; }
  void Authenticate(const std::string& refreshToken, const std::string& appleUserId,
                    Success<UserAuthenticateSIWAResponse> onSuccess, Error onError);
};

// Owns the authenticators and joins them to the credential manager, merging their state events
// into one.
class HavrelAuthenticationAPI {
 public:
  using AuthenticatingStateChangedEventHandler = host::Delegate<void()>;

  // Keeps references to the first two arguments, so both must outlive this object.
  HavrelAuthenticationAPI(HavrelCredentialManager& credentials, HavrelWebservice& webservice, std::string iosBundleId);
  ~HavrelAuthenticationAPI();
  HavrelAuthenticationAPI(const HavrelAuthenticationAPI&) = delete;
  HavrelAuthenticationAPI& operator=(const HavrelAuthenticationAPI&) = delete;

  // The first registered authenticator of kind T; none after Release.
  template <class T>
  T* GetAuthenticator() const {
    for (const auto& entry : _authenticators) {
      // Matches by class, which is why the two Apple authenticators can both be found. The pointer
      // stays owned by this object, so callers must not delete it.
      if (auto* found = dynamic_cast<T*>(entry.authenticator.get())) return found;
    }
    return nullptr;
  }
  bool IsAuthenticating() const;
  // Hands out a reference to the manager's pointer; a caller who needs the record beyond the next
  // sign-in or logout should copy the shared_ptr.
  const std::shared_ptr<HavrelAuthenticationDataBase>& CurrentAuthenticationData() const {
    return _credentials.CurrentAuthenticationData();
  }
  HavrelAuthenticationType CurrentAuthenticationType() const { return _credentials.CurrentAuthenticationType(); }

  // Signs out and raises the state event, also when nobody was signed in.
  void Logout();
  // Drops the authenticators; the credentials stay as they are.
  void Release() { ReleaseAuthenticators(); }
  void ReleaseAuthenticators();

  // Also raised when any one authenticator starts or stops, so listeners should ask
  // IsAuthenticating for the overall state.
  host::Event<> AuthenticatingStateChangedEvent;
  void FireAuthenticatingStateChangedEvent() { AuthenticatingStateChangedEvent.Raise(); }

 private:
  // An authenticator with the tokens of the two subscriptions made on it, which
  // ReleaseAuthenticators needs to undo them.
  struct Entry {
    std::unique_ptr<HavrelAuthenticatorBase> authenticator;
    uint64_t successToken = 0;
    uint64_t stateToken = 0;
  };
  void Register(std::unique_ptr<HavrelAuthenticatorBase> authenticator);
  void OnAuthenticationSuccess(const UserAuthenticateResponse& response, HavrelAuthenticationType type);

  HavrelCredentialManager& _credentials;
  HavrelWebservice& _webservice;
  std::string _iosBundleId;
  std::vector<Entry> _authenticators;
  // Authenticators taken out of use but kept alive for a request that may still answer; nothing
  // looks them up here.
  std::vector<std::unique_ptr<HavrelAuthenticatorBase>> _released;
};

}  // namespace fernwake::backend
