/*
 * Callers use SIWAPlatformManager, which hands each request unchanged to the one
 * ISIWAManagerImplementation it owns. The requests return nothing, so an outcome reaches the
 * caller only through one of the two callbacks passed in. The structs are plain data for those
 * callbacks, and their defaults stand until someone fills them. Asking IsCurrentPlatformSupported
 * first spares a caller a request that can only fail.
 */
#pragma once
// The platform-neutral entry to Sign in with Apple. This platform has no such sign-in: every
// request answers with the "not supported" error, never with success.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fernwake::backend {

// The two scopes are separate bits, so both together make 1 | 2 = 3. An enum class has no built-in
// | operator, so combining them takes casts through int32_t.
enum class EAuthScope : int32_t { Base = 0, FullName = 1, EmailAddress = 2 };
enum class ECredentialState : int32_t { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };
enum class EUserDetectionStatus : int32_t { Unsupported = 0, Unknown = 1, LikelyReal = 2 };
// The values 1000 to 1005 equal those of EAuthorizationError number for number, so a cast between
// the two enums keeps its meaning in that range. Invalid and CustomPluginError have no counterpart
// there. A change to one list has to be made in the other as well.
enum class EProblemCode : int32_t {
  Invalid = 0,
  CustomPluginError = -420,
  Unknown = 1000,
  Canceled = 1001,
  InvalidResponse = 1002,
  NotHandled = 1003,
  Failed = 1004,
  NotInteractive = 1005,
};
enum class EAuthorizationError : int32_t {
  Unknown = 1000,
  Canceled = 1001,
  InvalidResponse = 1002,
  NotHandled = 1003,
  Failed = 1004,
  NotInteractive = 1005,
};

// JSON members: "code", "localizedDescription".
struct NativeErrorData {
  EProblemCode ErrorCode = EProblemCode::Invalid;
  std::string ErrorMessage;
};
// JSON members: "namePrefix", "givenName", "middleName", "familyName", "nameSuffix", "nickname".
struct PersonNameComponentsRoot {
  std::string NamePrefix, GivenName, MiddleName, FamilyName, NameSuffix, Nickname;
};
// JSON member "phoneticRepresentation".
struct PersonNameComponents : PersonNameComponentsRoot {
  // The nested type is the root struct, not PersonNameComponents, because a struct cannot hold
  // itself by value; a phonetic name therefore has no phonetic form of its own.
  PersonNameComponentsRoot PhoneticRepresentation;
};
// JSON members: "identityToken", "authorizationCode" (Base64), "state", "user", "authorizedScopes",
// "fullName", "email", "realUserStatus".
struct AuthenticationResponse {
  std::vector<uint8_t> IdentityToken;
  std::vector<uint8_t> AuthorizationCode;
  std::string AppState;
  std::string UserId;
  std::vector<std::string> AuthorizedScopes;
  PersonNameComponents FullName;
  std::string Email;
  EUserDetectionStatus RealUserStatus = EUserDetectionStatus::Unsupported;
};
// JSON member "stateId".
struct CredentialStateResponse {
  // Starts at the zero value, Revoked, so a response that was not filled in does not read as an
  // authorized credential.
  ECredentialState State = ECredentialState::Revoked;
};
struct AuthRequestParameters {
  EAuthScope Scopes = EAuthScope::Base;
  std::string State;
  std::string Nonce;
};

using CredentialStateReceivedCallback = std::function<void(const CredentialStateResponse&)>;
using AuthenticationResponseReceivedDelegate = std::function<void(const AuthenticationResponse&)>;
using ErrorReceivedCallback = std::function<void(const NativeErrorData&)>;

class ISIWAManagerImplementation {
 public:
  // SIWAPlatformManager deletes its implementation through a pointer to this interface, which is
  // undefined behaviour without a virtual destructor.
  virtual ~ISIWAManagerImplementation() = default;
  virtual bool IsCurrentPlatformSupported() const = 0;
  virtual void GetNativeCredentialState(const std::string& forUserId, CredentialStateReceivedCallback onSuccess,
                                        ErrorReceivedCallback onError) = 0;
  virtual void PerformNewAuthentication(const AuthRequestParameters& parameters,
                                        AuthenticationResponseReceivedDelegate onSuccess,
                                        ErrorReceivedCallback onError) = 0;
};

class SIWAManagerUnsupportedPlatformImplementation final : public ISIWAManagerImplementation {
 public:
  static constexpr const char* NotSupportedMessage = "Sign In With Apple is not supported on the current platform.";

  bool IsCurrentPlatformSupported() const override { return false; }
  void GetNativeCredentialState(const std::string& forUserId, CredentialStateReceivedCallback onSuccess,
                                ErrorReceivedCallback onError) override;
  void PerformNewAuthentication(const AuthRequestParameters& parameters,
                                AuthenticationResponseReceivedDelegate onSuccess,
                                ErrorReceivedCallback onError) override;
};

class SIWAPlatformManager {
 public:
  // The choice of implementation is made here alone, and the forwarding methods use the pointer
  // without a null check, so a replacement must also be non-null.
  SIWAPlatformManager() : _implementation(std::make_unique<SIWAManagerUnsupportedPlatformImplementation>()) {}

  bool IsCurrentPlatformSupported() const { return _implementation->IsCurrentPlatformSupported(); }
  void GetNativeCredentialState(const std::string& forUserId, CredentialStateReceivedCallback onSuccess,
                                ErrorReceivedCallback onError) {
    // Forwards without asking whether the platform is supported; the refusal comes from the
    // implementation, by way of onError.
    _implementation->GetNativeCredentialState(forUserId, std::move(onSuccess), std::move(onError));
  }
  void PerformNewAuthentication(const AuthRequestParameters& parameters,
                                AuthenticationResponseReceivedDelegate onSuccess, ErrorReceivedCallback onError) {
    _implementation->PerformNewAuthentication(parameters, std::move(onSuccess), std::move(onError));
  }

 private:
  std::unique_ptr<ISIWAManagerImplementation> _implementation;
};

}  // namespace fernwake::backend
