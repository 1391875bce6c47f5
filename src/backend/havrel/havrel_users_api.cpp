/*
 * Sends the account requests through the web service and hands the answers to the caller's
 * callbacks. Most operations only pass their fields along, but a successful LinkAccount also
 * switches the held session and account id and announces the change before the caller hears of it.
 * The overloads with Deprecated records call the newer ones and copy each answer into the older
 * shape, so both forms behave alike towards the backend.
 */
#include "backend/havrel/havrel_users_api.h"

#include "backend/havrel/havrel_authentication.h"

namespace fernwake::backend {

// Nothing here is owned: the web service, the credentials and, when given, the authentication
// object must outlive this one.
HavrelUsersAPI::HavrelUsersAPI(HavrelWebservice& webservice, HavrelCredentialManager& credentials,
                               HavrelAuthenticationAPI* authentication)
    : _webservice(webservice), _credentials(credentials), _authentication(authentication) {}

void HavrelUsersAPI::GetActiveMasterAccountData(Success<GetMasterUserAccountResponse> onSuccess, Error onError) {
  _webservice.MakeAuthenticatedAPICall<GetMasterUserAccountResponse>("users/getCurrentMasterUser", std::move(onSuccess),
                                                                     std::move(onError));
}

// Only sends the request. The token and account id held in the credentials are not touched here,
// even when the deletion succeeds.
void HavrelUsersAPI::DeleteAccount(Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  _webservice.MakeAuthenticatedAPICall<HavrelBaseAPIResponse>("users/deleteAccount", std::move(onSuccess),
                                                              std::move(onError));
}

// Name and password go out exactly as given, so length checks and any hashing have to be done
// before this call.
void HavrelUsersAPI::RegisterAccountWithUsernamePassword(const std::string& username, const std::string& password,
                                                         Success<CreateAccountUsernamePasswordResponse> onSuccess,
                                                         Error onError) {
  StringMap fields;
  fields["username"] = username;
  fields["password"] = password;
  _webservice.MakeUnauthenticatedAPICall<CreateAccountUsernamePasswordResponse>(
      "users/createUserUsernamePassword", std::optional<StringMap>(fields), std::optional<StringMap>{},
      std::move(onSuccess), std::move(onError));
}

void HavrelUsersAPI::GetAccountLinkCode(Success<GetAccountLinkCodeResponse> onSuccess, Error onError) {
  _webservice.MakeAuthenticatedAPICall<GetAccountLinkCodeResponse>("users/getLinkCode", std::move(onSuccess),
                                                                   std::move(onError));
}

void HavrelUsersAPI::LinkAccount(const std::string& linkCode, Success<UserLinkAccountResponse> onSuccess,
                                 Error onError) {
  StringMap fields;
  fields["linkCode"] = linkCode;
  // The success handler captures `this`, so this object must still exist when the answer arrives.
  _webservice.MakeAuthenticatedAPICall<UserLinkAccountResponse>(
      "users/linkAccount", fields,
      [this, onSuccess = std::move(onSuccess)](const UserLinkAccountResponse& response) {
        // The order matters: token first, then account id, then the event, then the caller's
        // callback, so that listeners and the caller already find the new session in place.
        _credentials.SetToken(HavrelAuthenticationToken::FromUnixSeconds(response.SessionToken,
                                                                         response.SessionTokenExpirationTimeStamp));
        // The session now belongs to the account the answer names; keeping the old id would send
        // this account's saves under the other one.
        if (const auto& data = _credentials.CurrentAuthenticationData()) {
          // Without current authentication data there is no id to correct, but the new token has
          // been set all the same.
          data->MasterAccountId = response.MasterAccountData.UserId;
        }
        // The pointer is null when none was passed to the constructor; the link then still takes
        // effect, just without the event.
        if (_authentication) _authentication->FireAuthenticatingStateChangedEvent();
        if (onSuccess) onSuccess(response);
      },
      std::move(onError));
}

// Looks a code up without using it: unlike LinkAccount, it leaves the session and the account id
// as they are, whatever the answer says.
void HavrelUsersAPI::GetAccountLinkMetadata(const std::string& linkCode,
                                            Success<GetAccountLinkMetadataResponse> onSuccess, Error onError) {
  StringMap fields;
  fields["linkCode"] = linkCode;
  _webservice.MakeAuthenticatedAPICall<GetAccountLinkMetadataResponse>("users/getLinkCodeMetaData", fields,
                                                                       std::move(onSuccess), std::move(onError));
}

void HavrelUsersAPI::GetAccountLinkCode(Success<GetAccountLinkCodeResponseDeprecated> onSuccess, Error onError) {
  // Spelling out the Success type settles the choice on the newer overload; a call that resolved
  // to this one would recurse.
  GetAccountLinkCode(
      Success<GetAccountLinkCodeResponse>([onSuccess = std::move(onSuccess)](const GetAccountLinkCodeResponse& response) {
        // Only the fields copied here reach older callers, so a field added to the newer record
        // stays invisible to them until it is copied too.
        GetAccountLinkCodeResponseDeprecated older;
        older.ResponseCode = response.ResponseCode;
        older.ResponseMessage = response.ResponseMessage;
        older.LinkCode.Code = response.LinkCode.Code;
        older.LinkCode.ExpirationUTCSeconds = response.LinkCode.ExpirationUTCSeconds;
        // Calling an empty std::function throws, so a caller that passed no callback is skipped.
        if (onSuccess) onSuccess(older);
      }),
      std::move(onError));
}

void HavrelUsersAPI::LinkAccount(const std::string& linkCode, HavrelAuthenticationType,
                                 Success<UserLinkAccountResponse> onSuccess, Error onError) {
  // Since this goes through the newer form, the session switch and the change event happen here as
  // well.
  LinkAccount(linkCode, std::move(onSuccess), std::move(onError));
}

void HavrelUsersAPI::GetAccountLinkMetadata(const std::string& linkCode,
                                            Success<GetAccountLinkMetadataResponseDeprecated> onSuccess,
                                            Error onError) {
  GetAccountLinkMetadata(
      linkCode,
      Success<GetAccountLinkMetadataResponse>(
          [onSuccess = std::move(onSuccess)](const GetAccountLinkMetadataResponse& response) {
            GetAccountLinkMetadataResponseDeprecated older;
            older.ResponseCode = response.ResponseCode;
            older.ResponseMessage = response.ResponseMessage;
            older.LinkCode = response.LinkCode;
            // The two records spell this member differently, MetaData in the older and Metadata in
            // the newer, so the fields are copied one by one.
            older.AccountLinkMetaData.DisplayName = response.AccountLinkMetadata.DisplayName;
            older.AccountLinkMetaData.PlayerLevel = response.AccountLinkMetadata.PlayerLevel;
            if (onSuccess) onSuccess(older);
          }),
      std::move(onError));
}

}  // namespace fernwake::backend
