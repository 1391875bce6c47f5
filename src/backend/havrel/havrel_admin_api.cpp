/*
 * Sends administrator requests as small forms, each to its own route, and separately draws an
 * account's links as a DOT graph. The two halves share no state: a request method builds its form
 * and hands it to Call with the callbacks, while the drawing only reads the records it is given.
 * GetGraphVizUrl is the outer step of the drawing: GetGraphVizDot writes the text, with AppendAuth
 * adding the sign-in nodes, and the whole is then escaped for a query string. Backend text is
 * quoted for DOT first and percent-escaped last, and those two layers must stay in that order.
 */
#include "backend/havrel/havrel_admin_api.h"

#include "host/text/culture.h"

#ifndef FERNWAKE_GRAPHVIZ_EDITOR_URL
// Applies only when the build defines no macro of this name, so a build setting wins over it.
#define FERNWAKE_GRAPHVIZ_EDITOR_URL ""
#endif

namespace fernwake::backend {

std::string HavrelUserAdminUtils::GraphVizEditorUrl = FERNWAKE_GRAPHVIZ_EDITOR_URL;

namespace {

// Lets a request method list its fields inline as name and value pairs; they are set in the order
// written.
StringDictionaryBuilder Form(std::initializer_list<std::pair<const char*, std::string>> fields) {
  StringDictionaryBuilder form;
  for (const auto& [name, value] : fields) form.SetString(name, value);
  return form;
}

// The value needs its own quotes because it holds commas, which separate attributes in a DOT list.
constexpr const char* kFont = "fontname=\"Helvetica,Arial,sans-serif\"";

// A DOT quoted text: a quote or backslash from the backend must not end or change it.
std::string Quoted(std::string_view text) {
  // The text a"b becomes "a\"b", outer quotes included, so the result can stand directly as a DOT
  // id or attribute value.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Percent-escapes each byte outside the unreserved URL characters, so multi-byte UTF-8 text comes
// out as one %XX group per byte. A space (0x20) becomes %20 and a line feed (0x0A) becomes %0A.
std::string UrlEscaped(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned: where char is signed, a byte of 0x80 or more would be negative and index
  // outside the digit table below.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits come first, then the low four: for '"' (0x22) both digits are 2, giving
      // %22.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

// The base gets the common route prefix once, so the methods below pass Call just the operation's
// name.
HavrelUserAdminAPI::HavrelUserAdminAPI(HavrelWebservice& webservice) : HavrelRoutedAPI(webservice, "admin/users/") {}

// Granting and revoking send the same two fields and differ only in the operation name, as do the
// two cheater calls below; a change to the form belongs in both methods of a pair.
void HavrelUserAdminAPI::PostSetUserAdmin(const std::string& userId, const std::string& displayName,
                                          Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  Call("setUserAdmin", Form({{"userId", userId}, {"displayName", displayName}}), std::move(onSuccess),
       std::move(onError));
}

void HavrelUserAdminAPI::PostRevokeUserAdmin(const std::string& userId, const std::string& displayName,
                                             Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  Call("revokeUserAdmin", Form({{"userId", userId}, {"displayName", displayName}}), std::move(onSuccess),
       std::move(onError));
}

void HavrelUserAdminAPI::PostMarkUserAsCheater(const std::string& userId, const std::string& displayName,
                                               Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  Call("markUserAsCheater", Form({{"userId", userId}, {"displayName", displayName}}), std::move(onSuccess),
       std::move(onError));
}

void HavrelUserAdminAPI::PostUnmarkUserAsCheater(const std::string& userId, const std::string& displayName,
                                                 Success<HavrelBaseAPIResponse> onSuccess, Error onError) {
  Call("unmarkUserAsCheater", Form({{"userId", userId}, {"displayName", displayName}}), std::move(onSuccess),
       std::move(onError));
}

// A lookup sends a single field, named after the key it searches by. The answer type in the
// callback's signature selects the Call instance, so it decides how the answer is read.
void HavrelUserAdminAPI::PostGetUserMetadataById(const std::string& userId,
                                                 Success<GetMasterAccountMetadataResponse> onSuccess, Error onError) {
  Call("getUserMetadataById", Form({{"userId", userId}}), std::move(onSuccess), std::move(onError));
}

void HavrelUserAdminAPI::PostGetUserMetadataByUsername(const std::string& username,
                                                       Success<GetMasterAccountMetadataResponse> onSuccess,
                                                       Error onError) {
  Call("getUserMetadataByUsername", Form({{"username", username}}), std::move(onSuccess), std::move(onError));
}

void HavrelUserAdminAPI::PostGetUserMetadataByDisplayName(const std::string& displayName,
                                                          Success<GetMasterAccountMetadataResponse> onSuccess,
                                                          Error onError) {
  Call("getUserMetadataByDisplayName", Form({{"displayName", displayName}}), std::move(onSuccess), std::move(onError));
}

void HavrelUserAdminAPI::PostGetAllMasterAccountMetadatasById(const std::string& userId,
                                                              Success<GetMasterAccountsMetadataResponse> onSuccess,
                                                              Error onError) {
  Call("getAllMasterAccountMetadatasById", Form({{"userId", userId}}), std::move(onSuccess), std::move(onError));
}

void HavrelUserAdminAPI::PostGetAllMasterAccountMetadatasByUsername(const std::string& username,
                                                                    Success<GetMasterAccountMetadataResponse> onSuccess,
                                                                    Error onError) {
  Call("getAllMasterAccountMetadatasByUsername", Form({{"username", username}}), std::move(onSuccess),
       std::move(onError));
}

void HavrelUserAdminAPI::PostGetAllMasterAccountMetadatasByDisplayName(
    const std::string& displayName, Success<GetMasterAccountMetadataResponse> onSuccess, Error onError) {
  Call("getAllMasterAccountMetadatasByDisplayName", Form({{"displayName", displayName}}), std::move(onSuccess),
       std::move(onError));
}

// The null test must come first, since the id is read through the pointer. A link with an id and
// an UnlinkedAtTimestamp of 1700000000 is invalid normally but valid when the timestamp is
// ignored; a blank id fails either way.
bool HavrelUserAdminUtils::IsValid(const AccountLinkMetadata* link, bool ignoreUnlinkedTimestamp) {
  if (!link || host::Cultures::Trim(link->LinkedAccountId).empty()) return false;
  return ignoreUnlinkedTimestamp || link->UnlinkedAtTimestamp == 0;
}

// The result goes into the DOT text unquoted by the caller, so a value starting with '#' has to
// bring its own quotes. An id without a case gets black.
std::string HavrelUserAdminUtils::GetGameColor(const std::string& gameId) {
  if (gameId == "vrn5") return "red";
  if (gameId == "vrn6") return "blue";
  if (gameId == "tarn") return "green";
  if (gameId == "qolu") return "\"#FF00FF\"";
  if (gameId == "fern") return "\"#008b8b\"";
  return "black";
}

// For user u1 with Game Center this writes a node "auth-GC-u1" and a line from it to "u1". Kind
// and user id together keep the node names apart between accounts and between the kinds of one
// account.
void HavrelUserAdminUtils::AppendAuth(std::string& builder, const MasterAccountMetadata& account) {
  const std::pair<bool, const char*> kinds[] = {{account.HasUsernamePasswordAuth, "UserPass"},
                                                {account.HasGooglePlayAuth, "GPGS"},
                                                {account.HasGameCenterAuth, "GC"}};
  for (const auto& [has, label] : kinds) {
    if (!has) continue;
    // Joined first and quoted as a whole, so a quote inside the user id is escaped too.
    const std::string node = Quoted(std::string("auth-") + label + "-" + account.UserId);
    builder += node + " [label=" + Quoted(label) +
               ", shape=rectangle, fontsize=10, style=\"filled\", color=\"#F0F0F0\", fontcolor=\"#888888\"]\n";
    // The account's own node may not be described yet; DOT allows that, as the same quoted id
    // names the same node wherever it appears.
    builder += node + " -> " + Quoted(account.UserId) + " [arrowhead=none, style=\"filled,setlinewidth(1)\"]\n";
  }
}

// Writes the defaults, then for each account its sign-in nodes, its own node and an edge for each
// link whose target is among the given accounts. Links to accounts outside that set are left out,
// since there would be no described node to point at.
std::string HavrelUserAdminUtils::GetGraphVizDot(const MasterAccountMetadata& account,
                                                 const std::vector<MasterAccountMetadata>& relatedAccounts) {
  std::string dot = "digraph {\n";
  dot += std::string("graph [") + kFont + "]\n";
  dot += std::string("node [") + kFont + ", fontsize=20, style=\"filled,setlinewidth(2)\"]\n";
  dot += std::string("edge [") + kFont + ", fontsize=20, style=\"filled,setlinewidth(2)\"]\n";
  // Pointers into the caller's records, valid because neither argument changes during the call.
  // The requested account goes in last and is later recognised by its address.
  std::vector<const MasterAccountMetadata*> accounts;
  for (const auto& related : relatedAccounts) accounts.push_back(&related);
  accounts.push_back(&account);
  for (const MasterAccountMetadata* current : accounts) {
    AppendAuth(dot, *current);
    // The label's two lines are joined by DOT's own line break, outside the escaping.
    std::string label = Quoted(current->DisplayName);
    // Opens the closing quote of the name, then appends the id without its opening quote: Ann and
    // u1 give "Ann\nu1", where \n stays as two characters for DOT to read.
    label.pop_back();
    label += "\\n" + Quoted(current->UserId).substr(1);
    // Compared by address, not by user id, so only the requested record itself is yellow.
    dot += Quoted(current->UserId) + " [label=" + label +
           ", fillcolor=" + (current == &account ? "yellow" : "cyan") + "]\n";
    for (const auto& [gameId, link] : current->LinkedToAccounts) {
      // An ended link passes this test and is still drawn; only a missing link or blank id is
      // skipped.
      if (!link || host::Cultures::Trim(link->LinkedAccountId).empty()) continue;
      const MasterAccountMetadata* target = nullptr;
      for (const MasterAccountMetadata* candidate : accounts) {
        if (candidate->UserId == link->LinkedAccountId) {
          target = candidate;
          break;
        }
      }
      if (!target) continue;
      // True when the target lists this account among its incoming links for the same game,
      // meaning both sides agree on the link.
      bool returned = false;
      const auto back = target->LinkedFromAccounts.find(gameId);
      if (back != target->LinkedFromAccounts.end()) {
        for (const auto& from : back->second) {
          if (from.LinkedAccountId == current->UserId) returned = true;
        }
      }
      // The label's mark tells an ended link (nonzero timestamp) from one in force.
      const std::string mark = link->UnlinkedAtTimestamp != 0 ? "\xE2\x9C\x97" : "\xF0\x9F\x94\x97";
      // An arrow tail is drawn only with dir=both. A filled tail shows a link the target confirms,
      // a hollow one a link known from this side alone.
      dot += Quoted(current->UserId) + " -> " + Quoted(target->UserId) + " [label=" + Quoted(mark + gameId) +
             ", fontcolor=" + GetGameColor(gameId) + ", dir=both, arrowtail=" + (returned ? "inv" : "invempty") +
             "]\n";
    }
  }
  dot += "}";
  return dot;
}

std::string HavrelUserAdminUtils::GetGraphVizUrl(const MasterAccountMetadata& account,
                                                 const std::vector<MasterAccountMetadata>& relatedAccounts) {
  // The graph is full of quotes, spaces, line breaks and '#', which would break or cut off the
  // query unless escaped.
  return GraphVizEditorUrl + "?dot=" + UrlEscaped(GetGraphVizDot(account, relatedAccounts));
}

}  // namespace fernwake::backend
