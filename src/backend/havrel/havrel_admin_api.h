#pragma once
// The administrator operations of the backend (admin rights, cheater flags, account lookups) and
// a rendering of an account's links to other games as a graph for a web viewer. The game carries
// them but never calls them, and the backend instance does not create them.

#include <optional>
#include <string>
#include <vector>

#include "backend/havrel/havrel_social_apis.h"

namespace fernwake::backend {

class HavrelUserAdminAPI : public HavrelRoutedAPI {
 public:
  explicit HavrelUserAdminAPI(HavrelWebservice& webservice);

  void PostSetUserAdmin(const std::string& userId, const std::string& displayName,
                        Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  void PostRevokeUserAdmin(const std::string& userId, const std::string& displayName,
                           Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  void PostMarkUserAsCheater(const std::string& userId, const std::string& displayName,
                             Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  void PostUnmarkUserAsCheater(const std::string& userId, const std::string& displayName,
                               Success<HavrelBaseAPIResponse> onSuccess, Error onError);
  void PostGetUserMetadataById(const std::string& userId, Success<GetMasterAccountMetadataResponse> onSuccess,
                               Error onError);
  void PostGetUserMetadataByUsername(const std::string& username, Success<GetMasterAccountMetadataResponse> onSuccess,
                                     Error onError);
  void PostGetUserMetadataByDisplayName(const std::string& displayName,
                                        Success<GetMasterAccountMetadataResponse> onSuccess, Error onError);
  // Only the by-id lookup reads the answer with the related accounts.
  void PostGetAllMasterAccountMetadatasById(const std::string& userId,
                                            Success<GetMasterAccountsMetadataResponse> onSuccess, Error onError);
  void PostGetAllMasterAccountMetadatasByUsername(const std::string& username,
                                                  Success<GetMasterAccountMetadataResponse> onSuccess, Error onError);
  void PostGetAllMasterAccountMetadatasByDisplayName(const std::string& displayName,
                                                     Success<GetMasterAccountMetadataResponse> onSuccess,
                                                     Error onError);
};

class HavrelAdminAPI {
 public:
  explicit HavrelAdminAPI(HavrelWebservice& webservice) : _users(webservice) {}
  HavrelUserAdminAPI& Users() { return _users; }

 private:
  HavrelUserAdminAPI _users;
};

class HavrelUserAdminUtils {
 public:
  // The online graph editor's address, a setting of the build (its path ends in
  // "/graphviz-visual-editor/"); empty unless the build gives one.
  static std::string GraphVizEditorUrl;

  // False for no link or a blank linked id; else linked, or any link when the timestamp is ignored.
  static bool IsValid(const AccountLinkMetadata* link, bool ignoreUnlinkedTimestamp);
  // A DOT colour; the two hexadecimal ones come inside double quotes.
  static std::string GetGameColor(const std::string& gameId);
  // The account's sign-in kinds as small nodes tied to its node.
  static void AppendAuth(std::string& builder, const MasterAccountMetadata& account);
  // The editor's address with the DOT graph of the requested account and the related ones.
  static std::string GetGraphVizUrl(const MasterAccountMetadata& account,
                                    const std::vector<MasterAccountMetadata>& relatedAccounts);
  // The DOT text itself. Ids and labels come from the backend (display names), so `"` and `\` are
  // escaped inside their quotes.
  static std::string GetGraphVizDot(const MasterAccountMetadata& account,
                                    const std::vector<MasterAccountMetadata>& relatedAccounts);
};

}  // namespace fernwake::backend
