/*
 * Serves an account backend and a game API over HTTP, with the accounts, sessions, link codes,
 * cloud saves and installs kept in SQLite. ParseHavrelOption fills the options, and
 * AddHavrelRoutes moves them into one State which the handlers share. A backend request is split
 * into ordered fields, logged, offered to Scripted, and reaches HandleBackend only when no script
 * answered. Handlers hold the store's lock around their queries, and the clock's lock may be taken
 * inside it, so code holding the clock's lock must not go on to take the store's.
 */
#include "havrel_routes.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backend/havrel/havrel_json_reader.h"
#include "backend/havrel/havrel_records.h"
#include "foundation/text/json_tool.h"
#include "foundation/text/json_value.h"

namespace standin {

namespace {

using fernwake::foundation::JsonObject;
using fernwake::foundation::JsonTool;
using fernwake::foundation::JsonValue;

// The codes this stand-in answers with (the numbers travel on the wire).
constexpr int kOK = 1, kUnauthorized = 2, kAccountExists = 3, kAccountNotFound = 4, kInvalidCredential = 5,
              kCloudStorageNotFound = 6, kBadRequest = 8, kLinkCodeInvalidOrExpired = 11,
              kLinkingSameAccountBlocked = 14;

// Form fields whose values are never printed.
bool IsSecretField(const std::string& name) {
  // The match is exact and case-sensitive. Both LogRequest and RequestLine ask here, so a new
  // field with a secret value has to be added to this list to stay out of the console and the
  // request pages.
  for (const char* secret : {"password", "serverAuthCode", "signature", "salt", "identityToken", "authorizationCode",
                             "refreshToken", "linkCode", "userKey", "saveGameBlob", "visitingDataBlob"}) {
    if (name == secret) return true;
  }
  return false;
}

// Owns one SQLite connection that the handlers share. Query and LastId do not lock: the caller
// holds the mutex over its whole run of statements, so that a lookup and the insert that depends
// on it cannot be split by another request.
class Store {
 public:
  bool Open(const std::string& path, std::string& error) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
      // SQLite usually gives a handle even when opening fails, and the message is read from it;
      // the handle is null only when it could not be allocated. The destructor closes it in the
      // failed case too.
      error = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return false;
    }
    // A statement that finds the file locked by another connection retries for up to five seconds
    // before it fails.
    sqlite3_busy_timeout(db_, 5000);
    // An existing file keeps its tables and rows. That also means a column changed here does not
    // reach a file that already has the table.
    for (const char* sql : {
             "CREATE TABLE IF NOT EXISTS havrel_accounts (id TEXT PRIMARY KEY, display_name TEXT NOT NULL,"
             " created INTEGER NOT NULL, deleted INTEGER NOT NULL DEFAULT 0)",
             // The password's hash as the client sent it; the client never sends the password.
             "CREATE TABLE IF NOT EXISTS havrel_username_credentials (username TEXT PRIMARY KEY,"
             " password_hash TEXT NOT NULL, account_id TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS havrel_platform_identities (kind TEXT NOT NULL, identity TEXT NOT NULL,"
             " account_id TEXT NOT NULL, PRIMARY KEY (kind, identity))",
             "CREATE TABLE IF NOT EXISTS havrel_tokens (token TEXT PRIMARY KEY, account_id TEXT NOT NULL,"
             " expires INTEGER NOT NULL)",
             "CREATE TABLE IF NOT EXISTS havrel_link_codes (code TEXT PRIMARY KEY, account_id TEXT NOT NULL,"
             " expires INTEGER NOT NULL)",
             "CREATE TABLE IF NOT EXISTS game_api_installs (user_id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " user_key TEXT NOT NULL, uid TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS havrel_cloud_saves (account_id TEXT PRIMARY KEY, data TEXT NOT NULL)",
         }) {
      char* message = nullptr;
      if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text belongs to SQLite, so it is copied into error before it is freed. Freeing null
        // is allowed.
        error = message ? message : "cannot create a table";
        sqlite3_free(message);
        return false;
      }
    }
    return true;
  }
  ~Store() {
    if (db_) sqlite3_close(db_);
  }

  using Row = std::vector<std::string>;
  // Runs one statement with text parameters; the rows it gives.
  std::vector<Row> Query(const std::string& sql, const std::vector<std::string>& params = {}) {
    std::vector<Row> rows;
    sqlite3_stmt* statement = nullptr;
    // A statement that does not compile is reported on stderr and gives no rows, which callers see
    // the same way as a query that matched nothing.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "backend-standin: %s\n", sqlite3_errmsg(db_));
      return rows;
    }
    for (size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1, so params[0] binds to the first "?". SQLITE_TRANSIENT
      // makes SQLite take its own copy, and the length -1 means the text ends at its first null
      // byte.
      sqlite3_bind_text(statement, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    // An INSERT, UPDATE or DELETE does its work in the first step and returns no row, so the same
    // loop runs those statements as well.
    while (sqlite3_step(statement) == SQLITE_ROW) {
      Row row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        // The column's pointer is valid only until the next step, hence the copy. A NULL column
        // becomes an empty string.
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
  }
  // The id belongs to the connection's latest insert, so it must be read before the store's lock
  // is released.
  long long LastId() { return sqlite3_last_insert_rowid(db_); }

  // Public, so that a handler can hold it across several queries. It is not recursive: helpers
  // that run under HandleBackend, such as Session and NewAccount, must not lock it again.
  std::mutex lock;

 private:
  sqlite3* db_ = nullptr;
};

// One instance serves all the routes. Each handler that needs it captures a shared_ptr to it, so
// it lives as long as the server keeps those handlers.
struct State {
  Store store;
  // Not changed once the routes are registered, except for clockSeconds, which the clock route
  // sets under clockLock.
  HavrelOptions options;
  // Every account-backend request as GET /standin/backend-requests shows it.
  std::mutex logLock;
  // Guarded by logLock, as is gameApiLog. Lines are only appended, so they stand in the order the
  // requests were logged.
  std::vector<std::string> requestLog;
  // Every game-API request as GET /standin/game-api-requests shows it.
  std::vector<std::string> gameApiLog;
  // Guards both options.clockSeconds and the random generator. Now and RandomText take it
  // themselves, so neither may be called with it held.
  std::mutex clockLock;
  std::mt19937_64 random{std::random_device{}()};
  // Called by a stalled script; the request's 503 is sent only after this returns.
  std::function<void()> waitUntilStopping;

  long long Now() {
    std::lock_guard guard(clockLock);
    // A set clock stands still until it is set again, so expiry times can be tested without
    // waiting. Otherwise the system's Unix seconds are used.
    if (options.clockSeconds) return *options.clockSeconds;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  std::string RandomText(size_t length, const char* alphabet) {
    std::lock_guard guard(clockLock);
    const std::string letters(alphabet);
    std::string out;
    // The alphabet must not be empty, since its length is the divisor.
    for (size_t i = 0; i < length; ++i) out += letters[random() % letters.size()];
    return out;
  }
};

// A record that cannot be encoded becomes an empty object, so the response body is still valid
// JSON.
std::string Json(const JsonObject& object) { return JsonTool::Encode(JsonValue(object)).value_or("{}"); }

void Refuse(httplib::Response& res, int code, const std::string& message) {
  JsonObject error;
  error["ErrorCode"] = code;
  error["ErrorMessage"] = message;
  // Every refusal made here has this one HTTP status; the reason is in ErrorCode. Scripted
  // refusals answer 503 instead, so the two can be told apart.
  res.status = 418;
  res.set_content(Json(error), "application/json");
}

void Answer(httplib::Response& res, JsonObject record, const std::string& message = "") {
  JsonObject full;
  full["ResponseCode"] = kOK;
  full["ResponseMessage"] = message;
  // The record goes in last, so a member of the same name in it replaces the standard code or
  // message.
  for (auto& [key, value] : record) full[key] = value;
  res.status = 200;
  res.set_content(Json(full), "application/json");
}

// Prints route, the form's fields in order (secret values hidden) and the header names.
void LogRequest(const std::string& route, const httplib::Request& req, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string line = "backend: " + route + " fields:";
  for (const auto& [name, value] : fields) {
    line += " " + name + "=" + (IsSecretField(name) ? std::string("(hidden)") : value);
  }
  line += " headers:";
  // Only header names are printed, because the values include the API key and the Bearer token.
  for (const auto& [name, value] : req.headers) line += " " + name;
  std::printf("%s\n", line.c_str());
  // Flushed at once, so that a process reading the output through a pipe sees the line while the
  // server is still running.
  std::fflush(stdout);
}

// Every byte but the unreserved ones as %XX, so that a line holds no tab, "&", "=" or line break.
std::string Percent(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The byte has to be unsigned: one above 127 in a signed char would be negative and index
  // outside hex.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits come first, then the low four: "&" is 0x26 and becomes "%26", a tab
      // becomes "%09".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The form's fields in the order they were sent.
std::vector<std::pair<std::string, std::string>> Fields(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('&', start);
    // The last field has no "&" after it and runs to the end of the body. A trailing "&" adds no
    // field, because start then equals the body's size and the loop ends.
    if (end == std::string::npos) end = body.size();
    const std::string piece = body.substr(start, end - start);
    const size_t equals = piece.find('=');
    // Only the first "=" splits, so a Base64 value keeps its padding, and a piece without one is a
    // name with an empty value: "a=1&b" gives a with "1" and b with "". Decoding comes after
    // splitting, so an encoded "&" stays inside its value. The flag turns "+" into a space.
    fields.emplace_back(httplib::detail::decode_url(piece.substr(0, equals), true),
                        equals == std::string::npos ? std::string()
                                                    : httplib::detail::decode_url(piece.substr(equals + 1), true));
    start = end + 1;
  }
  return fields;
}
// For handlers whose body the library has already read; the backend route collects its own body
// and calls the other overload.
std::vector<std::pair<std::string, std::string>> Fields(const httplib::Request& req) { return Fields(req.body); }

// The route or script, a tab, and the fields form-encoded in order (secret values hidden).
std::string RequestLine(const std::string& name, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string line = name + "\t";
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += "&";
    // The placeholder is encoded like any value: uid "a b" and some userKey give
    // "uid=a%20b&userKey=%28hidden%29".
    line += Percent(fields[i].first) + "=" +
            Percent(IsSecretField(fields[i].first) ? std::string("(hidden)") : fields[i].second);
  }
  return line;
}

// The first field of that name wins when it is repeated. A missing field and an empty one both
// give an empty string, so callers cannot tell them apart.
std::string Field(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& name) {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  return {};
}

// An unknown id still gives a record, with an empty name and a creation time of 0. The deleted
// flag is not looked at.
JsonObject AccountRecord(Store& store, const std::string& id) {
  JsonObject data;
  auto rows = store.Query("SELECT display_name, created FROM havrel_accounts WHERE id = ?", {id});
  data["UserId"] = id;
  data["DisplayName"] = rows.empty() ? "" : rows[0][0];
  // Query returns every column as text, so numbers are converted back here.
  data["CreationTimeStamp"] = rows.empty() ? 0LL : std::atoll(rows[0][1].c_str());
  data["MarkedAsCheater"] = false;
  return data;
}

// Creates only the account's row. The caller, which holds the store's lock, then ties a username
// or a platform identity to the returned id.
std::string NewAccount(State& state, const std::string& displayName) {
  const std::string id = "acc-" + state.RandomText(12, "0123456789abcdef");
  state.store.Query("INSERT INTO havrel_accounts (id, display_name, created) VALUES (?, ?, ?)",
                    {id, displayName, std::to_string(state.Now())});
  return id;
}

// A sign-in answer: a new session for the account.
JsonObject Session(State& state, const std::string& account) {
  const std::string token = state.RandomText(32, "0123456789abcdefghijklmnopqrstuvwxyz");
  // Both parts are in seconds: at 1000 with a lifetime of 3600 the token expires at 4600, and
  // BearerAccount accepts it up to 4599. Earlier sessions of the account stay valid.
  const long long expires = state.Now() + state.options.tokenLifetime;
  state.store.Query("INSERT INTO havrel_tokens (token, account_id, expires) VALUES (?, ?, ?)",
                    {token, account, std::to_string(expires)});
  JsonObject record;
  record["MasterAccountUserId"] = account;
  record["SessionToken"] = token;
  record["SessionTokenExpirationTimeStamp"] = expires;
  record["MasterAccountData"] = AccountRecord(state.store, account);
  return record;
}

// The account of a valid Bearer session, or none.
std::optional<std::string> BearerAccount(State& state, const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  // True unless the header starts with the prefix, since the search may match only at position 0.
  // The comparison is case-sensitive.
  if (header.rfind(prefix, 0) != 0) return std::nullopt;
  // The time is bound as text, but the column's INTEGER affinity makes SQLite compare it as a
  // number. The join turns down a deleted account even where a token row for it exists.
  auto rows = state.store.Query(
      "SELECT t.account_id FROM havrel_tokens t JOIN havrel_accounts a ON a.id = t.account_id"
      " WHERE t.token = ? AND t.expires > ? AND a.deleted = 0",
      {header.substr(prefix.size()), std::to_string(state.Now())});
  if (rows.empty()) return std::nullopt;
  return rows[0][0];
}

// A platform sign-in: the identity's account, created when asked to.
void PlatformSignIn(State& state, httplib::Response& res, const std::string& kind, const std::string& identity,
                    bool registerIfNotExist, const std::string& idMember) {
  // The kind is part of the key, so the same identity text from two platforms leads to two
  // accounts.
  auto rows = state.store.Query(
      "SELECT account_id FROM havrel_platform_identities WHERE kind = ? AND identity = ?", {kind, identity});
  std::string account;
  if (!rows.empty()) {
    // A known identity signs in whether or not registration was asked for.
    account = rows[0][0];
  } else if (registerIfNotExist && !identity.empty()) {
    // An empty identity is never registered; otherwise every sign-in lacking the field would end
    // up in one shared account. The account starts without a display name.
    account = NewAccount(state, "");
    state.store.Query("INSERT INTO havrel_platform_identities (kind, identity, account_id) VALUES (?, ?, ?)",
                      {kind, identity, account});
  } else {
    Refuse(res, kAccountNotFound, "No account for this identity.");
    return;
  }
  JsonObject record = Session(state, account);
  // The identity is echoed under the member name that belongs to the platform, such as
  // GameCenterUserId.
  record[idMember] = identity;
  Answer(res, std::move(record), "Authenticated.");
}

// Checks the caller first, then picks the route. Each path through it sets the response exactly
// once, by Refuse or Answer.
void HandleBackend(State& state, const std::string& route, const httplib::Request& req, httplib::Response& res,
                   const std::vector<std::pair<std::string, std::string>>& fields) {
  Store& store = state.store;
  // Held for the whole request, so two sign-ups with one username cannot both pass the check. The
  // helpers called below rely on it.
  std::lock_guard guard(store.lock);
  // These routes are used before a session exists, so they are admitted by the API key. All others
  // need a Bearer session.
  const bool unauthenticated = route.rfind("auth/", 0) == 0 || route == "users/createUserUsernamePassword";
  std::optional<std::string> caller;
  if (unauthenticated) {
    if (req.get_header_value("AuthAPIKey") != state.options.apiKey) {
      Refuse(res, kUnauthorized, "Wrong API key.");
      return;
    }
  } else {
    // Past this branch caller is set for every session route, which is why those routes
    // dereference it unchecked. It stays empty on the API key routes, which must not use it.
    caller = BearerAccount(state, req);
    if (!caller) {
      Refuse(res, kUnauthorized, "The session is missing or has expired.");
      return;
    }
  }
  // Only the exact text "True" counts; "true" or "1" means no registration.
  auto registerFlag = [&] { return Field(fields, "registerIfNotExist") == "True"; };

  if (route == "users/createUserUsernamePassword") {
    const std::string username = Field(fields, "username");
    if (!store.Query("SELECT 1 FROM havrel_username_credentials WHERE username = ?", {username}).empty()) {
      Refuse(res, kAccountExists, "The username is taken.");
      return;
    }
    // The account comes first because the credential's row needs its id. The answer carries no
    // session, so the client signs in separately.
    const std::string account = NewAccount(state, username);
    store.Query("INSERT INTO havrel_username_credentials (username, password_hash, account_id) VALUES (?, ?, ?)",
                {username, Field(fields, "password"), account});
    Answer(res, {}, "Account created.");
  } else if (route == "auth/authenticateUsernamePassword") {
    auto rows = store.Query("SELECT password_hash, account_id FROM havrel_username_credentials WHERE username = ?",
                            {Field(fields, "username")});
    if (rows.empty()) {
      Refuse(res, kAccountNotFound, "No such account.");
    } else if (rows[0][0] != Field(fields, "password")) {
      Refuse(res, kInvalidCredential, "Wrong password.");
    } else {
      JsonObject record = Session(state, rows[0][1]);
      record["Username"] = Field(fields, "username");
      Answer(res, std::move(record), "Authenticated.");
    }
  } else if (route == "auth/authenticateGooglePlay") {
    PlatformSignIn(state, res, "GooglePlay", Field(fields, "serverAuthCode"), registerFlag(), "GooglePlayUserId");
  } else if (route == "auth/authenticateGameCenter") {
    PlatformSignIn(state, res, "GameCenter", Field(fields, "playerid"), registerFlag(), "GameCenterUserId");
  } else if (route == "auth/authenticateSignInWithApple") {
    PlatformSignIn(state, res, "SignInWithApple", Field(fields, "appleUserId"), registerFlag(), "AppleUserId");
  } else if (route == "users/getCurrentMasterUser") {
    JsonObject record;
    record["MasterAccountData"] = AccountRecord(store, *caller);
    Answer(res, std::move(record));
  } else if (route == "users/deleteAccount") {
    // The row stays and is only flagged. Its sessions are removed with it, so the token used for
    // this very request is refused from the next one on.
    store.Query("UPDATE havrel_accounts SET deleted = 1 WHERE id = ?", {*caller});
    store.Query("DELETE FROM havrel_tokens WHERE account_id = ?", {*caller});
    Answer(res, {}, "Account deleted.");
  } else if (route == "users/getLinkCode") {
    // The alphabet has 32 characters and leaves out I, O, 0 and 1, which are easily mistaken for
    // one another when a code is typed in.
    const std::string code = state.RandomText(6, "ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    const long long expires = state.Now() + state.options.linkCodeLifetime;
    store.Query("INSERT INTO havrel_link_codes (code, account_id, expires) VALUES (?, ?, ?)",
                {code, *caller, std::to_string(expires)});
    JsonObject link;
    link["Code"] = code;
    link["ExpirationUTCSeconds"] = expires;
    JsonObject record;
    record["LinkCode"] = link;
    Answer(res, std::move(record));
  } else if (route == "users/getLinkCodeMetaData" || route == "users/linkAccount") {
    const std::string code = Field(fields, "linkCode");
    // Looking up a code's metadata and linking with it share this check, so both refuse an unknown
    // or expired code in the same way.
    auto rows = store.Query("SELECT account_id FROM havrel_link_codes WHERE code = ? AND expires > ?",
                            {code, std::to_string(state.Now())});
    if (rows.empty()) {
      Refuse(res, kLinkCodeInvalidOrExpired, "The link code is invalid or has expired.");
      return;
    }
    const std::string issuer = rows[0][0];
    // Reading the metadata does not use the code up, so the client can show whose account it is
    // and then link with the same code.
    if (route == "users/getLinkCodeMetaData") {
      JsonObject metadata;
      metadata["DisplayName"] = AccountRecord(store, issuer)["DisplayName"];
      metadata["PlayerLevel"] = 0;
      JsonObject record;
      record["LinkCode"] = code;
      record["AccountLinkMetadata"] = metadata;
      Answer(res, std::move(record));
      return;
    }
    // Checked before the code is deleted, so a caller who enters their own code leaves it usable
    // for another device.
    if (issuer == *caller) {
      Refuse(res, kLinkingSameAccountBlocked, "An account cannot be linked to itself.");
      return;
    }
    // A code links once: it is removed before the session is made.
    store.Query("DELETE FROM havrel_link_codes WHERE code = ?", {code});
    // The new session is for the account that issued the code, not for the caller. The caller's
    // own account and session are left as they were.
    JsonObject session = Session(state, issuer);
    JsonObject record;
    record["SessionToken"] = session["SessionToken"];
    record["SessionTokenExpirationTimeStamp"] = session["SessionTokenExpirationTimeStamp"];
    record["MasterAccountData"] = session["MasterAccountData"];
    Answer(res, std::move(record), "Linked.");
  } else if (route == "cloudsaving/v2/updateCloudSave") {
    // Every field is kept; the account is the session's, never one the form names.
    fernwake::persistence::HavrelCloudSaveData data;
    data.GameId = "fern";
    data.OwnerMasterAccountId = *caller;
    auto names = store.Query("SELECT display_name FROM havrel_accounts WHERE id = ?", {*caller});
    data.DisplayName = names.empty() ? std::string() : names[0][0];
    data.GamePayloadBase64 = Field(fields, "saveGameBlob");
    data.GameVersion = Field(fields, "gameVersion");
    data.SaveStateGuid = Field(fields, "saveStateGuid");
    data.SaveGuid = Field(fields, "saveGuid");
    data.LastPushedDeviceId = Field(fields, "deviceId");
    // The pull names no device, so the last pushed state is the one every device compares with.
    data.DeviceLastPushedSaveStateGuid = data.SaveStateGuid;
    char* end = nullptr;
    const std::string millis = Field(fields, "pushedMillis");
    // The end pointer shows where parsing stopped: "12x" leaves it at "x". It points into millis,
    // so that string has to outlive the check below.
    data.PushedTimeStampMillis = std::strtoll(millis.c_str(), &end, 10);
    const std::string level = Field(fields, "playerLevel");
    char* levelEnd = nullptr;
    data.PlayerLevel = static_cast<int32_t>(std::strtol(level.c_str(), &levelEnd, 10));
    // An empty number leaves the end pointer on the terminator just as a good one does, so
    // emptiness is tested separately. Nothing has been stored yet when this refuses.
    if (millis.empty() || *end != '\0' || level.empty() || *levelEnd != '\0' || data.GamePayloadBase64.empty()) {
      Refuse(res, kBadRequest, "The cloud save's fields are incomplete.");
      return;
    }
    // The account is the primary key, so each push replaces the previous save as a whole.
    store.Query("INSERT OR REPLACE INTO havrel_cloud_saves (account_id, data) VALUES (?, ?)",
                {*caller, Json(fernwake::backend::WriteRecord(data))});
    Answer(res, {}, "Cloud save updated.");
  } else if (route == "cloudsaving/v2/getCloudSave") {
    auto rows = store.Query("SELECT data FROM havrel_cloud_saves WHERE account_id = ?", {*caller});
    std::string error;
    std::optional<JsonValue> stored;
    // The stored text is parsed again so that it goes into the answer as a JSON object and not as
    // a quoted string.
    if (!rows.empty()) stored = fernwake::backend::ReadAnswerJson(rows[0][0], error);
    // No row, text that does not parse and JSON that is not an object all get the same answer.
    if (!stored || !stored->Get<JsonObject>()) {
      Refuse(res, kCloudStorageNotFound, "The account has no cloud save.");
      return;
    }
    JsonObject record;
    record["CloudSaveData"] = *stored;
    Answer(res, std::move(record));
  } else {
    // Any other route succeeds with an empty record once the session is valid.
    Answer(res, {});
  }
}

// What a test scripted for the route; true when it answered.
bool Scripted(State& state, const std::string& route, httplib::Response& res) {
  const auto found = state.options.scripts.find(route);
  if (found == state.options.scripts.end()) return false;
  const HavrelScript& script = found->second;
  // When several behaviours are set for one route, stalling wins over refusing, and refusing wins
  // over a scripted body.
  if (script.stall) {
    state.waitUntilStopping();
    res.status = 503;
    return true;
  }
  if (script.refuse) {
    res.status = 503;
    return true;
  }
  // Returning false passes the request on to the real handler.
  if (!script.body && !script.trickle) return false;
  JsonObject fallback;
  fallback["ResponseCode"] = kOK;
  // A trickled route without a scripted body sends a plain success record. The text is shared
  // because the content provider below runs after this function has returned.
  auto body = std::make_shared<std::string>(script.body.value_or(Json(fallback)));
  res.status = script.status;
  if (!script.trickle) {
    res.set_content(*body, "application/json");
    return true;
  }
  res.set_content_provider(body->size(), "application/json",
                           [body](size_t offset, size_t length, httplib::DataSink& sink) {
                             std::this_thread::sleep_for(std::chrono::milliseconds(20));
                             // Sends at most 16 bytes after each 20 ms pause: a 100-byte body goes
                             // out as six pieces of 16 and one of 4, taking at least 140 ms.
                             const size_t piece = std::min<size_t>({length, 16, body->size() - offset});
                             return sink.write(body->data() + offset, piece);
                           });
  return true;
}

}  // namespace

// The names must match the branches of ParseHavrelOption; an option added to one has to be added
// to the other.
bool IsHavrelOption(const std::string& option) {
  return option == "--backend-script" || option == "--backend-stall" || option == "--backend-refuse" ||
         option == "--backend-trickle" || option == "--backend-clock" || option == "--backend-api-key" ||
         option == "--userprops-line";
}

bool ParseHavrelOption(const std::string& option, const std::string& value, HavrelOptions& options,
                       std::string& error) {
  if (value.empty()) {
    error = option + " needs a value";
    return false;
  }
  if (option == "--backend-script") {
    // The route ends at the first "=" and the status at the first ":" after it, so the body may
    // contain both: "a/b=200:x=1:2" gives route "a/b", status 200 and body "x=1:2".
    const size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0) {
      error = "--backend-script needs ROUTE=STATUS[:BODY]";
      return false;
    }
    const std::string rest = value.substr(equals + 1);
    const size_t colon = rest.find(':');
    char* end = nullptr;
    const std::string statusText = rest.substr(0, colon);
    const long status = std::strtol(statusText.c_str(), &end, 10);
    // The whole status text has to be a number from 100 to 599; "200x" and an empty status are
    // refused.
    if (statusText.empty() || *end != '\0' || status < 100 || status > 599) {
      error = "--backend-script needs an HTTP status";
      return false;
    }
    // Finds the route's entry or creates it, so several options for one route add up, for example
    // a scripted body that is also trickled.
    HavrelScript& script = options.scripts[value.substr(0, equals)];
    script.status = static_cast<int>(status);
    // Without a colon the body is set but empty, so the route still answers from the script rather
    // than from its real handler.
    script.body = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
  } else if (option == "--backend-stall") {
    options.scripts[value].stall = true;
  } else if (option == "--backend-refuse") {
    options.scripts[value].refuse = true;
  } else if (option == "--backend-trickle") {
    options.scripts[value].trickle = true;
  } else if (option == "--backend-clock") {
    char* end = nullptr;
    const long long seconds = std::strtoll(value.c_str(), &end, 10);
    // An empty value was turned away at the top, so only trailing characters need checking.
    if (*end != '\0') {
      error = "--backend-clock needs Unix seconds";
      return false;
    }
    options.clockSeconds = seconds;
  } else if (option == "--backend-api-key") {
    options.apiKey = value;
  } else if (option == "--userprops-line") {
    // A line break is refused because the text is sent as one line of the userprops answer, where
    // it would begin another property.
    if (value.find('=') == std::string::npos || value.find('\n') != std::string::npos) {
      error = "--userprops-line needs KEY=VALUE";
      return false;
    }
    options.propertyLines += value + "\n";
  } else {
    error = "unknown option " + option;
    return false;
  }
  return true;
}

bool AddHavrelRoutes(httplib::Server& server, const std::string& path, HavrelOptions options,
                     std::function<void()> waitUntilStopping, std::string& error) {
  auto state = std::make_shared<State>();
  // Opened before any route is added, so on failure the server is left unchanged and error holds
  // SQLite's message.
  if (!state->store.Open(path, error)) return false;
  state->options = std::move(options);
  state->waitUntilStopping = std::move(waitUntilStopping);

  // The body is read here rather than by the library, whose form reader refuses forms above 8 KiB
  // (a whole game's cloud save is far more); the server's 64 MiB cap still holds.
  server.Post(R"(/api/fern/([A-Za-z0-9]+(?:/[A-Za-z0-9]+)+))", [state](const httplib::Request& req, httplib::Response& res,
                                                                   const httplib::ContentReader& content) {
    std::string body;
    // The library hands the body over in pieces; returning true asks for the next one.
    content([&body](const char* data, size_t length) {
      body.append(data, length);
      return true;
    });
    // The captured part after the prefix: "/api/fern/users/linkAccount" gives "users/linkAccount".
    // The pattern needs at least two segments.
    const std::string route = req.matches[1];
    const auto fields = Fields(body);
    LogRequest(route, req, fields);
    {
      // Logged before the script is consulted, so stalled and refused requests are listed too. The
      // block releases the lock first, because a stalled script would otherwise hold up the log
      // pages.
      std::lock_guard guard(state->logLock);
      state->requestLog.push_back(RequestLine(route, fields));
    }
    if (Scripted(*state, route, res)) return;
    HandleBackend(*state, route, req, res, fields);
  });
  server.Get("/standin/backend-requests", [state](const httplib::Request&, httplib::Response& res) {
    std::string body;
    std::lock_guard guard(state->logLock);
    for (const std::string& line : state->requestLog) body += line + "\n";
    res.set_content(body, "text/plain");
  });
  server.Post("/standin/clock", [state](const httplib::Request& req, httplib::Response& res) {
    const std::string seconds = req.get_param_value("seconds");
    char* end = nullptr;
    const long long value = std::strtoll(seconds.c_str(), &end, 10);
    if (seconds.empty() || *end != '\0') {
      res.status = 400;
      return;
    }
    // Expiry times are stored as absolute seconds, so moving the clock forward ends existing
    // sessions and link codes at once, and moving it back can revive them.
    std::lock_guard guard(state->clockLock);
    state->options.clockSeconds = value;
    res.set_content("ok", "text/plain");
  });
  server.Get("/standin/game-api-requests", [state](const httplib::Request&, httplib::Response& res) {
    std::string body;
    std::lock_guard guard(state->logLock);
    for (const std::string& line : state->gameApiLog) body += line + "\n";
    res.set_content(body, "text/plain");
  });
  // The game API's installs and the accounts that are not deleted: one id a line.
  server.Get("/standin/game-api-installs", [state](const httplib::Request&, httplib::Response& res) {
    std::lock_guard guard(state->store.lock);
    std::string body;
    for (const auto& row : state->store.Query("SELECT user_id FROM game_api_installs ORDER BY user_id")) body += row[0] + "\n";
    res.set_content(body, "text/plain");
  });
  server.Get("/standin/havrel-accounts", [state](const httplib::Request&, httplib::Response& res) {
    std::lock_guard guard(state->store.lock);
    std::string body;
    // Accounts created within the same second, as happens under a fixed clock, are ordered by id
    // so that the list is stable.
    for (const auto& row : state->store.Query("SELECT id FROM havrel_accounts WHERE deleted = 0 ORDER BY created, id"))
      body += row[0] + "\n";
    res.set_content(body, "text/plain");
  });
  server.Post("/v2/fern/userprops.php", [state](const httplib::Request& req, httplib::Response& res) {
    const auto fields = Fields(req);
    {
      std::lock_guard guard(state->logLock);
      state->gameApiLog.push_back(RequestLine("userprops.php", fields));
    }
    if (Scripted(*state, "userprops.php", res)) return;
    std::lock_guard guard(state->store.lock);
    const std::string userId = Field(fields, "userId");
    const std::string userKey = Field(fields, "userKey");
    // Both id and key have to match. A wrong pair is not an error: it is treated like a first
    // contact and gets a new install.
    auto rows = state->store.Query("SELECT user_id, user_key FROM game_api_installs WHERE user_id = ? AND user_key = ?",
                                   {userId, userKey});
    std::string id, key;
    if (!rows.empty()) {
      id = rows[0][0];
      key = rows[0][1];
    } else {
      key = state->RandomText(24, "0123456789abcdef");
      state->store.Query("INSERT INTO game_api_installs (user_key, uid) VALUES (?, ?)", {key, Field(fields, "uid")});
      // Still under the store's lock, so this is the id of the insert just made. AUTOINCREMENT
      // keeps the id of a deleted install from being given out again.
      id = std::to_string(state->store.LastId());
    }
    std::printf("userprops: userId=%s\n", id.c_str());
    std::fflush(stdout);
    // The property lines already end in line breaks, so they follow directly after the key's line.
    res.set_content("userId=" + id + "\nuserKey=" + key + "\n" + state->options.propertyLines, "text/plain");
  });
  // The game API's time page: the trusted clock and the network probe read its Date header.
  server.Get("/time.html", [state](const httplib::Request&, httplib::Response& res) {
    // Uses the settable clock, so the time this page reports agrees with the one that decides
    // expiry. A clock of 86400 gives "Fri, 02 Jan 1970 00:00:00 GMT".
    const std::time_t now = static_cast<std::time_t>(state->Now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char date[64];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    res.set_header("Date", date);
    res.set_content("ok", "text/html");
  });
  server.Post("/v2/fern/api.php", [state](const httplib::Request& req, httplib::Response& res) {
    const auto fields = Fields(req);
    // Prints the action alone; the remaining fields go to the log page, with secret values hidden.
    std::printf("api: action=%s\n", Field(fields, "action").c_str());
    std::fflush(stdout);
    {
      std::lock_guard guard(state->logLock);
      state->gameApiLog.push_back(RequestLine("api.php", fields));
    }
    if (Scripted(*state, "api.php", res)) return;
    if (Field(fields, "action") == "account_delete") {
      // The install's data goes; one that is not known has nothing left to delete.
      std::lock_guard guard(state->store.lock);
      // The key has to match as well as the id, so knowing an id is not enough to delete an
      // install.
      state->store.Query("DELETE FROM game_api_installs WHERE user_id = ? AND user_key = ?",
                         {Field(fields, "userId"), Field(fields, "userKey")});
    } else if (Field(fields, "action") == "getallpricepoints") {
      res.set_content(state->options.pricePoints, "text/plain");
      return;
    }
    // Deletion and every action without a branch of its own answer with an empty body and success.
    res.set_content("", "text/plain");
  });
  return true;
}

}  // namespace standin
