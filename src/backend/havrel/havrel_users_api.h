#pragma once
// The account operations: the signed-in player's master account, deleting it, registering a
// username account, and linking a second device through a short-lived link code.

#include <functional>
#include <string>

#include "backend/havrel/havrel_records.h"
#include "backend/havrel/havrel_webservice.h"

namespace fernwake::backend {

class HavrelAuthenticationAPI;

class HavrelUsersAPI {
 public:
  template <class T>
  using Success = std::function<void(const T&)>;
  using Error = HavrelWebservice::Error;

  // `authentication` hears of a link, which changes the signed-in account.
  HavrelUsersAPI(HavrelWebservice& webservice, HavrelCredentialManager& credentials,
                 HavrelAuthenticationAPI* authentication = nullptr);

  void GetActiveMasterAccountData(Success<GetMasterUserAccountResponse> onSuccess, Error onError);
  void DeleteAccount(Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  // Creates the account only; signing in is the username authenticator's. Sent without a session.
  void RegisterAccountWithUsernamePassword(const std::string& username, const std::string& password,
                                           Success<CreateAccountUsernamePasswordResponse> onSuccess, Error onError);
  void GetAccountLinkCode(Success<GetAccountLinkCodeResponse> onSuccess, Error onError);
  // On success the session becomes the answer's, and the signed-in account the one it names.
  void LinkAccount(const std::string& linkCode, Success<UserLinkAccountResponse> onSuccess, Error onError);
  void GetAccountLinkMetadata(const std::string& linkCode, Success<GetAccountLinkMetadataResponse> onSuccess,
                              Error onError);

  // Older forms, for earlier callers.
  void GetAccountLinkCode(Success<GetAccountLinkCodeResponseDeprecated> onSuccess, Error onError);
  // The sign-in kind is not used.
  void LinkAccount(const std::string& linkCode, HavrelAuthenticationType authenticationType,
                   Success<UserLinkAccountResponse> onSuccess, Error onError);
  void GetAccountLinkMetadata(const std::string& linkCode, Success<GetAccountLinkMetadataResponseDeprecated> onSuccess,
                              Error onError);

 private:
  HavrelWebservice& _webservice;
  HavrelCredentialManager& _credentials;
  HavrelAuthenticationAPI* _authentication;
};

}  // namespace fernwake::backend
